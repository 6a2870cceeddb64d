/*
 * Checks how an AWDSP module definition reads its parameter children, finds them by ID and by
 * handle, and what it keeps when it is written or cloned. Modules are built from XML text through
 * a shared loader, which also passes on the ID that the load returned. One test goes through the
 * definition library instead, because it is the library that drops a definition without an ID; the
 * module object itself still exists after such a load.
 */
#include <definitions/modules/XAWDSPModuleDefinition.h>

#include "KavrelTestSupport.h"
#include "XLoadDefinition.h"

#include <gtest/gtest.h>

namespace
{
    // The module is handed back even when its ID was refused, so callers must look at the optional
    // result, where 0 means refusal, to tell the cases apart.
    std::unique_ptr<XAWDSPModuleDefinition> awdspModuleDefinitionLoadModule (const juce::String& xml, juce::uint32* result = nullptr)
    {
        return XloadDefinition<XAWDSPModuleDefinition> (xml, result);
    }

    // The IDs are copied into plain ints so that they can be compared with a literal list and
    // print as numbers when a check fails.
    std::vector<int> order (const XAWDSPModuleDefinition& module)
    {
        std::vector<int> v;
        for (auto x : module.XgetParameterOrder())
            v.push_back (x);
        return v;
    }
}

TEST (XAWDSPModuleDefinition, KeepsDocumentOrderAndFindsByIdAndHandle)
{
    juce::uint32 result = 0;
    // The IDs 2, 0, 1 are deliberately unsorted: a list sorted by ID would give 0, 1, 2 and fail.
    // They also separate lookup by ID from lookup by position, since ID 1 is the third child and
    // the only one with D_MAX.
    auto module = awdspModuleDefinitionLoadModule ("<DEFINITION ID=\"4660\" NAME=\"ScalerV2\" CHANNEL_PARAM=\"gain\" MANUFACTURER=\"ignored\">"
                              "<AW_DSP_PARAMETER ID=\"2\" HANDLE=\"gain\"/>"
                              "<AW_DSP_PARAMETER ID=\"0\" HANDLE=\"mute\"/>"
                              "<AW_DSP_PARAMETER ID=\"1\" HANDLE=\"smoothing\" D_MAX=\"10\"/>"
                              "</DEFINITION>", &result);

    EXPECT_EQ (result, 4660u);
    EXPECT_EQ (module->XgetChannelParameter(), "gain");
    EXPECT_EQ (order (*module), (std::vector<int> { 2, 0, 1 }));
    ASSERT_NE (module->XgetParameter (1), nullptr);
    EXPECT_EQ (module->XgetParameter (1)->XgetMaximum(), 10);
    // Pointers are compared, so both lookups must lead to the same object and not to equal copies.
    EXPECT_EQ (module->XgetParameterByHandle ("mute"), module->XgetParameter (0));
    EXPECT_EQ (module->XgetParameterByHandle ("none"), nullptr);
}

TEST (XAWDSPModuleDefinition, ParameterIdRules)
{
    XLogCapture log;
    // IDs are narrowed to a signed byte. 200 becomes 200 - 256 = -56, which is refused with the
    // duplicate message; 256 becomes 0 and is accepted. A missing ID also counts as 0 and then
    // collides with "d". Of two children with ID 3 the first one stays. The tag matches in either
    // case, but DSP_PARAMETER is a different tag, so 7 is not found.
    auto module = awdspModuleDefinitionLoadModule ("<DEFINITION ID=\"1\">"
                              "<AW_DSP_PARAMETER ID=\"200\" HANDLE=\"a\"/>"
                              "<AW_DSP_PARAMETER ID=\"3\" HANDLE=\"b\"/>"
                              "<AW_DSP_PARAMETER ID=\"3\" HANDLE=\"c\"/>"
                              "<aw_dsp_parameter ID=\"256\" HANDLE=\"d\"/>"
                              "<AW_DSP_PARAMETER HANDLE=\"e\"/>"
                              "<DSP_PARAMETER ID=\"7\" HANDLE=\"f\"/>"
                              "<AW_DSP_PARAMETER ID=\"9\" HANDLE=\"b\"/>"
                              "</DEFINITION>");

    EXPECT_EQ (order (*module), (std::vector<int> { 3, 0, 9 }));
    EXPECT_EQ (module->XgetParameter (0)->XgetHandle(), "d");
    EXPECT_EQ (module->XgetParameter (3)->XgetHandle(), "b");
    EXPECT_EQ (module->XgetParameter (7), nullptr);
    // Two parameters with one handle: both are held, the handle finds the later one.
    EXPECT_EQ (module->XgetParameterByHandle ("b"), module->XgetParameter (9));

    EXPECT_TRUE (log.contains ("XAWDSPModuleDefinition->XloadXML: Duplicate parameter ID :-56"));
    EXPECT_TRUE (log.contains ("XAWDSPModuleDefinition->XloadXML: Duplicate parameter ID :3"));
    EXPECT_TRUE (log.contains ("XAWDSPModuleDefinition->XloadXML: Duplicate parameter ID :0"));   // "e" after "d"
}

TEST (XAWDSPModuleDefinition, WithoutIdIsDiscardedByTheLibrary)
{
    XLogCapture log;
    // Starts at a value other than 0, so the 0 checked below must have come from the load.
    juce::uint32 result = 1;
    auto module = awdspModuleDefinitionLoadModule ("<DEFINITION NAME=\"x\" CHANNEL_PARAM=\"gain\"><AW_DSP_PARAMETER ID=\"1\"/></DEFINITION>", &result);
    EXPECT_EQ (result, 0u);
    EXPECT_TRUE (module->XgetChannelParameter().isEmpty());
    EXPECT_EQ (module->XgetNumParameters(), 1);   // children are read whatever the id

    XAWDSPModuleDefinition nothing;
    EXPECT_EQ (nothing.XloadXML (nullptr), 0u);
    EXPECT_TRUE (log.contains ("XObjectDeifnition->XloadXML: XML element is null. Definition Skipped!"));

    // One bad definition makes the load return false, yet the valid one before it stays in the
    // library and can be found. A false result therefore does not mean an empty library.
    XAWDSPDefinitionLibrary library;
    EXPECT_FALSE (library.XloadLibraryText ("<KAVREL><LIBRARY><DEFINITION ID=\"5\" NAME=\"A\"/>"
                                            "<DEFINITION NAME=\"B\"><AW_DSP_PARAMETER ID=\"1\"/></DEFINITION></LIBRARY></KAVREL>"));
    EXPECT_EQ (library.XgetNumDefinitions(), 1);
    EXPECT_NE (library.XgetDefinition (juce::String ("A")), nullptr);
    EXPECT_TRUE (log.contains ("XAWDSPDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"));
}

TEST (XAWDSPModuleDefinition, WritesAndClonesTheBaseOnly)
{
    auto module = awdspModuleDefinitionLoadModule ("<DEFINITION ID=\"12\" NAME=\"A&amp;B\" DESC=\"d\" HIDDEN=\"TRUE\" CAT1=\"c1\" CAT2=\"c2\""
                              " CHANNEL_PARAM=\"gain\"><AW_DSP_PARAMETER ID=\"1\"/></DEFINITION>");

    XRecordingOutputStream stream;
    EXPECT_TRUE (module->XupdateXML (&stream));
    // Neither HIDDEN, CHANNEL_PARAM nor the parameter children are written, so this text alone
    // cannot rebuild the module.
    EXPECT_EQ (stream.text(), " ID=\"12\" NAME=\"A&amp;B\" DESC=\"d\" CAT1=\"c1\" CAT2=\"c2\"");

    XAWDSPModuleDefinition clone;
    module->XcloneObject (&clone);
    EXPECT_EQ (clone.XgetDefinitionID(), 12u);
    EXPECT_EQ (clone.XgetName(), "A&B");
    EXPECT_TRUE (clone.XisHidden());
    EXPECT_EQ (clone.XgetCategory2(), "c2");
    // Cloning goes further than writing: the hidden flag and the channel parameter name are
    // copied. The parameters are not, so the clone can name "gain" while holding no parameter at
    // all.
    EXPECT_EQ (clone.XgetChannelParameter(), "gain");
    EXPECT_EQ (clone.XgetNumParameters(), 0);
}
