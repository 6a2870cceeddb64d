/*
 * Checks how a proxy manager announces, replaces and removes its device proxies, in which order
 * and under which lock its listeners hear of it. The first test puts two listeners on a local
 * manager and compares the recorded order of events. The second reports a device from a foreign
 * thread to the shared Dante manager while the test's own thread pumps messages. The third removes
 * a proxy while a pool thread is still inside one of its commands. The shared singletons outlive a
 * test, so each test takes back the listeners, proxies or pool it left in them.
 */
#include <base/identities/XOstrevinDeviceID.h>
#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    // The identity is passed as a raw pointer and nothing here deletes it; the unique_ptr covers
    // the proxy until XaddDeviceProxy takes it over.
    std::unique_ptr<XDeviceProxy> makeProxy (juce::uint64 deviceId, const juce::String& name)
    {
        auto* identity = new XOstrevinDeviceID();
        identity->deviceID = deviceId;
        identity->deviceName = name;
        return std::make_unique<XDeviceProxy> (identity);
    }

    /** Writes "added <name>" or "removed <name>"; reading the name shows the
        proxy still exists when it is told. */
    struct RecordingListener : public XProxyListener
    {
        void XproxyAddedHandler (XDeviceProxy* proxy) override    { events.add ("added " + proxy->XgetDeviceName()); }
        void XproxyRemovedHandler (XDeviceProxy* proxy) override  { events.add ("removed " + proxy->XgetDeviceName()); }
        void XproxyUpdatedHandler (XDeviceProxy* proxy) override  { events.add ("updated " + proxy->XgetDeviceName()); }

        juce::StringArray events;
    };
}

//==============================================================================
TEST (XDeviceProxyManager, ReplacedAndClearedProxiesAreToldBeforeTheyAreDeleted)
{
    constexpr juce::uint64 firstId = 0x7A0000000001, secondId = 0x7A0000000002;
    auto* physical = XPhysicalDeviceManager::XgetInstance();

    // Declared before the manager so that it is destroyed after it: the manager's lists keep a raw
    // pointer to the recorder, and this test never takes it off.
    RecordingListener recorder;
    XDeviceProxyManager manager;

    // Additions and removals are told through separate lists, so a listener that has to see the
    // whole sequence goes on both.
    for (auto* list : { &manager.XgetAddedProxyListeners(), &manager.XgetRemovedProxyListeners() })
    {
        list->XaddListener (physical);
        list->XaddListener (&recorder);
    }

    // The second call uses an id already taken and so replaces "Old". The removal has to be told
    // before the addition: the physical manager looks devices up by id, and a late removal of
    // firstId would take the new device away.
    manager.XaddDeviceProxy (firstId, makeProxy (firstId, "Old"));
    manager.XaddDeviceProxy (firstId, makeProxy (firstId, "New"));
    manager.XaddDeviceProxy (secondId, makeProxy (secondId, "Other"));

    EXPECT_EQ (recorder.events, juce::StringArray ({ "added Old", "removed Old", "added New", "added Other" }));
    // After the replacement the physical manager must point at the new proxy, since the old one
    // has been deleted.
    EXPECT_EQ (physical->XgetDeviceProxy (firstId), manager.XgetDeviceProxy (firstId));
    EXPECT_EQ (physical->XgetDeviceProxy (secondId), manager.XgetDeviceProxy (secondId));

    recorder.events.clear();
    // Clearing tells a removal for each proxy still held. "Old" is not named again because it left
    // at the replacement.
    manager.XclearDeviceProxies();

    EXPECT_EQ (recorder.events, juce::StringArray ({ "removed New", "removed Other" }));
    EXPECT_EQ (physical->XgetDevice (firstId), nullptr);
    EXPECT_EQ (physical->XgetDevice (secondId), nullptr);
    EXPECT_EQ (manager.XgetNumDeviceProxies(), 0);
}

TEST (XDeviceProxyManager, ADeviceReportedOffTheMessageThreadIsAnnouncedUnderItsLock)
{
    struct ThreadCheck : public XProxyListener
    {
        void XproxyAddedHandler (XDeviceProxy*) override
        {
            ++added;
            // True on the message thread itself and on another thread that holds its lock; either
            // is enough for a listener that touches the user interface.
            lockedMessageManager = juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager();
        }

        void XproxyRemovedHandler (XDeviceProxy*) override {}
        void XproxyUpdatedHandler (XDeviceProxy*) override {}

        // Atomic because the handler may run on another thread than the one that polls and checks
        // these values.
        std::atomic<int> added { 0 };
        std::atomic<bool> lockedMessageManager { false };
    } check;

    auto* dante = XDanteDeviceProxyManager::XgetInstance();
    dante->XgetAddedProxyListeners().XaddListener (&check);

    // As the Dante thread reports a device: identity, interface, link up,
    // channel counts (a proxy is announced once it has identity and counts).
    std::atomic<bool> done { false };
    std::thread reporter ([&]
    {
        // The same six bytes as the id 0x021DC1100001 in the reports below; the address 0xC612000A
        // is 198.18.0.10.
        const juce::uint8 mac[6] = { 0x02, 0x1D, 0xC1, 0x10, 0x00, 0x01 };
        dante->XdeviceIdentityUpdateHandler ("dante-01", "Kavrel", 1, "KV-Stagebox-16", 2, "1.2.0");
        dante->XdeviceInterfaceUpdateHandler ("dante-01", 0x021DC1100001, 1, 0, mac, 0xC612000A);
        dante->XdeviceInterfaceOnlineStatusUpdateHandler ("dante-01", 0x021DC1100001, 0, true, 1000);
        dante->XdeviceNumberOfDanteIOUpdateHandler ("dante-01", 16, 16);
        done = true;
    });

    // The reports reach the proxies through the message thread's queue.
    for (int i = 0; i < 100 && (! done || check.added == 0); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    // The loop above gives up after 100 rounds of 20 ms, about two seconds, so a missing
    // announcement fails the count below instead of hanging. The join comes before the listener
    // leaves, while everything the thread refers to still exists.
    reporter.join();
    dante->XgetAddedProxyListeners().XremoveListener (&check);

    EXPECT_EQ (check.added.load(), 1);
    EXPECT_TRUE (check.lockedMessageManager.load()) << "told without the message thread's lock";
    EXPECT_NE (dante->XgetDeviceProxy (0x021DC1100001), nullptr);
    dante->XclearDeviceProxies();
}

//==============================================================================
// A device removed while a worker runs one of its commands: the command reads
// members of the proxy's own class, which the base class's destructor would
// only wait for after they were gone (ASan: heap-use-after-free).
TEST (XDeviceProxyManager, AProxyRemovedOrReplacedWhileItsCommandRunsOutlivesTheCommand)
{
    // 0 means the command has not finished, 1 that it found its members intact, 2 that it did not.
    // It is static because a local class cannot use the function's automatic variables, and it can
    // still be read after the proxy is gone.
    static std::atomic<int> outcome { 0 };

    struct XSlowProxy : public XDeviceProxy
    {
        explicit XSlowProxy (juce::WaitableEvent& s) : XDeviceProxy (new XOstrevinDeviceID()), started (s) {}

        using XDeviceProxy::XperformRemoteCommand;

        bool XperformRemoteCommand (XProxyCommandType) override
        {
            // The signal lets the test start the removal, and the sleep of 300 ms keeps the
            // command running meanwhile. Only then is the vector read, which a proxy destroyed too
            // early would no longer have.
            started.signal();
            juce::Thread::sleep (300);
            outcome = values.size() == 64 && values.back() == 7 ? 1 : 2;
            return true;
        }

        juce::WaitableEvent& started;
        std::vector<int> values = std::vector<int> (64, 7);
    };

    // The three ways a proxy can leave its manager: removed by id, cleared with the others, or
    // replaced by another one under the same id.
    const std::function<void (XDeviceProxyManager&)> removals[] = {
        [] (XDeviceProxyManager& m) { m.XremoveDeviceProxy (1); },
        [] (XDeviceProxyManager& m) { m.XclearDeviceProxies(); },
        [] (XDeviceProxyManager& m) { m.XaddDeviceProxy (1, makeProxy (1, "Next")); },
    };

    for (size_t i = 0; i < std::size (removals); ++i)
    {
        outcome = 0;
        // Declared before the manager, so the event outlives the proxy that holds a reference to
        // it.
        juce::WaitableEvent started;
        XDeviceProxyManager manager;
        auto owned = std::make_unique<XSlowProxy> (started);
        auto* proxy = owned.get();
        manager.XaddDeviceProxy (1, std::move (owned));

        ASSERT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, (XProxyCommandType) 1)) << i;
        // Without this wait the removal could come before the worker has entered the command, and
        // the test would prove nothing.
        ASSERT_TRUE (started.wait (10000)) << i;
        removals[i] (manager);
        // Read straight after the removal returns: a 0 here would mean that it did not wait for
        // the running command.
        EXPECT_EQ (outcome.load(), 1) << i;
    }

    XProxyProcessorPool::XdeleteInstance();
}
