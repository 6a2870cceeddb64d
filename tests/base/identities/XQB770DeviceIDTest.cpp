/*
 * Checks how a QB770 bridge identity is written as attributes, read back, compared, copied and
 * released. Most tests start from filledBridge, which gives the bridge fields values other than
 * the constructor's, so a field lost on the way shows as a difference. Written text is examined
 * whole or in attribute pieces, and comes back in through readBack or readFrom. XDanteDeviceID
 * serves as an identity of another family, which must share the base fields but never count as the
 * same device.
 */
#include <base/identities/XDanteDeviceID.h>
#include <base/identities/XQB770DeviceID.h>

#include "KavrelTestSupport.h"
#include "XDeviceIDTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace XDeviceIDTestHelpers;

namespace
{
    XQB770DeviceID filledBridge()
    {
        XQB770DeviceID id;
        id.deviceID = 77;
        id.qb770Version = 0x12;
        id.qb770VersionText = "1.2";
        id.targetIP[0] = 10; id.targetIP[1] = 1; id.targetIP[2] = 2; id.targetIP[3] = 3;
        id.targetIPText = "10.1.2.3";
        // The port fields are signed 16-bit, so 65535 is held as -1 and 32768 as -32768, the two
        // ends of the negative range.
        id.targetPort = (int16_t) 65535;
        id.devicePort = (int16_t) 32768;
        id.qb770Mode = XQB770DeviceID::modeEthernetToSerial;
        id.baudRate = 9600;
        // The three parts have no bits in common, so the result is their sum, 31, as the attribute
        // test expects.
        id.qb770Param = 3 | 4 | 24;
        id.qb770ID = 65535;
        id.qb770IDType = 200;
        return id;
    }
}

TEST (XQB770DeviceIDTest, FreshBridgeWritesItsDefaultsAfterTheBase)
{
    XQB770DeviceID id;

    // The vectors are compared in order: the eight base attributes come first, then the nine of
    // the bridge.
    const std::vector<juce::String> expected {
        " ID=\"0\"", " NAME=\"QLB-770\"", " MODEL_NAME=\"QLB-770\"", " MAC=\"00-00-00-00-00-00\"",
        " IP=\"0.0.0.0\"", " GATEWAY=\"0.0.0.0\"", " SUBNET_MASK=\"0.0.0.0\"", " DHCP=\"0\"",
        " QB770_VER=\"0\"", " TARGET_IP=\"0.0.0.0\"", " TARGET_PORT=\"0\"", " DEVICE_PORT=\"0\"",
        " QB770_MODE=\"2\"", " BAUDRATE=\"115200\"", " QB770_PARAM=\"3\"", " QB770_ID=\"0\"", " QB770_IDTYPE=\"0\""
    };
    EXPECT_EQ (attributeChunks (id), expected);
    EXPECT_TRUE (elementText (id).startsWith ("\n<DEVICE_QB770 ID=\"0\""));
    EXPECT_TRUE (elementText (id).endsWith (" QB770_IDTYPE=\"0\">\n</DEVICE_QB770>"));
    EXPECT_EQ (XQB770DeviceID::C_defaultManufacture, "Kavrel");
    EXPECT_EQ (bytes (XQB770DeviceID::C_defaultIPAddress), std::vector<int> (4, 0));
}

TEST (XQB770DeviceIDTest, HighPortsAreWrittenNegativeAndReadBackUnchanged)
{
    const auto id = filledBridge();

    // The version 0x12 is written in decimal as 18, and the ports appear with the sign of their
    // 16-bit field.
    const std::vector<juce::String> expected {
        " QB770_VER=\"18\"", " TARGET_IP=\"10.1.2.3\"", " TARGET_PORT=\"-1\"", " DEVICE_PORT=\"-32768\"",
        " QB770_MODE=\"3\"", " BAUDRATE=\"9600\"", " QB770_PARAM=\"31\"", " QB770_ID=\"65535\"", " QB770_IDTYPE=\"200\""
    };
    EXPECT_EQ (familyChunks (id), expected);

    const auto back = readBack<XQB770DeviceID> (id);
    EXPECT_TRUE (back->XisTheSameID (&id));
    // Casting to unsigned recovers the port number: -1 becomes 65535 and -32768 becomes 32768.
    EXPECT_EQ ((uint16_t) back->targetPort, 65535);
    EXPECT_EQ ((uint16_t) back->devicePort, 32768);
    EXPECT_EQ (back->targetIPText, "10.1.2.3");
    EXPECT_EQ (back->qb770Version, 18);

    // Reading sets the number, not the text the discovery service fills.
    EXPECT_EQ (back->XgetDeviceVersion(), "");
    EXPECT_EQ (id.XgetDeviceVersion(), "1.2");
}

TEST (XQB770DeviceIDTest, MissingBridgeAttributesReadAsZeroNotAsConstructorValues)
{
    const auto id = readFrom<XQB770DeviceID> ("TARGET_IP=\"1.2.3\" BAUDRATE=\"fast\"");

    EXPECT_EQ (id->qb770Version, 0);
    EXPECT_EQ (bytes (id->targetIP), std::vector<int> (4, 0));
    EXPECT_EQ (id->targetIPText, "0.0.0.0");
    EXPECT_EQ (id->targetPort, 0);
    EXPECT_EQ (id->devicePort, 0);
    EXPECT_EQ (id->qb770Mode, 0);
    EXPECT_EQ (id->baudRate, 0u);
    EXPECT_EQ (id->qb770Param, 0);
    EXPECT_EQ (id->qb770ID, 0);
    EXPECT_EQ (id->qb770IDType, 0);
    EXPECT_EQ (id->deviceName, "");
    EXPECT_FALSE (id->deviceDHCP);
}

TEST (XQB770DeviceIDTest, ComparisonCoversTheBridgeFieldsButNotItsTexts)
{
    // Each case changes one field of a filled bridge; same tells whether the comparison should
    // still call the two equal.
    struct Case { const char* what; std::function<void (XQB770DeviceID&)> change; bool same; };
    const Case cases[] = {
        { "version text", [] (XQB770DeviceID& d) { d.qb770VersionText = "9.9"; }, true },
        { "target text", [] (XQB770DeviceID& d) { d.targetIPText = "x"; }, true },
        { "speed", [] (XQB770DeviceID& d) { d.baudRate = 600; }, false },
        { "version", [] (XQB770DeviceID& d) { d.qb770Version = 0x13; }, false },
        { "target", [] (XQB770DeviceID& d) { d.targetIP[3] = 4; }, false },
        { "target port", [] (XQB770DeviceID& d) { d.targetPort = 1; }, false },
        { "device port", [] (XQB770DeviceID& d) { d.devicePort = 1; }, false },
        { "mode", [] (XQB770DeviceID& d) { d.qb770Mode = 1; }, false },
        { "param", [] (XQB770DeviceID& d) { d.qb770Param = 0; }, false },
        { "id", [] (XQB770DeviceID& d) { d.qb770ID = 1; }, false },
        { "id type", [] (XQB770DeviceID& d) { d.qb770IDType = 1; }, false },
        { "base", [] (XQB770DeviceID& d) { d.deviceDHCP = true; }, false },
    };

    for (const auto& c : cases)
    {
        // Both sides are rebuilt in each round, so a change from one case cannot hide or cause a
        // difference in the next.
        const auto a = filledBridge();
        auto b = filledBridge();
        c.change (b);
        EXPECT_EQ (a.XisTheSameID (&b), c.same) << c.what;
    }

    const auto a = filledBridge();
    XDanteDeviceID dante;
    // The qualified call runs the base class's copy, which gives the other identity the bridge's
    // base fields. The refusal below then cannot be put down to a different name or address.
    dante.XDeviceID::XcopyFromIDObject (&a, false);
    EXPECT_FALSE (a.XisTheSameID (&dante));
    EXPECT_FALSE (a.XisTheSameID (nullptr));
}

TEST (XQB770DeviceIDTest, CopyTakesEveryBridgeFieldOnlyFromABridge)
{
    const auto source = filledBridge();

    // Both values of the flag must give the same result for the bridge fields and texts.
    for (const bool keep : { true, false })
    {
        XQB770DeviceID target;
        target.XcopyFromIDObject (&source, keep);
        EXPECT_TRUE (target.XisTheSameID (&source)) << keep;
        EXPECT_EQ (target.XgetDeviceVersion(), "1.2");
        EXPECT_EQ (target.targetIPText, "10.1.2.3");
    }

    XDanteDeviceID other;
    other.deviceName = "Dante box";
    XQB770DeviceID target;
    // A source of another family supplies its base fields only, so the mode, speed and parameter
    // stay at the constructor's 2, 115200 and 3.
    target.XcopyFromIDObject (&other, false);
    EXPECT_EQ (target.deviceName, "Dante box");
    EXPECT_EQ (target.qb770Mode, 2);
    EXPECT_EQ (target.baudRate, 115200u);
    EXPECT_EQ (target.qb770Param, 3);
}

TEST (XQB770DeviceIDTest, LastReferenceDeletesTheIdentity)
{
    // Reports its destruction through a flag it holds by reference, so the flag must outlive the
    // object.
    struct Tracked : XQB770DeviceID
    {
        explicit Tracked (bool& flag) : deleted (flag) {}
        ~Tracked() override { deleted = true; }
        bool& deleted;
    };

    bool deleted = false;
    {
        XQB770DeviceID::Ptr screen (new Tracked (deleted));
        // The var takes a reference of its own, which makes the count 2.
        juce::var carried (screen.get());
        EXPECT_EQ (screen->getReferenceCount(), 2);

        auto* taken = dynamic_cast<XQB770DeviceID*> (carried.getObject());
        ASSERT_NE (taken, nullptr);
        EXPECT_EQ (taken->deviceName, "QLB-770");

        // The raw pointer taken adds no reference, so from here carried alone keeps the object
        // alive until the block ends.
        screen = nullptr;
        EXPECT_FALSE (deleted);
    }
    EXPECT_TRUE (deleted);

    // A proxy owns its identity outright, through the base.
    deleted = false;
    // No counting pointer ever holds this object, so its count stays zero and a plain delete
    // through the base pointer is the right way to end it.
    std::unique_ptr<XDeviceID> owned (new Tracked (deleted));
    owned.reset();
    EXPECT_TRUE (deleted);
}
