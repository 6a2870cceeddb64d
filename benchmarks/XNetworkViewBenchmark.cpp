// The network view and the Dante view under load: the flow layout of 300
// tiles at 1900 pixels, and 64 Dante devices of 32 x 32 channels announced
// within a second, with the longest message-thread stall one announcement
// (the device made, listed and brought online) causes, and a full paint of
// the Dante view holding all of them: the first after the announcements, and
// repeated paints of the whole window as a scroll or a resize asks for.

#include <base/identities/XDanteDeviceID.h>
#include <gui/dante/XDanteViewEditors.h>
#include <gui/devices/XNVDeviceGUIComponent.h>
#include <gui/panels/XDanteConnectionViewPanel.h>
#include <gui/panels/XNetworkViewDisplay.h>
#include <proxy/physical/XPhysicalDeviceManager.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace
{
    using XNetworkViewBenchmarkClock = std::chrono::steady_clock;

    // The floating-point duration keeps fractions: 1500 microseconds come back as 1.5, not cut to
    // 1.
    double xNetworkViewBenchmarkMs (XNetworkViewBenchmarkClock::duration d)
    {
        return std::chrono::duration<double, std::milli> (d).count();
    }

    void BM_NetworkViewLayout300TilesAt1900 (benchmark::State& state)
    {
        XNetworkViewDisplay display (juce::StringArray {});
        juce::OwnedArray<XProxyPhysicalDevice> devices;

        for (int i = 0; i < 300; ++i)
        {
            devices.add (new XProxyPhysicalDevice (nullptr));
            devices.getLast()->XobjectInitialize();
            auto* tile = new XNVDeviceGUIComponent (devices.getLast());
            tile->XobjectInitialize();
            tile->XsetComponentSize (320, 160);
            display.XaddChild (tile);
        }

        // No parent gives the display its size here, so the fields are set directly. At 320 pixels
        // a tile, at most five fit side by side in 1900 (5 x 320 = 1600, 6 x 320 = 1920), so 300
        // tiles need at least 60 rows if none overlap.
        display.availableWidth = 1900;
        display.availableHeight = 1000;

        for (auto _ : state)
        {
            // The tiles stay the same between passes, so from the second pass on this times a
            // layout of tiles that already have their places.
            display.xlayoutChild();
            benchmark::DoNotOptimize (display.getHeight());
        }

        state.counters["display_height"] = display.getHeight();
    }

    /** One of the 64 benchmark devices: 32 x 32 channels, one interface. */
    std::unique_ptr<XDeviceProxy> xNetworkViewBenchmarkDanteDevice (int i)
    {
        auto* identity = new XDanteDeviceID();
        // Consecutive IDs keep the devices distinct, since the manager is asked for a device by
        // this ID: i = 63 gives 0x001DC110003F.
        identity->deviceID = 0x001DC1100000 + (juce::uint64) i;
        identity->deviceName = "Bench-" + juce::String (i);
        identity->danteProductType = "SB-32";
        identity->danteNumOfInput = 32;
        identity->danteNumOfOutput = 32;
        identity->danteNumOfInterface = 1;
        return std::make_unique<XDeviceProxy> (identity);
    }

    // Times one paint into a new image, so making and clearing the bitmap is part of the figure:
    // 1900 x 1000 ARGB pixels of 4 bytes are 7.6 MB. The panel needs no window for this, only a
    // size.
    double xNetworkViewBenchmarkPaint (juce::Component& panel)
    {
        const auto start = XNetworkViewBenchmarkClock::now();
        juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
        {
            // The inner scope ends the graphics context before the clock is read, so drawing
            // finished by its destructor is counted too.
            juce::Graphics g (image);
            panel.paintEntireComponent (g, false);
        }
        return xNetworkViewBenchmarkMs (XNetworkViewBenchmarkClock::now() - start);
    }

    // The devices are announced once per run, outside the timed loop. The library may call this
    // function several times while it looks for an iteration count, so each call has to take down
    // the manager and panel it set up.
    void BM_DanteViewFullRepaint64Devices (benchmark::State& state)
    {
        auto* manager = XPhysicalDeviceManager::XgetInstance();
        manager->XsetDeviceListSaving (false);
        auto panel = std::make_unique<XDanteConnectionViewPanel>();
        panel->setSize (1900, 1000);
        std::vector<std::unique_ptr<XDeviceProxy>> proxies;

        for (int i = 0; i < 64; ++i)
        {
            proxies.push_back (xNetworkViewBenchmarkDanteDevice (i));
            auto* proxy = proxies.back().get();
            manager->XproxyAddedHandler (proxy);
            // No message loop runs during the benchmarks, so the callbacks are called directly and
            // their work is done before the next line.
            manager->actionListenerCallback ("P");
            proxy->XsetDeviceOnlineStatus (true);

            if (auto* device = manager->XgetDevice (proxy->XgetDeviceID()->deviceID))
                device->actionListenerCallback ("q");
        }

        double longest = 0.0;

        for (auto _ : state)
            longest = juce::jmax (longest, xNetworkViewBenchmarkPaint (*panel));

        // Shows whether all 64 devices reached the panel; with fewer listed, the paint times stand
        // for less work.
        state.counters["listed"] = panel->XgetListedDevices().size();
        state.counters["longest_paint_ms"] = longest;

        // The manager was given raw pointers, so the proxies are taken out of it while they still
        // exist; the vector destroys them only at the end of the function, after panel and manager
        // are gone.
        for (auto& proxy : proxies)
            manager->XproxyRemovedHandler (proxy.get());

        panel.reset();
        XPhysicalDeviceManager::XdeleteInstance();
    }

    // Setup, pauses and teardown all lie inside the timed loop, so an iteration's wall time is at
    // least 63 x 15.6 ms, about 983 ms, whatever the code costs. The counters carry the results;
    // each pass overwrites them, so they show the last one.
    void BM_DanteViewAnnounce64Devices (benchmark::State& state)
    {
        for (auto _ : state)
        {
            auto* manager = XPhysicalDeviceManager::XgetInstance();
            manager->XsetDeviceListSaving (false);
            auto panel = std::make_unique<XDanteConnectionViewPanel>();
            panel->setSize (1900, 1000);
            std::vector<std::unique_ptr<XDeviceProxy>> proxies;
            double longest = 0.0;
            const auto start = XNetworkViewBenchmarkClock::now();

            for (int i = 0; i < 64; ++i)
            {
                // Made before the pause, so building the identity and proxy does not count towards
                // the stall. The pause waits for a fixed point after start: a slow device shortens
                // the next pause instead of shifting the whole schedule.
                proxies.push_back (xNetworkViewBenchmarkDanteDevice (i));
                auto* proxy = proxies.back().get();

                // Spread over one second, as a network's answers arrive.
                std::this_thread::sleep_until (start + std::chrono::microseconds (15600 * i));

                // Each step is one message the message thread handles.
                const auto t0 = XNetworkViewBenchmarkClock::now();
                manager->XproxyAddedHandler (proxy);
                manager->actionListenerCallback ("P");
                const auto t1 = XNetworkViewBenchmarkClock::now();
                proxy->XsetDeviceOnlineStatus (true);

                if (auto* device = manager->XgetDevice (proxy->XgetDeviceID()->deviceID))
                    device->actionListenerCallback ("q");

                const auto t2 = XNetworkViewBenchmarkClock::now();
                // The two steps are compared, not added: 4 ms and 7 ms give a stall of 7, not 11.
                longest = juce::jmax (longest, xNetworkViewBenchmarkMs (t1 - t0), xNetworkViewBenchmarkMs (t2 - t1));
            }

            const double paintMs = xNetworkViewBenchmarkPaint (*panel);

            state.counters["listed"] = panel->XgetListedDevices().size();
            state.counters["longest_stall_ms"] = longest;
            state.counters["full_paint_ms"] = paintMs;

            for (auto& proxy : proxies)
                manager->XproxyRemovedHandler (proxy.get());

            panel.reset();
            XPhysicalDeviceManager::XdeleteInstance();
        }
    }

    BENCHMARK (BM_NetworkViewLayout300TilesAt1900)->Unit (benchmark::kMicrosecond);
    BENCHMARK (BM_DanteViewAnnounce64Devices)->Unit (benchmark::kMillisecond)->Iterations (3);
    BENCHMARK (BM_DanteViewFullRepaint64Devices)->Unit (benchmark::kMillisecond);
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XNVDeviceGUIComponent::XregisterClasses();
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Deletes an instance that a benchmark without its own cleanup may have left, while JUCE is
    // still initialised; gui is destroyed only when main returns.
    XPhysicalDeviceManager::XdeleteInstance();
    return 0;
}
