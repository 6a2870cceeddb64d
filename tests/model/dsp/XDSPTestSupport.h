#pragma once

#include "XModelTestSupport.h"
#include "XScopedManagerLibraries.h"
#include "XScopedShippedCatalogue.h"

#include <model/dsp/XDSPLiveValueSource.h>
#include <model/dsp/XDSPModuleComponent.h>

#include <map>

//==============================================================================
/** A DSP module as the compilable DSP modules will be: the DSP module's
    behaviour and nothing of its own. */
class XTestDSPModule : public XDSPModuleComponent
{
};

/** The fixture definitions of these tests, in the DSP library:
    - 800 "GEN_TEST": one parameter of each duplicate policy 1-5 (ids 1-5,
      module type 0, defaults 10 x id), a "NONE" one (6) and a
      NON_CURRENT_VALUE_PARAM one (7); channel groups 1-3, output groups 0-3.
    - 801 "OPS_TEST": 1 "Gain" (MODULE, D_MAX 120, D_MIN -1000, PRECISION 1,
      "dB"), 2 and 3 LIMIT (CHANNEL and MODULE), 4 "Level" (NO_PRESET,
      CHANNEL, default -1000), 5 "Peak" (NO_PRESET, CHANNEL_AUX), 6 "Hold"
      (NO_PRESET, MODULE), 7 "Mode" (MAP_STR Off/On, MODULE), 8 a meter
      (module type 1, MODULE); IS_USE_AUX.
    - 802 "NOPR_TEST": as GEN_TEST's parameter 1, with NO_PRESET on the module.
    - 803 "MULTI_TEST": multi-frequency with first band option 31.
    - 810 "REC_TEST": group 0 with one audio input and one audio output;
      811 "REC2_TEST" with two audio outputs; 812 "LOGIC_TEST" with an audio
      input and a logic output.
    - 813 "XIO_NET_TEST": a network-card input module (physical, XIO network,
      source): per channel an audio and a control output.
    - 814 "PHYS_OUT_TEST": a physical output module: per channel an audio
      input and a physical audio output.
    The shipped catalogue's cards (65505-65527) and "VEK_USB0" (65502, with
    packaged values) come from the shipped DSP library, the Audio Weaver kinds
    from the shipped Audio Weaver library. */
struct XDSPScope
{
    XDSPScope();
    ~XDSPScope();

    XScopedObjectFactory factoryBefore;
    /** The shipped DSP and Audio Weaver libraries, loaded once for the suite. */
    XScopedShippedCatalogue libraries { { { XDefinitionLibraryManager::XLIB_DSP, "KavrelDSPComponentConf_xml" },
                                          { XDefinitionLibraryManager::XLIB_AW_DSP, "KavrelAWDSPComponentConf_xml" } } };
};

/** A module of kind id, initialised as the factory does, with its channel and
    aux counts, built from its definition. */
template <class T = XTestDSPModule>
std::unique_ptr<T> XmakeModule (KavrelObjectID id, int numIn, int numOut, int dspType = 1)
{
    auto module = XmakeComponent<T> (nullptr, id);
    module->dspDeviceType = dspType;
    module->numInGroups = numIn;
    module->numOutGroups = numOut;
    module->XreConstructIOPointsFromDefinition();
    return module;
}

/** The element text the module writes (its whole element for DSP modules). */
juce::String XmoduleText (XBaseObject& module, bool full = true);

/** The keys of a preset, ascending as unsigned numbers. */
std::vector<juce::uint32> XkeysOf (const XModulePreset& preset);

/** The value of key in preset, or void. */
juce::var XvalueOf (const XModulePreset& preset, juce::uint32 key);

//==============================================================================
/** Records what the module tells its listeners. */
struct XRecordingModuleListener : public XModuleComponentListener
{
    void XcurrentValueUpdatedHandler (unsigned int key, bool all) override   { values.push_back ({ key, all }); }
    void XnumOfFrequencyBandUpdatedHandler (unsigned int count) override      { bands.push_back (count); }
    void XmoduleResourceUpdateRequestHandler (XBaseObject* module) override    { resources.push_back (module); }

    std::vector<std::pair<unsigned int, bool>> values;
    std::vector<unsigned int> bands;
    std::vector<XBaseObject*> resources;
};

/** Live values by (device, proxy key), installed while it lives. */
struct XFakeLiveValues : public XDSPLiveValueSource
{
    XFakeLiveValues()           { XDSPLiveValueSource::XsetSource (this); }
    ~XFakeLiveValues() override { XDSPLiveValueSource::XsetSource (nullptr); }

    bool XgetLiveValue (juce::uint64 device, juce::int64 proxyKey, juce::var& value) override
    {
        asked.push_back ({ device, proxyKey });
        const auto found = values.find ({ device, proxyKey });

        if (found == values.end())
            return false;

        value = found->second;
        return true;
    }

    std::map<std::pair<juce::uint64, juce::int64>, juce::var> values;
    std::vector<std::pair<juce::uint64, juce::int64>> asked;
};
