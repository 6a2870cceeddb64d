#include <base/identities/XDanteDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>

#include "KavrelTestSupport.h"
#include "XDeviceIDTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace XDeviceIDTestHelpers;

namespace
{
    void danteDeviceIDSetBytes (uint8_t* target, std::initializer_list<int> values)
    {
        for (auto v : values)
            *target++ = (uint8_t) v;
    }

    XDanteDeviceID filledDante()
    {
        XDanteDeviceID id;
        id.deviceID = 900;
        id.deviceName = "Stage box";
        id.danteManufacturerID = 18446744073709551615ull;
        id.danteModelID = 42;
        id.danteVendor = "Vendor & Sons";
        id.danteProductType = "<Type>";
        id.danteProductVersion = "2.0";
        id.danteModelName = "\"Model\"";
        id.danteSWVersion = "4.1";
        id.danteFWVersion = "it's 3";
        id.danteSRate = 48000;
        id.danteEnc = 4864;
        id.danteCapability = 4294967295u;
        id.danteClockPreferredMaster = true;
        id.danteClockSlaveOnly = true;
        id.danteNumOfInput = 64;
        id.danteNumOfOutput = 32;
        id.danteNumOfInterface = 2;
        danteDeviceIDSetBytes (id.danteMac[0], { 0x00, 0x1D, 0xC1, 0x01, 0x02, 0x03 });
        danteDeviceIDSetBytes (id.danteIP[0], { 169, 254, 1, 2 });
        danteDeviceIDSetBytes (id.danteSubnetMask[0], { 255, 255, 0, 0 });
        danteDeviceIDSetBytes (id.danteGateway[0], { 169, 254, 0, 1 });
        danteDeviceIDSetBytes (id.danteDNS[0], { 8, 8, 8, 8 });
        id.danteDHCP[0] = true;
        danteDeviceIDSetBytes (id.danteMac[1], { 0x00, 0x1D, 0xC1, 0x01, 0x02, 0x04 });
        danteDeviceIDSetBytes (id.danteIP[1], { 172, 31, 1, 2 });
        danteDeviceIDSetBytes (id.danteSubnetMask[1], { 255, 255, 255, 0 });
        danteDeviceIDSetBytes (id.danteGateway[1], { 172, 31, 1, 1 });
        danteDeviceIDSetBytes (id.danteDNS[1], { 1, 1, 1, 1 });
        id.XsetDanteDeviceAvailableSRate ({ 48000, 96000 });
        id.XsetDanteDeviceAvailableEnc ({ 4864 });
        return id;
    }

    std::unique_ptr<XDanteDeviceID> readElement (const juce::XmlElement& e)
    {
        auto id = std::make_unique<XDanteDeviceID>();
        EXPECT_TRUE (id->XloadDeviceIDXML (&e));
        return id;
    }
}

TEST (XDanteDeviceIDTest, FreshIdentityWritesOnlyTheAlwaysAttributes)
{
    XDanteDeviceID id;

    const std::vector<juce::String> expected {
        " DANTE_SRATE=\"0\"", " DANTE_ENC=\"0\"", " DANTE_CAP_MASK=\"0\"", " DANTE_NUM_IN=\"0\"",
        " DANTE_NUM_OUT=\"0\"", " DANTE_NUM_INTERFACE=\"0\"", " DANTE_AVAIL_SRATE=\"\"", " DANTE_AVAIL_ENC=\"\""
    };
    EXPECT_EQ (familyChunks (id), expected);
    EXPECT_TRUE (elementText (id).startsWith ("\n<DEVICE_DANTE ID=\"0\""));
    EXPECT_TRUE (elementText (id).endsWith ("\">\n</DEVICE_DANTE>"));
    EXPECT_FALSE (id.danteDHCP[0]);
    EXPECT_TRUE (id.deviceDHCP);
}

TEST (XDanteDeviceIDTest, FilledIdentityWritesEveryAttributeInOrderAndReadsBack)
{
    const auto id = filledDante();

    const std::vector<juce::String> expected {
        " DANTE_MANUFACTURER_ID=\"18446744073709551615\"", " DANTE_MODEL_ID=\"42\"",
        " DANTE_VENDOR_NAME=\"Vendor &amp; Sons\"", " DANTE_PRODUCT_TYPE=\"&lt;Type&gt;\"",
        " DANTE_PRODUCT_VERSION=\"2.0\"", " DANTE_MODEL_NAME=\"&quot;Model&quot;\"", " DANTE_SW_VERSION=\"4.1\"",
        " DANTE_FW_VERSION=\"it&apos;s 3\"", " DANTE_SRATE=\"48000\"", " DANTE_ENC=\"4864\"",
        " DANTE_CAP_MASK=\"4294967295\"", " DANTE_CLOCK_PREFERRED_MASTER=\"TRUE\"", " DANTE_CLOCK_SLAVE_ONLY=\"TRUE\"",
        " DANTE_NUM_IN=\"64\"", " DANTE_NUM_OUT=\"32\"", " DANTE_NUM_INTERFACE=\"2\"",
        " DANTE_MAC_ADDRESS_0=\"00-1D-C1-01-02-03\"", " DANTE_IP_ADDRESS_0=\"169.254.1.2\"",
        " DANTE_SUBNET_0=\"255.255.0.0\"", " DANTE_GATEWAY_0=\"169.254.0.1\"", " DANTE_DNS_0=\"8.8.8.8\"",
        " DANTE_DHCP_0=\"TRUE\"",
        " DANTE_MAC_ADDRESS_1=\"00-1D-C1-01-02-04\"", " DANTE_IP_ADDRESS_1=\"172.31.1.2\"",
        " DANTE_SUBNET_1=\"255.255.255.0\"", " DANTE_GATEWAY_1=\"172.31.1.1\"", " DANTE_DNS_1=\"1.1.1.1\"",
        " DANTE_DHCP_1=\"FALSE\"",
        " DANTE_AVAIL_SRATE=\"48000 96000\"", " DANTE_AVAIL_ENC=\"4864\""
    };
    EXPECT_EQ (familyChunks (id), expected);

    const auto back = readBack<XDanteDeviceID> (id);
    EXPECT_TRUE (back->XisTheSameID (&id));
    EXPECT_EQ (back->danteManufacturerID, 18446744073709551615ull);
    EXPECT_EQ (back->danteModelID, 42u);
    EXPECT_EQ (back->danteVendor, "Vendor & Sons");
    EXPECT_EQ (back->danteFWVersion, "it's 3");
    EXPECT_EQ (back->danteAvailableSRate, (juce::Array<juce::uint64> { 48000, 96000 }));
    EXPECT_EQ (back->danteAvailableEnc, (juce::Array<juce::uint64> { 4864 }));
    EXPECT_EQ (back->danteCapability, 4294967295u);
}

TEST (XDanteDeviceIDTest, OfferedListsSplitAtEverySeparatorAndAppend)
{
    struct Case { const char* text; juce::Array<juce::uint64> list; };
    const Case cases[] = {
        { "48000 96000", { 48000, 96000 } },
        { "48000  96000", { 48000, 0, 96000 } },
        { " 48000", { 0, 48000 } },
        { "48000 ", { 48000, 0 } },
        { "44100\t48000\r\n88200", { 44100, 48000, 0, 88200 } },
        { "", {} },
        { "x 7", { 0, 7 } },
    };

    for (const auto& c : cases)
    {
        juce::XmlElement e ("DEVICE_DANTE");
        e.setAttribute ("DANTE_AVAIL_SRATE", c.text);
        e.setAttribute ("DANTE_AVAIL_ENC", c.text);
        const auto id = readElement (e);
        EXPECT_EQ (id->danteAvailableSRate, c.list) << c.text;
        EXPECT_EQ (id->danteAvailableEnc, c.list) << c.text;
    }

    // Reading does not empty the lists first.
    XDanteDeviceID id;
    id.XsetDanteDeviceAvailableSRate ({ 1 });
    auto xml = element ("DANTE_AVAIL_SRATE=\"2\"");
    id.XloadDeviceIDXMLAttribute (xml.get());
    EXPECT_EQ (id.danteAvailableSRate, (juce::Array<juce::uint64> { 1, 2 }));

    id.XsetDanteDeviceAvailableSRate (id.danteAvailableSRate);
    EXPECT_EQ (id.danteAvailableSRate, (juce::Array<juce::uint64> { 1, 2 }));
}

TEST (XDanteDeviceIDTest, FlagsAndAddressesReadStrictly)
{
    const auto id = readFrom<XDanteDeviceID> (
        "DANTE_CLOCK_SLAVE_ONLY=\"true\" DANTE_CLOCK_PREFERRED_MASTER=\"TRUE\" DANTE_NUM_INTERFACE=\"2\""
        " DANTE_MAC_ADDRESS_0=\"00:1d:c1:0a:0b:0c\" DANTE_IP_ADDRESS_0=\"10.0.0.300\""
        " DANTE_MAC_ADDRESS_1=\"00-1D-C1-0A-0B\" DANTE_DHCP_1=\"TRUE\" DANTE_SUBNET_1=\"255.0.0.0\"");

    EXPECT_FALSE (id->danteClockSlaveOnly);
    EXPECT_TRUE (id->danteClockPreferredMaster);
    EXPECT_EQ (bytes (id->danteMac[0]), (std::vector<int> { 0x00, 0x1D, 0xC1, 0x0A, 0x0B, 0x0C }));
    EXPECT_EQ (bytes (id->danteIP[0]), std::vector<int> (4, 0));
    EXPECT_FALSE (id->danteDHCP[0]);
    EXPECT_EQ (bytes (id->danteMac[1]), std::vector<int> (6, 0));
    EXPECT_TRUE (id->danteDHCP[1]);
    EXPECT_EQ (bytes (id->danteSubnetMask[1]), (std::vector<int> { 255, 0, 0, 0 }));

    EXPECT_TRUE (elementText (*id).contains (" DANTE_MAC_ADDRESS_0=\"00-1D-C1-0A-0B-0C\""));
}

TEST (XDanteDeviceIDTest, InterfaceCountIsKeptWithinTheTwoGroups)
{
    XLogCapture log (XLOG_ERROR);

    const auto many = readFrom<XDanteDeviceID> (
        "DANTE_NUM_INTERFACE=\"5\" DANTE_IP_ADDRESS_1=\"10.0.0.2\" DANTE_IP_ADDRESS_2=\"10.0.0.3\"");
    EXPECT_EQ (many->danteNumOfInterface, 2);
    EXPECT_EQ (bytes (many->danteIP[1]), (std::vector<int> { 10, 0, 0, 2 }));
    EXPECT_TRUE (log.contains ("XDanteDeviceID->XloadDeviceIDXMLAttribute: Invalid interface count 5"));

    const auto negative = readFrom<XDanteDeviceID> ("DANTE_NUM_INTERFACE=\"-1\" DANTE_IP_ADDRESS_0=\"10.0.0.1\"");
    EXPECT_EQ (negative->danteNumOfInterface, 0);
    EXPECT_EQ (bytes (negative->danteIP[0]), std::vector<int> (4, 0));

    // A caller that sets too large a count directly gets two groups written,
    // under a count that reads back the same.
    auto id = filledDante();
    id.danteNumOfInterface = 7;
    const auto text = elementText (id);
    EXPECT_TRUE (text.contains (" DANTE_NUM_INTERFACE=\"2\""));
    EXPECT_TRUE (text.contains (" DANTE_DHCP_1=\"FALSE\" DANTE_AVAIL_SRATE="));
    EXPECT_FALSE (text.contains ("_2=\""));
    EXPECT_TRUE (log.contains ("XDanteDeviceID->XupdateDeviceIDXMLAttribute: Invalid interface count 7"));

    XDanteDeviceID copy;
    copy.XcopyFromIDObject (&id, false);
    EXPECT_EQ (copy.danteNumOfInterface, 2);
    EXPECT_EQ (bytes (copy.danteIP[1]), bytes (id.danteIP[1]));
}

TEST (XDanteDeviceIDTest, InterfaceAccessorsRefuseOtherIndexes)
{
    XLogCapture log (XLOG_ERROR);
    XDanteDeviceID id;

    EXPECT_EQ (id.XgetDanteDeviceMac (0), id.danteMac[0]);
    EXPECT_EQ (id.XgetDanteDeviceMac (1), id.danteMac[1]);
    EXPECT_EQ (id.XgetDanteDeviceIP (0), id.danteIP[0]);
    EXPECT_EQ (id.XgetDanteDeviceIP (1), id.danteIP[1]);
    EXPECT_FALSE (log.contains ("Invalid"));

    for (const int n : { 2, -1, 1000 })
    {
        EXPECT_EQ (id.XgetDanteDeviceIP (n), nullptr);
        EXPECT_EQ (id.XgetDanteDeviceMac (n), nullptr);
        EXPECT_TRUE (log.contains ("XDanteDeviceID->XgetDanteDeviceIP: Invalid interface Number " + juce::String (n)));
        EXPECT_TRUE (log.contains ("XDanteDeviceID->XgetDanteDeviceMac: Invalid interface Number " + juce::String (n)));
    }
}

TEST (XDanteDeviceIDTest, ComparisonSkipsIdsListsAndUnusedGroups)
{
    struct Case { const char* what; std::function<void (XDanteDeviceID&)> change; bool same; };
    const Case cases[] = {
        { "manufacturer id", [] (XDanteDeviceID& d) { d.danteManufacturerID = 1; }, true },
        { "model id", [] (XDanteDeviceID& d) { d.danteModelID = 1; }, true },
        { "offered lists", [] (XDanteDeviceID& d) { d.danteAvailableSRate.add (1); d.danteAvailableEnc.clear(); }, true },
        { "interface count", [] (XDanteDeviceID& d) { d.danteNumOfInterface = 1; }, false },
        { "vendor", [] (XDanteDeviceID& d) { d.danteVendor = "vendor & sons"; }, false },
        { "inputs", [] (XDanteDeviceID& d) { d.danteNumOfInput = 2; }, false },
        { "rate", [] (XDanteDeviceID& d) { d.danteSRate = 96000; }, false },
        { "slave", [] (XDanteDeviceID& d) { d.danteClockSlaveOnly = false; }, false },
        { "dns 1", [] (XDanteDeviceID& d) { d.danteDNS[1][3] = 9; }, false },
        { "dhcp 0", [] (XDanteDeviceID& d) { d.danteDHCP[0] = false; }, false },
        { "base", [] (XDanteDeviceID& d) { d.deviceName = "other"; }, false },
    };

    for (const auto& c : cases)
    {
        const auto a = filledDante();
        auto b = filledDante();
        c.change (b);
        EXPECT_EQ (a.XisTheSameID (&b), c.same) << c.what;
    }

    // Groups at or above a common count take no part.
    auto a = filledDante();
    auto b = filledDante();
    a.danteNumOfInterface = b.danteNumOfInterface = 1;
    b.danteIP[1][0] = 1;
    EXPECT_TRUE (a.XisTheSameID (&b));

    XPelmorDeviceID pelmor;
    pelmor.XDeviceID::XcopyFromIDObject (&a, false);
    EXPECT_FALSE (a.XisTheSameID (&pelmor));
}

TEST (XDanteDeviceIDTest, CopyLeavesIdsAndUnusedGroupsOfTheDestination)
{
    auto source = filledDante();
    source.danteNumOfInterface = 1;

    XDanteDeviceID target;
    target.danteManufacturerID = 5;
    target.danteModelID = 6;
    target.danteIP[1][0] = 99;
    target.XsetDevicePresetHash (1, "mine");

    target.XcopyFromIDObject (&source, true);

    EXPECT_TRUE (target.XisTheSameID (&source));
    EXPECT_EQ (target.danteManufacturerID, 5u);
    EXPECT_EQ (target.danteModelID, 6u);
    EXPECT_EQ (target.danteIP[1][0], 99);
    EXPECT_EQ (target.danteAvailableSRate, source.danteAvailableSRate);
    EXPECT_EQ (target.danteAvailableEnc, source.danteAvailableEnc);
    EXPECT_EQ (target.devicePresetHashes.at (1), "mine");

    // From another family only the base part.
    XPelmorDeviceID other;
    other.deviceName = "Pelmor";
    target.XcopyFromIDObject (&other, false);
    EXPECT_EQ (target.deviceName, "Pelmor");
    EXPECT_EQ (target.danteVendor, "Vendor & Sons");

    // Onto itself nothing changes.
    target.XcopyFromIDObject (&target, false);
    EXPECT_EQ (target.danteAvailableSRate, source.danteAvailableSRate);
}
