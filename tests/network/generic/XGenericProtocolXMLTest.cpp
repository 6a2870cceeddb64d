/*
 * Loads protocol definitions from XML, both fixtures and small texts built in place, and checks
 * the resulting model, the text written from it and the lines logged on the way. XgenericProtocol
 * or XgenericLoadDefinition parses a text into a protocol, whose description is then inspected,
 * and XgenericWrite turns the model back into text. Round trips are judged by comparing texts, so
 * the exact form of the writer, newlines and attribute order included, is part of what is checked.
 * Tests that expect log lines create their XLogCapture before loading.
 */
#include "XGenericTestSupport.h"

#include "KavrelTestSupport.h"

namespace
{
    const char* const fixtureNames[] = { "AcmeTextAmplifier.xml", "BorvikBinaryProcessor.xml", "KavrelTokenProcessor.xml" };

    /** The DEFINITION element of a fixture as it stands in the file. */
    juce::String definitionText (const juce::String& fileText)
    {
        // The newline before the opening tag is kept in the cut because the writer begins the
        // element with one and the comparison is exact. Both tags are looked for at the start of a
        // line, so an indented DEFINITION would not be found.
        const int start = fileText.indexOf ("\n<DEFINITION");
        const auto endTag = juce::String ("\n</DEFINITION>");
        return fileText.substring (start, fileText.indexOf (endTag) + endTag.length());
    }

    // Takes the message by its ID but the field by its position in that message. Both must exist,
    // as the result of XgetMessage is dereferenced directly.
    const XGenericFieldDescription& field (const XGenericProtocolDefinition& protocol, int message, int index)
    {
        return *protocol.XgetProtocolDescription().XgetMessage (message)->fields[index];
    }

    std::string definedHex (const XGenericFieldDescription& f)
    {
        return XgenericHex (f.definedValue.getData(), f.definedValue.getSize());
    }
}

TEST (XGenericProtocolXML, FixturesWriteTheirOwnTextAndReadBackEqual)
{
    for (const auto* name : fixtureNames)
    {
        const auto fileText = XgenericFixtureText (name);
        auto protocol = XgenericLoadDefinition (fileText);
        ASSERT_NE (protocol, nullptr) << name;

        // The fixtures are written in the writer's own form, so the text is
        // the golden one.
        const auto written = XgenericWrite (*protocol);
        EXPECT_EQ (written, definitionText (fileText)) << name;

        // The written text has DEFINITION as its root, so XgenericLoadDefinition takes the root
        // itself instead of looking inside a LIBRARY.
        auto again = XgenericProtocol (written);
        ASSERT_NE (again, nullptr) << name;
        EXPECT_EQ (XgenericWrite (*again), written) << name;

        // The clone starts as a default definition, so a setting that XcloneObject left out would
        // change the text, unless the fixture happens to use the default.
        XGenericProtocolDefinition clone;
        protocol->XcloneObject (&clone);
        EXPECT_EQ (XgenericWrite (clone), written) << name;
    }
}

TEST (XGenericProtocolXML, FixtureReadsIntoTheModel)
{
    auto acme = XgenericLoadDefinition (XgenericFixtureText ("AcmeTextAmplifier.xml"));
    ASSERT_NE (acme, nullptr);
    const auto& a = acme->XgetProtocolDescription();

    EXPECT_EQ (a.transport, X_TRANSPORT_TCP);
    EXPECT_EQ (a.remotePort, 5000);
    EXPECT_TRUE (a.tcpKeep);
    EXPECT_EQ (a.frameType, X_STOP_BYTE_ONLY);
    EXPECT_EQ (XgenericHex (a.stopBytes.getData(), a.stopBytes.getSize()), "0D");
    ASSERT_EQ (a.processMessages.size(), 3);
    EXPECT_EQ (a.processMessages[2]->id, 10);
    ASSERT_EQ (a.tcpStartMessages.size(), 1);
    // Compared by address: the ID in the entry must have been resolved to the very message object
    // that the description returns, not to a copy.
    EXPECT_EQ (a.tcpStartMessages[0]->message, a.XgetMessage (12));
    EXPECT_EQ (a.tcpStartMessages[0]->sendGap, 50);
    EXPECT_EQ (a.tcpPeriodicMessages[0]->startOffset, 1000);
    EXPECT_EQ (field (*acme, 9, 1).stringTable, a.XgetStringTable (1));
    // XML text carries the ampersand as an entity, and the lookup has to work with the decoded
    // text.
    EXPECT_EQ (a.XgetStringTable (1)->XlookupValue ("Aux & USB"), 2);
    EXPECT_EQ (acme->XgetLookupTable (1, 0, 0, 0), a.XgetValueTable (1));

    auto borvik = XgenericLoadDefinition (XgenericFixtureText ("BorvikBinaryProcessor.xml"));
    ASSERT_NE (borvik, nullptr);
    const auto& b = borvik->XgetProtocolDescription();

    EXPECT_EQ (b.transport, X_TRANSPORT_UDP);
    EXPECT_TRUE (b.needUDPServer);
    EXPECT_EQ (b.udpServerPort, 6001);
    ASSERT_EQ (b.udpPeriodicMessages.size(), 2);
    EXPECT_EQ (b.udpPeriodicMessages[1]->message, nullptr);     // names no message, kept
    EXPECT_EQ (b.udpPeriodicMessages[1]->messageID, 9);

    const auto* meters = b.XgetMessage (6);
    ASSERT_EQ (meters->processingProxies.size(), 2);
    EXPECT_EQ (meters->processingProxies[1]->id, 7);
    EXPECT_EQ (meters->processingProxies[1]->valueBitMask, 0xF0);
    EXPECT_TRUE (meters->processingProxies[1]->createProxyIfNeeded);

    const auto* matrix = b.XgetMessage (7);
    ASSERT_EQ (matrix->dynamicProxyFields.size(), 2);
    const auto& rli = matrix->dynamicProxyFields[1]->fieldProxy->hardcoded.entries.at (0);
    // The three bytes are the ASCII letters RLI.
    EXPECT_EQ (XgenericHex (rli.value.getData(), rli.value.getSize()), "52 4C 49");

    auto token = XgenericLoadDefinition (XgenericFixtureText ("KavrelTokenProcessor.xml"));
    ASSERT_NE (token, nullptr);
    EXPECT_TRUE (token->XgetProtocolDescription().tambeSpecialHandle);
    EXPECT_FALSE (token->XgetProtocolDescription().tcpKeep);
    EXPECT_FALSE (token->XisCustom());
}

TEST (XGenericProtocolXML, ConstantsParseByType)
{
    // One constant: the field data type, the text of the constant and the bytes expected in
    // definedValue, in hex. Empty bytes mean that the type takes no constant.
    struct Case { int type; const char* text; const char* bytes; };
    // Type 0 splits its text at single blanks and an empty piece counts as 00, so the doubled
    // blank and the trailing one in "01  02 " give 01 00 02 00. A number too large for its width
    // keeps its low bits: 1FF gives FF, and 300, which is 0x12C, gives 2C. Text that is no number
    // gives 0. The words of type 21 are matched whole, as yes! gives 0.
    const Case cases[] = {
        { 0,  "01  02 ",  "01 00 02 00" },
        { 0,  "01 A0 ff", "01 A0 FF" },
        { 0,  "1FF",      "FF" },
        { 10, "abc",      "00" },
        { 10, "300",      "2C" },
        { 11, "4660",     "34 12" },            // host order
        { 16, "-2",       "FE FF FF FF" },
        { 21, "yes",      "01 00 00 00" },
        { 21, "yes!",     "00 00 00 00" },
        { 22, "On",       "01 00 00 00" },
        { 30, "H\xc3\xa9", "48 C3 A9" },
        { 40, "5",        "" },
        { 100, "5",       "" },
    };

    for (const auto& c : cases)
    {
        XGenericFieldDescription f;
        // The type has to be set first, since XsetupDataValue parses by it: type 10 reads its text
        // as a decimal number, type 0 as hex pieces.
        f.dataType = c.type;
        f.XsetupDataValue (juce::String::fromUTF8 (c.text));
        EXPECT_EQ (definedHex (f), c.bytes) << c.type << " " << c.text;
        EXPECT_EQ (f.hasDefinedValue, std::string (c.bytes).size() > 0) << c.text;
        // Text, flag and bytes go together: 5 under type 40 yields no bytes, so the text stays
        // empty as well and the field counts as having no constant.
        EXPECT_EQ (f.definedText.isEmpty(), ! f.hasDefinedValue) << c.text;
    }
}

TEST (XGenericProtocolXML, ByteListsUpTo255BytesSurviveAndBadPiecesAreSkipped)
{
    XLogCapture log (XLOG_ERROR);

    // 40 characters, 14 bytes: beyond the 30 characters once read.
    const juce::String stop40 ("0d 0a 01 02 03 04 05 06 07 08 09 0b 0c e");
    ASSERT_EQ (stop40.length(), 40);
    auto protocol = XgenericProtocol ("<DEFINITION ID=\"2500300\" NAME=\"Long\" FRAME_TYPE=\"2\" STOP_BYTES=\"" + stop40
                                      + "\"><MSG ID=\"1\"/></DEFINITION>");
    ASSERT_NE (protocol, nullptr);
    const auto& stop = protocol->XgetProtocolDescription().stopBytes;
    // Thirteen pairs and the single digit e make 14 pieces; a piece of one digit counts as a byte
    // of its own.
    EXPECT_EQ (stop.getSize(), 14u);

    auto again = XgenericProtocol (XgenericWrite (*protocol));
    EXPECT_EQ (again->XgetProtocolDescription().stopBytes, stop);

    // A piece above FF is skipped with a log line; the rest of the element is read.
    auto skipping = XgenericProtocol ("<DEFINITION ID=\"2500301\" NAME=\"Skip\" FRAME_TYPE=\"1\" START_BYTES=\"02 1FF 7e\""
                                      " STOP_BYTES=\"0d\"><MSG ID=\"4\"/><KEY_PARAM_ID ID=\"0\"/></DEFINITION>");
    ASSERT_NE (skipping, nullptr);
    const auto& d = skipping->XgetProtocolDescription();
    // A constant of type 0 keeps the low byte of 1FF, but here the piece is left out altogether,
    // so three pieces give two bytes.
    EXPECT_EQ (XgenericHex (d.startBytes.getData(), d.startBytes.getSize()), "02 7E");
    EXPECT_EQ (d.stopBytes.getSize(), 1u);
    EXPECT_NE (d.XgetMessage (4), nullptr);
    EXPECT_EQ (d.keyParameterIDs.size(), 1);
    EXPECT_TRUE (log.contains ("XGenericProtocolDescription->XloadXML: Byte above FF in START_BYTES skipped: 1FF"));

    // 256 bytes are more than a start or stop sequence may hold.
    juce::StringArray pieces;

    for (int i = 0; i < 256; ++i)
        pieces.add ("0a");

    auto tooLong = XgenericProtocol ("<DEFINITION ID=\"2500302\" NAME=\"Too long\" STOP_BYTES=\"" + pieces.joinIntoString (" ")
                                     + "\"/>");
    // The list is dropped whole instead of being cut to 255 bytes, while the definition itself
    // still loads.
    EXPECT_EQ (tooLong->XgetProtocolDescription().stopBytes.getSize(), 0u);
    EXPECT_TRUE (log.contains ("More than 255 bytes in STOP_BYTES. List ignored"));
}

TEST (XGenericProtocolXML, AttributesAreWrittenByTransportAndFrameType)
{
    // The attributes added to a DEFINITION, and the text that must follow REGION in what is
    // written. The expected text runs up to the closing bracket of the tag, so an attribute too
    // many, too few or out of order fails the case.
    struct Case { const char* attributes; const char* written; };
    // Attributes that do not apply to the transport or frame type are left out: frame type 4
    // writes neither the start nor the stop bytes given, and frame type 0 drops FIXED_LENGTH.
    // TCP_KEEP in lower case does not count as set and is not written back, whereas the ports of a
    // UDP protocol are written even at 0.
    const Case cases[] = {
        // A kept TCP connection with IP framing: four attributes only.
        { "TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"4\" START_BYTES=\"02\" STOP_BYTES=\"03\"",
          " REMOTE_PORT=\"0\" TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"4\">" },
        { "TRANSPORT=\"1\"",
          " REMOTE_PORT=\"0\" TRANSPORT=\"1\" LOCAL_UDP_PORT=\"0\" UDP_SERVER_PORT=\"0\" FRAME_TYPE=\"0\">" },
        // A TCP protocol that asks for a UDP server keeps it.
        { "REMOTE_PORT=\"23\" NEED_UDP_SERVER=\"TRUE\" UDP_SERVER_PORT=\"7001\" FRAME_TYPE=\"1\" START_BYTES=\"02\" STOP_BYTES=\"0d 0a\"",
          " REMOTE_PORT=\"23\" TRANSPORT=\"0\" UDP_SERVER_PORT=\"7001\" NEED_UDP_SERVER=\"TRUE\" FRAME_TYPE=\"1\" START_BYTES=\"02\" STOP_BYTES=\"0d 0a\">" },
        { "TCP_KEEP=\"true\" TAMBE_SPECIAL_HANDLE=\"TRUE\" FIXED_LENGTH=\"9\"",
          " REMOTE_PORT=\"0\" TRANSPORT=\"0\" FRAME_TYPE=\"0\" TAMBE_SPECIAL_HANDLE=\"TRUE\">" },
        // A projector's greeting and its password parameter survive; an unknown kind is dropped.
        { "REMOTE_PORT=\"4352\" FRAME_TYPE=\"2\" STOP_BYTES=\"0d\" AUTH_TYPE=\"1\" AUTH_PARAM_ID=\"0\"",
          " REMOTE_PORT=\"4352\" TRANSPORT=\"0\" FRAME_TYPE=\"2\" STOP_BYTES=\"0d\" AUTH_TYPE=\"1\" AUTH_PARAM_ID=\"0\">" },
        { "AUTH_TYPE=\"7\"",
          " REMOTE_PORT=\"0\" TRANSPORT=\"0\" FRAME_TYPE=\"0\">" },
    };

    for (const auto& c : cases)
    {
        auto protocol = XgenericProtocol ("<DEFINITION ID=\"2500310\" NAME=\"P\" " + juce::String (c.attributes) + "/>");
        ASSERT_NE (protocol, nullptr) << c.attributes;
        EXPECT_TRUE (XgenericWrite (*protocol).contains (" REGION=\"\"" + juce::String (c.written))) << c.attributes
            << "\n" << XgenericWrite (*protocol);
    }
}

TEST (XGenericProtocolXML, RefusedElementsAreLoggedAndTheRestIsRead)
{
    XLogCapture log (XLOG_ERROR);
    // The lower-case msg and tcp_start_message must be read like their upper-case forms. Within
    // the start list the name of an entry does not matter, as ANY is accepted beside OUT_MESSAGE.
    auto protocol = XgenericProtocol (
        "<DEFINITION ID=\"2500320\" NAME=\"P\" PROCESS_MESSAGE_ID_LIST=\"2 9 2\">"
        "<msg ID=\"2\" NAME=\"first\"/><MSG ID=\"2\" NAME=\"second\"/><MSG NAME=\"no id\"/>"
        "<VALUE_TABLE TABLE_ID=\"0\"/><VALUE_TABLE TABLE_ID=\"0\"/><STRING_TO_INT_TABLE/>"
        "<KEY_PARAM_ID NAME=\"dropped\"/><KEY_PARAM_ID ID=\"3\"/><KEY_PARAM_ID ID=\"3\"/>"
        "<tcp_start_message><ANY MESSAGE_ID=\"2\"/><OUT_MESSAGE/></tcp_start_message>"
        "</DEFINITION>");
    ASSERT_NE (protocol, nullptr);
    const auto& d = protocol->XgetProtocolDescription();

    // The first element with an ID wins and the later one is refused. The message without an ID is
    // refused too, so one remains of three.
    EXPECT_EQ (d.XgetMessage (2)->name, "first");
    EXPECT_EQ (d.messages.size(), 1u);
    EXPECT_EQ (d.processMessages.size(), 2);           // the unknown ID leaves no entry, a repeat stays
    EXPECT_EQ (d.valueTables.size(), 1u);
    EXPECT_EQ (d.stringTables.size(), 0u);
    // Parameter IDs follow another rule than messages and tables: the one without an ID is
    // dropped, but the two with the same ID 3 both stay.
    EXPECT_EQ (d.keyParameterIDs.size(), 2);
    ASSERT_EQ (d.tcpStartMessages.size(), 2);
    EXPECT_EQ (d.tcpStartMessages[0]->message, d.XgetMessage (2));

    // An element without an ID is reported in the same words as a real duplicate. The number shows
    // how the missing ID was read: 0 for a message, -1 for a string table.
    for (const char* line : { "XGenericProtocolDescription->XloadXML: Duplicate message ID :2",
                              "XGenericProtocolDescription->XloadXML: Duplicate message ID :0",
                              "XGenericProtocolDescription->XloadXML: Duplicate value lookup table ID :0",
                              "XGenericProtocolDescription->XloadXML: Duplicate string lookup table ID :-1" })
        EXPECT_TRUE (log.contains (line)) << line;

    // An entry with every number -1 is an empty element; the list is the
    // incoming messages, each once.
    const auto written = XgenericWrite (*protocol);
    EXPECT_TRUE (written.contains ("\n<OUT_MESSAGE></OUT_MESSAGE>\n</TCP_START_MESSAGE>"));
    EXPECT_FALSE (written.contains ("PROCESS_MESSAGE_ID_LIST"));
}

TEST (XGenericProtocolXML, FieldsAndProxiesReadAndWriteByTheirRules)
{
    auto protocol = XgenericProtocol (
        "<DEFINITION ID=\"2500330\" NAME=\"P\">"
        "<MSG ID=\"3\">"
        "<PROCESS_PROXY ID=\"77\" KEY_FIELDS=\"0 1 \" VALUE_BIT_MASK=\"0x08\" VALUE_BIT_SHIFT=\"3\">"
        "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"3\" FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"00\" VALUE_WIDTH=\"2\"/>"
        "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"4\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"Identify\"/>"
        "<HARDCODE_PARAM_ID FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"01\"/>"
        "</PROCESS_PROXY>"
        "<FIELD ID=\"0\" IS_KEY=\"true\" PARAM_NUM=\"255\" TERM_BYTE=\"0x0D\" FIELD_D_TYPE=\"10\"/>"
        "<FIELD ID=\"1\" IS_PROXY=\"TRUE\" FIELD_D_TYPE=\"0\" WIDTH=\"2\">"
        "<FIELD_PROXY><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"XYZ\" VALUE_WIDTH=\"2\"/></FIELD_PROXY>"
        "<FIELD_PROXY><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"RLIX\" VALUE_WIDTH=\"3\"/></FIELD_PROXY>"
        "</FIELD>"
        "<FIELD ID=\"2\" FIELD_D_TYPE=\"30\" TERM_BYTE=\"0D\"/>"
        "<FIELD ID=\"3\"/>"
        "</MSG></DEFINITION>");
    ASSERT_NE (protocol, nullptr);
    const auto* message = protocol->XgetProtocolDescription().XgetMessage (3);
    ASSERT_EQ (message->fields.size(), 4);

    const auto& proxy = *message->processingProxies[0];
    // The 77 in the text is ignored in favour of the position. An ID noted before saving may
    // therefore differ once the written text is read again.
    EXPECT_EQ (proxy.id, 0);                            // first child of its MSG
    // KEY_FIELDS ends with a blank, which leaves an empty third piece that reads as 0. The writer
    // keeps it, so the text comes back as 0 1 0.
    EXPECT_EQ (proxy.keyFields, juce::Array<int> ({ 0, 1, 0 }));
    // The 0x prefix is accepted in reading but not written: 0x08 becomes 8 and comes back as 08.
    EXPECT_EQ (proxy.valueBitMask, 8);
    EXPECT_EQ (proxy.valueBitShift, 3);
    EXPECT_EQ (proxy.valueField, -1);
    ASSERT_EQ (proxy.hardcoded.entries.size(), 2u);    // the entry without PARAM_KEY_NUM is dropped
    // VALUE_WIDTH can shorten a value but does not extend it: 00 is one byte, so the given width
    // of 2 becomes 1. Without a width, as for Identify, the length of the value is used, here 8.
    EXPECT_EQ (proxy.hardcoded.entries[0].width, 1);
    EXPECT_EQ (proxy.hardcoded.entries[1].width, 8);

    const auto& key = *message->fields[0];
    // The text says true in lower case, which does not set the flag.
    EXPECT_FALSE (key.isKey);
    // PARAM_NUM 255 is read as -1, and the written field then has no PARAM_NUM at all.
    EXPECT_EQ (key.paramNum, -1);
    // The byte is read although the type is 10, but the expected text below has no TERM_BYTE for
    // this field, while the field of type 30 keeps its own.
    EXPECT_EQ (key.termByte, 13);

    const auto& proxied = *message->fields[1];
    ASSERT_NE (proxied.fieldProxy, nullptr);
    // Of the two FIELD_PROXY children the later one counts, and its width of 3 cuts RLIX to RLI.
    // The writer puts out the shortened value, so the X does not come back.
    const auto& rli = proxied.fieldProxy->hardcoded.entries.at (0);
    EXPECT_EQ (XgenericHex (rli.value.getData(), rli.value.getSize()), "52 4C 49");
    // The list holds the address of the message's own field, and just the field marked IS_PROXY is
    // in it.
    EXPECT_EQ (message->dynamicProxyFields, juce::Array<XGenericFieldDescription*> ({ message->fields[1] }));
    // A field without FIELD_D_TYPE gets the unknown type, which is written as 1000 rather than
    // omitted.
    EXPECT_EQ (message->fields[3]->dataType, X_FIELD_UNKNOW_TYPE);

    const auto written = XgenericWrite (*protocol);
    for (const char* piece : {
             "\n<FIELD ID=\"0\" FIELD_D_TYPE=\"10\"></FIELD>",
             "\n<FIELD ID=\"1\" IS_PROXY=\"TRUE\" WIDTH=\"2\" FIELD_D_TYPE=\"0\">\n<FIELD_PROXY>"
             "\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"RLI\" VALUE_WIDTH=\"3\"></HARDCODE_PARAM_ID>"
             "\n</FIELD_PROXY></FIELD>",
             "\n<FIELD ID=\"2\" TERM_BYTE=\"0d\" FIELD_D_TYPE=\"30\"></FIELD>",
             "\n<FIELD ID=\"3\" FIELD_D_TYPE=\"1000\"></FIELD>",
             "\n<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"0 1 0\" VALUE_FIELD=\"-1\" VALUE_BIT_MASK=\"08\" VALUE_BIT_SHIFT=\"3\">"
             "\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"3\" FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"00\" VALUE_WIDTH=\"1\"></HARDCODE_PARAM_ID>"
             "\n<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"4\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"Identify\" VALUE_WIDTH=\"8\"></HARDCODE_PARAM_ID>"
             "\n</PROCESS_PROXY>\n</MSG>" })
        EXPECT_TRUE (written.contains (piece)) << piece << "\n---\n" << written;

    // The processing proxy is read after every field: its ID is now 4.
    auto again = XgenericProtocol (written);
    EXPECT_EQ (again->XgetProtocolDescription().XgetMessage (3)->processingProxies[0]->id, 4);
}

TEST (XGenericProtocolXML, WritingStopsAtTheFirstRefusedWrite)
{
    auto protocol = XgenericLoadDefinition (XgenericFixtureText ("BorvikBinaryProcessor.xml"));
    ASSERT_NE (protocol, nullptr);

    // A first run without refusals gives the number of writes, from which the points of failure
    // are taken.
    XRecordingOutputStream all;
    ASSERT_TRUE (protocol->XupdateXML (&all));
    const auto writes = (int) all.chunks.size();

    // The refusals fall on the first write, two in between and the last one; with 300 writes they
    // would be 1, 100, 150 and 300. At the last one everything else has been written, and the
    // result must still be false.
    for (int failAt : { 1, writes / 3, writes / 2, writes })
    {
        XRecordingOutputStream failing (failAt);
        EXPECT_FALSE (protocol->XupdateXML (&failing)) << failAt;
        // A stream asked again after its refusal would count more attempts, so this catches a
        // writer that notes the failure but carries on.
        EXPECT_EQ (failing.attempts, failAt) << failAt;
    }
}

TEST (XGenericProtocolXML, CleanupEmptiesTheContainersOnly)
{
    auto protocol = XgenericLoadDefinition (XgenericFixtureText ("BorvikBinaryProcessor.xml"));
    auto& d = protocol->XgetProtocolDescription();
    // Messages, tables and lists go, while transport, ports and frame type keep what the XML gave.
    // A description filled anew after this call therefore does not start from the defaults, which
    // are checked on a new object below.
    d.xcleanup();

    EXPECT_TRUE (d.messages.empty() && d.valueTables.empty() && d.stringTables.empty());
    EXPECT_TRUE (d.keyParameterIDs.isEmpty() && d.deviceParameterIDs.isEmpty() && d.processMessages.isEmpty());
    EXPECT_TRUE (d.udpPeriodicMessages.isEmpty());
    EXPECT_EQ (d.transport, X_TRANSPORT_UDP);
    EXPECT_EQ (d.udpServerPort, 6001);
    EXPECT_EQ (d.frameType, X_START_STOP_BYTE);

    XGenericProtocolDescription fresh;
    EXPECT_EQ (fresh.transport, X_TRANSPORT_TCP);
    EXPECT_TRUE (fresh.tcpKeep);
    EXPECT_EQ (fresh.frameType, X_USE_IP_FRAME);
    EXPECT_EQ (fresh.lengthStart, -1);
}
