#include "XLuaTableLibrary.h"

#include "XLuaSandbox.h"

#include <lua.hpp>

#include <climits>
#include <cstring>
#include <ctime>

/*  Lua reports errors by a long jump out of these functions: nothing here
    has a destructor. The order of every read, write, comparison and check
    is Lua 5.3's own, so metamethods see the same calls and a table sorts
    into the same order. */

namespace
{
    constexpr int xLuaTableRead = 1, xLuaTableWrite = 2, xLuaTableLength = 4;

    // Sorts of fewer elements take the middle one as their pivot.
    constexpr unsigned int xLuaTableRandomPivotLimit = 100u;

    /** Counts the work of one element; raises the budget's refusal. */
    void xLuaTableSpend (lua_State* state, int steps = XLuaTableLibrary::C_stepsPerElement)
    {
        XLuaSandbox::XspendWorkOrRaise (state, steps);
    }

    bool xLuaTableHasField (lua_State* state, const char* key, int n)
    {
        lua_pushstring (state, key);
        return lua_rawget (state, -n) != LUA_TNIL;
    }

    /** A table, or a value whose metatable has what the use needs. */
    void xLuaTableCheck (lua_State* state, int argument, int use)
    {
        if (lua_type (state, argument) == LUA_TTABLE)
            return;

        int n = 1;

        if (lua_getmetatable (state, argument)
            && (! (use & xLuaTableRead) || xLuaTableHasField (state, "__index", ++n))
            && (! (use & xLuaTableWrite) || xLuaTableHasField (state, "__newindex", ++n))
            && (! (use & xLuaTableLength) || xLuaTableHasField (state, "__len", ++n)))
            lua_pop (state, n);
        else
            luaL_checktype (state, argument, LUA_TTABLE);
    }

    lua_Integer xLuaTableLengthOf (lua_State* state, int argument, int use)
    {
        xLuaTableCheck (state, argument, use | xLuaTableLength);
        return luaL_len (state, argument);
    }

    /** Appends t[i] (argument 1) to buffer. */
    void xLuaTableAddField (lua_State* state, luaL_Buffer& buffer, lua_Integer i)
    {
        xLuaTableSpend (state, XLuaTableLibrary::C_stepsPerConcatenated);
        lua_geti (state, 1, i);

        if (! lua_isstring (state, -1))
            luaL_error (state, "invalid value (%s) at index %I in table for 'concat'", luaL_typename (state, -1), (LUAI_UACINT) i);

        luaL_addvalue (&buffer);
    }

    //==============================================================================
    // The sort: Lua 5.3's quicksort, with its pivots.
    using XIndex = unsigned int;

    unsigned int xLuaTableRandomPivot()
    {
        const clock_t c = std::clock();
        const time_t t = std::time (nullptr);
        unsigned int buffer[(sizeof (c) + sizeof (t)) / sizeof (unsigned int)];
        std::memcpy (buffer, &c, sizeof (c));
        std::memcpy (reinterpret_cast<char*> (buffer) + sizeof (c), &t, sizeof (t));
        unsigned int sum = 0;

        for (unsigned int word : buffer)
            sum += word;

        return sum;
    }

    /** t[i] = top, t[j] = the value under it; both popped. */
    void xLuaTableSetTwo (lua_State* state, XIndex i, XIndex j)
    {
        xLuaTableSpend (state);
        lua_seti (state, 1, i);
        lua_seti (state, 1, j);
    }

    void xLuaTableGet (lua_State* state, XIndex i)
    {
        xLuaTableSpend (state);
        lua_geti (state, 1, i);
    }

    /** Whether the value at a sorts before the one at b, by the order
        function (argument 2) or by '<'. */
    bool xLuaTableLess (lua_State* state, int a, int b)
    {
        xLuaTableSpend (state);

        if (lua_isnil (state, 2))
        {
            // Two strings are read byte by byte, inside this one call.
            if (lua_type (state, a) == LUA_TSTRING && lua_type (state, b) == LUA_TSTRING)
                XLuaSandbox::XspendWorkOrRaise (state, (long long) (lua_rawlen (state, a) + lua_rawlen (state, b))
                                                           / XLuaTableLibrary::C_bytesPerStep);

            return lua_compare (state, a, b, LUA_OPLT) != 0;
        }

        lua_pushvalue (state, 2);
        lua_pushvalue (state, a - 1);
        lua_pushvalue (state, b - 2);
        lua_call (state, 2, 1);
        const bool less = lua_toboolean (state, -1) != 0;
        lua_pop (state, 1);
        return less;
    }

    /** With t[i] and above it t[j] on the stack: swaps them when t[j] sorts
        before t[i]; both popped. */
    void xLuaTableOrderPair (lua_State* state, XIndex i, XIndex j)
    {
        if (xLuaTableLess (state, -1, -2))
            xLuaTableSetTwo (state, i, j);
        else
            lua_pop (state, 2);
    }

    /** Splits lo .. up around the pivot, which is on the stack and at up - 1. */
    XIndex xLuaTablePartition (lua_State* state, XIndex lo, XIndex up)
    {
        XIndex i = lo, j = up - 1;

        for (;;)
        {
            while (xLuaTableGet (state, ++i), xLuaTableLess (state, -1, -2))
            {
                if (i == up - 1)
                    luaL_error (state, "invalid order function for sorting");

                lua_pop (state, 1);
            }

            while (xLuaTableGet (state, --j), xLuaTableLess (state, -3, -1))
            {
                if (j < i)
                    luaL_error (state, "invalid order function for sorting");

                lua_pop (state, 1);
            }

            if (j < i)
            {
                lua_pop (state, 1);
                xLuaTableSetTwo (state, up - 1, i);
                return i;
            }

            xLuaTableSetTwo (state, i, j);
        }
    }

    XIndex xLuaTableChoosePivot (XIndex lo, XIndex up, unsigned int random)
    {
        const XIndex quarter = (up - lo) / 4;
        return random % (quarter * 2) + (lo + quarter);
    }

    void xLuaTableSort (lua_State* state, XIndex lo, XIndex up, unsigned int random)
    {
        while (lo < up)
        {
            xLuaTableGet (state, lo);
            xLuaTableGet (state, up);
            xLuaTableOrderPair (state, lo, up);

            if (up - lo == 1)
                break;

            XIndex p = up - lo < xLuaTableRandomPivotLimit || random == 0 ? (lo + up) / 2
                                                                        : xLuaTableChoosePivot (lo, up, random);
            xLuaTableGet (state, p);
            xLuaTableGet (state, lo);

            if (xLuaTableLess (state, -2, -1))
            {
                xLuaTableSetTwo (state, p, lo);
            }
            else
            {
                lua_pop (state, 1);
                xLuaTableGet (state, up);
                xLuaTableOrderPair (state, p, up);
            }

            if (up - lo == 2)
                break;

            xLuaTableGet (state, p);
            lua_pushvalue (state, -1);
            xLuaTableGet (state, up - 1);
            xLuaTableSetTwo (state, p, up - 1);
            p = xLuaTablePartition (state, lo, up);
            XIndex smaller;

            // The shorter side recursively, the longer one in this loop.
            if (p - lo < up - p)
            {
                xLuaTableSort (state, lo, p - 1, random);
                smaller = p - lo;
                lo = p + 1;
            }
            else
            {
                xLuaTableSort (state, p + 1, up, random);
                smaller = up - p;
                up = p - 1;
            }

            if ((up - lo) / 128 > smaller)
                random = xLuaTableRandomPivot();
        }
    }
}

//==============================================================================
int XLuaTableLibrary::Xinstall (lua_State* state)
{
    const luaL_Reg functions[] = {
        { "concat", &XLuaTableLibrary::xconcat }, { "insert", &XLuaTableLibrary::xinsert },
        { "move", &XLuaTableLibrary::xmove },     { "remove", &XLuaTableLibrary::xremove },
        { "sort", &XLuaTableLibrary::xsort },     { nullptr, nullptr },
    };

    XLuaSandbox::XreplaceFunctions (state, "table", functions);
    return 0;
}

int XLuaTableLibrary::xconcat (lua_State* state)
{
    lua_Integer last = xLuaTableLengthOf (state, 1, xLuaTableRead);
    size_t separatorLength = 0;
    const char* separator = luaL_optlstring (state, 2, "", &separatorLength);
    lua_Integer i = luaL_optinteger (state, 3, 1);
    last = luaL_optinteger (state, 4, last);

    luaL_Buffer buffer;
    luaL_buffinit (state, &buffer);

    for (; i < last; ++i)
    {
        xLuaTableAddField (state, buffer, i);
        luaL_addlstring (&buffer, separator, separatorLength);
    }

    if (i == last)
        xLuaTableAddField (state, buffer, i);

    luaL_pushresult (&buffer);
    // The bytes copied: a few elements of long strings make a result of
    // the state's whole memory.
    xLuaTableSpend (state, (int) juce::jmin ((size_t) INT_MAX, lua_rawlen (state, -1) / C_bytesPerStep));
    return 1;
}

int XLuaTableLibrary::xinsert (lua_State* state)
{
    const lua_Integer end = xLuaTableLengthOf (state, 1, xLuaTableRead | xLuaTableWrite) + 1;
    lua_Integer position = end;

    switch (lua_gettop (state))
    {
        case 2:
            break;

        case 3:
        {
            position = luaL_checkinteger (state, 2);
            luaL_argcheck (state, 1 <= position && position <= end, 2, "position out of bounds");

            for (lua_Integer i = end; i > position; --i)
            {
                xLuaTableSpend (state);
                lua_geti (state, 1, i - 1);
                lua_seti (state, 1, i);
            }

            break;
        }

        default:
            return luaL_error (state, "wrong number of arguments to 'insert'");
    }

    lua_seti (state, 1, position);
    return 0;
}

int XLuaTableLibrary::xremove (lua_State* state)
{
    const lua_Integer size = xLuaTableLengthOf (state, 1, xLuaTableRead | xLuaTableWrite);
    lua_Integer position = luaL_optinteger (state, 2, size);

    if (position != size)
        luaL_argcheck (state, 1 <= position && position <= size + 1, 1, "position out of bounds");

    lua_geti (state, 1, position);

    for (; position < size; ++position)
    {
        xLuaTableSpend (state);
        lua_geti (state, 1, position + 1);
        lua_seti (state, 1, position);
    }

    lua_pushnil (state);
    lua_seti (state, 1, position);
    return 1;
}

int XLuaTableLibrary::xmove (lua_State* state)
{
    const lua_Integer first = luaL_checkinteger (state, 2);
    const lua_Integer last = luaL_checkinteger (state, 3);
    const lua_Integer to = luaL_checkinteger (state, 4);
    const int target = ! lua_isnoneornil (state, 5) ? 5 : 1;

    xLuaTableCheck (state, 1, xLuaTableRead);
    xLuaTableCheck (state, target, xLuaTableWrite);

    if (last >= first)
    {
        luaL_argcheck (state, first > 0 || last < LUA_MAXINTEGER + first, 3, "too many elements to move");
        const lua_Integer count = last - first + 1;
        luaL_argcheck (state, to <= LUA_MAXINTEGER - count + 1, 4, "destination wrap around");

        // Overlapping ranges of one table move from the far end first.
        if (to > last || to <= first || (target != 1 && ! lua_compare (state, 1, target, LUA_OPEQ)))
        {
            for (lua_Integer i = 0; i < count; ++i)
            {
                xLuaTableSpend (state);
                lua_geti (state, 1, first + i);
                lua_seti (state, target, to + i);
            }
        }
        else
        {
            for (lua_Integer i = count - 1; i >= 0; --i)
            {
                xLuaTableSpend (state);
                lua_geti (state, 1, first + i);
                lua_seti (state, target, to + i);
            }
        }
    }

    lua_pushvalue (state, target);
    return 1;
}

int XLuaTableLibrary::xsort (lua_State* state)
{
    const lua_Integer n = xLuaTableLengthOf (state, 1, xLuaTableRead | xLuaTableWrite);

    if (n > 1)
    {
        luaL_argcheck (state, n < INT_MAX, 1, "array too big");

        if (! lua_isnoneornil (state, 2))
            luaL_checktype (state, 2, LUA_TFUNCTION);

        lua_settop (state, 2);
        xLuaTableSort (state, 1, (XIndex) n, 0);
    }

    return 0;
}
