#pragma once

#include <juce_core/juce_core.h>

struct XDSP3rdPartyConfigData;

//==============================================================================
/**
    What a project device that holds a DSP design offers for that design as a
    whole: module and parameter look-ups, its presets and the third-party
    control configurations of its module parameters. The processor devices
    (each family's DSP device and the console device) implement it beside
    XBaseDevice; the project reaches them through it, after XisDSPDevice().

    Component ids are the 16-bit ids of the modules within the device's
    schematics; parameter keys are the 32-bit DSP parameter keys.

    Message thread only.
*/
class XDSPBaseDevice
{
public:
    virtual ~XDSPBaseDevice() = default;

    //==============================================================================
    /** @name Module look-ups (in the device's first DSP schematic) */
    /** @{ */
    /** The name of that component; empty when there is no such component. */
    virtual juce::String XgetDSPModuleName (juce::uint16 module) = 0;

    /** The name of parameter number parameter in that component's module
        definition; empty when it is missing or no DSP module. */
    virtual juce::String XgetDSPModuleParamName (juce::uint16 module, juce::uint8 parameter) = 0;

    /** Passes the question to that module; the results stay as they were when
        there is no such DSP module. */
    virtual void XgetDSPModuleParameterRange (juce::uint16 module, juce::uint8 parameter, double& maximum,
                                              double& minimum, int& rawMaximum, int& rawMinimum,
                                              juce::String& unit) = 0;
    /** @} */

    //==============================================================================
    /** True when any DSP schematic of the device defines preset number preset. */
    virtual bool XhasPresetDefined (juce::uint16 preset) = 0;

    //==============================================================================
    /** @name Third-party control configurations */
    /** @{ */
    /** True when no configuration of the device uses name. */
    virtual bool Xcheck3rdPartyControlConfigName (juce::String& name) = 0;

    virtual int Xget3rdPartyControlConfigCount() = 0;

    /** Sets or renames the configuration of parameter key on module. */
    virtual bool Xset3rdPartyControlConfig (int key, juce::uint16 module, juce::String& name) = 0;

    /** Removes the configuration of parameter key on module (module 0: every module). */
    virtual bool Xremove3rdPartyControlConfig (int key, juce::uint16 module) = 0;

    /** Appends the device's configurations; list is not emptied. */
    virtual void XfillDevice3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list) = 0;
    /** @} */
};
