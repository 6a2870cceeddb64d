#include <definitions/thirdparty/XGenericProtocolDefinition.h>

#include "KavrelTestSupport.h"
#include "XLoadDefinition.h"

#include <gtest/gtest.h>

namespace
{
    // Table 1 answers DSP 1 with "one", table 2 with "two"; a message may stand
    // before the table it names.
    const juce::String children =
        "<MSG ID=\"11\" NAME=\"Gain\" LOOKUP_TABLE=\"1\"/>"
        "<VALUE_TABLE TABLE_ID=\"1\"><ENTRY DSP=\"1\" UI=\"1\" DS=\"one\"/></VALUE_TABLE>"
        "<VALUE_TABLE TABLE_ID=\"2\"><ENTRY DSP=\"1\" UI=\"1\" DS=\"two\"/></VALUE_TABLE>"
        "<VALUE_TABLE TABLE_ID=\"2\"><ENTRY DSP=\"1\" UI=\"1\" DS=\"repeated\"/></VALUE_TABLE>"
        "<VALUE_TABLE><ENTRY DSP=\"1\" UI=\"1\" DS=\"no id\"/></VALUE_TABLE>"
        "<MSG ID=\"10\" NAME=\"No table\"/>"
        "<MSG ID=\"12\" LOOKUP_TABLE=\"2\"/>"
        "<MSG ID=\"13\" LOOKUP_TABLE=\"9\"/>"
        "<MSG ID=\"11\" LOOKUP_TABLE=\"2\"/>"
        "<MSG LOOKUP_TABLE=\"2\"/>"
        "<msg ID=\"14\" LOOKUP_TABLE=\"2\"/>"
        "<MSG ID=\"15\" lookup_table=\"2\"/>";

    juce::String protocolWith (const juce::String& attributes)
    {
        return "<DEFINITION ID=\"2000005\" NAME=\"Tabled\"" + attributes + ">" + children + "</DEFINITION>";
    }

    /** The text of DSP 1 in the table found, "none" without one. */
    juce::String tableFound (const XGenericProtocolDefinition& protocol, juce::uint32 write, juce::uint32 writeReply,
                             juce::uint32 read, juce::uint32 readReply)
    {
        const auto* table = protocol.XgetLookupTable (write, writeReply, read, readReply);

        if (table == nullptr)
            return "none";

        juce::String text;
        table->XlookupDisplayText (1, text);
        return text;
    }
}

TEST (XGenericProtocolLookupTable, TriesWriteReadWriteReplyReadReplyAndSkipsZero)
{
    auto protocol = XloadDefinition<XGenericProtocolDefinition> (protocolWith (""));

    struct Case { juce::uint32 write, writeReply, read, readReply; const char* table; };
    const Case cases[] = {
        { 0,  0,  0,  0,  "none" },     // nothing to try
        { 10, 0,  11, 0,  "one" },      // a write message without a table gives way to the read message
        { 11, 0,  12, 0,  "one" },      // the write message comes first
        { 0,  12, 11, 0,  "one" },      // the read message comes before the write reply
        { 0,  12, 0,  11, "two" },      // the write reply comes before the read reply
        { 0,  0,  0,  12, "two" },
        { 13, 0,  0,  12, "two" },      // a table id the protocol does not hold gives way
        { 99, 98, 97, 96, "none" },     // no such messages
        { 10, 10, 10, 10, "none" },
        { 14, 0,  0,  0,  "two" },      // message tags are read without regard to case
        { 15, 0,  0,  0,  "none" },     // attribute names are not
        { 0x8000000Bu, 0, 0, 0, "none" },  // beyond the signed range names no message
    };

    for (const auto& c : cases)
        EXPECT_EQ (tableFound (*protocol, c.write, c.writeReply, c.read, c.readReply), c.table)
            << c.write << " " << c.writeReply << " " << c.read << " " << c.readReply;

    // Asked twice, the same table: identifiers may keep the pointer.
    EXPECT_EQ (protocol->XgetLookupTable (11, 0, 0, 0), protocol->XgetLookupTable (0, 0, 11, 0));
}

TEST (XGenericProtocolLookupTable, RepeatedOrNegativeIdsAreLoggedAndTheFirstKept)
{
    XLogCapture log;
    auto protocol = XloadDefinition<XGenericProtocolDefinition> (protocolWith (""));

    EXPECT_EQ (tableFound (*protocol, 11, 0, 0, 0), "one");
    EXPECT_EQ (tableFound (*protocol, 12, 0, 0, 0), "two");

    for (const auto* line : { "XGenericProtocolDescription->XloadXML: Duplicate value lookup table ID :2",
                              "XGenericProtocolDescription->XloadXML: Duplicate value lookup table ID :-1",
                              "XGenericProtocolDescription->XloadXML: Duplicate message ID :11",
                              "XGenericProtocolDescription->XloadXML: Duplicate message ID :0" })
        EXPECT_TRUE (log.contains (line)) << line << "\n" << log.text();
}

TEST (XGenericProtocolLookupTable, ByteListsNeverCostTheProtocolItsTables)
{
    // A piece above FF is skipped, whatever the length of the list.
    for (const char* attributes : { " START_BYTES=\"02\" STOP_BYTES=\"0d 0a\"", " START_BYTES=\"1FF\"",
                                    " STOP_BYTES=\"0d  1ff\"", " START_BYTES=\"00 00 00 00 00 00 00 00 00 00 fff\"" })
    {
        auto protocol = XloadDefinition<XGenericProtocolDefinition> (protocolWith (attributes));
        EXPECT_NE (protocol->XgetLookupTable (11, 0, 0, 0), nullptr) << attributes;
    }
}

TEST (XGenericProtocolLookupTable, CloneOwnsItsOwnTablesAndReloadingReplacesThem)
{
    auto protocol = XloadDefinition<XGenericProtocolDefinition> (protocolWith (""));
    XGenericProtocolDefinition clone;
    protocol->XcloneObject (&clone);

    const auto* originalTable = protocol->XgetLookupTable (11, 0, 0, 0);
    protocol.reset();

    const auto* cloneTable = clone.XgetLookupTable (11, 0, 0, 0);
    ASSERT_NE (cloneTable, nullptr);
    EXPECT_NE (cloneTable, originalTable);
    EXPECT_EQ (tableFound (clone, 0, 0, 12, 0), "two");

    auto element = juce::parseXML ("<DEFINITION ID=\"2000006\" NAME=\"Bare\"><MSG ID=\"11\"/></DEFINITION>");
    ASSERT_EQ (clone.XloadXML (element.get()), 2000006u);
    EXPECT_EQ (clone.XgetLookupTable (11, 0, 0, 0), nullptr);
    EXPECT_EQ (clone.XgetLookupTable (12, 0, 0, 0), nullptr);
}
