// What a physical device tells about the box behind its proxy: the picture
// of a Dante device's maker, the serial number and the MAC address.

#include <base/identities/XDanteDeviceID.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>
#include <proxy/dante/XDanteDeviceProxy.h>
#include <proxy/physical/XProxyPhysicalDevice.h>

#include <gtest/gtest.h>

namespace
{
    /** The eight-byte id of name with its first letter in the top byte
        (bigEndian) or in the bottom one. */
    juce::uint64 xVendorID (const char* name, bool bigEndian)
    {
        juce::uint64 id = 0;

        for (int i = 0; name[i] != 0; ++i)
            id |= (juce::uint64) (unsigned char) name[i] << (bigEndian ? 8 * (7 - i) : 8 * i);

        return id;
    }
}

TEST (XProxyPhysicalDeviceIdentity, ADanteDeviceShowsTheLogoOfItsMaker)
{
    struct Case { const char* name; bool bigEndian; const char* image; };

    for (const auto& c : { Case { "Ashly", true, "device_ashley_png" }, Case { "Ashly", false, "device_ashley_png" },
                           Case { "Kavrel", false, "device_kavrel_png" }, Case { "Yamaha", false, "device_yamaha_png" },
                           Case { "Bose", true, "device_bose_png" }, Case { "RDL", false, "device_rdl_png" },
                           Case { "Powersft", false, "device_powersoft_png" }, Case { "AtteroT", false, "device_atterotech_png" },
                           Case { "KArray", true, "device_karray_png" },
                           // The other byte order of a maker read one way only, an unknown maker, no id.
                           Case { "KArray", false, "device_dante_png" }, Case { "Nobody", false, "device_dante_png" },
                           Case { "", false, "device_dante_png" } })
    {
        auto* identity = new XDanteDeviceID();
        identity->danteManufacturerID = xVendorID (c.name, c.bigEndian);
        XDanteDeviceProxy proxy (identity);
        XProxyPhysicalDevice device (&proxy);
        EXPECT_EQ (device.XgetDeviceImageName(), c.image) << c.name << (c.bigEndian ? " big-endian" : " little-endian");
    }

    XProxyPhysicalDevice unbound (nullptr);
    EXPECT_EQ (unbound.XgetDeviceImageName(), "device_default_png");
}

TEST (XProxyPhysicalDeviceIdentity, SerialNumberAndMacAddressComeFromTheProxy)
{
    auto* pelmor = new XPelmorDeviceID();
    pelmor->XsetDeviceSerialNumber ("KV-2231-0042");
    const juce::uint8 mac[6] { 0x00, 0x1D, 0xC1, 0x12, 0x34, 0x56 };
    XDeviceProxy pelmorProxy (pelmor);
    pelmorProxy.XsetDeviceAddresses (mac, nullptr);
    XProxyPhysicalDevice pelmorDevice (&pelmorProxy);

    EXPECT_EQ (pelmorProxy.XgetDeviceSerialNumber(), "KV-2231-0042");
    EXPECT_EQ (pelmorDevice.XgetDeviceSerialNumber(), "KV-2231-0042");
    ASSERT_NE (pelmorDevice.XgetDeviceMacAddress(), nullptr);
    EXPECT_EQ (juce::MACAddress (pelmorDevice.XgetDeviceMacAddress()), juce::MACAddress (mac));

    // Identities of other families carry no serial number; nor does a device without a proxy.
    XDeviceProxy ostrevinProxy (new XOstrevinDeviceID());
    XProxyPhysicalDevice ostrevinDevice (&ostrevinProxy);
    EXPECT_EQ (ostrevinDevice.XgetDeviceSerialNumber(), "");

    XProxyPhysicalDevice unbound (nullptr);
    EXPECT_EQ (unbound.XgetDeviceSerialNumber(), "");
    EXPECT_EQ (unbound.XgetDeviceMacAddress(), nullptr);
}
