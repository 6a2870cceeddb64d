#include "XParameterPlaces.h"

#include <definitions/modules/XDSPModuleDefinition.h>

bool XParameterPlaces::XpolicySelects (int policy, int i, int j, int channels, juce::uint8& channel) noexcept
{
    const bool wholeModule = i == channels;

    switch (policy)
    {
        case XParameterDefinition::XDUP_MODULE:       channel = C_wholeModuleChannel; return wholeModule && j == 0;
        case XParameterDefinition::XDUP_CHANNEL:      channel = (juce::uint8) i;      return ! wholeModule && j == 0;
        case XParameterDefinition::XDUP_AUX:          channel = C_wholeModuleChannel; return wholeModule;
        case XParameterDefinition::XDUP_AUX_CHNL0:    channel = 0;                    return wholeModule;
        case XParameterDefinition::XDUP_CHANNEL_AUX:  channel = (juce::uint8) i;      return ! wholeModule;
        default:                                      return false;
    }
}

bool XParameterPlaces::XoutsideChannelLimits (const XDSPParameterDefinition& parameter, int i,
                                              juce::uint16 firstLimit, juce::uint16 secondLimit) noexcept
{
    // Only the hardware module has channel limits; elsewhere these parameters
    // have no channel to act on.
    return (parameter.XisMicPreParam() && i >= firstLimit)
        || (parameter.XisHWLogicOutParam() && i >= secondLimit)
        || (parameter.XisUSBControlParam() && (i % 2 != 0 || i >= firstLimit));
}
