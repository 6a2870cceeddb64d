/*
 * Checks the blocks that hold, cut, join and compare byte streams, first through the static range
 * function and then through tables of steps. A table builds one block from its ID, channel, input
 * and output counts, with a lambda that sets its parameters beforehand. A step gives inputs and
 * parameter updates, then the reports and output values expected from that pass. State carries
 * over from one step to the next, so the order of rows matters. Report paths end in the same
 * channel and parameter numbers that XsetCurrent takes, and 255 stands where a value belongs to
 * the whole block.
 */
#include "XBlockTableSupport.h"

#include <model/logic/blocks/XCTLBinaryDataBlocks.h>

namespace
{
    const juce::var ctlBinaryDataBlocksOn (true), ctlBinaryDataBlocksOff (false);

    juce::MemoryBlock ctlBinaryDataBlocksBlock (std::initializer_list<int> bytes)
    {
        // The block is copied out before the temporary var that owns the bytes is destroyed;
        // returning a pointer or reference here would dangle.
        return *XbytesOf (bytes).getBinaryData();
    }
}

//==============================================================================
TEST (XCTLBinaryDataBlocks, ExtractorRanges)
{
    const auto input = ctlBinaryDataBlocksBlock ({ 1, 2, 3, 4, 5 });
    // Both ends are zero-based and inclusive, so 1..3 of five bytes gives 2, 3, 4. An end past the
    // data is cut back and a negative start counts from byte 0, while a start past the data or
    // behind the end gives an empty field. The last row uses the largest int as its end, where
    // computing to + 1 would overflow.
    const struct { int from, to; juce::MemoryBlock field; } rows[] = {
        { 1, 3, ctlBinaryDataBlocksBlock ({ 2, 3, 4 }) }, { 3, 10, ctlBinaryDataBlocksBlock ({ 4, 5 }) }, { 0, 0, ctlBinaryDataBlocksBlock ({ 1 }) }, { 5, 9, {} }, { 3, 2, {} },
        { -2, 1, ctlBinaryDataBlocksBlock ({ 1, 2 }) }, { 7, 2147483647, {} },
    };

    for (const auto& r : rows)
        EXPECT_TRUE (XCTLValues::XsameBytes (XCTLBEXTRA_CComponent::Xextract (input, r.from, r.to), r.field)) << r.from << ".." << r.to;
}

TEST (XCTLBinaryDataBlocks, ConstantsAndFixedFields)
{
    const auto constants = [] (auto& b) {
        XsetCurrent (b, 9, 0, 0, XbytesOf ({ 0x01 }));
        XsetCurrent (b, 9, 1, 0, XbytesOf ({}));
    };

    // The first pass writes the constants unasked and the second writes nothing. An update to
    // channel 1 alone makes channel 0 report its unchanged 01 again.
    XrunBlockSteps ({ 800400, 2, 1, 0, 2, constants }, {
        { "every channel", {}, {}, 0, { { "9/0/0/0", "01" }, { "9/1/0/0", "" } }, { { 0, XbytesOf ({ 1 }) }, { 1, XbytesOf ({}) } } },
        { "nothing more", {}, {}, 0, {}, {} },
        { "an update writes every channel", {}, { { "9/1/0/0", "48656c6c6f" } }, 0,
          { { "9/0/0/0", "01" }, { "9/1/0/0", "48656c6c6f" } }, { { 1, XbytesOf ({ 0x48, 0x65, 0x6c, 0x6c, 0x6f }) } } },
    });

    const auto ranges = [] (auto& b) {
        const int rows[][2] = { { 1, 3 }, { 3, 10 }, { 5, 9 } };

        for (int c = 0; c < 3; ++c)
        {
            XsetCurrent (b, 0, c, 2, rows[c][0]);
            XsetCurrent (b, 0, c, 3, rows[c][1]);
        }
    };

    // Channel 2 asks for 5..9 of a five-byte stream and reports an empty field rather than staying
    // silent. Moving its start to 0 makes it 0..9, the whole stream, and the two unchanged fields
    // are reported along with it.
    XrunBlockSteps ({ 800401, 3, 1, 1, 3, ranges }, {
        { "01..05", { { 0, XbytesOf ({ 1, 2, 3, 4, 5 }) } }, {}, 0,
          { { "9/255/0/0", "0102030405" }, { "9/0/0/1", "020304" }, { "9/1/0/1", "0405" }, { "9/2/0/1", "" } },
          { { 0, XbytesOf ({ 2, 3, 4 }) }, { 1, XbytesOf ({ 4, 5 }) }, { 2, XbytesOf ({}) } } },
        { "held: nothing", {}, {}, 0, {}, {} },
        { "a new range recomputes without reporting the input", {}, { { "0/2/0/2", "0" } }, 0,
          { { "9/0/0/1", "020304" }, { "9/1/0/1", "0405" }, { "9/2/0/1", "0102030405" } } },
        { "a number is no stream", { { 0, 4 } }, {}, 0, {}, {} },
    });
}

TEST (XCTLBinaryDataBlocks, VariableFieldsStartAtTheTerminator)
{
    // Parameter 2 chooses a variable field, parameter 3 is the width of a fixed one and parameter
    // 4 the terminator byte. Channel 1 is the one fixed field, one byte wide.
    const auto modes = [] (auto& b) {
        const int rows[][3] = { { 1, 1, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { 1, 1, 0 } };

        for (int c = 0; c < 4; ++c)
        {
            XsetCurrent (b, 0, c, 2, rows[c][0] != 0);
            XsetCurrent (b, 0, c, 3, rows[c][1]);
            XsetCurrent (b, 0, c, 4, rows[c][2]);
        }
    };

    // A variable field stops before its terminator and leaves it for the next channel: channel 0
    // takes 41 42, channel 1 takes the 00, channel 2 takes 43 44, and channel 3 meets the second
    // 00 at once and is empty. In the second step three fixed fields use six bytes, and channel 3,
    // not finding 255, takes the rest, 45.
    XrunBlockSteps ({ 800408, 4, 1, 1, 4, modes }, {
        { "41 42 00 43 44 00 45", { { 0, XbytesOf ({ 0x41, 0x42, 0, 0x43, 0x44, 0, 0x45 }) } }, {}, 0,
          { { "9/255/0/0", "41420043440045" }, { "9/0/0/1", "4142" }, { "9/1/0/1", "00" }, { "9/2/0/1", "4344" }, { "9/3/0/1", "" } } },
        { "fixed widths 2, 2, 2 with a terminator not found", {}, { { "0/0/0/2", "0" }, { "0/0/0/3", "2" }, { "0/2/0/2", "0" },
                                                                     { "0/2/0/3", "2" }, { "0/1/0/3", "2" }, { "0/3/0/4", "255" } }, 0,
          { { "9/0/0/1", "4142" }, { "9/1/0/1", "0043" }, { "9/2/0/1", "4400" }, { "9/3/0/1", "45" } } },
    });
}

TEST (XCTLBinaryDataBlocks, CombinerJoinsEverySetInput)
{
    // Nothing is joined while input 2 has never held a value. The number 7 ends that wait but has
    // no bytes to add, so the later change on input 1 gives 01 + 02 03 = 01 02 03.
    XrunBlockSteps ({ 800402, 3, 1, 3, 1 }, {
        { "one input unset", { { 0, XbytesOf ({ 1 }) }, { 1, XbytesOf ({ 2 }) } }, {}, 0, { { "9/0/0/0", "01" }, { "9/1/0/0", "02" } }, {} },
        { "a number is left out", { { 2, 7.0 } }, {}, 0, {}, {} },
        { "a change joins all", { { 1, XbytesOf ({ 2, 3 }) } }, {}, 0, { { "9/1/0/0", "0203" }, { "9/255/0/1", "010203" } },
          { { 0, XbytesOf ({ 1, 2, 3 }) } } },
        { "the flag alone: nothing", {}, { { "9/255/0/1", "" } }, 0, {}, {} },
    });
}

TEST (XCTLBinaryDataBlocks, MatcherTakesTheFirstEqualConstant)
{
    // Channels 0 and 2 hold the same constant on purpose, to show that the lower channel takes the
    // match.
    const auto constants = [] (auto& b) {
        XsetCurrent (b, 0, 0, 3, XbytesOf ({ 0xaa }));
        XsetCurrent (b, 0, 1, 3, XbytesOf ({ 0xbb }));
        XsetCurrent (b, 0, 2, 3, XbytesOf ({ 0xaa }));
    };

    // Output 0 is the matching channel counted from 1, with 0 for no match, and outputs 1 to 3 are
    // the flags of the channels. For aa it is 1 although channel 2 matches too; for bb it is 2.
    XrunBlockSteps ({ 800403, 3, 1, 1, 4, constants }, {
        { "aa", { { 0, XbytesOf ({ 0xaa }) } }, {}, 0,
          { { "9/255/0/0", "aa" }, { "9/0/0/2", "1" }, { "9/1/0/2", "0" }, { "9/2/0/2", "0" }, { "9/255/0/1", "1" } },
          { { 0, 1.0 }, { 1, ctlBinaryDataBlocksOn }, { 2, ctlBinaryDataBlocksOff }, { 3, ctlBinaryDataBlocksOff } } },
        { "bb", { { 0, XbytesOf ({ 0xbb }) } }, {}, 0,
          { { "9/255/0/0", "bb" }, { "9/0/0/2", "0" }, { "9/1/0/2", "1" }, { "9/2/0/2", "0" }, { "9/255/0/1", "2" } },
          { { 0, 2.0 }, { 2, ctlBinaryDataBlocksOn } } },
        { "cc", { { 0, XbytesOf ({ 0xcc }) } }, {}, 0,
          { { "9/255/0/0", "cc" }, { "9/0/0/2", "0" }, { "9/1/0/2", "0" }, { "9/2/0/2", "0" }, { "9/255/0/1", "0" } },
          { { 0, 0.0 } } },
        { "held: the input is reported again", {}, {}, 0, {}, {} },
    });
}
