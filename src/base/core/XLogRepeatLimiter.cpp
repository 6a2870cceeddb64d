#include "XLogRepeatLimiter.h"

std::atomic<bool> XLogRepeatLimiter::C_enabled { true };

namespace
{
    // A summary quotes this much of the lines it stands for.
    constexpr int xLogRepeatSampleLength = 200;
}

bool XLogRepeatLimiter::XadmitLine (const juce::String& text, int level, juce::uint32 nowMs,
                                    std::vector<XSummary>& summaries)
{
    // Windows that have ended give their summaries and are forgotten.
    for (auto i = kinds.begin(); i != kinds.end();)
    {
        if (nowMs - i->second.windowStart < C_windowMs)
        {
            ++i;
            continue;
        }

        if (i->second.leftOut > 0)
            summaries.push_back ({ i->second.level, XsummaryText (i->second.sample, i->second.leftOut) });

        i = kinds.erase (i);
    }

    auto key = xkindOf (text);

    // Kinds beyond the limit share the empty key, which no line has.
    if ((int) kinds.size() >= C_maxKinds && kinds.find (key) == kinds.end())
        key = {};

    auto found = kinds.find (key);

    if (found == kinds.end())
    {
        XKind kind;
        kind.windowStart = nowMs;
        found = kinds.emplace (key, kind).first;
    }

    auto& kind = found->second;

    if (kind.written < C_linesPerWindow)
    {
        ++kind.written;
        return true;
    }

    ++kind.leftOut;
    kind.level = level;
    kind.sample = text;
    return false;
}

juce::String XLogRepeatLimiter::XsummaryText (const juce::String& sample, int count)
{
    const auto quoted = sample.length() > xLogRepeatSampleLength ? sample.substring (0, xLogRepeatSampleLength) + " ..."
                                                                   : sample;
    return quoted + " [repeated " + juce::String (count) + " more times within a second, not written]";
}

juce::String XLogRepeatLimiter::xkindOf (const juce::String& text)
{
    juce::String kind;
    kind.preallocateBytes ((size_t) C_kindLength);
    bool inDigits = false;
    int taken = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty() && taken < C_kindLength; ++taken)
    {
        const auto c = p.getAndAdvance();
        const bool digit = c >= '0' && c <= '9';

        if (! (digit && inDigits))
            kind += digit ? (juce::juce_wchar) '#' : c;

        inDigits = digit;
    }

    // The empty key stands for the kinds beyond the limit.
    return kind.isEmpty() ? juce::String (" ") : kind;
}
