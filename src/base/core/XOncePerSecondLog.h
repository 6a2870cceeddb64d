#pragma once

#include "KavrelTypes.h"

#include <juce_core/juce_core.h>

//==============================================================================
/**
    One kind of log line that a flood could repeat (a limit refusing again and
    again): at most one line is written a second; the lines left out
    meanwhile are counted, and the next line written ends with
    " (and N more since the last of these lines)".

    Any thread.
*/
class XOncePerSecondLog
{
public:
    static constexpr juce::uint32 C_periodMs = 1000;

    explicit XOncePerSecondLog (XLogLevel logLevel = XLOG_ERROR) : level (logLevel) {}

    /** Writes text now, with the count of those left out since the last line
        written, or counts it when a line was written less than a second ago. */
    void Xlog (const juce::String& text);

    /** As Xlog, at the time nowMs (a millisecond counter); the line that
        would be written, or an empty text when it is counted. */
    juce::String XlineAt (const juce::String& text, juce::uint32 nowMs);

private:
    const XLogLevel level;
    juce::CriticalSection lock;
    bool written = false;
    juce::uint32 lastWrittenMs = 0;
    int leftOut = 0;
};
