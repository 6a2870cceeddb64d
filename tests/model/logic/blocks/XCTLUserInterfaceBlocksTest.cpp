/*
 * Checks how the button, toggle, slider and radio button blocks bring together a logic input and
 * the values the interface writes over the network. The slider's conversion between position and
 * value is tested directly first; the step tables then follow reports and outputs from pass to
 * pass.
 */
#include "XBlockTableSupport.h"

#include <model/logic/blocks/XCTLUserInterfaceBlocks.h>

namespace
{
    const juce::var ctlUserInterfaceBlocksOn (true), ctlUserInterfaceBlocksOff (false);
}

//==============================================================================
TEST (XCTLUserInterfaceBlocks, SliderPositions)
{
    EXPECT_EQ (XCTLSliderBlock::XvalueAt (500, 0, 10), 5.0);
    EXPECT_EQ (XCTLSliderBlock::XvalueAt (1000, 0, 10), 10.0);
    EXPECT_EQ (XCTLSliderBlock::XpositionOf (4, 0, 10), 400);
    EXPECT_EQ (XCTLSliderBlock::XpositionOf (-3, 0, 10), 0);
    EXPECT_EQ (XCTLSliderBlock::XpositionOf (12, 0, 10), 1000);
    // With an empty range there is nothing to divide by: a value at the limit gives 0, and one
    // above it gives 1000.
    EXPECT_EQ (XCTLSliderBlock::XpositionOf (3, 3, 3), 0);
    EXPECT_EQ (XCTLSliderBlock::XpositionOf (3.5, 3, 3), 1000);
    // NaN has no position, and -1 lies outside 0 to 1000, so it cannot be mistaken for one.
    EXPECT_EQ (XCTLSliderBlock::XpositionOf (std::numeric_limits<double>::quiet_NaN(), 0, 10), -1);
}

TEST (XCTLUserInterfaceBlocks, MomentaryButtonFollowsTheInterface)
{
    XrunBlockSteps ({ 800702, 1, 1, 0, 1 }, {
        { "nothing pressed", {}, {}, 0, {}, {} },
        { "pressed", {}, { { "9/255/0/1", "1" } }, 0, { { "9/255/0/0", "1" } }, { { 0, ctlUserInterfaceBlocksOn } } },
        { "held", {}, {}, 0, {}, { { 0, ctlUserInterfaceBlocksOn } } },
        { "released", {}, { { "9/255/0/1", "0" } }, 0, { { "9/255/0/0", "0" } }, { { 0, ctlUserInterfaceBlocksOff } } },
        { "another channel is ignored", {}, { { "9/0/0/1", "1" } }, 0, {}, { { 0, ctlUserInterfaceBlocksOff } }, false },
    });
}

TEST (XCTLUserInterfaceBlocks, ToggleFollowsTheInterfaceAndItsInput)
{
    // Key 9/255/0/3 is the shown state and 9/255/0/1 the output. When the input goes on, the
    // output is already 1 from the press, so no report is sent for it. With 9/255/0/4 set, the
    // input still moves the shown state, but the output stays off.
    XrunBlockSteps ({ 800700, 1, 1, 1, 1 }, {
        { "the first pass writes the shown state", {}, {}, 0, { { "9/255/0/1", "0" } }, { { 0, ctlUserInterfaceBlocksOff } } },
        { "a press on the interface", {}, { { "9/255/0/3", "1" } }, 0, { { "9/255/0/1", "1" } }, { { 0, ctlUserInterfaceBlocksOn } } },
        { "the input on", { { 0, ctlUserInterfaceBlocksOn } }, {}, 0, { { "9/255/0/0", "1" }, { "9/255/0/3", "1" } }, { { 0, ctlUserInterfaceBlocksOn } } },
        { "the input off", { { 0, ctlUserInterfaceBlocksOff } }, {}, 0, { { "9/255/0/0", "0" }, { "9/255/0/1", "0" }, { "9/255/0/3", "0" } },
          { { 0, ctlUserInterfaceBlocksOff } } },
        { "interface only: the input moves the shown state alone", { { 0, ctlUserInterfaceBlocksOn } }, { { "9/255/0/4", "1" } }, 0,
          { { "9/255/0/0", "1" }, { "9/255/0/3", "1" } }, { { 0, ctlUserInterfaceBlocksOff } } },
    });
}

TEST (XCTLUserInterfaceBlocks, SliderAndRadioButton)
{
    for (auto kind : { 800701, 800703 })
    {
        const auto range = [] (auto& b) {
            XsetCurrent (b, 0, 255, 2, 0.0);
            XsetCurrent (b, 0, 255, 3, 10.0);
            XsetCurrent (b, 9, 255, 4, 500);
        };

        // The value 4.0005 falls at 400.05 and is shown at 400, which would read back as 4.0. The
        // output must keep 4.0005, and the following pass sends the same three reports again. In
        // the last step 12 is beyond the range, so the position stops at 1000 while the output
        // does not move.
        XrunBlockSteps ({ kind, 1, 1, 1, 1, range }, {
            { "position 500 gives 5", {}, {}, 0, { { "9/255/0/1", "5" } }, { { 0, 5.0 } } },
            { "moved to 250", {}, { { "9/255/0/4", "250" } }, 0, { { "9/255/0/1", "2.5" } }, { { 0, 2.5 } } },
            { "input 4", { { 0, 4.0 } }, {}, 0, { { "9/255/0/0", "4" }, { "9/255/0/1", "4" }, { "9/255/0/4", "400" } }, { { 0, 4.0 } } },
            { "between two positions it settles", { { 0, 4.0005 } }, {}, 0,
              { { "9/255/0/0", "4.0005" }, { "9/255/0/1", "4.0005" }, { "9/255/0/4", "400" } }, { { 0, 4.0005 } } },
            { "", {}, {}, 0, { { "9/255/0/0", "4.0005" }, { "9/255/0/1", "4.0005" }, { "9/255/0/4", "400" } }, { { 0, 4.0005 } } },
            { "interface only", { { 0, 12.0 } }, { { "9/255/0/5", "1" } }, 0, { { "9/255/0/0", "12" }, { "9/255/0/4", "1000" } },
              { { 0, 4.0005 } } },
        });
    }
}
