#include "XRigSupport.h"

#include <network/core/XNetworkTextHash.h>
#include <network/core/XNetworkThreadCleanupManager.h>

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

#include <juce_events/juce_events.h>

#include <atomic>

namespace
{
    constexpr int C_devices = 8;

    bool everyDevice (const std::function<bool (int)>& check)
    {
        for (int i = 0; i < C_devices; ++i)
            if (! check (i))
                return false;

        return true;
    }
}

//==============================================================================
TEST_F (XPelmorRigTest, DevicesAreFoundAndGetTheirUpdateConnection)
{
    values.subscribes = [] (juce::uint64 id) { return (id & 1) == 0; };

    ASSERT_TRUE (XrigWaitUntil ([&] { return everyDevice ([&] (int i) { return ! devices.events ("info", XDevsim::deviceID (i)).empty(); }); }))
        << "devices informed: " << devices.events ("info").size();

    for (int i = 0; i < C_devices; ++i)
    {
        SCOPED_TRACE (i);
        const auto id = XDevsim::deviceID (i);
        const auto found = devices.events ("new", id);
        ASSERT_FALSE (found.empty());
        EXPECT_EQ (found.front().text, "PELMOR_BRASK|" + XDevsim::ipText (i) + "|198.18.0.1|255.255.255.0");
        EXPECT_GE (devsim.count (i, "DevInfo"), 1);

        const auto identity = devices.events ("info", id).front().identity;
        EXPECT_EQ (identity.deviceID, id);
        EXPECT_EQ (identity.deviceIPText, XDevsim::ipText (i));
        EXPECT_EQ (identity.deviceName, "Simulated " + juce::String (i));
        EXPECT_EQ (identity.deviceModelName, "PELMOR_BRASK");
        EXPECT_EQ (identity.deviceSerialNumber, "SN" + juce::String (100000 + i));
        EXPECT_EQ (identity.deviceControlPort, 19150);
        EXPECT_EQ (identity.deviceUpdatePort, 19151);
        EXPECT_EQ (identity.deviceCardType[0], 1);
        EXPECT_EQ (identity.deviceBroadcastText, "198.18.0.255");
    }

    // The update connection: with the start-up subscriptions where the DSP
    // listener has some, else opened by a bare keep-alive.
    // The subscriptions travel after the session opens: wait for both.
    const auto subscribed = [] (int i) { return i % 2 == 0 ? std::string ("2 /Dsp/Gain/1 /Dsp/Mute/1") : std::string ("0"); };
    ASSERT_TRUE (XrigWaitUntil ([&] { return everyDevice ([&] (int i) {
        return devsim.pelmor ("sessions " + std::to_string (i)) == "1 1"
            && devsim.pelmor ("subscriptions " + std::to_string (i)) == subscribed (i); }); }));

    for (int i = 0; i < C_devices; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (devsim.pelmor ("subscriptions " + std::to_string (i)), subscribed (i));
        EXPECT_GE (devsim.count (i, "KeepAlive"), 1);

        // The keep-alive is the bare 12-byte frame.
        EXPECT_EQ (devsim.pelmor ("last " + std::to_string (i) + " KeepAlive"), XrigHex ("\x1bKeepAlive \r"));
    }

    // The online report is a message of its own, after the session: on a
    // loaded machine it can come after the subscriptions are seen.
    EXPECT_TRUE (XrigWaitUntil ([&] { return ! devices.events ("online", XDevsim::deviceID (3)).empty(); }));
}

TEST_F (XPelmorRigTest, HeartBeatsThatDoNotSpeakForTheirSenderReachNoListener)
{
    devsim.pelmor ("knob 1 heartbeat otherdest");
    devsim.pelmor ("knob 2 heartbeat noctrlport");
    devsim.pelmor ("knob 3 heartbeat otheraddress");
    devsim.pelmor ("knob 4 heartbeat off");

    // This application's own heartbeat, sent back to it from a device's address.
    XPelmorStringMessage own;
    own.XinitializeMessage (PELMOR_COMMAND_HEART_BEAT);
    auto add = [&] (const char* target, const juce::String& value)
    {
        own.XaddSegment (PELMOR_COMMAND_HEART_BEAT, (const unsigned char*) target, (juce::uint32) std::strlen (target),
                         (const unsigned char*) value.toRawUTF8(), (juce::uint32) value.getNumBytesAsUTF8());
    };
    add ("/Int/SrcMac", C_applicationMac);
    add ("/Int/DestMac", "00-00-00-00-00-00");
    add ("/Sys/Status", "0");
    add ("/Sys/CtrlPort", "19150");
    add ("/Sys/Ip", XDevsim::ipText (4));
    devsim.pelmor ("rawudp 4 " + XrigHex (std::string ((const char*) own.XgetMessageBuffer(), own.XgetMessageLength())));

    ASSERT_TRUE (XrigWaitUntil ([&] { return ! devices.events ("info", XDevsim::deviceID (5)).empty(); }));

    // Device 0 addresses "00-00-00-00-00-00", like 5 to 7: taken. Two of its
    // heartbeats heard mean a whole round of the others was heard as well.
    ASSERT_TRUE (XrigWaitUntil ([&] { return devices.events ("heartbeat", XDevsim::deviceID (0)).size() >= 2; }, 20000));

    for (int i : { 1, 2, 3, 4 })
        EXPECT_TRUE (devices.events ("heartbeat", XDevsim::deviceID (i)).empty()) << i;

    juce::uint8 mac[6] = {};
    XUtility::XconvertStringToMacAddress (C_applicationMac, mac);
    juce::uint64 ownID = 0;

    for (auto b : mac)
        ownID = (ownID << 8) | b;

    EXPECT_TRUE (devices.events ("heartbeat", ownID).empty());
    EXPECT_TRUE (log.contains ("Heartbeat for 198.18.3.245 came from 198.18.0.13. Ignored"));
}

TEST_F (XPelmorRigTest, KeepAliveStatusCountsADeviceOnlineAndReopensItsUpdateConnection)
{
    devices.ignoreHeartBeats = true;
    devsim.pelmor ("knob 1 status 32");
    devsim.pelmor ("knob 2 ctrlport 19160");

    // A command opens each control connection; its first keep-alive follows.
    for (int i : { 0, 1, 2 })
    {
        auto identity = XDevsim::identity (i, i == 2 ? 19160 : 19150);
        EXPECT_TRUE (service->XsendTCPCommand (&identity, "/Dev/Mute", "1")) << i;
    }

    ASSERT_TRUE (XrigWaitUntil ([&] { return devsim.pelmor ("sessions 0") == "1 1"; }));
    ASSERT_TRUE (XrigWaitUntil ([&] { return ! devices.events ("online", XDevsim::deviceID (1)).empty(); }));
    ASSERT_TRUE (XrigWaitUntil ([&] { return devsim.count (2, "KeepAlive") >= 1; }));
    juce::Thread::sleep (300);

    // Bit 0x20: online, but no update connection.
    EXPECT_EQ (devices.events ("online", XDevsim::deviceID (1)).front().number, 32.0);
    EXPECT_EQ (devsim.pelmor ("sessions 1"), "1 0");

    // An answer from a port other than 19150 changes nothing.
    EXPECT_TRUE (devices.events ("online", XDevsim::deviceID (2)).empty());
    EXPECT_EQ (devsim.pelmor ("sessions 2"), "1 0");
}

TEST_F (XPelmorRigTest, UpdatesOfThreeSegmentsGiveThreeValuesAfterOneAllowCheck)
{
    auto identity = XDevsim::identity (0);
    juce::String a ("/Dsp/Gain/1"), b ("/Dsp/Gain/2"), c ("/Ctl/Level");
    service->XsendDSPSubscriptionMessage (&identity, { &a, &b, &c });

    ASSERT_TRUE (XrigWaitUntil ([&] { return devsim.pelmor ("subscriptions 0") == "3 /Dsp/Gain/1 /Dsp/Gain/2 /Ctl/Level"; }));
    EXPECT_EQ (devsim.pelmor ("last 0 Subscribe"), XrigHex ("\x1bSubscribe /Dsp/Gain/1:;/Dsp/Gain/2:;/Ctl/Level:\r"));

    EXPECT_EQ (devsim.pelmor ("update 0 /Dsp/Gain/1=-12 /Dsp/Gain/2= /Ctl/Level=on"), "1");
    ASSERT_TRUE (XrigWaitUntil ([&] { return devices.events ("value").size() == 3; }));

    std::vector<std::string> sequence;

    for (auto& kind : devices.kinds())
        if (kind == "allow" || kind == "value")
            sequence.push_back (kind);

    EXPECT_EQ (sequence, (std::vector<std::string> { "allow", "value", "value", "value" }));

    const auto updates = devices.events ("value");
    const juce::String expected[] = { "-12", "", "on" };
    const juce::String paths[] = { a, b, c };

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (updates[(size_t) i].device, XDevsim::deviceID (0));
        EXPECT_EQ (updates[(size_t) i].text, expected[i]);
        EXPECT_EQ (updates[(size_t) i].hash, (juce::int64) XNetworkTextHash::Xhash64 (paths[i]));
    }
}

//==============================================================================
/** The service is started by the test itself. */
class XPelmorRigManualStartTest : public XPelmorRigTest
{
protected:
    XPelmorRigManualStartTest()  { startInSetUp = false; }
};

TEST_F (XPelmorRigManualStartTest, TheDeviceInformationReportsTheSerialNumberAndBoardTheDeviceKeeps)
{
    // What the unit keeps is what it reports: a serial number set on device 3
    // comes in its information, the others keep their own.
    ASSERT_EQ (devsim.pelmor ("setvalue 3 /Dev/SerialNumber KV-2231-0042"), "");
    ASSERT_EQ (devsim.pelmor ("setvalue 3 /Dev/MainBoardVersion 2.5"), "");
    EXPECT_EQ (devsim.pelmor ("value 2 /Dev/SerialNumber"), "SN100002");
    startService();
    ASSERT_TRUE (XrigWaitUntil ([&] { return everyDevice ([&] (int i) { return ! devices.events ("info", XDevsim::deviceID (i)).empty(); }); }));

    for (int i = 0; i < C_devices; ++i)
    {
        SCOPED_TRACE (i);
        const auto identity = devices.events ("info", XDevsim::deviceID (i)).front().identity;
        EXPECT_EQ (identity.deviceSerialNumber, i == 3 ? juce::String ("KV-2231-0042") : "SN" + juce::String (100000 + i));
        EXPECT_EQ (identity.deviceMainVersion, i == 3 ? juce::String ("2.5") : juce::String ("2.3"));
    }
}

TEST_F (XPelmorRigManualStartTest, StopLeavesNoThreadBehind)
{
    // Threads that live for the whole run (the reaper, JUCE's own) exist
    // before the first start.
    XNetworkThreadCleanupManager::XgetInstance();
    const int before = XrigThreadCount();

    startService();
    values.subscribes = [] (juce::uint64) { return true; };
    ASSERT_TRUE (XrigWaitUntil ([&] { return everyDevice ([&] (int i) { return devsim.pelmor ("sessions " + std::to_string (i)) == "1 1"; }); }));
    EXPECT_GT (XrigThreadCount(), before + C_devices);

    service->deviceListeners.XremoveAllListeners();
    service->dspListeners.XremoveAllListeners();
    service->XstopService();
    service->XstopClient();
    ASSERT_TRUE (XNetworkThreadCleanupManager::XgetInstance()->XwaitUntilIdle (15000));

    EXPECT_TRUE (XrigWaitUntil ([&] { return XrigThreadCount() <= before; })) << XrigThreadCount() << " threads, " << before << " before";
    EXPECT_TRUE (XrigWaitUntil ([&] { return everyDevice ([&] (int i) { return devsim.pelmor ("sessions " + std::to_string (i)) == "0 0"; }); }));
}

TEST_F (XPelmorRigManualStartTest, StoppingOnTheMessageThreadEndsAHeartBeatWaitingForIt)
{
    // A listener that needs the message thread (as the proxy managers do to
    // announce a device) while the message thread stops the service: the stop
    // must end the wait rather than wait for the listener.
    struct XMessageThreadListener : public XRecordingDeviceListener
    {
        void XDeviceHeartBeatReceived (juce::uint64, bool& ignore, bool&, bool&) override
        {
            ignore = true;

            if (entered.exchange (true))
                return;

            arrived.signal();
            const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());
            gained = mml.lockWasGained();
            left.signal();
        }

        std::atomic<bool> entered { false }, gained { false };
        juce::WaitableEvent arrived, left;
    };

    XMessageThreadListener waiting;
    startService();
    service->deviceListeners.XaddListener (&waiting);
    ASSERT_TRUE (waiting.arrived.wait (10000));

    service->XstopService();
    service->deviceListeners.XremoveListener (&waiting);
    service->XstopClient();

    EXPECT_TRUE (waiting.left.wait (10000));
    EXPECT_FALSE (waiting.gained.load());
    EXPECT_TRUE (XNetworkThreadCleanupManager::XgetInstance()->XwaitUntilIdle (15000));
}

TEST_F (XPelmorRigTest, UDPTestsAreAnsweredAtMostOncePerSecondPerSource)
{
    const auto applicationMac = C_applicationMac.toStdString();

    // Three requests at once: one answer.
    devsim.pelmor ("udptest 1 " + applicationMac + " 3");
    ASSERT_TRUE (XrigWaitUntil ([&] { return devsim.pelmor ("udpanswers 1") != "0"; }));
    const auto first = devsim.pelmor ("udpanswers 1");
    juce::Thread::sleep (400);
    EXPECT_EQ (devsim.pelmor ("udpanswers 1"), first);

    // Another source is answered meanwhile; the first again a second later.
    devsim.pelmor ("udptest 2 " + applicationMac + " 1");
    EXPECT_TRUE (XrigWaitUntil ([&] { return devsim.pelmor ("udpanswers 2") == first; }));
    juce::Thread::sleep (700);
    devsim.pelmor ("udptest 1 " + applicationMac + " 1");
    EXPECT_TRUE (XrigWaitUntil ([&] { return std::stoi (devsim.pelmor ("udpanswers 1")) == 2 * std::stoi (first); }));

    // A device's answer to a test reaches the listeners.
    XPelmorStringMessage answer;
    answer.XinitializeMessage (PELMOR_COMMAND_RUN);
    auto add = [&] (const char* target, const juce::String& value)
    {
        answer.XaddSegment (PELMOR_COMMAND_RUN, (const unsigned char*) target, (juce::uint32) std::strlen (target),
                            (const unsigned char*) value.toRawUTF8(), (juce::uint32) value.getNumBytesAsUTF8());
    };
    add ("/Int/SrcMac", XDevsim::macText (3));
    add ("/Int/DestMac", C_applicationMac);
    add ("/Int/UdpTestResp", "1");
    devsim.pelmor ("rawudp 3 " + XrigHex (std::string ((const char*) answer.XgetMessageBuffer(), answer.XgetMessageLength())));
    EXPECT_TRUE (XrigWaitUntil ([&] { return ! devices.events ("udptest", XDevsim::deviceID (3)).empty(); }));
}

TEST_F (XPelmorRigManualStartTest, WithoutItsUDPPortTheServiceStillCommands)
{
    juce::DatagramSocket holder;
    ASSERT_TRUE (holder.bindToPort (XPelmorService::C_udpPort));

    service->XstartClient();
    EXPECT_FALSE (service->XstartService());
    service->deviceListeners.XaddListener (&devices);

    auto device = XDevsim::identity (0);
    EXPECT_TRUE (service->XsendDSPWrite (&device, "/Dsp/Gain/1", 7));
    EXPECT_EQ (devsim.pelmor ("value 0 /Dsp/Gain/1"), "7");

    // No heartbeat is heard.
    juce::Thread::sleep (1500);
    EXPECT_TRUE (devices.events ("heartbeat").empty());
}
