#pragma once

#include <model/logic/XCTLScriptHost.h>

struct lua_State;

//==============================================================================
/**
    The script host of the Lua script block over Lua 5.3. Each host owns one
    state, opened with the base (without dofile and loadfile, and with load
    taking text chunks only), string, table, math and utf8 libraries; no os,
    io, package or debug. Globals a script leaves stay for its next run.

    A run that executes more than C_maxInstructions virtual-machine
    instructions, or makes the state hold more than C_maxBytes, fails as a
    call error. Every step that can raise a Lua error (building the input
    table, the call, converting the results, reading the output fields with
    their metamethods) runs in protected mode.

    Driver thread, one block at a time.
*/
class XLuaScriptHost final : public XCTLScriptHost
{
public:
    static constexpr long long C_maxInstructions = 20'000'000;
    static constexpr size_t C_maxBytes = 32u * 1024u * 1024u;

    XLuaScriptHost();
    ~XLuaScriptHost() override;

    void Xrun (const juce::String& script, const std::vector<Pin>& inputPins, const std::vector<Value>& inputValues,
               const std::vector<Pin>& outputPins, Outcome& outcome) override;

    /** Makes the block's hosts of this kind. Application start-up. */
    static void XinstallSeam();

    /** The bytes the state holds now. */
    size_t XgetUsedBytes() const noexcept           { return usedBytes; }

    /** Counts instructions run by the hook; false once the run is over its limit. */
    bool XcountInstructions (int count) noexcept;

private:
    static void* xallocate (void* host, void* block, size_t oldSize, size_t newSize);
    /** The error value on top of the stack as text (string or number), popped. */
    juce::String xpopErrorText();

    lua_State* state = nullptr;
    size_t usedBytes = 0;
    long long instructions = 0;

    JUCE_DECLARE_NON_COPYABLE (XLuaScriptHost)
};
