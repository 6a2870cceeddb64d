#include <base/parameters/X3rdPartyMessage.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
    using X3rdPartyMessageBytes = std::vector<juce::uint8>;

    X3rdPartyMessageBytes x3rdPartyMessageBytesOf (const juce::MemoryBlock& block)
    {
        auto* data = static_cast<const juce::uint8*> (block.getData());
        return X3rdPartyMessageBytes (data, data + block.getSize());
    }

    juce::MemoryBlock x3rdPartyMessageBlockOf (const X3rdPartyMessageBytes& bytes)
    {
        return juce::MemoryBlock (bytes.data(), bytes.size());
    }

    X3rdPartyFraming framingWithFormat (int stringFormat)
    {
        X3rdPartyFraming f;
        f.stringFormat = stringFormat;
        return f;
    }

    /** Start byte 0x02, one end byte 0x0D, hexadecimal text. */
    X3rdPartyFraming framedHex (Kavrel3rdPartyCheckSumType type, int start, int length)
    {
        X3rdPartyFraming f;
        f.stringFormat = THIRD_PARTY_STRING_HEX_SPACE;
        f.startType = THIRD_PARTY_START_CUSTOM;
        f.customStartByte = 0x02;
        f.endType = THIRD_PARTY_END_CR;
        f.checkSumType = type;
        f.checkSumStart = start;
        f.checkSumLength = length;
        return f;
    }

    bool build (const X3rdPartyFraming& f, const juce::String& text, juce::MemoryBlock& message)
    {
        juce::StringArray tokens;
        return X3rdPartyMessage::xconvertStringToBinary (f, text, message, tokens, false);
    }
}

//==============================================================================
TEST (X3rdPartyMessage, SplitsTextsIntoByteValues)
{
    const struct { int format; const char* text; bool ok; X3rdPartyMessageBytes bytes; } cases[] = {
        { THIRD_PARTY_STRING_HEX_COMMA,     "01,02,,FF",   true,  { 0x01, 0x02, 0xFF } },
        { THIRD_PARTY_STRING_HEX_COMMA,     "01,100",      false, {} },
        { THIRD_PARTY_STRING_DECIMAL_COMMA, "1, 2,3",      true,  { 1, 2, 3 } },
        { THIRD_PARTY_STRING_HEX_SPACE,     "G",           true,  { 0x00 } },
        { THIRD_PARTY_STRING_HEX_SPACE,     "0x1F  a ",    true,  { 0x1F, 0x0A } },
        { THIRD_PARTY_STRING_HEX_SPACE,     "FFFFFFFFFF",  false, {} },
        { THIRD_PARTY_STRING_DECIMAL_SPACE, "255 0",       true,  { 0xFF, 0x00 } },
        { THIRD_PARTY_STRING_DECIMAL_SPACE, "256",         false, {} },
        { THIRD_PARTY_STRING_DECIMAL_SPACE, "-1",          false, {} },
        { THIRD_PARTY_STRING_DECIMAL_SPACE, "99999999999", false, {} },
        { THIRD_PARTY_STRING_TEXT,          "AB",          true,  { 0x41, 0x42 } },
        { 5,                                "AB",          false, {} },
        { -1,                               "AB",          false, {} },
    };

    for (auto& c : cases)
    {
        juce::MemoryBlock message ("old", 3);
        EXPECT_EQ (build (framingWithFormat (c.format), c.text, message), c.ok) << c.text;
        const X3rdPartyMessageBytes unchanged { 'o', 'l', 'd' };
        EXPECT_EQ (x3rdPartyMessageBytesOf (message), c.ok ? c.bytes : unchanged) << c.text;
    }
}

TEST (X3rdPartyMessage, RefusesTextsOver1024Bytes)
{
    const auto f = framingWithFormat (THIRD_PARTY_STRING_TEXT);
    juce::MemoryBlock message ("old", 3);

    EXPECT_FALSE (build (f, juce::String::repeatedString ("x", 1025), message));
    EXPECT_EQ (message.getSize(), 3u);
    EXPECT_TRUE (build (f, juce::String::repeatedString ("x", 1024), message));
    EXPECT_EQ (message.getSize(), 1024u);
}

TEST (X3rdPartyMessage, KeepsTheTokensWhenAsked)
{
    juce::MemoryBlock message;
    juce::StringArray tokens { "stale" };

    ASSERT_TRUE (X3rdPartyMessage::xconvertStringToBinary (framingWithFormat (THIRD_PARTY_STRING_HEX_COMMA),
                                                           "01,02,,FF", message, tokens, true));
    EXPECT_EQ (tokens, juce::StringArray ({ "01", "02", "FF" }));

    ASSERT_TRUE (X3rdPartyMessage::xconvertStringToBinary (framingWithFormat (THIRD_PARTY_STRING_TEXT),
                                                           juce::String::fromUTF8 ("A\xc3\xa9"), message, tokens, true));
    ASSERT_EQ (tokens.size(), 3);
    EXPECT_EQ (tokens[0], "A");
    EXPECT_EQ (tokens[1], juce::String::fromUTF8 ("\xc3\xa9"));
    EXPECT_EQ (tokens[2], "");

    ASSERT_TRUE (X3rdPartyMessage::xconvertStringToBinary (framingWithFormat (THIRD_PARTY_STRING_TEXT),
                                                           "AB", message, tokens, false));
    EXPECT_TRUE (tokens.isEmpty());
}

TEST (X3rdPartyMessage, FramesTheDataWithStartAndEndBytes)
{
    const struct { Kavrel3rdPartyStringStart start; Kavrel3rdPartyStringEnd end; X3rdPartyMessageBytes bytes; int endCount; int endByte; } cases[] = {
        { THIRD_PARTY_START_NONE,   THIRD_PARTY_END_NONE,   { 0x41 },                   0, 0x00 },
        { THIRD_PARTY_START_CUSTOM, THIRD_PARTY_END_CR,     { 0xAA, 0x41, 0x0D },       1, 0x0D },
        { THIRD_PARTY_START_NONE,   THIRD_PARTY_END_LF,     { 0x41, 0x0A },             1, 0x0A },
        { THIRD_PARTY_START_NONE,   THIRD_PARTY_END_CRLF,   { 0x41, 0x0D, 0x0A },       2, 0x0A },
        { THIRD_PARTY_START_CUSTOM, THIRD_PARTY_END_CUSTOM, { 0xAA, 0x41, 0xBB },       1, 0xBB },
        { THIRD_PARTY_START_NONE,   (Kavrel3rdPartyStringEnd) 9, { 0x41 },              0, 0x00 },
    };

    for (auto& c : cases)
    {
        X3rdPartyFraming f;
        f.startType = c.start;
        f.customStartByte = 0xAA;
        f.endType = c.end;
        f.customEndByte = 0xBB;

        juce::MemoryBlock message;
        ASSERT_TRUE (build (f, "A", message));
        EXPECT_EQ (x3rdPartyMessageBytesOf (message), c.bytes) << (int) c.end;
        EXPECT_EQ (f.getEndByteCount(), c.endCount);
        EXPECT_EQ (f.getEndByte(), c.endByte);
        EXPECT_EQ (f.getStartByteCount(), c.start == THIRD_PARTY_START_CUSTOM ? 1 : 0);
    }
}

TEST (X3rdPartyMessage, AnEmptyTextGivesAnEmptyMessage)
{
    juce::MemoryBlock message ("old", 3);
    EXPECT_TRUE (build (framedHex (THIRD_PARTY_CHECKSUM_INCLUDE_START, 2, 1), "", message));
    EXPECT_EQ (message.getSize(), 0u);
}

//==============================================================================
TEST (X3rdPartyMessage, WritesTheThreeChecksums)
{
    const struct { X3rdPartyFraming framing; const char* text; bool ok; X3rdPartyMessageBytes bytes; } cases[] = {
        { framedHex (THIRD_PARTY_CHECKSUM_INCLUDE_START, 5, 1), "10 20 00", false, { 0x02, 0x10, 0x20, 0x00, 0x0D } },
        { framedHex (THIRD_PARTY_CHECKSUM_INCLUDE_START, 4, 1), "10 20 00", true,  { 0x02, 0x10, 0x20, 0x32, 0x0D } },
        { framedHex (THIRD_PARTY_CHECKSUM_EXCLUDE_START, 4, 1), "10 20 00", true,  { 0x02, 0x10, 0x20, 0x30, 0x0D } },
        { framedHex (THIRD_PARTY_CHECKSUM_INCLUDE_START, 1, 1), "10 20 00", false, { 0x02, 0x10, 0x20, 0x00, 0x0D } },
        { framedHex (THIRD_PARTY_CHECKSUM_TOVRIN, -1, -1),      "41 42 00", true,  { 0x02, 0x41, 0x42, 0x45, 0x0D } },
        { framedHex (THIRD_PARTY_CHECKSUM_NONE, 4, 1),          "10 20 00", true,  { 0x02, 0x10, 0x20, 0x00, 0x0D } },
        { framedHex ((Kavrel3rdPartyCheckSumType) 7, 4, 1),     "10 20 00", true,  { 0x02, 0x10, 0x20, 0x00, 0x0D } },
    };

    for (auto& c : cases)
    {
        juce::MemoryBlock message;
        EXPECT_EQ (build (c.framing, c.text, message), c.ok) << (int) c.framing.checkSumType << " " << c.framing.checkSumStart;
        EXPECT_EQ (x3rdPartyMessageBytesOf (message), c.bytes) << (int) c.framing.checkSumType << " " << c.framing.checkSumStart;
    }
}

TEST (X3rdPartyMessage, ChecksumGoldenBytes)
{
    X3rdPartyFraming f;
    f.checkSumType = THIRD_PARTY_CHECKSUM_INCLUDE_START;
    f.checkSumStart = 3;
    f.checkSumLength = 2;

    // Signed sum of 0x80 is -128: written least significant byte first.
    auto message = x3rdPartyMessageBlockOf ({ 0x80, 0x00, 0x00, 0x00 });
    ASSERT_TRUE (X3rdPartyMessage::xgenerateCheckSum (f, message));
    EXPECT_EQ (x3rdPartyMessageBytesOf (message), (X3rdPartyMessageBytes { 0x80, 0x00, 0x80, 0xFF }));

    // Field bytes beyond the fourth are zero.
    f.checkSumStart = 2;
    f.checkSumLength = 5;
    message = x3rdPartyMessageBlockOf ({ 0xFF, 9, 9, 9, 9, 9, 0x00 });
    ASSERT_TRUE (X3rdPartyMessage::xgenerateCheckSum (f, message));
    EXPECT_EQ (x3rdPartyMessageBytesOf (message), (X3rdPartyMessageBytes { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00 }));

    // Type 3 over the text AB, a placeholder and CR: ((0x41 + 0x42) mod 96) + 32.
    X3rdPartyFraming t;
    t.checkSumType = THIRD_PARTY_CHECKSUM_TOVRIN;
    t.endType = THIRD_PARTY_END_CR;
    message = x3rdPartyMessageBlockOf ({ 0x41, 0x42, 0x00, 0x0D });
    ASSERT_TRUE (X3rdPartyMessage::xgenerateCheckSum (t, message));
    EXPECT_EQ (x3rdPartyMessageBytesOf (message), (X3rdPartyMessageBytes { 0x41, 0x42, 0x43, 0x0D }));

    // The type 3 sum is reduced modulo 256 before modulo 96.
    message = x3rdPartyMessageBlockOf ({ 0xFF, 0xFF, 0x00, 0x0D });
    ASSERT_TRUE (X3rdPartyMessage::xgenerateCheckSum (t, message));
    EXPECT_EQ (x3rdPartyMessageBytesOf (message)[2], (0x1FE % 256) % 96 + 32);
}

TEST (X3rdPartyMessage, ChecksumRefusesFieldsOutsideTheMessage)
{
    const struct { Kavrel3rdPartyCheckSumType type; int start; int length; X3rdPartyMessageBytes bytes; } cases[] = {
        { THIRD_PARTY_CHECKSUM_INCLUDE_START, 1,                               1,                               {} },
        { THIRD_PARTY_CHECKSUM_TOVRIN,        1,                               1,                               { 1, 2 } },
        { THIRD_PARTY_CHECKSUM_INCLUDE_START, 3,                               2,                               { 1, 2, 3 } },
        { THIRD_PARTY_CHECKSUM_INCLUDE_START, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), { 1, 2, 3 } },
        { THIRD_PARTY_CHECKSUM_EXCLUDE_START, 0,                               1,                               { 1, 2, 3 } },
        { THIRD_PARTY_CHECKSUM_EXCLUDE_START, std::numeric_limits<int>::min(), 2,                               { 1, 2, 3 } },
    };

    for (auto& c : cases)
    {
        X3rdPartyFraming f;
        f.checkSumType = c.type;
        f.checkSumStart = c.start;
        f.checkSumLength = c.length;

        auto message = x3rdPartyMessageBlockOf (c.bytes);
        EXPECT_FALSE (X3rdPartyMessage::xgenerateCheckSum (f, message)) << c.start << " " << c.length;
        EXPECT_EQ (x3rdPartyMessageBytesOf (message), c.bytes);
    }
}

//==============================================================================
TEST (X3rdPartyMessage, AcceptsRepliesBuiltTheWayMessagesAreBuilt)
{
    for (auto type : { THIRD_PARTY_CHECKSUM_INCLUDE_START, THIRD_PARTY_CHECKSUM_EXCLUDE_START, THIRD_PARTY_CHECKSUM_TOVRIN })
    {
        // 02 'R' value value checksum 0D 0F
        X3rdPartyFraming f;
        f.stringFormat = THIRD_PARTY_STRING_HEX_SPACE;
        f.startType = THIRD_PARTY_START_CUSTOM;
        f.customStartByte = 0x02;
        f.endType = THIRD_PARTY_END_CRLF;
        f.checkSumType = type;
        f.checkSumStart = 5;
        f.checkSumLength = 1;
        f.valueFormat = THIRD_PARTY_VALUE_UINT16;
        f.readResultValueStart = 3;
        f.readResultValueLength = 2;

        juce::MemoryBlock expected;
        ASSERT_TRUE (build (f, "52 00 00 00", expected));

        auto reply = expected;
        reply[2] = (char) 0xFF;
        reply[3] = (char) 0xFE;
        ASSERT_TRUE (X3rdPartyMessage::xgenerateCheckSum (f, reply));

        int value = 0;
        EXPECT_TRUE (X3rdPartyMessage::XinterpretReadResultString (f, expected, reply, value)) << (int) type;
        EXPECT_EQ (value, 65534);

        auto corrupted = reply;
        corrupted[4] = (char) (corrupted[4] ^ 0x01);
        value = 7;
        EXPECT_FALSE (X3rdPartyMessage::XinterpretReadResultString (f, expected, corrupted, value)) << (int) type;
        EXPECT_EQ (value, 7);
    }
}

TEST (X3rdPartyMessage, ReplyChecksumUsesTheBuildersByteOrderAndSign)
{
    X3rdPartyFraming f;
    f.checkSumType = THIRD_PARTY_CHECKSUM_INCLUDE_START;
    f.checkSumStart = 3;
    f.checkSumLength = 2;
    f.valueFormat = THIRD_PARTY_VALUE_INT8;
    f.readResultValueStart = 2;
    f.readResultValueLength = 1;

    const auto expected = x3rdPartyMessageBlockOf ({ 0x80, 0x00, 0x00, 0x00 });
    int value = 1;

    EXPECT_TRUE (X3rdPartyMessage::XinterpretReadResultString (f, expected, x3rdPartyMessageBlockOf ({ 0x80, 0x00, 0x80, 0xFF }), value));
    EXPECT_EQ (value, 0);
    EXPECT_FALSE (X3rdPartyMessage::XinterpretReadResultString (f, expected, x3rdPartyMessageBlockOf ({ 0x80, 0x00, 0x00, 0x80 }), value));
}

TEST (X3rdPartyMessage, RefusesRepliesThatDoNotMatchTheExpectedOne)
{
    X3rdPartyFraming f;
    f.endType = THIRD_PARTY_END_CR;
    f.valueFormat = THIRD_PARTY_VALUE_INT8;
    f.readResultValueStart = 3;
    f.readResultValueLength = 1;

    const auto expected = x3rdPartyMessageBlockOf ({ 'V', '=', 0x00, 0x0D });

    const struct { X3rdPartyMessageBytes reply; bool ok; int value; } cases[] = {
        { { 'V', '=', 0xFE, 0x0D },       true,  -2 },
        { {},                             false, 99 },
        { { 'V', '=', 0xFE, 0x0D, 0x0D }, false, 99 },   // longer than expected
        { { 'W', '=', 0xFE, 0x0D },       false, 99 },   // differs outside the windows
        { { 'V', '=', 0xFE, 0x0A },       false, 99 },
        { { 'V', '=' },                   false, 99 },   // value window past the reply
        { { 'V', '=', 0xFE },             false, 99 },   // value runs into the end bytes
    };

    for (auto& c : cases)
    {
        int value = 99;
        EXPECT_EQ (X3rdPartyMessage::XinterpretReadResultString (f, expected, x3rdPartyMessageBlockOf (c.reply), value), c.ok) << c.reply.size();
        EXPECT_EQ (value, c.value);
    }
}

TEST (X3rdPartyMessage, DecimalValuesRunUpToTheEndBytes)
{
    X3rdPartyFraming f;
    f.endType = THIRD_PARTY_END_CR;
    f.valueFormat = THIRD_PARTY_VALUE_DECIMAL;
    f.readResultValueStart = 3;
    f.readResultValueLength = 10;
    f.dspDecimals = 1;

    const auto expected = x3rdPartyMessageBlockOf ({ 'T', '=', '0', '0', '0', '0', 0x0D });
    int value = 0;

    EXPECT_TRUE (X3rdPartyMessage::XinterpretReadResultString (f, expected, x3rdPartyMessageBlockOf ({ 'T', '=', '4', '.', '5', 0x0D }), value));
    EXPECT_EQ (value, 45);
}

TEST (X3rdPartyMessage, ValueWindowsOutsideTheReplyAreRefused)
{
    const auto expected = x3rdPartyMessageBlockOf ({ 1, 2, 3, 4 });
    const auto reply = x3rdPartyMessageBlockOf ({ 1, 2, 3, 4 });
    constexpr int big = std::numeric_limits<int>::max();

    const struct { Kavrel3rdPartyValueFormat format; int start; int length; } cases[] = {
        { THIRD_PARTY_VALUE_INT8,    0,    1 },
        { THIRD_PARTY_VALUE_INT8,    -1,   1 },
        { THIRD_PARTY_VALUE_INT8,    5,    1 },
        { THIRD_PARTY_VALUE_INT8,    big,  1 },
        { THIRD_PARTY_VALUE_TOVRIN,  2,    big },
        { THIRD_PARTY_VALUE_TOVRIN,  9,    -6 },
        { THIRD_PARTY_VALUE_TOVRIN,  2,    -1 },
        { THIRD_PARTY_VALUE_INT32,   1,    -big },
        { THIRD_PARTY_VALUE_DECIMAL, 0,    2 },
        { THIRD_PARTY_VALUE_DECIMAL, 4,    1 },
        { THIRD_PARTY_VALUE_DECIMAL, big,  big },
        { THIRD_PARTY_VALUE_DECIMAL, 2,    -1 },
        { THIRD_PARTY_VALUE_NONE,    1,    1 },
    };

    for (auto& c : cases)
    {
        X3rdPartyFraming f;
        f.valueFormat = c.format;
        f.readResultValueStart = c.start;
        f.readResultValueLength = c.length;

        int value = 55;
        EXPECT_FALSE (X3rdPartyMessage::XinterpretReadResultString (f, expected, reply, value)) << c.format << " " << c.start << " " << c.length;
        EXPECT_EQ (value, c.format == THIRD_PARTY_VALUE_NONE ? 0 : 55);
    }
}

TEST (X3rdPartyMessage, DecodesTheFiveValueFormats)
{
    const struct { Kavrel3rdPartyValueFormat format; int decimals; X3rdPartyMessageBytes bytes; bool ok; int value; } cases[] = {
        { THIRD_PARTY_VALUE_UINT16,  0, { 0xFF, 0xFE },              true,  65534 },
        { THIRD_PARTY_VALUE_INT8,    0, { 0xFE },                    true,  -2 },
        { THIRD_PARTY_VALUE_TOVRIN,  0, { 0x21, 0x22 },              true,  98 },
        { THIRD_PARTY_VALUE_TOVRIN,  0, {},                          true,  0 },
        { THIRD_PARTY_VALUE_INT32,   0, { 0xFF, 0xFF, 0xFF, 0xFE },  true,  -2 },
        { THIRD_PARTY_VALUE_INT32,   0, { 0x80, 0x00, 0x00, 0x00 },  true,  std::numeric_limits<int>::min() },
        { THIRD_PARTY_VALUE_DECIMAL, 2, { '1', '2', '.', '5' },      true,  1250 },
        { THIRD_PARTY_VALUE_DECIMAL, 1, { '-', '3', '.', '9', '9' }, true,  -39 },
        { THIRD_PARTY_VALUE_DECIMAL, 1, { ' ', '1', 'e', '3' },      true,  10000 },
        { THIRD_PARTY_VALUE_DECIMAL, 4, { '2', 'x' },                true,  20000 },
        { THIRD_PARTY_VALUE_DECIMAL, 2, { 'x', '5' },                true,  0 },
        { THIRD_PARTY_VALUE_DECIMAL, 0, { '4', '2', '.', '9' },      true,  42 },
        { THIRD_PARTY_VALUE_DECIMAL, 5, { '1', '2', 0, '3' },        true,  12 },
        { THIRD_PARTY_VALUE_DECIMAL, 0, { '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9' }, true, std::numeric_limits<int>::max() },
        { THIRD_PARTY_VALUE_DECIMAL, 2, { '-', '1', 'e', '2', '0' }, true,  std::numeric_limits<int>::min() },
        { THIRD_PARTY_VALUE_DECIMAL, 2, { 0xB5, '7' },               true,  0 },
        { THIRD_PARTY_VALUE_UINT16,  0, { 0xFF },                    false, 77 },
        { THIRD_PARTY_VALUE_INT8,    0, { 1, 2 },                    false, 77 },
        { THIRD_PARTY_VALUE_INT32,   0, { 1, 2, 3 },                 false, 77 },
        { THIRD_PARTY_VALUE_NONE,    0, { 1 },                       false, 77 },
        { (Kavrel3rdPartyValueFormat) 6, 0, { 1 },                   false, 77 },
    };

    for (auto& c : cases)
    {
        int value = 77;
        EXPECT_EQ (X3rdPartyMessage::xobtainValue (c.format, c.decimals, c.bytes.data(), (int) c.bytes.size(), value), c.ok)
            << c.format << " " << c.bytes.size();
        EXPECT_EQ (value, c.value) << c.format << " " << c.bytes.size();
    }

    int value = 77;
    EXPECT_FALSE (X3rdPartyMessage::xobtainValue (THIRD_PARTY_VALUE_INT8, 0, nullptr, 1, value));
    EXPECT_EQ (value, 77);
}

//==============================================================================
TEST (X3rdPartyMessage, ConvertsRawAndDisplayValues)
{
    EXPECT_EQ (X3rdPartyMessage::XconvertDSPDoubleToDSPRaw (THIRD_PARTY_VALUE_DECIMAL, 2, 0.125), 13);
    EXPECT_EQ (X3rdPartyMessage::XconvertDSPDoubleToDSPRaw (THIRD_PARTY_VALUE_INT32, 2, 2.345), 2);
    EXPECT_EQ (X3rdPartyMessage::XconvertDSPDoubleToDSPRaw (THIRD_PARTY_VALUE_NONE, 0, -2.5), -2);
    EXPECT_EQ (X3rdPartyMessage::XconvertDSPDoubleToDSPRaw (THIRD_PARTY_VALUE_DECIMAL, 4, 1.23456), 12346);
    EXPECT_EQ (X3rdPartyMessage::XconvertDSPDoubleToDSPRaw (THIRD_PARTY_VALUE_DECIMAL, 2, 1e12), std::numeric_limits<int>::max());
    EXPECT_EQ (X3rdPartyMessage::XconvertDSPDoubleToDSPRaw (THIRD_PARTY_VALUE_INT8, 0, -1e12), std::numeric_limits<int>::min());
    EXPECT_EQ (X3rdPartyMessage::XconvertDSPDoubleToDSPRaw (THIRD_PARTY_VALUE_INT8, 0, std::nan ("")), 0);

    const struct { int decimals; int raw; const char* text; } shown[] = {
        { 1, -5,   "-0.5" },
        { 2, 1234, "12.34" },
        { 3, 1234, "1.234" },
        { 4, 1234, "0.1234" },
        { 0, -7,   "-7" },
        { 5, 1234, "1234" },
    };

    for (auto& s : shown)
        EXPECT_EQ (X3rdPartyMessage::XconvertUIRawToUIString (s.decimals, s.raw), s.text) << s.decimals;

    EXPECT_EQ (X3rdPartyMessage::XconvertDSPRawToDSPString (THIRD_PARTY_VALUE_DECIMAL, 2, 1234), "12.34");
    EXPECT_EQ (X3rdPartyMessage::XconvertDSPRawToDSPString (THIRD_PARTY_VALUE_UINT16, 2, 1234), "1234");
}

//==============================================================================
TEST (X3rdPartyMessage, DecimalRepliesWithExponentsOfAnyLength)
{
    // The framework's reader gathers an exponent in an int; a reply must not
    // make it overflow. An exponent too large for any double saturates the
    // value (infinity times the scale), one too small gives zero, and a zero
    // mantissa stays zero however large its exponent.
    constexpr int biggest = std::numeric_limits<int>::max();
    constexpr int smallest = std::numeric_limits<int>::min();

    const struct { int decimals; const char* text; int value; } cases[] = {
        { 2, "1e9999999999",             biggest },
        { 2, "-1e9999999999",            smallest },
        { 0, "1e9999999999",             1 },          // without decimals the reply is read as an integer
        { 2, "1e-9999999999",            0 },
        { 2, "-1e-9999999999",           0 },
        { 2, "0e9999999999",             0 },
        { 2, "0.000e+99999999999999999", 0 },
        { 2, "5e00000000000000000000001", 5000 },     // leading zeros are no digits of size
        { 2, "2.5e0002",                 25000 },
        { 1, "1e400",                    biggest },
    };

    for (const auto& c : cases)
    {
        const juce::String text (c.text);
        int value = 77;
        EXPECT_TRUE (X3rdPartyMessage::xobtainValue (THIRD_PARTY_VALUE_DECIMAL, c.decimals,
                                                     reinterpret_cast<const unsigned char*> (text.toRawUTF8()),
                                                     text.length(), value)) << c.text;
        EXPECT_EQ (value, c.value) << c.text;
    }
}

TEST (X3rdPartyMessage, TextFormatTokensOfTextCutInsideACharacter)
{
    // A string can hold bytes that stop inside a UTF-8 sequence (a text read
    // from a broken file, or a character beyond U+10FFFF); walking it character
    // by character stepped over its end. Such bytes are read as U+FFFD.
    const struct { const char* bytes; X3rdPartyMessageBytes data; juce::StringArray tokens; } cases[] = {
        { "abcdef\xE2",        { 'a', 'b', 'c', 'd', 'e', 'f', 0xEF, 0xBF, 0xBD },
                               { "a", "b", "c", "d", "e", "f", juce::String::fromUTF8 ("\xEF\xBF\xBD"), "", "" } },
        { "ab\xE2\x82",        { 'a', 'b', 0xEF, 0xBF, 0xBD },
                               { "a", "b", juce::String::fromUTF8 ("\xEF\xBF\xBD"), "", "" } },
        { "\xF0\x8D\xB2\xB8!", { 0xEF, 0xBF, 0xBD, '!' },
                               { juce::String::fromUTF8 ("\xEF\xBF\xBD"), "!", "", "" } },
    };

    for (const auto& c : cases)
    {
        // Copied byte for byte, as the framework keeps them.
        const auto text = juce::String::fromUTF8 (c.bytes, (int) std::strlen (c.bytes));
        ASSERT_EQ (std::strlen (text.toRawUTF8()), std::strlen (c.bytes));

        juce::MemoryBlock message;
        juce::StringArray tokens;

        ASSERT_TRUE (X3rdPartyMessage::xconvertStringToBinary (framingWithFormat (THIRD_PARTY_STRING_TEXT),
                                                               text, message, tokens, true)) << c.bytes;
        EXPECT_EQ (x3rdPartyMessageBytesOf (message), c.data) << c.bytes;
        EXPECT_EQ (tokens, c.tokens) << c.bytes;
    }
}
