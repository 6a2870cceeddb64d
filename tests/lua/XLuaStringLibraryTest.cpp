#include "XLuaTestSupport.h"

#include <lua/XLuaPatternMatcher.h>
#include <lua/XLuaSandbox.h>

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <lua.hpp>

#include <memory>
#include <string>

namespace
{
    // Runs one probe over a subject, a pattern and a replacement and writes
    // every result and error of find, match, gmatch and gsub as one text.
    constexpr const char* xStringProbe = R"lua(
        local function show (...)
            local t = table.pack (...)
            local out = {}
            for i = 1, t.n do out[#out + 1] = type (t[i]) .. ':' .. tostring (t[i]) end
            return table.concat (out, ',')
        end
        local function collect (s, p)
            local all = {}
            for a, b in string.gmatch (s, p) do
                all[#all + 1] = show (a, b)
                if #all > 40 then break end
            end
            return table.concat (all, ';')
        end
        function probe (s, p, r, init)
            return table.concat ({
                show (pcall (string.find, s, p, init)),
                show (pcall (string.find, s, p, init, true)),
                show (pcall (string.match, s, p, init)),
                show (pcall (collect, s, p)),
                show (pcall (string.gsub, s, p, r)),
                show (pcall (string.gsub, s, p, r, 2)),
                show (pcall (string.gsub, s, p, function (a, b) if b then return a .. '|' .. tostring (b) end end)),
                show (pcall (string.gsub, s, p, { a = 'A', ['1'] = 1, b = false })),
                show (pcall (string.rep, s, init or 2, r)),
            }, '\n')
        end
    )lua";

    /** A state that runs the probe: Lua's own library, or a sandbox's. */
    struct XProbeState : XLuaComparedState
    {
        explicit XProbeState (bool sandboxed) : XLuaComparedState (sandboxed, XLuaSandbox::XLibraries::scriptBlock, xStringProbe) {}

        std::string run (const std::string& s, const std::string& p, const std::string& r, int init)
        {
            lua_getglobal (state, "probe");
            lua_pushlstring (state, s.data(), s.size());
            lua_pushlstring (state, p.data(), p.size());
            lua_pushlstring (state, r.data(), r.size());

            if (init != 0)
                lua_pushinteger (state, init);
            else
                lua_pushnil (state);

            if (lua_pcall (state, 4, 1, 0) != LUA_OK)
                return std::string ("probe failed: ") + lua_tostring (state, -1);

            size_t length = 0;
            const char* text = lua_tolstring (state, -1, &length);
            std::string result (text, length);
            lua_settop (state, 0);
            return result;
        }
    };

    /** Counts the steps it is given and refuses past a limit. */
    struct XCountingMeter final : XLuaPatternMatcher::XWorkMeter
    {
        const char* XspendSteps (int steps) override
        {
            spent += steps;
            return spent > limit ? "out of steps" : nullptr;
        }

        long long spent = 0;
        long long limit = 0;
    };
}

//==============================================================================
TEST (XLuaStringLibrary, MatchesAsLuaDoesForWrittenCases)
{
    const struct { const char* s; const char* p; const char* r; int init; } rows[] = {
        { "hello world", "o", "0", 0 },
        { "hello world", "(o)(r)", "%2%1", 0 },
        { "hello world", "^(h)(.-)o", "[%0]", 0 },
        { "hello world", "l+", "L", -5 },
        { "hello world", "%a+", "<%0>", 3 },
        { "key = value", "(%w+)%s*=%s*(%w+)", "%2=%1", 0 },
        { "f(a(b)c)d", "%b()", "X", 0 },
        { "THE (quick) fox", "%f[%a]%a+", "w", 0 },
        { "THE (quick) fox", "%f[%A]", "|", 0 },
        { "abcabc", "(abc)%1", "%1", 0 },
        { "abc", "()a()", "%1%2", 0 },
        { "abc", "", "-", 0 },
        { "abc", "x*", "-", 0 },
        { "a.b.c", ".", "%%", 0 },
        { "a.b.c", "%.", "%", 0 },
        { "abc", "%", "x", 0 },
        { "abc", "[a", "x", 0 },
        { "abc", "[]", "x", 0 },
        { "a]b", "[]]", "x", 0 },
        { "a-b", "[a-]", "x", 0 },
        { "a^b", "[%^b]", "x", 0 },
        { "abc", "(()", "x", 0 },
        { "abc", "a)", "x", 0 },
        { "abc", "%1", "x", 0 },
        { "abc", "(a)%2", "x", 0 },
        { "abc", "%b", "x", 0 },
        { "abc", "%fa", "x", 0 },
        { "abc", "(a)", "%9", 0 },
        { "abc", "(a", "x", 0 },
        { "a$b", "$b", "x", 0 },
        { "ab", "b$", "x", 0 },
        { "ab", "^", "x", 0 },
        { "aaa", "a-b", "x", 0 },
        { "aaab", "a-b", "x", 0 },
        { "aab", "a?a?b", "x", 0 },
        { "x", "x", "x", 9 },
        { "x", "x", "x", -9 },
        { "((((((((((((((((((((((((((((((((((a", "((((((((((((((((((((((((((((((((((a", "x", 0 },
    };

    XProbeState lua (false), sandbox (true);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::string (row.s) + " / " + row.p + " / " + row.r);
        EXPECT_EQ (sandbox.run (row.s, row.p, row.r, row.init), lua.run (row.s, row.p, row.r, row.init));
    }

    // Zero bytes inside subject and pattern.
    const std::string zeros ("a\0b\0a", 5);
    EXPECT_EQ (sandbox.run (zeros, std::string ("\0b", 2), "%0%0", 0), lua.run (zeros, std::string ("\0b", 2), "%0%0", 0));
    EXPECT_EQ (sandbox.run (zeros, std::string ("[\0]", 3), "z", 0), lua.run (zeros, std::string ("[\0]", 3), "z", 0));
}

TEST (XLuaStringLibrary, MatchesAsLuaDoesForGeneratedCases)
{
    // Short subjects and patterns keep Lua's own matcher quick too.
    static const char* const items[] = {
        "a", "b", "(", ")", ".", "%a", "%d", "%s", "%W", "[ab]", "[^a]", "[a-c]", "[%d.]", "*", "+", "-", "?",
        "^", "$", "%b()", "%f[%w]", "%1", "%2", "()", "%", "[", "%%", "%(", "x",
    };
    static const char subjectBytes[] = "ab(c) 1.a";
    static const char* const replacements[] = { "<%0>", "%1", "%2-%1", "%%", "%", "%x", "r" };

    XProbeState lua (false), sandbox (true);
    juce::Random random (94);
    int differences = 0;

    for (int n = 0; n < 3000 && differences < 5; ++n)
    {
        std::string subject, pattern;

        for (int i = random.nextInt (10); --i >= 0;)
            subject += subjectBytes[random.nextInt ((int) sizeof (subjectBytes) - 1)];

        for (int i = 1 + random.nextInt (6); --i >= 0;)
            pattern += items[random.nextInt ((int) (sizeof (items) / sizeof (items[0])))];

        const std::string replacement = replacements[random.nextInt ((int) (sizeof (replacements) / sizeof (replacements[0])))];
        const int init = random.nextInt (5) - 2;

        const auto expected = lua.run (subject, pattern, replacement, init);
        const auto got = sandbox.run (subject, pattern, replacement, init);

        if (got != expected)
        {
            ++differences;
            ADD_FAILURE() << "subject '" << subject << "' pattern '" << pattern << "' replacement '" << replacement
                          << "' init " << init << "\nLua:\n" << expected << "\nsandbox:\n" << got;
        }
    }
}

TEST (XLuaStringLibrary, ABalanceOfZeroBytesFindsNothingAtTheSubjectsEnd)
{
    // An empty subject may have no address at all; the end of the subject
    // reads as a zero byte, which must not open a balance.
    for (const std::string& pattern : { std::string ("%b\0(", 4), std::string ("%b\0\0", 4), std::string ("()%b\0)", 6) })
    {
        SCOPED_TRACE (pattern.size());
        XLuaPatternMatcher empty (nullptr, 0, pattern.data(), pattern.size(), nullptr);
        size_t end = 0;
        EXPECT_EQ (empty.XmatchAt (0, 0, end), XLuaPatternMatcher::XOutcome::noMatch);

        const std::string subject ("a(b)");
        XLuaPatternMatcher atEnd (subject.data(), subject.size(), pattern.data(), pattern.size(), nullptr);
        EXPECT_EQ (atEnd.XmatchAt (0, subject.size(), end), XLuaPatternMatcher::XOutcome::noMatch);
    }

    XProbeState lua (false), sandbox (true);
    EXPECT_EQ (sandbox.run ("", std::string ("%b\0(", 4), "x", 0), lua.run ("", std::string ("%b\0(", 4), "x", 0));
}

TEST (XLuaStringLibrary, TheMatcherHandsItsWorkToTheMeterAndStopsWhenRefused)
{
    const std::string subject (3000, 'a');
    std::string pattern;

    for (int i = 0; i < 12; ++i)
        pattern += ".-";

    pattern += "b";

    XCountingMeter meter;
    meter.limit = 5'000'000;
    XLuaPatternMatcher matcher (subject.data(), subject.size(), pattern.data(), pattern.size(), &meter);
    size_t end = 0;

    EXPECT_EQ (matcher.XmatchAt (0, 0, end), XLuaPatternMatcher::XOutcome::failed);
    EXPECT_TRUE (matcher.XwasRefused());
    EXPECT_STREQ (matcher.XgetError(), "out of steps");
    EXPECT_GT (meter.spent, meter.limit);
    EXPECT_LE (meter.spent, meter.limit + XLuaPatternMatcher::C_stepsPerCheck);

    // A plain search over a long run of one byte counts its compares.
    const std::string needle (std::string (1500, 'a') + "b");
    XCountingMeter plainMeter;
    plainMeter.limit = 10'000;
    XLuaPatternMatcher plain (subject.data(), subject.size(), needle.data(), needle.size(), &plainMeter);
    size_t found = 0;
    EXPECT_EQ (plain.XfindPlain (0, found), XLuaPatternMatcher::XOutcome::failed);
    EXPECT_TRUE (plain.XwasRefused());

    // A pattern error is no refusal.
    XLuaPatternMatcher malformed (subject.data(), subject.size(), "[a", 2, &meter);
    EXPECT_EQ (malformed.XmatchAt (0, 0, end), XLuaPatternMatcher::XOutcome::failed);
    EXPECT_FALSE (malformed.XwasRefused());
    EXPECT_STREQ (malformed.XgetError(), "malformed pattern (missing ']')");
}

TEST (XLuaStringLibrary, TheMatcherCountsTheBytesOfASetItReads)
{
    // Each byte tried against a set reads the set again: a set of 1600 bytes
    // costs a hundred steps a byte, not one.
    const std::string subject (1000, 'a');
    const std::string pattern = "[" + std::string (1600, 'b') + "a]*c";

    XCountingMeter meter;
    meter.limit = 1'000'000'000;
    XLuaPatternMatcher matcher (subject.data(), subject.size(), pattern.data(), pattern.size(), &meter);
    size_t end = 0;

    EXPECT_EQ (matcher.XmatchAt (0, 0, end), XLuaPatternMatcher::XOutcome::noMatch);
    EXPECT_GT (meter.spent, 100 * (long long) subject.size());
}
