/*
 * Checks the number blocks: constants, range conversion, arithmetic, division with remainder, and
 * a counter driven by button presses. Inputs are reported when they change and results when they
 * are computed, so giving the same input again reports only the result. Results come from the
 * values held on all inputs, which is why a step may give just one operand. Report texts show
 * about six significant digits, while the outputs are compared as full doubles.
 */
#include "XBlockTableSupport.h"

#include <model/logic/blocks/XCTLNumericValueBlocks.h>

namespace
{
    const juce::var ctlNumericValueBlocksOn (true), ctlNumericValueBlocksOff (false);
}

//==============================================================================
TEST (XCTLNumericValueBlocks, ConstantsAreWrittenAfterInitialisationAndUpdates)
{
    const auto constants = [] (auto& block) {
        XsetCurrent (block, 9, 0, 0, 1.5);
        XsetCurrent (block, 9, 1, 0, 1e6);
        XsetCurrent (block, 9, 2, 0, 1.0 / 3.0);
    };

    // The network text is read as a number from its start: the leading blank is skipped, -2.5e1
    // gives -25 and the trailing letters are ignored. A change on one channel writes all three
    // again, but an update to a parameter the block lacks writes nothing.
    XrunBlockSteps ({ 800300, 3, 1, 0, 3, constants }, {
        { "every channel after initialisation", {}, {}, 0,
          { { "9/0/0/0", "1.5" }, { "9/1/0/0", "1e+06" }, { "9/2/0/0", "0.333333" } },
          { { 0, 1.5 }, { 1, 1e6 }, { 2, 1.0 / 3.0 } }, false },
        { "channel 1 from the network: every channel again", {}, { { "9/1/0/0", " -2.5e1xyz" } }, 0,
          { { "9/0/0/0", "1.5" }, { "9/1/0/0", "-25" }, { "9/2/0/0", "0.333333" } }, { { 1, -25.0 } } },
        { "a parameter the block lacks changes nothing", {}, { { "9/1/0/1", "7" } }, 0, {}, {}, false },
    });
}

TEST (XCTLNumericValueBlocks, RangeConversionHoldsAtBothEnds)
{
    // r2 and r3 bound the input, r4 and r5 the result: 5 in 0..10 gives 50 in 0..100, and anything
    // outside is held at the nearer end. The last two rows have r2 above r3 and fix the order of
    // the checks. 5 is below 10 and also above 0 and gives r4 = 3, so the r2 end is tested first;
    // 11 passes that test and gives r5 = 7.
    const struct { double r2, r3, r4, r5, a, y; } rows[] = {
        { 0, 10, 0, 100, 5, 50 }, { 0, 10, 0, 100, -1, 0 }, { 0, 10, 0, 100, 12, 100 },
        { 0, 10, 0, 100, 10, 100 }, { 0, 10, 0, 100, 0, 0 }, { 10, 0, 3, 7, 5, 3 }, { 10, 0, 3, 7, 11, 7 },
    };

    for (const auto& r : rows)
        EXPECT_EQ (XCTLNRCONV_CComponent::Xconvert (r.a, r.r2, r.r3, r.r4, r.r5), r.y) << r.a;

    const auto range = [] (auto& block) {
        XsetCurrent (block, 0, 255, 2, 0.0);
        XsetCurrent (block, 0, 255, 3, 10.0);
        XsetCurrent (block, 0, 255, 4, 0.0);
        XsetCurrent (block, 0, 255, 5, 100.0);
    };

    // Raising parameter 5 to 200 converts the held 5 again, to 100, and the input is not reported
    // a second time.
    XrunBlockSteps ({ 800301, 1, 1, 1, 1, range }, {
        { "5 gives 50", { { 0, 5.0 } }, {}, 0, { { "9/0/0/0", "5" }, { "9/0/0/1", "50" } }, { { 0, 50.0 } } },
        { "unchanged: nothing", {}, {}, 0, {}, { { 0, 50.0 } } },
        { "a new range converts the held input again", {}, { { "0/255/0/5", "200" } }, 0, { { "9/0/0/1", "100" } },
          { { 0, 100.0 } } },
    });
}

TEST (XCTLNumericValueBlocks, SumsNeedEveryOperandAndAChange)
{
    // An operand without a value blocks the sum instead of counting as 0. Writing to the result
    // from the network does not start a new sum.
    XrunBlockSteps ({ 800304, 2, 1, 2, 1 }, {
        { "one operand", { { 0, 1.5 } }, {}, 0, { { "9/0/0/0", "1.5" } }, {} },
        { "both", { { 1, 2.0 } }, {}, 0, { { "9/1/0/0", "2" }, { "9/255/0/1", "3.5" } }, { { 0, 3.5 } } },
        { "the flag alone gives nothing", {}, { { "9/255/0/1", "0" } }, 0, {}, { { 0, 3.5 } } },
    });

    XrunBlockSteps ({ 800306, 2, 1, 2, 1 }, {
        { "product", { { 0, 1.5 }, { 1, -4.0 } }, {}, 0, { { "9/0/0/0", "1.5" }, { "9/1/0/0", "-4" }, { "9/255/0/1", "-6" } },
          { { 0, -6.0 } } },
    });

    // Input 0 is what the others are taken from and is reported at channel 255; the inputs after
    // it are numbered from channel 0.
    XrunBlockSteps ({ 800305, 2, 1, 3, 1 }, {
        { "10 - 3 - 2", { { 0, 10.0 }, { 1, 3.0 }, { 2, 2.0 } }, {}, 0,
          { { "9/255/0/0", "10" }, { "9/0/0/1", "3" }, { "9/1/0/1", "2" }, { "9/255/0/2", "5" } }, { { 0, 5.0 } } },
        { "the same values: only the result", { { 1, 3.0 } }, {}, 0, { { "9/255/0/2", "5" } }, { { 0, 5.0 } } },
    });
}

TEST (XCTLNumericValueBlocks, DivisionGivesAnIntegerAndARemainder)
{
    // The quotient is cut towards zero and the remainder takes the sign of the dividend: -7 / 2
    // gives -3 and -1, where rounding down would give -4 and 1. A zero divisor leaves both outputs
    // and the raised flag as they were. 1e300 is held at the 64-bit limit, whose low 32 bits read
    // as -1, and the remainder stays 1e300 because the part taken away is too small to show in a
    // double.
    XrunBlockSteps ({ 800307, 1, 1, 2, 2 }, {
        { "7 / 2", { { 0, 7.0 }, { 1, 2.0 } }, {}, 0,
          { { "9/255/0/0", "7" }, { "9/0/0/1", "2" }, { "9/255/0/2", "3" }, { "9/255/0/3", "1" } },
          { { 0, 3 }, { 1, 1.0 } } },
        { "-7 / 2", { { 0, -7.0 } }, {}, 0, { { "9/255/0/0", "-7" }, { "9/255/0/2", "-3" }, { "9/255/0/3", "-1" } },
          { { 0, -3 }, { 1, -1.0 } } },
        { "a zero divisor keeps the flag", { { 1, 0.0 } }, { { "9/255/0/2", "x" } }, 0, { { "9/0/0/1", "0" } },
          { { 0, -3 }, { 1, -1.0 } }, true },
        { "and again", { { 1, 0.0 } }, {}, 0, {}, { { 0, -3 } }, true },
        { "a huge quotient is clamped, then narrowed", { { 0, 1e300 }, { 1, 1.0 } }, {}, 0,
          { { "9/255/0/0", "1e+300" }, { "9/0/0/1", "1" }, { "9/255/0/2", "-1" }, { "9/255/0/3", "1e+300" } },
          { { 0, -1 } }, false },
        { "NaN gives nothing", { { 0, std::numeric_limits<double>::quiet_NaN() } }, {}, 0, { { "9/255/0/0", "nan" } },
          { { 0, -1 } }, false },
    });

    // The fraction is kept between divisors: 7.5 / 2 / 0.5 is 7.5, giving 7 and a remainder of
    // 0.5. Cutting after the first division would give 3 / 0.5 = 6.
    XrunBlockSteps ({ 800307, 2, 1, 3, 2 }, {
        { "7.5 over 2 and 0.5", { { 0, 7.5 }, { 1, 2.0 }, { 2, 0.5 } }, {}, 0,
          { { "9/255/0/0", "7.5" }, { "9/0/0/1", "2" }, { "9/1/0/1", "0.5" }, { "9/255/0/2", "7" }, { "9/255/0/3", "0.5" } },
          { { 0, 7 }, { 1, 0.5 } } },
    });
}

TEST (XCTLNumericValueBlocks, CounterPresses)
{
    // Parameters 5 and 6 bound the count at 0 and 3, and parameter 7 is the init value that the
    // first pass and a reset write.
    const auto settings = [] (auto& block) {
        XsetCurrent (block, 0, 255, 4, 1.0);
        XsetCurrent (block, 0, 255, 5, 0.0);
        XsetCurrent (block, 0, 255, 6, 3.0);
        XsetCurrent (block, 0, 255, 7, 1.0);
    };

    // Counting happens on release: the press only reports the button state and leaves the output
    // at 1, and the release moves it to 2.
    std::vector<XBlockStep> steps = {
        { "the first pass writes the init value", {}, {}, 0, { { "9/255/0/3", "1" } }, { { 0, 1.0 } } },
        { "inc pressed: its state only", { { 1, ctlNumericValueBlocksOn } }, {}, 0, { { "9/255/0/1", "1" } }, { { 0, 1.0 } } },
        { "inc released", { { 1, ctlNumericValueBlocksOff } }, {}, 0, { { "9/255/0/1", "0" }, { "9/255/0/3", "2" } }, { { 0, 2.0 } } },
    };

    // Adds a press and a release as two passes, since the counter acts on the change between them.
    // The result text serves twice, as the expected report and, read as a number, as the expected
    // output.
    const auto press = [&] (int input, const char* state, const char* result) {
        steps.push_back ({ "press", { { input, ctlNumericValueBlocksOn } }, {}, 0, { { state, "1" } }, {} });
        steps.push_back ({ "release", { { input, ctlNumericValueBlocksOff } }, {}, 0, { { state, "0" }, { "9/255/0/3", result } },
                           { { 0, juce::String (result).getDoubleValue() } } });
    };

    // The count stands at 2 here, so the first press reaches the upper bound and the next two stay
    // at 3, still reporting it.
    for (auto* r : { "3", "3", "3" })
        press (1, "9/255/0/1", r);

    for (auto* r : { "2", "1", "0", "0" })
        press (2, "9/255/0/2", r);

    // The new init value leaves the count at 0 until input 0 is pressed and released, which then
    // gives 2.
    steps.push_back ({ "a new init value waits for a reset", {}, { { "0/255/0/7", "2" } }, 0, {}, { { 0, 0.0 } } });
    press (0, "9/255/0/0", "2");
    // The steps only run here, on a single block, so the whole sequence has to be in the list
    // before this call.
    XrunBlockSteps ({ 800309, 1, 1, 3, 1, settings }, steps);
}
