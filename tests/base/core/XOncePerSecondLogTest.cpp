/*
 * Passes made-up millisecond times to XlineAt, so nothing sleeps, and expects an empty string for
 * a line held back.
 */
#include <base/core/XOncePerSecondLog.h>

#include <gtest/gtest.h>

TEST (XOncePerSecondLog, WritesOneLineASecondAndCountsThoseLeftOutInTheNext)
{
    XOncePerSecondLog log;

    // A flood over three seconds: one line a second, each naming those left out before it.
    const struct { juce::uint32 atMs; const char* written; } rows[] = {
        { 5000, "refused" },
        { 5001, "" },
        { 5500, "" },
        { 5999, "" },
        { 6000, "refused (and 3 more since the last of these lines)" },
        { 6999, "" },
        { 9000, "refused (and 1 more since the last of these lines)" },
        { 12000, "refused" },
    };

    // Order matters, since the rows share one log: 9000 counts only the call at 6999, the line at
    // 6000 having reported the earlier three.
    for (const auto& row : rows)
        EXPECT_EQ (log.XlineAt ("refused", row.atMs), row.written) << row.atMs;
}

TEST (XOncePerSecondLog, AMillisecondCounterThatWrapsStillCountsTheSecond)
{
    XOncePerSecondLog log;
    EXPECT_EQ (log.XlineAt ("refused", 0xFFFFFE00u), "refused");
    // 512 ms before the wrap plus 256 after it is 768, under a second.
    EXPECT_EQ (log.XlineAt ("refused", 0x00000100u), "");
    // 512 + 768 = 1280 ms since the written line.
    EXPECT_EQ (log.XlineAt ("refused", 0x00000300u), "refused (and 1 more since the last of these lines)");
}
