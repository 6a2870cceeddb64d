#pragma once

#include "XLogOncePerSecond.h"

#include <juce_core/juce_core.h>

//==============================================================================
/**
    XLogOncePerSecond for a kind of line that several threads write (a limit
    refusing again and again, on whichever thread met it), at one level: at
    most one line a second, the next one written ending with
    " (and N more since the last of these lines)".

    Any thread.
*/
class XOncePerSecondLog
{
public:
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
    XLogOncePerSecond limit;
};
