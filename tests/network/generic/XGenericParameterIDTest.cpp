/*
 * Checks that initialising a parameter identifier fills its key and device attributes from the
 * default texts of a protocol definition. protocolWithKeys builds a definition from (type,
 * default) pairs plus one fixed device parameter, and slot reads one attribute back as hex. The
 * tests compare the bytes, repeat the call and try null identifiers.
 */
#include "XGenericTestSupport.h"

#include <base/parameters/XDSPGenericParameterID.h>

namespace
{
    /** A protocol whose key parameter-ID descriptions are the given (type, default) pairs. */
    std::unique_ptr<XGenericProtocolDefinition> protocolWithKeys (std::initializer_list<std::pair<int, const char*>> keys)
    {
        juce::String text ("<DEFINITION ID=\"2500400\" NAME=\"Keys\">");
        int id = 0;

        for (const auto& key : keys)
            text << "<KEY_PARAM_ID ID=\"" << id++ << "\" PARAM_ID_D_TYPE=\"" << key.first << "\" DEFAULT=\""
                 << juce::String::fromUTF8 (key.second) << "\"/>";

        text << "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"12\" DEFAULT=\"pass\"/></DEFINITION>";
        return XgenericProtocol (text);
    }

    std::string slot (const XGenericAttributeBuffer& attributes, int index)
    {
        return XgenericHex (attributes.locationList[index], attributes.lengthList[index]);
    }
}

TEST (XGenericParameterID, DefaultsAreLaidOutByType)
{
    auto protocol = protocolWithKeys ({ { 1, "" }, { 1, "0A 1b" }, { 1, "0A  1b" }, { 1, "1FF" }, { 11, "1" }, { 11, "TRUE" },
                                        { 11, "2" }, { 2, "300" }, { 12, "" }, { 0, "5" }, { 13, "1.5" }, { 9, "-3" },
                                        { 10, "x" }, { 7, "70000" } });
    ASSERT_NE (protocol, nullptr);

    XDSPGenericParameterID id;
    // A leftover attribute that must be gone afterwards: the call replaces the contents and does
    // not append.
    id.keyAttributes.XaddAttr (99);
    protocol->XgetProtocolDescription().XinitializeParameterIDData (&id);

    const auto& keys = id.keyAttributes;
    ASSERT_EQ (keys.count, 13);     // the type-0 description adds none
    // A doubled blank in a type-1 text yields an empty piece, which counts as 00. Integers are
    // little-endian and cut to their width: 300 is 0x12C and leaves 2C, 70000 is 0x11170 and
    // leaves 70 11. Of the type-11 texts, 1 gives 01, while TRUE and 2 give 00.
    const char* expected[] = { "00", "0A 1B", "0A 00 1B", "FF", "01", "00", "00", "2C", "", "00 00 C0 3F",
                               "FD FF FF FF FF FF FF FF", "00 00 00 00 00 00 00 00", "70 11" };

    for (int i = 0; i < 13; ++i)
        EXPECT_EQ (slot (keys, i), expected[i]) << i;

    EXPECT_EQ (keys.slotList[8], 0u);   // an empty text takes no bytes
    // Index 9 is the eleventh pair, type 13 with 1.5, because the skipped type-0 pair moves the
    // later ones down by one.
    EXPECT_EQ (keys.typeList[9], XGENERIC_ATTR_FLOAT);
    EXPECT_EQ (id.deviceAttributes.count, 1);
    EXPECT_EQ (id.deviceAttributes.XgetValueText (0), "pass");

    // Twice is the same as once.
    const auto once = juce::MemoryBlock (keys.buffer.get(), keys.usedLength);
    protocol->XgetProtocolDescription().XinitializeParameterIDData (&id);
    EXPECT_EQ (juce::MemoryBlock (keys.buffer.get(), keys.usedLength), once);
    EXPECT_EQ (keys.count, 13);
}

TEST (XGenericParameterID, DeviceAttributesAloneAndNullIdentifiers)
{
    auto protocol = protocolWithKeys ({});
    const auto& description = protocol->XgetProtocolDescription();

    XDSPGenericParameterID id;
    description.XinitializeParameterIDData (&id);
    EXPECT_EQ (id.keyAttributes.count, 0);
    EXPECT_EQ (id.deviceAttributes.count, 1);

    XDeviceGenericParameterID device;
    // Two attributes go in and one comes out, the single device parameter of the definition.
    device.XaddDeviceAttr (1);
    device.XaddDeviceAttr (2);
    description.XinitializeDeviceParameterIDData (&device);
    EXPECT_EQ (device.deviceAttributes.count, 1);

    description.XinitializeParameterIDData (nullptr);
    description.XinitializeDeviceParameterIDData (nullptr);
}
