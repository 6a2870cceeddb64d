// The console's shut-down of the proxy layer and the generic and third-party
// services, with work in flight: every thread they started has ended when it
// returns.

#include "XGenericTestSupport.h"

#include <base/identities/XOstrevinDeviceID.h>
#include <base/parameters/XDeviceGenericParameterID.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>
#include <network/services/XNetworkServices.h>
#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/core/XProxyDeviceSeam.h>
#include <proxy/core/XProxyProcessorPool.h>
#include <proxy/core/XProxyShutdown.h>

#include <XThreadCensus.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST (XProxyShutdown, TheConsolesShutDownWithWorkInFlightLeavesNoThread)
{
    juce::ScopedJuceInitialiser_GUI messageManager;
    const auto before = XThreadCensus::Xtake();
    XDefinitionLibraryManager::XcleanupLibraries();

    // Generic devices over UDP (with a server of their own) and over TCP to a
    // loopback listener that never answers, with both services running.
    juce::StreamingSocket listener;
    ASSERT_TRUE (listener.createListener (5000, "127.0.0.1"));
    auto& library = XDefinitionLibraryManager::C_Singleton.genericProtocolLibrary;
    ASSERT_TRUE (library.XloadLibraryText (XgenericFixtureText ("TessalyPagingAmplifier.xml")));
    ASSERT_TRUE (library.XloadLibraryText (XgenericFixtureText ("AcmeTextAmplifier.xml")));
    ASSERT_TRUE (XGenericDSPService::XgetInstance()->XstartService());
    ASSERT_TRUE (X3rdPartyService::XgetInstance()->XstartService());

    XProxyDeviceSeam seam;

    for (const int protocol : { 2500104, 2500101 })
    {
        XDeviceGenericParameterID attributes;
        ASSERT_TRUE (seam.XinitializeGenericProtocolParameter (protocol, attributes));
        juce::String message;
        EXPECT_TRUE (seam.XregisterGenericProtocolProcessing ("127.0.0.1", protocol, &attributes, message)) << message;
    }

    // The pool busy with commands that are still running at the shut-down.
    std::atomic<int> running { 0 };
    auto* pool = XProxyProcessorPool::XgetInstance();

    for (int i = 0; i < 6; ++i)
        pool->XsubmitTask ([&running] { ++running; juce::Thread::sleep (300); });

    for (int waited = 0; running < 6 && waited < 5000; waited += 5)
        juce::Thread::sleep (5);

    ASSERT_EQ (running.load(), 6);
    ASSERT_GT (XThreadCensus::XnewSince (before, 0).size(), 6);

    // The console's order (the device services were not started here).
    XGenericDSPService::XgetInstance()->XstopService();
    X3rdPartyService::XgetInstance()->XstopService();
    XProxyShutdown::XdeleteManagers();
    XNetworkTimerManager::XdeleteInstance();
    XNetworkThreadCleanupManager::XdeleteInstance();

    const auto left = XThreadCensus::XnewSince (before);
    EXPECT_EQ (left.joinIntoString (", "), juce::String());
    XDefinitionLibraryManager::XcleanupLibraries();
}

TEST (XProxyShutdown, RetryPausesOfRunningCommandsEndWithThePool)
{
    // A command between retries (an online check of an unreachable device
    // pauses for seconds) must not hold the pool's deletion for its pause.
    std::atomic<int> paused { 0 };
    std::atomic<int> cutShort { 0 };
    auto* pool = XProxyProcessorPool::XgetInstance();

    for (int i = 0; i < 3; ++i)
        pool->XsubmitTask ([&]
        {
            ++paused;

            if (! XProxyProcessorPool::XpauseUnlessEnding (60000))
                ++cutShort;
        });

    for (int waited = 0; paused < 3 && waited < 5000; waited += 5)
        juce::Thread::sleep (5);

    ASSERT_EQ (paused.load(), 3);
    const auto start = juce::Time::getMillisecondCounter();
    XProxyProcessorPool::XdeleteInstance();

    EXPECT_EQ (cutShort.load(), 3);
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 30000u);

    // Off a worker it is a plain pause.
    EXPECT_TRUE (XProxyProcessorPool::XpauseUnlessEnding (1));
}

TEST (XProxyShutdown, APoolAskedForWhileTheManagersGoRefusesWorkAndEndsWithThem)
{
    // A proxy that queues work as it goes, as one whose timer fires while the
    // managers are deleted would: the pool ended first is made again, and
    // what it ran would hold the deletion of the next proxy.
    static std::atomic<int> accepted { 0 }, refused { 0 };

    struct XLateProxy : public XDeviceProxy
    {
        XLateProxy() : XDeviceProxy (new XOstrevinDeviceID()) {}
        ~XLateProxy() override  { ++(XProxyProcessorPool::XgetInstance()->XsubmitTask ([] {}) ? accepted : refused); }
    };

    XOstrevinDeviceProxyManager::XgetInstance()->XaddDeviceProxy (0x5A0000000001ull, std::make_unique<XLateProxy>());
    XProxyShutdown::XdeleteManagers();
    EXPECT_EQ (refused.load(), 1);
    EXPECT_EQ (accepted.load(), 0);
    EXPECT_EQ (XProxyProcessorPool::XgetExistingInstance(), nullptr);

    // Afterwards the pool is made and works as before.
    std::atomic<bool> ran { false };
    ASSERT_TRUE (XProxyProcessorPool::XgetInstance()->XsubmitTask ([&ran] { ran = true; }));

    for (int waited = 0; ! ran && waited < 10000; waited += 5)
        juce::Thread::sleep (5);

    EXPECT_TRUE (ran.load());
    XProxyProcessorPool::XdeleteInstance();
}

TEST (XProxyShutdown, WorkQueuedFromAnotherThreadWhileThePoolIsDeletedLandsInAPoolThatLives)
{
    // A network thread's reply queues a task while the shut-down deletes the
    // pool, again and again: each task lands in a pool that is there (which
    // may drop it as it goes) or is refused, never queued into one deleted.
    std::atomic<bool> stop { false };
    std::atomic<int> accepted { 0 }, ran { 0 };

    std::thread network ([&]
    {
        while (! stop)
            if (XProxyProcessorPool::XsubmitTaskToPool ([&ran] { ++ran; }))
                ++accepted;
    });

    // Each round deletes a pool the other thread made and is queueing into.
    int deleted = 0;

    for (int round = 0; round < 200; ++round)
    {
        for (int waited = 0; XProxyProcessorPool::XgetExistingInstance() == nullptr && waited < 2000; ++waited)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        if (XProxyProcessorPool::XgetExistingInstance() != nullptr)
            ++deleted;

        XProxyProcessorPool::XdeleteInstance();
    }

    stop = true;
    network.join();
    XProxyProcessorPool::XdeleteInstance();
    EXPECT_EQ (deleted, 200);
    EXPECT_GT (accepted.load(), 0);
    EXPECT_LE (ran.load(), accepted.load());
}
