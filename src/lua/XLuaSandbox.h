#pragma once

#include "XLuaMemoryPool.h"
#include "XLuaWatchdog.h"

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
    - Time: each call runs between XbeginCall and XendCall. A count hook
      asks the budget every hookPeriod instructions. The project's Lua
      (third_party/lua5.3) counts the work of an instruction that reads,
      copies or moves in proportion to its operands (a comparison or
      concatenation of long strings, a resize of a table, the walks of the
      parser) as that many instructions, and hashes with a key of each
      state's own, so that the instructions between two checks do about the
      period's worth of work at most, whatever the script built. A call's
      processor time is also held by the clock: the budget gives each call a
      limit, and the watchdog (XLuaWatchdog) interrupts the state once the
      call has used it, or once the budget says it is to stop, whatever the
      instruction running, so the hook comes before the next one (and inside
      the parser). When the budget answers with a text, or the state is
      interrupted, the call is over: the running code fails with the
      budget's text, no message handler runs, and pcall, xpcall, load and
      coroutine.resume pass the error on, so it reaches the host's own
      protected call. The hook never fires inside a C function, so every
      library function whose work is not one instruction's counts it through
      XspendWork: pattern matching and rep are XLuaStringLibrary's, the
      table functions that loop over a range the script names
      XLuaTableLibrary's, and the rest (load's parse among them) are metered
      by XLuaMeteredFunctions; the patch's header lists them all.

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

    /** The processor time a call may use: limitMs from startMs on the
        calling thread's clock (XThreadCPUClock::XgetThreadMilliseconds). */
    struct XCallLimit
    {
        double startMs = 0.0;
        double limitMs = -1.0;      ///< negative: no limit by the clock
    };

    /** Asked by the count hook whether the running code may go on. */
    class XBudget
    {
    public:
        virtual ~XBudget() = default;

        /** A call begins on the calling thread: the count starts again. The
            processor time the watchdog lets it use; none by default. */
        virtual XCallLimit XbeginCall()                 { return {}; }

        /** Null to go on; otherwise the error text the running code fails with.
            The text must live until the next call. instructions: about how
            many instructions (or their worth of library work) ran since the
            last check. ended: the call is over already (the watchdog found it
            past its limit or to stop, or an earlier check refused): the
            answer must then be a refusal. */
        virtual const char* XcheckBudget (long long instructions, bool ended) = 0;

        /** True while the call in progress is asked to end at once, whatever
            its time. Any thread: the watchdog asks. */
        virtual bool XisStopRequested() const           { return false; }
    };

    /** Makes the state; XisReady tells whether that worked. budget (not
        owned, may be null; it must outlive the sandbox) is asked every
        hookPeriod instructions. The state holds at most maxBytes, and at
        most its share of pool (null: no pool), from which it takes what it
        holds. */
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

    /** Before each call: the budget's count starts again, the state gets
        its hook period back, after a refusal too, and the watchdog holds
        the call to the budget's limit. */
    void XbeginCall();

    /** After each call: the watchdog lets the state be. */
    void XendCall();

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

    /** After a refusal: the call is over (lua_interrupt), and every
        instruction of running, and of the main state, fails from now on. */
    void xendCall (lua_State* running);

    lua_State* state = nullptr;
    const std::shared_ptr<XLuaMemoryPool> pool;
    size_t usedBytes = 0;
    size_t poolBytes = 0;   ///< what the state took from the pool: usedBytes and a step or two
    const size_t maxBytes;
    XBudget* const budget;
    const int hookPeriod;
    long long workSinceCheck = 0;
    std::unique_ptr<XLuaWatchdog::XWatch> watch;   ///< with a budget only

    JUCE_DECLARE_NON_COPYABLE (XLuaSandbox)
};
