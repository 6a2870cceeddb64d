/*
 * Feeds the device proxy manager made-up identities, heartbeats and UDP test answers by direct
 * calls, then checks which proxies it keeps and what it announces. A report creates, updates or
 * replaces the proxy held under the device ID; recording listeners show the additions and
 * removals, and the captured log shows the refusals. The manager is a shared instance, so the
 * fixture fetches it before a test and deletes it afterwards, which keeps proxies from leaking
 * into the next test. Proxy timers are ticked by hand, while posted messages need the message loop
 * to be pumped before they can be counted.
 */
#include "XOstrevinProxyFixture.h"

#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/ostrevin/XOstrevinDSPDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinDeviceProxy.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace
{
    class XOstrevinDeviceProxyManagerTest : public XOstrevinProxyTest
    {
    protected:
        // The base fixture is set up before the manager is first asked for. One listener joins
        // both lists, so a replacement shows up as a removal and an addition in the same record.
        void SetUp() override
        {
            XOstrevinProxyTest::SetUp();
            manager = XOstrevinDeviceProxyManager::XgetInstance();
            manager->XgetAddedProxyListeners().XaddListener (&listener);
            manager->XgetRemovedProxyListeners().XaddListener (&listener);
        }

        // Tears down in the order processor pool, manager, base fixture. The listener is not taken
        // off the lists; it is a fixture member and so still exists while the manager is being
        // deleted.
        void TearDown() override
        {
            XProxyProcessorPool::XdeleteInstance();
            XOstrevinDeviceProxyManager::XdeleteInstance();
            XOstrevinProxyTest::TearDown();
        }

        // Callers vary the last address byte to get different devices; the IP address is the same
        // for all of them. The caller keeps ownership and passes the manager a plain pointer, so
        // one identity can be changed and reported again.
        static std::unique_ptr<XOstrevinDeviceID> identity (juce::uint8 last, const juce::String& model, const juce::String& name)
        {
            auto id = XmakeOstrevinIdentity ({ 0, 0x50, 0xC2, 0, 0, last }, { 127, 0, 0, 99 });
            id->deviceModelName = model;
            id->deviceName = name;
            return id;
        }

        XOstrevinDeviceProxyManager* manager = nullptr;
        XRecordingProxyListener listener;
    };
}

//==============================================================================
TEST_F (XOstrevinDeviceProxyManagerTest, ADeviceGetsOneProxyOfItsModelsClassAnnouncedOnce)
{
    auto processor = identity (1, "QEV-OSTREVIN-0808", "Hall");
    manager->XDeviceInfoReceived (processor->deviceID, processor.get(), false);
    // The repeated report must find the existing proxy, so the listener still holds one addition
    // below.
    manager->XDeviceInfoReceived (processor->deviceID, processor.get(), false);

    ASSERT_EQ (listener.added.size(), 1u);
    auto* proxy = manager->XgetOstrevinDeviceProxy (processor->deviceID);
    ASSERT_NE (dynamic_cast<XOstrevinDSPDeviceProxy*> (proxy), nullptr);
    EXPECT_EQ ((int) proxy->objectID, 300002);
    EXPECT_FALSE (proxy->XisOnline());

    XActionCounter actions;
    proxy->addActionListener (&actions);
    // The last argument brings the same proxy online; the pointer check below shows that it was
    // not replaced.
    manager->XDeviceInfoReceived (processor->deviceID, processor.get(), true);
    EXPECT_TRUE (proxy->XisOnline());
    EXPECT_EQ (manager->XgetOstrevinDeviceProxy (processor->deviceID), proxy);
    // Action messages are posted to the message thread, so the count would still be 0 without
    // pumping.
    XpumpMessages();
    EXPECT_EQ (actions.count ("c"), 1);

    // The fourth silent tick takes it offline.
    for (int tick = 1; tick <= 3; ++tick)
    {
        proxy->XtimerCallback();
        EXPECT_TRUE (proxy->XisOnline()) << tick;
    }

    proxy->XtimerCallback();
    EXPECT_FALSE (proxy->XisOnline());
    // The counter is local while the proxy lives until TearDown, so it has to be unregistered
    // here.
    proxy->removeActionListener (&actions);
}

TEST_F (XOstrevinDeviceProxyManagerTest, RepliesHandledAtOnceLeaveTheKeptProxyAnnounced)
{
    // What the listeners were told, from any thread.
    struct XLiveProxies : public XProxyListener
    {
        // The handlers may run on any thread that announces, hence the lock around the set.
        // Insertion and removal by address leave just the proxies that were announced and not
        // withdrawn.
        void XproxyAddedHandler (XDeviceProxy* proxy) override     { const std::lock_guard<std::mutex> l (mutex); live.insert (proxy); }
        void XproxyRemovedHandler (XDeviceProxy* proxy) override   { const std::lock_guard<std::mutex> l (mutex); live.erase (proxy); }
        void XproxyUpdatedHandler (XDeviceProxy*) override         {}

        std::mutex mutex;
        std::set<XDeviceProxy*> live;
    } heard;

    manager->XgetAddedProxyListeners().XaddListener (&heard);
    manager->XgetRemovedProxyListeners().XaddListener (&heard);

    // Twenty devices, 10 to 29, repeat the race, since a single round could pass by lucky timing.
    for (juce::uint8 device = 10; device < 30; ++device)
    {
        auto processor = identity (device, "QEV-OSTREVIN-0808", "Stage " + juce::String (device));
        std::atomic<int> ready { 0 }, done { 0 };
        std::vector<std::thread> replies;

        for (int i = 0; i < 4; ++i)
            replies.emplace_back ([&]
            {
                // A start gate: each thread counts itself in and spins until all four have
                // arrived, so the reports overlap as closely as possible.
                for (++ready; ready < 4;)
                    std::this_thread::yield();

                // Offline: an online processor would start its DSP checks,
                // which have nothing to do with the race.
                manager->XDeviceInfoReceived (processor->deviceID, processor.get(), false);
                ++done;
            });

        // Announcements from other threads wait for the message thread.
        while (done < 4)
            XpumpMessages (5);

        // Joining before the pump loop has seen all four finish would block the message thread
        // that the replies wait for, and neither side could go on.
        for (auto& reply : replies)
            reply.join();

        auto* kept = manager->XgetOstrevinDeviceProxy (processor->deviceID);
        ASSERT_NE (kept, nullptr);
        const std::lock_guard<std::mutex> l (heard.mutex);
        // Had the manager kept one proxy but announced another, the kept address would be missing
        // from the set.
        EXPECT_EQ (heard.live.count (kept), 1u) << (int) device;
    }

    // One live proxy for each of the 20 devices. A losing duplicate that was announced and never
    // withdrawn would push the number above 20.
    EXPECT_EQ (heard.live.size(), 20u);
    // The listener is local to this test, so it must leave both lists before it goes out of scope.
    manager->XgetAddedProxyListeners().XremoveListener (&heard);
    manager->XgetRemovedProxyListeners().XremoveListener (&heard);
}

TEST_F (XOstrevinDeviceProxyManagerTest, AnUnknownModelGetsNoProxy)
{
    auto unknown = identity (2, "NOT-A-MODEL", "Odd");
    manager->XDeviceInfoReceived (unknown->deviceID, unknown.get(), true);
    // Even an online report creates nothing when the model is not known; the log line is the trace
    // that remains.
    EXPECT_EQ (manager->XgetNumDeviceProxies(), 0);
    EXPECT_TRUE (log.contains ("Unknown device model proxy object NOT created! Device Name=\"Odd\" device Model \"NOT-A-MODEL\""));
}

TEST_F (XOstrevinDeviceProxyManagerTest, HeartbeatsOfAnUnknownDeviceAskForItsInformationOnASchedule)
{
    // Without clients every request the service is asked for logs its
    // refusal, so the requests can be counted apart from the manager's line.
    XOstrevinService::XstopClients();
    juce::Array<int> asked, logged;

    for (int beat = 1; beat <= 400; ++beat)
    {
        // The line counts before and after one heartbeat are compared, which ties a new line to
        // exactly that beat.
        const auto text = log.text();
        const int requestsBefore = XlinesContaining (text, "XsendDeviceInfoRequest: UDP Client not available").size();
        const int linesBefore = XlinesContaining (text, "Sending missed device info request").size();
        manager->XDeviceHeartBeatReceived (77, 0);
        // The counter rises with every beat, whether or not that beat leads to a request.
        EXPECT_EQ (manager->XgetMissedInfoCount (77), beat);

        const auto after = log.text();

        if (XlinesContaining (after, "XsendDeviceInfoRequest: UDP Client not available").size() > requestsBefore)
            asked.add (beat);

        if (XlinesContaining (after, "Sending missed device info request").size() > linesBefore)
            logged.add (beat);
    }

    // The gap doubles up to beat 128, then a request follows every 128 beats: 256 and 384. The
    // next would be 512, beyond the 400 beats sent here.
    EXPECT_EQ (asked, juce::Array<int> ({ 1, 2, 4, 8, 16, 32, 64, 128, 256, 384 }));
    // Beats 256 and 384 still ask but no longer log, so a device that stays unknown does not fill
    // the log.
    EXPECT_EQ (logged, juce::Array<int> ({ 1, 2, 4, 8, 16, 32, 64, 128 }));
}

TEST_F (XOstrevinDeviceProxyManagerTest, AHeartbeatRefreshesAnOnlineProxyAndCountsForAnOfflineOneMarkedBusy)
{
    auto processor = identity (3, "QEV-OSTREVIN-0808", "Stage");
    manager->XDeviceInfoReceived (processor->deviceID, processor.get(), false);
    auto* proxy = manager->XgetOstrevinDeviceProxy (processor->deviceID);
    ASSERT_NE (proxy, nullptr);

    // A status of 1 does not bring an offline proxy online; the beat is counted as missed
    // information instead.
    manager->XDeviceHeartBeatReceived (processor->deviceID, 1);
    EXPECT_FALSE (proxy->XisOnline());
    EXPECT_EQ (manager->XgetMissedInfoCount (processor->deviceID), 1);

    // A status of 0 does bring it online and sets the missed count back to 0.
    manager->XDeviceHeartBeatReceived (processor->deviceID, 0);
    EXPECT_TRUE (proxy->XisOnline());
    EXPECT_EQ (manager->XgetMissedInfoCount (processor->deviceID), 0);

    // Once online, a status of 1 is stored in the identity and the proxy stays online.
    manager->XDeviceHeartBeatReceived (processor->deviceID, 1);
    EXPECT_TRUE (proxy->XisOnline());
    EXPECT_EQ (proxy->XgetDeviceID()->deviceStatusFlag, 1u);
}

TEST_F (XOstrevinDeviceProxyManagerTest, AnOfflineDeviceReturningAsAnotherModelGetsANewProxy)
{
    auto processor = identity (4, "QEV-OSTREVIN-0808", "Lobby");
    manager->XDeviceInfoReceived (processor->deviceID, processor.get(), false);
    auto* first = manager->XgetDeviceProxy (processor->deviceID);

    processor->deviceModelName = "QEV-OSTREVIN-1616";
    manager->XDeviceInfoReceived (processor->deviceID, processor.get(), true);

    // The old proxy is announced as removed and the new one as added, which makes two additions
    // with the first report. The old pointer is compared as an address and not used as an object
    // again.
    ASSERT_EQ (listener.removed.size(), 1u);
    EXPECT_EQ (listener.removed[0], first);
    ASSERT_EQ (listener.added.size(), 2u);
    EXPECT_EQ (manager->XgetNumDeviceProxies(), 1);
    EXPECT_TRUE (manager->XgetDeviceProxy (processor->deviceID)->XisOnline());

    // Online, another model only updates it in place.
    auto* second = manager->XgetDeviceProxy (processor->deviceID);
    processor->deviceModelName = "QEV-OSTREVIN-0808";
    manager->XDeviceInfoReceived (processor->deviceID, processor.get(), true);
    EXPECT_EQ (manager->XgetDeviceProxy (processor->deviceID), second);
    EXPECT_EQ (listener.added.size(), 2u);

    // An online proxy cannot be removed this way; the call returns false and logs the device ID.
    EXPECT_FALSE (manager->XremoveOfflineProxy (processor->deviceID));
    EXPECT_TRUE (log.contains ("XOstrevinDeviceProxyManager::XremoveOfflineProxy: Device is ONLINE! Device ID:" + juce::String (processor->deviceID)));
}

TEST_F (XOstrevinDeviceProxyManagerTest, DuplicateNamesAreLoggedAndBothDevicesKept)
{
    auto a = identity (5, "QEV-OSTREVIN-0808", "Twin");
    auto b = identity (6, "QEV-OSTREVIN-0808", "Twin");
    manager->XDeviceInfoReceived (a->deviceID, a.get(), false);
    manager->XDeviceInfoReceived (b->deviceID, b.get(), false);
    EXPECT_EQ (listener.added.size(), 2u);
    // The logged ID is that of the second device, whose arrival caused the clash.
    EXPECT_TRUE (log.contains ("try to add in duplicate device Name \"" + juce::String (b->deviceID) + "\" device Name \"Twin\""));

    EXPECT_TRUE (manager->XremoveOfflineProxy (a->deviceID));
    EXPECT_EQ (manager->XgetNumDeviceProxies(), 1);
    // The first removal took the entry out, so repeating it with the same ID fails as not found.
    EXPECT_FALSE (manager->XremoveOfflineProxy (a->deviceID));
    EXPECT_TRUE (log.contains ("XOstrevinDeviceProxyManager::XremoveOfflineProxy: Device Not found! Device ID:" + juce::String (a->deviceID)));
}

TEST_F (XOstrevinDeviceProxyManagerTest, UDPTestAnswersReachTheProxy)
{
    auto processor = identity (7, "QEV-OSTREVIN-0808", "Test");
    manager->XDeviceInfoReceived (processor->deviceID, processor.get(), false);
    auto* proxy = manager->XgetOstrevinDeviceProxy (processor->deviceID);
    // Puts the proxy by hand into the state of a running test that awaits an answer, so no request
    // has to be sent.
    proxy->XsetUDPTestState (1);
    proxy->XsetUDPReplyWait (3);

    manager->XDeviceUDPTestResultReceived (processor->deviceID);
    EXPECT_EQ (proxy->XgetUDPTestState(), 2);
    // A wait of -1 means that no answer is awaited any more.
    EXPECT_EQ (proxy->XgetUDPReplyWait(), -1);

    manager->XDeviceUDPTestResultReceived (12345);   // unknown: nothing
    // Progress for an unknown ID changes no proxy and leaves an error line in the log.
    manager->XDeviceLocalProgressUpdate (12345, true, false, "x", 0.5);
    EXPECT_TRUE (log.contains ("XOstrevinDeviceProxyManager::XDeviceLocalProgressUpdate: Error locating device proxy object"));
}
