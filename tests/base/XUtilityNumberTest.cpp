/*
 * Checks how number text and doubles become integers when the input is malformed or out of range.
 * One table drives the three text readers, so their differing limits show side by side; the
 * conversion from double is checked separately.
 */
#include <base/utilities/XUtility.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (XUtilityNumber, DecimalReadersFollowAtoiAndStrtoull)
{
    constexpr auto int64Max = std::numeric_limits<juce::int64>::max();
    constexpr auto int64Min = std::numeric_limits<juce::int64>::min();
    constexpr auto uint64Max = std::numeric_limits<juce::uint64>::max();

    // Reading skips leading blanks, takes one sign and stops at the first non-digit, so "- 5"
    // gives 0. Each reader clamps at its own limit: 9223372036854775808 is one too many for the
    // signed reader but fits the unsigned one. A negative wraps in the unsigned column, where -7
    // becomes 2^64 - 7.
    const struct { const char* text; int atoi; juce::int64 signed64; juce::uint64 unsigned64; } cases[] = {
        { "",                        0,          0,        0 },
        { "abc",                     0,          0,        0 },
        { "  42xyz",                 42,         42,       42 },
        { "\t-7",                    -7,         -7,       (juce::uint64) -7 },
        { "+15",                     15,         15,       15 },
        { "- 5",                     0,          0,        0 },
        { "2147483648",              2147483647, 2147483648LL, 2147483648ULL },
        { "-2147483649",             -2147483647 - 1, -2147483649LL, (juce::uint64) -2147483649LL },
        { "9223372036854775808",     2147483647, int64Max, 9223372036854775808ULL },
        { "-9223372036854775808",    -2147483647 - 1, int64Min, 9223372036854775808ULL },
        { "18446744073709551615",    2147483647, int64Max, uint64Max },
        { "99999999999999999999999", 2147483647, int64Max, uint64Max },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (XUtility::XatoiText (c.text), c.atoi) << c.text;
        EXPECT_EQ (XUtility::XparseInteger64 (c.text), c.signed64) << c.text;
        EXPECT_EQ (XUtility::XparseUnsigned64 (c.text), c.unsigned64) << c.text;
    }
}

TEST (XUtilityNumber, SaturatingConversionToInt)
{
    EXPECT_EQ (XUtility::XsaturateToInt (12.9), 12);
    EXPECT_EQ (XUtility::XsaturateToInt (-12.9), -12);
    EXPECT_EQ (XUtility::XsaturateToInt (1.0e12), std::numeric_limits<int>::max());
    EXPECT_EQ (XUtility::XsaturateToInt (-1.0e12), std::numeric_limits<int>::min());
    // NaN compares false with both limits, so it needs a result of its own.
    EXPECT_EQ (XUtility::XsaturateToInt (std::nan ("")), 0);
}
