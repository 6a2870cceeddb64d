/*
 * Checks how a DSP proxy orders the values that come from the user and from the device, and how
 * the proxy manager creates, finds, reports and removes proxies. A fake proxy replaces the
 * transport: pool workers call its read and write, which record what is sent, fail on request or
 * hold at a gate, while the test thread sets values and waits. The state tells what the proxy is
 * doing, with 0 for idle and 2 for posting a device value. The manager tests call its timer
 * callback directly, so clean-ups happen at known moments. The manager, the pool and the clean-up
 * flag are shared by the whole process, so tests remove or reset what they use.
 */
#include "KavrelTestSupport.h"

#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <proxy/generic/XDSPGenericProxy.h>
#include <proxy/dsp/XDSPKavrelProxy.h>
#include <proxy/dsp/XDSPProxy.h>
#include <proxy/dsp/XDSPProxyLiveValues.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/dsp/XProxyDSPSeam.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace
{
    /** A DSP proxy whose transport records what it sends and when; sends
        fail while fail is set. */
    class XFakeDSPProxy : public XDSPProxy
    {
    public:
        struct XSent
        {
            juce::var value;
            juce::int64 time;
        };

        // The fake has no device behind it, so there is no identity to keep or clear.
        XDeviceID* XgetDeviceIDCache() override    { return nullptr; }
        void XclearDeviceIDCache() override        {}

        // Returns a copy under the lock, since a pool worker may be adding an entry.
        std::vector<XSent> sent() const
        {
            const std::lock_guard<std::mutex> sl (lock);
            return written;
        }

        /** Waits until the proxy is idle with no worker left on it. */
        bool waitIdle (int timeoutMs = 10000) const
        {
            for (int waited = 0; waited < timeoutMs; waited += 10)
            {
                // Both parts are needed: a worker can still be on its way out after the state is
                // back at 0. The time counted is that of the sleeps, and a timeout returns false
                // instead of failing the test itself.
                if (busy.load() == 0 && XgetState() == 0)
                    return true;

                juce::Thread::sleep (10);
            }

            return false;
        }

        // Atomic because the test thread switches it while workers read it.
        std::atomic<bool> fail { false };
        // The answer of each successful read. It has no guard, so a test would have to change it
        // while no read is running.
        juce::var readValue { 7 };
        /** While set, the posting of a device value holds (state 2) until it is signalled. */
        std::atomic<juce::WaitableEvent*> postGate { nullptr };
        juce::WaitableEvent postEntered;
        // Holds reads for as long as it is set, unlike the post gate, which is used up by the
        // first post. The test sets it back to null before a read that is to run freely.
        std::atomic<juce::WaitableEvent*> readGate { nullptr };
        juce::WaitableEvent readEntered;

        // The counter rises before the base class prepares and falls after it has finished, so it
        // is never 0 while the base still works on the proxy.
        void XpreppareProxyObjectForAsyncProcessing() override  { ++busy; XDSPProxy::XpreppareProxyObjectForAsyncProcessing(); }
        void XfinishProxyObjectForAsyncProcessing() override    { XDSPProxy::XfinishProxyObjectForAsyncProcessing(); --busy; }

    protected:
        void xpostDisplayUpdate() override
        {
            // The exchange takes the gate away, so only one post is held. In the user value test
            // that is the device's 3, and the post for a later value runs through.
            if (auto* gate = postGate.exchange (nullptr))
            {
                postEntered.signal();
                // The wait is limited to 20 seconds, so a test that never signals doesn't hang for
                // good.
                gate->wait (20000);
            }

            XDSPProxy::xpostDisplayUpdate();
        }

        bool xDSPWrite() override
        {
            // The pause comes before the value is taken. Values that arrive during it replace the
            // queued one, and the write then sends the newest; taken earlier, the value could be
            // out of date by the time it goes out.
            xpaceWrite();
            juce::var taken;

            // With nothing queued there is nothing to send, and that counts as success.
            if (! xtakeQueuedValue (taken))
                return true;

            if (fail)
            {
                xexchangeFailed();
                return false;
            }

            {
                const std::lock_guard<std::mutex> sl (lock);
                // Recorded before the success is reported, so a test that then finds the proxy
                // idle also finds the entry. The time is taken after the pause and so shows the
                // real gap between writes.
                written.push_back ({ taken, juce::Time::currentTimeMillis() });
            }

            xwriteSucceeded();
            return true;
        }

        bool xDSPRead() override
        {
            // A gated read holds its answer until the test lets it go.
            if (auto* gate = readGate.load())
            {
                // Tells the test that the read is out, before it starts to wait. Failure is
                // decided only after the gate opens.
                readEntered.signal();
                gate->wait (20000);
            }

            if (fail)
            {
                xexchangeFailed();
                return false;
            }

            xreadSucceeded (readValue);
            return true;
        }

    private:
        mutable std::mutex lock;
        std::vector<XSent> written;
        std::atomic<int> busy { 0 };
    };

    struct XDSPProxyTestScopedPool
    {
        // Tests declare this first, so it is destroyed last: a proxy on the stack goes while the
        // pool still exists. That is why they wait for the proxy to be idle before they end.
        ~XDSPProxyTestScopedPool()  { XProxyProcessorPool::XdeleteInstance(); }
    };

    // Two parameters with the same address and key attribute lead to the same proxy; the test of
    // one proxy per parameter relies on it.
    std::unique_ptr<XDSPGenericParameterID> xDSPProxyTestGeneric (const juce::String& ip, const juce::String& key)
    {
        auto parameter = std::make_unique<XDSPGenericParameterID>();
        parameter->ipAddress = ip;
        parameter->XaddKeyAttr (key);
        // The key is made after the address and the attribute are in place.
        parameter->XregenerateProxyKey();
        return parameter;
    }
}

//==============================================================================
TEST (XDSPProxy, TenValuesWithinFiftyMillisecondsGiveExactlyTwoWrites)
{
    XDSPProxyTestScopedPool pool;
    XFakeDSPProxy proxy;
    proxy.XobjectInitialize();

    // Ten values about 5 ms apart fall within one write gap. The first write goes out early with
    // one of the first values; the next has to wait at least 100 ms, and by then 10 is the value
    // queued.
    for (int i = 1; i <= 10; ++i)
    {
        juce::var value (i);
        EXPECT_TRUE (proxy.XupdateNetwork (value, false));
        juce::Thread::sleep (5);
    }

    // Leaves time for the second write and for a third one that should not come.
    juce::Thread::sleep (300);
    ASSERT_TRUE (proxy.waitIdle());
    const auto sent = proxy.sent();
    ASSERT_EQ (sent.size(), 2u);
    // Which value the first write catches depends on when the worker starts, so only the last one
    // is ruled out.
    EXPECT_LT ((int) sent[0].value, 10);
    EXPECT_EQ ((int) sent[1].value, 10);
    EXPECT_GE (sent[1].time - sent[0].time, 100);
}

TEST (XDSPProxy, EqualValuesAreDroppedUnlessForced)
{
    XDSPProxyTestScopedPool pool;
    XFakeDSPProxy proxy;
    proxy.XobjectInitialize();

    juce::var five (5);
    proxy.XupdateNetwork (five, false);
    // Waiting here makes the first 5 a finished write, so the second is compared with a value
    // already sent and not merged into the queue.
    ASSERT_TRUE (proxy.waitIdle());
    proxy.XupdateNetwork (five, false);
    ASSERT_TRUE (proxy.waitIdle());
    EXPECT_EQ (proxy.sent().size(), 1u);

    // The same value again, but forced, so it must go out a second time.
    proxy.XupdateNetwork (five, true);
    ASSERT_TRUE (proxy.waitIdle());
    EXPECT_EQ (proxy.sent().size(), 2u);
}

TEST (XDSPProxy, WriteGapsOutsideTheRangeFallBackAndTwoSecondsSpaceTheWrites)
{
    XDSPProxyTestScopedPool pool;
    XFakeDSPProxy proxy;
    proxy.XobjectInitialize();

    struct Case { int gap; int stored; };

    // Gaps from 100 to 2000 ms are kept, both ends included. Anything outside is stored as -1,
    // which leaves the proxy to its default gap.
    for (auto c : { Case { 50, -1 }, Case { 2500, -1 }, Case { 99, -1 }, Case { 100, 100 }, Case { 2000, 2000 } })
    {
        // The gap doubles as the value, so no two neighbouring values are equal and none is
        // dropped before it is written.
        juce::var value (c.gap);
        proxy.XupdateNetwork (value, false, c.gap);
        EXPECT_EQ (proxy.XgetWriteGap(), c.stored) << c.gap;
        ASSERT_TRUE (proxy.waitIdle());
    }

    juce::var value (1);
    proxy.XupdateNetwork (value, false, 2000);
    ASSERT_TRUE (proxy.waitIdle());
    const auto sent = proxy.sent();
    ASSERT_GE (sent.size(), 2u);
    // Only the last two writes are compared: the 2000 of the last case and the 1 sent after it
    // with a gap of 2000 ms.
    EXPECT_GE (sent.back().time - sent[sent.size() - 2].time, 2000);
}

TEST (XDSPProxy, DeviceValuesWaitForAQueuedValueAndAFailureLeavesNoStuckState)
{
    XDSPProxyTestScopedPool pool;
    XFakeDSPProxy proxy;
    proxy.XobjectInitialize();
    proxy.XsetProxyOnlineStatus (true);

    // Idle: a device value is taken.
    EXPECT_TRUE (proxy.XupdateUIObject (juce::var (3)));
    EXPECT_EQ ((int) proxy.XcopyProxyValue(), 3);

    // A failed send returns the proxy to idle, its value stale.
    proxy.fail = true;
    juce::var user (9);
    // The send fails on a worker, so the result can only be checked after the wait.
    proxy.XupdateNetwork (user, false);
    ASSERT_TRUE (proxy.waitIdle());
    EXPECT_EQ (proxy.XgetState(), 0);
    EXPECT_FALSE (proxy.XisValueReceived());

    // The next device value is taken at once.
    proxy.XupdateUIObject (juce::var (4));
    EXPECT_EQ ((int) proxy.XcopyProxyValue(), 4);

    // A read that fails marks the value stale too; one that succeeds brings it back.
    proxy.XreadProxyDSPValueFromNetwork();
    ASSERT_TRUE (proxy.waitIdle());
    EXPECT_FALSE (proxy.XisValueReceived());
    proxy.fail = false;
    proxy.XreadProxyDSPValueFromNetwork();
    ASSERT_TRUE (proxy.waitIdle());
    EXPECT_TRUE (proxy.XisValueReceived());
    // 7 is the fake's standard answer, so the value shows that this read replaced the 4 reported
    // before.
    EXPECT_EQ ((int) proxy.XcopyProxyValue(), 7);
}

TEST (XDSPProxy, AUserValueSetWhileADeviceValueIsPostedReachesTheDevice)
{
    XDSPProxyTestScopedPool pool;
    XFakeDSPProxy proxy;
    proxy.XobjectInitialize();
    proxy.XsetProxyOnlineStatus (true);

    // The device's report is being posted (state 2) when the drag's last
    // step arrives.
    juce::WaitableEvent gate;
    proxy.postGate = &gate;
    // The report needs a thread of its own, because the gate keeps it inside the post while this
    // thread goes on.
    std::thread report ([&proxy] { proxy.XupdateUIObject (juce::var (3)); });
    ASSERT_TRUE (proxy.postEntered.wait (10000));
    ASSERT_EQ (proxy.XgetState(), 2);

    juce::var last (42);
    // The value is accepted although the proxy is not idle; it has to be kept until the post is
    // over.
    EXPECT_TRUE (proxy.XupdateNetwork (last, false));
    gate.signal();
    report.join();

    // The write is waited for first, since being idle alone does not show that it took place.
    // Exactly one entry also proves that the device's own 3 was not sent back to it.
    ASSERT_TRUE (XwaitUntil ([&] { return proxy.sent().size() == 1; }, 10000));
    ASSERT_TRUE (proxy.waitIdle());
    EXPECT_EQ ((int) proxy.sent().back().value, 42);
    EXPECT_EQ ((int) proxy.XcopyProxyValue(), 42);
}

TEST (XDSPProxy, AnAnswerToARequestSentBeforeAUserValueNeverUndoesIt)
{
    XDSPProxyTestScopedPool pool;
    XFakeDSPProxy proxy;
    proxy.XobjectInitialize();
    proxy.XsetProxyOnlineStatus (true);
    proxy.XupdateUIObject (juce::var (3));

    // The read is out when the user sets 9; the device answers 7, what it
    // held before the user's value was written.
    juce::WaitableEvent gate;
    proxy.readGate = &gate;
    // The read runs on a worker and stays at the gate, so the user's value overtakes it.
    proxy.XreadProxyDSPValueFromNetwork();
    ASSERT_TRUE (proxy.readEntered.wait (10000));
    juce::var user (9);
    proxy.XupdateNetwork (user, false);
    // The held read still occupies a worker, so waitIdle would run into its timeout here. The
    // number of writes and the state are checked instead.
    ASSERT_TRUE (XwaitUntil ([&] { return proxy.sent().size() == 1 && proxy.XgetState() == 0; }, 10000));
    gate.signal();
    ASSERT_TRUE (XwaitUntil ([&] { return ! proxy.XisReadInFlight(); }, 10000));
    EXPECT_EQ ((int) proxy.XcopyProxyValue(), 9);
    // Dropping the old answer must not make the value stale either.
    EXPECT_TRUE (proxy.XisValueReceived());

    // A read sent after it takes what the device answers.
    proxy.readGate = nullptr;
    proxy.XreadProxyDSPValueFromNetwork();
    ASSERT_TRUE (proxy.waitIdle());
    EXPECT_EQ ((int) proxy.XcopyProxyValue(), 7);

    // So does a report for a request a device-wide read sent: an answer
    // older than a user value is dropped, a newer one taken.
    const auto before = proxy.XgetUserValueCount();
    juce::var later (11);
    proxy.XupdateNetwork (later, false);
    ASSERT_TRUE (proxy.waitIdle());
    XDSPProxyManager::XapplyNetworkValue (proxy, juce::String ("5"), before);
    EXPECT_EQ ((int) proxy.XcopyProxyValue(), 11);
    XDSPProxyManager::XapplyNetworkValue (proxy, juce::String ("5"), proxy.XgetUserValueCount());
    EXPECT_EQ ((int) proxy.XcopyProxyValue(), 5);
}

TEST (XDSPProxy, RemoteCommandsAreRefusedAndGoingOfflineClearsTheValueFlag)
{
    XLogCapture log (XLOG_ERROR);
    XFakeDSPProxy proxy;
    proxy.XobjectInitialize();

    // Both the queued and the immediate way are refused, so a write can only start through the
    // proxy's own value calls.
    for (auto mode : { XPROXY_MODE_POOL_THREAD, XPROXY_MODE_NOW })
        EXPECT_FALSE (proxy.XprocessRemoteCommand (mode, XPROXY_CMD_DSP_WRITE));

    EXPECT_TRUE (log.contains ("XDSPProxy->XprocessRemoteCommand: DSPProxy does not support this calling method!"));

    proxy.XsetProxyOnlineStatus (true);
    proxy.XmarkValueReceived();
    // The result tells whether the status changed: true for the step from online to offline, false
    // when the proxy is offline already.
    EXPECT_TRUE (proxy.XsetProxyOnlineStatus (false));
    EXPECT_FALSE (proxy.XisValueReceived());
    EXPECT_FALSE (proxy.XsetProxyOnlineStatus (false));
}

//==============================================================================
TEST (XDSPProxyManager, OneProxyPerDeviceAndParameterThroughTheSeam)
{
    XDSPProxyTestScopedPool pool;
    // Declared after the pool object, so the manager and its proxies go before the pool does, on
    // an early return too.
    const juce::ScopeGuard done { [] { XDSPProxyManager::XdeleteInstance(); } };
    XProxyDSPSeam seam;
    auto first = xDSPProxyTestGeneric ("10.0.0.7", "gain");
    // A separate object with equal content: the proxy is found by key and not by the parameter's
    // address.
    auto same = xDSPProxyTestGeneric ("10.0.0.7", "gain");
    auto other = xDSPProxyTestGeneric ("10.0.0.7", "mute");
    const auto device = (juce::int64) first->XgetDevicePhysicalID();

    auto* a = seam.XgetDSPProxyObject (device, first.get());
    auto* b = seam.XgetDSPProxyObject (device, same.get());
    auto* c = seam.XgetDSPProxyObject (device, other.get());
    ASSERT_NE (a, nullptr);
    EXPECT_EQ (a, b);
    EXPECT_NE (a, c);
    // The device is part of the lookup, so the same parameter under another device ID gives
    // another proxy.
    EXPECT_EQ (seam.XgetDSPProxyObject (device + 1, first.get()) == a, false);

    // A generic proxy is online and counts as having a value from the start.
    EXPECT_TRUE (a->XisProxyOnline());
    EXPECT_TRUE (a->XisValueReceived());
    EXPECT_EQ (dynamic_cast<XDSPGenericProxy*> (a)->objectID, 310003);
}

TEST (XDSPProxyManager, LiveValuesAnswerFromTheProxyWithoutMakingOne)
{
    XDSPProxyTestScopedPool pool;
    const juce::ScopeGuard done { [] { XDSPProxyManager::XdeleteInstance(); } };
    auto* manager = XDSPProxyManager::XgetInstance();
    auto parameter = xDSPProxyTestGeneric ("10.0.0.8", "level");
    const auto device = parameter->XgetDevicePhysicalID();
    const auto key = parameter->XgenerateProxyKey();

    XDSPProxyLiveValues live;
    juce::var value ("untouched");
    // A query for a live value must not create a proxy. It reports false, leaves the caller's
    // value alone, and the number of proxies stays 0.
    EXPECT_FALSE (live.XgetLiveValue (device, key, value));
    EXPECT_EQ (value, juce::var ("untouched"));
    EXPECT_EQ (manager->XgetNumProxies(), 0);

    // A report from the device makes the proxy (create) and sets its value.
    manager->XDSPGenericDataUpdated (parameter.get(), value = -120, true);
    // Without the create flag the report still reaches the proxy, as it exists by now.
    manager->XDSPGenericDataUpdated (parameter.get(), value = -120, false);
    ASSERT_TRUE (live.XgetLiveValue (device, key, value));
    EXPECT_EQ (value, juce::var (-120));
    // A key that belongs to no proxy gives false even though the device is known.
    EXPECT_FALSE (live.XgetLiveValue (device, key + 1, value));
    EXPECT_EQ (manager->XgetNumProxies(), 1);
}

TEST (XDSPProxyManager, AProxyWithoutTheDevicesValueGivesNoLiveValue)
{
    XDSPProxyTestScopedPool pool;
    const juce::ScopeGuard done { [] { XDSPProxyManager::XdeleteInstance(); } };
    auto* manager = XDSPProxyManager::XgetInstance();
    constexpr juce::int64 device = 0x50000000000C;
    XDSPKavrelParameterID parameter;
    parameter.dspType = 1;
    parameter.XsetDevicePhysicalID ((juce::uint64) device);
    parameter.XsetModuleDefinitionName ("Level");
    parameter.XsetDSPModType (1);
    parameter.XsetDSPParamID (2);
    const auto key = parameter.XregenerateProxyKey();

    // A control holds the proxy before the device told it anything: its
    // value (0) is no value of the device's.
    auto* proxy = dynamic_cast<XDSPKavrelProxy*> (manager->XgetDSPProxyObject (device, &parameter));
    ASSERT_NE (proxy, nullptr);
    XDSPProxyLiveValues live;
    juce::var value (-70);
    EXPECT_FALSE (live.XgetLiveValue ((juce::uint64) device, key, value));
    EXPECT_EQ (value, juce::var (-70));
    // The manager's copy succeeds where the live value is refused: it hands out what the proxy
    // holds, whether or not the device ever reported it.
    EXPECT_TRUE (manager->XcopyProxyValue ((juce::uint64) device, key, value));

    // Once the device reports it, it is the live value.
    proxy->XupdateUIObject (juce::var (-150));
    proxy->XmarkValueReceived();
    ASSERT_TRUE (live.XgetLiveValue ((juce::uint64) device, key, value));
    EXPECT_EQ (value, juce::var (-150));
}

TEST (XDSPProxyManager, AProxyNobodyHoldsGoesAtTheNextCleanUp)
{
    XDSPProxyTestScopedPool pool;
    const juce::ScopeGuard done { [] { XDSPProxyManager::XdeleteInstance(); } };
    auto* manager = XDSPProxyManager::XgetInstance();
    auto heldParameter = xDSPProxyTestGeneric ("10.0.0.9", "held");
    auto freeParameter = xDSPProxyTestGeneric ("10.0.0.9", "free");
    const auto device = (juce::int64) heldParameter->XgetDevicePhysicalID();

    auto* held = manager->XgetDSPProxyObject (device, heldParameter.get());
    manager->XgetDSPProxyObject (device, freeParameter.get());
    // The hold counts as a user of the proxy. The other proxy is never held and is therefore free
    // to go from the start.
    held->XpreppareProxyObjectForAsyncProcessing();       // a control binds
    EXPECT_EQ (manager->XgetNumProxies (device), 2);

    // Nothing fell to 0 yet: no clean-up.
    XDSPProxy::C_needDSPProxyCleanup = false;
    manager->XtimerCallback();
    EXPECT_EQ (manager->XgetNumProxies (device), 2);

    // With the flag set, the tick looks through the proxies, removes the one without a holder and
    // clears the flag again.
    XDSPProxy::C_needDSPProxyCleanup = true;
    manager->XtimerCallback();
    EXPECT_EQ (manager->XgetNumProxies (device), 1);
    EXPECT_TRUE (manager->XhasDSPProxy (device, heldParameter.get()));
    EXPECT_FALSE (XDSPProxy::C_needDSPProxyCleanup.load());

    // The control detaches: the proxy and its device entry go.
    held->XfinishProxyObjectForAsyncProcessing();
    EXPECT_TRUE (XDSPProxy::C_needDSPProxyCleanup.load());
    manager->XtimerCallback();
    EXPECT_EQ (manager->XgetNumProxies(), 0);
}

TEST (XDSPProxyManager, ACleanUpUnlinksInItsTickAndLeavesTheDeletionsToMessages)
{
    XDSPProxyTestScopedPool pool;
    const juce::ScopeGuard done { [] { XDSPProxyManager::XdeleteInstance(); } };
    auto* manager = XDSPProxyManager::XgetInstance();
    std::vector<std::unique_ptr<XDSPGenericParameterID>> parameters;

    // Makes 4106 proxies for one device, each with a key of its own from "p0" to "p4105". The
    // parameters are kept in the vector, so they outlive the proxies' creation.
    for (int i = 0; i < 4096 + 10; ++i)
    {
        parameters.push_back (xDSPProxyTestGeneric ("10.0.0.10", "p" + juce::String (i)));
        ASSERT_NE (manager->XgetDSPProxyObject ((juce::int64) parameters.back()->XgetDevicePhysicalID(), parameters.back().get()), nullptr);
    }

    XDSPProxy::C_needDSPProxyCleanup = true;
    // After one tick no proxy can be found any more, but all 4106 still exist as retired ones. The
    // tick itself stays short because it does not delete them.
    manager->XtimerCallback();
    EXPECT_EQ (manager->XgetNumProxies(), 0);
    EXPECT_EQ (manager->XgetNumRetiredProxies(), 4096 + 10);

    // The deletions need the message loop, so it is run in short turns until none is left, with at
    // most 200 turns of 5 ms.
    for (int i = 0; i < 200 && manager->XgetNumRetiredProxies() > 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    EXPECT_EQ (manager->XgetNumRetiredProxies(), 0);
}

TEST (XDSPProxyManager, SubscriptionsFollowTheControlsAndUnknownTargetsAreLogged)
{
    XDSPProxyTestScopedPool pool;
    const juce::ScopeGuard done { [] { XDSPProxyManager::XdeleteInstance(); } };
    XLogCapture log (XLOG_ERROR);
    auto* manager = XDSPProxyManager::XgetInstance();

    XDSPKavrelParameterID parameter;
    parameter.dspType = 1;
    parameter.XsetDevicePhysicalID (0x50000000000B);
    parameter.XsetModuleDefinitionName ("Gain");
    parameter.XsetDSPModType (1);
    parameter.XsetDSPParamID (3);
    parameter.XregenerateProxyKey();

    auto* proxy = dynamic_cast<XDSPKavrelProxy*> (manager->XgetDSPProxyObject (0x50000000000B, &parameter));
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->objectID, 310001);
    // The proxy is created even for a device that is not known; it just starts offline.
    EXPECT_FALSE (proxy->XisProxyOnline());   // no device proxy knows the device

    proxy->XnotifySubscriptionStateChanged (0x50000000000B, "/DSP/Gain/3", true);
    EXPECT_EQ (manager->XgetSubscriptionTargets (0x50000000000B), juce::StringArray ("/DSP/Gain/3"));

    juce::Array<juce::String*> targets;
    manager->XObtainStartupSubscriptionList (0x50000000000B, targets);
    ASSERT_EQ (targets.size(), 1);
    EXPECT_EQ (*targets[0], "/DSP/Gain/3");

    // Taking the target out leaves the device's list in place but empty. The second removal
    // therefore complains about the missing target and not about a missing list.
    proxy->XnotifySubscriptionStateChanged (0x50000000000B, "/DSP/Gain/3", false);
    EXPECT_TRUE (manager->XgetSubscriptionTargets (0x50000000000B).isEmpty());
    proxy->XnotifySubscriptionStateChanged (0x50000000000B, "/DSP/Gain/3", false);
    EXPECT_TRUE (log.contains ("XDSPProxyManager::XDSPSubscriptionStateChangedHandler: Cannot locate target to unsubscribe"));

    // No proxy was made for device 7, so it has no subscription list, and subscribing is refused
    // with a different message.
    manager->XDSPSubscriptionStateChangedHandler (0x7, "/x", true);
    EXPECT_TRUE (log.contains ("XDSPProxyManager::XDSPSubscriptionStateChangedHandler: Cannot locate device subscription list"));
}

TEST (XDSPProxyManager, NullParametersInTheCallbacksAreLogged)
{
    XLogCapture log (XLOG_ERROR);
    auto* manager = XDSPProxyManager::XgetInstance();
    const juce::ScopeGuard done { [] { XDSPProxyManager::XdeleteInstance(); } };
    juce::var value;
    juce::MemoryBlock data;

    // Each callback must return after logging its own line, without using the pointer and without
    // creating a proxy.
    manager->XDSPOstrevinDataUpdated (1, nullptr, 0);
    manager->XDSP3rdPartyDataUpdated (nullptr, data);
    manager->XDSPGenericDataUpdated (nullptr, value, true);
    manager->XLuaDeviceDriverDataUpdated (nullptr, value, true);
    manager->XLuaDeviceDriverDataGetState (nullptr, value);

    for (auto* line : { "XDSPProxyManager->XDSPOstrevinDataUpdated: Parameter ID not valid",
                        "XDSPProxyManager->XDSP3rdPartyDataUpdated: 3rd Parameter Parameter ID not valid",
                        "XDSPProxyManager->XDSPGenericDataUpdated: Generic Parameter Parameter ID not valid",
                        "XDSPProxyManager->XLuaDeviceDriverDataUpdated: Generic Parameter Parameter ID not valid",
                        "XDSPProxyManager->XLuaDeviceDriverDataGetState: Generic Parameter Parameter ID not valid" })
        EXPECT_TRUE (log.contains (line)) << line;

    EXPECT_EQ (manager->XgetNumProxies(), 0);
}
