#pragma once

#include "KavrelTypes.h"

#include <juce_core/juce_core.h>

//==============================================================================
/**
    One line a second of a kind that a flood repeats without end (an
    advertisement dropped, a datagram refused): the first is written, those
    within the second after it are counted, and the next one written says how
    many were left out before it ("... (and 41 more since the last of these
    lines)"). The log's own repeat limit (XLogRepeatLimiter) tells lines
    apart by their text, so lines that each name another sender or another
    advertisement pass it by the hundred a second.

    One object per kind of line. Not locked: the thread that owns it, or
    under its owner's lock. A zeroed object is a fresh one, so that it may
    lie in memory that the Dante kit's C-style objects clear.
*/
struct XLogOncePerSecond
{
    /** Whether a line may be written at nowMs (a millisecond counter, as
        juce::Time::getMillisecondCounter gives): when it may, leftOut is set
        to the lines left out since the last one written; otherwise this one
        is counted among them. */
    bool XadmitLine (juce::uint32 nowMs, juce::uint64& leftOut) noexcept;

    /** Writes text at level through XLogger, followed by the count of the
        lines left out before it, unless a line was written within the last
        second; then only counts it. */
    void Xlog (XLogLevel level, const juce::String& text);

    /** As Xlog, at nowMs (a millisecond counter of the caller's clock). */
    void Xlog (XLogLevel level, const juce::String& text, juce::uint32 nowMs);

    /** " (and N more since the last of these lines)"; empty for none. */
    static juce::String XleftOutText (juce::uint64 leftOut);

    juce::uint32 lastMs = 0;        ///< when the last line was written
    juce::uint64 unlogged = 0;      ///< the lines left out since
    bool written = false;           ///< whether a line was written yet
};
