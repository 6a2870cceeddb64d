#include <base/identities/XPelmorDeviceID.h>
#include <proxy/physical/XWallPlateCommand.h>

#include <gtest/gtest.h>

using C = XWallPlateCommand;

//==============================================================================
TEST (XWallPlateCommandTest, EachSettingNamesItsTargetAndValueAsTheDeviceExpectsThem)
{
    const struct { C command; const char* text; bool amplifier; } rows[] =
    {
        { C::XbtEnable (false),                 "Set /CPU/BT/Enable 0", false },
        { C::XbtPairing (true),                 "Set /CPU/BT/Pairing 1", false },
        { C::XbtLED (true),                     "Set /CPU/BT/LED 1", false },
        { C::XbtBroadcastName ("Lobby 2"),      "SetStr /CPU/BT/BroadcastName Lobby 2", false },
        { C::XbtConnectionMode (1),             "Set /CPU/BT/ConnectionMode 1", false },
        { C::XbtSupportedProfile (2),           "Set /CPU/BT/SupportedProfile 2", false },
        { C::XbtPINEnable (false),              "Set /CPU/BT/PIN 0", false },
        { C::XbtPINCode ("0042"),               "SetStr /CPU/BT/PinCode 0042", false },
        { C::XbtClearPairing(),                 "Set /CPU/BT/ClearPairing 1", false },
        { C::XbtDisconnect(),                   "Set /CPU/BT/Disconnect 1", false },
        { C::XbtConfigApply(),                  "Set /CPU/BT/ConfigApply 1", false },
        { C::XusbEnable (true),                 "Set /CPU/USB/Enable 1", false },
        { C::XusbName ("Desk"),                 "SetStr /CPU/USB/Name Desk", false },
        { C::XusbConnectionType (2),            "Set /CPU/USB/ID 2", false },
        { C::XusbConfigApply(),                 "Set /CPU/USB/ConfigApply 1", false },
        { C::XampChannelName (4, "Patio"),      "SetStr /CPU/TARPA-AMP/Ch4Name Patio", true },
        { C::XampChannelMute (1, true),         "Set /CPU/TARPA-AMP/Ch1Mute 1", true },
        { C::XampChannelTest (3, 1),            "Set /CPU/TARPA-AMP/Ch3Test 1", true },
        { C::XampMasterMute (false),            "Set /CPU/TARPA-AMP/MasterMute 0", true },
        { C::XampTestTone (2),                  "Set /CPU/TARPA-AMP/TestTone 2", true },
        { C::XampTestVolume (37),               "Set /CPU/TARPA-AMP/TestVol 37", true },
        { C::XampStartTest(),                   "Set /CPU/TARPA-AMP/StartTest 1", true },
        { C::XampStandby (true),                "Set /CPU/TARPA-AMP/Standby 1", true },
        { C::XampChannelConfig (0, 3, 2, 0),    "AmpConfig 0 3 2 0", true },
    };

    for (const auto& row : rows)
    {
        EXPECT_TRUE (row.command.XisValid()) << row.text;
        EXPECT_EQ (row.command.XgetDescription(), row.text);
        EXPECT_EQ (row.command.XisAmplifierCommand(), row.amplifier) << row.text;
    }

    for (int channel : { 0, 5, -1 })
    {
        EXPECT_FALSE (C::XampChannelName (channel, "x").XisValid()) << channel;
        EXPECT_FALSE (C::XampChannelMute (channel, true).XisValid()) << channel;
        EXPECT_FALSE (C::XampChannelTest (channel, 1).XisValid()) << channel;
    }

    EXPECT_FALSE (C().XsendTo (nullptr));
}

TEST (XWallPlateCommandTest, AmplifierSettingsAndSwitchesLeaveTheirValueInTheIdentityAndOthersNothing)
{
    XPelmorDeviceID id;
    C::XampChannelName (2, "Bar").XapplyTo (id);
    C::XampChannelMute (4, true).XapplyTo (id);
    C::XampChannelTest (1, 1).XapplyTo (id);
    C::XampMasterMute (true).XapplyTo (id);
    C::XampTestTone (2).XapplyTo (id);
    C::XampTestVolume (50).XapplyTo (id);
    C::XampStartTest().XapplyTo (id);
    C::XampStandby (true).XapplyTo (id);
    C::XampChannelConfig (2, 2, 2, 2).XapplyTo (id);
    C::XbtEnable (true).XapplyTo (id);
    C::XbtLED (true).XapplyTo (id);
    C::XusbEnable (true).XapplyTo (id);
    C::XbtBroadcastName ("Lobby").XapplyTo (id);
    C::XbtPINEnable (true).XapplyTo (id);
    C::XusbConnectionType (2).XapplyTo (id);

    EXPECT_EQ (id.deviceAmpChannelName[1], "Bar");
    EXPECT_TRUE (id.deviceAmpChannelMute[3]);
    EXPECT_EQ (id.deviceAmpChannelTest[0], 1);
    EXPECT_TRUE (id.deviceAmpMasterMute);
    EXPECT_EQ (id.deviceAmpTestTone, 2);
    EXPECT_EQ (id.deviceAmpTestVolume, 50);
    EXPECT_EQ (id.deviceAmpStartTest, 1);
    EXPECT_TRUE (id.deviceAmpStandby);
    EXPECT_EQ (id.deviceAmpOutConfig[0], 0) << "kept until the device is read again";
    EXPECT_TRUE (id.deviceBTEnabled) << "a switch the device took shows until its next read";
    EXPECT_TRUE (id.deviceBTLED);
    EXPECT_FALSE (id.deviceBTPairing);
    EXPECT_TRUE (id.deviceUSBEnabled);
    EXPECT_EQ (id.deviceBTBroadcastName, "") << "a cycle's settings come back with the read after its apply";
    EXPECT_FALSE (id.deviceBTPINEnabled);
    EXPECT_EQ (id.deviceUSBID, 0);
}
