/*
 * Answers a project's look-ups for module names, parameter names and value ranges without real
 * hardware. A test fills the modules map, and both name look-ups answer from it, with an empty
 * string for an id it lacks. The range look-up and the third-party control overrides ignore the
 * map and give fixed answers.
 */
#pragma once

#include <model/devices/XDSPBaseDevice.h>
#include <model/devices/XGenericDevice.h>

#include <map>

//==============================================================================
/** A DSP device of the second family as the project's look-ups see it: named
    modules whose parameters are "P" + number, each ranging -10.5 dB to
    10 dB (raw -105 to 100). */
struct XListTestDevice : public XGenericDevice,
                         public XDSPBaseDevice
{
    XListTestDevice() : XGenericDevice (nullptr) {}

    bool XisDSPDevice() override        { return true; }

    juce::String XgetDSPModuleName (juce::uint16 module) override
    {
        // Looks up with find, not operator[], which would insert an empty entry and make the
        // parameter look-up below count the unknown module as present.
        auto found = modules.find (module);
        return found != modules.end() ? found->second : juce::String();
    }

    juce::String XgetDSPModuleParamName (juce::uint16 module, juce::uint8 parameter) override
    {
        return modules.count (module) != 0 ? "P" + juce::String ((int) parameter) : juce::String();
    }

    void XgetDSPModuleParameterRange (juce::uint16, juce::uint8, double& maximum, double& minimum, int& rawMaximum,
                                      int& rawMinimum, juce::String& unit) override
    {
        // Raw steps are 0.1 dB, so raw -105 reads -10.5 dB; change both pairs together.
        maximum = 10.0;
        minimum = -10.5;
        rawMaximum = 100;
        rawMinimum = -105;
        unit = "dB";
    }

    bool XhasPresetDefined (juce::uint16) override                              { return false; }
    bool Xcheck3rdPartyControlConfigName (juce::String&) override               { return true; }
    int Xget3rdPartyControlConfigCount() override                               { return 0; }
    bool Xset3rdPartyControlConfig (int, juce::uint16, juce::String&) override  { return false; }
    bool Xremove3rdPartyControlConfig (int, juce::uint16) override              { return false; }
    void XfillDevice3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>&) override {}

    std::map<juce::uint16, juce::String> modules;
};
