#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <vector>

//==============================================================================
/**
    Keeps a flood of like log lines (a burst of bad datagrams, a driver failing
    on every tick) from filling the log: of the lines of one kind, at most
    C_linesPerWindow are written per C_windowMs; the rest are counted, and
    when their window has ended one summary line says how many were left out.

    Lines are of one kind when they read alike with every run of digits taken
    as the same, over their first C_kindLength characters. At most
    C_maxKinds kinds are followed at a time; lines of further kinds share one
    count.

    The summaries come out with the next line admitted after their window,
    whatever its kind. Pure: the caller gives the time and holds the lock.
*/
class XLogRepeatLimiter
{
public:
    static constexpr int C_linesPerWindow = 10;
    static constexpr juce::uint32 C_windowMs = 1000;
    static constexpr int C_kindLength = 120;
    static constexpr int C_maxKinds = 256;

    /** Whether the log limits its lines (on at start); tests that count the
        lines of a long table switch it off for their time. */
    static std::atomic<bool> C_enabled;

    /** A summary to be written: the level and the text of the lines it stands for. */
    struct XSummary
    {
        int level = 0;
        juce::String text;
    };

    /** Whether a line of text at level may be written at nowMs (a millisecond
        counter). Summaries of windows ended by now are appended to summaries,
        to be written before the line. */
    bool XadmitLine (const juce::String& text, int level, juce::uint32 nowMs, std::vector<XSummary>& summaries);

    /** Every count forgotten, no summary written. */
    void Xreset()                          { kinds.clear(); }

    /** The summary line of count lines like sample left out. */
    static juce::String XsummaryText (const juce::String& sample, int count);

private:
    struct XKind
    {
        juce::uint32 windowStart = 0;
        int written = 0;
        int leftOut = 0;
        int level = 0;
        juce::String sample;   ///< the last line left out
    };

    static juce::String xkindOf (const juce::String& text);

    std::map<juce::String, XKind> kinds;
};
