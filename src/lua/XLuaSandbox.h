#pragma once

#include "XLuaMemoryPool.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

struct lua_State;

//==============================================================================
/**
    A Lua 5.3 state that runs scripts from outside without reaching beyond
    them: the script block's host and every Lua driver run in one.

    - Libraries: base (without dofile and loadfile), string, table, math and
      utf8; drivers also get coroutine and the os functions time, clock and
      date. No io, os beyond those three, package, require or debug.
    - Chunks are text only: load takes text chunks alone and XloadText loads
      with mode "t", so no precompiled chunk (string.dump's output among them)
      gets past byte-code checks that Lua never had.
    - setmetatable refuses a metatable with a __gc field: Lua runs finalisers
      with its hooks off, so one could loop beyond every limit.
    - Memory: a counting allocator refuses whatever would take the state past
      its limit, or the pool of all states (XLuaMemoryPool) past its bound;
      the script sees Lua's "not enough memory" error. It only counts: it
      never reaches into a thread.
    - Time: a count hook asks the budget every hookPeriod instructions. The
      project's Lua (third_party/lua5.3) counts the work of an instruction
      that reads, copies or moves in proportion to its operands (a comparison
      or concatenation of long strings, a resize of a table) as that many
      instructions, and hashes with a key of each state's own, so that the
      instructions between two checks do about the period's worth of work at
      most, whatever the script built (the last of them aside, which one
      check follows: a resize of the largest table a driver may hold takes
      some 80 ms). When the budget answers with a text, the running
      code fails with that text, and from then on every instruction fails the
      same way, so a script that catches the error with pcall cannot go on.
      XresetHook ends that for the next call. The hook never fires inside a
      C function, so every library function whose work is not one
      instruction's counts it through XspendWork: pattern matching and rep
      are XLuaStringLibrary's, the table functions that loop over a range the
      script names XLuaTableLibrary's, and the rest (load's parse among them)
      are metered by XLuaMeteredFunctions.

    Lua reports errors by a long jump. Code that calls the Lua API for a
    sandbox keeps no object with a destructor alive across a call that may
    raise one.

    One thread at a time.
*/
class XLuaSandbox
{
public:
    /** The most bytes of an error text XpopErrorText takes. */
    static constexpr size_t C_errorTextLimit = 4096;

    /** Which libraries the state gets. */
    enum class XLibraries
    {
        scriptBlock,   ///< base, string, table, math, utf8
        driver         ///< those, coroutine and os.time, os.clock, os.date
    };

    /** Asked by the count hook whether the running code may go on. */
    class XBudget
    {
    public:
        virtual ~XBudget() = default;

        /** Null to go on; otherwise the error text the running code fails with.
            The text must live until the next call. instructions: about how
            many instructions (or their worth of library work) ran since the
            last check. */
        virtual const char* XcheckBudget (long long instructions) = 0;
    };

    /** Makes the state; XisReady tells whether that worked. budget (not
        owned, may be null) is asked every hookPeriod instructions. The state
        holds at most maxBytes, and at most its share of pool (null: no pool),
        from which it takes what it holds. */
    XLuaSandbox (XLibraries libraries, size_t maxBytes, XBudget* budget, int hookPeriod,
                 std::shared_ptr<XLuaMemoryPool> pool = XLuaMemoryPool::XgetProcessPool());
    ~XLuaSandbox();

    /** False when the state could not be made or confined: it runs nothing. */
    bool XisReady() const noexcept                  { return state != nullptr; }

    lua_State* XgetState() const noexcept           { return state; }
    size_t XgetUsedBytes() const noexcept           { return usedBytes; }

    /** The most the state may hold: its limit, or its share of the pool when
        that is less. */
    size_t XgetMaxBytes() const noexcept            { return maxBytes; }

    /** Loads text as a chunk named chunkName, text only. The Lua status; on
        failure the error value is on the stack. */
    int XloadText (const char* text, size_t length, const char* chunkName);

    /** Gives the state its hook period again, after a refusal too; before
        each call. */
    void XresetHook();

    /** Counts work done inside a C function, where the count hook never
        fires, as if it were that many instructions: the budget is asked
        every hookPeriod of them. Null to go on; otherwise the refusal, after
        which the state fails every instruction as after a refusal of the
        hook, and the caller raises the text once its own objects are gone.
        Null as well for a state that is no sandbox or has no budget. */
    static const char* XspendWork (lua_State* state, long long steps);

    /** XspendWork for a caller that holds nothing it must release first: a
        refusal is raised at once as a Lua error with its text. */
    static void XspendWorkOrRaise (lua_State* state, long long steps);

    /** Sets functions (ended by a null entry) in the global table library,
        over what it held. A Lua C function's helper: raises when there is no
        such table, and may raise for memory. */
    static void XreplaceFunctions (lua_State* state, const char* library, const struct luaL_Reg* functions);

    //==============================================================================
    /** The error value on top of the stack as text, popped: a string's bytes
        up to its first zero (at most C_errorTextLimit of them, with a note of
        the rest), or a number in Lua's own form. False (the value popped all
        the same) for any other value. Never raises. */
    static bool XpopErrorText (lua_State* state, juce::String& text);

    /** A number as Lua writes it: integers in decimal, floats with up to 14
        significant digits and ".0" when they would look like an integer. */
    static juce::String XnumberText (lua_State* state, int index);

    /** The sandbox of a state made here, or null. */
    static XLuaSandbox* XgetSandbox (lua_State* state) noexcept;

private:
    static void* xallocate (void* sandbox, void* block, size_t oldSize, size_t newSize);
    static void xhook (lua_State* state, struct lua_Debug*);

    /** Takes from the pool what holding needed bytes lacks; false when the
        pool has not that much left. */
    bool xtakeFromPool (size_t needed);

    /** Gives back what the state took from the pool more than a step beyond
        what it holds. */
    void xgiveSpareToPool();

    /** After a refusal: every instruction of state, and of the main state,
        fails from now on. */
    void xfailEveryInstruction (lua_State* running);

    lua_State* state = nullptr;
    const std::shared_ptr<XLuaMemoryPool> pool;
    size_t usedBytes = 0;
    size_t poolBytes = 0;   ///< what the state took from the pool: usedBytes and a step or two
    const size_t maxBytes;
    XBudget* const budget;
    const int hookPeriod;
    long long workSinceCheck = 0;

    JUCE_DECLARE_NON_COPYABLE (XLuaSandbox)
};
