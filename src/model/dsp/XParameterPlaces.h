#pragma once

#include <juce_core/juce_core.h>

class XDSPParameterDefinition;

//==============================================================================
/**
    The places a module's parameters take: channel index i from 0 to C (C
    itself standing for the module as a whole) by aux index j from 0 to A - 1,
    and at each the parameters its definition lists. A parameter's duplicate
    policy decides at which places it has a value and which channel byte its
    key carries:

    | policy      | places                 | channel byte |
    |-------------|------------------------|--------------|
    | MODULE      | i == C, j == 0         | 255          |
    | CHANNEL     | i < C, j == 0          | i            |
    | AUX         | i == C                 | 255          |
    | AUX_CHNL0   | i == C                 | 0            |
    | CHANNEL_AUX | i < C                  | i            |

    The current values, the netlist's parameter records and the preset
    records all walk these places. Pure functions.
*/
struct XParameterPlaces
{
    /** The channel byte of a value the module holds as a whole. */
    static constexpr juce::uint8 C_wholeModuleChannel = 255;

    /** Whether a parameter of policy (XParameterDefinition::XDuplicatePolicy)
        has a place at channel index i and aux j of a walk over channels, and
        its channel byte there. False for any other policy. */
    static bool XpolicySelects (int policy, int i, int j, int channels, juce::uint8& channel) noexcept;

    /** Whether a parameter of the hardware's channel-limited kinds (mic
        preamp, logic output, USB control: every odd channel too) has no place
        at channel index i beyond the limits. Limits of 0 leave such a
        parameter no channel at all. */
    static bool XoutsideChannelLimits (const XDSPParameterDefinition& parameter, int i,
                                       juce::uint16 firstLimit, juce::uint16 secondLimit) noexcept;
};
