#include "XLuaStringLibrary.h"

#include "XLuaPatternMatcher.h"
#include "XLuaSandbox.h"

#include <lua.hpp>

#include <cctype>
#include <climits>
#include <cstring>
#include <new>

/*  Lua reports errors by a long jump out of these functions: nothing they
    keep on the stack has a destructor (the matcher and the meter are
    trivially destructible), and a matcher's failure is raised only after
    the matcher has returned. */

namespace
{
    constexpr char xLuaStringEscape = '%';
    constexpr const char* xLuaStringSpecials = "^$*+?.([%-";

    // Bytes copied (by rep, or into gsub's result) count one step per this many.
    constexpr size_t xLuaStringBytesPerStep = 64;

    // A step of the matcher costs about as much as this many instructions.
    constexpr long long xLuaStringInstructionsPerMatcherStep = 8;

    /** Hands the matcher's steps to the sandbox of the state that runs it. */
    class XSandboxMeter final : public XLuaPatternMatcher::XWorkMeter
    {
    public:
        explicit XSandboxMeter (lua_State* s) noexcept : state (s) {}

        const char* XspendSteps (int steps) override
        {
            return XLuaSandbox::XspendWork (state, steps * xLuaStringInstructionsPerMatcherStep);
        }

        lua_State* state;
    };

    /** A position as Lua reads one: negative counts from the end. */
    lua_Integer xLuaStringPosition (lua_Integer position, size_t length)
    {
        if (position >= 0)
            return position;

        if (0u - (size_t) position > length)
            return 0;

        return (lua_Integer) length + position + 1;
    }

    bool xLuaStringHasSpecials (const char* pattern, size_t length)
    {
        for (size_t i = 0; i < length; ++i)
            if (pattern[i] != '\0' && std::strchr (xLuaStringSpecials, pattern[i]) != nullptr)
                return true;

        return false;
    }

    /** Raises the failure of a matcher call; never returns. */
    [[noreturn]] void xLuaStringRaise (lua_State* state, const XLuaPatternMatcher& matcher)
    {
        luaL_error (state, "%s", matcher.XgetError());
        __builtin_unreachable();
    }

    /** Pushes capture i of the match from start to end: the whole match for
        capture 0 of a pattern without captures. */
    void xLuaStringPushCapture (lua_State* state, const XLuaPatternMatcher& matcher, const char* subject, int i,
                                size_t start, size_t end)
    {
        if (i >= matcher.XgetCaptureCount())
        {
            if (i != 0)
                luaL_error (state, "invalid capture index %%%d", i + 1);

            lua_pushlstring (state, subject + start, end - start);
            return;
        }

        if (matcher.XisUnfinished (i))
            luaL_error (state, "unfinished capture");

        const auto& capture = matcher.XgetCapture (i);

        if (capture.length == XLuaPatternMatcher::C_position)
            lua_pushinteger (state, (lua_Integer) capture.start + 1);
        else
            lua_pushlstring (state, subject + capture.start, (size_t) capture.length);
    }

    /** Pushes every capture, or the whole match when there are none and
        wholeMatch is set; their number. */
    int xLuaStringPushCaptures (lua_State* state, const XLuaPatternMatcher& matcher, const char* subject, bool wholeMatch,
                                size_t start, size_t end)
    {
        const int count = matcher.XgetCaptureCount() == 0 && wholeMatch ? 1 : matcher.XgetCaptureCount();
        luaL_checkstack (state, count, "too many captures");

        for (int i = 0; i < count; ++i)
            xLuaStringPushCapture (state, matcher, subject, i, start, end);

        return count;
    }

    /** find and match: the search from the start argument on. */
    int xLuaStringFind (lua_State* state, bool find)
    {
        size_t subjectLength = 0, patternLength = 0;
        const char* subject = luaL_checklstring (state, 1, &subjectLength);
        const char* pattern = luaL_checklstring (state, 2, &patternLength);
        lua_Integer init = xLuaStringPosition (luaL_optinteger (state, 3, 1), subjectLength);

        if (init < 1)
            init = 1;

        if (init > (lua_Integer) subjectLength + 1)
        {
            lua_pushnil (state);
            return 1;
        }

        XSandboxMeter meter (state);

        if (find && (lua_toboolean (state, 4) || ! xLuaStringHasSpecials (pattern, patternLength)))
        {
            XLuaPatternMatcher matcher (subject, subjectLength, pattern, patternLength, &meter);
            size_t found = 0;
            const auto outcome = matcher.XfindPlain ((size_t) init - 1, found);

            if (outcome == XLuaPatternMatcher::XOutcome::failed)
                xLuaStringRaise (state, matcher);

            if (outcome == XLuaPatternMatcher::XOutcome::noMatch)
            {
                lua_pushnil (state);
                return 1;
            }

            lua_pushinteger (state, (lua_Integer) found + 1);
            lua_pushinteger (state, (lua_Integer) (found + patternLength));
            return 2;
        }

        const bool anchored = patternLength > 0 && pattern[0] == '^';
        XLuaPatternMatcher matcher (subject, subjectLength, pattern, patternLength, &meter);

        for (size_t start = (size_t) init - 1;; ++start)
        {
            size_t end = 0;
            const auto outcome = matcher.XmatchAt (anchored ? 1 : 0, start, end);

            if (outcome == XLuaPatternMatcher::XOutcome::failed)
                xLuaStringRaise (state, matcher);

            if (outcome == XLuaPatternMatcher::XOutcome::matched)
            {
                if (! find)
                    return xLuaStringPushCaptures (state, matcher, subject, true, start, end);

                lua_pushinteger (state, (lua_Integer) start + 1);
                lua_pushinteger (state, (lua_Integer) end);
                return xLuaStringPushCaptures (state, matcher, subject, false, start, end) + 2;
            }

            if (start >= subjectLength || anchored)
                break;
        }

        lua_pushnil (state);
        return 1;
    }

    /** What a gmatch iterator keeps between its calls, in a userdata. */
    struct XGmatchState
    {
        XGmatchState (lua_State* state, const char* subject, size_t subjectLength, const char* pattern,
                      size_t patternLength) noexcept
            : meter (state), matcher (subject, subjectLength, pattern, patternLength, &meter)
        {
        }

        XSandboxMeter meter;
        XLuaPatternMatcher matcher;
        size_t next = 0;
        size_t lastMatch = 0;
        bool matchedBefore = false;
    };

    /** The replacement string of gsub (argument 3) with its %0 to %9. */
    void xLuaStringAddReplacement (lua_State* state, luaL_Buffer& buffer, const XLuaPatternMatcher& matcher,
                                   const char* subject, size_t start, size_t end)
    {
        size_t length = 0;
        const char* replacement = lua_tolstring (state, 3, &length);

        for (size_t i = 0; i < length; ++i)
        {
            if (replacement[i] != xLuaStringEscape)
            {
                luaL_addchar (&buffer, replacement[i]);
                continue;
            }

            ++i;
            const unsigned char next = i < length ? (unsigned char) replacement[i] : 0;

            if (! std::isdigit (next))
            {
                if (next != xLuaStringEscape)
                    luaL_error (state, "invalid use of '%c' in replacement string", xLuaStringEscape);

                luaL_addchar (&buffer, (char) next);
            }
            else if (next == '0')
            {
                luaL_addlstring (&buffer, subject + start, end - start);
            }
            else
            {
                xLuaStringPushCapture (state, matcher, subject, next - '1', start, end);
                luaL_tolstring (state, -1, nullptr);
                lua_remove (state, -2);
                luaL_addvalue (&buffer);
            }
        }
    }

    /** What gsub puts for one match: the replacement string, or the value of
        the function or table, the match itself for nil or false. */
    void xLuaStringAddValue (lua_State* state, luaL_Buffer& buffer, const XLuaPatternMatcher& matcher, const char* subject,
                             size_t start, size_t end, int replacementType)
    {
        if (replacementType == LUA_TFUNCTION)
        {
            lua_pushvalue (state, 3);
            const int count = xLuaStringPushCaptures (state, matcher, subject, true, start, end);
            lua_call (state, count, 1);
        }
        else if (replacementType == LUA_TTABLE)
        {
            xLuaStringPushCapture (state, matcher, subject, 0, start, end);
            lua_gettable (state, 3);
        }
        else
        {
            xLuaStringAddReplacement (state, buffer, matcher, subject, start, end);
            return;
        }

        if (! lua_toboolean (state, -1))
        {
            lua_pop (state, 1);
            lua_pushlstring (state, subject + start, end - start);
        }
        else if (! lua_isstring (state, -1))
        {
            luaL_error (state, "invalid replacement value (a %s)", luaL_typename (state, -1));
        }

        luaL_addvalue (&buffer);
    }
}

//==============================================================================
int XLuaStringLibrary::Xinstall (lua_State* state)
{
    const luaL_Reg functions[] = {
        { "find", &XLuaStringLibrary::xfind },   { "match", &XLuaStringLibrary::xmatch },
        { "gmatch", &XLuaStringLibrary::xgmatch }, { "gsub", &XLuaStringLibrary::xgsub },
        { "rep", &XLuaStringLibrary::xrep },     { nullptr, nullptr },
    };

    XLuaSandbox::XreplaceFunctions (state, "string", functions);
    return 0;
}

int XLuaStringLibrary::xfind (lua_State* state)    { return xLuaStringFind (state, true); }
int XLuaStringLibrary::xmatch (lua_State* state)   { return xLuaStringFind (state, false); }

int XLuaStringLibrary::xgmatch (lua_State* state)
{
    size_t subjectLength = 0, patternLength = 0;
    const char* subject = luaL_checklstring (state, 1, &subjectLength);
    const char* pattern = luaL_checklstring (state, 2, &patternLength);

    // The strings stay alive as upvalues of the iterator, and Lua never moves
    // a string, so the matcher may keep pointing at them.
    lua_settop (state, 2);
    void* memory = lua_newuserdata (state, sizeof (XGmatchState));
    new (memory) XGmatchState (state, subject, subjectLength, pattern, patternLength);
    lua_pushcclosure (state, &XLuaStringLibrary::xgmatchStep, 3);
    return 1;
}

int XLuaStringLibrary::xgmatchStep (lua_State* state)
{
    auto& iteration = *static_cast<XGmatchState*> (lua_touserdata (state, lua_upvalueindex (3)));
    size_t subjectLength = 0;
    const char* subject = lua_tolstring (state, lua_upvalueindex (1), &subjectLength);

    // A coroutine may call the iterator that another made.
    iteration.meter.state = state;

    // In a gmatch a leading '^' is an ordinary byte.
    for (size_t start = iteration.next; start <= subjectLength; ++start)
    {
        size_t end = 0;
        const auto outcome = iteration.matcher.XmatchAt (0, start, end);

        if (outcome == XLuaPatternMatcher::XOutcome::failed)
            xLuaStringRaise (state, iteration.matcher);

        // An empty match where the last one ended is skipped.
        if (outcome == XLuaPatternMatcher::XOutcome::matched && ! (iteration.matchedBefore && end == iteration.lastMatch))
        {
            iteration.next = iteration.lastMatch = end;
            iteration.matchedBefore = true;
            return xLuaStringPushCaptures (state, iteration.matcher, subject, true, start, end);
        }
    }

    return 0;
}

int XLuaStringLibrary::xgsub (lua_State* state)
{
    size_t subjectLength = 0, patternLength = 0;
    const char* subject = luaL_checklstring (state, 1, &subjectLength);
    const char* pattern = luaL_checklstring (state, 2, &patternLength);
    const int replacementType = lua_type (state, 3);
    const lua_Integer maxReplacements = luaL_optinteger (state, 4, (lua_Integer) subjectLength + 1);

    luaL_argcheck (state, replacementType == LUA_TNUMBER || replacementType == LUA_TSTRING
                              || replacementType == LUA_TFUNCTION || replacementType == LUA_TTABLE,
                   3, "string/function/table expected");

    const bool anchored = patternLength > 0 && pattern[0] == '^';
    XSandboxMeter meter (state);
    XLuaPatternMatcher matcher (subject, subjectLength, pattern, patternLength, &meter);
    luaL_Buffer buffer;
    luaL_buffinit (state, &buffer);

    size_t position = 0, lastMatch = 0;
    bool matchedBefore = false;
    lua_Integer replaced = 0;

    while (replaced < maxReplacements)
    {
        size_t end = 0;
        const auto outcome = matcher.XmatchAt (anchored ? 1 : 0, position, end);

        if (outcome == XLuaPatternMatcher::XOutcome::failed)
            xLuaStringRaise (state, matcher);

        if (outcome == XLuaPatternMatcher::XOutcome::matched && ! (matchedBefore && end == lastMatch))
        {
            ++replaced;
            const auto before = buffer.n;
            xLuaStringAddValue (state, buffer, matcher, subject, position, end, replacementType);

            // A replacement may copy its captures many times over.
            if (const char* refusal = XLuaSandbox::XspendWork (state, (long long) ((buffer.n - before) / xLuaStringBytesPerStep)))
                luaL_error (state, "%s", refusal);

            position = lastMatch = end;
            matchedBefore = true;
        }
        else if (position < subjectLength)
        {
            luaL_addchar (&buffer, subject[position++]);
        }
        else
        {
            break;
        }

        if (anchored)
            break;
    }

    luaL_addlstring (&buffer, subject + position, subjectLength - position);
    luaL_pushresult (&buffer);
    lua_pushinteger (state, replaced);
    return 2;
}

int XLuaStringLibrary::xrep (lua_State* state)
{
    size_t length = 0, separatorLength = 0;
    const char* text = luaL_checklstring (state, 1, &length);
    const lua_Integer count = luaL_checkinteger (state, 2);
    const char* separator = luaL_optlstring (state, 3, "", &separatorLength);

    if (count <= 0 || length + separatorLength == 0)
    {
        lua_pushliteral (state, "");
        return 1;
    }

    const auto unit = length + separatorLength;

    if (unit < length || unit > (size_t) INT_MAX / (size_t) count)
        return luaL_error (state, "resulting string too large");

    const size_t total = (size_t) count * length + (size_t) (count - 1) * separatorLength;

    if (const char* refusal = XLuaSandbox::XspendWork (state, (long long) (total / xLuaStringBytesPerStep)))
        return luaL_error (state, "%s", refusal);

    luaL_Buffer buffer;
    char* out = luaL_buffinitsize (state, &buffer, total);

    // One copy with its separator, then the copies made so far doubled: a
    // handful of large copies rather than one per repetition.
    std::memcpy (out, text, length);

    if (count > 1)
        std::memcpy (out + length, separator, separatorLength);

    size_t done = count > 1 ? unit : length;

    while (done < total)
    {
        const size_t piece = done < total - done ? done : total - done;
        std::memcpy (out + done, out, piece);
        done += piece;
    }

    luaL_pushresultsize (&buffer, total);
    return 1;
}
