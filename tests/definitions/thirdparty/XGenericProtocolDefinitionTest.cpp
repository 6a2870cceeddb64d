/*
 * Loads protocol definitions from XML, writes them out again and compares the texts, then checks
 * the highest custom ID and the names a library keeps. Comparing written text covers attributes
 * and child elements together without a getter for each. C_maxCustomProtocolID is static and
 * outlives a single definition, so the test that raises it puts the old value back.
 */
#include <definitions/thirdparty/XGenericProtocolDefinition.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // The library loader gets its definitions inside these two outer elements; the argument may
    // hold several definitions in a row.
    juce::String genericProtocolDefinitionLibrary (const juce::String& definitions)
    {
        return "<KAVREL><LIBRARY>" + definitions + "</LIBRARY></KAVREL>";
    }

    // A new stream for each call keeps the results comparable as whole strings. The definition is
    // taken by non-const reference for the call to XupdateXML.
    juce::String genericProtocolDefinitionWrite (XObjectDefinition& definition)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (definition.XupdateXML (&out));
        return out.toString();
    }

    // The escaped characters in NAME and DS show whether writing escapes them exactly once. The
    // two children must survive although the checks on the start of the output look at attributes
    // alone.
    const char* protocolText =
        "<DEFINITION ID=\"2500010\" NAME=\"Proto &amp; 1\" MANUFACTURER=\"Acme\" CUSTOM=\"TRUE\" TRANSPORT=\"1\" REMOTE_PORT=\"5000\">"
        "<VALUE_TABLE TABLE_ID=\"3\" NUM_DECIMAL=\"1\"><ENTRY DSP=\"1\" UI=\"2\" DS=\"a&lt;b\"/></VALUE_TABLE>"
        "<MSG ID=\"2\" NAME=\"Two\"/>"
        "</DEFINITION>";
}

TEST (XGenericProtocolDefinition, WritesTheWholeElementAndReadsBackEqual)
{
    auto element = juce::parseXML (protocolText);
    XGenericProtocolDefinition protocol;
    ASSERT_EQ (protocol.XloadXML (element.get()), 2500010u);
    EXPECT_TRUE (protocol.XisCustom());

    // The order of the attributes is fixed by the writer: REMOTE_PORT comes before TRANSPORT,
    // though the input has them the other way round. Absent texts are written as empty and absent
    // numbers as 0.
    const auto written = genericProtocolDefinitionWrite (protocol);
    EXPECT_TRUE (written.startsWith ("\n<DEFINITION ID=\"2500010\" NAME=\"Proto &amp; 1\" DESC=\"\" CAT1=\"\" CAT2=\"\""
                                     " MANUFACTURER=\"Acme\" OEM=\"\" REGION=\"\" CUSTOM=\"TRUE\" REMOTE_PORT=\"5000\" TRANSPORT=\"1\""
                                     " LOCAL_UDP_PORT=\"0\" UDP_SERVER_PORT=\"0\" FRAME_TYPE=\"0\">"));
    EXPECT_TRUE (written.endsWith ("\n</DEFINITION>"));

    // Parsing undoes one level of escaping, so DS must read a<b again. Text escaped twice would
    // still show an entity here.
    auto reread = juce::parseXML (written);
    ASSERT_NE (reread, nullptr);
    EXPECT_EQ (reread->getNumChildElements(), 2);
    EXPECT_EQ (reread->getChildByName ("VALUE_TABLE")->getChildElement (0)->getStringAttribute ("DS"), "a<b");

    // A second pass through loading and writing must change nothing, or a protocol would drift
    // each time it is saved.
    XGenericProtocolDefinition again;
    ASSERT_EQ (again.XloadXML (reread.get()), 2500010u);
    EXPECT_EQ (genericProtocolDefinitionWrite (again), written);

    XGenericProtocolDefinition clone;
    protocol.XcloneObject (&clone);
    EXPECT_EQ (genericProtocolDefinitionWrite (clone), written);

    // A target of another type still receives the manufacturer from the same clone call.
    XManufacturerDefinition other;
    protocol.XcloneObject (&other);
    EXPECT_EQ (other.XgetManufacturer(), "Acme");
}

TEST (XGenericProtocolDefinition, NotCustomWritesNoCustomAttribute)
{
    auto element = juce::parseXML ("<DEFINITION ID=\"2000001\" NAME=\"Built in\"/>");
    XGenericProtocolDefinition protocol;
    ASSERT_EQ (protocol.XloadXML (element.get()), 2000001u);
    EXPECT_FALSE (protocol.XisCustom());
    // Searching for the bare attribute name also rules out CUSTOM="FALSE". It works because no
    // other value in this definition contains that word.
    EXPECT_FALSE (genericProtocolDefinitionWrite (protocol).contains ("CUSTOM"));
}

TEST (XGenericProtocolDefinition, OnlyHigherCustomIDsRaiseTheMaximum)
{
    // Custom protocols loaded earlier in the same run may have raised the maximum, so the cases
    // are built from its current value.
    const auto before = XGenericProtocolDefinition::C_maxCustomProtocolID;
    const auto higher = before + 5;

    struct Case { juce::uint32 id; bool custom; juce::uint32 expected; };
    // The rows depend on their order. If the maximum is 2500010, the first raises it to 2500015,
    // the second with 2500014 leaves it there, and the third with 2500025 is not custom and does
    // not count.
    const Case cases[] = { { higher, true, higher }, { higher - 1, true, higher }, { higher + 10, false, higher } };

    for (const auto& c : cases)
    {
        auto element = juce::parseXML ("<DEFINITION ID=\"" + juce::String (c.id) + "\" CUSTOM=\""
                                       + (c.custom ? "TRUE" : "FALSE") + "\"/>");
        XGenericProtocolDefinition protocol;
        protocol.XloadXML (element.get());
        EXPECT_EQ (XGenericProtocolDefinition::C_maxCustomProtocolID, c.expected) << c.id;
    }

    // The loop uses EXPECT_EQ, which goes on after a failure, so this reset is reached and later
    // tests find the old maximum.
    XGenericProtocolDefinition::C_maxCustomProtocolID = before;
}

TEST (XGenericProtocolDefinition, LibraryKeepsTheNameRegister)
{
    XLogCapture log (XLOG_DEBUG);
    XGenericProtocolDefinitionLibrary protocols;

    // ASSERT_TRUE stops the test here on failure, since the steps below need Alpha to be present.
    ASSERT_TRUE (protocols.XloadLibraryText (genericProtocolDefinitionLibrary ("<DEFINITION ID=\"2000001\" NAME=\"Alpha\"/>"
                                                      "<DEFINITION ID=\"2000002\" NAME=\"Beta\"/>")));
    EXPECT_TRUE (protocols.XgetNameChecker().XisNameUsed ("Alpha"));

    // Removing a definition must also free its name, or the name would stay taken with no protocol
    // behind it.
    protocols.xremoveDefinition (protocols.XgetDefinition (juce::String ("Alpha")));
    EXPECT_FALSE (protocols.XgetNameChecker().XisNameUsed ("Alpha"));
    EXPECT_EQ (protocols.XgetDefinition (juce::String ("Alpha")), nullptr);

    // A definition without an ID is skipped, and the load as a whole reports false.
    EXPECT_FALSE (protocols.XloadLibraryText (genericProtocolDefinitionLibrary ("<DEFINITION NAME=\"Gamma\"/>")));
    EXPECT_TRUE (log.contains ("XGenericProtocolDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"));

    // Beta was not removed singly, so its name has to go with the cleanup.
    protocols.XcleanupLibraries();
    EXPECT_FALSE (protocols.XgetNameChecker().XisNameUsed ("Beta"));
}
