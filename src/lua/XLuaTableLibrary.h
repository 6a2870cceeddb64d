#pragma once

struct lua_State;

//==============================================================================
/**
    The table functions of a sandbox whose work follows numbers the script
    chooses rather than the size of the table: concat, insert, move, remove
    and sort, done again with a bound.

    Lua's own loop inside one C function, where the count hook never fires:
    table.move ({}, 1, 1 << 50, 1) moves nothing 2^50 times, and insert and
    remove on a table whose __len answers 2^50 shift that many elements. These
    keep Lua 5.3's interface, results and error texts, and count each element
    they read, write or compare (and the bytes of two strings sort compares,
    and of the text concat gives) through XLuaSandbox::XspendWork; when the
    budget refuses, the call fails with the budget's text, and the state fails
    from then on as after a refusal of the count hook. In a state that is no
    sandbox they run unbounded.
*/
class XLuaTableLibrary
{
public:
    /** Replaces the functions in the table library's table. A Lua C function:
        call it in protected mode, with no arguments. */
    static int Xinstall (lua_State* state);

    /** Steps counted for one element read and written, or one comparison;
        and for one element concat reads, turns into text and copies. */
    static constexpr int C_stepsPerElement = 4;
    static constexpr int C_stepsPerConcatenated = 16;

    /** Bytes of two strings sort compares, or of the text concat gives,
        per step, on top of the element's. */
    static constexpr int C_bytesPerStep = 64;

private:
    static int xconcat (lua_State* state);
    static int xinsert (lua_State* state);
    static int xmove (lua_State* state);
    static int xremove (lua_State* state);
    static int xsort (lua_State* state);
};
