/*
 * Checks the AND, OR, XOR and NOT gates through tables of passes. The first three combine all
 * inputs into one result, reported at channel 255, and need a value on every input before they
 * write; NOT works channel by channel. An input is reported only when it differs from its stored
 * state, while the output is written and reported again whenever an input is given, even with the
 * same value. Later rows depend on the input states that earlier rows left behind.
 */
#include "XBlockTableSupport.h"

namespace
{
    constexpr KavrelObjectID andID = 800100, orID = 800101, notID = 800102, xorID = 800103;
    const juce::var ctlGateBlocksOn (true), ctlGateBlocksOff (false);
}

//==============================================================================
TEST (XCTLGateBlocks, AndWritesWhenEveryInputHoldsAValueAndOneChanged)
{
    // A missing input is not taken as 0: with input 1 unset the change on input 0 is reported but
    // no result is written. Giving 1 and 1 again reports just the output. Setting the result from
    // the network neither runs the gate nor changes its output.
    XrunBlockSteps ({ andID, 2, 1, 2, 1 }, {
        { "one input has no value yet: no output, the change is reported", { { 0, ctlGateBlocksOn } }, {}, 0,
          { { "9/0/0/0", "1" } }, {}, false },
        { "both 1", { { 1, ctlGateBlocksOn } }, {}, 0, { { "9/1/0/0", "1" }, { "9/255/0/1", "1" } }, { { 0, ctlGateBlocksOn } } },
        { "1 and 1 again: written and reported again", { { 0, ctlGateBlocksOn }, { 1, ctlGateBlocksOn } }, {}, 0,
          { { "9/255/0/1", "1" } }, { { 0, ctlGateBlocksOn } } },
        { "nothing changed: nothing runs", {}, {}, 0, {}, { { 0, ctlGateBlocksOn } } },
        { "a network update alone writes nothing", {}, { { "9/255/0/1", "0" } }, 0, {}, { { 0, ctlGateBlocksOn } }, false },
        { "one falls", { { 1, ctlGateBlocksOff } }, {}, 0, { { "9/1/0/0", "0" }, { "9/255/0/1", "0" } }, { { 0, ctlGateBlocksOff } } },
    });
}

TEST (XCTLGateBlocks, AnInputThatNeverHeldAValueBlocksTheOutput)
{
    // Output 0 is never written here, even when input 0 changes a second time, because input 2 has
    // had no value in either pass.
    XrunBlockSteps ({ andID, 3, 1, 3, 1 }, {
        { "two of three", { { 0, ctlGateBlocksOn }, { 1, ctlGateBlocksOn } }, {}, 0, { { "9/0/0/0", "1" }, { "9/1/0/0", "1" } }, {} },
        { "and again", { { 0, ctlGateBlocksOff } }, {}, 0, { { "9/0/0/0", "0" } }, {} },
    });
}

TEST (XCTLGateBlocks, AnInputEqualToItsStoredStateIsNotReported)
{
    // The stored state of input 1 is set to 1 beforehand, so the arriving 1 is no change and goes
    // unreported. It still counts as given, and the OR of 0 and 1 writes 1.
    XrunBlockSteps ({ orID, 2, 1, 2, 1, [] (auto& block) { XsetCurrent (block, 9, 1, 0, true); } }, {
        { "input 1 at its stored 1", { { 0, ctlGateBlocksOff }, { 1, ctlGateBlocksOn } }, {}, 0, { { "9/255/0/1", "1" } }, { { 0, ctlGateBlocksOn } } },
        { "both 0", { { 1, ctlGateBlocksOff } }, {}, 0, { { "9/1/0/0", "0" }, { "9/255/0/1", "0" } }, { { 0, ctlGateBlocksOff } } },
    });
}

TEST (XCTLGateBlocks, XorIsOneForAnOddNumberOfOnes)
{
    // Three ones tell odd parity from exactly one: the first gives 1, the second would give 0.
    XrunBlockSteps ({ xorID, 3, 1, 3, 1 }, {
        { "three 1s", { { 0, ctlGateBlocksOn }, { 1, ctlGateBlocksOn }, { 2, ctlGateBlocksOn } }, {}, 0,
          { { "9/0/0/0", "1" }, { "9/1/0/0", "1" }, { "9/2/0/0", "1" }, { "9/255/0/1", "1" } }, { { 0, ctlGateBlocksOn } } },
        { "two 1s", { { 2, ctlGateBlocksOff } }, {}, 0, { { "9/2/0/0", "0" }, { "9/255/0/1", "0" } }, { { 0, ctlGateBlocksOff } } },
    });
}

TEST (XCTLGateBlocks, NotInvertsEachChannelThatChanged)
{
    // A change on channel 1 leaves channel 0 alone. When both change, the input and result of
    // channel 0 are reported before those of channel 1, so the expected list is not grouped by
    // parameter.
    XrunBlockSteps ({ notID, 2, 2, 2, 2 }, {
        { "channel 1 only", { { 1, ctlGateBlocksOn } }, {}, 0, { { "9/1/0/0", "1" }, { "9/1/0/1", "0" } }, { { 1, ctlGateBlocksOff } } },
        { "both, channel by channel", { { 0, ctlGateBlocksOn }, { 1, ctlGateBlocksOff } }, {}, 0,
          { { "9/0/0/0", "1" }, { "9/0/0/1", "0" }, { "9/1/0/0", "0" }, { "9/1/0/1", "1" } },
          { { 0, ctlGateBlocksOff }, { 1, ctlGateBlocksOn } } },
        { "the same state again: the output only", { { 0, ctlGateBlocksOn } }, {}, 0, { { "9/0/0/1", "0" } }, { { 0, ctlGateBlocksOff } } },
    });
}
