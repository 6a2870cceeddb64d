#include "XOncePerSecondLog.h"

#include "XLogger.h"

void XOncePerSecondLog::Xlog (const juce::String& text)
{
    const auto line = XlineAt (text, juce::Time::getMillisecondCounter());

    if (line.isNotEmpty())
        XLogger::Xlog (level, line);
}

juce::String XOncePerSecondLog::XlineAt (const juce::String& text, juce::uint32 nowMs)
{
    const juce::ScopedLock sl (lock);

    // The counter wraps after 49 days; the difference still tells the time since.
    if (written && nowMs - lastWrittenMs < C_periodMs)
    {
        ++leftOut;
        return {};
    }

    auto line = text;

    if (leftOut > 0)
        line << " (and " << leftOut << " more since the last of these lines)";

    written = true;
    lastWrittenMs = nowMs;
    leftOut = 0;
    return line;
}
