/*
 * Checks the identifier of a parameter on a third-party device: its settings are stored as a
 * THIRD_PARTY_CONTROL element, built into byte messages and hashed into keys. Raw texts are the
 * source, the byte images are derived from them with start byte, checksum and end bytes, and the
 * keys are derived from the images. Assigning a field directly leaves images and keys stale, so
 * the tests call a setter, a load or a rebuild before looking at them. One fully configured
 * identifier and its golden XML serve the writing, reading and copying tests.
 */
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/utilities/XUtility.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using DSP3rdPartyParameterIDDSP3rdPartyParameterIDBytes = std::vector<juce::uint8>;

    // Turns a block into a vector of unsigned bytes, so that expected messages can be listed in
    // place and a mismatch prints byte by byte.
    DSP3rdPartyParameterIDDSP3rdPartyParameterIDBytes dSP3rdPartyParameterIDBytesOf (const juce::MemoryBlock& block)
    {
        auto* data = static_cast<const juce::uint8*> (block.getData());
        return DSP3rdPartyParameterIDDSP3rdPartyParameterIDBytes (data, data + block.getSize());
    }

    juce::String dSP3rdPartyParameterIDWriteXML (XDSP3rdPartyParameterID& id)
    {
        XRecordingOutputStream out;
        EXPECT_TRUE (id.XupdateDSPParamXML (&out));
        return out.text();
    }

    /** Reads the element written by another identifier into id. */
    void dSP3rdPartyParameterIDReadInto (XDSP3rdPartyParameterID& id, const juce::String& xml)
    {
        auto element = juce::parseXML (xml);
        // The assertion returns from this helper alone, so the calling test carries on with an
        // identifier that was not loaded.
        ASSERT_NE (element, nullptr) << xml;
        EXPECT_TRUE (id.XloadDSPParamXML (element.get()));
    }

    /** Start 0x02, custom end 0x03, checksum type 1 at position 5, value
        format 3 in the reply at positions 3 and 4. */
    void configureFramed (XDSP3rdPartyParameterID& id)
    {
        id.ipAddress = "10.0.0.9";
        id.port = 5000;
        id.transport = 1;
        // The writer leaves TCP_KEEP out when this is false and spells out PERIODIC_READ="FALSE"
        // below. That matches the reader, which takes a missing TCP_KEEP as false but a missing
        // PERIODIC_READ as true.
        id.keepTCPConnection = false;
        id.periodicRead = false;
        id.readEnable = true;
        id.stringFormat = THIRD_PARTY_STRING_HEX_SPACE;
        id.valueFormat = THIRD_PARTY_VALUE_UINT16;
        id.dspMax = 1000;
        id.dspMin = -10;
        id.dspDecimals = 2;
        id.dspUnit = "dB";
        // The last 00 is a placeholder. With the start byte in front it is position 5 of the
        // message, where the checksum is stored.
        id.writeRawString = "10 20 00 00";
        id.writeValueStart = 2;
        id.writeValueLength = 2;
        id.readRawString = "11 00 00 00";
        id.readResultRawString = "12 00 00 00";
        // Positions count from 1 and include the start byte, so 3 with length 2 means indices 2
        // and 3 of the framed reply.
        id.readResultValueStart = 3;
        id.readResultValueLength = 2;
        id.XsetParameterDescriptionName ("Level");

        bool changed = false;
        id.XsetCheckSumStart (5, changed);
        // This setter also turns the unset checksum length into 1, which is where
        // CHECK_SUM_LENGTH="1" in the golden text comes from.
        id.XsetCheckSumType (THIRD_PARTY_CHECKSUM_INCLUDE_START, changed);
        id.XsetStartBytesCustom (0x02, changed);
        id.XsetStartByteType (THIRD_PARTY_START_CUSTOM, changed);
        id.XsetEndBytesCustom (0x03, changed);
        id.XsetEndByteType (THIRD_PARTY_END_CUSTOM, changed);
    }

    // Serves both as the text the writer must produce and as input for the reader, so a change to
    // the format has to hold in both directions. The custom start and end bytes appear as decimal
    // numbers.
    const char* const framedXML =
        "\n<THIRD_PARTY_CONTROL IP=\"10.0.0.9\" PORT=\"5000\" TRANSPORT=\"1\" PERIODIC_READ=\"FALSE\""
        " CHECK_SUM=\"1\" CHECK_SUM_START=\"5\" CHECK_SUM_LENGTH=\"1\" WRITE_ENABLE=\"TRUE\" READ_ENABLE=\"TRUE\""
        " STRING_FORMAT=\"1\" VALUE_FORMAT=\"3\" DSP_MAX=\"1000\" DSP_MIN=\"-10\" DSP_DECIMAL=\"2\" DSP_UNIT=\"dB\""
        " START_TYPE=\"1\" START_RAW=\"2\" END_TYPE=\"4\" END_RAW=\"3\""
        " WRITE_RAW=\"10 20 00 00\" WRITE_VALUE_START=\"2\" WRITE_VALUE_LENGTH=\"2\""
        " READ_RAW=\"11 00 00 00\" READ_RESULT_RAW=\"12 00 00 00\""
        " READ_RESULT_VALUE_START=\"3\" READ_RESULT_VALUE_LENGTH=\"2\" DESC_NAME=\"Level\">"
        "\n</THIRD_PARTY_CONTROL>";

    /** Any identifier of another family. */
    class OtherParameterID : public XDSPParameterID {};
}

//==============================================================================
TEST (XDSP3rdPartyParameterID, DefaultWritesOnlyTheAlwaysPresentAttributes)
{
    XDSP3rdPartyParameterID id;
    const auto xml = dSP3rdPartyParameterIDWriteXML (id);
    // Texts that are empty and windows that are unset are left out. VALUE_FORMAT is written even
    // at 0, because a missing one would read back as the decimal format instead of none.
    EXPECT_EQ (xml, "\n<THIRD_PARTY_CONTROL IP=\"\" PORT=\"0\" TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" WRITE_ENABLE=\"TRUE\""
                    " STRING_FORMAT=\"0\" VALUE_FORMAT=\"0\">\n</THIRD_PARTY_CONTROL>");

    XDSP3rdPartyParameterID back;
    dSP3rdPartyParameterIDReadInto (back, xml);
    EXPECT_TRUE (back.keepTCPConnection);
    EXPECT_TRUE (back.periodicRead);
    EXPECT_TRUE (back.writeEnable);
    EXPECT_FALSE (back.readEnable);
    EXPECT_EQ (back.valueFormat, THIRD_PARTY_VALUE_NONE);
    // Loading computes no keys. Both caches stay at -1, the mark for not yet computed.
    EXPECT_EQ (back.XgetCachedProxyKey(), -1);
    EXPECT_EQ (back.cachedParamKey, -1);
}

TEST (XDSP3rdPartyParameterID, WritesEveryAttributeInOrder)
{
    XDSP3rdPartyParameterID id;
    configureFramed (id);

    XRecordingOutputStream out;
    ASSERT_TRUE (id.XupdateDSPParamXML (&out));
    EXPECT_EQ (out.text(), framedXML);
    // The start of the tag, an attribute and the end tag are separate writes. Unlike the graph
    // element, the closing bracket is not part of the last chunk.
    EXPECT_EQ (out.chunks.front(), "\n<THIRD_PARTY_CONTROL");
    EXPECT_EQ (out.chunks[1], " IP=\"10.0.0.9\"");
    EXPECT_EQ (out.chunks.back(), "\n</THIRD_PARTY_CONTROL>");
}

TEST (XDSP3rdPartyParameterID, ReadsBackFieldsAndRebuildsTheMessages)
{
    XDSP3rdPartyParameterID back;
    dSP3rdPartyParameterIDReadInto (back, framedXML);

    EXPECT_EQ (back.XgetParameterDescriptionName(), "Level");
    EXPECT_EQ (back.ipAddress, "10.0.0.9");
    EXPECT_EQ (back.port, 5000);
    EXPECT_FALSE (back.keepTCPConnection);
    EXPECT_FALSE (back.periodicRead);
    EXPECT_EQ (back.dspMin, -10);
    EXPECT_EQ (back.dspUnit, "dB");
    // The effective start and end bytes are not stored as such. Loading derives them, and their
    // counts, from the types and the custom bytes.
    EXPECT_EQ (back.startByte, 0x02);
    EXPECT_EQ (back.endByte, 0x03);
    EXPECT_EQ (back.startByteCount, 1);
    EXPECT_EQ (back.endByteCount, 1);

    // The checksum is the low byte of the sum over everything before it, start byte included: 02 +
    // 10 + 20 + 00 = 32 in hex. It replaces the fourth byte of the text, and the end byte follows
    // it.
    EXPECT_EQ (dSP3rdPartyParameterIDBytesOf (back.writeBytes), (DSP3rdPartyParameterIDDSP3rdPartyParameterIDBytes { 0x02, 0x10, 0x20, 0x00, 0x32, 0x03 }));
    EXPECT_EQ (dSP3rdPartyParameterIDBytesOf (back.readBytes), (DSP3rdPartyParameterIDDSP3rdPartyParameterIDBytes { 0x02, 0x11, 0x00, 0x00, 0x13, 0x03 }));
    EXPECT_EQ (dSP3rdPartyParameterIDBytesOf (back.readResultBytes), (DSP3rdPartyParameterIDDSP3rdPartyParameterIDBytes { 0x02, 0x12, 0x00, 0x00, 0x14, 0x03 }));
    EXPECT_EQ (dSP3rdPartyParameterIDWriteXML (back), framedXML);

    // A reply carrying 500 (0x01F4) with the checksum the messages carry.
    juce::MemoryBlock reply (back.readResultBytes);
    // The value goes in high byte first, at the window's two positions.
    reply[2] = (char) 0x01;
    reply[3] = (char) 0xF4;
    // The checksum has to be made after the value is in place. 02 + 12 + 01 + F4 is 109 in hex,
    // and its low byte 09 is stored.
    ASSERT_TRUE (back.xgenerateCheckSum (reply));
    EXPECT_EQ (dSP3rdPartyParameterIDBytesOf (reply), (DSP3rdPartyParameterIDDSP3rdPartyParameterIDBytes { 0x02, 0x12, 0x01, 0xF4, 0x09, 0x03 }));

    int value = 0;
    EXPECT_TRUE (back.XinterpretReadResultString (reply, value));
    // The window's two bytes combine to 0x01 * 256 + 0xF4 = 256 + 244 = 500.
    EXPECT_EQ (value, 500);
}

TEST (XDSP3rdPartyParameterID, TextsAreEscapedAndReadBackUnchanged)
{
    XDSP3rdPartyParameterID id;
    // The four texts between them hold all five characters that XML replaces with entities. The
    // checks below look at the escaped form first and then at the value read back.
    id.ipAddress = "1.2.3.4\"x";
    id.dspUnit = "<&>";
    id.writeRawString = "say \"hi\" & 'bye'";
    id.XsetParameterDescriptionName ("a<b");

    const auto xml = dSP3rdPartyParameterIDWriteXML (id);
    EXPECT_TRUE (xml.contains (" IP=\"1.2.3.4&quot;x\""));
    EXPECT_TRUE (xml.contains (" DSP_UNIT=\"&lt;&amp;&gt;\""));
    EXPECT_TRUE (xml.contains (" WRITE_RAW=\"say &quot;hi&quot; &amp; &apos;bye&apos;\""));

    XDSP3rdPartyParameterID back;
    dSP3rdPartyParameterIDReadInto (back, xml);
    EXPECT_EQ (back.ipAddress, id.ipAddress);
    EXPECT_EQ (back.dspUnit, id.dspUnit);
    EXPECT_EQ (back.writeRawString, id.writeRawString);
    EXPECT_EQ (back.XgetParameterDescriptionName(), "a<b");
}

TEST (XDSP3rdPartyParameterID, MissingAttributesTakeTheReaderDefaults)
{
    XDSP3rdPartyParameterID id;
    // These fields are filled before loading, to tell apart what the reader resets and what it
    // leaves alone.
    id.checkSumStart = 4;
    id.checkSumLength = 2;
    id.writeRawString = "kept";
    id.readRawString = "kept too";
    dSP3rdPartyParameterIDReadInto (id, "<THIRD_PARTY_CONTROL START_RAW=\"7\" END_RAW=\"8\" CHECK_SUM_START=\"9\"/>");

    // A missing VALUE_FORMAT reads as decimal, although a newly made identifier starts with none.
    EXPECT_EQ (id.valueFormat, THIRD_PARTY_VALUE_DECIMAL);
    EXPECT_EQ (id.dspMax, 1);
    // Both flags start as true in a new identifier, so here the reader has really turned them off
    // because their attributes are missing.
    EXPECT_FALSE (id.keepTCPConnection);
    EXPECT_FALSE (id.writeEnable);
    EXPECT_TRUE (id.periodicRead);
    EXPECT_EQ (id.checkSumStart, 4);          // CHECK_SUM 0 keeps them
    EXPECT_EQ (id.checkSumLength, 2);
    EXPECT_EQ (id.customStartByte, 0);        // raw bytes only with their types
    EXPECT_EQ (id.customEndByte, 0);
    EXPECT_EQ (id.writeRawString, "kept");    // disabled directions keep their texts
    EXPECT_EQ (id.readRawString, "kept too");

    XDSP3rdPartyParameterID typed;
    dSP3rdPartyParameterIDReadInto (typed, "<THIRD_PARTY_CONTROL START_TYPE=\"1\" START_RAW=\"263\" END_TYPE=\"4\" END_RAW=\"8\""
                     " CHECK_SUM=\"2\" WRITE_ENABLE=\"TRUE\"/>");
    EXPECT_EQ (typed.customStartByte, 7);     // low 8 bits of 263
    EXPECT_EQ (typed.customEndByte, 8);
    // With a checksum type present, a missing start position reads as unset instead of keeping the
    // earlier value. The write window behaves the same once writing is enabled.
    EXPECT_EQ (typed.checkSumStart, -1);
    EXPECT_EQ (typed.writeValueStart, -1);
}

TEST (XDSP3rdPartyParameterID, AMessageThatCannotBeBuiltIsLoggedButAccepted)
{
    // The capture has to exist before the load, as the warning is logged during it.
    XLogCapture log (XLOG_WARNING);
    XDSP3rdPartyParameterID id;
    // String format 9 cannot be converted, so no message is built. The helper still expects the
    // load to return true.
    dSP3rdPartyParameterIDReadInto (id, "<THIRD_PARTY_CONTROL STRING_FORMAT=\"9\" WRITE_ENABLE=\"TRUE\" WRITE_RAW=\"01\"/>");

    EXPECT_TRUE (log.contains ("XDSP3rdPartyParameterID::XloadDSPParamXMLAttribute: Error re-generating data buffer"));
    EXPECT_EQ (id.writeBytes.getSize(), 0u);
    EXPECT_FALSE (id.XloadDSPParamXML (nullptr));
}

TEST (XDSP3rdPartyParameterID, EndTypeThreeAppendsTwoEndBytes)
{
    XDSP3rdPartyParameterID id;
    id.writeRawString = "A";

    bool changed = false;
    // The raw text was assigned directly, so it is this setter that rebuilds the message seen
    // below.
    id.XsetEndByteType (THIRD_PARTY_END_CRLF, changed);

    EXPECT_TRUE (changed);
    EXPECT_EQ (id.endByteCount, 2);
    // The single end byte field holds the last of the two, the line feed. The carriage return is
    // placed before it in the message.
    EXPECT_EQ (id.endByte, 0x0A);
    EXPECT_EQ (dSP3rdPartyParameterIDBytesOf (id.writeBytes), (DSP3rdPartyParameterIDDSP3rdPartyParameterIDBytes { 0x41, 0x0D, 0x0A }));
    EXPECT_EQ (XDSP3rdPartyParameterID::C_CR, juce::String::charToString (0x0D));
    EXPECT_EQ (XDSP3rdPartyParameterID::C_LF, juce::String::charToString (0x0A));
}

TEST (XDSP3rdPartyParameterID, ChecksumTypeSetterFixesTheLength)
{
    // The first two types force a length of 1, whether it was 4 or unset. The third accepts an
    // existing 2.
    const struct { Kavrel3rdPartyCheckSumType type; int lengthBefore; int lengthAfter; } cases[] = {
        { THIRD_PARTY_CHECKSUM_TOVRIN,        4,  1 },
        { THIRD_PARTY_CHECKSUM_INCLUDE_START, -1, 1 },
        { THIRD_PARTY_CHECKSUM_EXCLUDE_START, 2,  2 },
    };

    for (auto& c : cases)
    {
        XDSP3rdPartyParameterID id;
        id.checkSumLength = c.lengthBefore;
        bool changed = false;
        id.XsetCheckSumType (c.type, changed);
        EXPECT_TRUE (changed);
        EXPECT_EQ (id.checkSumLength, c.lengthAfter) << (int) c.type;
    }
}

TEST (XDSP3rdPartyParameterID, SettingAnEqualValueChangesNothing)
{
    XDSP3rdPartyParameterID id;
    id.writeRawString = "A";

    // Starting from true shows that the setter writes false itself and does not merely leave the
    // flag alone.
    bool changed = true;
    id.XsetStartByteType (THIRD_PARTY_START_NONE, changed);
    EXPECT_FALSE (changed);
    // The text "A" is waiting to be converted, so an empty block proves that no rebuild took
    // place.
    EXPECT_EQ (id.writeBytes.getSize(), 0u);   // not rebuilt

    changed = true;
    id.XsetDisplayUnit ("", changed);
    EXPECT_FALSE (changed);

    // The read text setter regenerates both keys even for an equal text.
    id.ipAddress = "10.1.2.3";
    // A recognisable wrong key, so that the regeneration can be seen. There are no read bytes,
    // hence the hash of an empty block.
    id.cachedParamKey = 7;
    id.XsetReadRawString ("", changed);
    EXPECT_FALSE (changed);
    EXPECT_EQ (id.devicePhysicalID, 0x0AFF020300000000ull);
    EXPECT_EQ (id.cachedParamKey, (int) XUtility::Xgenerate32BitHashForMemoryBlock (juce::MemoryBlock()));
}

TEST (XDSP3rdPartyParameterID, ReadResultSetterUnsetsAWindowThatNoLongerFits)
{
    XDSP3rdPartyParameterID id;
    id.stringFormat = THIRD_PARTY_STRING_HEX_SPACE;
    id.readResultValueStart = 2;
    id.readResultValueLength = 3;

    bool changed = false;
    // Start 2 with length 3 covers bytes 2 to 4, which just fits the four bytes of this text.
    id.XsetReadResultRawString ("01 02 03 04", changed);
    EXPECT_EQ (id.readResultValueStart, 2);

    // With three bytes the window would end at 2 + 3 - 1 = 4, past the end. Start and length are
    // both unset, so no half-valid window remains.
    id.XsetReadResultRawString ("01 02 03", changed);
    EXPECT_TRUE (changed);
    EXPECT_EQ (id.readResultValueStart, -1);
    EXPECT_EQ (id.readResultValueLength, -1);
}

//==============================================================================
TEST (XDSP3rdPartyParameterID, DevicePhysicalIDLeavesOutTheSecondAddressByte)
{
    const struct { const char* ip; int port; unsigned long long id; } cases[] = {
        { "10.1.2.3",   0x1234, 0x0AFF020300001234ull },
        { "10.9.2.3",   0x1234, 0x0AFF020300001234ull },
        { "10.0.0.9",   -1,     0x0AFF0009FFFFFFFFull },
        { "10.0.0.256", 0x1234, 0x00FF000000001234ull },
        { "",           0,      0x00FF000000000000ull },
    };

    for (auto& c : cases)
    {
        XDSP3rdPartyParameterID id;
        id.ipAddress = c.ip;
        id.port = c.port;
        EXPECT_EQ (id.XgetDevicePhysicalID(), 0u);
        // The physical id is a by-product of generating the proxy key. Before this call it reads
        // 0.
        id.XgenerateProxyKey();
        EXPECT_EQ (id.XgetDevicePhysicalID(), c.id) << c.ip;
    }
}

TEST (XDSP3rdPartyParameterID, KeysHashTheReadBytesOrElseTheWriteBytes)
{
    XDSP3rdPartyParameterID id;
    id.writeRawString = "W";
    // The keys hash the byte images and not the texts, so the directly assigned text has to be
    // converted first.
    id.xrebuildByteImages();

    EXPECT_EQ (id.XgenerateProxyKey(), XUtility::Xgenerate64BitHashForMemoryBlock (juce::MemoryBlock ("W", 1)));
    // The two keys differ when there are no read bytes: the proxy key falls back to the write
    // bytes, while the parameter key hashes the empty read bytes.
    EXPECT_EQ (id.XgenerateParamKey(), (int) XUtility::Xgenerate32BitHashForMemoryBlock (juce::MemoryBlock()));

    bool changed = false;
    id.XsetReadRawString ("R", changed);
    // The setter replaced the cached key made from "W", with no separate call to regenerate it.
    EXPECT_EQ (id.XgetCachedProxyKey(), XUtility::Xgenerate64BitHashForMemoryBlock (juce::MemoryBlock ("R", 1)));
    EXPECT_EQ (id.cachedParamKey, (int) XUtility::Xgenerate32BitHashForMemoryBlock (juce::MemoryBlock ("R", 1)));

    // Cached forms do not follow later changes; the regenerate forms do.
    id.readRawString = "S";
    id.xrebuildByteImages();
    EXPECT_EQ (id.XgenerateProxyKey(), XUtility::Xgenerate64BitHashForMemoryBlock (juce::MemoryBlock ("R", 1)));
    EXPECT_EQ (id.XregenerateProxyKey(), XUtility::Xgenerate64BitHashForMemoryBlock (juce::MemoryBlock ("S", 1)));
}

TEST (XDSP3rdPartyParameterID, ComparesComputedKeysAndAddresses)
{
    XDSP3rdPartyParameterID a, b, c;
    a.writeRawString = "one";
    b.writeRawString = "two";
    c.writeRawString = "one";
    a.xrebuildByteImages();
    b.xrebuildByteImages();
    c.xrebuildByteImages();
    a.ipAddress = "10.0.0.1";
    c.ipAddress = "10.0.0.1";
    // The port differs from the first identifier's 0 on purpose. Neither the comparison of
    // parameters nor that of devices takes it into account here.
    c.port = 99;

    // Both caches still hold -1, so comparing them as they stand would call the two equal. The
    // comparison has to compute the keys first.
    EXPECT_FALSE (a.XisTheSame (&b));           // never computed, still different
    EXPECT_TRUE (a.XisTheSame (&c));
    EXPECT_TRUE (a.XisTheSameDevice (&c));
    EXPECT_FALSE (a.XisTheSameDevice (&b));

    OtherParameterID other;
    EXPECT_FALSE (a.XisTheSame (&other));
    EXPECT_FALSE (a.XisTheSameDevice (&other));
    EXPECT_FALSE (a.XisTheSame (nullptr));
}

TEST (XDSP3rdPartyParameterID, CopyTakesSettingsImagesAndKeysButNotTokensOrTests)
{
    XDSP3rdPartyParameterID source;
    configureFramed (source);
    source.xrebuildByteImages();
    source.XregenerateProxyKey();
    source.XregenerateParamKey();
    juce::MemoryBlock scratch;
    // Fills the read tokens, so that finding them empty in the copy below means something.
    source.xconvertStringToBinary (source.readRawString, scratch, source.readTokens, true);
    source.testStatus = 3;
    source.lastTestReply.append ("x", 1);

    XDSP3rdPartyParameterID copy;
    copy.XcopyFromIDObject (&source);

    // Writing the copy out compares the stored settings in one step. The keys, images and end byte
    // are not in the XML and are checked one by one.
    EXPECT_EQ (dSP3rdPartyParameterIDWriteXML (copy), framedXML);
    EXPECT_EQ (copy.XgetCachedProxyKey(), source.XgetCachedProxyKey());
    EXPECT_EQ (copy.cachedParamKey, source.cachedParamKey);
    EXPECT_EQ (copy.XgetDevicePhysicalID(), source.XgetDevicePhysicalID());
    EXPECT_EQ (copy.readResultBytes, source.readResultBytes);
    EXPECT_EQ (copy.endByte, 0x03);
    EXPECT_TRUE (copy.readTokens.isEmpty());
    EXPECT_EQ (copy.testStatus, 0);
    EXPECT_EQ (copy.lastTestReply.getSize(), 0u);

    OtherParameterID other;
    other.XsetParameterDescriptionName ("only this");
    // From an identifier of another family only the description name is taken over. The port set
    // by the first copy stays.
    copy.XcopyFromIDObject (&other);
    EXPECT_EQ (copy.XgetParameterDescriptionName(), "only this");
    EXPECT_EQ (copy.port, 5000);

    // Copying from itself or from null must leave the message bytes as they were.
    copy.XcopyFromIDObject (&copy);
    copy.XcopyFromIDObject (nullptr);
    EXPECT_EQ (copy.writeBytes, source.writeBytes);

    // An identifier without message bytes empties the copy's (a proxy's copy of a fresh control).
    XDSP3rdPartyParameterID fresh;
    // Empty images are copied like any others. If they were skipped, the copy would keep sending
    // bytes that belong to its former source.
    copy.XcopyFromIDObject (&fresh);
    EXPECT_EQ (copy.writeBytes.getSize(), 0u);
    EXPECT_EQ (copy.readBytes.getSize(), 0u);
    EXPECT_EQ (copy.readResultBytes.getSize(), 0u);
}

TEST (XDSP3rdPartyParameterID, AFailedWriteStopsTheElement)
{
    XDSP3rdPartyParameterID id;
    // The third write, the port, is refused. The text keeps the two chunks before it and gets no
    // end tag.
    XRecordingOutputStream out (3);
    EXPECT_FALSE (id.XupdateDSPParamXML (&out));
    EXPECT_EQ (out.attempts, 3);
    EXPECT_EQ (out.text(), "\n<THIRD_PARTY_CONTROL IP=\"\"");
}

TEST (XDSP3rdPartyParameterID, ConversionsUseTheIdentifiersSettings)
{
    XDSP3rdPartyParameterID id;
    id.valueFormat = THIRD_PARTY_VALUE_DECIMAL;
    id.dspDecimals = 2;
    // Two decimals scale by 100, and 12.5 is rounded up to 13.
    EXPECT_EQ (id.XconvertDSPDoubleToDSPRaw (0.125), 13);
    EXPECT_EQ (id.XconvertDSPRawToDSPString (1234), "12.34");
    EXPECT_EQ (id.XconvertUIRawToUIString (1234), "12.34");

    id.valueFormat = THIRD_PARTY_VALUE_INT32;
    // The integer format does not scale by the decimals, so 2.345 becomes 2 and not 235. The UI
    // text below still applies them.
    EXPECT_EQ (id.XconvertDSPDoubleToDSPRaw (2.345), 2);
    EXPECT_EQ (id.XconvertDSPRawToDSPString (1234), "1234");
    EXPECT_EQ (id.XconvertUIRawToUIString (1234), "12.34");

    int value = 0;
    // The digits carry no terminating zero, so the length of 3 is what bounds the read. 1.5 with
    // two decimals gives 150.
    const juce::uint8 digits[] = { '1', '.', '5' };
    EXPECT_TRUE (id.xobtainValue (THIRD_PARTY_VALUE_DECIMAL, digits, 3, value));
    EXPECT_EQ (value, 150);
}
