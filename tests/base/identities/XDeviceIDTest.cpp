#include <base/identities/XDanteDeviceID.h>
#include <base/identities/XDeviceID.h>
#include <base/identities/XHalvercottDeviceID.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/identities/XQB770DeviceID.h>
#include <base/utilities/XUtility.h>

#include "KavrelTestSupport.h"
#include "XDeviceIDTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>

using namespace XDeviceIDTestHelpers;

namespace
{
    void deviceIDSetBytes (uint8_t* target, std::initializer_list<int> values)
    {
        for (auto v : values)
            *target++ = (uint8_t) v;
    }

    XDeviceID filledIdentity()
    {
        XDeviceID id;
        id.deviceID = 18446744073709551615ull;
        id.deviceName = "A&B <\"x\"> 'y'";
        id.deviceModelName = "DSP-1";
        id.deviceVersion = "1.2.3";
        deviceIDSetBytes (id.deviceMAC, { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E });
        deviceIDSetBytes (id.deviceGateway, { 192, 168, 1, 1 });
        deviceIDSetBytes (id.deviceSubnetMask, { 255, 255, 255, 0 });
        const uint8_t ip[] = { 192, 168, 1, 20 };
        id.XsetDeviceIP (ip);
        id.deviceDHCP = false;
        id.XsetDevicePresetHash (199, "h199");
        id.XsetDevicePresetHash (0, "a&b");
        id.XsetDevicePresetHash (7, "");
        return id;
    }
}

//==============================================================================
TEST (XDeviceIDTest, FreshIdentityWritesOneElementOnTwoLines)
{
    XDeviceID id;
    XRecordingOutputStream out;

    ASSERT_TRUE (id.XupdateDeviceIDXML (out));

    const std::vector<juce::String> expected {
        "\n<DEVICE", " ID=\"0\"", " MAC=\"00-00-00-00-00-00\"", " IP=\"0.0.0.0\"", " GATEWAY=\"0.0.0.0\"",
        " SUBNET_MASK=\"0.0.0.0\"", " DHCP=\"1\"", ">\n</DEVICE>"
    };
    EXPECT_EQ (out.chunks, expected);

    EXPECT_EQ (id.deviceIPText, "");
    EXPECT_EQ (id.deviceBroadcastText, "255.255.255.255");
    EXPECT_EQ (bytes (id.deviceBroadcast), (std::vector<int> { 255, 255, 255, 255 }));
}

TEST (XDeviceIDTest, FilledIdentityWritesEveryAttributeEscapedAndReadsBackEqual)
{
    const auto id = filledIdentity();

    EXPECT_EQ (elementText (id),
               "\n<DEVICE ID=\"18446744073709551615\" NAME=\"A&amp;B &lt;&quot;x&quot;&gt; &apos;y&apos;\""
               " MODEL_NAME=\"DSP-1\" VERSION=\"1.2.3\" MAC=\"00-1A-2B-3C-4D-5E\" IP=\"192.168.1.20\""
               " GATEWAY=\"192.168.1.1\" SUBNET_MASK=\"255.255.255.0\" DHCP=\"0\" PRESET_HASH_0=\"a&amp;b\""
               " PRESET_HASH_7=\"\" PRESET_HASH_199=\"h199\">\n</DEVICE>");

    const auto back = readBack<XDeviceID> (id);
    EXPECT_TRUE (back->XisTheSameID (&id));
    EXPECT_EQ (back->deviceID, 18446744073709551615ull);
    EXPECT_EQ (back->deviceName, id.deviceName);
    EXPECT_FALSE (back->deviceDHCP);
    EXPECT_EQ (back->deviceIPText, "192.168.1.20");
    EXPECT_EQ (back->deviceBroadcastText, "192.168.1.255");

    // The empty hash was written, but an empty attribute removes the entry.
    const std::map<int16_t, juce::String> hashes { { 0, "a&b" }, { 199, "h199" } };
    EXPECT_EQ (back->devicePresetHashes, hashes);
}

TEST (XDeviceIDTest, FreshIdentityKeepsDHCPThroughAFileButAMissingAttributeIsFalse)
{
    XDeviceID fresh;
    EXPECT_TRUE (readBack<XDeviceID> (fresh)->deviceDHCP);

    const auto empty = readFrom<XDeviceID> ("");
    EXPECT_EQ (empty->deviceID, 0u);
    EXPECT_EQ (empty->deviceName, "");
    EXPECT_EQ (empty->deviceModelName, "");
    EXPECT_EQ (empty->deviceVersion, "");
    EXPECT_EQ (bytes (empty->deviceMAC), std::vector<int> (6, 0));
    EXPECT_EQ (bytes (empty->deviceIP), std::vector<int> (4, 0));
    EXPECT_EQ (bytes (empty->deviceGateway), std::vector<int> (4, 0));
    EXPECT_EQ (bytes (empty->deviceSubnetMask), std::vector<int> (4, 0));
    EXPECT_FALSE (empty->deviceDHCP);
    EXPECT_TRUE (empty->devicePresetHashes.empty());
    EXPECT_EQ (empty->deviceIPText, "0.0.0.0");
    EXPECT_EQ (empty->deviceBroadcastText, "255.255.255.255");

    EXPECT_TRUE (readFrom<XDeviceID> ("DHCP=\"1\"")->deviceDHCP);
    EXPECT_FALSE (readFrom<XDeviceID> ("DHCP=\"TRUE\"")->deviceDHCP);
}

TEST (XDeviceIDTest, BroadcastFollowsAddressAndMask)
{
    struct Case { std::initializer_list<int> mask; const char* broadcast; };
    const Case cases[] = {
        { { 255, 255, 255, 0 }, "192.168.1.255" },
        { { 0, 0, 0, 0 }, "255.255.255.255" },
        { { 255, 255, 255, 255 }, "192.168.1.20" },
        { { 255, 255, 0, 0 }, "192.168.255.255" },
    };

    for (const auto& c : cases)
    {
        XDeviceID id;
        deviceIDSetBytes (id.deviceSubnetMask, c.mask);
        const uint8_t ip[] = { 192, 168, 1, 20 };
        id.XsetDeviceIP (ip);

        EXPECT_EQ (id.deviceIPText, "192.168.1.20");
        EXPECT_EQ (id.deviceBroadcastText, c.broadcast);
        EXPECT_EQ (XUtility::XconvertIpAddressToString (id.deviceBroadcast), c.broadcast);
    }
}

TEST (XDeviceIDTest, MalformedAddressesReadAsZeroBytes)
{
    struct Case { const char* mac; std::vector<int> macBytes; const char* ip; std::vector<int> ipBytes; };
    const std::vector<int> zeroMac (6, 0), zeroIP (4, 0);
    const Case cases[] = {
        { "00:1a:2b:3c:4d:5e", { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E }, "10.0.0.1", { 10, 0, 0, 1 } },
        { "00-1A-2B", zeroMac, "192.168.1", zeroIP },
        { "00-1A-2B-3C-4D-XY", zeroMac, "256.1.1.1", zeroIP },
        { "00.1A.2B.3C.4D.5E", zeroMac, "1.2.3.4.5", zeroIP },
        { "", zeroMac, "", zeroIP },
        { "gg-hh-ii-jj-kk-ll", zeroMac, "-1.2.3.4", zeroIP },
        { "00-1A-2B-3C-4D-5E-77", { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E }, " 1.2.3.4", zeroIP },
    };

    for (const auto& c : cases)
    {
        const auto id = readFrom<XDeviceID> ("MAC=\"" + juce::String (c.mac) + "\" IP=\"" + c.ip + "\" GATEWAY=\""
                                             + c.ip + "\" SUBNET_MASK=\"" + c.ip + "\"");
        EXPECT_EQ (bytes (id->deviceMAC), c.macBytes) << c.mac;
        EXPECT_EQ (bytes (id->deviceIP), c.ipBytes) << c.ip;
        EXPECT_EQ (bytes (id->deviceGateway), c.ipBytes) << c.ip;
        EXPECT_EQ (bytes (id->deviceSubnetMask), c.ipBytes) << c.ip;
    }

    const auto lowerCase = readFrom<XDeviceID> ("MAC=\"0a:1b:2c:3d:4e:5f\"");
    EXPECT_TRUE (elementText (*lowerCase).contains (" MAC=\"0A-1B-2C-3D-4E-5F\""));
}

TEST (XDeviceIDTest, PresetHashesOnlyForNumbersUpTo199)
{
    XLogCapture log (XLOG_ERROR);
    XDeviceID id;
    id.XsetDevicePresetHash (5, "");
    id.XsetDevicePresetHash (200, "too far");
    id.XsetDevicePresetHash (65535, "too far");
    id.devicePresetHashes[-1] = "planted";
    id.devicePresetHashes[300] = "planted";

    EXPECT_EQ (id.devicePresetHashes.count (200), 0u);
    EXPECT_TRUE (log.contains ("XDeviceID->XsetDevicePresetHash: Invalid preset number 200"));
    EXPECT_TRUE (log.contains ("XDeviceID->XsetDevicePresetHash: Invalid preset number 65535"));

    const auto chunks = attributeChunks (id);
    EXPECT_EQ (chunks.back(), " PRESET_HASH_5=\"\"");
    EXPECT_FALSE (elementText (id).contains ("planted"));

    // An element whose hash is empty removes the entry it names, and only it.
    XDeviceID holder;
    holder.XsetDevicePresetHash (7, "old");
    holder.XsetDevicePresetHash (8, "other");
    auto xml = element ("PRESET_HASH_7=\"\" PRESET_HASH_8=\"new\"");
    holder.XloadDeviceIDXMLAttribute (xml.get());
    const std::map<int16_t, juce::String> expected { { 8, "new" } };
    EXPECT_EQ (holder.devicePresetHashes, expected);
}

TEST (XDeviceIDTest, ComparisonIgnoresDerivedHashAndLiveFields)
{
    struct Case { const char* what; std::function<void (XDeviceID&)> change; bool same; };
    const Case cases[] = {
        { "preset hash", [] (XDeviceID& d) { d.XsetDevicePresetHash (3, "x"); }, true },
        { "status", [] (XDeviceID& d) { d.deviceStatusFlag = 0x40; d.deviceLocalStatusFlag = 1; }, true },
        { "progress", [] (XDeviceID& d) { d.deviceLocalProgress = 0.5; d.deviceLocalProgressText = "x"; }, true },
        { "derived", [] (XDeviceID& d) { d.deviceIPText = "x"; d.deviceBroadcast[0] = 1; }, true },
        { "DHCP", [] (XDeviceID& d) { d.deviceDHCP = ! d.deviceDHCP; }, false },
        { "id", [] (XDeviceID& d) { d.deviceID = 2; }, false },
        { "name case", [] (XDeviceID& d) { d.deviceName = d.deviceName.toLowerCase(); }, false },
        { "model", [] (XDeviceID& d) { d.deviceModelName = "other"; }, false },
        { "version", [] (XDeviceID& d) { d.deviceVersion = "9"; }, false },
        { "mac", [] (XDeviceID& d) { d.deviceMAC[5] ^= 1; }, false },
        { "ip", [] (XDeviceID& d) { d.deviceIP[3] ^= 1; }, false },
        { "gateway", [] (XDeviceID& d) { d.deviceGateway[0] ^= 1; }, false },
        { "mask", [] (XDeviceID& d) { d.deviceSubnetMask[2] ^= 1; }, false },
    };

    for (const auto& c : cases)
    {
        const auto a = filledIdentity();
        auto b = filledIdentity();
        c.change (b);
        EXPECT_EQ (a.XisTheSameID (&b), c.same) << c.what;
        EXPECT_EQ (b.XisTheSameID (&a), c.same) << c.what;
    }

    const auto a = filledIdentity();
    EXPECT_FALSE (a.XisTheSameID (nullptr));
}

TEST (XDeviceIDTest, CopyKeepsOrReplacesPresetHashesButNeverLiveFields)
{
    const auto source = filledIdentity();

    for (const bool keep : { true, false })
    {
        XDeviceID target;
        target.XsetDevicePresetHash (42, "mine");
        target.deviceStatusFlag = 9;
        target.deviceLocalProgressText = "busy";

        target.XcopyFromIDObject (&source, keep);

        EXPECT_TRUE (target.XisTheSameID (&source));
        EXPECT_EQ (target.deviceIPText, "192.168.1.20");
        EXPECT_EQ (target.deviceBroadcastText, "192.168.1.255");
        EXPECT_EQ (bytes (target.deviceBroadcast), bytes (source.deviceBroadcast));
        EXPECT_EQ (target.deviceStatusFlag, 9u);
        EXPECT_EQ (target.deviceLocalProgressText, "busy");

        const std::map<int16_t, juce::String> mine { { 42, "mine" } };
        EXPECT_EQ (target.devicePresetHashes, keep ? mine : source.devicePresetHashes);
    }
}

TEST (XDeviceIDTest, ACopyOfEqualTextsKeepsTheBuffersAReaderMayHold)
{
    // The proxy's identity takes every heartbeat's copy while an exchange on
    // another thread reads its texts: a repeated value must not free them.
    XPelmorDeviceID held, heartbeat;

    for (auto* identity : { &held, &heartbeat })
    {
        const uint8_t address[] = { 10, 0, 0, 7 };
        identity->XsetDeviceIP (address);
        identity->deviceName = juce::String ("Stage ") + "Left";
        identity->deviceSerialNumber = juce::String ("SN-") + "0042";
        identity->deviceAmpChannelName[1] = juce::String ("Sub") + "s";
    }

    const auto* ip = held.deviceIPText.getCharPointer().getAddress();
    const auto* name = held.deviceName.getCharPointer().getAddress();
    const auto* serial = held.deviceSerialNumber.getCharPointer().getAddress();
    const auto* channel = held.deviceAmpChannelName[1].getCharPointer().getAddress();

    held.XcopyFromIDObject (&heartbeat, true);

    EXPECT_EQ (held.deviceIPText.getCharPointer().getAddress(), ip);
    EXPECT_EQ (held.deviceName.getCharPointer().getAddress(), name);
    EXPECT_EQ (held.deviceSerialNumber.getCharPointer().getAddress(), serial);
    EXPECT_EQ (held.deviceAmpChannelName[1].getCharPointer().getAddress(), channel);

    heartbeat.deviceName = "Stage Right";
    held.XcopyFromIDObject (&heartbeat, true);
    EXPECT_EQ (held.deviceName, "Stage Right");
}

TEST (XDeviceIDTest, AnAddressOrNameReadWhileANewOneIsCopiedInIsAlwaysOneOfThem)
{
    XPelmorDeviceID held;
    XPelmorDeviceID moved[2];
    const uint8_t first[] = { 10, 0, 0, 7 }, second[] = { 172, 16, 200, 201 };
    moved[0].XsetDeviceIP (first);
    moved[1].XsetDeviceIP (second);
    moved[0].deviceName = "Stage Left";
    moved[1].deviceName = "Stage Right";
    moved[0].deviceControlPort = 5001;
    moved[1].deviceControlPort = 70001;
    held.XcopyFromIDObject (&moved[0], true);

    std::atomic<bool> done { false };
    std::atomic<int> wrong { 0 };

    std::thread reader ([&]
    {
        while (! done)
        {
            const auto to = held.XgetAddress();
            const auto name = held.XgetName();

            if ((to.ip != "10.0.0.7" && to.ip != "172.16.200.201") || (name != "Stage Left" && name != "Stage Right")
                || (to.controlPort != 5001 && to.controlPort != 70001))
                ++wrong;
        }
    });

    for (int i = 0; i < 20000; ++i)
        held.XcopyFromIDObject (&moved[i % 2], true);

    done = true;
    reader.join();
    EXPECT_EQ (wrong, 0);
}

TEST (XDeviceIDTest, RefusedMacWriteEndsTheElement)
{
    XDeviceID id;
    XRecordingOutputStream out (3);   // "\n<DEVICE", ID, then MAC fails

    EXPECT_FALSE (id.XupdateDeviceIDXML (out));
    EXPECT_EQ (out.attempts, 3);
    EXPECT_EQ (out.text(), "\n<DEVICE ID=\"0\"");

    XRecordingOutputStream attributesOnly (2);
    EXPECT_FALSE (id.XupdateDeviceIDXMLAttribute (attributesOnly));
    EXPECT_EQ (attributesOnly.attempts, 2);
}

TEST (XDeviceIDTest, NullElementIsRefused)
{
    XDeviceID id;
    id.deviceID = 5;
    EXPECT_FALSE (id.XloadDeviceIDXML (nullptr));
    EXPECT_EQ (id.deviceID, 5u);
}

//==============================================================================
// Every family, through the base pointer that owners hold.
namespace
{
    struct Family
    {
        const char* tag;
        std::function<std::unique_ptr<XDeviceID>()> make;
    };

    std::vector<Family> families()
    {
        return {
            { "DEVICE", [] { return std::make_unique<XDeviceID>(); } },
            { "DEVICE_QB770", [] { return std::make_unique<XQB770DeviceID>(); } },
            { "DEVICE_DANTE", [] { return std::make_unique<XDanteDeviceID>(); } },
            { "DEVICE_PELMOR", [] { return std::make_unique<XPelmorDeviceID>(); } },
            { "DEVICE_OSTREVIN", [] { return std::make_unique<XOstrevinDeviceID>(); } },
            { "DEVICE_HALVERCOTT", [] { return std::make_unique<XHalvercottDeviceID>(); } },
        };
    }
}

TEST (XDeviceIDTest, EveryFamilyWritesItsOwnElementAndStopsAtAnyFailedWrite)
{
    for (const auto& family : families())
    {
        const auto id = family.make();
        XRecordingOutputStream complete;
        ASSERT_TRUE (id->XupdateDeviceIDXML (complete));

        const auto& chunks = complete.chunks;
        EXPECT_EQ (chunks.front(), "\n<" + juce::String (family.tag)) << family.tag;
        EXPECT_EQ (chunks.back(), ">\n</" + juce::String (family.tag) + ">") << family.tag;

        for (int failAt = 1; failAt <= (int) chunks.size(); ++failAt)
        {
            XRecordingOutputStream failing (failAt);
            EXPECT_FALSE (id->XupdateDeviceIDXML (failing)) << family.tag << " " << failAt;
            EXPECT_EQ (failing.attempts, failAt) << family.tag << " " << failAt;
            EXPECT_EQ (failing.chunks, std::vector<juce::String> (chunks.begin(), chunks.begin() + failAt - 1));
        }
    }
}

TEST (XDeviceIDTest, EveryFamilyComparesOnlyWithinItself)
{
    const auto all = families();

    for (size_t i = 0; i < all.size(); ++i)
    {
        for (size_t j = 0; j < all.size(); ++j)
        {
            const auto a = all[i].make();
            const auto b = all[j].make();

            // The QB770 constructor names the bridge, so give every pair the
            // same base part first.
            b->XDeviceID::XcopyFromIDObject (a.get(), false);

            // The base and the Halvercott identity compare the base fields alone,
            // whatever the other's family; the others check the family first.
            const bool baseOnly = (i == 0 || std::string (all[i].tag) == "DEVICE_HALVERCOTT");
            const bool expected = (i == j) || baseOnly;
            EXPECT_EQ (a->XisTheSameID (b.get()), expected) << all[i].tag << " vs " << all[j].tag;
        }
    }
}
