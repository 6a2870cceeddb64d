/*
 * Checks an identity that adds ports, versions, Dante settings, design hashes and 24 card slots to
 * the base. filledPelmor gives the known object that the tests write, read back, alter and copy.
 * Writing, reading, comparing and copying each treat a different set of fields: the recalled
 * preset is written but not read, design state is written but not compared, and the upgrading flag
 * is compared but not copied. A change to one operation therefore should not be carried over to
 * the others without looking at these tables.
 */
#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>

#include "KavrelTestSupport.h"
#include "XDeviceIDTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace XDeviceIDTestHelpers;

namespace
{
    // Stores one byte per value with no bounds check, so callers pass at most six values for a MAC
    // and four for an IP address.
    void pelmorDeviceIDSetBytes (uint8_t* target, std::initializer_list<int> values)
    {
        for (auto v : values)
            *target++ = (uint8_t) v;
    }

    // Returns a new object with two fitted slots, one Dante card and characters that need
    // escaping. deviceControllerEnabled is not set, which is why CONTROLLER is expected as FALSE
    // while the other design flag, SCHEDULER, is TRUE.
    XPelmorDeviceID filledPelmor()
    {
        XPelmorDeviceID id;
        id.deviceID = 0x001122334455;
        id.deviceControlPort = 5000;
        id.deviceUpdatePort = -2;
        id.XsetDeviceSerialNumber ("SN<1>");
        id.deviceLocalPassword = "l&cal";
        id.devicePassword = "p\"w'<>&";
        id.XsetDeviceMainBoardVersion ("2.1.0-1.4");
        id.deviceLastRecalledPreset = 7;
        id.deviceUninitialised = 1;
        pelmorDeviceIDSetBytes (id.deviceDanteMAC1, { 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x01 });
        pelmorDeviceIDSetBytes (id.deviceDanteIP1, { 10, 0, 0, 5 });
        pelmorDeviceIDSetBytes (id.deviceDanteGateway1, { 10, 0, 0, 1 });
        pelmorDeviceIDSetBytes (id.deviceDanteSubnetMask1, { 255, 0, 0, 0 });
        id.deviceDanteDHCP1 = 0;
        pelmorDeviceIDSetBytes (id.deviceDanteMAC2, { 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x02 });
        pelmorDeviceIDSetBytes (id.deviceDanteIP2, { 10, 1, 0, 5 });
        pelmorDeviceIDSetBytes (id.deviceDNSIP, { 9, 9, 9, 9 });
        id.deviceWanBased = true;
        id.deviceNTPEnabled = true;
        id.deviceTimeZone = "Europe/Berlin";
        id.deviceSchedulerEnabled = true;
        id.deviceSchedulerHash = "s1";
        id.deviceControllerHash = "c1";
        id.deviceProjectHash = "p1";
        id.deviceGlivenConfigHash = "g1";
        id.deviceNetlistSize = 4096;
        id.XsetDeviceNetlistHash ("n&1");
        // The largest unsigned 32-bit value; a signed conversion on the way to or from text would
        // turn it into -1.
        id.deviceSchematicSize = 4294967295u;
        id.XsetDeviceSchematicHash ("m1");
        id.deviceSamplingRate = 2;
        id.deviceQuorvRecovery = true;
        id.deviceThirdPartyControl = true;
        id.deviceUpgrading = true;
        // Slot indexes start at 0 but attribute names at 1, so index 2 is written as CARD_3 and
        // index 16 as CARD_17.
        id.deviceCardID[2] = 300100;
        id.deviceCardType[2] = 5;
        id.XsetCardVersion (2, "1.0 <beta> & \"x\"");
        // A negative ID still counts as fitted, because it is not zero. Its type 0 and empty
        // version are therefore written too.
        id.deviceCardID[16] = -7;
        id.deviceCardType[16] = 0;
        id.deviceDanteCardID = 300200;
        id.deviceDanteCardType = 12;
        return id;
    }
}

TEST (XPelmorDeviceIDTest, FreshIdentityWritesTheAlwaysAttributesInOrder)
{
    XPelmorDeviceID id;

    // Ports, serial number, passwords, main version, REMOTE, TIMEZONE, the recovery, third-party
    // and upgrading flags and the cards are left out while unset. NTP, SCHEDULER, CONTROLLER and
    // the hashes are written even when false or empty.
    const std::vector<juce::String> expected {
        " LAST_RECALLED_PRESET=\"0\"", " UNINIT=\"0\"",
        " DANTE_MAC_1=\"00-00-00-00-00-00\"", " DANTE_IP_1=\"0.0.0.0\"", " DANTE_GATEWAY_1=\"0.0.0.0\"",
        " DANTE_SUBNET_1=\"0.0.0.0\"", " DANTE_DHCP_1=\"1\"",
        " DANTE_MAC_2=\"00-00-00-00-00-00\"", " DANTE_IP_2=\"0.0.0.0\"", " DANTE_GATEWAY_2=\"0.0.0.0\"",
        " DANTE_SUBNET_2=\"0.0.0.0\"", " DANTE_DHCP_2=\"1\"",
        " DNS_IP=\"0.0.0.0\"", " NTP=\"FALSE\"", " SCHEDULER=\"FALSE\"", " SCH_HASH=\"\"", " CONTROLLER=\"FALSE\"",
        " CTL_HASH=\"\"", " PRJ_HASH=\"\"", " GV_HASH=\"\"", " NETLIST_SIZE=\"0\"", " NETLIST_HASH=\"\"",
        " SCHEMATIC_SIZE=\"0\"", " SCHEMATIC_HASH=\"\"", " SAMPLING_RATE=\"0\""
    };
    EXPECT_EQ (familyChunks (id), expected);
    EXPECT_TRUE (elementText (id).startsWith ("\n<DEVICE_PELMOR ID=\"0\""));
    EXPECT_TRUE (elementText (id).endsWith (" SAMPLING_RATE=\"0\">\n</DEVICE_PELMOR>"));
}

TEST (XPelmorDeviceIDTest, FilledIdentityWritesEveryAttributeEscapedAndReadsBack)
{
    const auto id = filledPelmor();

    // Cards come last, in slot order with three attributes per fitted slot, and the Dante card
    // follows them with two.
    const std::vector<juce::String> expected {
        " CONTROL_PORT=\"5000\"", " UPDATE_PORT=\"-2\"", " SERIAL_NO=\"SN&lt;1&gt;\"", " LOCAL_PASS=\"l&amp;cal\"",
        " PASSWORD0=\"p&quot;w&apos;&lt;&gt;&amp;\"", " MAIN_VER=\"2.1.0-1.4\"",
        " LAST_RECALLED_PRESET=\"7\"", " UNINIT=\"1\"",
        " DANTE_MAC_1=\"AA-BB-CC-DD-EE-01\"", " DANTE_IP_1=\"10.0.0.5\"", " DANTE_GATEWAY_1=\"10.0.0.1\"",
        " DANTE_SUBNET_1=\"255.0.0.0\"", " DANTE_DHCP_1=\"0\"",
        " DANTE_MAC_2=\"AA-BB-CC-DD-EE-02\"", " DANTE_IP_2=\"10.1.0.5\"", " DANTE_GATEWAY_2=\"0.0.0.0\"",
        " DANTE_SUBNET_2=\"0.0.0.0\"", " DANTE_DHCP_2=\"1\"",
        " DNS_IP=\"9.9.9.9\"", " REMOTE=\"TRUE\"", " NTP=\"TRUE\"", " TIMEZONE=\"Europe/Berlin\"",
        " SCHEDULER=\"TRUE\"", " SCH_HASH=\"s1\"", " CONTROLLER=\"FALSE\"", " CTL_HASH=\"c1\"", " PRJ_HASH=\"p1\"",
        " GV_HASH=\"g1\"", " NETLIST_SIZE=\"4096\"", " NETLIST_HASH=\"n&amp;1\"", " SCHEMATIC_SIZE=\"4294967295\"",
        " SCHEMATIC_HASH=\"m1\"", " SAMPLING_RATE=\"2\"", " QUORV_RECOVERY=\"TRUE\"", " TRD_PARTY_CTL=\"TRUE\"",
        " UPGRADING=\"TRUE\"",
        " CARD_3=\"300100\"", " CARDTYPE_3=\"5\"", " CARD_VER_3=\"1.0 &lt;beta&gt; &amp; &quot;x&quot;\"",
        " CARD_17=\"-7\"", " CARDTYPE_17=\"0\"", " CARD_VER_17=\"\"",
        " CARD_DANTE=\"300200\"", " CARD_DANTETYPE=\"12\""
    };
    EXPECT_EQ (familyChunks (id), expected);

    const auto back = readBack<XPelmorDeviceID> (id);
    // The comparison leaves out the local password and the design fields, so those need their own
    // checks below.
    EXPECT_TRUE (back->XisTheSameID (&id));
    EXPECT_EQ (back->devicePassword, id.devicePassword);
    EXPECT_EQ (back->deviceLocalPassword, "l&cal");
    EXPECT_EQ (back->deviceCardVersion[2], "1.0 <beta> & \"x\"");
    EXPECT_EQ (back->deviceCardID[16], -7);
    EXPECT_EQ (back->deviceSchematicSize, 4294967295u);
    EXPECT_EQ (back->deviceNetlistHash, "n&1");
    EXPECT_EQ (back->deviceGlivenConfigHash, "g1");
    EXPECT_TRUE (back->deviceSchedulerEnabled);

    // Written, but never taken back.
    EXPECT_EQ (back->deviceLastRecalledPreset, 0);
    EXPECT_EQ (back->deviceUninitialised, 0);
    EXPECT_TRUE (familyChunks (*back)[0] == " CONTROL_PORT=\"5000\"");
}

TEST (XPelmorDeviceIDTest, UnfittedSlotIsNotWrittenAndReadsBackEmpty)
{
    XPelmorDeviceID id;
    // Type and version are set but the card ID stays 0, and the ID decides whether a slot is
    // written. Both values are therefore lost in a round trip.
    id.deviceCardType[4] = 5;
    id.XsetCardVersion (4, "1.0");

    // The short search text also matches CARDTYPE_, CARD_VER_ and CARD_DANTE, so one check rules
    // out all card attributes.
    EXPECT_FALSE (elementText (id).contains ("CARD"));

    const auto back = readBack<XPelmorDeviceID> (id);
    EXPECT_EQ (back->deviceCardType[4], 0);
    EXPECT_EQ (back->deviceCardVersion[4], "");
}

TEST (XPelmorDeviceIDTest, ReadingAppliesItsOwnDefaultsNotTheConstructors)
{
    // Missing or unusable text has its own result here: the absent DANTE_DHCP_1 becomes 0 although
    // the constructor sets 1, and "abc" as sampling rate gives 0. "  -80x" gives -80, since
    // leading spaces are skipped and parsing stops at the x. Flags need the exact text TRUE, so
    // "true" and "1" are false.
    const auto id = readFrom<XPelmorDeviceID> (
        "QUORV_RECOVERY=\"true\" TRD_PARTY_CTL=\"TRUE\" NTP=\"1\" CONTROL_PORT=\"  -80x\" SAMPLING_RATE=\"abc\""
        " DANTE_MAC_1=\"aa:bb:cc:dd:ee:ff\" DANTE_MAC_2=\"aa;bb;cc;dd;ee;ff\" DANTE_IP_2=\"10.0.0\""
        " DANTE_DHCP_2=\"257\" CARD_24=\"12\" CARD_25=\"13\" LAST_RECALLED_PRESET=\"7\"");

    EXPECT_FALSE (id->deviceQuorvRecovery);
    EXPECT_TRUE (id->deviceThirdPartyControl);
    EXPECT_FALSE (id->deviceNTPEnabled);
    EXPECT_EQ (id->deviceControlPort, -80);
    EXPECT_EQ (id->deviceSamplingRate, 0);
    EXPECT_EQ (id->deviceDanteDHCP1, 0);
    // The flag keeps the low byte of the number: 257 - 256 = 1.
    EXPECT_EQ (id->deviceDanteDHCP2, 1);
    EXPECT_EQ (bytes (id->deviceDanteMAC1), (std::vector<int> { 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF }));
    // Semicolons are not accepted between MAC groups, and the IP text has three numbers instead of
    // four. Both addresses become all zero, with no partial result.
    EXPECT_EQ (bytes (id->deviceDanteMAC2), std::vector<int> (6, 0));
    EXPECT_EQ (bytes (id->deviceDanteIP2), std::vector<int> (4, 0));
    // CARD_24 fills index 23, the last slot; CARD_25 in the same text lies past the end.
    EXPECT_EQ (id->deviceCardID[23], 12);
    EXPECT_EQ (id->deviceLastRecalledPreset, 0);
    EXPECT_TRUE (familyChunks (*id)[0] == " CONTROL_PORT=\"-80\"");
}

TEST (XPelmorDeviceIDTest, MainVersionSplitsAtTheFirstDash)
{
    struct Case { const char* text; const char* mainBoard; const char* frontPanel; };
    // Text before the first dash is the main board version and everything after it the front panel
    // version, so "2-1-4" gives "2" and "1-4". Without a dash the whole text belongs to the main
    // board.
    const Case cases[] = {
        { "2.1.0-1.4", "2.1.0", "1.4" },
        { "2.1.0", "2.1.0", "" },
        { "-1.4", "", "1.4" },
        { "2-1-4", "2", "1-4" },
        { "2.1.0-", "2.1.0", "" },
        { "", "", "" },
    };

    for (const auto& c : cases)
    {
        XPelmorDeviceID id;
        id.XsetDeviceMainBoardVersion (c.text);
        EXPECT_EQ (id.XextractMainBoardVersionFromVersionString(), c.mainBoard) << c.text;
        EXPECT_EQ (id.XextractFrontPanelVersionFromVersionString(), c.frontPanel) << c.text;
        // Setting the main board version leaves the general device version empty.
        EXPECT_EQ (id.XgetDeviceVersion(), "");
    }

    XPelmorDeviceID wide;
    // The first character takes two bytes in UTF-8, so the dash is at character 2 but byte 3, and
    // mixing the two counts would cut in the wrong place. The literal is split because a following
    // 1 would be read as part of the hex escape.
    wide.XsetDeviceMainBoardVersion (juce::String::fromUTF8 ("\xc3\xa9" "1-2"));
    EXPECT_EQ (wide.XextractMainBoardVersionFromVersionString(), juce::String::fromUTF8 ("\xc3\xa9" "1"));
    EXPECT_EQ (wide.XextractFrontPanelVersionFromVersionString(), "2");
}

TEST (XPelmorDeviceIDTest, CardVersionSlotFromTheDeviceIsRangeChecked)
{
    XLogCapture log (XLOG_ERROR);
    auto id = filledPelmor();
    // Taken before the rejected calls, so the later comparison shows that they changed nothing in
    // the written attributes.
    const auto before = attributeChunks (id);

    // Valid indexes are 0 to 23. 24 is the first one outside, and 4294967295 would become -1 if it
    // were checked as a signed number.
    for (const uint32_t index : { 24u, 25u, 4294967295u })
    {
        EXPECT_FALSE (id.XsetCardVersion (index, "9.9"));
        EXPECT_TRUE (log.contains ("XPelmorDeviceID->XsetCardVersion: Invalid slot index " + juce::String (index)));
    }

    EXPECT_EQ (attributeChunks (id), before);
    EXPECT_TRUE (id.XsetCardVersion (23, "2.0"));
    EXPECT_EQ (id.deviceCardVersion[23], "2.0");
    // The identity holds both passwords while the errors are logged, so these checks show that the
    // messages do not include them.
    EXPECT_FALSE (log.contains ("l&cal"));
    EXPECT_FALSE (log.contains (id.devicePassword));
}

TEST (XPelmorDeviceIDTest, ComparisonLooksAtTheReportedStateOnly)
{
    struct Case { const char* what; std::function<void (XPelmorDeviceID&)> change; bool same; };
    // Slot 10 has no card and its version is not written to XML, yet a difference there still
    // makes the identities unequal. Clock, temperature, PIN code and mute state are ignored.
    const Case cases[] = {
        { "local password", [] (XPelmorDeviceID& d) { d.deviceLocalPassword = "x"; }, true },
        { "design state", [] (XPelmorDeviceID& d) { d.deviceNetlistHash = "x"; d.deviceSchematicSize = 1;
                                                     d.deviceSchedulerEnabled = false; d.deviceProjectHash = "x"; }, true },
        { "recalled preset", [] (XPelmorDeviceID& d) { d.deviceLastRecalledPreset = 1; d.deviceUninitialised = 0; }, true },
        { "live values", [] (XPelmorDeviceID& d) { d.deviceRealTimeClock = "x"; d.deviceTemperature = 60;
                                                    d.deviceBTPinCode = "1234"; d.deviceAmpChannelMute[3] = true; }, true },
        { "slot version", [] (XPelmorDeviceID& d) { d.deviceCardVersion[2] = "1.1"; }, false },
        { "unfitted slot version", [] (XPelmorDeviceID& d) { d.deviceCardVersion[10] = "1.1"; }, false },
        { "slot type", [] (XPelmorDeviceID& d) { d.deviceCardType[16] = 1; }, false },
        { "password case", [] (XPelmorDeviceID& d) { d.devicePassword = d.devicePassword.toUpperCase(); }, false },
        { "update port", [] (XPelmorDeviceID& d) { d.deviceUpdatePort = 1; }, false },
        { "main version", [] (XPelmorDeviceID& d) { d.deviceMainVersion = "2.1.0"; }, false },
        { "dante mac 2", [] (XPelmorDeviceID& d) { d.deviceDanteMAC2[0] = 0; }, false },
        { "dante dhcp 1", [] (XPelmorDeviceID& d) { d.deviceDanteDHCP1 = 1; }, false },
        { "wan", [] (XPelmorDeviceID& d) { d.deviceWanBased = false; }, false },
        { "time zone", [] (XPelmorDeviceID& d) { d.deviceTimeZone = "UTC"; }, false },
        { "upgrading", [] (XPelmorDeviceID& d) { d.deviceUpgrading = false; }, false },
        { "dante card", [] (XPelmorDeviceID& d) { d.deviceDanteCardType = 0; }, false },
        { "third party", [] (XPelmorDeviceID& d) { d.deviceThirdPartyControl = false; }, false },
    };

    for (const auto& c : cases)
    {
        const auto a = filledPelmor();
        auto b = filledPelmor();
        c.change (b);
        EXPECT_EQ (a.XisTheSameID (&b), c.same) << c.what;
    }

    const auto a = filledPelmor();
    XOstrevinDeviceID other;
    // The qualified call runs the base copy directly, so the shared fields agree. The result is
    // still false because the other object belongs to another family.
    other.XDeviceID::XcopyFromIDObject (&a, false);
    EXPECT_FALSE (a.XisTheSameID (&other));
}

TEST (XPelmorDeviceIDTest, CopyKeepsTheDesignStateOnlyWhenAsked)
{
    auto source = filledPelmor();
    source.deviceBTBroadcastName = "bt";
    source.deviceAmpImpedance[1] = 8;
    source.deviceDSPWriteErrors = 3;
    source.deviceRealTimeClock = "12:00";

    for (const bool keep : { true, false })
    {
        XPelmorDeviceID target;
        // These values differ from the source's, so each check below can tell a kept value from a
        // copied one.
        target.deviceNetlistHash = "mine";
        target.deviceSchedulerHash = "mine";
        target.deviceControllerEnabled = true;
        target.deviceLocalPassword = "mine";

        target.XcopyFromIDObject (&source, keep);

        EXPECT_FALSE (target.deviceUpgrading);
        // The copy leaves this flag alone, but the comparison includes it. Without aligning it
        // here the next check would fail in both modes.
        target.deviceUpgrading = source.deviceUpgrading;
        EXPECT_TRUE (target.XisTheSameID (&source)) << keep;
        // A refresh (keep) keeps the password the user logged in with.
        EXPECT_EQ (target.deviceLocalPassword, keep ? "mine" : "l&cal");
        EXPECT_EQ (target.deviceBTBroadcastName, "bt");
        EXPECT_EQ (target.deviceAmpImpedance[1], 8);
        // The error count and the clock are not copied in either mode: the source has 3 and
        // "12:00", the target stays at 0 and empty.
        EXPECT_EQ (target.deviceDSPWriteErrors, 0);
        EXPECT_EQ (target.deviceRealTimeClock, "");
        EXPECT_EQ (target.deviceLastRecalledPreset, 0);
        EXPECT_EQ (target.deviceUninitialised, 0);
        EXPECT_EQ (target.deviceNetlistHash, keep ? "mine" : "n&1");
        EXPECT_EQ (target.deviceSchedulerHash, keep ? "mine" : "s1");
        // The target starts true and the source is false, so the expected value equals keep
        // itself.
        EXPECT_EQ (target.deviceControllerEnabled, keep);
        EXPECT_EQ (target.deviceSchematicSize, keep ? 0u : 4294967295u);
    }

    XPelmorDeviceID target;
    // This first copy brings in port 5000. The second, from another family, replaces the name but
    // must leave that port in place.
    target.XcopyFromIDObject (&source, false);
    XOstrevinDeviceID other;
    other.deviceName = "Ostrevin";
    target.XcopyFromIDObject (&other, false);
    EXPECT_EQ (target.deviceName, "Ostrevin");
    EXPECT_EQ (target.deviceControlPort, 5000);
}
