#pragma once

#include "XDSPCompilableComponent.h"

//==============================================================================
/**
    The processor-control module of a main-family (Pelmor) processor (id
    65517), which sits in the schematic's CPU module slot. It is an ordinary
    compilable DSP module; its class is what tells the netlist generation to
    fill the netlist's action-trigger table from its current values as well.

    Per trigger channel c (0 to NUM_IN - 1) the current values hold, under
    module type 7, channel c, aux 0:

    | parameter | meaning |
    |-----------|---------|
    | 7         | the channel's trigger is written when this is 1 |
    | 8         | the 16-bit value of the channel's table entry |

    Message thread only.
*/
class XDSPActionTriggerCompilableComponent : public XDSPCompilableComponent
{
public:
    XDSPActionTriggerCompilableComponent() = default;
    ~XDSPActionTriggerCompilableComponent() override = default;

    //==============================================================================
    /** Fills the action-trigger table of netlist from the CPU module of a
        schematic of DSP type dspDeviceType; called by the netlist generation
        after the system modules' parameter records.

        Nothing is written, and the result is true, unless the schematic is of
        the main family (type 1), netlist is an XDSPPelmorNetlist and
        cpuModule an action-trigger module with channels and current values.
        Then each channel whose two values are held and whose parameter 7 is 1
        gets its 256-byte entry: 01, the parameter-8 value big-endian in two
        bytes, 253 bytes FF. Other entries keep their bytes.

        False when a triggered channel has no entry (64 and above) or the
        netlist has no table placed: the netlist cannot be sent. Entries
        written before stay.
    */
    static bool XwriteActionTriggerTable (XDSPCompilableComponent* cpuModule, int dspDeviceType,
                                          XDSPKavrelNetlist* netlist);

    static constexpr juce::uint8 C_triggerModuleType = 7;
    static constexpr juce::uint8 C_triggerEnableParameter = 7;
    static constexpr juce::uint8 C_triggerValueParameter = 8;

private:
    JUCE_DECLARE_NON_COPYABLE (XDSPActionTriggerCompilableComponent)
};
