/*
 * Checks the blocks that steer values: comparison, delay, holder, queue, and input and output
 * selectors. The number blocks and their byte stream versions follow the same rules, except that a
 * byte version passes over values without bytes. The conversion from a number to a selection is
 * tested first, because the selector tables rely on it. Several blocks keep values waiting or a
 * flag raised between passes, so a step with no input can still have expected outputs.
 */
#include "XBlockTableSupport.h"

#include <model/logic/blocks/XCTLFlowBlocks.h>

namespace
{
    const juce::var ctlFlowBlocksOn (true), ctlFlowBlocksOff (false);
}

//==============================================================================
TEST (XCTLFlowBlocks, SelectionNumbers)
{
    // The fraction is cut and the rest is reduced to 32 bits: -1 wraps to 4294967295, and
    // 4294967298, which is 2^32 + 2, wraps to 2.
    EXPECT_EQ (XCTLselectionOf (2.9), 2u);
    EXPECT_EQ (XCTLselectionOf (-1.0), 4294967295u);
    EXPECT_EQ (XCTLselectionOf (4294967298.0), 2u);
    // A number beyond 64 bits is held at the limit first, and its low 32 bits are all ones. NaN in
    // the next line becomes 0, which selects nothing.
    EXPECT_EQ (XCTLselectionOf (1e300), 4294967295u);
    EXPECT_EQ (XCTLselectionOf (std::numeric_limits<double>::quiet_NaN()), 0u);
}

TEST (XCTLFlowBlocks, ComparisonDrivesTheFirstTrueCondition)
{
    // Both conditions use operator 4, with limits 5 and 10, so an input of 3 meets both and shows
    // which one wins.
    const auto conditions = [] (auto& block) {
        XsetCurrent (block, 0, 0, 3, 4);
        XsetCurrent (block, 0, 0, 4, 5.0);
        XsetCurrent (block, 0, 1, 3, 4);
        XsetCurrent (block, 0, 1, 4, 10.0);
    };

    // Only the first condition met is marked: 3 is below 5 and 10, yet condition 1 reports 0.
    // Output 0 gives its number counted from 1, or 0 for none, as with 12. The last step changes
    // the operator of condition 1, and the held 12 then meets it without being reported again.
    XrunBlockSteps ({ 800302, 2, 1, 1, 3, conditions }, {
        { "3", { { 0, 3.0 } }, {}, 0, { { "9/255/0/0", "3" }, { "9/0/0/2", "1" }, { "9/1/0/2", "0" }, { "9/255/0/1", "1" } },
          { { 0, 1.0 }, { 1, ctlFlowBlocksOn }, { 2, ctlFlowBlocksOff } } },
        { "7", { { 0, 7.0 } }, {}, 0, { { "9/255/0/0", "7" }, { "9/0/0/2", "0" }, { "9/1/0/2", "1" }, { "9/255/0/1", "2" } },
          { { 0, 2.0 }, { 1, ctlFlowBlocksOff }, { 2, ctlFlowBlocksOn } } },
        { "12", { { 0, 12.0 } }, {}, 0, { { "9/255/0/0", "12" }, { "9/0/0/2", "0" }, { "9/1/0/2", "0" }, { "9/255/0/1", "0" } },
          { { 0, 0.0 }, { 1, ctlFlowBlocksOff }, { 2, ctlFlowBlocksOff } } },
        { "an operator update evaluates the held input again", {}, { { "0/1/0/3", "3" } }, 0,
          { { "9/0/0/2", "0" }, { "9/1/0/2", "1" }, { "9/255/0/1", "2" } }, { { 0, 2.0 } } },
    });

    const auto equal = [] (auto& block) {
        XsetCurrent (block, 0, 0, 3, 0);
        XsetCurrent (block, 0, 0, 4, 2.5);
    };

    // Both sides are cut to thousandths: 2.5004 and 2.5 are both 2500, while 2.499 is 2499.
    XrunBlockSteps ({ 800302, 1, 1, 1, 2, equal }, {
        { "2.5004 is 2.5 in thousandths", { { 0, 2.5004 } }, {}, 0, { { "9/255/0/0", "2.5004" }, { "9/0/0/2", "1" }, { "9/255/0/1", "1" } } },
        { "2.499 is not", { { 0, 2.499 } }, {}, 0, { { "9/255/0/0", "2.499" }, { "9/0/0/2", "0" }, { "9/255/0/1", "0" } } },
    });
}

TEST (XCTLFlowBlocks, DelayReleasesOneValuePerPassOldestFirst)
{
    // The time in a step is added to the clock, not set. The third step stands at 0 + 10 + 989 =
    // 999, one short of the 1000 that the first value needs. The fourth stands at 1999, when both
    // are due, but a pass releases one value only, so the 5 leaves in the next pass with no time
    // added.
    XrunBlockSteps ({ 800303, 1, 1, 1, 1, [] (auto& block) { XsetCurrent (block, 0, 255, 2, 1000); } }, {
        { "4 at 0", { { 0, 4.0 } }, {}, 0, { { "9/0/0/0", "4" } }, {} },
        { "5 at 10", { { 0, 5.0 } }, {}, 10, { { "9/0/0/0", "5" } }, {} },
        { "not yet", {}, {}, 989, {}, {} },
        { "both due: the older leaves", {}, {}, 1000, { { "9/0/0/1", "4" } }, { { 0, 4.0 } } },
        { "then the newer", {}, {}, 0, { { "9/0/0/1", "5" } }, { { 0, 5.0 } }, false },
    });

    // The number is neither reported nor queued, so the bytes are the only thing to come out after
    // 200.
    XrunBlockSteps ({ 800404, 1, 1, 1, 1, [] (auto& block) { XsetCurrent (block, 0, 255, 2, 200); } }, {
        { "bytes", { { 0, XbytesOf ({ 1, 2 }) } }, {}, 0, { { "9/0/0/0", "0102" } }, {} },
        { "a number is skipped", { { 0, 3.0 } }, {}, 0, {}, {} },
        { "released", {}, {}, 200, { { "9/0/0/1", "0102" } }, { { 0, XbytesOf ({ 1, 2 }) } } },
    });
}

TEST (XCTLFlowBlocks, HolderPassesOnTheEnableEdgeOrLevel)
{
    // One table serves the number and the byte version; only the two values and their report texts
    // differ.
    for (auto kind : { 800311, 800405 })
    {
        const bool bytes = kind == 800405;
        const juce::var a = bytes ? XbytesOf ({ 0xaa }) : juce::var (1.5), b = bytes ? XbytesOf ({ 0xbb }) : juce::var (2.0);
        const char* aText = bytes ? "aa" : "1.5";
        const char* bText = bytes ? "bb" : "2";

        // Input 0 is the enable, inputs 1 and 2 are the data. In the default mode data passes when
        // the enable is written on, so the value reaching channel 1 later is reported but held
        // back. Parameter 3 switches to level mode, where the enable still being on is enough and
        // both channels pass. Switching off leaves the outputs at their last values.
        XrunBlockSteps ({ kind, 2, 1, 3, 2 }, {
            { "channel 0 only", { { 1, a } }, {}, 0, { { "9/0/0/1", aText } }, {} },
            { "enable written on", { { 0, ctlFlowBlocksOn } }, {}, 0, { { "9/255/0/0", "1" }, { "9/0/0/2", aText } }, { { 0, a } } },
            { "on but not rewritten: nothing", { { 2, b } }, {}, 0, { { "9/1/0/1", bText } }, { { 0, a } } },
            { "level mode", {}, { { "0/255/0/3", "1" } }, 0, { { "9/0/0/2", aText }, { "9/1/0/2", bText } },
              { { 0, a }, { 1, b } } },
            { "off", { { 0, ctlFlowBlocksOff } }, {}, 0, { { "9/255/0/0", "0" } }, { { 1, b } } },
        });
    }
}

TEST (XCTLFlowBlocks, QueueLetsOneValueOutPerPass)
{
    // Values join in channel order and one leaves in the same pass. After 1 and 2 have left, the
    // new 1 joins behind the waiting 3, so 3 comes out first. That 1 equals the input's last value
    // but is queued all the same.
    XrunBlockSteps ({ 800314, 3, 1, 3, 1 }, {
        { "three at once", { { 0, 1.0 }, { 1, 2.0 }, { 2, 3.0 } }, {}, 0,
          { { "9/0/0/0", "1" }, { "9/1/0/0", "2" }, { "9/2/0/0", "3" }, { "9/255/0/1", "1" } }, { { 0, 1.0 } } },
        { "", {}, {}, 0, { { "9/255/0/1", "2" } }, { { 0, 2.0 } } },
        { "the same value again still joins", { { 0, 1.0 } }, {}, 0, { { "9/0/0/0", "1" }, { "9/255/0/1", "3" } }, { { 0, 3.0 } } },
        { "", {}, {}, 0, { { "9/255/0/1", "1" } }, { { 0, 1.0 } }, false },
    });

    // The 4.0 has no bytes, so it is neither reported nor queued and leaves nothing waiting.
    XrunBlockSteps ({ 800409, 2, 1, 2, 1 }, {
        { "bytes and a number", { { 0, XbytesOf ({ 9 }) }, { 1, 4.0 } }, {}, 0, { { "9/0/0/0", "09" }, { "9/255/0/1", "09" } },
          { { 0, XbytesOf ({ 9 }) } }, false },
    });
}

TEST (XCTLFlowBlocks, InputSelectorMovesTheSelectedInput)
{
    // Input 0 selects and the data inputs count from 1, so 2 picks input 2 with 20. As 2.9 is cut
    // to 2, nothing is reported. The values 0, 4 and -1 lie outside 1..3: the selection is
    // reported, -1 in its wrapped form, and the output keeps 21.
    XrunBlockSteps ({ 800312, 3, 1, 4, 1 }, {
        { "inputs", { { 1, 10.0 }, { 2, 20.0 }, { 3, 30.0 } }, {}, 0,
          { { "9/0/0/1", "10" }, { "9/1/0/1", "20" }, { "9/2/0/1", "30" } }, {}, true },
        { "select 2", { { 0, 2.0 } }, {}, 0, { { "9/255/0/0", "2" }, { "9/255/0/2", "20" } }, { { 0, 20.0 } }, false },
        { "2.9 is the same selection", { { 0, 2.9 } }, {}, 0, {}, { { 0, 20.0 } } },
        { "an unselected input is only reported", { { 1, 11.0 } }, {}, 0, { { "9/0/0/1", "11" } }, { { 0, 20.0 } } },
        { "the selected one moves", { { 2, 21.0 } }, {}, 0, { { "9/1/0/1", "21" }, { "9/255/0/2", "21" } }, { { 0, 21.0 } } },
        { "0 moves nothing", { { 0, 0.0 } }, {}, 0, { { "9/255/0/0", "0" } }, { { 0, 21.0 } } },
        { "4", { { 0, 4.0 } }, {}, 0, { { "9/255/0/0", "4" } }, { { 0, 21.0 } } },
        { "-1", { { 0, -1.0 } }, {}, 0, { { "9/255/0/0", "4294967295" } }, { { 0, 21.0 } } },
    });

    // Selecting an input that holds nothing yet leaves the flag raised, which the closing true
    // expects; the bytes arriving later then move without a new selection.
    XrunBlockSteps ({ 800406, 2, 1, 3, 1 }, {
        { "select 1 before its input holds a value", { { 0, 1.0 } }, {}, 0, { { "9/255/0/0", "1" } }, {}, true },
        { "its input arrives", { { 1, XbytesOf ({ 0x0d, 0x0a }) } }, {}, 0, { { "9/0/0/1", "0d0a" }, { "9/255/0/2", "0d0a" } },
          { { 0, XbytesOf ({ 0x0d, 0x0a }) } }, false },
    });
}

TEST (XCTLFlowBlocks, OutputSelectorMovesTheDataToTheSelectedOutput)
{
    // Moving the selection sends the held 5 to output 0 again, and the output selected before is
    // not cleared.
    XrunBlockSteps ({ 800313, 3, 1, 2, 3 }, {
        { "select 3, data 5", { { 0, 3.0 }, { 1, 5.0 } }, {}, 0, { { "9/255/0/0", "3" }, { "9/255/0/1", "5" }, { "9/2/0/2", "5" } },
          { { 2, 5.0 } } },
        { "select 1 moves the unchanged data", { { 0, 1.0 } }, {}, 0, { { "9/255/0/0", "1" }, { "9/0/0/2", "5" } },
          { { 0, 5.0 }, { 2, 5.0 } } },
    });

    // Selection 3 has no output among two and keeps the flag raised. With a valid selection a
    // number still moves nothing, but the flag goes down.
    XrunBlockSteps ({ 800407, 2, 1, 2, 2 }, {
        { "select 3 of 2 keeps the flag", { { 0, 3.0 } }, {}, 0, { { "9/255/0/0", "3" } }, {}, true },
        { "no bytes: nothing moves", { { 0, 2.0 }, { 1, 7.0 } }, {}, 0, { { "9/255/0/0", "2" } }, {}, false },
        { "bytes", { { 1, XbytesOf ({ 0x41 }) } }, {}, 0, { { "9/255/0/1", "41" }, { "9/1/0/2", "41" } }, { { 1, XbytesOf ({ 0x41 }) } } },
    });
}
