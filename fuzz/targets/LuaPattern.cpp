// The pattern matcher of the Lua sandbox over a pattern and a subject from a
// driver script, which may come from outside: every start position is tried
// as find does, under a step budget. Whatever the pattern, the matcher must
// stay within both texts, end within its budget (give or take one check),
// and report matches and captures that lie inside the subject.
//
// Input: the pattern, a 0xFF byte, then the subject.

#include "XFuzzTarget.h"

#include <lua/XLuaPatternMatcher.h>

#include <cstring>

namespace
{
    struct XFuzzMeter final : XLuaPatternMatcher::XWorkMeter
    {
        const char* XspendSteps (int steps) override
        {
            spent += steps;
            return spent > C_budget ? "out of steps" : nullptr;
        }

        static constexpr long long C_budget = 200000;
        long long spent = 0;
    };

    void xLuaPatternCheckMatch (const XLuaPatternMatcher& matcher, size_t start, size_t end, size_t subjectLength)
    {
        XfuzzCheck (start <= end && end <= subjectLength, "a match outside the subject");

        for (int i = 0; i < matcher.XgetCaptureCount(); ++i)
        {
            XfuzzCheck (i < XLuaPatternMatcher::C_maxCaptures, "more captures than the limit");

            if (matcher.XisUnfinished (i))
                continue;

            const auto& capture = matcher.XgetCapture (i);

            if (capture.length == XLuaPatternMatcher::C_position)
                XfuzzCheck (capture.start <= subjectLength, "a position capture outside the subject");
            else
                XfuzzCheck (capture.length >= 0 && capture.start + (size_t) capture.length <= subjectLength,
                            "a capture outside the subject");
        }
    }
}

KAVREL_FUZZ_TARGET (LuaPattern)
{
    XFuzzInput input (data, size);
    const auto pattern = input.takeUntil (0xFF);
    const auto subject = input.takeRest();

    const auto* p = static_cast<const char*> (pattern.getData());
    const auto* s = static_cast<const char*> (subject.getData());
    XFuzzMeter meter;

    XLuaPatternMatcher matcher (s, subject.getSize(), p, pattern.getSize(), &meter);
    const bool anchored = pattern.getSize() > 0 && p[0] == '^';

    for (size_t start = 0; start <= subject.getSize(); ++start)
    {
        size_t end = 0;
        const auto outcome = matcher.XmatchAt (anchored ? 1 : 0, start, end);

        if (outcome == XLuaPatternMatcher::XOutcome::failed)
        {
            XfuzzCheck (matcher.XgetError() != nullptr, "a failure without its text");
            break;
        }

        if (outcome == XLuaPatternMatcher::XOutcome::matched)
            xLuaPatternCheckMatch (matcher, start, end, subject.getSize());

        if (anchored)
            break;
    }

    // A balanced match counts the bytes it passed in one go, and reading a set
    // its bytes, so the last count may be as long as the subject or the pattern.
    XfuzzCheck (meter.spent <= XFuzzMeter::C_budget + XLuaPatternMatcher::C_stepsPerCheck + (long long) subject.getSize()
                                   + (long long) pattern.getSize() + 1,
                "work past the budget");

    XFuzzMeter plainMeter;
    XLuaPatternMatcher plain (s, subject.getSize(), p, pattern.getSize(), &plainMeter);
    size_t found = 0;

    if (plain.XfindPlain (0, found) == XLuaPatternMatcher::XOutcome::matched && pattern.getSize() > 0)
        XfuzzCheck (found + pattern.getSize() <= subject.getSize()
                        && std::memcmp (s + found, p, pattern.getSize()) == 0, "a plain find that does not match");

    return 0;
}
