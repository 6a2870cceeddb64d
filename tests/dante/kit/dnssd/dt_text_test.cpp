/*
 * Checks the small text helpers: bounded joining, printing of wide characters, splitting into
 * words and reading hex digits. Each test uses local buffers only and shares no state with the
 * others. The cases lie mostly at the edges, such as full buffers, missing terminators, odd digits
 * and wrong separators.
 */
#include <dante/kit/dnssd/dt_text.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    using Bytes = std::vector<std::uint8_t>;
}

TEST (DtText, BoundedConcatenation)
{
    char text[10] = "ab";
    // Returns the length the whole text would have, 2 + 4 + 5 = 11, while the buffer keeps 9
    // characters and the terminator. A result not below the size therefore means that text was
    // cut.
    EXPECT_EQ (aud_strl_concat (text, sizeof (text), "cdef", "ghijk", nullptr), 11u);
    EXPECT_STREQ (text, "abcdefghi");

    char exact[8] = "ab";
    EXPECT_EQ (aud_strl_concat (exact, sizeof (exact), "cde", "f", nullptr), 6u);
    EXPECT_STREQ (exact, "abcdef");

    // Without a terminator inside the given size there is no end to append to: the result is 0 and
    // nothing is written.
    char unterminated[4] = { 'w', 'x', 'y', 'z' };
    EXPECT_EQ (aud_strl_concat (unterminated, sizeof (unterminated), "a", nullptr), 0u);
    EXPECT_EQ (std::memcmp (unterminated, "wxyz", 4), 0);
}

TEST (DtText, WideTextAsAsciiOrHex)
{
    // The size includes the terminator, so 3 leaves room for "AB". One character outside ASCII
    // turns the whole text into hex, at least four digits each with spaces between, and size 7
    // cuts that to the six characters "0041 0".
    const struct { std::vector<wchar_t> text; size_t size; const char* expected; } cases[] =
    {
        { { 0x41, 0x42, 0 },        16, "AB" },
        { { 0x41, 0x42, 0x43, 0 },  3,  "AB" },
        { { 0x41, 0xE9, 0 },        16, "0041 00e9" },
        { { 0x41, 0xE9, 0 },        7,  "0041 0" },
        { { 0x1F600, 0 },           16, "1f600" },
        { { 0 },                    16, "" }
    };

    for (const auto& c : cases)
    {
        char buffer[32];
        // Filled with 'z' so that a missing terminator would show up in the comparison.
        std::memset (buffer, 'z', sizeof (buffer));
        aud_wchar_print_to_ascii_or_hex (c.text.data(), buffer, c.size);
        EXPECT_STREQ (buffer, c.expected);
    }

    char buffer[4] = "xyz";
    aud_wchar_print_to_ascii_or_hex (nullptr, buffer, sizeof (buffer));
    EXPECT_STREQ (buffer, "");
    aud_wchar_print_to_ascii_or_hex (L"A", buffer, 0);
    EXPECT_STREQ (buffer, "");
}

TEST (DtText, WordsWhitespaceAndPrefixes)
{
    char line[] = "  ab cd";
    char* rest = nullptr;
    EXPECT_STREQ (dt_get_next_word (line, &rest), "ab");
    EXPECT_STREQ (rest, "cd");
    // The rest can be fed straight back in as the next text; after the last word it points to the
    // terminator.
    EXPECT_STREQ (dt_get_next_word (rest, &rest), "cd");
    EXPECT_EQ (*rest, '\0');

    char spaces[] = " \t\r\n ";
    // Text of nothing but whitespace gives null and not an empty word.
    EXPECT_EQ (dt_get_next_word (spaces, &rest), nullptr);

    EXPECT_STREQ (dt_str_skip_whitespace ("\t x y"), "x y");
    EXPECT_EQ (dt_str_skip_whitespace_char ("  "), '\0');
    EXPECT_EQ (dt_str_skip_whitespace_char (" \vq"), 'q');
    EXPECT_STREQ (dt_str_skip_non_whitespace ("abc def"), " def");

    EXPECT_STREQ (dt_str_match_prefix ("m=audio", "m="), "audio");
    EXPECT_STREQ (dt_str_match_prefix ("m=audio", ""), "m=audio");
    EXPECT_EQ (dt_str_match_prefix ("m", "m="), nullptr);
}

TEST (DtText, HexToBytes)
{
    // Input that ends early is filled up with zeros and counts as n bytes; a lone last digit
    // becomes the high half, so "0A1" gives 0A 10. A character that is no hex digit stops the
    // reading, and the result is the number of whole bytes before it.
    const struct { const char* hex; size_t n; size_t result; Bytes bytes; } cases[] =
    {
        { "0A1b",   4, 4, { 0x0A, 0x1B, 0x00, 0x00 } },
        { "0A1",    4, 4, { 0x0A, 0x10, 0x00, 0x00 } },
        { "0A1x",   4, 1, { 0x0A } },
        { "x",      4, 0, {} },
        { "ffEE00", 2, 2, { 0xFF, 0xEE } },
        { "",       2, 2, { 0x00, 0x00 } },
        { "12",     0, 0, {} }
    };

    for (const auto& c : cases)
    {
        // One byte more than n, preset to 0x55, to catch a write past the end.
        Bytes out (c.n + 1, 0x55);
        EXPECT_EQ (dt_hex_to_bytes (c.hex, out.data(), c.n), c.result) << c.hex;
        EXPECT_EQ (Bytes (out.begin(), out.begin() + (long) c.bytes.size()), c.bytes) << c.hex;
        EXPECT_EQ (out[c.n], 0x55) << c.hex << ": written past n";
    }
}

TEST (DtText, HexWithSeparators)
{
    Bytes out (8, 0);
    EXPECT_EQ (dt_hex_to_bytes_with_separator ("00-1d-c1-ff-fe-12-34-56", out.data(), 8, '-'), 8u);
    EXPECT_EQ (out, (Bytes { 0x00, 0x1D, 0xC1, 0xFF, 0xFE, 0x12, 0x34, 0x56 }));

    // The wrong separator after the first byte ends the reading, so only that byte counts.
    EXPECT_EQ (dt_hex_to_bytes_with_separator ("00:1d-c1", out.data(), 8, '-'), 1u);
    EXPECT_EQ (dt_hex_to_bytes_with_separator ("00-1d", out.data(), 8, '-'), 2u);
    // Here the separator is due after every two bytes, and the last group may be shorter. In the
    // last case below it is missing after 0011, so the result is 2.
    EXPECT_EQ (dt_hex_to_bytes_with_periodic_separator ("0011:2233:44", out.data(), 5, ':', 2), 5u);
    EXPECT_EQ (out[4], 0x44);
    EXPECT_EQ (dt_hex_to_bytes_with_periodic_separator ("00112233", out.data(), 4, ':', 2), 2u);
}
