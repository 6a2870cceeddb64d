/*
 * Thins a repeating line to one a second: Xlog asks XadmitLine, which counts each refusal and
 * hands the count to the next admitted line.
 */
#include "XLogOncePerSecond.h"

#include "XLogger.h"

bool XLogOncePerSecond::XadmitLine (juce::uint32 nowMs, juce::uint64& leftOut) noexcept
{
    // The counter wraps after 49 days: the difference still reads right.
    if (written && nowMs - lastMs < 1000u)
    {
        // lastMs stays put, so a steady flood still gets through: after a line at 5000, those at
        // 5400 and 5999 are counted and one at 6000 is admitted with leftOut 2.
        ++unlogged;
        return false;
    }

    leftOut = unlogged;
    unlogged = 0;
    lastMs = nowMs;
    written = true;
    return true;
}

void XLogOncePerSecond::Xlog (XLogLevel level, const juce::String& text)
{
    Xlog (level, text, juce::Time::getMillisecondCounter());
}

void XLogOncePerSecond::Xlog (XLogLevel level, const juce::String& text, juce::uint32 nowMs)
{
    juce::uint64 leftOut = 0;

    if (XadmitLine (nowMs, leftOut))
        XLogger::Xlog (level, text + XleftOutText (leftOut));
}

juce::String XLogOncePerSecond::XleftOutText (juce::uint64 leftOut)
{
    return leftOut > 0 ? " (and " + juce::String (leftOut) + " more since the last of these lines)" : juce::String();
}
