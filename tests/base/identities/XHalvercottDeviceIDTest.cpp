/*
 * Checks how an identity with two Dante interfaces is written as XML, read back, compared and
 * copied. The write test compares familyChunks and elementText with literal text, the read test
 * sends attribute text through readFrom and then writes the result again, and the copy test works
 * on two objects in memory. Together they show that the Dante fields belong to the file format but
 * take no part in copying or comparing.
 */
#include <base/identities/XHalvercottDeviceID.h>

#include "KavrelTestSupport.h"
#include "XDeviceIDTestHelpers.h"

#include <gtest/gtest.h>

using namespace XDeviceIDTestHelpers;

TEST (XHalvercottDeviceIDTest, FreshIdentityWritesBothInterfacesAfterTheBase)
{
    XHalvercottDeviceID id;

    // The comparison is by position, so the order of the attributes counts as well as their text.
    // Both DHCP flags start at 1.
    const std::vector<juce::String> expected {
        " DANTE_MAC_1=\"00-00-00-00-00-00\"", " DANTE_IP_1=\"0.0.0.0\"", " DANTE_GATEWAY_1=\"0.0.0.0\"",
        " DANTE_SUBNET_1=\"0.0.0.0\"", " DANTE_DHCP_1=\"1\"",
        " DANTE_MAC_2=\"00-00-00-00-00-00\"", " DANTE_IP_2=\"0.0.0.0\"", " DANTE_GATEWAY_2=\"0.0.0.0\"",
        " DANTE_SUBNET_2=\"0.0.0.0\"", " DANTE_DHCP_2=\"1\""
    };
    EXPECT_EQ (familyChunks (id), expected);
    EXPECT_EQ (elementText (id),
               "\n<DEVICE_HALVERCOTT ID=\"0\" MAC=\"00-00-00-00-00-00\" IP=\"0.0.0.0\" GATEWAY=\"0.0.0.0\""
               " SUBNET_MASK=\"0.0.0.0\" DHCP=\"1\" DANTE_MAC_1=\"00-00-00-00-00-00\" DANTE_IP_1=\"0.0.0.0\""
               " DANTE_GATEWAY_1=\"0.0.0.0\" DANTE_SUBNET_1=\"0.0.0.0\" DANTE_DHCP_1=\"1\""
               " DANTE_MAC_2=\"00-00-00-00-00-00\" DANTE_IP_2=\"0.0.0.0\" DANTE_GATEWAY_2=\"0.0.0.0\""
               " DANTE_SUBNET_2=\"0.0.0.0\" DANTE_DHCP_2=\"1\">\n</DEVICE_HALVERCOTT>");
}

TEST (XHalvercottDeviceIDTest, InterfacesReadBackAndMalformedTextsGiveZeros)
{
    struct Case { const char* mac; std::vector<int> bytes; const char* written; };
    const std::vector<int> zero (6, 0);
    // Colons and dashes may be mixed, but an underscore, a non-hex digit or too few groups zeroes
    // the whole address: the text ending in 5G does not keep its first five bytes.
    const Case cases[] = {
        { "0a:1b:2c:3d:4e:5f", { 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F }, "0A-1B-2C-3D-4E-5F" },
        { "0A-1B:2C-3D:4E-5F", { 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F }, "0A-1B-2C-3D-4E-5F" },
        { "0A_1B_2C_3D_4E_5F", zero, "00-00-00-00-00-00" },
        { "0A-1B-2C-3D-4E-5G", zero, "00-00-00-00-00-00" },
        { "0A-1B-2C", zero, "00-00-00-00-00-00" },
    };

    for (const auto& c : cases)
    {
        // DANTE_DHCP_1 is absent here, so reading must set it to 0 although a fresh object holds
        // 1.
        const auto id = readFrom<XHalvercottDeviceID> ("DANTE_MAC_1=\"" + juce::String (c.mac) + "\" DANTE_MAC_2=\""
                                                       + c.mac + "\" DANTE_IP_2=\"10.20.30.40\" DANTE_DHCP_2=\"1\"");
        EXPECT_EQ (bytes (id->deviceDanteMAC1), c.bytes) << c.mac;
        EXPECT_EQ (bytes (id->deviceDanteMAC2), c.bytes) << c.mac;
        EXPECT_EQ (bytes (id->deviceDanteIP2), (std::vector<int> { 10, 20, 30, 40 }));
        EXPECT_EQ (id->deviceDanteDHCP1, 0);
        EXPECT_EQ (id->deviceDanteDHCP2, 1);

        const auto chunks = familyChunks (*id);
        // Stops before the indexing below if chunks are missing. Each interface writes five, so
        // index 5 is the second MAC.
        ASSERT_EQ (chunks.size(), 10u);
        EXPECT_EQ (chunks[0], " DANTE_MAC_1=\"" + juce::String (c.written) + "\"");
        EXPECT_EQ (chunks[5], " DANTE_MAC_2=\"" + juce::String (c.written) + "\"");
    }
}

TEST (XHalvercottDeviceIDTest, ComparisonAndCopySeeOnlyTheBase)
{
    XHalvercottDeviceID source;
    source.deviceID = 0xA1B2C3D4E5F6;
    source.deviceModelName = "HV-4";
    source.deviceDanteMAC1[0] = 0xAA;
    source.deviceDanteIP2[0] = 10;
    source.deviceDanteDHCP1 = 0;

    XHalvercottDeviceID target;
    target.XcopyFromIDObject (&source, false);

    EXPECT_EQ (target.deviceID, source.deviceID);
    EXPECT_EQ (target.deviceModelName, "HV-4");
    // The target keeps its constructor values, not the source's 0xAA, 10 and 0, and still compares
    // as the same.
    EXPECT_EQ (target.deviceDanteMAC1[0], 0);
    EXPECT_EQ (target.deviceDanteIP2[0], 0);
    EXPECT_EQ (target.deviceDanteDHCP1, 1);
    EXPECT_TRUE (target.XisTheSameID (&source));
}
