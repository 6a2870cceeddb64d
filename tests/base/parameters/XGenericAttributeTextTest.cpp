// Typed attribute values read from what a user types and shown back.

#include <base/parameters/XGenericAttributeText.h>

#include <gtest/gtest.h>

namespace
{
    struct XAttributeCase
    {
        int kind;
        const char* typed;
        XGenericAttributeText::Outcome outcome;
        const char* shown;
    };

    juce::String xAttributeRoundTrip (int kind, const juce::String& typed, XGenericAttributeText::Outcome& outcome)
    {
        juce::MemoryBlock bytes;
        outcome = XGenericAttributeText::Xparse (kind, typed, bytes);
        return XGenericAttributeText::Xformat (kind, bytes.getData(), bytes.getSize());
    }
}

TEST (XGenericAttributeText, EveryKindReadsAndShowsItsValues)
{
    using O = XGenericAttributeText::Outcome;
    const XAttributeCase cases[] = {
        { 1, "1 ff 100", O::XSTORED, "01 ff 00" },
        { 1, "0x1F", O::XSTORED, "1f" },
        { 1, "01  02", O::XSTORED, "01 00 02" },
        { 1, "01 02 ", O::XSTORED, "01 02 00" },
        { 1, " ", O::XSTORED, "00 00" },
        { 1, "", O::XNOTHING, "" },
        { 2, "255", O::XSTORED, "255" },
        { 2, "300", O::XOUT_OF_RANGE, "" },
        { 2, "-1", O::XOUT_OF_RANGE, "" },
        { 2, "  12abc", O::XSTORED, "12" },
        { 2, "abc", O::XSTORED, "0" },
        { 3, "65535", O::XSTORED, "65535" },
        { 4, "4294967295", O::XSTORED, "4294967295" },
        { 5, "18446744073709551615", O::XSTORED, "18446744073709551615" },
        { 5, "18446744073709551616", O::XOUT_OF_RANGE, "" },
        { 6, "-128", O::XSTORED, "-128" },
        { 6, "200", O::XOUT_OF_RANGE, "" },
        { 7, "-32769", O::XOUT_OF_RANGE, "" },
        { 8, "-2147483648", O::XSTORED, "-2147483648" },
        { 9, "-9223372036854775808", O::XSTORED, "-9223372036854775808" },
        { 9, "9223372036854775808", O::XOUT_OF_RANGE, "" },
        { 10, "0.1", O::XSTORED, "0.1" },
        { 10, "1e6", O::XSTORED, "1e+06" },
        { 10, "x", O::XSTORED, "0" },
        { 11, "2", O::XSTORED, "1" },
        { 11, "none", O::XSTORED, "0" },
        { 12, "Stage \xc3\xa4", O::XSTORED, "Stage \xc3\xa4" },
        { 13, "0.1", O::XSTORED, "0.1" },
        { 0, "5", O::XNOTHING, "" },
    };

    for (auto& c : cases)
    {
        O outcome;
        const auto shown = xAttributeRoundTrip (c.kind, juce::String::fromUTF8 (c.typed), outcome);
        EXPECT_EQ (outcome, c.outcome) << c.kind << " " << c.typed;
        EXPECT_EQ (shown, juce::String::fromUTF8 (c.shown)) << c.kind << " " << c.typed;
    }
}

TEST (XGenericAttributeText, ALengthThatDoesNotFitShowsNothing)
{
    const juce::uint8 bytes[3] = { 1, 2, 3 };
    EXPECT_EQ (XGenericAttributeText::Xformat (3, bytes, 3), "");
    EXPECT_EQ (XGenericAttributeText::Xformat (14, bytes, 1), "");
    EXPECT_EQ (XGenericAttributeText::Xformat (12, "\xc3", 1), juce::String::fromUTF8 ("\xef\xbf\xbd"));
}
