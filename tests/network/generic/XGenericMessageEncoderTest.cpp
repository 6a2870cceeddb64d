/*
 * Checks the bytes an XGenericMessage produces from a description and its loaded values. The flow
 * is to describe the fields, load key, device and value data with XloadMessageParamID, then let
 * XgenerateMessageBuffer lay out the fields and fill in the checksum. Most tests go through the
 * helpers and compare hex text; those that need the port, the sequence number or proxy values make
 * both calls themselves. The last ones cover the size limits and a definition loaded from a
 * fixture.
 */
#include "XGenericTestSupport.h"

#include "KavrelTestSupport.h"

#include <base/parameters/XDSPGenericParameterID.h>

#include <cstring>

namespace
{
    /** A text constant of width bytes covered by checksum kind, then the
        checksum field(s). */
    std::string checksumOver (const char* constantHex, int kind, int width, bool littleEndian)
    {
        XGenericMessageDescription message;
        // The width is taken from the number of hex bytes, so the constant is neither padded nor
        // cut and the checksum covers exactly what is given.
        auto& covered = XgenericAddField (message, X_FIELD_BINARY, (int) XgenericBytes (constantHex).size());
        covered.XsetupDataValue (constantHex);
        covered.csReq = true;
        covered.csType = kind;

        auto& sum = XgenericAddField (message, X_FIELD_CHECKSUM, width);
        sum.csType = kind;
        sum.byteOrderLE = littleEndian;
        return XgenericEncode (message);
    }

    /** One field of type and width loaded from value. */
    std::string single (int type, const juce::var& value, int width = -1, bool littleEndian = false)
    {
        XGenericMessageDescription message;
        auto& f = XgenericAddField (message, type, width);
        // Marks the field as the one that receives the loaded value.
        f.isValue = true;
        f.byteOrderLE = littleEndian;
        return XgenericEncode (message, value);
    }
}

TEST (XGenericMessageEncoder, ChecksumGoldens)
{
    // "123456789" through CRC-16/ARC.
    EXPECT_EQ (checksumOver ("31 32 33 34 35 36 37 38 39", X_CHECKSUM_CRC16, 2, false), "31 32 33 34 35 36 37 38 39 BB 3D");
    // The CRC follows byteOrderLE: BB 3D turns into 3D BB.
    EXPECT_EQ (checksumOver ("31 32 33 34 35 36 37 38 39", X_CHECKSUM_CRC16, 2, true), "31 32 33 34 35 36 37 38 39 3D BB");

    // The byte sum, low bytes most significant first; BYTE_ORDER_LE does not apply.
    EXPECT_EQ (checksumOver ("FF FF 03", X_CHECKSUM_SUM, 2, false), "FF FF 03 02 01");
    // FF + FF + 03 is 513, or 0x0201. One byte keeps only the low 01, two give 02 01, and wider
    // fields are filled with zeros in front.
    EXPECT_EQ (checksumOver ("FF FF 03", X_CHECKSUM_SUM, 1, true), "FF FF 03 01");
    EXPECT_EQ (checksumOver ("FF FF 03", X_CHECKSUM_SUM, 5, false), "FF FF 03 00 00 00 02 01");

    // Printable: a sum of 300 is (44 mod 96) + 32 = 76; reserved bytes stay zero.
    EXPECT_EQ (checksumOver ("FF 2D", X_CHECKSUM_PRINTABLE_SUM, 1, false), "FF 2D 4C");
    EXPECT_EQ (checksumOver ("FF 2D", X_CHECKSUM_PRINTABLE_SUM, 2, false), "FF 2D 4C 00");
    // 0F ^ F0 is FF, and FF ^ 01 is FE.
    EXPECT_EQ (checksumOver ("0F F0 01", X_CHECKSUM_XOR, 1, false), "0F F0 01 FE");
    // Kind 7 computes nothing, yet its two reserved bytes still go out as zeros.
    EXPECT_EQ (checksumOver ("0F F0 01", 7, 2, false), "0F F0 01 00 00");
}

TEST (XGenericMessageEncoder, OnlyTheLastChecksumFieldIsFilled)
{
    XGenericMessageDescription message;
    // Both checksum fields have the kind of the covered bytes. The first still takes up its byte,
    // as 00, so the fields behind it keep their places; the last one gets 01 + 02 = 03.
    auto& first = XgenericAddField (message, X_FIELD_CHECKSUM, 1);
    first.csType = X_CHECKSUM_SUM;
    auto& covered = XgenericAddField (message, X_FIELD_BINARY, 2);
    covered.XsetupDataValue ("01 02");
    covered.csReq = true;
    covered.csType = X_CHECKSUM_SUM;
    auto& second = XgenericAddField (message, X_FIELD_CHECKSUM, 1);
    second.csType = X_CHECKSUM_SUM;

    EXPECT_EQ (XgenericEncode (message), "00 01 02 03");
}

TEST (XGenericMessageEncoder, FieldGoldens)
{
    struct Case { int type; juce::var value; int width; bool le; const char* bytes; };
    // Numbers are cut to their field: 300 is 0x12C and leaves 2C. Any non-zero value, here 5, is
    // TRUE. Width pads or cuts a plain text, but "NO" stays two bytes in a width of 3. For quoted
    // text the quotes count, so a width of 6 leaves room for four characters. A number loaded into
    // a binary field is not written and leaves zeros. The device id 5 goes out as 24, one lower
    // than the TAMBE byte 5, which mirrors the decoder.
    const Case cases[] = {
        { X_FIELD_UINT16,           0x1234,     -1, false, "12 34" },
        { X_FIELD_UINT16,           0x1234,     -1, true,  "34 12" },
        { X_FIELD_INT32,            -2,         -1, false, "FF FF FF FE" },
        { X_FIELD_UINT64,           -1,         -1, true,  "FF FF FF FF FF FF FF FF" },
        { X_FIELD_UINT8,            300,        -1, false, "2C" },
        { X_FIELD_DOUBLE,           1,          -1, false, "3F F0 00 00 00 00 00 00" },
        { X_FIELD_FLOAT,            2,          -1, true,  "00 00 00 40" },
        { X_FIELD_BOOL_TRUE_FALSE,  5,          -1, false, "54 52 55 45" },
        { X_FIELD_BOOL_YES_NO,      0,           3, false, "4E 4F" },
        { X_FIELD_BOOL_ON_OFF,      0,          -1, false, "4F 46 46" },
        { X_FIELD_ASCII_HEX_BYTE,   10,         -1, false, "30 61" },
        { X_FIELD_ASCII_INT32,      -42,        -1, false, "2D 34 32" },
        { X_FIELD_ASCII_DOUBLE,     5,          -1, false, "35" },
        { X_FIELD_TAMBE_INT,        100,        -1, false, "12 20 21 24" },
        { X_FIELD_TAMBE_BYTE,       5,          -1, false, "25" },
        { X_FIELD_TAMBE_DEVICE_ID,  5,          -1, false, "24" },
        { X_FIELD_ASCII,            "ABCDEF",    4, false, "41 42 43 44" },
        { X_FIELD_ASCII,            "AB",        4, false, "41 42 00 00" },
        { X_FIELD_QUOTED_ASCII,     "ABCDEF",    6, false, "27 41 42 43 44 27" },
        { X_FIELD_DOUBLE_QUOTED_ASCII, "x",     -1, false, "22 78 22" },
        { X_FIELD_ASCII,            7,          -1, false, "37" },
        { X_FIELD_BINARY,           1,           3, false, "00 00 00" },
        { 1000,                     1,          -1, false, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (single (c.type, c.value, c.width, c.le), c.bytes) << c.type << " " << c.value.toString();
}

TEST (XGenericMessageEncoder, TextsTerminatorsAndFormats)
{
    XGenericMessageDescription ok;
    auto& text = XgenericAddField (ok, X_FIELD_ASCII);
    text.XsetupDataValue ("OK");
    // The terminator is added after the text and is not part of the constant.
    text.writeTerm = true;
    text.termByte = 0x0D;
    EXPECT_EQ (XgenericEncode (ok), "4F 4B 0D");

    struct Case { int type; const char* format; juce::var value; const char* text; };
    // The double rows are scaled by dspDecimals before formatting: 125 is 1.25 and -50 is -0.5,
    // which "%+07.1f" pads to seven characters. "%%" is a literal percent sign and does not count
    // as a conversion. The refused formats do not fit the one argument passed: %s would take the
    // number for an address, %n would write through one, and * would fetch a further argument.
    const Case cases[] = {
        { X_FIELD_ASCII_DOUBLE, "%.2f",     125,  "1.25" },
        { X_FIELD_ASCII_DOUBLE, "%+07.1f",  -50,  "-0000.5" },
        { X_FIELD_ASCII_INT32,  "CH%02d",   7,    "CH07" },
        { X_FIELD_ASCII_INT32,  "%%%d",     7,    "%7" },
        // Unsafe formats from a file fall back to the plain number.
        { X_FIELD_ASCII_INT32,  "%s",       7,    "7" },
        { X_FIELD_ASCII_INT32,  "%d%n",     7,    "7" },
        { X_FIELD_ASCII_INT32,  "%ld",      7,    "7" },
        { X_FIELD_ASCII_DOUBLE, "%*.1f",    125,  "1.25" },
        { X_FIELD_ASCII_DOUBLE, "%d",       125,  "1.25" },
        { X_FIELD_ASCII_INT32,  "%1000d",   7,    "7" },
        { X_FIELD_ASCII_INT32,  "%",        7,    "7" },
    };

    // Set up before the loop, as the message looked for at the end comes from the "%s" row.
    XLogCapture log (XLOG_ERROR);

    for (const auto& c : cases)
    {
        XGenericMessageDescription message;
        auto& f = XgenericAddField (message, c.type, 8);
        f.isValue = true;
        f.strFormat = c.format;
        XDSPGenericParameterID id;
        // Used by the double rows only; the integer rows show 7 unscaled.
        id.dspDecimals = 2;

        const std::string expected (c.text);
        EXPECT_EQ (XgenericBuild (message, id, c.value), XgenericHex (expected.data(), expected.size())) << c.format;
    }

    EXPECT_TRUE (log.contains ("XGenericMessage::XgenerateMessageBuffer: Unsafe STR_FORMAT of message 0 ignored: %s"));
}

TEST (XGenericMessageEncoder, ConstantsAndLoadedValuesByPrecedence)
{
    // A constant of the wrong size gives way to the loaded value.
    XGenericMessageDescription message;
    auto& f = XgenericAddField (message, X_FIELD_UINT16);
    f.isValue = true;
    f.XsetupDataValue ("5");
    // The constant was set up as two bytes for UINT16. Changing the type afterwards makes the
    // field four bytes wide, so the constant no longer fits and the loaded 7 is sent.
    f.dataType = X_FIELD_INT32;
    EXPECT_EQ (XgenericEncode (message, 7), "00 00 00 07");

    // Key and device attributes, the value, the port and the sequence number.
    XGenericMessageDescription all;
    auto& key = XgenericAddField (all, X_FIELD_UINT16);
    key.isKey = true;
    key.paramNum = 1;
    auto& device = XgenericAddField (all, X_FIELD_TAMBE_DEVICE_ID);
    device.isDeviceKey = true;
    device.paramNum = 0;
    auto& missing = XgenericAddField (all, X_FIELD_UINT8);
    missing.isKey = true;
    // The id below has only key attributes 0 and 1, so this field has no source and goes out as 00
    // without failing the load.
    missing.paramNum = 5;
    auto& port = XgenericAddField (all, X_FIELD_UINT16);
    port.isDynamicUDPPort = true;
    auto& sequence = XgenericAddField (all, X_FIELD_UINT8);
    sequence.isSequenceNumber = true;
    auto& binary = XgenericAddField (all, X_FIELD_BINARY, 3);
    binary.isKey = true;
    binary.paramNum = 0;

    XDSPGenericParameterID id;
    id.keyAttributes.XaddAttr ((const unsigned char*) "\x0a\x1b", 2);
    id.keyAttributes.XaddAttr ((unsigned short) 0x0102);
    id.deviceAttributes.XaddAttr (5);

    XGenericMessage built (&all);
    juce::var value, udpPort (40001);
    int sequenceNumber = 9;
    // Loading comes first, as XgenerateMessageBuffer only lays out what was loaded. The sequence
    // number is passed by reference: the message takes 9 and the caller's variable moves on to 10.
    ASSERT_TRUE (built.XloadMessageParamID (&id, nullptr, value, udpPort, sequenceNumber));
    EXPECT_EQ (sequenceNumber, 10);

    unsigned int length = 0;
    const auto* bytes = built.XgenerateMessageBuffer (length);
    // By field: key 1 is 01 02, device id 5 is 24, the missing key is 00, port 40001 is 9C 41, the
    // sequence number is 09, and the two bytes of key 0 are padded to the width of 3.
    EXPECT_EQ (XgenericHex (bytes, length), "01 02 24 00 9C 41 09 0A 1B 00");
    EXPECT_EQ (built.XgetFieldWireLength (5), 3);

    // Proxy values fill IS_PROXY fields in order; a null entry holds the rest back.
    XGenericMessageDescription proxies;
    for (int i = 0; i < 3; ++i)
        XgenericAddField (proxies, X_FIELD_UINT8).isProxy = true;

    juce::var a (1), b (2);
    // With two values for three fields the last stays 00. In the second list b does not move up
    // into the gap and is not sent to the third field either.
    for (const auto& c : { std::make_pair (juce::Array<juce::var*> { &a, &b }, "01 02 00"),
                           std::make_pair (juce::Array<juce::var*> { &a, nullptr, &b }, "01 00 00") })
    {
        auto list = c.first;
        XGenericMessage m (&proxies);
        ASSERT_TRUE (m.XloadMessageParamID (&id, &list, value, udpPort, sequenceNumber));
        length = 0;
        const auto* wire = m.XgenerateMessageBuffer (length);
        EXPECT_EQ (XgenericHex (wire, length), c.second);
    }
}

TEST (XGenericMessageEncoder, FixtureMessagesEncodeAsTheDeviceExpects)
{
    auto protocol = XgenericLoadDefinition (XgenericFixtureText ("AcmeTextAmplifier.xml"));
    ASSERT_NE (protocol, nullptr);
    const auto& d = protocol->XgetProtocolDescription();

    XDSPGenericParameterID id;
    // Sets up the key attributes from the protocol description, so it has to run before bytes are
    // copied into the first one. The copied bytes are the number 3 as a little-endian integer,
    // which shows up as the "3" in several texts below.
    d.XinitializeParameterIDData (&id);
    std::memcpy (id.keyAttributes.locationList[0], "\x03\x00\x00\x00", 4);
    // One decimal: -125 is sent as -12.5.
    id.dspDecimals = 1;

    struct Case { int message; juce::var value; const char* text; };
    // The number is the message's id in the fixture. An empty value stands where the text has only
    // keys or constants. Message 9 sends a text for the number 2, and message 8 pads the name to
    // ten characters inside its quotes.
    const Case cases[] = {
        { 1, -125,   "GAIN 3 -12.5\r" },
        { 2, {},     "GAIN? 3\r" },
        { 5, 1,      "MUTE 3 ON\r" },
        { 6, 0,      "POWER FALSE\r" },
        { 7, 1,      "LOCK YES\r" },
        { 8, "Stage", "NAME 3 'Stage\0\0\0\0\0'\r" },
        { 9, 2,      "SRC \"Aux & USB\"\r" },
        { 11, 10,    "MASK 0a\r" },
        { 12, {},    "LOGIN acme\r" },
    };

    for (const auto& c : cases)
    {
        const auto bytes = XgenericEncode (*d.XgetMessage (c.message), c.value, &id);
        // The padded name contains zero bytes, where strlen would stop after 13 characters. Its
        // full length of 20 is therefore given by hand: 8 up to the opening quote, 10 for the
        // name, the closing quote and the carriage return.
        const std::string expected (c.text, c.message == 8 ? 20 : std::strlen (c.text));
        EXPECT_EQ (bytes, XgenericHex (expected.data(), expected.size())) << c.message;
    }
}

TEST (XGenericMessageEncoder, MessagesThatPassTheBufferAreRefused)
{
    XLogCapture log (XLOG_ERROR);

    XGenericMessageDescription wide;
    // 1000 + 25 is 1025, one byte over the limit, while the single field of 1024 further down just
    // fits.
    XgenericAddField (wide, X_FIELD_BINARY, 1000);
    XgenericAddField (wide, X_FIELD_BINARY, 25);
    EXPECT_EQ (XgenericEncode (wide), "refused");
    EXPECT_TRUE (log.contains ("XGenericMessage::XgenerateMessageBuffer: Message 0 exceeds 1024 bytes. Aborted!"));

    XGenericMessageDescription fits;
    XgenericAddField (fits, X_FIELD_BINARY, 1024);
    // The hex text has two digits per byte and a blank between bytes, which makes 3071 characters
    // for 1024 bytes.
    EXPECT_EQ (XgenericEncode (fits).size(), 1024u * 3 - 1);

    // Values that pass the value buffer refuse the load.
    XGenericMessageDescription texts;
    // Each field takes the same 400 characters. Two make 800 and fit, the third brings it to 1200,
    // so here the load fails before any message is generated.
    for (int i = 0; i < 3; ++i)
        XgenericAddField (texts, X_FIELD_ASCII).isValue = true;

    XGenericMessage message (&texts);
    XDSPGenericParameterID id;
    juce::var value (juce::String::repeatedString ("x", 400)), port;
    int sequence = 0;
    EXPECT_FALSE (message.XloadMessageParamID (&id, nullptr, value, port, sequence));
    EXPECT_TRUE (log.contains ("XGenericMessage::XloadMessageParamID: Values of message 0 exceed 1024 bytes. Aborted!"));

    XGenericMessage none (nullptr);
    // Starts at 7 so that the 0 checked below must have been written by the call.
    unsigned int length = 7;
    EXPECT_EQ (none.XgenerateMessageBuffer (length), nullptr);
    EXPECT_EQ (length, 0u);
    EXPECT_FALSE (none.XloadMessageParamID (&id, nullptr, value, port, sequence));
    EXPECT_TRUE (log.contains ("XGenericMessage::XloadMessageParamID: Null messsage description"));

    XGenericMessageDescription empty;
    EXPECT_EQ (XgenericEncode (empty), "");
}
