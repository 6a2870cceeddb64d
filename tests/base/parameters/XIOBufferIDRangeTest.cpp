#include <base/parameters/XIOBufferIDRange.h>

#include <gtest/gtest.h>

TEST (XIOBufferIDRange, BlockIsHalfOpenAndCutBelow0xFFFF)
{
    const struct { juce::uint32 first, count, expectedFirst, expectedEnd; } cases[] =
    {
        { 5,       3,      5,      8 },
        { 5,       0,      5,      5 },         // no ids: empty, not 5 to 0xFFFF
        { 0xFFF0,  0x100,  0xFFF0, 0xFFFF },    // never reaches the "no id" value
        { 0x1FFFE, 2,      0xFFFF, 0xFFFF },
    };

    for (auto& c : cases)
    {
        XIOBufferIDRange range;
        range.XsetRange (c.first, c.count);
        EXPECT_EQ (range.XgetFirst(), c.expectedFirst);
        EXPECT_EQ (range.XgetEnd(), c.expectedEnd);
    }
}

TEST (XIOBufferIDRange, TakesLowestFreeAndReusesReleased)
{
    XIOBufferIDRange range;
    range.XsetRange (10, 3);

    EXPECT_EQ (range.XtakeLowestFree(), 10);
    EXPECT_EQ (range.XtakeLowestFree(), 11);
    EXPECT_EQ (range.XfindLowestFree(), 12);
    EXPECT_EQ (range.XtakeLowestFree(), 12);
    EXPECT_EQ (range.XtakeLowestFree(), XIOBufferIDRange::C_noID);

    range.Xrelease (11);
    EXPECT_FALSE (range.XisUsed (11));
    EXPECT_EQ (range.XtakeLowestFree(), 11);
    EXPECT_TRUE (range.XisUsed (11));
}
