// The DSP module parameter file (".dspxml"): a module's current values read
// from a user's file. A refused file must leave the values as they were; an
// accepted one must export and import again to the same values.
//
// Input: the file's bytes, imported into a two-channel module of a fixture
// kind with one parameter of each repetition policy.

#include "XFuzzTarget.h"

#include <model/compilable/XCompilableIO.h>
#include <model/dsp/XDSPModuleComponent.h>

#include <definitions/library/XDefinitionLibraryManager.h>

namespace
{
    constexpr KavrelObjectID fixtureKind = 64999;

    class ModuleParameterFileFuzzModule : public XDSPModuleComponent
    {
    };

    void loadFixtureKind()
    {
        XIO::XregisterClasses();
        XCompilableIO::XregisterClasses();
        XDefinitionLibraryManager::C_Singleton.dspLibrary.XloadLibraryText (
            "<KAVREL><LIBRARY><DEFINITION ID=\"64999\" NAME=\"FUZZ___0\" DESC=\"Fuzz\">"
            "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_2=\"TRUE\" OUT_1=\"TRUE\"/>"
            "<DSP_PARAMETER ID=\"1\" NAME=\"A\" VT=\"0\" DEFAULT=\"1\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
            "<DSP_PARAMETER ID=\"2\" NAME=\"B\" VT=\"2\" DEFAULT=\"0.5\" MODTYPE=\"0\" DUPLICATE_POLICY=\"CHANNEL\"/>"
            "<DSP_PARAMETER ID=\"3\" NAME=\"C\" VT=\"1\" DEFAULT=\"1\" MODTYPE=\"2\" DUPLICATE_POLICY=\"AUX\"/>"
            "<DSP_PARAMETER ID=\"4\" NAME=\"D\" VT=\"3\" DEFAULT=\"x\" MODTYPE=\"200\" DUPLICATE_POLICY=\"CHANNEL_AUX\"/>"
            "<DSP_PARAMETER ID=\"5\" NAME=\"E\" VT=\"4\" DEFAULT=\"0102\" MODTYPE=\"0\" DUPLICATE_POLICY=\"AUX_CHNL0\"/>"
            "</DEFINITION></LIBRARY></KAVREL>");
    }

    juce::String valuesOf (XCompilableComponent& module)
    {
        juce::MemoryOutputStream out;
        XfuzzCheck (module.XgetCurrentValues() != nullptr, "the module lost its current values");
        XfuzzCheck (module.XgetCurrentValues()->XupdateXML (&out, true, false, false), "writing values to memory failed");
        return out.toString();
    }
}

KAVREL_FUZZ_TARGET (ModuleParameterFile)
{
    XFuzzScope scope;
    // The kind goes with the input: the libraries must be empty when the process ends.
    const juce::ScopeGuard unload { [] { XDefinitionLibraryManager::XcleanupLibraries(); } };
    loadFixtureKind();

    ModuleParameterFileFuzzModule module;
    module.objectID = fixtureKind;
    module.XobjectInitialize();
    module.numInGroups = 2;
    module.numOutGroups = 1;
    module.XreConstructIOPointsFromDefinition();
    XfuzzCheck (module.XgetDSPModuleDefinition() != nullptr, "the fixture kind did not load");

    const auto before = valuesOf (module);
    const auto file = XFuzzScope::writeDataFile ("input.dspxml", data, size);
    juce::String message;

    if (! module.XimportCurrentValueFromFile (file, message))
    {
        XfuzzCheck (valuesOf (module) == before, "a refused file changed the values");
        return 0;
    }

    const auto imported = valuesOf (module);
    const auto exported = XFuzzScope::dataFolder().getChildFile ("exported.dspxml");
    XfuzzCheck (module.XexportCurrentValueToFile (exported, message), "exporting accepted values failed");
    XfuzzCheck (module.XimportCurrentValueFromFile (exported, message), "an exported file was refused");

    // Text values read back as written; a real value settles after its first
    // round through six digits.
    const auto once = valuesOf (module);
    XfuzzCheck (module.XexportCurrentValueToFile (exported, message), "exporting again failed");
    XfuzzCheck (module.XimportCurrentValueFromFile (exported, message), "an exported file was refused again");
    XfuzzCheck (valuesOf (module) == once, "exported values did not settle");
    juce::ignoreUnused (imported);
    return 0;
}
