#include <base/identities/XPelmorDeviceID.h>
#include <network/pelmor/service/XPelmorService.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace
{
    constexpr int PelmorServiceStopC_port = 41190;

    // Generous against the 55 s a silent device holds a control exchange:
    // it proves the wait is cut, not how fast the stop is.
    constexpr juce::int64 PelmorServiceStopC_boundMs = 3000;

    juce::int64 pelmorServiceStopMillisecondsTaken (const std::function<void()>& step)
    {
        const auto start = std::chrono::steady_clock::now();
        step();
        return (juce::int64) std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - start).count();
    }

    /** A device on 127.0.0.1 that takes the connection (the kernel completes
        it from the backlog) and never reads or answers anything. */
    struct XSilentPelmorDevice
    {
        XSilentPelmorDevice()
        {
            listening = listener.createListener (PelmorServiceStopC_port, "127.0.0.1");
            identity.deviceID = 0x024B56000077ull;
            const juce::uint8 address[4] = { 127, 0, 0, 1 };
            identity.XsetDeviceIP (address);
            identity.deviceControlPort = PelmorServiceStopC_port;
            identity.deviceUpdatePort = PelmorServiceStopC_port;
        }

        juce::StreamingSocket listener;
        bool listening = false;
        XPelmorDeviceID identity;
    };

    /** The service's client pools as the start-up makes them (the default
        55 s reply time-out); stopped as the shut-down stops them. */
    struct XStartedPelmorClients
    {
        XStartedPelmorClients()
        {
            service->clientLimits = XPelmorClientLimits();
            service->XstartClient();
        }

        ~XStartedPelmorClients()
        {
            service->XstopService();
            service->XstopClient();
        }

        XPelmorService* service = XPelmorService::XgetInstance();
    };
}

//==============================================================================
// The shut-down's first network step deletes the proxies' worker pool; a
// worker reading the clock of a device that stopped answering must not hold
// it (and with it the services' stop) for the reply's whole time-out.
TEST (XPelmorServiceStop, ProxyPoolDeletionEndsAWorkerWaitingOnASilentDevice)
{
    XLogCapture log;
    XSilentPelmorDevice device;
    ASSERT_TRUE (device.listening);
    XStartedPelmorClients clients;

    std::atomic<bool> started { false }, finished { false }, read { true };

    ASSERT_TRUE (XProxyProcessorPool::XgetInstance()->XsubmitTask ([&]
    {
        started = true;
        juce::String clock;
        read = clients.service->XreadDeviceRTClock (&device.identity, clock);
        finished = true;
    }));

    ASSERT_TRUE (XwaitUntil ([&] { return started.load(); }, 5000));
    juce::Thread::sleep (200);
    ASSERT_FALSE (finished.load());

    const auto poolTaken = pelmorServiceStopMillisecondsTaken ([] { XProxyProcessorPool::XdeleteInstance(); });
    EXPECT_LT (poolTaken, PelmorServiceStopC_boundMs);
    EXPECT_TRUE (finished.load());
    EXPECT_FALSE (read.load());
    EXPECT_TRUE (log.contains ("XTCPPelmorClientConnection->XsendMessageAndGetReply: Stopping. Abort Read!"));

    const auto serviceTaken = pelmorServiceStopMillisecondsTaken ([&]
    {
        clients.service->XstopService();
        clients.service->XstopClient();
    });

    EXPECT_LT (serviceTaken, PelmorServiceStopC_boundMs);
    EXPECT_EQ (clients.service->XgetControlClient(), nullptr);
}

// A thread nobody stops (here a plain one) is woken by the service's own
// stop: its exchange fails at once and the pools go.
TEST (XPelmorServiceStop, ServiceStopFailsAnExchangeOfAThreadNobodyStops)
{
    XLogCapture log;
    XSilentPelmorDevice device;
    ASSERT_TRUE (device.listening);
    XStartedPelmorClients clients;

    std::atomic<bool> finished { false }, read { true };

    std::thread caller ([&]
    {
        juce::String clock;
        read = clients.service->XreadDeviceRTClock (&device.identity, clock);
        finished = true;
    });

    juce::Thread::sleep (300);
    ASSERT_FALSE (finished.load());

    const auto taken = pelmorServiceStopMillisecondsTaken ([&]
    {
        clients.service->XstopService();
        clients.service->XstopClient();
    });

    EXPECT_LT (taken, PelmorServiceStopC_boundMs);
    EXPECT_TRUE (XwaitUntil ([&] { return finished.load(); }, 1000));
    EXPECT_FALSE (read.load());
    caller.join();

    // A request after the stop fails at once instead of connecting.
    juce::String clock;
    EXPECT_LT (pelmorServiceStopMillisecondsTaken ([&] { EXPECT_FALSE (clients.service->XreadDeviceRTClock (&device.identity, clock)); }),
               500);
}
