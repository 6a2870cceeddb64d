#include "../XPelmorProxyTestSupport.h"

#include <XMessagePump.h>

#include <base/identities/XHalvercottDeviceID.h>
#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/core/XProxyProcessorPool.h>
#include <proxy/halvercott/XHalvercottDSPDeviceProxy.h>

#include <base/utilities/XUtility.h>
#include <network/pelmor/service/XPelmorSegments.h>
#include <network/pelmor/service/XPelmorService.h>
#include <proxy/physical/XPhysicalDeviceManager.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
    using XPelmorDeviceProxyTestLetters = XProxyActionRecorder;

    std::unique_ptr<XPelmorDeviceProxy> xPelmorDeviceProxyTestMake (const juce::String& devicePassword = {})
    {
        auto* identity = new XPelmorDeviceID();
        identity->deviceID = 112394521950;
        identity->devicePassword = devicePassword;
        return std::make_unique<XPelmorDeviceProxy> (identity);
    }
}

//==============================================================================
TEST (XPelmorDeviceProxy, NetworkRecordAndAddressTextsAreTheDevicesBytes)
{
    XKavrelNetworkConfig config;
    const juce::uint8 ip[4] = { 192, 168, 1, 20 }, gateway[4] = { 192, 168, 1, 1 }, mask[4] = { 255, 255, 255, 0 }, dns[4] = { 10, 0, 0, 1 };
    std::memcpy (config.ipAddress, ip, 4);
    std::memcpy (config.gateway, gateway, 4);
    std::memcpy (config.subnetMask, mask, 4);
    std::memcpy (config.dnsServerAddress, dns, 4);
    config.dhcpOn = true;

    const std::array<juce::uint8, 17> expected { 0xC0, 0xA8, 0x01, 0x14,  0xC0, 0xA8, 0x01, 0x01,  0xFF, 0xFF, 0xFF, 0x00,
                                                 0x01,  0x0A, 0x00, 0x00, 0x01 };
    EXPECT_EQ (XPelmorDeviceProxy::XbuildNetworkConfigRecord (config), expected);

    config.dhcpOn = false;
    EXPECT_EQ (XPelmorDeviceProxy::XbuildNetworkConfigRecord (config)[12], 0);

    EXPECT_EQ (XPelmorDeviceProxy::XaddressToText (0xC0A80001u), "192.168.0.1");
    EXPECT_EQ (XPelmorDeviceProxy::XaddressToText (0xFFFFFFFFu), "255.255.255.255");
}

TEST (XPelmorDeviceProxy, TheFullVersionNamesBothBoardsWhoeverAsks)
{
    // The setup screens hold a device's proxy as the line's or the base
    // class: each asks the proxy the device has.
    auto proxy = xPelmorDeviceProxyTestMake();
    auto* identity = proxy->XgetPelmorDeviceID();
    ASSERT_NE (identity, nullptr);
    identity->deviceVersion = "4.2.7";
    identity->XsetDeviceMainBoardVersion ("2.3");

    const juce::String expected ("CPU (4.2.7) Main Board (2.3)");
    EXPECT_EQ (proxy->XgetDeviceFullVersionString(), expected);
    EXPECT_EQ (static_cast<XOstrevinDeviceProxy&> (*proxy).XgetDeviceFullVersionString(), expected);
    EXPECT_EQ (static_cast<XDeviceProxy&> (*proxy).XgetDeviceFullVersionString(), expected);

    // Another line's proxy without boards of its own shows the version alone.
    auto* other = new XHalvercottDeviceID();
    other->deviceVersion = "1.2.0";
    XHalvercottDSPDeviceProxy halvercott (other);
    EXPECT_EQ (static_cast<XDeviceProxy&> (halvercott).XgetDeviceFullVersionString(), juce::String ("1.2.0"));
}

TEST (XPelmorDeviceProxy, ValuesThatWouldBreakTheFrameAreRefusedBeforeSending)
{
    // (A juce::String cannot hold a zero byte; the check stands for texts
    // that reach it in other ways.)
    const juce::String refused[] = { ";/Dev/ClearData:1", "a:b", "line\r", "line\n" };

    for (auto& text : refused)
        EXPECT_FALSE (XPelmorDeviceProxy::XisSafePelmorValue (text)) << text;

    EXPECT_TRUE (XPelmorDeviceProxy::XisSafePelmorValue ("Lobby - Rack 2 (ä)"));

    XLogCapture log (XLOG_DEBUG);
    auto proxy = xPelmorDeviceProxyTestMake();
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_SET_NAME, juce::var (";/Dev/ClearData:1")));
    EXPECT_FALSE (proxy->xsetTimeZone (true, "Europe/Paris;/Dev/ClearData:1"));
    EXPECT_FALSE (proxy->xsetDevicePassword ("abc:"));

    EXPECT_TRUE (log.contains ("XPelmorDeviceProxy->xsetDeviceName: value refused"));
    EXPECT_TRUE (log.contains ("XPelmorDeviceProxy->xsetTimeZone: value refused"));
    // Nothing reached the service, and the refused password is not in the log.
    EXPECT_FALSE (log.contains ("XsendTCPStringCommand"));
    EXPECT_FALSE (log.contains ("abc:"));
}

TEST (XPelmorDeviceProxy, OnlineFlagReadyStatusAndLoginFollowTheirRules)
{
    XPelmorDeviceProxyTestLetters letters;
    auto proxy = xPelmorDeviceProxyTestMake ("secret");
    proxy->addActionListener (&letters);

    EXPECT_TRUE (proxy->XsetProxyOnlineStatus (true));
    EXPECT_FALSE (proxy->XsetProxyOnlineStatus (true));
    EXPECT_EQ (letters.drain(), juce::StringArray ({ "c" }));

    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_DEVICE_ONLINE));
    EXPECT_EQ (proxy->XgetReadyStatus(), (int) XDEVICE_READY);
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_DEVICE_ONLINE));
    EXPECT_EQ (letters.drain(), juce::StringArray ({ "b" }));

    EXPECT_FALSE (proxy->XloginToDevice ({}, false));
    EXPECT_FALSE (proxy->XisDevicePasswordValid());
    EXPECT_TRUE (proxy->XloginToDevice ({}, true));
    EXPECT_FALSE (proxy->XisDevicePasswordValid());
    EXPECT_TRUE (proxy->XloginToDevice ("secret", false));
    EXPECT_TRUE (proxy->XisDevicePasswordValid());
    EXPECT_EQ (proxy->XgetDeviceLocalPassword(), "secret");

    // A USB image of another kind is not this proxy's: true, nothing done.
    XKavrelFirmware::Ptr android (new XKavrelFirmware());
    android->firmwareType = XFIRMWARE_ANDROID_ZIP;
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_LOAD_USB_FIRMWARE, juce::var (android.get())));
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_SET_ETHERNET, juce::var (android.get())));

    // No device answers: the clock read still succeeds and changes nothing.
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_CLOCK));
    EXPECT_TRUE (proxy->XgetPelmorDeviceID()->deviceRealTimeClock.isEmpty());

    // A rejected clear still marks the device not ready.
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_CLEAR_USER_DATA));
    EXPECT_EQ (proxy->XgetReadyStatus(), (int) XDEVICE_LOADING);

    // No identity: the UDP test fails without sending.
    XPelmorDeviceProxy bare (nullptr);
    EXPECT_FALSE (bare.xperformUDPTest());
    EXPECT_EQ (bare.XgetUDPTestState(), 3);
    EXPECT_EQ (bare.XgetUDPTestResult(), -1);
    EXPECT_FALSE (bare.XloginToDevice ("x", true));

    proxy->removeActionListener (&letters);
    letters.drain();
}

TEST (XPelmorDeviceProxy, StatusWordRaisesLettersAndDrivesTheUpgradingFlag)
{
    XPelmorDeviceProxyTestLetters letters;
    auto proxy = xPelmorDeviceProxyTestMake();
    proxy->addActionListener (&letters);

    EXPECT_TRUE (proxy->XsetDeviceIDStatusFlag (0x40));
    EXPECT_TRUE (proxy->XisFirmwareUpgrading());
    EXPECT_FALSE (proxy->XsetDeviceIDStatusFlag (0x40));
    EXPECT_TRUE (proxy->XsetDeviceIDStatusFlag (0x100));
    EXPECT_FALSE (proxy->XisFirmwareUpgrading());
    EXPECT_EQ (letters.drain(), juce::StringArray ({ "e", "e" }));

    proxy->removeActionListener (&letters);
}

TEST (XPelmorDeviceProxy, UDPReplyDelaysFallIntoTheirBuckets)
{
    const std::pair<juce::int64, int> cases[] = { { -5, 0 }, { 1, 0 }, { 2, 1 }, { 3, 2 }, { 5, 3 }, { 6, 4 }, { 100, 8 },
                                                   { 101, 9 }, { 1000, 10 }, { 1001, 11 }, { 2000, 11 }, { 2001, 12 } };

    for (auto& c : cases)
        EXPECT_EQ (XPelmorDeviceProxy::XgetUDPDelayBucket (c.first), c.second) << c.first;
}

TEST (XPelmorDeviceProxy, FileReadRefusesEmptyPathsAndUnreachableDevices)
{
    XTestFolder folder;
    auto proxy = xPelmorDeviceProxyTestMake();
    const auto target = folder.file ("runtime.log");

    EXPECT_FALSE (proxy->xreadDeviceFileToLocalFile ({}, target.getFullPathName(), false));
    EXPECT_FALSE (proxy->xreadDeviceFileToLocalFile (XPelmorDeviceProxy::C_logfileFileName, {}, false));
    EXPECT_FALSE (proxy->xreadDeviceFileToLocalFile (XPelmorDeviceProxy::C_logfileFileName, "relative.log", false));
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_COPY_DIAGNOSTIC_FILE, juce::var (target.getFullPathName())));
    EXPECT_FALSE (target.exists());
}

//==============================================================================
TEST_F (XPelmorProxyTest, HeartBeatWindowsAndRefreshFollowTheMonotonicClock)
{
    auto* manager = XPelmorDeviceProxyManager::XgetInstance();
    constexpr juce::uint64 id = 112394521950;
    bool tooSoon = false, unknown = false, refresh = false;

    manager->XDeviceHeartBeatReceivedAt (id, 100000, tooSoon, unknown, refresh);
    EXPECT_FALSE (tooSoon);
    EXPECT_TRUE (unknown);
    EXPECT_TRUE (refresh);

    manager->XDeviceHeartBeatReceivedAt (id, 100099, tooSoon, unknown, refresh);
    EXPECT_TRUE (tooSoon);

    // First heartbeat of a new device: a proxy with the heartbeat's values,
    // nameless and offline, its MAC the id's six bytes.
    manager->XNewDeviceHeartBeatReceived (id, "PELMOR_BRASK", "198.18.0.10", "198.18.0.1", "255.255.255.0", false);
    auto* proxy = manager->XgetPelmorDeviceProxy (id);
    ASSERT_NE (proxy, nullptr);
    EXPECT_NE (dynamic_cast<XPelmorDSPDeviceProxy*> (proxy), nullptr);
    EXPECT_FALSE (proxy->XisDeviceOnline());
    EXPECT_TRUE (proxy->XgetDeviceName().isEmpty());
    EXPECT_EQ (XUtility::XconvertMacAddressToString (proxy->XgetDeviceMacAddress()).toUpperCase(), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ (proxy->XgetDeviceID()->deviceBroadcastText, "198.18.0.255");
    EXPECT_FALSE (proxy->XgetDeviceID()->deviceDHCP);

    manager->XDeviceHeartBeatReceivedAt (id, 100100, tooSoon, unknown, refresh);
    EXPECT_FALSE (tooSoon);
    EXPECT_FALSE (unknown);
    EXPECT_TRUE (refresh);    // first heartbeat after the proxy was made

    manager->XDeviceHeartBeatReceivedAt (id, 101100, tooSoon, unknown, refresh);
    EXPECT_FALSE (refresh);
    manager->XDeviceHeartBeatReceivedAt (id, 110101, tooSoon, unknown, refresh);
    EXPECT_TRUE (refresh);    // 10001 ms after the last refresh

    manager->XDeviceHeartBeatReceivedAt (id, 107101, tooSoon, unknown, refresh);
    EXPECT_TRUE (tooSoon);    // 3 s "older"
    manager->XDeviceHeartBeatReceivedAt (id, 104101, tooSoon, unknown, refresh);
    EXPECT_FALSE (tooSoon);   // 6 s older
}

TEST_F (XPelmorProxyTest, AQuietHeartBeatIsTakenOnlyWhenItChangesNothingAndKeepsTheDeviceOnline)
{
    auto* manager = XPelmorDeviceProxyManager::XgetInstance();
    constexpr juce::uint64 id = 112394521950;
    bool tooSoon = false, unknown = false, refresh = false;
    XScopedSettings settings;
    XSystemSetting::XgetSettings().offlineTolerance = 3;

    EXPECT_FALSE (manager->XDeviceHeartBeatQuietAt (id, 100000, 0)) << "an unknown device";

    manager->XNewDeviceHeartBeatReceived (id, "PELMOR_BRASK", "198.18.0.10", "198.18.0.1", "255.255.255.0", false);
    auto* proxy = manager->XgetPelmorDeviceProxy (id);
    ASSERT_NE (proxy, nullptr);
    EXPECT_FALSE (manager->XDeviceHeartBeatQuietAt (id, 100000, 0)) << "an offline device";

    // Declined takes changed nothing: the full handling still finds the
    // heartbeat in time and the refresh due.
    manager->XDeviceHeartBeatReceivedAt (id, 100000, tooSoon, unknown, refresh);
    EXPECT_FALSE (tooSoon);
    EXPECT_TRUE (refresh);
    manager->XupdateDeviceOnlineCount (id, 4);
    ASSERT_TRUE (proxy->XisDeviceOnline());

    // Taken only when the device is online with the same status and wants no refresh.
    const struct { juce::int64 at; unsigned int status; bool taken; } beats[] = {
        { 101000, 5, false },    // another status: the full handling shows it
        { 101000, 4, true },
        { 101050, 4, true },     // a repeat within the window, passed over
        { 102000, 4, true },
        { 110001, 4, false },    // the refresh is due
    };

    for (const auto& beat : beats)
    {
        proxy->XtimerCallback();
        proxy->XtimerCallback();
        ASSERT_EQ (proxy->XgetOnlineCountdown(), 1) << beat.at;
        EXPECT_EQ (manager->XDeviceHeartBeatQuietAt (id, beat.at, beat.status), beat.taken) << beat.at;
        EXPECT_EQ (proxy->XgetOnlineCountdown(), beat.taken ? 3 : 1) << "a quiet heartbeat refills the countdown, a declined one leaves it; " << beat.at;
        EXPECT_EQ (proxy->XgetDeviceID()->deviceStatusFlag, 4u);

        if (! beat.taken)
            manager->XupdateDeviceOnlineCount (id, 4);
    }

    // A taken heartbeat moves the window as the full handling would.
    manager->XDeviceHeartBeatReceivedAt (id, 102099, tooSoon, unknown, refresh);
    EXPECT_TRUE (tooSoon);
    manager->XDeviceHeartBeatReceivedAt (id, 110001, tooSoon, unknown, refresh);
    EXPECT_FALSE (tooSoon);
    EXPECT_TRUE (refresh);

    // Silence: offline at the fourth tick after the last heartbeat, quiet or not.
    EXPECT_TRUE (manager->XDeviceHeartBeatQuietAt (id, 111001, 4));

    for (int tick = 1; tick <= 3; ++tick)
    {
        proxy->XtimerCallback();
        EXPECT_TRUE (proxy->XisDeviceOnline()) << tick;
    }

    proxy->XtimerCallback();
    EXPECT_FALSE (proxy->XisDeviceOnline());
    EXPECT_FALSE (manager->XDeviceHeartBeatQuietAt (id, 112001, 4)) << "coming back online is no quiet heartbeat";
    EXPECT_FALSE (proxy->XisDeviceOnline());

    // The online checks the device's coming online queued end before the
    // settings they log through go.
    XProxyProcessorPool::XdeleteInstance();
}

TEST_F (XPelmorProxyTest, HeartBeatsHandledAtOnceAreAcceptedOnceAndSurviveRemovals)
{
    // The service hands every datagram to a thread of its own: copies of one
    // heartbeat and the heartbeats of many devices meet in the manager, and
    // the user may remove an offline device meanwhile.
    auto* manager = XPelmorDeviceProxyManager::XgetInstance();
    constexpr int devices = 40, rounds = 10, threads = 8;
    constexpr juce::uint64 firstId = 0x024B56200000ull;

    for (int d = 0; d < devices; ++d)
        manager->XNewDeviceHeartBeatReceived (firstId + (juce::uint64) d, "PELMOR_BRASK",
                                              "198.18.1." + juce::String (10 + d), "198.18.1.1", "255.255.255.0", false);

    ASSERT_EQ (manager->XgetNumDeviceProxies(), devices);
    std::atomic<int> accepted[rounds][devices] {}, refreshes[devices] {}, unknowns[devices] {};

    for (int round = 0; round < rounds; ++round)
    {
        std::vector<std::thread> beating;

        for (int t = 0; t < threads; ++t)
        {
            beating.emplace_back ([&, round, t]
            {
                for (int i = 0; i < devices; ++i)
                {
                    const int d = (i + t * 5) % devices;
                    bool tooSoon = false, unknown = false, refresh = false;
                    manager->XDeviceHeartBeatReceivedAt (firstId + (juce::uint64) d, 200000 + round * 100, tooSoon, unknown, refresh);

                    if (! tooSoon)
                    {
                        ++accepted[round][d];
                        refreshes[d] += refresh ? 1 : 0;
                        unknowns[d] += unknown ? 1 : 0;
                    }

                    // The even devices stay offline, to be removable.
                    if (d % 2 != 0)
                        manager->XupdateDeviceOnlineCount (firstId + (juce::uint64) d, 0);
                }
            });
        }

        // In the last round every other device goes while its heartbeats are handled.
        if (round == rounds - 1)
            beating.emplace_back ([&]
            {
                for (int d = 0; d < devices; d += 2)
                    EXPECT_TRUE (manager->XremoveOfflineProxy (firstId + (juce::uint64) d));
            });

        for (auto& thread : beating)
            thread.join();
    }

    for (int d = 0; d < devices; ++d)
    {
        for (int round = 0; round < rounds; ++round)
            EXPECT_EQ (accepted[round][d].load(), 1) << "device " << d << " round " << round;

        // Due once: the first heartbeat after the proxy was made; the rounds
        // span less than 10001 ms. A removed device's last heartbeat may come
        // after its removal: then it is a device unknown again, due for the
        // information that makes its proxy.
        EXPECT_LE (unknowns[d].load(), d % 2 == 0 ? 1 : 0) << "device " << d;
        EXPECT_EQ (refreshes[d].load(), 1 + unknowns[d].load()) << "device " << d;
        auto* proxy = manager->XgetDeviceProxy (firstId + (juce::uint64) d);
        EXPECT_EQ (proxy == nullptr, d % 2 == 0) << "device " << d;
        EXPECT_EQ (proxy != nullptr && proxy->XisDeviceOnline(), d % 2 != 0) << "device " << d;
    }

    EXPECT_EQ (manager->XgetNumDeviceProxies(), devices / 2);
}

TEST_F (XPelmorProxyTest, AFirstHeartBeatHandledLateLeavesTheProxyAsTheInformationFilledIt)
{
    // The service handles each datagram on a thread of its own: two
    // heartbeats of a new device may both find no proxy, and the second one
    // is handled once the first has made the proxy and the device's
    // information has given it its ports, name and password.
    XScopedSettings settings;
    auto* manager = XPelmorDeviceProxyManager::XgetInstance();
    constexpr int devices = 24, threads = 6;
    constexpr juce::uint64 firstId = 0x024B56300000ull;

    auto informed = [] (juce::uint64 id)
    {
        auto identity = brask (id, "Brask " + juce::String ((int) (id & 0xFF)));
        identity.deviceControlPort = 19150;
        identity.deviceUpdatePort = 19151;
        identity.devicePassword = "DEVSIM";
        return identity;
    };

    auto heartBeat = [manager] (juce::uint64 id)
    {
        manager->XNewDeviceHeartBeatReceived (id, "PELMOR_BRASK", "198.18.0.10", "198.18.0.1", "255.255.255.0", false);
    };

    auto expectInformed = [manager] (juce::uint64 id, bool online)
    {
        auto* proxy = manager->XgetPelmorDeviceProxy (id);
        ASSERT_NE (proxy, nullptr) << id;
        const auto address = proxy->XgetPelmorDeviceID()->XgetAddress();
        EXPECT_EQ (address.controlPort, 19150) << id;
        EXPECT_EQ (proxy->XgetPelmorDeviceID()->deviceUpdatePort, 19151) << id;
        EXPECT_EQ (proxy->XgetDeviceName(), "Brask " + juce::String ((int) (id & 0xFF))) << id;
        EXPECT_TRUE (proxy->XisDeviceHasPassword()) << id;
        EXPECT_EQ (proxy->XisDeviceOnline(), online) << id;
    };

    // One after the other: the late heartbeat changes nothing, and the
    // device stays online.
    heartBeat (firstId);
    auto identity = informed (firstId);
    manager->XDeviceInfoReceived (firstId, &identity, false, false);
    manager->XupdateDeviceOnlineCount (firstId, 4);
    auto* proxy = manager->XgetPelmorDeviceProxy (firstId);
    heartBeat (firstId);
    EXPECT_EQ (manager->XgetPelmorDeviceProxy (firstId), proxy);
    expectInformed (firstId, true);

    // At once: heartbeats on several threads while the information comes;
    // the proxies are told to their listeners under the message-manager lock,
    // which this thread hands out meanwhile.
    std::vector<std::thread> beating;
    std::atomic<int> done { 0 };

    for (int t = 0; t < threads; ++t)
        beating.emplace_back ([&, t]
        {
            for (int i = 0; i < devices; ++i)
            {
                const auto id = firstId + 1 + (juce::uint64) ((i + t * 5) % devices);

                if (t == 0)
                {
                    auto full = informed (id);
                    manager->XDeviceInfoReceived (id, &full, false, false);
                }
                else
                {
                    heartBeat (id);
                }
            }

            ++done;
        });

    EXPECT_TRUE (XrunMessagesUntil ([&] { return done.load() == threads; }));

    for (auto& thread : beating)
        thread.join();

    for (int d = 1; d <= devices; ++d)
        expectInformed (firstId + (juce::uint64) d, false);

    // The online check the first device's coming online queued ends before
    // the settings it logs through go.
    XProxyProcessorPool::XdeleteInstance();
}

TEST_F (XPelmorProxyTest, InformationMakesUpdatesAndReplacesProxies)
{
    struct Recorder : public XProxyListener
    {
        void XproxyAddedHandler (XDeviceProxy* p) override    { events.add ("added " + p->XgetDeviceName()); }
        void XproxyRemovedHandler (XDeviceProxy* p) override  { events.add ("removed " + p->XgetDeviceName()); }
        void XproxyUpdatedHandler (XDeviceProxy* p) override  { events.add ("updated " + p->XgetDeviceName()); }
        juce::StringArray events;
    } recorder;

    XLogCapture log (XLOG_DEBUG);
    auto* manager = XPelmorDeviceProxyManager::XgetInstance();
    manager->XgetAddedProxyListeners().XaddListener (&recorder);
    manager->XgetRemovedProxyListeners().XaddListener (&recorder);
    constexpr juce::uint64 id = 0x001A2B3C4D5E;

    auto unknown = brask (id, "Mystery");
    unknown.deviceModelName = "NO_SUCH_MODEL";
    manager->XDeviceInfoReceived (id, &unknown, true, false);
    EXPECT_TRUE (log.contains ("XPelmorDeviceProxyManager::XDeviceInfoReceived: Unknown device model proxy object NOT created! "
                               "Device Name=\"Mystery\" device Model \"NO_SUCH_MODEL\""));
    EXPECT_EQ (manager->XgetDeviceProxy (id), nullptr);

    auto identity = brask (id, "Brask 1");
    identity.deviceCardType[0] = 1;
    identity.deviceCardType[1] = 1;
    manager->XDeviceInfoReceived (id, &identity, false, true);
    auto* proxy = manager->XgetPelmorDeviceProxy (id);
    ASSERT_NE (proxy, nullptr);
    EXPECT_TRUE (manager->XisRemoteDevice (id));
    EXPECT_EQ (proxy->XgetOnlineToleranceExtra(), 10);
    EXPECT_EQ (proxy->XgetPelmorDeviceID()->deviceCardID[0], 600100);

    // Two identical cards count twice.
    int total = 0;

    for (int kind = 0; kind < XPelmorDeviceProxy::C_ioKinds; ++kind)
        for (int behaviour = 0; behaviour < XPelmorDeviceProxy::C_ioBehaviours; ++behaviour)
            total += proxy->XgetNumIOPoints (kind, behaviour);

    EXPECT_EQ (total, 8);   // 4 + 4 inputs of CARD_AIN4_MIC

    identity.deviceName = "Brask 1b";
    manager->XDeviceInfoReceived (id, &identity, true, false);
    EXPECT_EQ (manager->XgetPelmorDeviceProxy (id), proxy);
    EXPECT_TRUE (proxy->XisDeviceOnline());
    EXPECT_FALSE (manager->XisRemoteDevice (id));

    // An online device that reports another model keeps its proxy.
    auto other = brask (id, "Brask 1b");
    other.deviceModelName = "PELMOR_TOLK";
    manager->XDeviceInfoReceived (id, &other, true, false);
    EXPECT_EQ (manager->XgetPelmorDeviceProxy (id), proxy);

    // Offline and another model: a new proxy.
    proxy->XsetDeviceOnlineStatus (false);
    manager->XDeviceInfoReceived (id, &identity, false, false);
    EXPECT_NE (manager->XgetPelmorDeviceProxy (id), nullptr);

    EXPECT_EQ (recorder.events, juce::StringArray ({ "added Brask 1", "updated Brask 1b", "updated Brask 1b",
                                                     "removed Brask 1b", "added Brask 1b" }));

    EXPECT_FALSE (manager->XremoveOfflineProxy (0x42));
    EXPECT_TRUE (manager->XremoveOfflineProxy (id));
    EXPECT_EQ (manager->XgetDeviceProxy (id), nullptr);
    manager->xremoveDeviceProxy ((juce::int64) id);
    EXPECT_TRUE (log.contains ("XPelmorDeviceProxyManager::XremoveOfflineProxy: Device Not found! Device ID:66"));

    manager->XgetAddedProxyListeners().XremoveListener (&recorder);
    manager->XgetRemovedProxyListeners().XremoveListener (&recorder);
}

TEST_F (XPelmorProxyTest, ARepeatedReportOfADeviceWithCardsChangesNothingAndANewCardIsAChange)
{
    auto* manager = XPelmorDeviceProxyManager::XgetInstance();
    constexpr juce::uint64 id = 0x001A2B3C4D60;

    auto report = [] (int secondCard)
    {
        auto identity = brask (id);
        identity.deviceCardType[0] = 1;
        identity.deviceCardType[1] = secondCard;
        return identity;
    };

    auto first = report (1);
    manager->XDeviceInfoReceived (id, &first, false, false);
    auto* proxy = manager->XgetPelmorDeviceProxy (id);
    ASSERT_NE (proxy, nullptr);

    XPelmorDeviceProxyTestLetters letters;
    proxy->addActionListener (&letters);

    // The device says the same again, as each of its reports does.
    auto again = report (1);
    EXPECT_FALSE (proxy->XcheckAndUpdateDeviceID (&again));
    manager->XDeviceInfoReceived (id, &again, false, false);
    EXPECT_EQ (letters.drain().joinIntoString (" "), "");

    auto swapped = report (0);
    EXPECT_TRUE (proxy->XcheckAndUpdateDeviceID (&swapped));
    EXPECT_EQ (letters.count ("k"), 1);
    EXPECT_EQ (proxy->XgetPelmorDeviceID()->deviceCardID[0], 600100);
    EXPECT_EQ (proxy->XgetPelmorDeviceID()->deviceCardID[1], 0);

    proxy->removeActionListener (&letters);
}

TEST_F (XPelmorProxyTest, FailedRequestsAndUDPRepliesUpdateTheProxy)
{
    XPelmorDeviceProxyTestLetters letters;
    auto* manager = XPelmorDeviceProxyManager::XgetInstance();
    constexpr juce::uint64 id = 0x001A2B3C4D5E;
    auto identity = brask (id);
    identity.deviceDHCP = false;
    const juce::uint8 gateway[4] = { 198, 18, 0, 1 }, mask[4] = { 255, 255, 255, 0 };
    std::memcpy (identity.deviceGateway, gateway, 4);
    std::memcpy (identity.deviceSubnetMask, mask, 4);
    manager->XDeviceInfoReceived (id, &identity, false, false);
    auto* proxy = manager->XgetPelmorDeviceProxy (id);
    ASSERT_NE (proxy, nullptr);
    letters.drain();
    proxy->addActionListener (&letters);

    manager->XUpdateDeviceIPConfigAfterFailed (id, "198.18.0.10", "198.18.0.1", "255.255.255.0", false);
    manager->XUpdateDeviceIPConfigAfterFailed (id, "198.18.0.10", "198.18.0.1", "255.255.255.0", false);
    EXPECT_EQ (letters.drain(), juce::StringArray ({ "b" }));

    manager->XUpdateDeviceIPConfigAfterFailed (id, "198.18.0.20", "198.18.0.1", "255.255.255.0", false);
    EXPECT_EQ (letters.drain(), juce::StringArray ({ "a" }));
    EXPECT_EQ (proxy->XgetDeviceIPAddressString(), "198.18.0.20");

    proxy->XsetUDPTestContinuous (true);
    proxy->XsetUDPTestSendTime (50000);
    manager->XDeviceUDPTestResultReceivedAt (id, 52000);   // no probe outstanding
    proxy->XsetUDPTestProbeAge (1);
    manager->XDeviceUDPTestResultReceivedAt (id, 52000);
    proxy->XsetUDPTestProbeAge (1);
    manager->XDeviceUDPTestResultReceivedAt (id, 52001);
    EXPECT_EQ (proxy->XgetUDPTestReplies(), 2);
    EXPECT_EQ (proxy->XgetUDPTestDelayCount (11), 1);
    EXPECT_EQ (proxy->XgetUDPTestDelayCount (12), 1);
    EXPECT_EQ (letters.drain(), juce::StringArray ({ "h", "h" }));

    proxy->removeActionListener (&letters);
}

TEST_F (XPelmorProxyTest, APelmorDefinitionTakesThePelmorPathWhateverTheCallersTypes)
{
    // The recovery and the Ostrevin manager hand definitions over as plain
    // object definitions through the base class: the wall plate must still
    // learn its model's features and default design.
    auto* identity = new XPelmorDeviceID();
    identity->deviceID = 0x001A2B3C4D70;
    identity->deviceModelName = "ZNB-IO-BT";
    XPelmorZNBIODeviceProxy plate (identity);
    XOstrevinDeviceProxy& asBase = plate;
    auto* definition = const_cast<XObjectDefinition*> (XDefinitionLibraryManager::XgetDefinition ("ZNB-IO-BT"));
    ASSERT_NE (dynamic_cast<XPelmorDeviceDefinition*> (definition), nullptr);

    asBase.XsetDeviceDefinitionCache (definition);
    EXPECT_TRUE (plate.XhasBluetooth());
    EXPECT_EQ (plate.XgetDefaultNetlistHash().length(), 32);
    EXPECT_EQ (asBase.XgetDeviceDefinitionCache(), definition);

    // Any other definition still reaches the base unchanged.
    auto* ostrevin = const_cast<XObjectDefinition*> (XDefinitionLibraryManager::XgetDefinition ("QEV-OSTREVIN-0808"));
    ASSERT_NE (ostrevin, nullptr);
    asBase.XsetDeviceDefinitionCache (ostrevin);
    EXPECT_EQ (asBase.XgetDeviceDefinitionCache(), ostrevin);
}

TEST_F (XPelmorProxyTest, ModelsGetTheirOwnProxyClassesAndAnotherLinesClassIsRefusedWhole)
{
    XLogCapture log (XLOG_DEBUG);
    auto* manager = XPelmorDeviceProxyManager::XgetInstance();

    // A wall plate gets the wall-plate proxy with its model's features.
    constexpr juce::uint64 plateId = 0x001A2B3C4D60;
    auto plate = brask (plateId, "Plate 1");
    plate.deviceModelName = "ZNB-IO-BT";
    manager->XDeviceInfoReceived (plateId, &plate, false, false);
    auto* wallPlate = dynamic_cast<XPelmorZNBIODeviceProxy*> (manager->XgetDeviceProxy (plateId));
    ASSERT_NE (wallPlate, nullptr);
    EXPECT_TRUE (wallPlate->XhasBluetooth());
    EXPECT_EQ (wallPlate->XgetDefaultNetlistHash().length(), 32);

    // A Halvercott model answers this line's discovery but goes to its own
    // manager, which makes its proxy and takes it online: the online check
    // runs its three attempts (no device answers on the loopback here).
    XHalvercottDSPDeviceProxy::C_onlineRetryPauseMs = 1;
    constexpr juce::uint64 otherId = 0x001A2B3C4D61;
    auto other = brask (otherId, "DSP 1");
    other.deviceModelName = "HALVERCOTT_DSP";
    const juce::uint8 loopback[4] = { 127, 0, 0, 1 };
    other.XsetDeviceIP (loopback);

    // Its heartbeats name no device.
    auto beat = other;
    beat.deviceName = {};

    for (int heard = 0; heard < 2; ++heard)
        manager->XDeviceInfoReceived (otherId, &beat, false, false);

    EXPECT_FALSE (log.contains ("NOT created"));
    EXPECT_EQ (manager->XgetDeviceProxy (otherId), nullptr);
    auto* halvercott = dynamic_cast<XHalvercottDSPDeviceProxy*> (XHalvercottDeviceProxyManager::XgetInstance()->XgetDeviceProxy (otherId));
    ASSERT_NE (halvercott, nullptr);
    EXPECT_TRUE (halvercott->XisDeviceOnline());
    EXPECT_NE (dynamic_cast<XHalvercottDeviceID*> (halvercott->XgetDeviceID()), nullptr);
    EXPECT_EQ (halvercott->XgetDeviceName(), juce::String());

    // Its answer to the information request names it, though its proxy is
    // kept already; a heartbeat after it takes the name no more.
    manager->XDeviceInfoReceived (otherId, &other, true, false);
    EXPECT_EQ (XHalvercottDeviceProxyManager::XgetInstance()->XgetDeviceProxy (otherId), halvercott);
    EXPECT_EQ (halvercott->XgetDeviceName(), juce::String ("DSP 1"));
    EXPECT_TRUE (halvercott->XisDeviceOnline());
    manager->XDeviceInfoReceived (otherId, &beat, false, false);
    EXPECT_EQ (halvercott->XgetDeviceName(), juce::String ("DSP 1"));

    // Its heartbeats on this line find it known: its information is asked
    // for as seldom as a known device's, not at every beat, and each beat
    // reaches its proxy.
    bool tooSoon = false, unknown = true, refresh = true;
    manager->XDeviceHeartBeatReceivedAt (otherId, 500000, tooSoon, unknown, refresh);
    EXPECT_FALSE (unknown);
    manager->XDeviceHeartBeatReceivedAt (otherId, 501000, tooSoon, unknown, refresh);
    EXPECT_FALSE (tooSoon);
    EXPECT_FALSE (unknown);
    EXPECT_FALSE (refresh) << "one second after the last request";
    manager->XDeviceHeartBeatReceivedAt (otherId, 500000 + XPelmorDeviceProxyManager::C_refreshIntervalMs, tooSoon, unknown, refresh);
    EXPECT_TRUE (refresh);
    manager->XupdateDeviceOnlineCount (otherId, 0x5);
    EXPECT_EQ (halvercott->XgetDeviceID()->deviceStatusFlag, 0x5u);

    const auto failedAll = "XHalvercottDSPDeviceProxy->XperformRemoteCommand: Online Full Read action failed after all retry.";
    const auto until = juce::Time::getMillisecondCounter() + 20000;

    while (! log.contains (failedAll) && juce::Time::getMillisecondCounter() < until)
        juce::Thread::sleep (10);

    ASSERT_TRUE (log.contains (failedAll)) << log.text();
    const auto lines = juce::StringArray::fromLines (log.text());
    int attempts = 0;

    for (const auto& line : lines)
        attempts += line.contains ("error reading control list from device") ? 1 : 0;

    EXPECT_EQ (attempts, 3);
    XHalvercottDSPDeviceProxy::C_onlineRetryPauseMs = 5000;
}

//==============================================================================
TEST (XPelmorWallPlateState, RepliesAndValueTextsReadAsTheDeviceMeansThem)
{
    const juce::StringArray targets { "/CPU/BT/Enable", "/CPU/BT/LED", "/CPU/BT/PIN" };
    XPelmorNumericMessage reply;
    ASSERT_TRUE (reply.XinitializeMessage (PELMOR_COMMAND_OK));
    ASSERT_TRUE (XPelmorSegments::XaddText (reply, PELMOR_COMMAND_OK, "/CPU/BT/Enable", "0"));
    ASSERT_TRUE (XPelmorSegments::XaddText (reply, PELMOR_COMMAND_OK, "/Other", "5"));
    ASSERT_TRUE (XPelmorSegments::XaddText (reply, PELMOR_COMMAND_OK, "/CPU/BT/Enable", "1"));
    ASSERT_TRUE (XPelmorSegments::XaddText (reply, PELMOR_COMMAND_OK, "/CPU/BT/LED", "01"));
    ASSERT_TRUE (XPelmorSegments::XaddEmpty (reply, PELMOR_COMMAND_OK, "/CPU/BT/PIN"));

    // The last of a target counts, another target is skipped, no value is empty.
    juce::StringArray values;
    XPelmorService::XdecodeValueReply (reply.XgetMessageBuffer(), reply.XgetMessageLength(), PELMOR_COMMAND_GET, targets, values);
    EXPECT_EQ (values, juce::StringArray ({ "1", "01", "" }));

    // A reply that cannot be read leaves every value empty.
    const unsigned char garbage[] = { 'O', 'k', ' ', ':' };
    XPelmorService::XdecodeValueReply (garbage, sizeof (garbage), PELMOR_COMMAND_GET_STR, targets, values);
    EXPECT_EQ (values, juce::StringArray ({ "", "", "" }));

    struct Case { const char* text; bool flag; int number; bool nonZero; };
    const Case cases[] = {
        { "1", true, 1, true }, { "01", false, 1, true }, { "true", false, 0, false }, { "2", false, 2, true },
        { "0", false, 0, false }, { "-12dB", false, -12, true }, { "+7", false, 7, true }, { "", false, 0, false },
        { " 5", false, 0, false }, { "99999999999", false, 2147483647, true }, { "-99999999999", false, -2147483647 - 1, true },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (XPelmorZNBIODeviceProxy::XdecodeStateFlag (c.text), c.flag) << c.text;
        EXPECT_EQ (XPelmorZNBIODeviceProxy::XdecodeStateNumber (c.text), c.number) << c.text;
        EXPECT_EQ (XPelmorZNBIODeviceProxy::XdecodeStateNonZero (c.text), c.nonZero) << c.text;
    }
}
