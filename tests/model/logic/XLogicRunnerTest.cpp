/*
 * Drives XLogicRunner over fake blocks and checks which blocks run, in what order and what they
 * report. CopyBlock and DelayBlock stand on the fixture definitions and write their component ids
 * into a log shared by the test, so a pass can be compared as one string. addFake makes such a
 * block, gives it the log and hands it to the schematic. Each test then compiles and initialises
 * the runner before it runs passes; the clock tests need no schematic at all.
 */
#include "XLogicRunnerTestSupport.h"

#include <model/logic/XCTLFeedbackModuleComponent.h>

#include <optional>
#include <thread>

namespace
{
    using LogicRunnerReports = std::vector<XLogicRunner::Report>;

    /** A block that copies its input to its output when the input changed,
        and reports it; it can be told to keep asking for passes. Records when
        it ran. */
    struct CopyBlock : public XCTLCompilableComponent
    {
        void XinitializeProcessControl() override
        {
            // The four bytes of the number become the tail of the target: 09 FF 00 00 gives
            // "9/255/0/0", so block 2 reports to "/CTL/PASS___T/2/9/255/0/0".
            target = XmakeTargetString (0x09FF0000);
            ++initialisations;
            XCTLCompilableComponent::XinitializeProcessControl();
        }

        void XcleanupProcessControl() override     { ++cleanups; }

        // The three arrays are indexed by buffer id. A set flag says that a buffer has held a
        // value at some time, a changed flag that it was written for this pass.
        void XprocessControlModule (juce::var** values, juce::uint8* set, juce::uint8* changed, int n,
                                    juce::Array<juce::String*>& targets, juce::StringArray& texts) override
        {
            log->add (juce::String (componentID));
            const int in = XgetInputBuffer (0), out = XgetOutputBuffer (0);

            // Id 0 is the empty buffer shared by unwired inputs, so such a block runs and is
            // logged but copies and reports nothing.
            if (in > 0 && set[in] != 0 && changed[in] != 0)
            {
                *values[out] = *values[in];
                set[out] = changed[out] = 1;
                xreport (targets, texts, target, values[out]->toString());
            }

            // The base call lets the request for another pass drop. A stubborn block skips it and
            // so asks again after each run.
            if (! stubborn)
                XCTLCompilableComponent::XprocessControlModule (values, set, changed, n, targets, texts);
        }

        // Records the write as "255/0/3=0a" and then passes it on to the base, since the block is
        // expected to run after a parameter write.
        void XupdateModuleParamFromNetwork (juce::uint8 c, juce::uint8 a, juce::uint8 p, juce::String v) override
        {
            received.add (juce::String (c) + "/" + juce::String (a) + "/" + juce::String (p) + "=" + v);
            XCTLCompilableComponent::XupdateModuleParamFromNetwork (c, a, p, v);
        }

        /** Data arrived on a transport thread. */
        void arrive()   { xnotifyWakeUpListeners(); }

        // Belongs to the test; addFake sets it before the block joins the schematic, because each
        // run writes to it.
        juce::StringArray* log = nullptr;
        juce::StringArray received;
        juce::String target;
        bool stubborn = false;
        int initialisations = 0, cleanups = 0;
    };

    /** A feedback block that hands on, at the start of a pass, what reached
        it at the end of the last one. */
    struct DelayBlock : public XCTLFeedbackModuleComponent
    {
        // Runs ahead of the other blocks. A void held value means that nothing arrived in the last
        // pass, and the output and its flags are then left alone.
        void XprocessControlModule (juce::var** values, juce::uint8* set, juce::uint8* changed, int n,
                                    juce::Array<juce::String*>& targets, juce::StringArray& texts) override
        {
            log->add ("first " + juce::String (componentID));
            const int out = XgetOutputBuffer (0);

            if (! held.isVoid())
            {
                *values[out] = held;
                set[out] = changed[out] = 1;
            }

            XCTLFeedbackModuleComponent::XprocessControlModule (values, set, changed, n, targets, texts);
        }

        void XpostProcessControlModule (juce::var** values, juce::uint8* set, juce::uint8* changed, int,
                                        juce::Array<juce::String*>&, juce::StringArray&) override
        {
            log->add ("last " + juce::String (componentID));
            const int in = XgetInputBuffer (0);
            // Held is replaced in each pass, by void when the input did not change, so a value is
            // handed on once and not repeated for ever.
            held = set[in] != 0 && changed[in] != 0 ? *values[in] : juce::var();
        }

        juce::StringArray* log = nullptr;
        juce::var held;
    };

    // T must be a component class with a log member. The id picks the fixture definition that the
    // points are built from, while T supplies the behaviour.
    template <class T>
    T& addFake (XLogicProject& p, KavrelObjectID id, unsigned short componentID, juce::StringArray& log)
    {
        auto block = XmakeComponent<T> (p.logic(), id);
        block->componentID = componentID;
        block->log = &log;
        block->XreConstructIOPointsFromDefinition();
        // Taken before release() empties the pointer; from then on the schematic owns the block
        // and the reference lasts as long as the project.
        auto& added = *block;
        p.logic()->XaddChild (block.release());
        return added;
    }
}

//==============================================================================
TEST (XLogicRunner, PassesRunTheBlocksInOrderWithFeedbackAroundThem)
{
    XLogicScope scope;
    XLogicProject p;
    juce::StringArray log;

    // Child order against the signal order: 3 feeds 2 feeds the delay, which
    // feeds 3 back.
    auto& second = addFake<CopyBlock> (p, XPassBlock, 2, log);
    auto& delay = addFake<DelayBlock> (p, XFeedbackBlock, 9, log);
    auto& first = addFake<CopyBlock> (p, XPassBlock, 3, log);
    Xwire (first, 0, second, 0);
    Xwire (second, 0, delay, 0);
    Xwire (delay, 0, first, 0);

    XLogicRunner runner (*p.project);
    ASSERT_TRUE (runner.XcompileAndInitialise()) << runner.message;
    // Three outputs are wired, so they take ids 2, 3 and 4.
    EXPECT_EQ (runner.XgetLargestBuffer(), 4);
    EXPECT_EQ (first.initialisations, 1);

    const juce::String t2 ("/CTL/PASS___T/2/9/255/0/0"), t3 ("/CTL/PASS___T/3/9/255/0/0");

    struct Pass
    {
        const char* name;
        std::optional<juce::var> write;     // into the delay's output buffer before the pass
        juce::String ran;
        LogicRunnerReports reports;
    };

    // The passes share one runner, so each row starts from the state left by the row before and
    // their order matters. In the third, 7 goes through block 3 and block 2 and is held by the
    // delay; in the fourth the delay hands it out again. Both blocks report again although the
    // value is the same, because the changed flag counts and not a comparison.
    const Pass passes[] = {
        { "every block starts with its flag raised", {}, "first 9,3,2,last 9", {} },
        { "nothing changed: only the feedback block runs", {}, "first 9,last 9", {} },
        { "a value travels the chain in one pass", juce::var (7), "first 9,3,2,last 9", { { t3, "7" }, { t2, "7" } } },
        { "and comes round through the feedback block", {}, "first 9,3,2,last 9", { { t3, "7" }, { t2, "7" } } },
    };

    for (const auto& pass : passes)
    {
        SCOPED_TRACE (pass.name);
        log.clear();

        // This stands in for a value from the delay. The pass before left held void, so the delay
        // does not overwrite the 7 when it runs first.
        if (pass.write)
            runner.XwriteBuffer (delay.outputIOBuffers[0], *pass.write);

        EXPECT_EQ (runner.XrunPass(), pass.reports);
        EXPECT_EQ (log.joinIntoString (","), pass.ran);
    }

    // Set flags stay; changed flags do not.
    EXPECT_TRUE (runner.XisBufferSet (second.outputIOBuffers[0]));
    EXPECT_TRUE (runner.XgetBuffer (second.outputIOBuffers[0]) == juce::var (7));
}

TEST (XLogicRunner, WakeUpsAndParameterWritesBringPassesAndTheBoundHolds)
{
    XLogicScope scope;
    XLogicProject p;
    juce::StringArray log;
    auto& a = addFake<CopyBlock> (p, XPassBlock, 4, log);
    auto& b = addFake<CopyBlock> (p, XPassBlock, 5, log);

    // Kept outside the inner scope so that the count can still be compared after the runner has
    // been destroyed.
    int cleanups = 0;
    {
        XLogicRunner runner (*p.project);
        ASSERT_TRUE (runner.XcompileAndInitialise()) << runner.message;
        int passes = 0;
        runner.XrunUntilQuiet (10, &passes);
        // The flags raised at the start take one pass to clear, after which nothing asks for
        // another.
        EXPECT_EQ (passes, 1);

        std::thread transport ([&a] { a.arrive(); a.arrive(); });
        // Joining first makes sure that both wake-ups are counted before the number is read.
        transport.join();
        EXPECT_EQ (runner.XgetPendingWakeUps(), 2);
        log.clear();
        runner.XrunUntilQuiet (10, &passes);
        // Two pending wake-ups are served by a single pass. No block runs in it, because an
        // arrival alone does not mark a block as needing processing.
        EXPECT_EQ (passes, 1);
        EXPECT_EQ (runner.XgetPendingWakeUps(), 0);
        EXPECT_EQ (log.joinIntoString (","), "");

        // The 5 in the target selects block b; of the rest, 255, 0 and 3 reach it as the three
        // numbers and "0a" as the text.
        EXPECT_TRUE (runner.XwriteParameter ("/CTL/PASS___T/5/0/255/0/3", "0a"));
        EXPECT_EQ (b.received.joinIntoString (","), "255/0/3=0a");
        EXPECT_TRUE (a.received.isEmpty());
        log.clear();
        runner.XrunUntilQuiet (10, &passes);
        EXPECT_EQ (log.joinIntoString (","), "5");

        // A block that keeps asking is run at most as often as allowed.
        b.stubborn = true;
        // Marks b as needing processing. From then on it never stops asking, so only the bound of
        // 6 ends the run.
        b.XupdateModuleParamFromNetwork (255, 0, 0, "1");
        runner.XrunUntilQuiet (6, &passes);
        EXPECT_EQ (passes, 6);

        // A second initialisation cleans up first.
        ASSERT_TRUE (runner.XcompileAndInitialise());
        EXPECT_EQ (a.initialisations, 2);
        EXPECT_EQ (a.cleanups, 1);
        cleanups = a.cleanups;
    }

    // The runner's destructor cleans up once more, from 1 to 2. The project is declared outside
    // the scope, so the block can still be read.
    EXPECT_EQ (a.cleanups, cleanups + 1);

    // The runner is gone: a late wake-up reaches nobody.
    a.arrive();
}

TEST (XLogicRunner, TheBlocksReadTheRunnersClock)
{
    XLogicScope scope;
    XLogicProject p;
    XLogicRunner runner (*p.project);
    runner.XsetClock (1000);
    EXPECT_EQ (XCTLClock::XgetMilliseconds(), 1000);
    // Advancing adds to the time that was set: 1000 + 250 = 1250. The static clock follows the
    // runner without any compile.
    runner.XadvanceClock (250);
    EXPECT_EQ (XCTLClock::XgetMilliseconds(), 1250);
}

TEST (XLogicRunner, WithoutItTheClockIsMonotonic)
{
    const auto before = XCTLClock::XgetMilliseconds();
    // Equal readings are allowed, as both calls can fall within the same millisecond.
    EXPECT_GE (XCTLClock::XgetMilliseconds(), before);
}
