/*
 * Checks two families of blocks that keep a value: feedback blocks, which give out in one pass
 * what they took in the pass before, and storage blocks, which report a new value as input, then
 * as stored, and output it in the same pass. Both are run for logic values, numbers and bytes. The
 * steps of a table share one block, so an expected output often comes from the input of the row
 * above, and rows cannot be reordered or dropped alone. Rows with an empty name only let one more
 * pass go by.
 */
#include "XBlockTableSupport.h"

namespace
{
    const juce::var ctlFeedbackBlocksOn (true), ctlFeedbackBlocksOff (false);
    // NaN compares unequal to itself, so a check for change sees a new value even when NaN follows
    // NaN.
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
}

//==============================================================================
TEST (XCTLFeedbackBlocks, LogicValuesComeBackOnePassLater)
{
    // Only channel 1 gets an initial value; channel 0 is expected to start at 0.
    const auto initial = [] (auto& block) { XsetCurrent (block, 0, 1, 2, true); };

    // Outputs are written before inputs are taken. The 1 given in the second step is reported
    // there while output 0 is still off, and reaches the output in the third. Changing the initial
    // value afterwards does not disturb an output that already holds a value.
    XrunBlockSteps ({ 800600, 2, 1, 2, 2, initial }, {
        { "the first pass gives the initial values", {}, {}, 0, {}, { { 0, ctlFeedbackBlocksOff }, { 1, ctlFeedbackBlocksOn } } },
        { "an input is taken at the end of the pass", { { 0, ctlFeedbackBlocksOn } }, {}, 0, { { "9/0/0/0", "1" } }, { { 0, ctlFeedbackBlocksOff } } },
        { "and given out in the next", {}, {}, 0, {}, { { 0, ctlFeedbackBlocksOn } } },
        { "the same value again: unreported, given out again", { { 0, ctlFeedbackBlocksOn } }, {}, 0, {}, { { 0, ctlFeedbackBlocksOn } } },
        { "", {}, {}, 0, {}, { { 0, ctlFeedbackBlocksOn } } },
        { "a new initial value shows nowhere once the output holds a value", {}, { { "0/1/0/2", "0" } }, 0, {},
          { { 1, ctlFeedbackBlocksOn } } },
        { "an update on a channel the block lacks is ignored", {}, { { "0/9/0/2", "1" } }, 0, {}, { { 1, ctlFeedbackBlocksOn } } },
    });
}

TEST (XCTLFeedbackBlocks, NumbersAndNaN)
{
    const auto initial = [] (auto& block) { XsetCurrent (block, 0, 0, 2, 2.5); };

    // Following output 0 shows the delay: 2.5, 2.5 while NaN comes in, NaN while the second NaN
    // comes in, NaN while -1.25 comes in, then -1.25. Each NaN is reported, though the second
    // changes nothing to the eye.
    XrunBlockSteps ({ 800601, 1, 1, 1, 1, initial }, {
        { "initial", {}, {}, 0, {}, { { 0, 2.5 } } },
        { "NaN is reported", { { 0, notANumber } }, {}, 0, { { "9/0/0/0", "nan" } }, { { 0, 2.5 } } },
        { "and again, as it differs from itself", { { 0, notANumber } }, {}, 0, { { "9/0/0/0", "nan" } }, { { 0, notANumber } } },
        { "a number", { { 0, -1.25 } }, {}, 0, { { "9/0/0/0", "-1.25" } }, { { 0, notANumber } } },
        { "", {}, {}, 0, {}, { { 0, -1.25 } } },
    });
}

TEST (XCTLFeedbackBlocks, BytesAndValuesWithoutBytes)
{
    const auto initial = [] (auto& block) { XsetCurrent (block, 0, 0, 2, XbytesOf ({ 0xab })); };

    // The number 7 is dropped at the input: it is not reported, and the next pass still shows the
    // initial ab instead of an empty stream.
    XrunBlockSteps ({ 800602, 1, 1, 1, 1, initial }, {
        { "initial", {}, {}, 0, {}, { { 0, XbytesOf ({ 0xab }) } } },
        { "a number holds no bytes", { { 0, 7 } }, {}, 0, {}, {} },
        { "nothing carried", {}, {}, 0, {}, { { 0, XbytesOf ({ 0xab }) } } },
        { "bytes", { { 0, XbytesOf ({ 0x01, 0x0f }) } }, {}, 0, { { "9/0/0/0", "010f" } }, {} },
        { "", {}, {}, 0, {}, { { 0, XbytesOf ({ 0x01, 0x0f }) } } },
    });
}

//==============================================================================
TEST (XCTLStorageBlocks, EachNewValueIsReportedAsInputThenStored)
{
    // The first 0 equals the stored value and stops there, with no report and no output. After 1
    // has passed, a stored value of 0 set from the network does not reach the output, which stays
    // on.
    XrunBlockSteps ({ 800603, 1, 1, 1, 1 }, {
        { "the stored 0 again does not pass", { { 0, ctlFeedbackBlocksOff } }, {}, 0, {}, {} },
        { "1", { { 0, ctlFeedbackBlocksOn } }, {}, 0, { { "9/0/0/0", "1" }, { "5/0/0/2", "1" } }, { { 0, ctlFeedbackBlocksOn } } },
        { "1 again", { { 0, ctlFeedbackBlocksOn } }, {}, 0, {}, { { 0, ctlFeedbackBlocksOn } } },
        { "the stored value from the network only raises the flag", {}, { { "5/0/0/2", "0" } }, 0, {}, { { 0, ctlFeedbackBlocksOn } },
          false },
    });
}

TEST (XCTLStorageBlocks, NumbersAndBytes)
{
    // Puts 3.0 in place as the current input value, so that the first step can offer an equal
    // number.
    const auto start = [] (auto& block) { XsetCurrent (block, 9, 0, 0, 3.0); };

    // The equal 3.0 does not even give a first output. NaN passes twice with both reports, since
    // it never equals the stored NaN.
    XrunBlockSteps ({ 800604, 1, 1, 1, 1, start }, {
        { "equal to the current value", { { 0, 3.0 } }, {}, 0, {}, {} },
        { "3.14159", { { 0, 3.14159 } }, {}, 0, { { "9/0/0/0", "3.14159" }, { "5/0/0/2", "3.14159" } }, { { 0, 3.14159 } } },
        { "NaN", { { 0, notANumber } }, {}, 0, { { "9/0/0/0", "nan" }, { "5/0/0/2", "nan" } }, { { 0, notANumber } } },
        { "NaN again", { { 0, notANumber } }, {}, 0, { { "9/0/0/0", "nan" }, { "5/0/0/2", "nan" } }, { { 0, notANumber } } },
    });

    // Streams are compared with their length, so de ad 00 is new after de ad although only a zero
    // byte was added.
    XrunBlockSteps ({ 800605, 1, 1, 1, 1 }, {
        { "no bytes", { { 0, 1 } }, {}, 0, {}, {} },
        { "bytes", { { 0, XbytesOf ({ 0xde, 0xad }) } }, {}, 0, { { "9/0/0/0", "dead" }, { "5/0/0/2", "dead" } },
          { { 0, XbytesOf ({ 0xde, 0xad }) } } },
        { "one more byte", { { 0, XbytesOf ({ 0xde, 0xad, 0x00 }) } }, {}, 0,
          { { "9/0/0/0", "dead00" }, { "5/0/0/2", "dead00" } }, { { 0, XbytesOf ({ 0xde, 0xad, 0x00 }) } } },
    });
}
