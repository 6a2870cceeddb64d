/*
 * Exercises writing a module's current values to a parameter file and reading them back. Each test
 * opens an XDSPScope, builds a module and works on files in test folders. A successful import is
 * judged by the module text matching its snapshot, a refusal by the exact message. parameterFile
 * wraps a body in the common header, so that a test states just what matters to it.
 */
#include "XDSPTestSupport.h"

namespace
{
    constexpr KavrelObjectID moduleParameterFileGeneration = 800;

    const juce::String header ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n<KAVREL_HEADER XML_TYPE=\"12\"/>");

    juce::String parameterFile (const juce::String& body, int type = 12)
    {
        // The quotes are part of the pattern, so just the XML_TYPE value is swapped; type 4 turns
        // the same body into a project file.
        return header.replace ("\"12\"", "\"" + juce::String (type) + "\"") + body + "\n</KAVREL>\n";
    }
}

TEST (XModuleParameterFile, ExportThenImportIntoTheSameModule)
{
    XDSPScope scope;
    XScopedSettings settings;
    XScriptedPrompt prompt;
    auto module = XmakeModule (moduleParameterFileGeneration, 1, 1);
    // Arguments are module type, channel, aux, parameter and value. Parameter 1 has the MODULE
    // policy and sits at channel 255; parameter 2 has the CHANNEL policy and sits at channel 0.
    module->XsetCurrentValue (0, 255, 0, 1, -7);
    module->XsetCurrentValue (0, 0, 0, 2, 0.25);

    const auto file = settings.dataFolder().getChildFile ("values.dspxml");
    // Starts non-empty to show that success leaves the message alone.
    juce::String message ("untouched");
    ASSERT_TRUE (module->XexportCurrentValueToFile (file, message)) << message;
    EXPECT_EQ (message, "untouched");

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("XML_TYPE=\"12\""));
    // Values are written by ascending key: parameter 2 at channel 0 has key 0x00000002 and comes
    // before parameter 1 at channel 255, key 0x00FF0001, though it was set later. Preset ID 1000
    // marks the current values.
    EXPECT_TRUE (text.contains ("\n<DSP_PARAMETER  DSP_DEF_NAME=\"GEN_TEST\" NUM_IN_GROUP=\"1\" NUM_OUT_GROUP=\"1\" NUM_AUX=\"0\">"
                                "\n<PRESET DEF_ID=\"230000\" ID=\"1000\">"
                                "\n<DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"2\" VT=\"2\" V=\"0.25\"></DSP_V>")) << text;
    EXPECT_TRUE (text.contains ("\n</PRESET>\n</DSP_PARAMETER>\n")) << text;
    EXPECT_FALSE (settings.dataFolder().getChildFile ("temp_DSPParameter.xml").exists());

    const auto saved = XmoduleText (*module);
    // Going back to defaults and clearing modified gives the import something to restore and a
    // flag to raise. The listener joins afterwards, so it records just the import.
    module->XapplyDefaultValueToModule();
    module->modified = false;
    XRecordingModuleListener listener;
    module->XaddModuleListener (&listener);

    EXPECT_TRUE (module->XimportCurrentValueFromFile (file, message));
    EXPECT_EQ (message, "untouched");
    EXPECT_EQ (XmoduleText (*module), saved);
    // One call with key 0 and all set stands for the whole import, rather than a call per value.
    EXPECT_EQ (listener.values, (std::vector<std::pair<unsigned int, bool>> { { 0u, true } }));
    EXPECT_TRUE (module->modified);
}

TEST (XModuleParameterFile, RefusedFilesLeaveTheValuesUnchanged)
{
    XDSPScope scope;
    XScopedSettings settings;
    XScriptedPrompt prompt;
    auto module = XmakeModule (moduleParameterFileGeneration, 1, 1);
    module->XsetCurrentValue (0, 255, 0, 1, 5);
    const auto before = XmoduleText (*module);

    const juce::String matching ("\n<DSP_PARAMETER DSP_DEF_NAME=\"GEN_TEST\" NUM_IN_GROUP=\"1\" NUM_OUT_GROUP=\"1\" NUM_AUX=\"0\">");
    struct Case { const char* name; juce::String content; juce::String message; };
    // Message 291 goes with a wrong file type or unreadable XML, 292 with a definition or channel
    // count that differs from the module's, and 71 with DSP0010 when the file offers no preset
    // 1000.
    const Case cases[] = {
        { "project file", parameterFile (matching + "<PRESET ID=\"1000\"/></DSP_PARAMETER>", 4), "<291>" },
        { "other channel count",
          parameterFile ("\n<DSP_PARAMETER DSP_DEF_NAME=\"GEN_TEST\" NUM_IN_GROUP=\"2\" NUM_OUT_GROUP=\"1\" NUM_AUX=\"0\"><PRESET ID=\"1000\"/></DSP_PARAMETER>"),
          "<292>" },
        { "other definition",
          parameterFile ("\n<DSP_PARAMETER DSP_DEF_NAME=\"OPS_TEST\" NUM_IN_GROUP=\"1\" NUM_OUT_GROUP=\"1\" NUM_AUX=\"0\"><PRESET ID=\"1000\"/></DSP_PARAMETER>"),
          "<292>" },
        { "only a stored preset", parameterFile (matching + "<PRESET ID=\"3\"/></DSP_PARAMETER>"), "<71>DSP0010\n" },
        { "no parameter element", parameterFile ("<OTHER/>"), "<71>DSP0010\n" },
        { "not XML", "<KAVREL", "<291>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = settings.dataFolder().getChildFile ("refused.dspxml");
        ASSERT_TRUE (file.replaceWithText (c.content));
        juce::String message;
        EXPECT_FALSE (module->XimportCurrentValueFromFile (file, message));
        EXPECT_EQ (message, c.message);
        EXPECT_EQ (XmoduleText (*module), before);
    }

    juce::String message;
    EXPECT_FALSE (module->XimportCurrentValueFromFile (settings.dataFolder().getChildFile ("missing.dspxml"), message));
    EXPECT_EQ (message, "<71>DSP0010\n");
    EXPECT_FALSE (module->XimportCurrentValueFromFile (settings.dataFolder(), message));
    EXPECT_EQ (message, "<71>DSP0010\n");
}

TEST (XModuleParameterFile, ElementNamesInAnyCaseAndLaterElementsAreRead)
{
    XDSPScope scope;
    XScopedSettings settings;
    XScriptedPrompt prompt;
    auto module = XmakeModule (moduleParameterFileGeneration, 1, 1);

    const auto file = settings.dataFolder().getChildFile ("lower.dspxml");
    // The first element fits the module but holds just preset 4, so the search has to go on to the
    // next one. Each closing tag repeats the case of its opening tag because XML requires it.
    ASSERT_TRUE (file.replaceWithText (parameterFile (
        "\n<dsp_parameter DSP_DEF_NAME=\"GEN_TEST\" NUM_IN_GROUP=\"1\" NUM_OUT_GROUP=\"1\" NUM_AUX=\"0\">"
        "<preset ID=\"4\"/></dsp_parameter>"
        "\n<Dsp_Parameter DSP_DEF_NAME=\"GEN_TEST\" NUM_IN_GROUP=\"1\" NUM_OUT_GROUP=\"1\" NUM_AUX=\"0\">"
        "<preset ID=\"1000\"><DSP_V MT=\"0\" C=\"255\" A=\"0\" P=\"1\" V=\"-9\"/></preset></Dsp_Parameter>")));

    juce::String message;
    EXPECT_TRUE (module->XimportCurrentValueFromFile (file, message)) << message;
    // Channel 255 fills the second-highest byte of the key and parameter 1 the lowest, giving
    // 0x00FF0001.
    EXPECT_EQ ((int) XvalueOf (*module->XgetCurrentValues(), 0x00FF0001u), -9);
    EXPECT_EQ (module->XgetCurrentValues()->XgetNumValues(), 1);
}

TEST (XModuleParameterFile, ExportNeedsADefinitionAndValues)
{
    XDSPScope scope;
    XScopedSettings settings;
    XScriptedPrompt prompt;
    // 99999 lies outside the fixture's ids 800 to 814, so the module has no definition and the
    // export is refused.
    auto module = XmakeModule (99999, 1, 1);
    juce::String message;
    EXPECT_FALSE (module->XexportCurrentValueToFile (settings.dataFolder().getChildFile ("x.dspxml"), message));
    EXPECT_EQ (message, "<71>DSP0009\n");
}

TEST (XModuleParameterFile, AnExportThatCannotReplaceTheFileLeavesItAndNoTemporaryFile)
{
    XDSPScope scope;
    XScopedSettings settings;
    XScriptedPrompt prompt;
    auto module = XmakeModule (moduleParameterFileGeneration, 1, 1);
    XTestFolder chosen;

    // A folder stands where the user's file goes.
    const auto file = chosen.file ("values.dspxml");
    // create also makes missing parent folders, so values.dspxml becomes a folder with something
    // in it.
    ASSERT_TRUE (file.getChildFile ("kept").create().wasOk());
    juce::String message;
    EXPECT_FALSE (module->XexportCurrentValueToFile (file, message));
    EXPECT_EQ (message, "<71>DSP0008\n");
    EXPECT_TRUE (file.getChildFile ("kept").existsAsFile());
    // The count isn't recursive: the one child is the values.dspxml folder itself, so nothing was
    // left beside it.
    EXPECT_EQ (chosen.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    EXPECT_EQ (settings.dataFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "temp_*"), 0);
}
