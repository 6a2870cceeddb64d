#include "XDanteLayerRig.h"
#include "XDanteProxyTestRecorders.h"

#include <KavrelTestSupport.h>
#include <proxy/core/XDeviceProxyManager.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
    /** The rig with the real proxy manager listening, on this thread as the
        message thread. */
    class XDanteProxyRigTest : public ::testing::Test, public XDanteLayerRig
    {
    protected:
        void SetUp() override
        {
            manager = announcements.freshManager();
            XDanteBase::XgetInstance()->XaddNetworkListener (manager);
        }

        void TearDown() override
        {
            for (auto& held : listened)
                if (auto* p = manager->XfindDeviceProxy (held))
                    p->removeActionListener (&letters);

            stopLayer();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            XDanteDeviceProxyManager::XdeleteInstance();
            log.reset();
        }

        std::unique_ptr<XLogCapture> log;

        /** Waits while the message loop runs. */
        template <typename Condition>
        static bool pumpUntil (Condition condition, double seconds)   { return XdanteProxyPumpUntil (condition, seconds); }

        XDanteDeviceProxy* follow (const juce::String& name)
        {
            auto* p = manager->XfindDeviceProxy (name);

            if (p != nullptr)
            {
                p->addActionListener (&letters);
                listened.add (name);
            }

            return p;
        }

        bool lettersHave (const juce::String& letter) const   { return letters.letters.contains (letter); }

        /** Devices found, reported and announced. */
        void bringUp (int count, int channels, int profile = 0)
        {
            // Made before the layer's threads log, and ended after they stop:
            // the capture swaps the settings they read.
            log = std::make_unique<XLogCapture> (XLOG_DEBUG);
            addDevices (count, channels, true, profile);
            ASSERT_TRUE (startStandIn());
            ASSERT_TRUE (startLayer());
            ASSERT_TRUE (pumpUntil ([&] { return records() == count; }, 20)) << records();

            // The stand-in passes a device's status on only to a client
            // registered for remote statuses, and it answers the layer's
            // registrations in the order they were sent, the global
            // subscription last: its answer tells that all of them took
            // effect. The connection alone does not, and on a loaded machine
            // the first device's statuses then came before the registrations
            // and were dropped, its interfaces with them.
            ASSERT_TRUE (pumpUntil ([&] { return log->contains ("Conmon Global status registration successful."); }, 10));

            for (int i = 1; i <= count; ++i)
                sendStatus (i);

            ASSERT_TRUE (pumpUntil ([&]
            {
                if (announcements.added.size() < count)
                    return false;

                for (int i = 1; i <= count; ++i)
                {
                    auto* p = manager->XfindDeviceProxy (deviceName (i));

                    if (p == nullptr || p->XgetDanteReceiveChannelName (channels - 1).isEmpty() || ! p->XisOnline())
                        return false;
                }

                return true;
            }, 40)) << announcements.added.size() << " announced";
        }

        XDanteDeviceProxyManager* manager = nullptr;
        XDanteProxyTestAnnouncements announcements;
        XDanteProxyTestLetters letters;
        juce::StringArray listened;
    };
}

//==============================================================================
TEST_F (XDanteProxyRigTest, EveryDeviceIsAnnouncedOnceWithItsStateAndLeavesOffline)
{
    constexpr int count = 8;
    bringUp (count, 4);

    for (int i = 1; i <= count; ++i)
    {
        const juce::String name (deviceName (i));
        auto* p = manager->XfindDeviceProxy (name);
        ASSERT_NE (p, nullptr) << name;
        auto* id = p->XgetDanteIdentity();
        EXPECT_EQ (id->deviceID, (juce::uint64) 0x020000000000LL + (juce::uint64) i) << name;
        EXPECT_EQ (manager->XgetDeviceProxy (id->deviceID), p);
        EXPECT_EQ (id->danteVendor, "Kavrel") << name;
        EXPECT_EQ (p->XgetDanteNumOfInput(), 4);
        EXPECT_EQ (p->XgetDanteNumOfOutput(), 4);
        EXPECT_EQ (p->XgetDanteNumOfInterface(), 1);
        EXPECT_EQ (p->XgetDeviceMacAddress()[5], (juce::uint8) i);
        EXPECT_EQ (p->XgetDeviceIPAddress()[0], 127);
        EXPECT_EQ (id->danteSRate, 48000u);
        EXPECT_EQ (p->XgetDanteClockServoState(), 4);
        EXPECT_TRUE (p->XgetDanteTransmitChannelName (0).isNotEmpty());
        EXPECT_EQ (p->XgetDeviceOnlineStatus(), 1);
    }

    EXPECT_EQ (manager->XgetNumProvisionalProxies(), 0);
    pumpUntil ([] { return false; }, 1.0);
    EXPECT_EQ (announcements.added.size(), count) << "each device once";

    // A goodbye takes the device offline; the user's removal then drops it.
    dns.withdraw ("_netaudio-arc._udp.", deviceName (count), if_nametoindex ("lo"));
    dns.withdraw ("_netaudio-cmc._udp.", deviceName (count), if_nametoindex ("lo"));
    auto* leaving = manager->XfindDeviceProxy (deviceName (count));
    ASSERT_TRUE (pumpUntil ([&] { return ! leaving->XisOnline(); }, 15));
    const auto leavingId = leaving->XgetDeviceID()->deviceID;
    EXPECT_TRUE (manager->XremoveOfflineProxy (leavingId));
    EXPECT_EQ (announcements.removed, juce::StringArray ({ juce::String (deviceName (count)) }));
}

TEST_F (XDanteProxyRigTest, ChannelCommandsReachTheDeviceAndComeBackConfirmedOrReverted)
{
    bringUp (2, 4);
    auto* desk = follow ("dante-01");
    auto* stage = manager->XfindDeviceProxy ("dante-02");
    ASSERT_NE (desk, nullptr);
    ASSERT_NE (stage, nullptr);
    const auto source = stage->XgetDanteTransmitChannelName (1);
    const auto wanted = (source + "@dante-02").toStdString();
    auto at = [&] (auto f) { return sims[0]->with (f); };

    // Subscribe from the message thread: devsim holds it, the change notice
    // brings it back, the proxy confirms it.
    desk->XconfigConnectDeviceReceiveChannel (2, "dante-02", source);
    ASSERT_TRUE (pumpUntil ([&] { return at ([] (XDevsimDanteRouter& r) { return r.subscription (3); }) == wanted; }, 10));
    relay ("dante-01", XDanteStatusBody::change (0x0102));
    EXPECT_TRUE (pumpUntil ([&] { return lettersHave ("K@2"); }, 10)) << letters.letters.joinIntoString (" ");
    EXPECT_EQ (desk->XgetPendingBits (2), 0);

    // Names: an empty name gives the channel its default.
    desk->XconfigSetDeviceReceiveChannelName (0, "Talkback");
    ASSERT_TRUE (pumpUntil ([&] { return at ([] (XDevsimDanteRouter& r) { return r.rxName (1); }) == "Talkback"; }, 10));
    desk->XconfigSetDeviceReceiveChannelName (0, {});
    EXPECT_TRUE (pumpUntil ([&] { return at ([] (XDevsimDanteRouter& r) { return r.rxName (1); }) == "01"; }, 10));

    // Mutes, enable and labels.
    desk->XconfigSetDeviceReceiveChannelMute (1, true);
    desk->XconfigSetDeviceTransmitChannelMute (0, true);
    desk->XconfigSetDeviceTransmitChannelLabel (3, "Vox");
    EXPECT_TRUE (pumpUntil ([&] { return at ([] (XDevsimDanteRouter& r) { return r.rxMuted (2) && r.txMuted (1) && r.txLabels (4) == "Vox"; }); }, 10));
    desk->XconfigSetDeviceTransmitChannelEnable (2, false);
    EXPECT_TRUE (pumpUntil ([&] { return ! at ([] (XDevsimDanteRouter& r) { return r.txEnabled (3); }); }, 10));

    // Clear.
    desk->XconfigClearDeviceReceiveChannel (2);
    EXPECT_TRUE (pumpUntil ([&] { return at ([] (XDevsimDanteRouter& r) { return r.subscription (3); }) == "-"; }, 10));

    // A refusal at the device puts the old value back and sends its letter.
    letters.letters.clear();
    at ([] (XDevsimDanteRouter& r) { r.knobs.refuse = 1; return 0; });
    desk->XconfigConnectDeviceReceiveChannel (3, "dante-02", source);
    EXPECT_EQ (desk->XgetDanteReceiveConnectionName (3), juce::String (wanted));
    ASSERT_TRUE (pumpUntil ([&] { return lettersHave ("D@3"); }, 10)) << letters.letters.joinIntoString (" ");
    EXPECT_EQ (desk->XgetDanteReceiveConnectionName (3), juce::String());
    EXPECT_EQ (desk->XgetPendingBits (3) & XDanteDeviceProxy::pendingRxConnect, 0);
    EXPECT_EQ (at ([] (XDevsimDanteRouter& r) { return r.subscription (4); }), "-");

    // Outside the tables nothing is sent.
    desk->XconfigConnectDeviceReceiveChannel (128, "dante-02", source);
    EXPECT_TRUE (log->contains ("Channel number 128 is outside the 128 Dante channels. Refused"));
}

TEST_F (XDanteProxyRigTest, AnEmptyReceiveNameSendsTheChannelsDefaultName)
{
    bringUp (1, 128, 2);
    auto* desk = manager->XfindDeviceProxy ("dante-01");
    ASSERT_NE (desk, nullptr);
    auto nameAt = [&] (int id) { return juce::String (sims[0]->with ([id] (XDevsimDanteRouter& r) { return r.rxName (id); })); };

    struct Case { unsigned channel; const char* sent; };

    for (auto c : { Case { 0, "01" }, Case { 59, "60" }, Case { 127, "128" } })
    {
        const auto given = "Talk" + juce::String (c.channel);
        desk->XconfigSetDeviceReceiveChannelName (c.channel, given);
        ASSERT_TRUE (pumpUntil ([&] { return nameAt ((int) c.channel + 1) == given; }, 10)) << c.channel;
        desk->XconfigSetDeviceReceiveChannelName (c.channel, {});
        EXPECT_TRUE (pumpUntil ([&] { return nameAt ((int) c.channel + 1) == c.sent; }, 10)) << c.channel << " " << nameAt ((int) c.channel + 1);
    }
}

TEST_F (XDanteProxyRigTest, SixtyFourSubscriptionsFromTheMessageThreadWhileStatusesArrive)
{
    constexpr int channels = 64;
    bringUp (2, channels);
    auto* desk = follow ("dante-01");
    auto* stage = manager->XfindDeviceProxy ("dante-02");
    ASSERT_NE (desk, nullptr);
    ASSERT_NE (stage, nullptr);
    XDanteLayerRigNoticeRelay notices (*this, 1);

    // Both devices keep reporting statistics and clocking meanwhile.
    std::atomic<bool> reporting { true };
    std::thread statuses ([&]
    {
        for (juce::uint32 k = 0; reporting; ++k)
        {
            const auto sequence = (juce::uint16) (1000 + 2 * k);

            for (const char* device : { "dante-01", "dante-02" })
            {
                relay (device, XDanteStatusBody::ifstats ({ { 8192 + 128 * k, 1024 + 128 * k, 0, 0 } }), sequence);
                relay (device, XDanteStatusBody::clocking ((juce::uint16) (3 + (k & 1)), { 9, 6 }), (juce::uint16) (sequence + 1));
            }

            juce::Thread::sleep (10);
        }
    });

    for (int i = 0; i < channels; ++i)
        desk->XconfigConnectDeviceReceiveChannel ((unsigned) i, "dante-02", stage->XgetDanteTransmitChannelName (i));

    const auto confirmed = [&]
    {
        int n = 0;

        for (int i = 0; i < channels; ++i)
            n += lettersHave ("K@" + juce::String (i)) ? 1 : 0;

        return n;
    };

    EXPECT_TRUE (pumpUntil ([&] { return confirmed() == channels; }, 90)) << confirmed() << " confirmed";
    reporting = false;
    statuses.join();

    // Utilisation is reported in steps of 128 bytes a second: each report is a change.
    EXPECT_TRUE (lettersHave ("N@0")) << "statistics arrived meanwhile";


    for (int i = 0; i < channels; ++i)
    {
        const auto wanted = stage->XgetDanteTransmitChannelName (i) + "@dante-02";
        EXPECT_EQ (desk->XgetDanteReceiveConnectionName (i), wanted) << i;
        EXPECT_EQ (desk->XgetPendingBits (i), 0) << i;
        EXPECT_EQ (sims[0]->with ([i] (XDevsimDanteRouter& r) { return r.subscription (i + 1); }), wanted.toStdString()) << i;
    }
}

TEST_F (XDanteProxyRigTest, ARenamedDeviceComesBackOnItsProxyUnderTheNewNameWithItsRoutes)
{
    bringUp (2, 4);
    auto* desk = follow ("dante-01");
    auto* stage = manager->XfindDeviceProxy ("dante-02");
    ASSERT_NE (desk, nullptr);
    ASSERT_NE (stage, nullptr);
    const auto deskId = desk->XgetDanteIdentity()->deviceID;
    const auto source = stage->XgetDanteTransmitChannelName (0);
    const auto wanted = source + "@dante-02";
    auto at = [&] (auto f) { return sims[0]->with (f); };

    desk->XconfigConnectDeviceReceiveChannel (1, "dante-02", source);
    ASSERT_TRUE (pumpUntil ([&] { return at ([] (XDevsimDanteRouter& r) { return r.subscription (2); }) == wanted.toStdString(); }, 10));

    // The device takes the name and republishes under it, as devsim's family
    // does. What it answered is what the proxy shows at once: online, under
    // the new name, never offline under the old one while it is found again.
    desk->XconfigSetDeviceName ("Stage-Left");
    ASSERT_TRUE (pumpUntil ([&] { return at ([] (XDevsimDanteRouter& r) { return r.name(); }) == "Stage-Left"; }, 10));
    ASSERT_TRUE (pumpUntil ([&] { return desk->XgetDeviceName() == "Stage-Left"; }, 10));
    EXPECT_TRUE (desk->XisOnline());
    EXPECT_EQ (manager->XfindDeviceProxy ("Stage-Left"), desk);

    for (const char* type : { "_netaudio-arc._udp.", "_netaudio-cmc._udp." })
        dns.withdraw (type, deviceName (1), if_nametoindex ("lo"));

    DanteDnsSdFake::Instance arc;
    arc.type = "_netaudio-arc._udp.";
    arc.name = "Stage-Left";
    arc.interfaceIndex = if_nametoindex ("lo");
    arc.port = sims[0]->port();
    arc.txt = danteTxtRecord ({ "arcp_vers=2.7.41", "arcp_min=2.7.0", "router_vers=4.1.0" });
    dns.publish (arc);
    auto cmc = arc;
    cmc.type = "_netaudio-cmc._udp.";
    cmc.port = 8800;
    cmc.txt = danteTxtRecord ({ "id=0000020000000001", "process=0", "cmcp_vers=1.2.0", "cmcp_min=1.0.0", "mf=Kavrel", "model=KV8" });
    dns.publish (cmc);
    relay ("Stage-Left", XDanteStatusBody::change (0x0106));

    // The device's own reports come first under the new name, as a device
    // found again sends them: its identity and its versions (new ones, as
    // from a firmware renewed meanwhile) answer the queries asked before
    // the interface query.
    ASSERT_TRUE (pumpUntil ([&] { return records() == 2; }, 20)) << records();
    relay ("Stage-Left", XDanteStatusBody::manufacturer ("Kavrel", "KV8", 0x01000002));
    relay ("Stage-Left", XDanteStatusBody::versions (0x04020000, 11, "Brooklyn-II"));
    const std::array<juce::uint8, 6> mac { 0x02, 0, 0, 0, 0, 1 };
    relay ("Stage-Left", XDanteStatusBody::interfaces ({ mac }, 1, 0x7F000001));

    EXPECT_TRUE (pumpUntil ([&] { return manager->XfindDeviceProxy ("Stage-Left") == desk && desk->XisOnline(); }, 30))
        << "the proxy of the device, online under its new name";
    EXPECT_EQ (manager->XfindDeviceProxy ("dante-01"), nullptr);
    EXPECT_EQ (manager->XgetDeviceProxy (deskId), desk);
    EXPECT_EQ (desk->XgetDeviceName(), juce::String ("Stage-Left"));
    EXPECT_EQ (manager->XgetNumProvisionalProxies(), 0);
    // The letter travels as a message of its own: on a loaded machine it can
    // come after the proxy is seen online.
    EXPECT_TRUE (pumpUntil ([&] { return lettersHave ("d"); }, 20)) << letters.letters.joinIntoString (" ");
    EXPECT_EQ (announcements.removed.size(), 0) << announcements.removed.joinIntoString (" ");
    EXPECT_TRUE (pumpUntil ([&] { return desk->XgetDanteReceiveConnectionName (1) == wanted; }, 20))
        << desk->XgetDanteReceiveConnectionName (1);
    // The proxy bears the new name from the rename on: the reports under it
    // reach it as they come.
    EXPECT_TRUE (pumpUntil ([&] { return desk->XgetDanteIdentity()->danteModelName == "Brooklyn-II"; }, 20))
        << desk->XgetDanteIdentity()->danteModelName;
    EXPECT_TRUE (pumpUntil ([&] { return desk->XgetDanteIdentity()->danteSWVersion.startsWith ("4.2.0"); }, 20))
        << desk->XgetDanteIdentity()->danteSWVersion;
    EXPECT_FALSE (lettersHave ("q")) << "the device's online state changed: " << letters.letters.joinIntoString (" ");
}

TEST_F (XDanteProxyRigTest, ARenameAskedWhileTheRoutingIsStillOpeningIsSentOnceItIsOpen)
{
    log = std::make_unique<XLogCapture> (XLOG_DEBUG);
    addDevices (1, 4, true);

    // A slow device: listed from its statuses while its routing still opens.
    sims[0]->with ([] (XDevsimDanteRouter& r) { r.knobs.slowMs = 1500; return 0; });
    ASSERT_TRUE (startStandIn());
    ASSERT_TRUE (startLayer());
    ASSERT_TRUE (pumpUntil ([&] { return log->contains ("Conmon Global status registration successful."); }, 10));
    sendStatus (1);
    ASSERT_TRUE (pumpUntil ([&] { auto* p = manager->XfindDeviceProxy ("dante-01"); return p != nullptr && p->XisOnline(); }, 20));

    manager->XfindDeviceProxy ("dante-01")->XconfigSetDeviceName ("Stage-Right");
    EXPECT_TRUE (pumpUntil ([&] { return sims[0]->with ([] (XDevsimDanteRouter& r) { return r.name(); }) == "Stage-Right"; }, 15));
    EXPECT_TRUE (log->contains ("XDanteBase::XconfigSetDeviceName: dante-01 is not ready yet; renamed to Stage-Right once its routing is open"));
    EXPECT_FALSE (log->contains ("XDanteRouteProcessor->XsetDanteDeviceName: Error"));
}
