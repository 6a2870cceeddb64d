#include <base/utilities/XUTF8Text.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
    /** The bytes a string holds, as the framework keeps them. */
    juce::String heldBytes (const std::string& bytes)
    {
        return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
    }

    std::string uTF8TextBytesOf (const juce::String& text)
    {
        return std::string (text.toRawUTF8(), XUTF8Text::XgetStoredByteCount (text));
    }

    const std::string fffd ("\xEF\xBF\xBD");
}

TEST (XUTF8Text, FindsTheFirstMalformedByte)
{
    const size_t wellFormed = std::string::npos;

    const struct { const char* what; std::string bytes; size_t malformedAt; } cases[] = {
        { "empty",                     "",                                wellFormed },
        { "ascii over a word",         "0123456789abcdefXYZ",             wellFormed },
        { "two, three and four bytes", "\xC2\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", wellFormed },
        { "edges of the ranges",       "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", wellFormed },
        { "a zero byte is well-formed", std::string ("a\0b", 3),          wellFormed },
        { "cut at the end",            "<a>\xE2\x82",                     3 },
        { "cut before ascii",          "ab\xE2\x82x",                     2 },
        { "lone lead at the end",      "0123456789\xC3",                  10 },
        { "stray continuation",        "ok\x80",                          2 },
        { "overlong two bytes",        "\xC0\xAE",                        0 },
        { "overlong C1",               "\xC1\xBF",                        0 },
        { "overlong three bytes",      "x\xE0\x9F\xBF",                   1 },
        { "overlong four bytes",       "\xF0\x8F\xBF\xBF",                0 },
        { "surrogate",                 "\xED\xA0\x80",                    0 },
        { "last surrogate",            "\xED\xBF\xBF",                    0 },
        { "above U+10FFFF",            "\xF4\x90\x80\x80",                0 },
        { "lead F5",                   "\xF5\x80\x80\x80",                0 },
        { "lead FF",                   "\xFF",                            0 },
        { "malformed after a word",    "01234567\x80",                    8 },
    };

    for (const auto& c : cases)
    {
        const auto expected = c.malformedAt == wellFormed ? c.bytes.size() : c.malformedAt;
        EXPECT_EQ (XUTF8Text::XfindMalformedByte (c.bytes.data(), c.bytes.size()), expected) << c.what;
        EXPECT_EQ (XUTF8Text::XisWellFormed (c.bytes.data(), c.bytes.size()), c.malformedAt == wellFormed) << c.what;
    }

    EXPECT_EQ (XUTF8Text::XfindMalformedByte (nullptr, 0), 0u);
}

TEST (XUTF8Text, RepairsEachMalformedSequenceToOneReplacementCharacter)
{
    const struct { const char* what; std::string bytes; std::string repaired; } cases[] = {
        { "well-formed stays",         "a\xC2\xA9z",                 "a\xC2\xA9z" },
        { "cut at the end",            "<a>\xE2\x82",                "<a>" + fffd },
        { "cut before ascii",          "\xE2\x82x",                  fffd + "x" },
        // The framework's own four bytes for a character above U+10FFFF.
        { "beyond U+10FFFF as stored", "a\xF0\x8D\xB2\xB8z",         "a" + fffd + "z" },
        { "lead FF with continuations", "\xFF\x80\x80\x80!",         fffd + "!" },
        { "surrogate",                 "\xED\xA0\x80",               fffd },
        { "two stray continuations",   "\x80\xBF",                   fffd + fffd },
        { "overlong dot dot",          "\xC0\xAE\xC0\xAE/",          fffd + fffd + "/" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (uTF8TextBytesOf (XUTF8Text::XrepairedText (c.bytes.data(), c.bytes.size())), c.repaired) << c.what;

        const auto held = heldBytes (c.bytes);
        ASSERT_EQ (uTF8TextBytesOf (held), c.bytes) << c.what;
        EXPECT_EQ (uTF8TextBytesOf (XUTF8Text::XrepairedText (held)), c.repaired) << c.what;
        EXPECT_EQ (XUTF8Text::XisWellFormed (held), c.bytes == c.repaired) << c.what;
    }
}

TEST (XUTF8Text, CountsTheBytesAStringHoldsWhereTheFrameworkCountsFewer)
{
    // "&#12639416;" read by juce::XmlDocument: four bytes held, three counted.
    auto element = juce::parseXML ("<a v=\"&#12639416;\"/>");
    ASSERT_NE (element, nullptr);
    const auto text = element->getStringAttribute ("v");

    EXPECT_EQ (XUTF8Text::XgetStoredByteCount (text), 4u);
    EXPECT_FALSE (XUTF8Text::XisWellFormed (text));
    EXPECT_EQ (uTF8TextBytesOf (XUTF8Text::XrepairedText (text)), fffd);
}
