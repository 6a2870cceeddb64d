#pragma once

struct lua_State;

//==============================================================================
/**
    Counts the work of the library functions of a sandbox that XLuaStringLibrary
    and XLuaTableLibrary leave as Lua wrote them: functions whose work follows
    the size of their arguments and results (string.byte, format, upper and the
    rest, utf8's, tonumber, select, table.unpack, os.date), the chunk load
    parses and what a full garbage collection walks.

    The count hook never fires inside a C function, so a loop over such a
    call on a long string is one instruction per call: each function is
    replaced by a closure that calls Lua's own in the same frame (its error
    texts name the function as before) and counts, through
    XLuaSandbox::XspendWork, one step per C_bytesPerStep bytes of the strings
    it gave back and C_stepsPerValue per value, and as much for the
    strings it was given when it reads them whole (not sub, byte and the
    others that read from a position on, nor select and table.pack and
    unpack, which never read them). load counts
    the text it parses, piece by piece when a function hands it in, and always
    loads text (mode "t"), so no precompiled chunk gets past byte-code checks
    Lua never had. collectgarbage keeps its pause and step multiplier within
    C_minimumPause and C_maximumStepMultiplier.

    When the budget refuses, the call fails with the budget's text, and the
    state fails from then on as after a refusal of the count hook.
*/
class XLuaMeteredFunctions
{
public:
    /** Wraps the functions of the libraries the state has open (os.date only
        when os is open). A Lua C function: call it in protected mode, with no
        arguments, after the libraries are open and before anything copies
        their functions. */
    static int Xinstall (lua_State* state);

    static constexpr int C_bytesPerStep = 4;
    static constexpr int C_stepsPerValue = 4;

    /** Bytes a full collection costs a step: it walks every object the
        state holds. */
    static constexpr int C_heldBytesPerStep = 8;

    /** The collector's pause and step multiplier a script may set, in
        percent: a cycle begins no sooner than the heap has grown back to
        its size after the last, and each step does at most this much work
        per byte allocated. */
    static constexpr int C_minimumPause = 100;
    static constexpr int C_maximumStepMultiplier = 1000;

private:
    static int xmetered (lua_State* state);
    static int xload (lua_State* state);
    static int xloadPiece (lua_State* state);
    static int xcollectGarbage (lua_State* state);
};
