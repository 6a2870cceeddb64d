/*
 * Checks the XML form, comparison and copying of an identity that adds Dante, DNS, time, netlist,
 * schematic and upgrade fields to the base. filledOstrevin supplies one known object, which is
 * written, read back through readBack, altered field by field for the comparison table, and used
 * as the source of copies. The three operations cover different sets of fields, so a new field
 * needs a decision for each: whether it is written, whether it is compared, and whether a copy may
 * overwrite it.
 */
#include <base/identities/XHalvercottDeviceID.h>
#include <base/identities/XOstrevinDeviceID.h>

#include "KavrelTestSupport.h"
#include "XDeviceIDTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace XDeviceIDTestHelpers;

namespace
{
    // Narrows each value to a byte and stores it from target onwards. No array length is passed,
    // so the list must not be longer than the array; with a shorter list the remaining bytes keep
    // their old values.
    void ostrevinDeviceIDSetBytes (uint8_t* target, std::initializer_list<int> values)
    {
        for (auto v : values)
            *target++ = (uint8_t) v;
    }

    // Builds an independent object on each call, so a test may change its copy freely. The
    // expected texts and numbers below repeat these values, and the comparison table needs its
    // changes to differ from them. The second gateway and subnet mask stay at zero.
    XOstrevinDeviceID filledOstrevin()
    {
        XOstrevinDeviceID id;
        id.deviceID = 12345;
        id.deviceModelName = "QRV-808";
        id.deviceLocalPassword = "<mine>";
        // The ampersand, double quote and apostrophe must be escaped inside an attribute, so this
        // value tests both writing and parsing.
        id.devicePassword = "a&b\"c'";
        id.deviceBootID = 65535;
        id.deviceAnalogID = 3;
        id.deviceAnalogVersion = 4;
        id.devicePanelID = 5;
        id.devicePanelVersion = 6;
        id.deviceInfoByte1 = 17;
        id.deviceInfoByte2 = 18;
        id.deviceLastRecalledPreset = 9;
        id.deviceUninitialised = 1;
        ostrevinDeviceIDSetBytes (id.deviceDanteIP1, { 192, 168, 10, 2 });
        ostrevinDeviceIDSetBytes (id.deviceDanteGateway1, { 192, 168, 10, 1 });
        ostrevinDeviceIDSetBytes (id.deviceDanteSubnetMask1, { 255, 255, 255, 0 });
        id.deviceDanteDHCP1 = 0;
        ostrevinDeviceIDSetBytes (id.deviceDanteIP2, { 192, 168, 11, 2 });
        id.deviceDanteDHCP2 = 1;
        ostrevinDeviceIDSetBytes (id.deviceDNSIP, { 4, 4, 4, 4 });
        id.deviceNTPEnabled = true;
        id.deviceTimeZone = "Asia/Tokyo";
        id.deviceConsoleApp = -1;
        id.deviceNetlistSize = 4096;
        id.XsetDeviceNetlistHash ("abc");
        id.deviceSchematicSize = 777;
        id.XsetDeviceSchematicHash ("d&f");
        id.deviceFirmwareUpgrade = true;
        id.deviceUpgrading = true;
        return id;
    }
}

TEST (XOstrevinDeviceIDTest, FreshIdentityWritesTheAlwaysAttributesInOrder)
{
    XOstrevinDeviceID id;

    // Passwords, TIMEZONE, FW_UPGRADE and UPGRADING are missing because a fresh identity leaves
    // them out; they appear once set. NTP differs from the upgrade flags: it is written as FALSE
    // when off.
    const std::vector<juce::String> expected {
        " BOOT_ID=\"0\"", " ANALOG_ID=\"0\"", " ANALOG_VERSION=\"0\"", " PANEL_ID=\"0\"", " PANEL_VERSION=\"0\"",
        " LAST_RECALLED_PRESET=\"0\"", " UNINIT=\"0\"",
        " DANTE_IP_1=\"0.0.0.0\"", " DANTE_GATEWAY_1=\"0.0.0.0\"", " DANTE_SUBNET_1=\"0.0.0.0\"", " DANTE_DHCP_1=\"1\"",
        " DANTE_IP_2=\"0.0.0.0\"", " DANTE_GATEWAY_2=\"0.0.0.0\"", " DANTE_SUBNET_2=\"0.0.0.0\"", " DANTE_DHCP_2=\"1\"",
        " DNS_IP=\"0.0.0.0\"", " NTP=\"FALSE\"", " CONSOLE_APP=\"0\"", " NETLIST_SIZE=\"0\"", " NETLIST_HASH=\"\"",
        " SCHEMATIC_SIZE=\"0\"", " SCHEMATIC_HASH=\"\""
    };
    EXPECT_EQ (familyChunks (id), expected);
    EXPECT_TRUE (elementText (id).startsWith ("\n<DEVICE_OSTREVIN ID=\"0\""));
    EXPECT_TRUE (elementText (id).endsWith (" SCHEMATIC_HASH=\"\">\n</DEVICE_OSTREVIN>"));
    // These two starting values have no attribute in the list above, so they are checked on the
    // object itself.
    EXPECT_EQ (id.deviceInfoByte1, 255);
    EXPECT_EQ (id.deviceInfoByte2, 1);
}

TEST (XOstrevinDeviceIDTest, FilledIdentityWritesEveryAttributeEscapedAndReadsBack)
{
    const auto id = filledOstrevin();

    // The optional attributes have fixed places: both passwords come before BOOT_ID, TIMEZONE sits
    // between NTP and CONSOLE_APP, and the upgrade flags close the list.
    const std::vector<juce::String> expected {
        " LOCAL_PASS=\"&lt;mine&gt;\"", " PASSWORD0=\"a&amp;b&quot;c&apos;\"", " BOOT_ID=\"65535\"",
        " ANALOG_ID=\"3\"", " ANALOG_VERSION=\"4\"", " PANEL_ID=\"5\"", " PANEL_VERSION=\"6\"",
        " LAST_RECALLED_PRESET=\"9\"", " UNINIT=\"1\"",
        " DANTE_IP_1=\"192.168.10.2\"", " DANTE_GATEWAY_1=\"192.168.10.1\"", " DANTE_SUBNET_1=\"255.255.255.0\"",
        " DANTE_DHCP_1=\"0\"",
        " DANTE_IP_2=\"192.168.11.2\"", " DANTE_GATEWAY_2=\"0.0.0.0\"", " DANTE_SUBNET_2=\"0.0.0.0\"",
        " DANTE_DHCP_2=\"1\"",
        " DNS_IP=\"4.4.4.4\"", " NTP=\"TRUE\"", " TIMEZONE=\"Asia/Tokyo\"", " CONSOLE_APP=\"-1\"",
        " NETLIST_SIZE=\"4096\"", " NETLIST_HASH=\"abc\"", " SCHEMATIC_SIZE=\"777\"", " SCHEMATIC_HASH=\"d&amp;f\"",
        " FW_UPGRADE=\"TRUE\"", " UPGRADING=\"TRUE\""
    };
    EXPECT_EQ (familyChunks (id), expected);

    // XisTheSameID ignores the local password, the recalled preset and the netlist and schematic
    // fields, so its result alone would not show that they were read. They are checked one by one
    // below.
    const auto back = readBack<XOstrevinDeviceID> (id);
    EXPECT_TRUE (back->XisTheSameID (&id));
    EXPECT_EQ (back->deviceLocalPassword, "<mine>");
    EXPECT_EQ (back->devicePassword, "a&b\"c'");
    EXPECT_EQ (back->deviceLastRecalledPreset, 9);
    EXPECT_EQ (back->deviceUninitialised, 1);
    EXPECT_EQ (back->deviceNetlistSize, 4096u);
    EXPECT_EQ (back->deviceSchematicHash, "d&f");
    EXPECT_EQ (back->deviceConsoleApp, -1);

    // The two device-information bytes never travel through a file.
    EXPECT_EQ (back->deviceInfoByte1, 255);
    EXPECT_EQ (back->deviceInfoByte2, 1);
}

TEST (XOstrevinDeviceIDTest, NumbersKeepTheirLowBitsAndFlagsNeedExactlyTRUE)
{
    struct Case { const char* attributes; std::function<void (const XOstrevinDeviceID&)> check; };
    // Numbers wrap to the width of their field: 70000 - 65536 = 4464 for the boot ID and 300 - 256
    // = 44 for the analog ID. Parsing skips leading spaces and stops at the first non-digit, so "
    // 12abc" gives 12. Lower case or a trailing space makes a flag false, and with no attributes
    // both DHCP flags become 0 although the constructor sets 1.
    const Case cases[] = {
        { "BOOT_ID=\"70000\"", [] (const XOstrevinDeviceID& d) { EXPECT_EQ (d.deviceBootID, 4464); } },
        { "ANALOG_ID=\"300\"", [] (const XOstrevinDeviceID& d) { EXPECT_EQ (d.deviceAnalogID, 44); } },
        { "PANEL_VERSION=\" 12abc\"", [] (const XOstrevinDeviceID& d) { EXPECT_EQ (d.devicePanelVersion, 12); } },
        { "NETLIST_SIZE=\"4294967295\"", [] (const XOstrevinDeviceID& d) { EXPECT_EQ (d.deviceNetlistSize, 4294967295u); } },
        { "NTP=\"true\"", [] (const XOstrevinDeviceID& d) { EXPECT_FALSE (d.deviceNTPEnabled); } },
        { "FW_UPGRADE=\"TRUE \"", [] (const XOstrevinDeviceID& d) { EXPECT_FALSE (d.deviceFirmwareUpgrade); } },
        { "UPGRADING=\"TRUE\"", [] (const XOstrevinDeviceID& d) { EXPECT_TRUE (d.deviceUpgrading); } },
        { "", [] (const XOstrevinDeviceID& d) { EXPECT_EQ (d.deviceDanteDHCP1, 0); EXPECT_EQ (d.deviceDanteDHCP2, 0); } },
        { "DANTE_DHCP_1=\"1\" DANTE_IP_1=\"1.2.3.4.\" DNS_IP=\"8.8.8.8\"", [] (const XOstrevinDeviceID& d)
          {
              EXPECT_EQ (d.deviceDanteDHCP1, 1);
              // The trailing dot in "1.2.3.4." rejects the whole address instead of keeping the
              // four numbers before it.
              EXPECT_EQ (bytes (d.deviceDanteIP1), std::vector<int> (4, 0));
              EXPECT_EQ (bytes (d.deviceDNSIP), std::vector<int> (4, 8));
          } },
    };

    for (const auto& c : cases)
    {
        // The expectations run inside lambdas without a message, so this trace tells which
        // attribute text failed.
        SCOPED_TRACE (c.attributes);
        c.check (*readFrom<XOstrevinDeviceID> (c.attributes));
    }
}

TEST (XOstrevinDeviceIDTest, ComparisonIgnoresLocalAndDesignFields)
{
    struct Case { const char* what; std::function<void (XOstrevinDeviceID&)> change; bool same; };
    // The last member is the expected result of XisTheSameID after the change. Password and time
    // zone differ in letter case alone, which shows that these comparisons are case-sensitive.
    const Case cases[] = {
        { "local password", [] (XOstrevinDeviceID& d) { d.deviceLocalPassword = "other"; }, true },
        { "recalled preset", [] (XOstrevinDeviceID& d) { d.deviceLastRecalledPreset = 1; }, true },
        { "uninitialised", [] (XOstrevinDeviceID& d) { d.deviceUninitialised = 0; }, true },
        { "netlist", [] (XOstrevinDeviceID& d) { d.deviceNetlistSize = 1; d.deviceNetlistHash = "x"; }, true },
        { "schematic", [] (XOstrevinDeviceID& d) { d.deviceSchematicSize = 1; d.deviceSchematicHash = "x"; }, true },
        { "info bytes", [] (XOstrevinDeviceID& d) { d.deviceInfoByte1 = 0; d.deviceInfoByte2 = 0; }, true },
        { "password", [] (XOstrevinDeviceID& d) { d.devicePassword = "A&B\"C'"; }, false },
        { "boot id", [] (XOstrevinDeviceID& d) { d.deviceBootID = 1; }, false },
        { "panel version", [] (XOstrevinDeviceID& d) { d.devicePanelVersion = 1; }, false },
        { "dante subnet 2", [] (XOstrevinDeviceID& d) { d.deviceDanteSubnetMask2[0] = 255; }, false },
        { "dante dhcp 2", [] (XOstrevinDeviceID& d) { d.deviceDanteDHCP2 = 0; }, false },
        { "dns", [] (XOstrevinDeviceID& d) { d.deviceDNSIP[0] = 1; }, false },
        { "time zone", [] (XOstrevinDeviceID& d) { d.deviceTimeZone = "asia/tokyo"; }, false },
        { "console app", [] (XOstrevinDeviceID& d) { d.deviceConsoleApp = 0; }, false },
        { "firmware upgrade", [] (XOstrevinDeviceID& d) { d.deviceFirmwareUpgrade = false; }, false },
        { "upgrading", [] (XOstrevinDeviceID& d) { d.deviceUpgrading = false; }, false },
    };

    for (const auto& c : cases)
    {
        // Both objects are rebuilt for each case, so one change cannot hide or cause the result of
        // the next.
        const auto a = filledOstrevin();
        auto b = filledOstrevin();
        c.change (b);
        EXPECT_EQ (a.XisTheSameID (&b), c.same) << c.what;
    }
}

TEST (XOstrevinDeviceIDTest, CopyKeepsTheLocalPasswordAndTheHeldDesignOnlyWhenAsked)
{
    const auto source = filledOstrevin();

    for (const bool keep : { true, false })
    {
        XOstrevinDeviceID target;
        target.deviceLocalPassword = "typed";
        // The source has no hash for preset 3, so this entry shows whether the copy kept the
        // target's hashes or replaced them.
        target.XsetDevicePresetHash (3, "mine");
        // What a push left: a device-information reply carries none of it.
        target.deviceNetlistSize = 5120;
        target.deviceNetlistHash = "ff2e";
        target.deviceSchematicSize = 22118;
        target.deviceSchematicHash = "1027";

        target.XcopyFromIDObject (&source, keep);

        // This holds in both modes, because the values that differ when keep is true are ones the
        // comparison ignores.
        EXPECT_TRUE (target.XisTheSameID (&source)) << keep;
        EXPECT_EQ (target.deviceLocalPassword, keep ? "typed" : "<mine>");
        EXPECT_EQ (target.devicePresetHashes.count (3), keep ? 1u : 0u);
        // The information bytes do pass through a copy, unlike through XML, and neither they nor
        // the recalled preset depend on keep.
        EXPECT_EQ (target.deviceInfoByte1, 17);
        EXPECT_EQ (target.deviceInfoByte2, 18);
        EXPECT_EQ (target.deviceLastRecalledPreset, 9);
        EXPECT_EQ (target.deviceUninitialised, 1);
        EXPECT_EQ (target.deviceNetlistSize, keep ? 5120u : 4096u);
        EXPECT_EQ (target.deviceNetlistHash, keep ? "ff2e" : "abc");
        EXPECT_EQ (target.deviceSchematicSize, keep ? 22118u : 777u);
        EXPECT_EQ (target.deviceSchematicHash, keep ? "1027" : source.deviceSchematicHash);
    }

    // With a source of another family the base fields are still taken over, while the target's own
    // fields keep their constructor values. The two then compare as different even though the base
    // part was just copied.
    XHalvercottDeviceID other;
    other.deviceName = "Halvercott";
    XOstrevinDeviceID target;
    target.XcopyFromIDObject (&other, false);
    EXPECT_EQ (target.deviceName, "Halvercott");
    EXPECT_EQ (target.deviceDanteDHCP1, 1);
    EXPECT_EQ (target.deviceInfoByte1, 255);
    EXPECT_FALSE (target.XisTheSameID (&other));
}
