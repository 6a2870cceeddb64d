#pragma once

#include <juce_core/juce_core.h>

class XDSPCompilableComponent;
class XDSPKavrel3rdPartyControlConfig;
class XDSPKavrelNetlist;

//==============================================================================
/**
    The records a compilable DSP module adds by parameter address: one netlist
    parameter record for every parameter place (XParameterPlaces) with the
    value it has now, and one third-party control record for every entry of
    the module's third-party control list. The image's family chooses the
    layout.

    Holds nothing: it reads the module's definition, shape, current values and
    third-party list. Message thread only.
*/
struct XModuleParameterRecords
{
    /** Appends module's parameter records and its module-list entries to
        netlist, counting against the family's limits; see
        XDSPCompilableComponent::XwriteNetlistParam. */
    static bool XwriteNetlistParameters (XDSPCompilableComponent& module, juce::uint32& parameterCount,
                                         juce::uint32& meterCount, XDSPKavrelNetlist* netlist);

    /** Appends module's third-party control records to configImage; see
        XDSPCompilableComponent::Xwrite3rdPartyControlConfigData. */
    static bool XwriteThirdPartyConfigurations (XDSPCompilableComponent& module,
                                                XDSPKavrel3rdPartyControlConfig* configImage);
};
