#include "../XPelmorProxyTestSupport.h"

#include <network/pelmor/service/XPelmorService.h>
#include <proxy/core/XProxyProcessorPool.h>
#include <proxy/pelmor/XPelmorControlDeviceProxy.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace
{
    constexpr int PelmorDropC_port = 41191;
    constexpr int PelmorDropC_refusingPort = 41192;

    // The command's own wait (a reply's time-out, a pause before a retry):
    // long enough that a drop which waited it out cannot pass, and a drop
    // that ends the command passes with a wide margin.
    constexpr int PelmorDropC_commandWaitMs = 20000;

    /** A device on 127.0.0.1 that takes the connection and reads every
        request, but never answers. */
    class XUnansweringPelmorDevice
    {
    public:
        XUnansweringPelmorDevice()
        {
            listening = listener.createListener (PelmorDropC_port, "127.0.0.1");

            if (listening)
                thread = std::thread ([this] { serve(); });
        }

        ~XUnansweringPelmorDevice()
        {
            stop = true;
            listener.close();

            if (thread.joinable())
                thread.join();
        }

        bool listening = false;
        std::atomic<int> bytesHeard { 0 };

    private:
        void serve()
        {
            std::unique_ptr<juce::StreamingSocket> peer (listener.waitForNextConnection());
            char buffer[256];

            while (peer != nullptr && ! stop)
            {
                if (peer->waitUntilReady (true, 20) != 1)
                    continue;

                const int n = peer->read (buffer, (int) sizeof (buffer), false);

                if (n <= 0)
                    break;

                bytesHeard += n;
            }
        }

        juce::StreamingSocket listener;
        std::atomic<bool> stop { false };
        std::thread thread;
    };

    /** A proxy class that tells when the manager deleted it. */
    template <typename Proxy>
    class XDeletionWatchedProxy : public Proxy
    {
    public:
        XDeletionWatchedProxy (XDeviceID* identity, std::atomic<bool>& flag) : Proxy (identity), deleted (flag) {}
        ~XDeletionWatchedProxy() override   { deleted = true; }

    private:
        std::atomic<bool>& deleted;
    };

    XPelmorDeviceID* xPelmorDropIdentity (int port)
    {
        auto* identity = new XPelmorDeviceID();
        identity->deviceID = 0x024B56000091ull;
        identity->deviceName = "Gone";
        identity->deviceModelName = "PELMOR_BRASK";
        const juce::uint8 address[4] = { 127, 0, 0, 1 };
        identity->XsetDeviceIP (address);
        identity->deviceControlPort = port;
        identity->deviceUpdatePort = port;
        return identity;
    }
}

//==============================================================================
// A device that stops answering keeps its proxy's command waiting for a reply
// (or pausing before a retry) for the command's whole time; dropping the proxy
// (the device removed, the manager going with the project or the application)
// must fail that command at once rather than wait it out, and then delete the
// proxy.
TEST_F (XPelmorProxyTest, DroppingAProxyFailsItsBlockedCommandAtOnceAndDeletesIt)
{
    struct Case
    {
        const char* name;
        bool retryPause;        // else a request the device never answers
        bool deleteManager;     // else the proxy alone is removed
    };

    const Case cases[] =
    {
        { "request without reply, removed",        false, false },
        { "request without reply, manager deleted", false, true },
        { "pause before a retry, removed",         true,  false },
        { "pause before a retry, manager deleted", true,  true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XLogCapture log;
        XUnansweringPelmorDevice device;
        ASSERT_TRUE (device.listening);

        auto* service = XPelmorService::XgetInstance();
        service->clientLimits = XPelmorClientLimits();
        service->clientLimits.replyTimeoutMs = PelmorDropC_commandWaitMs;
        service->XstartClient();
        XPelmorDSPDeviceProxy::C_onlineRetryPauseMs = PelmorDropC_commandWaitMs;

        std::atomic<bool> deleted { false };
        auto* manager = XPelmorDeviceProxyManager::XgetInstance();
        XDeviceProxy* proxy = nullptr;
        const juce::uint64 id = 0x024B56000091ull;

        if (c.retryPause)
            proxy = new XDeletionWatchedProxy<XPelmorDSPDeviceProxy> (xPelmorDropIdentity (PelmorDropC_refusingPort), deleted);
        else
            proxy = new XDeletionWatchedProxy<XPelmorDeviceProxy> (xPelmorDropIdentity (PelmorDropC_port), deleted);

        manager->XaddDeviceProxy (id, std::unique_ptr<XDeviceProxy> (proxy));

        if (c.retryPause)
        {
            // The online check fails on a refused connection, then pauses.
            ASSERT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_DEVICE_ONLINE));
            ASSERT_TRUE (XwaitUntil ([&] { return log.contains ("error reading device config!"); }, 10000));
        }
        else
        {
            // The clock request has reached the device, which stays silent.
            ASSERT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_READ_CLOCK));
            ASSERT_TRUE (XwaitUntil ([&] { return device.bytesHeard.load() > 0; }, 10000));
        }

        const auto start = std::chrono::steady_clock::now();

        if (c.deleteManager)
            XPelmorDeviceProxyManager::XdeleteInstance();
        else
            manager->xremoveDeviceProxy ((juce::int64) id);

        const auto taken = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - start).count();

        EXPECT_LT (taken, PelmorDropC_commandWaitMs / 2);
        EXPECT_TRUE (deleted.load());
        EXPECT_FALSE (log.contains ("proxy still in use; left undeleted"));

        if (c.retryPause)
            EXPECT_TRUE (log.contains ("Online Full Read action failed after all retry."));
        else
            EXPECT_TRUE (log.contains ("XTCPPelmorClientConnection->XsendMessageAndGetReply: Stopping. Abort Read!"));

        service->XstopService();
        service->XstopClient();
    }
}

namespace
{
    /** A proxy that tells whether it was deleted while a caller said it
        still held it. */
    template <typename Proxy>
    class XHeldWatchedProxy : public Proxy
    {
    public:
        XHeldWatchedProxy (XDeviceID* identity, std::atomic<bool>& heldFlag, std::atomic<int>& outcome)
            : Proxy (identity), held (heldFlag), deletion (outcome) {}

        ~XHeldWatchedProxy() override   { deletion = held.load() ? 2 : 1; }

    private:
        std::atomic<bool>& held;
        std::atomic<int>& deletion;     // 0 not deleted, 1 deleted once let go, 2 deleted while held
    };
}

// Each proxy class of the line's manager, the control device's among them:
// a proxy held by a caller (a handler that found it, a queued command) is
// taken out of the manager at once but deleted only once it is let go.
TEST_F (XPelmorProxyTest, ARemovedProxyIsDeletedOnlyOnceItsHolderLetsGo)
{
    struct Case { const char* name; std::function<XDeviceProxy* (XDeviceID*, std::atomic<bool>&, std::atomic<int>&)> make; };
    const Case cases[] = {
        { "processor", [] (XDeviceID* i, std::atomic<bool>& h, std::atomic<int>& d) { return new XHeldWatchedProxy<XPelmorDeviceProxy> (i, h, d); } },
        { "control device", [] (XDeviceID* i, std::atomic<bool>& h, std::atomic<int>& d) { return new XHeldWatchedProxy<XPelmorControlDeviceProxy> (i, h, d); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XLogCapture log;
        auto* manager = XPelmorDeviceProxyManager::XgetInstance();
        const juce::uint64 id = 0x024B56000092ull;
        std::atomic<bool> held { false };
        std::atomic<int> deletion { 0 };
        manager->XaddDeviceProxy (id, std::unique_ptr<XDeviceProxy> (c.make (xPelmorDropIdentity (PelmorDropC_port), held, deletion)));

        held = true;
        auto* proxy = manager->XfindAndHoldDeviceProxy (id);
        ASSERT_NE (proxy, nullptr);

        std::thread removal ([manager, id] { manager->xremoveDeviceProxy ((juce::int64) id); });
        ASSERT_TRUE (XwaitUntil ([&] { return manager->XgetDeviceProxy (id) == nullptr; }, 10000));

        held = false;
        proxy->XfinishProxyObjectForAsyncProcessing();
        removal.join();

        EXPECT_EQ (deletion.load(), 1);
        EXPECT_FALSE (log.contains ("proxy still in use; left undeleted"));
        XPelmorDeviceProxyManager::XdeleteInstance();
    }
}
