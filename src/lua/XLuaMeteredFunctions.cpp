#include "XLuaMeteredFunctions.h"

#include "XLuaSandbox.h"

#include <lua.hpp>

#include <cstdlib>
#include <cstring>

/*  Lua reports errors by a long jump out of these functions: nothing here
    has a destructor. */

namespace
{
    /** What a function's work follows. */
    enum class XCharge
    {
        everything,   ///< the bytes and values it takes and gives (upper, format, tonumber ...)
        values,       ///< the number of values it takes and gives, whose bytes it never reads (select, table.pack ...)
        results,      ///< what it gives: it reads only the part of its string that it hands back (sub, byte ...)
        span,         ///< the bytes from argument 2 to argument 3 of its string (utf8.len)
        unpacked,     ///< string.unpack: what it gives, and the rest of the data when a 'z' makes it look for a zero
        moved         ///< utf8.offset: the bytes between its start and the position it gives (all of them for none)
    };

    struct XMeteredFunction
    {
        const char* name;
        XCharge charge;
    };

    /** The functions counted by the size of what they take and give, by library. */
    struct XMeteredLibrary
    {
        const char* library;
        XMeteredFunction functions[11];
    };

    const XMeteredLibrary xLuaMeteredLibraries[] = {
        { "_G",     { { "print", XCharge::everything }, { "rawequal", XCharge::everything },
                      { "select", XCharge::values }, { "tonumber", XCharge::everything } } },
        { "string", { { "byte", XCharge::results },      { "char", XCharge::everything },   { "dump", XCharge::everything },
                      { "format", XCharge::everything }, { "lower", XCharge::everything },  { "pack", XCharge::everything },
                      { "packsize", XCharge::everything }, { "reverse", XCharge::everything }, { "sub", XCharge::results },
                      { "unpack", XCharge::unpacked },   { "upper", XCharge::everything } } },
        { "table",  { { "pack", XCharge::values },       { "unpack", XCharge::values } } },
        { "utf8",   { { "char", XCharge::everything },   { "codepoint", XCharge::results }, { "codes", XCharge::everything },
                      { "len", XCharge::span },          { "offset", XCharge::moved } } },
        { "os",     { { "date", XCharge::everything } } },
    };

    /** A parsed byte costs about as much as an instruction. */
    constexpr int xLuaMeteredParsedBytesPerStep = 1;

    long long xLuaMeteredBytesSteps (long long bytes)
    {
        return bytes / XLuaMeteredFunctions::C_bytesPerStep;
    }

    /** The steps of the values from index first to last: their number, and
        their string bytes unless the charge counts values alone. Numbers are
        not turned into strings here. */
    long long xLuaMeteredSteps (lua_State* state, int first, int last, XCharge charge)
    {
        long long bytes = 0;

        for (int i = first; i <= last && charge != XCharge::values; ++i)
            if (lua_type (state, i) == LUA_TSTRING)
                bytes += (long long) lua_rawlen (state, i);

        return xLuaMeteredBytesSteps (bytes) + (long long) (last - first + 1) * XLuaMeteredFunctions::C_stepsPerValue;
    }

    /** A position argument as Lua reads one against a string of length:
        negative counts from the end. Any other value reads as fallback. */
    long long xLuaMeteredPosition (lua_State* state, int index, long long fallback, long long length)
    {
        if (! lua_isinteger (state, index))
            return fallback;

        const auto position = (long long) lua_tointeger (state, index);

        if (position >= 0)
            return position;

        return -position > length ? 0 : length + position + 1;
    }

    /** The steps a function counts before Lua's own runs. */
    long long xLuaMeteredStepsBefore (lua_State* state, XCharge charge)
    {
        const int top = lua_gettop (state);

        switch (charge)
        {
            case XCharge::everything:
            case XCharge::values:
                return xLuaMeteredSteps (state, 1, top, charge);

            case XCharge::results:
            case XCharge::moved:
                return 0;

            case XCharge::span:
            {
                if (lua_type (state, 1) != LUA_TSTRING)
                    return 0;

                const auto length = (long long) lua_rawlen (state, 1);
                const auto from = xLuaMeteredPosition (state, 2, 1, length);
                const auto to = xLuaMeteredPosition (state, 3, length, length);
                return to >= from ? xLuaMeteredBytesSteps (to - from + 1) : 0;
            }

            case XCharge::unpacked:
            {
                if (lua_type (state, 1) != LUA_TSTRING || lua_type (state, 2) != LUA_TSTRING)
                    return 0;

                size_t formatLength = 0;
                const char* format = lua_tolstring (state, 1, &formatLength);
                const bool seeksZero = std::memchr (format, 'z', formatLength) != nullptr;
                return xLuaMeteredBytesSteps ((long long) formatLength + (seeksZero ? (long long) lua_rawlen (state, 2) : 0));
            }
        }

        return 0;
    }

    /** The steps a function counts after Lua's own gave results, which
        stand above its arguments (their number before the call). */
    long long xLuaMeteredStepsAfter (lua_State* state, XCharge charge, int arguments, int results)
    {
        const int top = lua_gettop (state);
        auto steps = xLuaMeteredSteps (state, top - results + 1, top, charge);

        if (charge == XCharge::moved && lua_type (state, 1) == LUA_TSTRING)
        {
            const auto length = (long long) lua_rawlen (state, 1);
            const bool forward = ! lua_isinteger (state, 2) || lua_tointeger (state, 2) >= 0;
            const auto from = forward ? 1 : length + 1;
            const auto start = arguments >= 3 ? xLuaMeteredPosition (state, 3, from, length) : from;
            const auto distance = results == 1 && lua_isinteger (state, top) ? std::llabs ((long long) lua_tointeger (state, top) - start)
                                                                            : length;
            steps += xLuaMeteredBytesSteps (distance);
        }

        return steps;
    }

    /** Replaces the function under name in the table on top with a closure
        of wrapper over it, with charge as its second upvalue when given;
        nothing when there is no such C function. */
    void xLuaMeteredWrap (lua_State* state, const char* name, lua_CFunction wrapper, const XCharge* charge = nullptr)
    {
        lua_getfield (state, -1, name);

        if (lua_tocfunction (state, -1) == nullptr)
        {
            lua_pop (state, 1);
            return;
        }

        if (charge != nullptr)
            lua_pushinteger (state, (lua_Integer) *charge);

        lua_pushcclosure (state, wrapper, charge != nullptr ? 2 : 1);
        lua_setfield (state, -2, name);
    }

    /** Lua's own function of the closure running now: called in this frame,
        it reads its arguments and names itself in its errors as before. */
    lua_CFunction xLuaMeteredOriginal (lua_State* state)
    {
        return lua_tocfunction (state, lua_upvalueindex (1));
    }
}

//==============================================================================
int XLuaMeteredFunctions::Xinstall (lua_State* state)
{
    for (const auto& library : xLuaMeteredLibraries)
    {
        if (lua_getglobal (state, library.library) != LUA_TTABLE)
        {
            lua_pop (state, 1);
            continue;
        }

        for (const auto& function : library.functions)
            if (function.name != nullptr)
                xLuaMeteredWrap (state, function.name, &XLuaMeteredFunctions::xmetered, &function.charge);

        lua_pop (state, 1);
    }

    lua_pushglobaltable (state);
    xLuaMeteredWrap (state, "load", &XLuaMeteredFunctions::xload);
    xLuaMeteredWrap (state, "collectgarbage", &XLuaMeteredFunctions::xcollectGarbage);
    lua_pop (state, 1);
    return 0;
}

int XLuaMeteredFunctions::xmetered (lua_State* state)
{
    const auto original = xLuaMeteredOriginal (state);
    const auto charge = (XCharge) lua_tointeger (state, lua_upvalueindex (2));
    XLuaSandbox::XspendWorkOrRaise (state, 1 + xLuaMeteredStepsBefore (state, charge));

    const int arguments = lua_gettop (state);
    const int results = original (state);
    XLuaSandbox::XspendWorkOrRaise (state, xLuaMeteredStepsAfter (state, charge, arguments, results));
    return results;
}

int XLuaMeteredFunctions::xload (lua_State* state)
{
    const auto original = xLuaMeteredOriginal (state);
    const int chunkType = lua_type (state, 1);

    if (chunkType == LUA_TSTRING)
    {
        XLuaSandbox::XspendWorkOrRaise (state, 1 + (long long) lua_rawlen (state, 1) / xLuaMeteredParsedBytesPerStep);
    }
    else if (chunkType == LUA_TFUNCTION)
    {
        lua_pushvalue (state, 1);
        lua_pushcclosure (state, &XLuaMeteredFunctions::xloadPiece, 1);
        lua_replace (state, 1);
    }

    // Text only, whatever mode was asked for; an environment stays where it was.
    if (lua_gettop (state) < 3)
        lua_settop (state, 3);

    lua_pushliteral (state, "t");
    lua_replace (state, 3);
    return original (state);
}

int XLuaMeteredFunctions::xloadPiece (lua_State* state)
{
    lua_pushvalue (state, lua_upvalueindex (1));
    lua_call (state, 0, 1);

    if (lua_type (state, -1) == LUA_TSTRING)
        XLuaSandbox::XspendWorkOrRaise (state, 1 + (long long) lua_rawlen (state, -1) / xLuaMeteredParsedBytesPerStep);

    return 1;
}

int XLuaMeteredFunctions::xcollectGarbage (lua_State* state)
{
    const auto original = xLuaMeteredOriginal (state);
    const int optionType = lua_type (state, 1);
    const char* option = optionType == LUA_TSTRING ? lua_tostring (state, 1) : nullptr;

    // A collection, whole or one step of it, may walk everything held.
    if (optionType == LUA_TNONE || optionType == LUA_TNIL
        || (option != nullptr && (std::strcmp (option, "collect") == 0 || std::strcmp (option, "step") == 0)))
    {
        const auto* sandbox = XLuaSandbox::XgetSandbox (state);
        const auto held = sandbox != nullptr ? (long long) sandbox->XgetUsedBytes() : 0;
        XLuaSandbox::XspendWorkOrRaise (state, 1 + held / C_heldBytesPerStep);
    }

    // A collector told to start again at once and to finish each cycle in one
    // step would walk everything held at every allocation.
    if (option != nullptr && lua_type (state, 2) == LUA_TNUMBER)
    {
        const auto value = lua_tonumber (state, 2);
        const bool pause = std::strcmp (option, "setpause") == 0;
        const bool multiplier = std::strcmp (option, "setstepmul") == 0;

        if ((pause && value < C_minimumPause) || (multiplier && value > C_maximumStepMultiplier))
        {
            lua_pushinteger (state, pause ? C_minimumPause : C_maximumStepMultiplier);
            lua_replace (state, 2);
        }
    }

    return original (state);
}
