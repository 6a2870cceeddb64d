#include <base/utilities/XUtility.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
    juce::MemoryBlock bytes (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;

        for (auto v : values)
        {
            const auto b = (juce::uint8) v;
            block.append (&b, 1);
        }

        return block;
    }

    juce::var fromText (KavrelValueDataType type, const juce::String& text)
    {
        juce::var value ("untouched");
        XUtility::XconvertStringToVarDataValue (value, type, text);
        return value;
    }
}

//==============================================================================
TEST (XUtilityText, CharacterSetsAreExact)
{
    EXPECT_EQ (XUtility::C_validHexCharWithSpace, "0123456789AaBbCcDdEeFf ");
    EXPECT_EQ (XUtility::C_validDoubleChar, "0123456789.-");
    EXPECT_EQ (XUtility::C_decimalChar, ".");
    EXPECT_EQ (XUtility::C_string0, "0");
    EXPECT_EQ (XUtility::C_string1, "1");
}

TEST (XUtilityText, TextToTypedValue)
{
    struct Case { int type; const char* text; juce::var expected; };

    const Case cases[] {
        { 0, "42",       42 },
        { 0, "  -17abc", -17 },
        { 0, "abc",      0 },
        { 1, "1",        true },
        { 1, "true",     false },
        { 1, "yes",      false },
        { 1, "01",       false },
        { 1, "",         false },
        { 2, "2.5",      2.5 },
        { 2, "-0.125x",  -0.125 },
        { 2, "none",     0.0 },
        { 3, "a \"b\"",  juce::var ("a \"b\"") },
    };

    for (const auto& c : cases)
    {
        const auto value = fromText ((KavrelValueDataType) c.type, c.text);
        EXPECT_TRUE (value.hasSameTypeAs (c.expected)) << c.type << " " << c.text;
        EXPECT_EQ (value, c.expected) << c.type << " " << c.text;
    }

    const auto block = fromText (XVALUE_TYPE_BINARY, "0aff");
    ASSERT_TRUE (block.isBinaryData());
    EXPECT_EQ (*block.getBinaryData(), bytes ({ 0x0A, 0xFF }));

    EXPECT_EQ (fromText ((KavrelValueDataType) 7, "12"), juce::var ("untouched"));
    EXPECT_EQ (fromText ((KavrelValueDataType) -1, "12"), juce::var ("untouched"));
}

TEST (XUtilityText, TypedValueToText)
{
    struct Case { int type; juce::var value; const char* expected; };

    const Case cases[] {
        { 0, -17,                   "-17" },
        { 0, 3.9,                   "3" },
        { 0, juce::var ("12"),      "12" },
        { 1, true,                  "1" },
        { 1, false,                 "0" },
        { 1, 5,                     "1" },
        { 2, 2.5,                   "2.5" },
        { 2, 3,                     "3" },
        { 3, juce::var ("text"),    "text" },
        { 3, 12,                    "12" },
        { 4, bytes ({ 0x0A, 0xFF }), "0aff" },
        { 4, juce::MemoryBlock(),   "" },
        { 4, juce::var ("0aff"),    "" },
        { 7, 12,                    "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XconvertVarDataValueToString (c.value, (KavrelValueDataType) c.type), c.expected)
            << c.type << " " << c.value.toString();
}

TEST (XUtilityText, HexDigitPairs)
{
    struct Case { char high, low; int expected; };

    const Case cases[] { { 'f', '0', 0xF0 }, { 'G', '1', 0x01 }, { 'A', 'b', 0xAB }, { '9', '9', 0x99 },
                         { ' ', 'z', 0x00 }, { 'F', 'F', 0xFF } };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XconvertHexToNum (c.high, c.low), c.expected) << c.high << c.low;
}

//==============================================================================
TEST (XUtilityText, HexDisplayForms)
{
    const auto block = bytes ({ 0x0A, 0xFF, 0x12 });
    EXPECT_EQ (XUtility::XconvertMemoryBlockToDisplayString (block), "0a ff 12");
    EXPECT_EQ (XUtility::XformatHexStringData (block.getData(), 3), "0a ff 12");
    EXPECT_EQ (XUtility::XformatHexStringData (block.getData(), 1), "0a");
    EXPECT_EQ (XUtility::XformatHexStringData (block.getData(), 0), "");
    EXPECT_EQ (XUtility::XformatHexStringData (nullptr, 3), "");
    EXPECT_EQ (XUtility::XconvertMemoryBlockToDisplayString (juce::MemoryBlock()), "");

    EXPECT_EQ (XUtility::XconvertStringToHexDisplayStirng ("A1"), "41 31");
    EXPECT_EQ (XUtility::XconvertStringToHexDisplayStirng (juce::String::fromUTF8 ("\xc3\xa9")), "c3 a9");
    EXPECT_EQ (XUtility::XconvertStringToHexDisplayStirng (""), "");
}

TEST (XUtilityText, AsciiForm)
{
    const auto block = bytes ({ 0x41, 0x00, 0x0D, 0x80, 0x42 });
    EXPECT_EQ (XUtility::XconvertByteToASCII (block), "A..B");
    EXPECT_FALSE (XUtility::XisASCIIHexData (block));

    EXPECT_EQ (XUtility::XconvertByteToASCII (bytes ({ 0x0A, 0x7E, 0xFF })), ".~.");
    EXPECT_EQ (XUtility::XconvertByteToASCII (juce::MemoryBlock()), "");

    struct Case { juce::MemoryBlock block; bool ascii; };
    const Case cases[] { { juce::MemoryBlock(), true }, { bytes ({ 0x41, 0x00, 0x7F, 0x09 }), true },
                         { bytes ({ 0x41, 0x0A }), false }, { bytes ({ 0x0D }), false }, { bytes ({ 0xC3 }), false } };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XisASCIIHexData (c.block), c.ascii) << c.block.toBase64Encoding();
}

TEST (XUtilityText, HexTextToBytes)
{
    juce::MemoryBlock block;
    ASSERT_TRUE (XUtility::XloadMemoryBlockWithHexString ("0A ff", block));
    EXPECT_EQ (block, bytes ({ 0x0A, 0xFF }));

    for (auto* refused : { "0x0A", "", "0A-ff", "zz" })
    {
        auto kept = bytes ({ 0x55 });
        EXPECT_FALSE (XUtility::XloadMemoryBlockWithHexString (refused, kept)) << refused;
        EXPECT_EQ (kept, bytes ({ 0x55 })) << refused;
    }
}

TEST (XUtilityText, NumberShapes)
{
    for (auto* text : { "-", ".", "-.", "0", "12", "-1.5", ".5", "5.", "007" })
        EXPECT_TRUE (XUtility::XisDoubleNumberString (text)) << text;

    for (auto* text : { "1.5.2", "1-2", "+1", "1e5", "", " 1", "1 ", "--1", "1,5" })
        EXPECT_FALSE (XUtility::XisDoubleNumberString (text)) << text;
}

TEST (XUtilityText, DumpBufferHasNoEffect)
{
    const auto block = bytes ({ 1, 2, 3 });
    XUtility::XdumpBuffer ("caption", block.getData(), 3);
    XUtility::XdumpBuffer ("caption", nullptr, 3);
    XUtility::XdumpBuffer ("caption", block.getData(), -1);
    SUCCEED();
}

//==============================================================================
TEST (XUtilityText, TextRewrites)
{
    struct Case { const char* text; const char* expected; };

    const Case unescape[] {
        { "\"a\\\"b\"", "a\"b" },
        { "a\\\"b",     "a\"b" },
        { "a\\nb",      "a\\nb" },
        { "\"",         "" },
        { "\"\"",       "" },
        { "\"abc",      "\"abc" },
        { "plain",      "plain" },
    };

    for (const auto& c : unescape)
        EXPECT_EQ (XUtility::XunescapeString (c.text), c.expected) << c.text;

    EXPECT_EQ (XUtility::XconvertLabelStringToWebLabelString ("Main\nOut\r\nL"), "Main Out\r L");
    EXPECT_EQ (XUtility::XconvertFileNameToResourceName ("my-logo.png"), "my_logo_png");
    EXPECT_EQ (XUtility::XconvertFileNameToResourceName ("a.b-c.d"), "a_b_c_d");
}

TEST (XUtilityText, FileNameWithoutFolderAndExtension)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("some.folder");

    struct Case { const char* name; const char* expected; };
    const Case cases[] { { "archive.tar.gz", "archive.tar" }, { ".profile", "" }, { "README", "README" },
                         { "logo.png", "logo" }, { "name.", "name" } };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XgetFileName (folder.getChildFile (c.name)), c.expected) << c.name;
}

//==============================================================================
TEST (XUtilityText, FixedWidthFields)
{
    char field[8];
    std::fill (std::begin (field), std::end (field), 'x');
    XUtility::XfillCharArrayWithString (field, 8, "Hello");
    EXPECT_EQ (std::vector<char> (field, field + 8), (std::vector<char> { 'H', 'e', 'l', 'l', 'o', 0, 0, 0 }));

    char exact[5];
    std::fill (std::begin (exact), std::end (exact), 'x');
    XUtility::XfillCharArrayWithString (exact, 5, "Hello");
    EXPECT_EQ (std::vector<char> (exact, exact + 5), (std::vector<char> { 'H', 'e', 'l', 'l', 'o' }));

    XUtility::XfillCharArrayWithString (exact, 5, "Hello, world");
    EXPECT_EQ (std::vector<char> (exact, exact + 5), (std::vector<char> { 'H', 'e', 'l', 'l', 'o' }));

    XUtility::XfillCharArrayWithString (nullptr, 5, "Hello");

    char withFF[8] { 'H', 'e', 'l', 'l', 'o', (char) 0xFF, 'z', 'z' };
    EXPECT_EQ (XUtility::XcreateStringFromCharArray (withFF, 8), "Hello");
    EXPECT_EQ (XUtility::XcreateStringFromCharArray (exact, 5), "Hello");
    EXPECT_EQ (XUtility::XcreateStringFromCharArray (field, 8), "Hello");
    EXPECT_EQ (XUtility::XcreateStringFromCharArray (exact, 3), "Hel");

    const char zeroFirst[2] { 0, 'a' }, ffFirst[2] { (char) 0xFF, 'a' };
    EXPECT_EQ (XUtility::XcreateStringFromCharArray (zeroFirst, 2), "");
    EXPECT_EQ (XUtility::XcreateStringFromCharArray (ffFirst, 2), "");
    EXPECT_EQ (XUtility::XcreateStringFromCharArray (nullptr, 2), "");
}

TEST (XUtilityText, FixedWidthFieldsKeepWholeUtf8Characters)
{
    const auto text = juce::String::fromUTF8 ("a\xc3\xa9" "b");
    char field[6];
    XUtility::XfillCharArrayWithString (field, 6, text);
    EXPECT_EQ (XUtility::XcreateStringFromCharArray (field, 6), text);

    // The field cuts the two-byte character in half: the broken half is dropped.
    char cut[2];
    XUtility::XfillCharArrayWithString (cut, 2, text);
    EXPECT_EQ (std::vector<char> (cut, cut + 2), (std::vector<char> { 'a', (char) 0xC3 }));
    EXPECT_EQ (XUtility::XcreateStringFromCharArray (cut, 2), "a");

    const char broken[4] { (char) 0xE2, 'x', (char) 0x82, 'y' };
    EXPECT_EQ (XUtility::XcreateStringFromCharArray (broken, 4), "xy");

    // Overlong forms (a zero among them), surrogates and code points past
    // U+10FFFF are dropped byte by byte; the text after them is kept whole.
    struct Case { std::vector<unsigned char> bytes; const char* expected; };
    const Case cases[] = {
        { { 'a', 0xE0, 0x80, 0x80, 'b', 'c' }, "abc" },
        { { 'a', 0xF0, 0x80, 0x80, 0x80, 'b', 'c', 'd', 'e' }, "abcde" },
        { { 'a', 0xED, 0xA0, 0x80, 'b' }, "ab" },
        { { 'a', 0xF4, 0x90, 0x80, 0x80, 'b' }, "ab" },
        { { 'a', 0xF0, 0x90, 0x80, 0x80, 'b' }, "a\xf0\x90\x80\x80" "b" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XcreateStringFromCharArray (reinterpret_cast<const char*> (c.bytes.data()), (int) c.bytes.size()),
                   juce::String::fromUTF8 (c.expected));
}
