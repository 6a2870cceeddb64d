// The Dante device proxies on the message thread (this program's main thread)
// over the Dante layer, against two simulated Dante devices of 64 x 64
// channels on 127.0.0.1 (in-memory DNS-SD, status relayed by the stand-in for
// the local Dante services): 64 subscriptions of one device's receive
// channels made through its proxy as the routing view does, and the time
// until the last of them comes back confirmed ("K@" and the channel), the
// action messages the proxy sent meanwhile, the longest single command call
// and the longest the message thread kept a waiting message back.
//
// The receiving device plays devsim's part of the conmon link
// (XDanteLayerRigNoticeRelay).
//
// Run it through tests/dante/RunInDanteNamespace.sh.

#include "../tests/proxy/dante/XDanteLayerRig.h"
#include "../tests/proxy/dante/XDanteProxyTestRecorders.h"
#include "XDanteBenchRegistration.h"

#include <proxy/core/XDeviceProxyManager.h>

#include <benchmark/benchmark.h>

#include <set>
#include <thread>

namespace
{
    /** Every action letter of the followed proxy, with its arrival. */
    struct XDanteProxyBenchLetters : public juce::ActionListener
    {
        void actionListenerCallback (const juce::String& message) override
        {
            ++count;

            if (message.startsWith ("K@"))
            {
                confirmed.insert (message.fromFirstOccurrenceOf ("@", false, false).getIntValue());
                lastConfirmation = std::chrono::steady_clock::now();
            }
        }

        int count = 0;
        std::set<int> confirmed;
        std::chrono::steady_clock::time_point lastConfirmation;
    };

    /** The time from posting to running of a message sent every 2 ms from
        another thread: the longest is how long the message thread was busy
        with something else at a stretch. */
    class XDanteProxyBenchStallProbe
    {
    public:
        XDanteProxyBenchStallProbe() : thread ([this] { run(); }) {}

        ~XDanteProxyBenchStallProbe()
        {
            stopping = true;
            thread.join();
        }

        double longestMs() const   { return longest.load(); }
        void reset()               { longest = 0; }

    private:
        void run()
        {
            while (! stopping)
            {
                const auto posted = std::chrono::steady_clock::now();
                auto* self = this;
                juce::MessageManager::callAsync ([self, posted, alive = token]
                {
                    if (! *alive)
                        return;

                    const double ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - posted).count();

                    if (ms > self->longest.load())
                        self->longest = ms;
                });
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }

            *token = false;
        }

        std::atomic<bool> stopping { false };
        std::atomic<double> longest { 0 };
        std::shared_ptr<std::atomic<bool>> token = std::make_shared<std::atomic<bool>> (true);
        std::thread thread;
    };

    template <typename Condition>
    bool xDanteProxyBenchPump (Condition condition, double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds ((int) (seconds * 1000));

        while (! condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        }

        return true;
    }

    void BM_DanteProxySixtyFourSubscriptions (benchmark::State& state)
    {
        constexpr int channels = 64;
        juce::ScopedJuceInitialiser_GUI gui;

        for (auto _ : state)
        {
            XDanteProxyTestAnnouncements announcements;
            auto* manager = announcements.freshManager();
            XDanteBenchRegistration registration;
            XDanteLayerRig rig;
            rig.addDevices (2, channels, true);

            if (! rig.startStandIn())
            {
                state.SkipWithError ("no stand-in");
                return;
            }

            XDanteBase::XgetInstance()->XaddNetworkListener (manager);
            rig.startLayer();
            rig.waitFor ([&] { return rig.records() == 2; }, 30);

            if (! xDanteProxyBenchPump ([&] { return registration.XisRegistered(); }, 20))
            {
                state.SkipWithError ("the layer did not register for remote statuses");
                return;
            }

            rig.sendStatus (1);
            rig.sendStatus (2);

            XDanteDeviceProxy* desk = nullptr;
            XDanteDeviceProxy* stage = nullptr;
            const bool ready = xDanteProxyBenchPump ([&]
            {
                desk = manager->XfindDeviceProxy ("dante-01");
                stage = manager->XfindDeviceProxy ("dante-02");
                return desk != nullptr && stage != nullptr && desk->XisAnnounced() && desk->XisOnline()
                    && desk->XgetDanteReceiveChannelName (channels - 1).isNotEmpty()
                    && stage->XgetDanteTransmitChannelName (channels - 1).isNotEmpty();
            }, 60);

            if (! ready)
            {
                state.SkipWithError ("devices not ready");
                return;
            }

            // The device's side: a change of its receive channels is noticed.
            XDanteLayerRigNoticeRelay notices (rig, 1);
            XDanteProxyBenchLetters letters;
            desk->addActionListener (&letters);
            XDanteProxyBenchStallProbe probe;
            xDanteProxyBenchPump ([] { return false; }, 0.2);
            probe.reset();

            const auto start = std::chrono::steady_clock::now();
            double longestCommandMs = 0;

            for (int i = 0; i < channels; ++i)
            {
                const auto before = std::chrono::steady_clock::now();
                desk->XconfigConnectDeviceReceiveChannel ((unsigned) i, "dante-02", stage->XgetDanteTransmitChannelName (i));
                longestCommandMs = std::max (longestCommandMs,
                                             std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - before).count());
            }

            const bool all = xDanteProxyBenchPump ([&] { return (int) letters.confirmed.size() == channels; }, 60);
            const double seconds = std::chrono::duration<double> (letters.lastConfirmation - start).count();
            const double stallMs = probe.longestMs();

            state.counters["all_confirmed"] = all ? 1 : 0;
            state.counters["confirmed"] = (double) letters.confirmed.size();
            state.counters["seconds_to_last_K"] = all ? seconds : -1;
            state.counters["action_messages"] = letters.count;
            state.counters["longest_command_ms"] = longestCommandMs;
            state.counters["longest_message_thread_stall_ms"] = stallMs;

            desk->removeActionListener (&letters);
            rig.stopLayer();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            XDanteDeviceProxyManager::XdeleteInstance();
        }
    }
}

BENCHMARK (BM_DanteProxySixtyFourSubscriptions)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
