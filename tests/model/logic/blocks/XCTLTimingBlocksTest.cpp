/*
 * Plays timed step tables against the delay, timer, trigger, flicker filter and flip-flop blocks
 * and checks their reports and outputs. A step gives its name, input changes, network writes, the
 * milliseconds that pass since the step before, the expected reports, the expected outputs and, in
 * some rows, the processing flag. Since the times are relative, a moment named in a row is the sum
 * of the steps up to it. Settings are stored on the block by a small function handed over with the
 * block's id.
 */
#include "XBlockTableSupport.h"

namespace
{
    constexpr KavrelObjectID delayID = 800104, timerID = 800105, triggerID = 800106, flickerID = 800107,
                             flipFlopID = 800108;
    const juce::var ctlTimingBlocksOn (true), ctlTimingBlocksOff (false);
}

//==============================================================================
TEST (XCTLTimingBlocks, DelaySwitchesOnAndOffAfterTheirTimes)
{
    const auto times = [] (auto& block) {
        XsetCurrent (block, 0, 255, 2, 1000);
        XsetCurrent (block, 0, 255, 3, 200);
    };

    // An edge sets its own due time and does not cancel the other one. The on at 0 is due at 1000
    // and the off at 100 is due at 300, so the output first goes to 0 and later to 1, although the
    // input has been 0 since 100. The evaluation that sees the on comes at 100 + 99 + 101 + 800 =
    // 1100.
    XrunBlockSteps ({ delayID, 1, 1, 1, 1, times }, {
        { "input on at 0", { { 0, ctlTimingBlocksOn } }, {}, 0, { { "9/0/0/0", "1" } }, {} },
        { "input off at 100", { { 0, ctlTimingBlocksOff } }, {}, 100, { { "9/0/0/0", "0" } }, {} },
        { "not yet at 199", {}, {}, 99, {}, {} },
        { "off after 200", {}, {}, 101, { { "9/0/0/1", "0" } }, { { 0, ctlTimingBlocksOff } } },
        { "on at 1000 while the input is 0", {}, {}, 800, { { "9/0/0/1", "1" } }, { { 0, ctlTimingBlocksOn } } },
        { "and it stays on", {}, {}, 5000, {}, { { 0, ctlTimingBlocksOn } }, false },
    });
}

TEST (XCTLTimingBlocks, DelayEventsDueTogetherGoToTheLatestAndATieToOn)
{
    const auto times = [] (auto& block) {
        XsetCurrent (block, 0, 255, 2, 300);
        XsetCurrent (block, 0, 255, 3, 400);
    };

    // The first two edges are due at 300 and 500 and are both seen at 600, where one report is
    // sent, for the later. The last off at 800 + 400 and the last on at 900 + 300 both fall on
    // 1200, and the on wins. An event counts as due at its exact time.
    XrunBlockSteps ({ delayID, 1, 1, 1, 1, times }, {
        { "on, due at 300", { { 0, ctlTimingBlocksOn } }, {}, 0, { { "9/0/0/0", "1" } }, {} },
        { "off at 100, due at 500", { { 0, ctlTimingBlocksOff } }, {}, 100, { { "9/0/0/0", "0" } }, {} },
        { "both due: the off is later", {}, {}, 500, { { "9/0/0/1", "0" } }, { { 0, ctlTimingBlocksOff } } },
        { "on at 700, due 1000", { { 0, ctlTimingBlocksOn } }, {}, 100, { { "9/0/0/0", "1" } }, {} },
        { "off at 800, due 1200; on again at 900, due 1200", { { 0, ctlTimingBlocksOff } }, {}, 100, { { "9/0/0/0", "0" } }, {} },
        { "", { { 0, ctlTimingBlocksOn } }, {}, 100, { { "9/0/0/0", "1" } }, {} },
        { "a tie goes to on", {}, {}, 300, { { "9/0/0/1", "1" } }, { { 0, ctlTimingBlocksOn } } },
    });
}

TEST (XCTLTimingBlocks, TimerPulsesForOneEvaluationEachPeriod)
{
    const auto start = [] (auto& block) {
        XsetCurrent (block, 0, 255, 1, true);
        XsetCurrent (block, 0, 255, 2, 400);
    };

    // The deadline must be passed, not just reached: nothing happens at 400, and the pulse starts
    // at 401. It lasts until the next evaluation, however soon that comes, here 1 ms later. After
    // the stop, 1000 ms pass without a pulse although the next one was armed.
    XrunBlockSteps ({ timerID, 1, 1, 0, 1, start }, {
        { "arms", {}, {}, 0, {}, {} },
        { "not past the deadline", {}, {}, 400, {}, {} },
        { "past it", {}, {}, 1, { { "9/255/0/0", "1" } }, { { 0, ctlTimingBlocksOn } } },
        { "the pulse ends and the next is armed", {}, {}, 1, { { "9/255/0/0", "0" } }, { { 0, ctlTimingBlocksOff } } },
        { "stopped from the network", {}, { { "0/255/0/1", "0" } }, 1000, {}, { { 0, ctlTimingBlocksOff } }, false },
    });
}

TEST (XCTLTimingBlocks, TriggerQueuesOnePulseOfTheWidthPerRisingEdge)
{
    const auto width = [] (auto& block) { XsetCurrent (block, 0, 255, 2, 200); };

    // Three edges in one pass queue three pulses, with a gap as long as the width between them:
    // 1000 to 1200, 1400 to 1600 and 1800 to 2000.
    XrunBlockSteps ({ triggerID, 3, 1, 3, 1, width }, {
        { "three edges", { { 0, ctlTimingBlocksOn }, { 1, ctlTimingBlocksOn }, { 2, ctlTimingBlocksOn } }, {}, 1000,
          { { "9/0/0/0", "1" }, { "9/1/0/0", "1" }, { "9/2/0/0", "1" }, { "9/255/0/1", "1" } }, { { 0, ctlTimingBlocksOn } } },
        { "first pulse ends at 1200", {}, {}, 200, { { "9/255/0/1", "0" } }, { { 0, ctlTimingBlocksOff } } },
        { "second starts at 1400", {}, {}, 200, { { "9/255/0/1", "1" } }, { { 0, ctlTimingBlocksOn } } },
        { "ends at 1600", {}, {}, 200, { { "9/255/0/1", "0" } }, { { 0, ctlTimingBlocksOff } } },
        { "third starts at 1800", {}, {}, 200, { { "9/255/0/1", "1" } }, { { 0, ctlTimingBlocksOn } } },
        { "ends at 2000", {}, {}, 200, { { "9/255/0/1", "0" } }, { { 0, ctlTimingBlocksOff } } },
        { "quiet", {}, {}, 1000, {}, { { 0, ctlTimingBlocksOff } }, false },
    });
}

TEST (XCTLTimingBlocks, TriggerPulsesCanPassUnseenBetweenEvaluations)
{
    // The second edge, at 1100, is queued behind the running pulse and would show from 1400 to
    // 1600. The next evaluation is at 6100, so the output goes straight to 0 with one report, and
    // the second pulse is never seen.
    XrunBlockSteps ({ triggerID, 1, 1, 1, 1, [] (auto& block) { XsetCurrent (block, 0, 255, 2, 200); } }, {
        { "edge at 1000 starts a pulse", { { 0, ctlTimingBlocksOn } }, {}, 1000, { { "9/0/0/0", "1" }, { "9/255/0/1", "1" } }, {} },
        { "down, up: the next waits", { { 0, ctlTimingBlocksOff } }, {}, 50, { { "9/0/0/0", "0" } }, {} },
        { "", { { 0, ctlTimingBlocksOn } }, {}, 50, { { "9/0/0/0", "1" } }, {} },
        { "long after both: start and end fall due together", {}, {}, 5000, { { "9/255/0/1", "0" } }, { { 0, ctlTimingBlocksOff } } },
    });
}

TEST (XCTLTimingBlocks, FlickerFilterPassesOnlyAChangeThatHolds)
{
    // The change back at 100 restarts the wait, which ends at 500 with a report of 0 although the
    // output never was 1. The next rise, at 500, passes at 500 + 399 + 1 = 900, exactly when the
    // delay is over.
    XrunBlockSteps ({ flickerID, 1, 1, 1, 1, [] (auto& block) { XsetCurrent (block, 0, 255, 2, 400); } }, {
        { "up", { { 0, ctlTimingBlocksOn } }, {}, 0, { { "9/0/0/0", "1" } }, {} },
        { "back within the delay", { { 0, ctlTimingBlocksOff } }, {}, 100, { { "9/0/0/0", "0" } }, {} },
        { "the restarted wait ends in a rewrite of 0", {}, {}, 400, { { "9/0/0/1", "0" } }, { { 0, ctlTimingBlocksOff } } },
        { "up and holding", { { 0, ctlTimingBlocksOn } }, {}, 0, { { "9/0/0/0", "1" } }, {} },
        { "not yet", {}, {}, 399, {}, {} },
        { "held for the delay", {}, {}, 1, { { "9/0/0/1", "1" } }, { { 0, ctlTimingBlocksOn } } },
    });
}

TEST (XCTLTimingBlocks, FlipFlopSetResetAndTrigger)
{
    // Inputs 0, 1 and 2 are set, reset and trigger, handled in that order on rising edges. In the
    // first step set makes the state 1 and the trigger turns it back to 0. A state written from
    // the network leaves the output alone, yet it is taken: the next trigger reports 0, where a
    // toggle from 0 would report 1. Near the end set works while reset is still on, because edges
    // count and not levels.
    XrunBlockSteps ({ flipFlopID, 1, 1, 3, 1 }, {
        { "set and trigger together end at 0", { { 0, ctlTimingBlocksOn }, { 2, ctlTimingBlocksOn } }, {}, 0,
          { { "5/255/0/4", "1" }, { "9/255/0/0", "1" }, { "5/255/0/4", "0" }, { "9/255/0/2", "1" } }, { { 0, ctlTimingBlocksOff } } },
        { "a falling edge only reports the input", { { 2, ctlTimingBlocksOff } }, {}, 0, { { "9/255/0/2", "0" } }, { { 0, ctlTimingBlocksOff } } },
        { "the state from the network waits for an edge", {}, { { "5/255/0/4", "1" } }, 0, {}, { { 0, ctlTimingBlocksOff } } },
        { "trigger toggles it", { { 2, ctlTimingBlocksOn } }, {}, 0, { { "5/255/0/4", "0" }, { "9/255/0/2", "1" } }, { { 0, ctlTimingBlocksOff } } },
        { "set and reset together end at 0", { { 0, ctlTimingBlocksOff }, { 1, ctlTimingBlocksOn } }, {}, 0,
          { { "9/255/0/0", "0" }, { "5/255/0/4", "0" }, { "9/255/0/1", "1" } }, { { 0, ctlTimingBlocksOff } } },
        { "set: an edge writes the output", { { 0, ctlTimingBlocksOn } }, {}, 0, { { "5/255/0/4", "1" }, { "9/255/0/0", "1" } }, { { 0, ctlTimingBlocksOn } } },
        { "an update on a channel the block lacks is ignored", {}, { { "5/7/0/4", "0" } }, 0, {}, { { 0, ctlTimingBlocksOn } }, false },
    });
}
