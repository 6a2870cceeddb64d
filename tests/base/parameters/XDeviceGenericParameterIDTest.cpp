/*
 * Checks a list of typed device attributes whose values are packed into one growing byte buffer.
 * Parallel lists hold the type, the pointer into the buffer, the true length and the padded slot
 * size of an attribute. Adding, replacing and copying must keep these lists, the pointers and the
 * used length in step, and one helper verifies this after many of the steps. The remaining tests
 * write the list as XML and load it again, with golden texts, lenient or oversized numbers and
 * characters that cannot exist. Loading clears the list first and then appends one entry per
 * DEV_ATTR element.
 */
#include <base/parameters/XDeviceGenericParameterID.h>
#include <base/settings/XXMLReader.h>
#include <base/utilities/XUTF8Text.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
    using DeviceGenericParameterIDBytes = std::vector<juce::uint8>;

    // Returns the whole slot, so comparisons cover the zero padding as well as the value.
    DeviceGenericParameterIDBytes slotBytes (const XGenericAttributeBuffer& list, int index)
    {
        const auto* start = list.locationList[index];
        return DeviceGenericParameterIDBytes (start, start + list.slotList[index]);
    }

    // Measures from the current start of the buffer, so a pointer left behind by a reallocation
    // gives a wrong offset.
    juce::uint32 offsetOf (const XGenericAttributeBuffer& list, int index)
    {
        return (juce::uint32) (list.locationList[index] - list.buffer.get());
    }

    /** Every list is as long as the count and every location lies at the sum
        of the slots before it. */
    void expectConsistent (const XGenericAttributeBuffer& list)
    {
        ASSERT_EQ (list.typeList.size(), list.count);
        ASSERT_EQ (list.locationList.size(), list.count);
        ASSERT_EQ (list.lengthList.size(), list.count);
        ASSERT_EQ (list.slotList.size(), list.count);

        // The expected offset is the running sum of slot sizes, not of lengths: slots of 4, 4 and
        // 8 bytes must start at 0, 4 and 8. Any gap or overlap shows at the first wrong index.
        juce::uint32 offset = 0;

        for (int i = 0; i < list.count; ++i)
        {
            EXPECT_EQ (offsetOf (list, i), offset) << i;
            offset += list.slotList[i];
        }

        EXPECT_EQ (list.usedLength, offset);
        EXPECT_LE (list.usedLength, list.capacity);
    }

    juce::String deviceGenericParameterIDWriteXML (XDeviceGenericParameterID& device)
    {
        XRecordingOutputStream out;
        EXPECT_TRUE (device.XupdateDeviceParamXML (&out));
        return out.text();
    }

    // ASSERT_NE returns from the function it stands in, so this helper must be void, and a parse
    // failure ends the helper but not the calling test.
    void loadXML (XDeviceGenericParameterID& device, const juce::String& children)
    {
        auto element = juce::parseXML ("<DEVICE>" + children + "</DEVICE>");
        ASSERT_NE (element, nullptr);
        device.XloadDeviceParamXMLAttribute (element.get());
    }

    const juce::uint8 binaryValue[] = { 0x0A, 0xFF };

    /** One of each type code, in code order. */
    void addOneOfEach (XDeviceGenericParameterID& d)
    {
        // The C++ type of an argument picks the overload and with it the type code, so the casts
        // matter: without its cast, 255 would be stored as an int with code 8. The golden text and
        // the round trip rely on this order, and most numbers are the limits of their type.
        d.XaddDeviceAttr (binaryValue, 2);
        d.XaddDeviceAttr ((unsigned char) 255);
        d.XaddDeviceAttr ((unsigned short) 65535);
        d.XaddDeviceAttr (4294967295u);
        d.XaddDeviceAttr (std::numeric_limits<unsigned long long>::max());
        d.XaddDeviceAttr ((signed char) -128);
        d.XaddDeviceAttr ((short) -32768);
        d.XaddDeviceAttr (std::numeric_limits<int>::min());
        d.XaddDeviceAttr (std::numeric_limits<long long>::min());
        d.XaddDeviceAttr (0.1);
        d.XaddDeviceAttr (true);
        d.XaddDeviceAttr (juce::String ("a<b&\"c\""));
        d.XaddDeviceAttr (1.5f);
    }
}

TEST (XDeviceGenericParameterID, StartsEmptyAndWritesNothing)
{
    XDeviceGenericParameterID d;
    EXPECT_EQ (d.deviceAttributes.capacity, 128u);
    EXPECT_EQ (d.deviceAttributes.usedLength, 0u);
    EXPECT_EQ (d.deviceAttributes.count, 0);

    XRecordingOutputStream out;
    EXPECT_TRUE (d.XupdateDeviceParamXML (&out));
    // An empty list makes no write at all, not even an empty one.
    EXPECT_EQ (out.attempts, 0);
}

TEST (XDeviceGenericParameterID, TypeNamesAreIndexedByCode)
{
    // Index 0 is taken by the unknown type, so the real codes start at 1 and a name inserted in
    // the middle would shift the ones after it.
    EXPECT_EQ (XDeviceGenericParameterID::C_paramTypeName[0], "Unknown");
    EXPECT_EQ (XDeviceGenericParameterID::C_paramTypeName[3], "Unsigned 16 bit Integer");
    EXPECT_EQ (XDeviceGenericParameterID::C_paramTypeName[11], "Boolean (0/1)");
    EXPECT_EQ (XDeviceGenericParameterID::C_paramTypeName[13], "Float 32 bit");
    EXPECT_EQ (XDeviceGenericParameterID::C_attrTypeTag, " T=\"");
    EXPECT_EQ (XDeviceGenericParameterID::C_attrValueTag, " V=\"");
}

TEST (XDeviceGenericParameterID, FixedValuesTakeWordSlotsWithZeroPadding)
{
    XDeviceGenericParameterID d;
    d.XaddDeviceAttr ((unsigned char) 0xAB);
    d.XaddDeviceAttr ((unsigned short) 0x1234);
    d.XaddDeviceAttr (2.0);

    // Slots are rounded up to four bytes: 1 and 2 bytes take 4 each and the double takes 8, which
    // makes 16. The length list keeps the true sizes 1, 2 and 8.
    const auto& a = d.deviceAttributes;
    expectConsistent (a);
    EXPECT_EQ (a.usedLength, 16u);
    EXPECT_EQ (offsetOf (a, 0), 0u);
    EXPECT_EQ (offsetOf (a, 1), 4u);
    EXPECT_EQ (offsetOf (a, 2), 8u);
    EXPECT_EQ (a.lengthList[0], 1u);
    EXPECT_EQ (a.lengthList[1], 2u);
    EXPECT_EQ (a.lengthList[2], 8u);
    EXPECT_EQ (slotBytes (a, 0), (DeviceGenericParameterIDBytes { 0xAB, 0, 0, 0 }));
    // The low byte comes first, so 0x1234 is stored as 0x34, 0x12 and then two zero bytes.
    EXPECT_EQ (slotBytes (a, 1), (DeviceGenericParameterIDBytes { 0x34, 0x12, 0, 0 }));

    double stored = 0;
    // Slots are aligned to four bytes only, so an eight-byte value is copied out and not read
    // through a cast pointer.
    std::memcpy (&stored, a.locationList[2], 8);
    EXPECT_EQ (stored, 2.0);
}

TEST (XDeviceGenericParameterID, TextsCarryNoTerminatorAndRoundUpToWords)
{
    XDeviceGenericParameterID d;
    d.XaddDeviceAttr ("abcd");
    d.XaddDeviceAttr (juce::String ("abcde"));

    const auto& a = d.deviceAttributes;
    expectConsistent (a);
    EXPECT_EQ (a.typeList[0], XGENERIC_ATTR_TEXT);
    EXPECT_EQ (a.lengthList[0], 4u);
    EXPECT_EQ (a.slotList[0], 4u);
    // Five bytes do not fit one word, so the slot is 8. With no terminator stored, a reader must
    // go by the length of 5, because a text of four bytes has no zero after it.
    EXPECT_EQ (a.lengthList[1], 5u);
    EXPECT_EQ (a.slotList[1], 8u);
    EXPECT_EQ (slotBytes (a, 1), (DeviceGenericParameterIDBytes { 'a', 'b', 'c', 'd', 'e', 0, 0, 0 }));
}

TEST (XDeviceGenericParameterID, GrowsIn128ByteStepsAndMovesLocations)
{
    XDeviceGenericParameterID d;

    // 16 values of 8 bytes fill the 128 bytes exactly, and the buffer must not grow yet. The next
    // value needs 136 and takes it to 256.
    for (int i = 0; i < 16; ++i)
        d.XaddDeviceAttr ((long long) i);

    EXPECT_EQ (d.deviceAttributes.capacity, 128u);
    d.XaddDeviceAttr ((long long) 16);

    const auto& a = d.deviceAttributes;
    EXPECT_EQ (a.capacity, 256u);
    expectConsistent (a);

    // Reads the values through the stored pointers, so both the copied bytes and the moved
    // pointers are tested after the growth.
    for (int i = 0; i < a.count; ++i)
    {
        long long value = -1;
        std::memcpy (&value, a.locationList[i], 8);
        EXPECT_EQ (value, i);
    }
}

TEST (XDeviceGenericParameterID, AValueLargerThanOneStepGetsRoomEnough)
{
    const juce::String big = juce::String::repeatedString ("x", 100001);
    juce::HeapBlock<juce::uint8> blob (70000, true);
    // Marks the last byte, which proves that the copy reaches the end of the block.
    blob[69999] = 0x5A;

    XDeviceGenericParameterID d;
    d.XaddDeviceAttr ((unsigned char) 1);
    d.XaddDeviceAttr (big);
    d.XaddDeviceAttr (blob.get(), 70000);

    const auto& a = d.deviceAttributes;
    expectConsistent (a);
    // 100001 characters round up to 100004, while 70000 is already a multiple of four. Growth has
    // to cover the whole need at once, since one step of 128 would be far too small.
    EXPECT_EQ (a.usedLength, 4u + 100004u + 70000u);
    EXPECT_EQ (a.capacity % 128u, 0u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) a.locationList[1], (int) a.lengthList[1]), big);
    EXPECT_EQ (a.locationList[2][69999], 0x5A);
}

TEST (XDeviceGenericParameterID, ReplacingBinaryDataMovesTheLaterSlots)
{
    const juce::uint8 two[] = { 1, 2 };
    const juce::uint8 six[] = { 1, 2, 3, 4, 5, 6 };

    XDeviceGenericParameterID d;
    d.XaddDeviceAttr (two, 2);
    d.XaddDeviceAttr (0x11223344u);
    d.XaddDeviceAttr ("tail");

    // Six bytes need a slot of 8 in place of 4, so the two later slots move up by 4, from offsets
    // 4 and 8 to 8 and 12, and the used length goes from 12 to 16.
    d.XreplaceDeviceAttr (0, six, 6);

    const auto& a = d.deviceAttributes;
    expectConsistent (a);
    EXPECT_EQ (a.usedLength, 16u);
    EXPECT_EQ (offsetOf (a, 1), 8u);
    EXPECT_EQ (offsetOf (a, 2), 12u);
    EXPECT_EQ (slotBytes (a, 0), (DeviceGenericParameterIDBytes { 1, 2, 3, 4, 5, 6, 0, 0 }));
    EXPECT_EQ (slotBytes (a, 1), (DeviceGenericParameterIDBytes { 0x44, 0x33, 0x22, 0x11 }));
    EXPECT_EQ (slotBytes (a, 2), (DeviceGenericParameterIDBytes { 't', 'a', 'i', 'l' }));

    // The last attribute: longer, then shorter than before.
    d.XreplaceDeviceAttr (2, juce::String ("longer tail"));
    EXPECT_EQ (a.usedLength, 24u);
    EXPECT_EQ (a.lengthList[2], 11u);
    d.XreplaceDeviceAttr (2, juce::String ("t"));
    EXPECT_EQ (a.usedLength, 16u);
    // The rest of the slot must be zero again, with nothing left over from the longer text.
    EXPECT_EQ (slotBytes (a, 2), (DeviceGenericParameterIDBytes { 't', 0, 0, 0 }));
    expectConsistent (a);
}

TEST (XDeviceGenericParameterID, ReplacingGrowsTheBufferWhenNeeded)
{
    XDeviceGenericParameterID d;
    d.XaddDeviceAttr ("head");

    // Together with the 4 bytes of the first text this uses 124 of the 128 bytes, so the
    // replacement has to grow the buffer and shift 15 later values in the same call.
    for (int i = 0; i < 15; ++i)
        d.XaddDeviceAttr ((long long) i);

    d.XreplaceDeviceAttr (0, juce::String::repeatedString ("h", 1000));

    const auto& a = d.deviceAttributes;
    expectConsistent (a);
    EXPECT_EQ (a.usedLength, 1000u + 120u);
    EXPECT_GE (a.capacity, a.usedLength);

    long long last = -1;
    std::memcpy (&last, a.locationList[15], 8);
    EXPECT_EQ (last, 14);
}

TEST (XDeviceGenericParameterID, ReplacingTheWrongKindOrIndexChangesNothing)
{
    const juce::uint8 data[] = { 9, 9, 9 };

    XDeviceGenericParameterID d;
    d.XaddDeviceAttr (data, 1);
    d.XaddDeviceAttr ("text");
    d.XaddDeviceAttr (7);

    // The written XML serves as a picture of the types and values before the refused calls.
    const auto before = deviceGenericParameterIDWriteXML (d);

    d.XreplaceDeviceAttr (0, juce::String ("no"));   // text onto binary
    d.XreplaceDeviceAttr (1, data, 3);               // binary onto text
    d.XreplaceDeviceAttr (2, data, 3);               // onto a fixed value
    d.XreplaceDeviceAttr (3, data, 3);               // past the end
    // As a signed int this index would be -1 and pass a test against the count, so it has to be
    // compared as unsigned.
    d.XreplaceDeviceAttr (0xFFFFFFFFu, juce::String ("no"));

    EXPECT_EQ (deviceGenericParameterIDWriteXML (d), before);
    EXPECT_EQ (d.deviceAttributes.usedLength, 12u);
}

TEST (XDeviceGenericParameterID, ShiftRefusesLengthsThatDoNotFitTheUsedBytes)
{
    XDeviceGenericParameterID d;
    d.XaddDeviceAttr ("abcd");

    // Four bytes are in use, so a length of 400 cannot lie within them, and 5 is already past the
    // end. Both calls must return before any byte moves.
    EXPECT_FALSE (d.xshiftDeviceBuffer (0, 400, 4));
    EXPECT_FALSE (d.xshiftDeviceBuffer (5, 4, 8));
    EXPECT_EQ (d.deviceAttributes.usedLength, 4u);
    // Added to the 4 used bytes in 32 bits, this size would wrap to 3 and seem to fit into 128.
    // The check has to refuse it without relying on that sum.
    EXPECT_FALSE (d.xcheckDeviceBufferSize (nullptr, 0xFFFFFFFFu));
    EXPECT_EQ (d.deviceAttributes.capacity, 128u);
}

TEST (XDeviceGenericParameterID, CheckingTheSizeMovesTheCallersPosition)
{
    XDeviceGenericParameterID d;
    d.XaddDeviceAttr (1.0);

    // The position is passed by address because growth can move the buffer. 8 used bytes plus 300
    // need 308, which rounds up to 384, and the position must keep its offset of 8 in the new
    // memory.
    unsigned char* position = d.deviceAttributes.buffer + d.deviceAttributes.usedLength;
    ASSERT_TRUE (d.xcheckDeviceBufferSize (&position, 300));
    EXPECT_EQ (d.deviceAttributes.capacity, 384u);
    EXPECT_EQ (position, d.deviceAttributes.buffer + 8);
    EXPECT_EQ (d.deviceAttributes.locationList[0], d.deviceAttributes.buffer.get());
}

TEST (XDeviceGenericParameterID, WritesEachTypeAsItsValueText)
{
    XDeviceGenericParameterID d;
    addOneOfEach (d);

    // The double space after DEV_ATTR is part of the format: the opening text ends with a space
    // and the type tag begins with one. Binary data is written as lower case hex pairs with spaces
    // between them, a true value as TRUE, and text is escaped.
    const juce::String expected =
        "\n<DEV_ATTR  T=\"1\" V=\"0a ff\"> </DEV_ATTR>"
        "\n<DEV_ATTR  T=\"2\" V=\"255\"> </DEV_ATTR>"
        "\n<DEV_ATTR  T=\"3\" V=\"65535\"> </DEV_ATTR>"
        "\n<DEV_ATTR  T=\"4\" V=\"4294967295\"> </DEV_ATTR>"
        "\n<DEV_ATTR  T=\"5\" V=\"18446744073709551615\"> </DEV_ATTR>"
        "\n<DEV_ATTR  T=\"6\" V=\"-128\"> </DEV_ATTR>"
        "\n<DEV_ATTR  T=\"7\" V=\"-32768\"> </DEV_ATTR>"
        "\n<DEV_ATTR  T=\"8\" V=\"-2147483648\"> </DEV_ATTR>"
        "\n<DEV_ATTR  T=\"9\" V=\"-9223372036854775808\"> </DEV_ATTR>"
        "\n<DEV_ATTR  T=\"10\" V=\"0.1\"> </DEV_ATTR>"
        "\n<DEV_ATTR  T=\"11\" V=\"TRUE\"> </DEV_ATTR>"
        "\n<DEV_ATTR  T=\"12\" V=\"a&lt;b&amp;&quot;c&quot;\"> </DEV_ATTR>"
        "\n<DEV_ATTR  T=\"13\" V=\"1.5\"> </DEV_ATTR>";

    XRecordingOutputStream out;
    ASSERT_TRUE (d.XupdateDeviceParamXML (&out));
    EXPECT_EQ (out.text(), expected);
    // An attribute takes four writes: opening, type, value and end. 13 attributes therefore give
    // 52 chunks.
    ASSERT_EQ (out.chunks.size(), 13u * 4u);
    EXPECT_EQ (out.chunks[0], "\n<DEV_ATTR ");
    EXPECT_EQ (out.chunks[1], " T=\"1\"");
    EXPECT_EQ (out.chunks[2], " V=\"0a ff\"");
    EXPECT_EQ (out.chunks[3], "> </DEV_ATTR>");
}

TEST (XDeviceGenericParameterID, EveryTypeReadsBackToTheSameBytes)
{
    XDeviceGenericParameterID d;
    addOneOfEach (d);
    d.XaddDeviceAttr (false);
    // A null pointer is accepted with a length of 0 and gives an entry with an empty slot, which
    // must survive the round trip too.
    d.XaddDeviceAttr ((unsigned char*) nullptr, 0);

    XDeviceGenericParameterID back;
    loadXML (back, deviceGenericParameterIDWriteXML (d));

    const auto& a = d.deviceAttributes;
    const auto& b = back.deviceAttributes;
    expectConsistent (b);
    ASSERT_EQ (b.count, a.count);
    EXPECT_EQ (b.typeList, a.typeList);
    EXPECT_EQ (b.lengthList, a.lengthList);
    EXPECT_EQ (b.slotList, a.slotList);
    ASSERT_EQ (b.usedLength, a.usedLength);
    // Compares the raw buffers including the padding, so the padding must be zero on both sides,
    // and 0.1 must come back with the same bits.
    EXPECT_EQ (std::memcmp (a.buffer, b.buffer, a.usedLength), 0);
}

TEST (XDeviceGenericParameterID, ReadsValueTextsByTheirRules)
{
    XDeviceGenericParameterID d;
    // Hex bytes may be parted by several spaces or a line feed, and 1ff is cut to its low byte
    // 0xFF. Element names are matched without regard to case, so dev_attr counts, while OTHER is
    // skipped. Eight elements therefore give seven attributes.
    loadXML (d, "<DEV_ATTR T=\"1\" V=\"0A  ff&#10;1ff\"/>"
                "<dev_attr T=\"11\" V=\"true\"/>"
                "<DEV_ATTR V=\"5\"/>"
                "<OTHER T=\"2\" V=\"1\"/>"
                "<DEV_ATTR T=\"99\" V=\"5\"/>"
                "<DEV_ATTR T=\"12\" V=\"\"/>"
                "<DEV_ATTR T=\"1\" V=\" \"/>"
                "<DEV_ATTR T=\" +4\" V=\"  -1xyz\"/>");

    const auto& a = d.deviceAttributes;
    expectConsistent (a);
    ASSERT_EQ (a.count, 7);
    EXPECT_EQ (slotBytes (a, 0), (DeviceGenericParameterIDBytes { 0x0A, 0xFF, 0xFF, 0 }));
    EXPECT_EQ (a.lengthList[1], 1u);
    EXPECT_EQ (a.locationList[1][0], 0);                // only "TRUE" is true

    // These are the entry without a type, the unknown type 99, the empty text and the blank binary
    // value. They keep their place in the list but use no bytes.
    for (int i : { 2, 3, 4, 5 })
        EXPECT_EQ (a.lengthList[i], 0u) << i;            // attributes without value

    EXPECT_EQ (a.typeList[2], 0);
    EXPECT_EQ (a.typeList[3], 99);
    EXPECT_EQ (a.typeList[6], XGENERIC_ATTR_UINT32);
    // The leading spaces and the trailing letters are ignored, and -1 wraps to the largest
    // unsigned 32 bit number.
    EXPECT_EQ (slotBytes (a, 6), (DeviceGenericParameterIDBytes { 0xFF, 0xFF, 0xFF, 0xFF }));

    // The missing type is written as 0 and the value 5 from the input is gone, because no bytes
    // were stored for it.
    EXPECT_TRUE (deviceGenericParameterIDWriteXML (d).contains ("\n<DEV_ATTR  T=\"0\" V=\"\"> </DEV_ATTR>"));
}

TEST (XDeviceGenericParameterID, OversizedNumbersAreReadWithDefinedResults)
{
    // The bytes are listed lowest first. 64 bit integers stop at their limits, while narrower ones
    // keep their low bits: 4294967296 becomes 0 and 257 becomes 1. The padding after a negative 16
    // bit value is zero and not a sign extension. Floating values that are too large become
    // infinity with their sign, and one too small becomes zero with its sign, which leaves just
    // the top bit set.
    const struct { int type; const char* text; DeviceGenericParameterIDBytes bytes; } cases[] = {
        { XGENERIC_ATTR_INT64,  "99999999999999999999999",  { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F } },
        { XGENERIC_ATTR_INT64,  "-99999999999999999999999", { 0, 0, 0, 0, 0, 0, 0, 0x80 } },
        { XGENERIC_ATTR_UINT64, "99999999999999999999999",  { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } },
        { XGENERIC_ATTR_UINT64, "9223372036854775808",      { 0, 0, 0, 0, 0, 0, 0, 0x80 } },
        { XGENERIC_ATTR_UINT32, "4294967296",               { 0, 0, 0, 0 } },
        { XGENERIC_ATTR_UINT8,  "257",                      { 1, 0, 0, 0 } },
        { XGENERIC_ATTR_INT16,  "-1",                       { 0xFF, 0xFF, 0, 0 } },
        { XGENERIC_ATTR_FLOAT,  "1e300",                    { 0, 0, 0x80, 0x7F, } },
        // The framework's reader would overflow an int on these exponents.
        { XGENERIC_ATTR_DOUBLE, "1e9999999999",             { 0, 0, 0, 0, 0, 0, 0xF0, 0x7F } },
        { XGENERIC_ATTR_DOUBLE, "-1e-9999999999",           { 0, 0, 0, 0, 0, 0, 0, 0x80 } },
        { XGENERIC_ATTR_FLOAT,  "-1e9999999999",            { 0, 0, 0x80, 0xFF } },
    };

    for (auto& c : cases)
    {
        XDeviceGenericParameterID d;
        loadXML (d, "<DEV_ATTR T=\"" + juce::String (c.type) + "\" V=\"" + c.text + "\"/>");
        ASSERT_EQ (d.deviceAttributes.count, 1) << c.text;
        EXPECT_EQ (slotBytes (d.deviceAttributes, 0), c.bytes) << c.type << " " << c.text;
    }

    // The type number is clamped to the largest int instead of wrapped, so a huge number cannot
    // turn into a valid code by chance.
    XDeviceGenericParameterID huge;
    loadXML (huge, "<DEV_ATTR T=\"99999999999999\" V=\"1\"/>");
    EXPECT_EQ (huge.deviceAttributes.typeList[0], std::numeric_limits<int>::max());
    EXPECT_EQ (huge.deviceAttributes.usedLength, 0u);
}

TEST (XDeviceGenericParameterID, LoadingReplacesTheList)
{
    XDeviceGenericParameterID d;
    d.XaddDeviceAttr (1);
    d.XaddDeviceAttr (2);
    loadXML (d, "<DEV_ATTR T=\"2\" V=\"9\"/>");

    EXPECT_EQ (d.deviceAttributes.count, 1);
    EXPECT_EQ (d.deviceAttributes.usedLength, 4u);

    // A null element clears the list as well, so the old attributes are gone after the call.
    d.XloadDeviceParamXMLAttribute (nullptr);
    EXPECT_EQ (d.deviceAttributes.count, 0);
}

TEST (XDeviceGenericParameterID, CopyMakesAnExactListWithItsOwnLocations)
{
    XDeviceGenericParameterID source, target;
    source.XaddDeviceAttr ("one");
    source.XaddDeviceAttr (2.5);
    source.XaddDeviceAttr ((short) -3);

    // Five slots of 60 bytes need 300, which takes the target to 384. The copy must bring it back
    // to the 128 of the source.
    for (int i = 0; i < 5; ++i)
        target.XaddDeviceAttr (juce::String::repeatedString ("z", 60));

    ASSERT_EQ (target.deviceAttributes.capacity, 384u);
    target.XcopyFromDeviceIDObject (&source);

    const auto& t = target.deviceAttributes;
    expectConsistent (t);
    EXPECT_EQ (t.count, 3);
    EXPECT_EQ (t.capacity, 128u);
    EXPECT_EQ (t.typeList, source.deviceAttributes.typeList);
    EXPECT_EQ (deviceGenericParameterIDWriteXML (target), deviceGenericParameterIDWriteXML (source));

    // Pointers copied as they are would point into the buffer of the source and dangle once that
    // object is gone.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE (t.locationList[i], source.deviceAttributes.locationList[i]);

    target.XcopyFromDeviceIDObject (nullptr);
    // Copying an object onto itself must not clear the list before it is read.
    target.XcopyFromDeviceIDObject (&target);
    EXPECT_EQ (deviceGenericParameterIDWriteXML (target), deviceGenericParameterIDWriteXML (source));
}

TEST (XDeviceGenericParameterID, ClearingKeepsTheBuffer)
{
    XDeviceGenericParameterID d;

    // 40 values of 4 bytes need 160, so the buffer has grown to 256, and clearing keeps that
    // memory for the next use.
    for (int i = 0; i < 40; ++i)
        d.XaddDeviceAttr (i);

    d.XclearData();
    EXPECT_EQ (d.deviceAttributes.count, 0);
    EXPECT_EQ (d.deviceAttributes.usedLength, 0u);
    EXPECT_EQ (d.deviceAttributes.capacity, 256u);
    EXPECT_TRUE (d.deviceAttributes.typeList.isEmpty());
}

TEST (XDeviceGenericParameterID, AFailedWriteEndsTheList)
{
    XDeviceGenericParameterID d;
    d.XaddDeviceAttr (1);
    d.XaddDeviceAttr (2);

    // The third write is the value of the first attribute. What was written before it stays in the
    // stream, so a false result means that the output is cut off and not that it is empty.
    XRecordingOutputStream out (3);
    EXPECT_FALSE (d.XupdateDeviceParamXML (&out));
    EXPECT_EQ (out.attempts, 3);
    EXPECT_EQ (out.text(), "\n<DEV_ATTR  T=\"8\"");
    EXPECT_FALSE (d.XupdateDeviceParamXML (nullptr));
}

TEST (XDeviceGenericParameterID, BadAppendsAddNothing)
{
    XGenericAttributeBuffer a;
    const juce::uint8 three[] = { 1, 2, 3 };

    // A fixed type must come with exactly its own width, here 2 bytes, or its slot would not match
    // its type code.
    EXPECT_FALSE (a.XappendAttribute (XGENERIC_ATTR_UINT16, three, 3));   // wrong width
    EXPECT_FALSE (a.XappendAttribute (XGENERIC_ATTR_BINARY, nullptr, 3)); // no bytes
    EXPECT_FALSE (a.XappendAttribute (XGENERIC_ATTR_BINARY, three, 0x80000000u));
    EXPECT_EQ (a.count, 0);

    // Bytes taken from the buffer itself survive its growth.
    a.XaddAttr (three, 3);
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE (a.XappendAttribute (XGENERIC_ATTR_BINARY, a.locationList[0], 3));

    EXPECT_EQ (slotBytes (a, 40), (DeviceGenericParameterIDBytes { 1, 2, 3, 0 }));
}

TEST (XDeviceGenericParameterID, TextsOfNoPossibleCharacterSurviveASaveAndALoad)
{
    // The parser reads "&#12639416;" into four bytes of which the string counts
    // three; stored as counted, the next save wrote a zero byte into the
    // project and the file no longer opened. Such a character is stored as
    // U+FFFD, which saves and loads again unchanged.
    XDeviceGenericParameterID first;
    // Both numbers lie above 0x10FFFF, the last code point of Unicode, so no valid UTF-8 exists
    // for them.
    loadXML (first, "<DEV_ATTR T=\"12\" V=\"a&#12639416;b\"/><DEV_ATTR T=\"12\" V=\"&#x7FFFFFFF;\"/>");
    ASSERT_EQ (first.deviceAttributes.count, 2);

    // The literal is split before the b because a hex escape takes in every hex digit that
    // follows, and b is one.
    const std::string expected[] = { "a\xEF\xBF\xBD" "b", "\xEF\xBF\xBD" };

    for (int i = 0; i < 2; ++i)
    {
        const auto* value = reinterpret_cast<const char*> (first.deviceAttributes.locationList[i]);
        EXPECT_EQ (std::string (value, first.deviceAttributes.lengthList[i]), expected[i]) << i;
    }

    XRecordingOutputStream saved;
    ASSERT_TRUE (first.XupdateDeviceParamXML (&saved));
    const auto block = saved.bytes();
    const auto* bytes = static_cast<const char*> (block.getData());
    // Searches the raw bytes, since a string comparison could stop at the zero byte that is being
    // looked for.
    EXPECT_EQ (std::memchr (bytes, 0, block.getSize()), nullptr);
    EXPECT_TRUE (XUTF8Text::XisWellFormed (bytes, block.getSize()));

    juce::String error;
    // The saved text is a row of sibling elements without a root, so it needs a wrapper to be a
    // complete document.
    const auto wrapped = XXMLReader::XparseText ("<DEVICE>" + saved.text() + "</DEVICE>", "saved", &error);
    ASSERT_NE (wrapped, nullptr) << error;

    XDeviceGenericParameterID second;
    second.XloadDeviceParamXMLAttribute (wrapped.get());
    ASSERT_EQ (second.deviceAttributes.count, 2);

    for (int i = 0; i < 2; ++i)
        EXPECT_EQ (slotBytes (second.deviceAttributes, i), slotBytes (first.deviceAttributes, i)) << i;

    XRecordingOutputStream savedAgain;
    ASSERT_TRUE (second.XupdateDeviceParamXML (&savedAgain));
    // The replacement happens once, at the first load; after that, saving and loading give the
    // same bytes again.
    EXPECT_EQ (savedAgain.bytes(), saved.bytes());
}
