/*
 * Decides under a lock whether a repeated line is due, then writes it once the lock is released.
 */
#include "XOncePerSecondLog.h"

#include "XLogger.h"

void XOncePerSecondLog::Xlog (const juce::String& text)
{
    // This 32-bit millisecond counter wraps to zero after about 49.7 days.
    const auto line = XlineAt (text, juce::Time::getMillisecondCounter());

    if (line.isNotEmpty())
        XLogger::Xlog (level, line);
}

juce::String XOncePerSecondLog::XlineAt (const juce::String& text, juce::uint32 nowMs)
{
    const juce::ScopedLock sl (lock);
    juce::uint64 leftOut = 0;

    if (! limit.XadmitLine (nowMs, leftOut))
        return {};

    return text + XLogOncePerSecond::XleftOutText (leftOut);
}
