#pragma once

#include "XLuaSandbox.h"
#include "native/XThreadCPUClock.h"

#include <model/logic/XCTLScriptHost.h>

#include <memory>

//==============================================================================
/**
    The script host of the Lua script block over Lua 5.3. Each host owns one
    sandboxed state (XLuaSandbox, with the script block's libraries). Globals
    a script leaves stay for its next run.

    A run that executes more than C_maxInstructions virtual-machine
    instructions (the work of library functions and of the parser counted
    as instructions, see XLuaSandbox), uses more than C_maxProcessorMs of its
    thread's processor time (held by the clock, inside a single operation
    too), or makes the state hold more than C_maxBytes (or more than the
    pool of all Lua states, XLuaMemoryPool, has left), fails as a call
    error. Every step that can raise a Lua error (building the input
    table, the call, converting the results, reading the output fields with
    their metamethods) runs in protected mode.

    Driver thread, one block at a time.
*/
class XLuaScriptHost final : public XCTLScriptHost,
                             private XLuaSandbox::XBudget
{
public:
    static constexpr long long C_maxInstructions = 20'000'000;
    static constexpr double C_maxProcessorMs = 2000.0;     ///< the run's processor time, whatever its count
    static constexpr size_t C_maxBytes = 32u * 1024u * 1024u;

    /** A host whose state takes its memory from the process's pool of all
        Lua states, or from pool. */
    XLuaScriptHost();
    explicit XLuaScriptHost (std::shared_ptr<XLuaMemoryPool> pool);
    ~XLuaScriptHost() override;

    void Xrun (const juce::String& script, const std::vector<Pin>& inputPins, const std::vector<Value>& inputValues,
               const std::vector<Pin>& outputPins, Outcome& outcome) override;

    /** Makes the block's hosts of this kind. Application start-up. */
    static void XinstallSeam();

    /** The bytes the state holds now. */
    size_t XgetUsedBytes() const noexcept           { return sandbox->XgetUsedBytes(); }

private:
    /** The run's count starts; its limit of processor time. */
    XLuaSandbox::XCallLimit XbeginCall() override;

    /** Counts the instructions of the run; refuses once it is over its limit. */
    const char* XcheckBudget (long long ranInstructions, bool ended) override;

    /** The run between the sandbox's XbeginCall and XendCall. */
    void xrun (const juce::String& script, const std::vector<Pin>& inputPins, const std::vector<Value>& inputValues,
               const std::vector<Pin>& outputPins, Outcome& outcome);

    /** The error value on top of the stack as text (string or number), popped. */
    juce::String xpopErrorText();

    std::unique_ptr<XLuaSandbox> sandbox;
    lua_State* state = nullptr;
    long long instructions = 0;
    XThreadCPUMeter cpuMeter;
    double runStartMs = 0.0;    ///< the thread's processor time when the run began

    JUCE_DECLARE_NON_COPYABLE (XLuaScriptHost)
};
