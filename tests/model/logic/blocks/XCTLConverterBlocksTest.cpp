/*
 * Checks conversions between logic values, numbers and byte streams. The static encode, decode,
 * parse and format functions are tested on their own first, so a failure there can be told from
 * one in the blocks. The step tables then run whole blocks, where an input is converted when it
 * arrives and the held input is converted again when a parameter changes. Type numbers mean the
 * same in both directions: 0, 1 and 2 are integers of one, two and four bytes, 3 is a float and 4
 * a double.
 */
#include "XBlockTableSupport.h"

#include <model/logic/blocks/XCTLConverterBlocks.h>

namespace
{
    const juce::var ctlConverterBlocksOn (true), ctlConverterBlocksOff (false);

    juce::MemoryBlock ctlConverterBlocksBlock (std::initializer_list<int> bytes)
    {
        return *XbytesOf (bytes).getBinaryData();
    }

    juce::String ctlConverterBlocksHexOf (const juce::MemoryBlock& b)
    {
        return XCTLValues::XhexText (b);
    }
}

//==============================================================================
TEST (XCTLConverterBlocks, NumberEncodings)
{
    // Unswapped bytes come lowest first: 258 is 0x0102 and gives 02 01. Fractions are cut towards
    // zero, so -3.9 becomes -3, fd, and a number too wide keeps its low byte, 300 = 0x12c giving
    // 2c. The two 1e30 rows give all ones and all zeros, which is neither end of the signed 32-bit
    // range but matches the low half of a number held at the 64-bit limits.
    const struct { double x; int type; bool swap; const char* hex; } rows[] = {
        { 258, 1, false, "0201" }, { 258, 1, true, "0102" }, { -1, 0, false, "ff" }, { 300, 0, false, "2c" },
        { 3.9, 0, false, "03" }, { -3.9, 0, false, "fd" }, { 1.0, 3, false, "0000803f" }, { 1.0, 3, true, "3f800000" },
        { 1.0, 4, true, "3ff0000000000000" }, { 70000, 2, false, "70110100" }, { 5, 9, false, "" },
        { 1e30, 2, false, "ffffffff" }, { -1e30, 2, false, "00000000" },
    };

    for (const auto& r : rows)
    {
        // A fresh block for each row, so that the unknown type 9 is seen to add no bytes and
        // nothing is left from the row before.
        juce::MemoryBlock bytes;
        EXPECT_TRUE (XCTLNTOB___CComponent::Xencode (r.x, r.type, r.swap, bytes));
        EXPECT_EQ (ctlConverterBlocksHexOf (bytes), r.hex) << r.x << " as " << r.type;
    }

    juce::MemoryBlock bytes;
    // NaN is refused with false, unlike an unknown type, which succeeds with an empty result.
    EXPECT_FALSE (XCTLNTOB___CComponent::Xencode (std::numeric_limits<double>::quiet_NaN(), 1, false, bytes));
}

TEST (XCTLConverterBlocks, ByteDecodingsAndTexts)
{
    // Bytes 01 02 read lowest first give 0x0201 = 513, and swapped 0x0102 = 258. Bytes beyond the
    // type's width are ignored, too few make the call fail, and the unknown type 7 succeeds with
    // 0.
    const struct { juce::MemoryBlock bytes; int type; bool swap; bool ok; double value; } rows[] = {
        { ctlConverterBlocksBlock ({ 1, 2 }), 1, false, true, 513 }, { ctlConverterBlocksBlock ({ 1, 2 }), 1, true, true, 258 }, { ctlConverterBlocksBlock ({ 0xff }), 0, false, true, -1 },
        { ctlConverterBlocksBlock ({ 0, 0, 0x80, 0x3f }), 3, false, true, 1 }, { ctlConverterBlocksBlock ({ 1, 2, 3 }), 1, false, true, 513 },
        { ctlConverterBlocksBlock ({ 1 }), 1, false, false, 0 }, { {}, 4, false, false, 0 }, { ctlConverterBlocksBlock ({ 1 }), 7, false, true, 0 },
    };

    for (const auto& r : rows)
    {
        // No row expects -99, so a decode that returns true without setting the value is caught.
        // The value is compared only on success; the 0 in the failing rows is a filler.
        double value = -99;
        EXPECT_EQ (XCTLBTON___CComponent::Xdecode (r.bytes, r.type, r.swap, value), r.ok) << ctlConverterBlocksHexOf (r.bytes);

        if (r.ok)
            EXPECT_EQ (value, r.value) << ctlConverterBlocksHexOf (r.bytes);
    }

    // The block leaves out the closing zero of the C string, so the parser has to stop at the
    // block's size by itself.
    const auto text = [] (const char* t) { return juce::MemoryBlock (t, std::strlen (t)); };
    EXPECT_EQ (XCTLBSTON__CComponent::Xparse (text ("42abc"), 0), 42);
    EXPECT_EQ (XCTLBSTON__CComponent::Xparse (text ("  -7"), 1), -7);
    EXPECT_EQ (XCTLBSTON__CComponent::Xparse (text ("3.9"), 2), 3);
    EXPECT_EQ (XCTLBSTON__CComponent::Xparse (text ("3.9"), 4), 3.9);
    EXPECT_EQ (XCTLBSTON__CComponent::Xparse (text ("1e3"), 4), 1000);
    // Type 3 passes through a float, so the result is the double nearest to what the float holds
    // and not 0.1 itself; comparing with 0.1 would fail.
    EXPECT_EQ (XCTLBSTON__CComponent::Xparse (text ("0.1"), 3), (double) 0.1f);
    // A zero byte ends the text: 31 32 00 33 reads as 12, not 123.
    EXPECT_EQ (XCTLBSTON__CComponent::Xparse (ctlConverterBlocksBlock ({ 0x31, 0x32, 0, 0x33 }), 0), 12);
    EXPECT_EQ (XCTLBSTON__CComponent::Xparse (text ("abc"), 4), 0);
    EXPECT_EQ (XCTLBSTON__CComponent::Xparse ({}, 4), 0);
    EXPECT_EQ (XCTLBSTON__CComponent::Xparse (text ("5"), 8), 0);

    // The arguments are decimals, width and left alignment. Decimals are held to 0..10 and the
    // width to 0..20, as -3 with 900 gives 20 and .0, and 99 gives .10. A width of 0 or less is
    // left out of the format.
    EXPECT_EQ (XCTLNTOBS__CComponent::XmakeFormat (2, 8, false), "%8.2f");
    EXPECT_EQ (XCTLNTOBS__CComponent::XmakeFormat (0, 0, true), "%-.0f");
    EXPECT_EQ (XCTLNTOBS__CComponent::XmakeFormat (-3, 900, false), "%20.0f");
    EXPECT_EQ (XCTLNTOBS__CComponent::XmakeFormat (99, -1, false), "%.10f");
}

TEST (XCTLConverterBlocks, LogicToNumberAndBytes)
{
    const auto values = [] (auto& b) {
        XsetCurrent (b, 0, 255, 2, 100.0);
        XsetCurrent (b, 0, 255, 3, -5.0);
    };

    // Parameter 2 is sent for true and parameter 3 for false. Changing parameter 3 while the input
    // is false sends the new value without reporting the input again.
    XrunBlockSteps ({ 800501, 1, 1, 1, 1, values }, {
        { "true", { { 0, ctlConverterBlocksOn } }, {}, 0, { { "9/0/0/0", "1" }, { "9/0/0/1", "100" } }, { { 0, 100.0 } } },
        { "false", { { 0, ctlConverterBlocksOff } }, {}, 0, { { "9/0/0/0", "0" }, { "9/0/0/1", "-5" } }, { { 0, -5.0 } } },
        { "an update converts the held input again", {}, { { "0/255/0/3", "-6" } }, 0, { { "9/0/0/1", "-6" } }, { { 0, -6.0 } } },
        { "an update on a channel the block lacks is ignored", {}, { { "0/7/0/3", "1" } }, 0, {}, {}, false },
    });

    // False gives an empty stream as a real output, not the absence of one.
    XrunBlockSteps ({ 800502, 1, 1, 1, 1, [] (auto& b) { XsetCurrent (b, 0, 255, 2, XbytesOf ({ 1, 2 })); } }, {
        { "true", { { 0, ctlConverterBlocksOn } }, {}, 0, { { "9/0/0/0", "1" }, { "9/0/0/1", "0102" } }, { { 0, XbytesOf ({ 1, 2 }) } } },
        { "false", { { 0, ctlConverterBlocksOff } }, {}, 0, { { "9/0/0/0", "0" }, { "9/0/0/1", "" } }, { { 0, XbytesOf ({}) } } },
    });
}

TEST (XCTLConverterBlocks, NumberToLogicAndBytes)
{
    const auto equal = [] (auto& b) {
        XsetCurrent (b, 0, 255, 2, 0);
        XsetCurrent (b, 0, 255, 3, 1.5);
    };

    // Comparison is in whole thousandths, cut and not rounded: 1.5009 becomes 1500 and equals 1.5,
    // 1.4999 becomes 1499 and does not. The reported text is rounded to three decimals, so 1.4999
    // reads 1.500 and still counts as unequal. NaN is reported but leaves the output as it was.
    XrunBlockSteps ({ 800503, 2, 1, 2, 2, equal }, {
        { "1.5009 and 1.4999", { { 0, 1.5009 }, { 1, 1.4999 } }, {}, 0,
          { { "9/0/0/0", "1.501" }, { "9/0/0/1", "1" }, { "9/1/0/0", "1.500" }, { "9/1/0/1", "0" } }, { { 0, ctlConverterBlocksOn }, { 1, ctlConverterBlocksOff } } },
        { "greater than 10", { { 0, 10.0009 }, { 1, 10.001 } }, { { "0/255/0/2", "2" }, { "0/255/0/3", "10" } }, 0,
          { { "9/0/0/0", "10.001" }, { "9/0/0/1", "0" }, { "9/1/0/0", "10.001" }, { "9/1/0/1", "1" } }, { { 0, ctlConverterBlocksOff }, { 1, ctlConverterBlocksOn } } },
        { "NaN gives no output", { { 0, std::numeric_limits<double>::quiet_NaN() } }, {}, 0, { { "9/0/0/0", "nan" } }, { { 0, ctlConverterBlocksOff } } },
    });

    // The swap stays on in the last step but cannot show, as a single byte has no order.
    XrunBlockSteps ({ 800504, 1, 1, 1, 1, [] (auto& b) { XsetCurrent (b, 0, 255, 2, 1); } }, {
        { "258 as 16 bits", { { 0, 258.0 } }, {}, 0, { { "9/0/0/0", "258" }, { "9/0/0/1", "0201" } }, { { 0, XbytesOf ({ 2, 1 }) } } },
        { "swapped", {}, { { "0/255/0/3", "1" } }, 0, { { "9/0/0/1", "0102" } }, { { 0, XbytesOf ({ 1, 2 }) } } },
        { "-3.9 as 8 bits", { { 0, -3.9 } }, { { "0/255/0/2", "0" } }, 0, { { "9/0/0/0", "-3.9" }, { "9/0/0/1", "fd" } },
          { { 0, XbytesOf ({ 0xfd }) } } },
    });

    const auto format = [] (auto& b) {
        XsetCurrent (b, 0, 255, 2, 2);
        XsetCurrent (b, 0, 255, 3, 8);
    };

    // 3.14 takes four characters, so width 8 adds four spaces, 20 in hex, in front or behind. With
    // width 0 the left setting is still on but has nothing to fill.
    XrunBlockSteps ({ 800505, 1, 1, 1, 1, format }, {
        { "right", { { 0, 3.14159 } }, {}, 0, { { "9/0/0/0", "3.14159" }, { "9/0/0/1", "20202020332e3134" } },
          { { 0, XbytesOf ({ 0x20, 0x20, 0x20, 0x20, 0x33, 0x2e, 0x31, 0x34 }) } } },
        { "left", {}, { { "0/255/0/4", "1" } }, 0, { { "9/0/0/1", "332e313420202020" } }, {} },
        { "own width", {}, { { "0/255/0/3", "0" } }, 0, { { "9/0/0/1", "332e3134" } }, {} },
    });
}

TEST (XCTLConverterBlocks, BytesToLogicAndNumbers)
{
    // Length counts in the comparison: 0a 0b 0c is unequal although it begins with the constant. A
    // number is neither reported nor compared, and the output stays off.
    XrunBlockSteps ({ 800506, 1, 1, 1, 1, [] (auto& b) { XsetCurrent (b, 0, 255, 2, XbytesOf ({ 0x0a, 0x0b })); } }, {
        { "equal", { { 0, XbytesOf ({ 0x0a, 0x0b }) } }, {}, 0, { { "9/0/0/0", "0a0b" }, { "9/0/0/1", "1" } }, { { 0, ctlConverterBlocksOn } } },
        { "longer", { { 0, XbytesOf ({ 0x0a, 0x0b, 0x0c }) } }, {}, 0, { { "9/0/0/0", "0a0b0c" }, { "9/0/0/1", "0" } }, { { 0, ctlConverterBlocksOff } } },
        { "a number leaves the channel alone", { { 0, 4.0 } }, {}, 0, {}, { { 0, ctlConverterBlocksOff } } },
    });

    // Type 1 needs two bytes, so channel 1 with its single 07 reports the input and no result, and
    // stays silent again when the swap converts the held inputs anew.
    XrunBlockSteps ({ 800507, 2, 1, 2, 2, [] (auto& b) { XsetCurrent (b, 0, 255, 3, 1); } }, {
        { "01 02 gives 513; a short stream converts nothing", { { 0, XbytesOf ({ 1, 2 }) }, { 1, XbytesOf ({ 7 }) } }, {}, 0,
          { { "9/0/0/0", "0102" }, { "9/0/0/1", "513" }, { "9/1/0/0", "07" } }, { { 0, 513.0 } } },
        { "swapped", {}, { { "0/255/0/2", "1" } }, 0, { { "9/0/0/1", "258" } }, { { 0, 258.0 } } },
    });

    XrunBlockSteps ({ 800508, 1, 1, 1, 1, [] (auto& b) { XsetCurrent (b, 0, 255, 2, 4); } }, {
        { "1e3", { { 0, XbytesOf ({ '1', 'e', '3' }) } }, {}, 0, { { "9/0/0/0", "316533" }, { "9/0/0/1", "1000" } }, { { 0, 1000.0 } } },
    });
}
