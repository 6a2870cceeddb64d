#include "XRigSupport.h"
#include <XFileCallRecorder.h>
#include <XScopedShippedCatalogue.h>

#include <base/settings/XSystemSetting.h>

#include <thread>

#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/core/XProxyProcessorPool.h>
#include <proxy/core/XProxyShutdown.h>

#include <XPelmorProxyTestSupport.h>
#include <optional>

namespace
{
    /** The Pelmor manager and the physical devices over the Pelmor service,
        heard from devsim's devices as the application hears them. */
    class XPelmorDeviceProxyRigTest : public XPelmorRigTest
    {
    protected:
        /** The embedded libraries, loaded once for the suite. */
        std::optional<XScopedShippedCatalogue> catalogue;

        void SetUp() override
        {
            // The managers listen before the service starts: a device heard
            // first by the service alone would have its information answered
            // to nobody, and the next request only comes with a refresh.
            startInSetUp = false;
            XPelmorRigTest::SetUp();
            catalogue.emplace (XScopedShippedCatalogue::everyEmbeddedDocument());
            ASSERT_TRUE (catalogue->loaded);
            XPelmorProxyRegistration::XregisterClasses();
            XSystemSetting::XgetSettings().offlineTolerance = 3;
            XPelmorDSPDeviceProxy::C_onlineRetryPauseMs = 20;

            XPhysicalDeviceManager::XgetInstance()->XlistenToProxyManagers (true);
            service->deviceListeners.XaddListener (XPelmorDeviceProxyManager::XgetInstance());
            startService();
        }

        void TearDown() override
        {
            service->deviceListeners.XremoveListener (XPelmorDeviceProxyManager::XgetInstance());

            // The pool's jobs use the service's clients and the service's
            // threads call into the managers: the pool ends first, then the
            // service, then the managers (a job queued meanwhile gets a new
            // pool, ended again below).
            XProxyProcessorPool::XdeleteInstance();
            service->XstopService();
            service->XstopClient();

            XPhysicalDeviceManager::XgetInstance()->XlistenToProxyManagers (false);
            XProxyShutdown::XdeleteManagers();
            catalogue.reset();
            XPelmorRigTest::TearDown();
        }

        XPelmorDeviceProxy* device0()
        {
            XPelmorDeviceProxy* proxy = nullptr;
            const bool ready = XpumpMessagesUntil ([&] { return (proxy = XPelmorDeviceProxyManager::XgetInstance()->XgetPelmorDeviceProxy (XDevsim::deviceID (0))) != nullptr
                                                                    && proxy->XisDeviceOnline() && proxy->XgetDeviceName().isNotEmpty(); });
            return ready ? proxy : nullptr;
        }

        /** Runs a device operation on a thread of its own, as the pool does,
            while this (message) thread serves the manager's message-manager
            lock; its result. */
        static bool offThread (const std::function<bool()>& operation)  { return XrunOffMessageThread (operation, 60000); }

        XScopedObjectFactory factory;
    };
}

//==============================================================================
TEST_F (XPelmorDeviceProxyRigTest, HeartBeatBringsAProxyAndAPhysicalDeviceInTheList)
{
    struct Views : public XPhysicalDeviceListener
    {
        void XdeviceAddedHandler (XProxyPhysicalDevice* d) override       { added.add (d->XgetIdentityID()); }
        void XdeviceRemovedHandler (XProxyPhysicalDevice*) override {}
        void XdeviceDanteAddedHandler (XProxyPhysicalDevice*) override {}
        juce::Array<juce::int64> added;
    } views;

    auto* physical = XPhysicalDeviceManager::XgetInstance();
    physical->XgetAddedListeners().XaddListener (&views);

    ASSERT_NE (device0(), nullptr);
    auto* device = physical->XgetDevice (XDevsim::deviceID (0));
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->objectID, 320008);
    EXPECT_TRUE (XpumpMessagesUntil ([&] { return views.added.contains ((juce::int64) XDevsim::deviceID (0)); }));

    // The list is written once the burst of changes is over.
    const auto list = juce::File (XSystemSetting::XgetSettings().dataFolder).getChildFile ("Devices.xml");
    EXPECT_TRUE (XpumpMessagesUntil ([&] { return list.loadFileAsString().contains ("ID=\"" + juce::String (XDevsim::deviceID (0)) + "\""); }));

    physical->XgetAddedListeners().XremoveListener (&views);
}

TEST_F (XPelmorDeviceProxyRigTest, OperationsReachTheDeviceAsItsRequests)
{
    auto* proxy = device0();
    ASSERT_NE (proxy, nullptr);

    EXPECT_TRUE (offThread ([&] { return proxy->xsetDeviceName ("Lobby"); }));
    EXPECT_EQ (devsim.pelmor ("value 0 /Dev/Name"), "Lobby");

    // A new password is reported back as a new name is: the setup page logs
    // in with it only once the device has told it.
    EXPECT_TRUE (offThread ([&] { return proxy->xsetDevicePassword ("NEWPW"); }));
    EXPECT_EQ (devsim.pelmor ("value 0 /Dev/Password"), "NEWPW");
    EXPECT_TRUE (XpumpMessagesUntil ([&] { return proxy->XgetPelmorDeviceID()->devicePassword == "NEWPW"; }));

    const int setStrings = devsim.count (0, "SetStr");
    EXPECT_FALSE (proxy->xsetDeviceName (";/Dev/ClearData:1"));
    EXPECT_EQ (devsim.count (0, "SetStr"), setStrings);
    EXPECT_EQ (devsim.count (0, "Run"), 0);

    EXPECT_TRUE (offThread ([&] { return proxy->xsetDNSIP (0xC0A80001u); }));
    EXPECT_EQ (devsim.pelmor ("value 0 /Sys/DNSIp"), "192.168.0.1");

    EXPECT_TRUE (offThread ([&] { return proxy->xsetTimeZone (true, "Europe/Paris"); }));
    EXPECT_EQ (devsim.pelmor ("value 0 /Sys/TimeZone"), "Europe/Paris");
    EXPECT_EQ (devsim.pelmor ("value 0 /Sys/NTPEnable"), "1");

    XKavrelNetworkConfig::Ptr config (new XKavrelNetworkConfig());
    const juce::uint8 dns[4] = { 10, 0, 0, 1 };
    std::memcpy (config->dnsServerAddress, dns, 4);
    config->dhcpOn = true;
    EXPECT_TRUE (offThread ([&] { return proxy->XperformRemoteCommand (XPROXY_CMD_SET_ETHERNET, juce::var (config.get())); }));
    EXPECT_EQ (devsim.pelmor ("image 0 /Sys/NetworkConfig").substr (0, 3), "17 ");

    devsim.pelmor ("makefile 0 /root/tmp/kavrel_runtime.log 3000");
    XTestFolder folder;
    const auto local = folder.file ("runtime.log");
    // A copy read before stays whole until the new one takes its place.
    ASSERT_TRUE (local.replaceWithText ("an earlier copy"));

    {
        XFileCallRecorder recorder;
        EXPECT_TRUE (offThread ([&] { return proxy->XperformRemoteCommand (XPROXY_CMD_COPY_DIAGNOSTIC_FILE, juce::var (local.getFullPathName())); }));
        EXPECT_EQ (recorder.XreplacementFault (folder.file ("temp_runtime.log"), local), juce::String());
    }

    EXPECT_EQ (local.getSize(), 3000);

    EXPECT_TRUE (offThread ([&] { return proxy->xperformTCPTest(); }));
    EXPECT_EQ (proxy->XgetTCPTestState(), 2);
    EXPECT_TRUE (offThread ([&] { return proxy->xremoteResetDevice(); }));
    EXPECT_EQ (devsim.pelmor ("udpcommands 0"), "0 0");
}

TEST_F (XPelmorDeviceProxyRigTest, ResetOfASilentDeviceIsBroadcastAndAStoppedDeviceGoesOffline)
{
    auto* proxy = device0();
    ASSERT_NE (proxy, nullptr);

    devsim.pelmor ("knob 0 silent on");
    EXPECT_TRUE (offThread ([&] { return proxy->xremoteResetDevice(); }));

    devsim.pelmor ("knob 0 heartbeat off");

    // The hand-driven network tick (a heartbeat already on its way may
    // refill the countdown once).
    for (int tick = 0; tick < 8 && proxy->XisDeviceOnline(); ++tick)
        proxy->XtimerCallback();

    EXPECT_FALSE (proxy->XisDeviceOnline());
    auto* device = XPhysicalDeviceManager::XgetInstance()->XgetDevice (XDevsim::deviceID (0));
    ASSERT_NE (device, nullptr);
    EXPECT_TRUE (XpumpMessagesUntil ([&] { return ! device->XisDeviceOnline(); }));
}

TEST_F (XPelmorDeviceProxyRigTest, EveryHeartBeatKeepsAnOnlineDeviceAliveAndANewStatusShowsAtTheNextOne)
{
    auto* proxy = device0();
    ASSERT_NE (proxy, nullptr);

    // Without the message loop the network tick stands still, so only the
    // hand-driven tick runs the countdown down and only heartbeats, taken
    // where they were read, fill it again.
    auto heardWithoutTicks = [] (const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < 10000 && ! condition(); waited += 10)
            juce::Thread::sleep (10);

        return condition();
    };

    for (int round = 0; round < 3; ++round)
    {
        proxy->XtimerCallback();
        proxy->XtimerCallback();
        EXPECT_TRUE (heardWithoutTicks ([&] { return proxy->XgetOnlineCountdown() == 3; })) << "round " << round;
        EXPECT_TRUE (proxy->XisDeviceOnline());
    }

    const auto before = XDeviceID::XreadShared (proxy->XgetDeviceID()->deviceStatusFlag);
    devsim.pelmor ("knob 0 status " + std::to_string (before ^ 0x2u));
    EXPECT_TRUE (XpumpMessagesUntil ([&] { return XDeviceID::XreadShared (proxy->XgetDeviceID()->deviceStatusFlag) == (before ^ 0x2u); }));
    devsim.pelmor ("knob 0 status " + std::to_string (before));
    EXPECT_TRUE (XpumpMessagesUntil ([&] { return XDeviceID::XreadShared (proxy->XgetDeviceID()->deviceStatusFlag) == before; }));
}

TEST_F (XPelmorDeviceProxyRigTest, TheRequestsAViewTakesReachTheDeviceAfterTheirProxyHasGone)
{
    auto* heard = device0();
    ASSERT_NE (heard, nullptr);

    auto identity = std::make_unique<XPelmorDeviceID>();
    {
        // The heard proxy's online check writes its identity meanwhile.
        const juce::ScopedLock sl (heard->XgetDeviceMutex());
        identity->XcopyFromIDObject (heard->XgetDeviceID(), false);
    }
    XPelmorDeviceID target;
    target.XcopyFromIDObject (identity.get(), false);

    auto proxy = std::make_unique<XPelmorDeviceProxy> (identity.release(), *service);
    const auto prepare = proxy->XgetLogPrepareRequest();
    const auto archive = proxy->XgetDiagnosticArchiveQuery();
    const auto boot = proxy->XgetRecoveryBootRequest();
    proxy.reset();

    EXPECT_FALSE (offThread (archive)) << "no archive on the device yet";
    EXPECT_TRUE (offThread (prepare));
    EXPECT_EQ (devsim.pelmor ("value 0 /CPU/Log/Prepare"), "1");

    const unsigned char bytes[] = { 0x1f, 0x8b, 0x08 };
    ASSERT_TRUE (offThread ([&] { return service->XloadDeviceFile (&target, XPelmorDeviceProxy::C_diagnosticZipFileName, bytes, 3); }));
    EXPECT_TRUE (offThread (archive));

    EXPECT_TRUE (offThread ([&] { return boot (target); }));
    EXPECT_TRUE (XrigWaitUntil ([&] { return devsim.pelmor ("value 0 /Dev/FirmwareRun") == "8"; }));
}
