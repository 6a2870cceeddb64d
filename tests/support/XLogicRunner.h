#pragma once

#include <model/logic/XCTLClock.h>
#include <model/logic/XCTLWakeUpListener.h>

#include <model/devices/KavrelDeviceTypes.h>

#include <juce_core/juce_core.h>

#include <atomic>
#include <utility>
#include <vector>

class XProjectContainer;
class XCTLCompilableComponent;

//==============================================================================
/**
    Runs a project's control logic the way the controller does, for tests and
    benchmarks.

    XcompileAndInitialise compiles through the project compile's control-logic
    step, sizes the value table and the two flag tables from the largest
    buffer id it recorded, registers as the wake-up listener of every block
    and initialises every block. Each pass then runs the feedback blocks'
    first halves, every other block in dynamic-id order that asks for it, and
    the feedback blocks' second halves; set flags stay from pass to pass,
    changed flags are cleared after each pass. The destructor cleans every
    block up.

    Time: the runner installs its own stepped clock as the blocks' clock
    while it lives (XsetClock, XadvanceClock).

    @code
    XLogicRunner runner (project);
    ASSERT_TRUE (runner.XcompileAndInitialise()) << runner.message;
    runner.XwriteBuffer (input, true);
    auto reports = runner.XrunPass();
    @endcode

    One thread runs the passes; wake-ups may come from any thread.
*/
class XLogicRunner : private XCTLWakeUpListener
{
public:
    using Report = std::pair<juce::String, juce::String>;    ///< target, value text

    explicit XLogicRunner (XProjectContainer& project);
    ~XLogicRunner() override;

    //==============================================================================
    /** Compiles and initialises; false with message and status set when the
        compile fails. */
    bool XcompileAndInitialise();

    /** One pass; the report pairs it produced, in order. */
    std::vector<Report> XrunPass();

    /** Passes while a wake-up is pending or a block asks for processing, at
        most maxPasses (some blocks keep asking on purpose); the reports of
        all of them. passesRun, when given, gets the number run. */
    std::vector<Report> XrunUntilQuiet (int maxPasses, int* passesRun = nullptr);

    /** Routes a parameter write "/CTL/<code>/<component id>/<type>/<channel>/
        <aux>/<parameter>" to the block it names. False when the target is
        malformed or names no block. */
    bool XwriteParameter (const juce::String& target, const juce::String& text);

    //==============================================================================
    /** Writes a buffer as an output would: value, set flag and changed flag. */
    void XwriteBuffer (int buffer, const juce::var& value);

    /** The value of a buffer, and whether it was ever set. */
    const juce::var& XgetBuffer (int buffer) const;
    bool XisBufferSet (int buffer) const;

    /** The blocks in the order they run. */
    const juce::Array<XCTLCompilableComponent*>& XgetBlocks() const noexcept    { return blocks; }

    /** The largest buffer id of the compile. */
    int XgetLargestBuffer() const noexcept          { return (int) values.size() - 1; }

    /** Wake-ups received and not yet answered by a pass. */
    int XgetPendingWakeUps() const noexcept         { return pendingWakeUps.load(); }

    /** The blocks' clock. */
    void XsetClock (juce::int64 milliseconds) noexcept       { clock.now = milliseconds; }
    void XadvanceClock (juce::int64 milliseconds) noexcept   { clock.now += milliseconds; }

    //==============================================================================
    juce::String message;
    KavrelResultStatus status = XRESULT_OK;

private:
    struct SteppedClock : XCTLClock
    {
        juce::int64 XnowMilliseconds() override     { return now; }
        std::atomic<juce::int64> now { 0 };
    };

    void XlogicWakeUpHandler() override;
    void xcleanup();

    XProjectContainer& project;
    SteppedClock clock;
    juce::Array<XCTLCompilableComponent*> blocks;
    std::vector<juce::var> values;
    std::vector<juce::var*> valuePointers;
    std::vector<juce::uint8> setFlags, changedFlags;
    std::atomic<int> pendingWakeUps { 0 };
    bool initialised = false;

    JUCE_DECLARE_NON_COPYABLE (XLogicRunner)
};
