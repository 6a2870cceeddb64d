#include <base/core/XLogOncePerSecond.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

TEST (XLogOncePerSecond, OneLineASecondTellsHowManyWereLeftOutBeforeIt)
{
    // Times in ms from a start just short of the counter's wrap, which the
    // second must not notice; whether each line is written, and the count
    // it carries.
    const juce::uint32 start = 0xFFFFFF00u;
    const struct { juce::uint32 at; bool written; juce::uint64 leftOut; } steps[] = {
        { 0, true, 0 }, { 0, false, 0 }, { 500, false, 0 }, { 999, false, 0 },
        { 1000, true, 3 }, { 1999, false, 0 }, { 5000, true, 1 }, { 5001, false, 0 },
    };

    XLogOncePerSecond limit {};

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.at);
        juce::uint64 leftOut = 99;
        EXPECT_EQ (limit.XadmitLine (start + step.at, leftOut), step.written);

        if (step.written)
        {
            EXPECT_EQ (leftOut, step.leftOut);
        }
    }

    EXPECT_EQ (XLogOncePerSecond::XleftOutText (0), "");
    EXPECT_EQ (XLogOncePerSecond::XleftOutText (41), " (and 41 more since the last of these lines)");

    // Through the log: the first line, and none within its second.
    XLogCapture log (XLOG_WARNING);
    XLogOncePerSecond logged {};

    for (int i = 0; i < 100; ++i)
        logged.Xlog (XLOG_WARNING, "flooded by sender " + juce::String::charToString ((juce::juce_wchar) ('a' + i % 26)));

    juce::StringArray lines;
    lines.addLines (log.text());
    int written = 0;

    for (const auto& line : lines)
        written += line.contains ("flooded by sender") ? 1 : 0;

    EXPECT_EQ (written, 1) << log.text();
}
