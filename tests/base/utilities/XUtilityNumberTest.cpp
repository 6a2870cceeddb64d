#include <base/utilities/XUtility.h>
#include <base/utilities/XUtilityUTF8.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (XUtilityNumber, DecimalReadersFollowAtoiAndStrtoull)
{
    constexpr auto int64Max = std::numeric_limits<juce::int64>::max();
    constexpr auto int64Min = std::numeric_limits<juce::int64>::min();
    constexpr auto uint64Max = std::numeric_limits<juce::uint64>::max();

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
    EXPECT_EQ (XUtility::XsaturateToInt (std::nan ("")), 0);
}

TEST (XUtilityNumber, DoubleReaderSurvivesExponentsOfAnyLength)
{
    // juce::String::getDoubleValue overflows an int on "1e9999999999". The
    // reader gives the value the text means where a double can hold it, and
    // otherwise infinity (too large) or zero (too small), signed as written.
    constexpr auto inf = std::numeric_limits<double>::infinity();

    const struct { const char* text; double value; } cases[] = {
        { "1e9999999999",                  inf },
        { "-1e9999999999",                 -inf },
        { "  +7.5E+00000000000000000099999", inf },
        { "1e-9999999999",                 0.0 },
        { "-1e-9999999999",                -0.0 },
        { "0e9999999999",                  0.0 },
        { "0e400",                         0.0 },       // the framework's own reader says infinity
        { "-0.0e-99999",                   -0.0 },
        { "1e308",                         1e308 },
        { "1e400",                         inf },
        { "2.5e-3xyz",                     0.0025 },
        { "12",                            12.0 },
        { "1e5",                           1e5 },
        { "1e+00005",                      1e5 },
        { "abc1e99999",                    0.0 },
        { "e99999999999",                  0.0 },
        { "inf",                           inf },
        { "",                              0.0 },
    };

    for (const auto& c : cases)
    {
        const auto value = XUtility::XparseDouble (c.text);
        EXPECT_EQ (value, c.value) << c.text;
        EXPECT_EQ (std::signbit (value), std::signbit (c.value)) << c.text;
    }

    // A long exponent that a long mantissa brings back into range is read as
    // the number it is.
    const auto shifted = "0." + juce::String::repeatedString ("0", 20000) + "1e20005";
    EXPECT_DOUBLE_EQ (XUtility::XparseDouble (shifted), 1e4);
    EXPECT_DOUBLE_EQ (XUtility::XparseDouble ("1" + juce::String::repeatedString ("0", 20000) + "e-20002"), 0.01);
    EXPECT_TRUE (std::isnan (XUtility::XparseDouble ("nan")));
}

TEST (XUtilityNumber, InPlaceReadersAgreeWithTheTextReaders)
{
    // The current-value reads convert device values in place; they must read
    // every text exactly as the text readers do.
    const char* const texts[] = {
        "", "abc", "  42xyz", "\t-7", "+15", "- 5", "2147483648", "-2147483649", "-2147483648",
        "99999999999999999999999", "1", "0", "10", " 1", "1e9999999999", "-1e-9999999999", "0e400",
        "-0.0e-99999", "1e308", "2.5e-3xyz", "-12.375", "inf", "-inf", "nan", ".5", "5.", "1.7976931348623157e308",
        "0.000000000000000000000000000000000000000000123456789012345678901234567890123",
        "12345678901234567890123456789012345678901234567890e-30"
    };

    const KavrelValueDataType types[] = { XVALUE_TYPE_INT, XVALUE_TYPE_BOOL, XVALUE_TYPE_DOUBLE, XVALUE_TYPE_TEXT, XVALUE_TYPE_BINARY };

    for (auto* text : texts)
    {
        const juce::String asText (text);
        const juce::CharPointer_UTF8 inPlace (text);

        EXPECT_EQ (XUtilityUTF8::XatoiUTF8 (inPlace), XUtility::XatoiText (asText)) << text;

        const auto a = XUtilityUTF8::XparseDoubleUTF8 (inPlace), b = XUtility::XparseDouble (asText);
        EXPECT_TRUE ((std::isnan (a) && std::isnan (b)) || (a == b && std::signbit (a) == std::signbit (b))) << text;

        for (auto type : types)
        {
            juce::var fromText, fromBytes;
            XUtility::XconvertStringToVarDataValue (fromText, type, asText);
            XUtilityUTF8::XconvertUTF8ToVarDataValue (fromBytes, type, inPlace);

            // The framework compares doubles with a tolerance, which infinity
            // and NaN do not meet.
            if (type == XVALUE_TYPE_DOUBLE)
                EXPECT_TRUE (fromBytes.isDouble() && (((double) fromText == (double) fromBytes)
                                                      || (std::isnan ((double) fromText) && std::isnan ((double) fromBytes)))) << text;
            else
                EXPECT_TRUE (fromText.equalsWithSameType (fromBytes)) << text << " type " << (int) type;
        }
    }
}
