/*
 * Checks how an XGenericMessage reads received bytes against a description built field by field.
 * XinterpretMessageBuffer walks the fields and says whether the bytes match; only then do fieldHex
 * and readValue look at single fields, or XreadMessageProxyParam turn several of them into keys
 * and a value. The conversion itself sits in xreadDataValue, which is also called directly with a
 * string table. Expected results are written out as hex or plain numbers, except in the round
 * trip, which decodes what the encoder made.
 */
#include "XGenericTestSupport.h"

#include "KavrelTestSupport.h"

#include <base/parameters/XDSPGenericParameterID.h>

namespace
{
    // The byte vector is gone when this returns, so the later reads through fieldHex and readValue
    // rely on the message keeping its own copy.
    bool decode (XGenericMessage& message, const std::string& hex)
    {
        const auto bytes = XgenericBytes (hex);
        return message.XinterpretMessageBuffer (bytes.data(), (int) bytes.size());
    }

    // Gives "none" for a field without a value, which keeps a field the walk did not reach apart
    // from one that is there.
    std::string fieldHex (const XGenericMessage& message, int index)
    {
        unsigned int length = 0;
        const auto* value = message.XgetFieldValue (index, length);
        return value != nullptr ? XgenericHex (value, length) : std::string ("none");
    }

    // Takes the type from the message's own description and uses no string table. decimals scales
    // fractions to whole numbers, so 1.25 with 2 decimals reads as 125. The field must have been
    // reached by a decode before.
    juce::var readValue (const XGenericMessage& message, int field, int decimals = 0)
    {
        unsigned int length = 0;
        const auto* bytes = message.XgetFieldValue (field, length);
        juce::var value;
        XGenericMessage::xreadDataValue (message.XgetDescription()->fields[field]->dataType, decimals, nullptr, bytes, length, value);
        return value;
    }
}

TEST (XGenericMessageDecoder, TextsEndAtTheirTerminator)
{
    // In both rounds the terminator stays out of the text. With readTerm it is also consumed, so
    // the one-byte field behind it gets 44; without it that field gets the 0D itself.
    for (bool readTerm : { true, false })
    {
        XGenericMessageDescription description;
        auto& text = XgenericAddField (description, X_FIELD_ASCII);
        text.termByte = 0x0D;
        text.readTerm = readTerm;
        XgenericAddField (description, X_FIELD_ASCII, 1);

        XGenericMessage message (&description);
        ASSERT_TRUE (decode (message, "41 42 43 0D 44"));
        EXPECT_EQ (fieldHex (message, 0), "41 42 43");
        EXPECT_EQ (fieldHex (message, 1), readTerm ? "44" : "0D");

        // Without a terminator the text takes the rest and the walk ends.
        ASSERT_TRUE (decode (message, "41 42 43"));
        EXPECT_EQ (fieldHex (message, 0), "41 42 43");
        // This field held a byte after the first decode, so "none" also shows that a new decode
        // drops the old values.
        EXPECT_EQ (fieldHex (message, 1), "none");
    }

    XGenericMessageDescription quoted;
    auto& q = XgenericAddField (quoted, X_FIELD_QUOTED_ASCII);
    q.termByte = 0x0D;
    XGenericMessage message (&quoted);
    ASSERT_TRUE (decode (message, "27 78 27 0D"));
    // The quotes stay part of the value; only the terminator is cut off.
    EXPECT_EQ (fieldHex (message, 0), "27 78 27");
}

TEST (XGenericMessageDecoder, NumbersAndWordsGoldens)
{
    struct Case { int type; int width; bool le; const char* bytes; int decimals; juce::var value; };
    // The float row is -1.25: one decimal makes it -12.5, and the fraction is cut towards zero,
    // giving -12. The byte 25 reads as 5 for a TAMBE byte but as 6 for a device id, one higher.
    // Texts are read leniently: "yeS" is true whatever its case, "?A" counts the bad hex digit as
    // 0 and gives 10, and " -42x" skips the blank and stops at the x.
    const Case cases[] = {
        { X_FIELD_TAMBE_INT,        -1, false, "12 20 21 24",             0, 100 },
        { X_FIELD_DOUBLE,           -1, false, "3F F4 00 00 00 00 00 00", 2, 125 },
        { X_FIELD_DOUBLE,           -1, true,  "00 00 00 00 00 00 F4 3F", 2, 125 },
        { X_FIELD_FLOAT,            -1, false, "BF A0 00 00",             1, -12 },
        { X_FIELD_UINT16,           -1, true,  "34 12",                   0, 0x1234 },
        { X_FIELD_INT16,            -1, false, "FF FE",                   0, -2 },
        { X_FIELD_INT8,             -1, false, "FE",                      0, -2 },
        { X_FIELD_UINT8,            -1, false, "FE",                      0, 254 },
        { X_FIELD_INT64,            -1, false, "FF FF FF FF FF FF FF FE", 0, (juce::int64) -2 },
        { X_FIELD_TAMBE_BYTE,       -1, false, "25",                      0, 5 },
        { X_FIELD_TAMBE_DEVICE_ID,  -1, false, "25",                      0, 6 },
        { X_FIELD_BOOL_YES_NO,      -1, false, "79 65 53",                0, 1 },
        { X_FIELD_BOOL_ON_OFF,       3, false, "4F 46 46",                0, 0 },
        { X_FIELD_ASCII_HEX_BYTE,    2, false, "3F 41",                   0, 10 },
        { X_FIELD_ASCII_INT32,      -1, false, "20 2D 34 32 78",          0, -42 },
        { X_FIELD_ASCII_DOUBLE,     -1, false, "31 2E 32 35",             2, 125 },
    };

    for (const auto& c : cases)
    {
        XGenericMessageDescription description;
        auto& f = XgenericAddField (description, c.type, c.width);
        f.byteOrderLE = c.le;
        XGenericMessage message (&description);
        ASSERT_TRUE (decode (message, c.bytes)) << c.type << " " << c.bytes;
        EXPECT_EQ (readValue (message, 0, c.decimals), c.value) << c.type << " " << c.bytes;
    }
}

TEST (XGenericMessageDecoder, ValidatedFieldsMatchTheirConstants)
{
    struct Case { int type; int width; bool le; const char* constant; const char* bytes; bool match; };
    // 4660 is 0x1234, so byteOrderLE decides which order on the wire matches. The text check runs
    // over the received length: "OK" matches the constant "OKAY", but "OKAY" does not match "OK".
    // Booleans ignore case, so "TrUe" passes. Doubles compare as numbers, and as NaN equals
    // nothing, not even itself, that row cannot match.
    const Case cases[] = {
        { X_FIELD_UINT16,           -1, false, "4660",  "12 34",       true },
        { X_FIELD_UINT16,           -1, true,  "4660",  "34 12",       true },
        { X_FIELD_UINT16,           -1, false, "4660",  "34 12",       false },
        { X_FIELD_ASCII,            -1, false, "OKAY",  "4F 4B",       true },      // over the received length
        { X_FIELD_ASCII,            -1, false, "OK",    "4F 4B 41 59", false },
        { X_FIELD_ASCII,            -1, false, "OKAY",  "4F 58",       false },
        { X_FIELD_BINARY,            4, false, "AA BB", "AA BB 00 00", true },      // as sent: padded with zeros
        { X_FIELD_BINARY,            2, false, "AA BB", "AA BC",       false },
        { X_FIELD_BOOL_TRUE_FALSE,  -1, false, "true",  "54 72 55 65", true },
        { X_FIELD_DOUBLE,           -1, false, "nan",   "7F F8 00 00 00 00 00 00", false },
        { X_FIELD_ASCII_INT32,      -1, false, "12",    "31 32",       true },
    };

    for (const auto& c : cases)
    {
        XGenericMessageDescription description;
        auto& f = XgenericAddField (description, c.type, c.width);
        f.byteOrderLE = c.le;
        f.validate = true;
        f.XsetupDataValue (c.constant);
        // Makes sure that the constant was parsed, so a row expecting false fails on the
        // comparison and not for want of a constant.
        ASSERT_TRUE (f.hasDefinedValue) << c.constant;

        XGenericMessage message (&description);
        EXPECT_EQ (decode (message, c.bytes), c.match) << c.type << " " << c.constant << " " << c.bytes;
    }

    // Without VALIDATE a constant does not decide; it stands in for the value.
    XGenericMessageDescription loose;
    auto& f = XgenericAddField (loose, X_FIELD_UINT8);
    f.XsetupDataValue ("9");
    XGenericMessage message (&loose);
    EXPECT_TRUE (decode (message, "01"));
    EXPECT_EQ (fieldHex (message, 0), "09");
}

TEST (XGenericMessageDecoder, EmptyBuffersMatchAndShortOnesDoNot)
{
    XGenericMessageDescription description;
    auto& header = XgenericAddField (description, X_FIELD_BINARY, 2);
    header.XsetupDataValue ("AA 55");
    header.validate = true;
    XgenericAddField (description, X_FIELD_UINT32);

    XGenericMessage message (&description);
    // With no bytes the walk ends before the first field, so not even the validated header is
    // looked at. A match on an empty buffer therefore says nothing about its content.
    EXPECT_TRUE (message.XinterpretMessageBuffer (nullptr, 0));
    EXPECT_TRUE (decode (message, ""));
    EXPECT_TRUE (decode (message, "AA 55"));                // the walk ends with the bytes
    EXPECT_FALSE (decode (message, "AA 55 01 02"));         // a field that does not fit
    EXPECT_FALSE (decode (message, "AA"));
    EXPECT_TRUE (decode (message, "AA 55 01 02 03 04 FF")); // bytes left over do not matter

    XGenericMessage none (nullptr);
    // Has to exist before the call whose message it is to catch. The text below repeats the logged
    // spelling letter for letter.
    XLogCapture log (XLOG_ERROR);
    EXPECT_FALSE (none.XinterpretMessageBuffer ("x", 1));
    EXPECT_TRUE (log.contains ("XGenericMessage::XinterpretMessageBuffer: Null messsage description"));
}

TEST (XGenericMessageDecoder, GeneratedMessagesDecodeAndChecksumsCatchChanges)
{
    // Encodes a message, decodes it again and then flips one bit. The layout is header 0 to 3, key
    // 4 and 5, value 6 to 9, checksum 10 and 11, end 12. Only key and value have csReq set, so the
    // constants around them do not enter the checksum.
    for (int kind : { X_CHECKSUM_SUM, X_CHECKSUM_PRINTABLE_SUM, X_CHECKSUM_CRC16, X_CHECKSUM_XOR })
    {
        XGenericMessageDescription description;
        auto& header = XgenericAddField (description, X_FIELD_BINARY, 4);
        header.XsetupDataValue ("02 4B 56 01");
        header.validate = true;
        auto& key = XgenericAddField (description, X_FIELD_UINT16);
        key.isKey = true;
        key.paramNum = 0;
        key.csReq = true;
        key.csType = kind;
        auto& value = XgenericAddField (description, X_FIELD_INT32);
        value.isValue = true;
        value.csReq = true;
        value.csType = kind;
        auto& sum = XgenericAddField (description, X_FIELD_CHECKSUM, 2);
        sum.csType = kind;
        auto& end = XgenericAddField (description, X_FIELD_BINARY, 1);
        end.XsetupDataValue ("03");
        end.validate = true;

        XDSPGenericParameterID id;
        // 513 is 0x0201 and goes out as 02 01. With -7 as FF FF FF F9 the covered bytes add up to
        // 1017.
        id.keyAttributes.XaddAttr ((unsigned short) 513);
        const auto sent = XgenericBytes (XgenericEncode (description, -7, &id));

        XGenericMessage received (&description);
        ASSERT_TRUE (received.XinterpretMessageBuffer (sent.data(), (int) sent.size())) << kind;
        EXPECT_EQ (readValue (received, 2), juce::var (-7));

        auto changed = sent;
        // Turns the key's low byte from 01 into 00. The key has no constant to be checked against,
        // so only the checksum can refuse the message. The sum drops from 1017 to 1016, and its
        // printable form from 89 to 88.
        changed[5] ^= 0x01;
        EXPECT_FALSE (received.XinterpretMessageBuffer (changed.data(), (int) changed.size())) << kind;
    }
}

TEST (XGenericMessageDecoder, ProcessingProxiesWriteKeysAndValue)
{
    XGenericMessageDescription description;
    // The field indexes 0 to 5 follow this order, and the proxy below refers to them. Only the
    // text needs an explicit width, here 3.
    for (int type : { X_FIELD_UINT8, X_FIELD_UINT16, X_FIELD_TAMBE_DEVICE_ID, X_FIELD_ASCII, X_FIELD_DOUBLE, X_FIELD_UINT8 })
        XgenericAddField (description, type, type == X_FIELD_ASCII ? 3 : -1);

    XGenericProxyParamDescription proxy;
    // The position is the key attribute and the entry the field it is read from. -1 takes the
    // hardcoded entry whose keyNumber is that position, and an index past the last field leaves
    // the key as it was.
    proxy.keyFields = { -1, 1, 2, 3, 9 };
    proxy.valueField = 4;
    XGenericHardcodedKeyAttribute entry;
    entry.keyNumber = 0;
    entry.dataType = X_FIELD_BINARY;
    entry.value.append ("\x0b\x01", 2);
    entry.width = 2;
    proxy.hardcoded.entries.push_back (entry);

    // Two decimals turn the received 1.25 into 125.
    description.fields[4]->valueNumDec = 2;

    // The attributes exist with their types before the read, which then replaces their contents.
    // Key 0 starts as one byte and ends as two, so the length may change as well.
    XDSPGenericParameterID id;
    id.keyAttributes.XaddAttr ((const unsigned char*) "\x00", 1);
    id.keyAttributes.XaddAttr ((unsigned short) 0);
    id.keyAttributes.XaddAttr (0);
    id.keyAttributes.XaddAttr (juce::String ("old"));
    id.keyAttributes.XaddAttr ((unsigned char) 99);

    XGenericMessage message (&description);
    ASSERT_TRUE (decode (message, "07 12 34 25 52 4C 49 3F F4 00 00 00 00 00 00 B7"));

    juce::var value;
    ASSERT_TRUE (message.XreadMessageProxyParam (&proxy, &id, value));
    EXPECT_EQ (value, juce::var (125));

    const auto& keys = id.keyAttributes;
    EXPECT_EQ (XgenericHex (keys.locationList[0], keys.lengthList[0]), "0B 01");
    // The wire has 12 34, while the attribute holds the number as a little-endian machine stores
    // it. Likewise the single device byte 25 becomes the four-byte integer 6 below.
    EXPECT_EQ (XgenericHex (keys.locationList[1], keys.lengthList[1]), "34 12");
    EXPECT_EQ (XgenericHex (keys.locationList[2], keys.lengthList[2]), "06 00 00 00");
    EXPECT_EQ (keys.XgetValueText (3), "RLI");
    EXPECT_EQ (keys.locationList[4][0], 99);         // key field 9 names no field

    // The mask step: 0xB7 masked with F0 and shifted by 4.
    proxy.valueField = 5;
    proxy.valueBitMask = 0xF0;
    proxy.valueBitShift = 4;
    // Reads the bytes decoded above a second time with no new decode: B7 & F0 is B0, and shifted
    // by 4 that is 0B, or 11.
    ASSERT_TRUE (message.XreadMessageProxyParam (&proxy, &id, value));
    EXPECT_EQ (value, juce::var (11));

    XLogCapture log (XLOG_ERROR);
    EXPECT_FALSE (message.XreadMessageProxyParam (nullptr, &id, value));
    EXPECT_TRUE (log.contains ("XGenericMessage::XreadMessageProxyParam: Null messsage description"));
}

TEST (XGenericMessageDecoder, TextValuesGoThroughStringTablesByWholeText)
{
    // "Aa" and "BB" have the same hash under the common times-31 scheme, which juce::String uses
    // too: 65 * 31 + 97 and 66 * 31 + 66 are both 2112. A lookup by hash alone would mix the two
    // up.
    auto element = juce::parseXML ("<STRING_TO_INT_TABLE TABLE_ID=\"2\"><ENTRY DSP_STR=\"Aa\" DSP_INT=\"1\"/>"
                                   "<ENTRY DSP_STR=\"BB\" DSP_INT=\"2\"/></STRING_TO_INT_TABLE>");
    XGenericStringToValueTable table;
    table.XloadXML (*element);

    juce::var value;
    XGenericMessage::xreadDataValue (X_FIELD_ASCII, 0, &table, (const unsigned char*) "BB", 2, value);
    EXPECT_EQ (value, juce::var (2));
    XGenericMessage::xreadDataValue (X_FIELD_ASCII, 0, &table, (const unsigned char*) "Aa", 2, value);
    EXPECT_EQ (value, juce::var (1));
    // A text that the table does not list gives 0, whereas without a table the text itself is the
    // value.
    XGenericMessage::xreadDataValue (X_FIELD_ASCII, 0, &table, (const unsigned char*) "Cc", 2, value);
    EXPECT_EQ (value, juce::var (0));
    XGenericMessage::xreadDataValue (X_FIELD_ASCII, 0, nullptr, (const unsigned char*) "Cc", 2, value);
    EXPECT_EQ (value, juce::var ("Cc"));
}
