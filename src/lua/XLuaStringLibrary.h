#pragma once

struct lua_State;

//==============================================================================
/**
    The string functions of a sandbox whose work the count hook cannot see,
    done again with a bound: find, match, gmatch and gsub over
    XLuaPatternMatcher, and rep.

    Each keeps Lua 5.3's interface, results and error texts. Their work is
    counted in instructions' worth (a step of the matcher as several, the
    bytes rep and gsub's replacements copy as one per slice) and handed to the
    sandbox's budget through XLuaSandbox::XspendWork; when the budget refuses,
    the call fails with the budget's text, and the state fails from then on as
    after a refusal of the count hook. In a state that is no sandbox they run
    unbounded.

    rep with an empty result returns at once: Lua's own loops once per copy
    even when each copy is empty.
*/
class XLuaStringLibrary
{
public:
    /** Replaces the functions in the string table (which the strings'
        metatable reaches too). A Lua C function: call it in protected mode,
        with no arguments; it may fail for memory. */
    static int Xinstall (lua_State* state);

private:
    static int xfind (lua_State* state);
    static int xmatch (lua_State* state);
    static int xgmatch (lua_State* state);
    static int xgmatchStep (lua_State* state);
    static int xgsub (lua_State* state);
    static int xrep (lua_State* state);
};
