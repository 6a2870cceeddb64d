// One network-view tile under load: 100,000 random status words applied,
// a fully decorated tile painted, and 200 tiles of which 10 % change their
// status, each changed tile repainting its own bounds only (the area and the
// time to apply the words and paint those areas).

#include <base/identities/XOstrevinDeviceID.h>
#include <gui/devices/XNVOstrevinDeviceGUIComponent.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/ostrevin/XOstrevinDeviceProxy.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>

#include <benchmark/benchmark.h>

namespace
{
    /** An older-line device on a proxy of its own, never on a network. */
    struct XTileBenchmarkDevice
    {
        // Builds the chain from the bottom up, as the device takes a raw pointer to the proxy and
        // the tile one to the device. Different values of n give devices with different IDs and
        // names.
        explicit XTileBenchmarkDevice (int n)
        {
            auto* identity = new XOstrevinDeviceID();
            identity->deviceID = 0x0A0B0C0D0000 + (juce::uint64) n;
            identity->deviceName = "Bench-" + juce::String (n);
            identity->deviceModelName = "QEV-OSTREVIN-0808";
            identity->deviceVersion = "2.4.1";
            // The last byte stays within 1 to 250: n = 209 gives 210, and n = 250 would raise the
            // third byte to 1 and start again at 1.
            const juce::uint8 ip[4] { 10, 1, (juce::uint8) (n / 250), (juce::uint8) (n % 250 + 1) };
            identity->XsetDeviceIP (ip);
            proxy = std::make_unique<XOstrevinDeviceProxy> (identity);
            device = std::make_unique<XOstrevinPhysicalDevice> (proxy.get());
            device->XobjectInitialize();
            tile = std::make_unique<XNVOstrevinDeviceGUIComponent> (device.get());
            tile->XobjectInitialize();
            tile->setSize (320, 160);
        }

        // The reverse of construction: the tile goes before its device, and the device before the
        // proxy, which is destroyed as a member afterwards.
        ~XTileBenchmarkDevice()
        {
            tile.reset();
            device.reset();
        }

        std::unique_ptr<XOstrevinDeviceProxy> proxy;
        std::unique_ptr<XOstrevinPhysicalDevice> device;
        std::unique_ptr<XNVOstrevinDeviceGUIComponent> tile;
    };

    void BM_TileStatusWords100k (benchmark::State& state)
    {
        XTileBenchmarkDevice bench (1);
        // The fixed seed gives every run the same words, and drawing them before the loop keeps
        // the generator out of the time. The tile has no window, so repaints it asks for are not
        // carried out here.
        juce::Random random (71);
        std::vector<unsigned int> words (100000);

        for (auto& word : words)
            word = (unsigned int) random.nextInt();

        for (auto _ : state)
            for (auto word : words)
                bench.tile->xupdateDeviceStatusFlag (word);

        state.counters["words_per_s"] = benchmark::Counter ((double) words.size() * (double) state.iterations(),
                                                            benchmark::Counter::kIsRate);
    }

    // The status groups fit together without overlap: 0xBC000 is bits 14 to 17 and 19, 0x140000
    // fills in 18 and 20, and the whole word is 0xFFF02F.
    void BM_TilePaintFullyDecorated (benchmark::State& state)
    {
        XTileBenchmarkDevice bench (2);
        // Busy, muted, flashing, sampling error, failed upgrade, every
        // amplifier fault, every temperature level, loading.
        bench.tile->xupdateDeviceStatusFlag (0x1 | 0x4 | 0x2 | 0x8 | 0x20 | 0x1000 | 0x2000 | 0xBC000 | 0x140000 | 0x200000
                                             | 0x400000 | 0x800000);
        bench.tile->xupdateDeviceLocalStatusFlag (0x4 | 0x8);
        // One image serves all passes and is not cleared between them, so its allocation is not
        // timed and each paint goes over the last.
        juce::Image image (juce::Image::ARGB, 320, 160, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            bench.tile->paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (5, 150));
        }
    }

    void BM_200TilesTenPercentChanging (benchmark::State& state)
    {
        // Declared before view, so view is destroyed first and lets go of its children; the tiles
        // belong to these devices, not to view.
        std::vector<std::unique_ptr<XTileBenchmarkDevice>> devices;
        juce::Component view;
        view.setSize (20 * 330, 10 * 170);

        for (int i = 0; i < 200; ++i)
        {
            devices.push_back (std::make_unique<XTileBenchmarkDevice> (i + 10));
            // Twenty columns by ten rows with 10 pixels between tiles, so no bounds overlap: tile
            // 199 lies at 6270, 1530 and ends inside the 6600 x 1700 view.
            devices.back()->tile->setTopLeftPosition ((i % 20) * 330, (i / 20) * 170);
            view.addAndMakeVisible (*devices.back()->tile);
        }

        juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Random random (200);
        unsigned int round = 0;
        juce::int64 area = 0;

        for (auto _ : state)
        {
            juce::RectangleList<int> dirty;
            // Picks the tiles of this pass: round 1 takes 1, 11, up to 191, and round 10 starts at
            // 0. That is 20 tiles a pass, each having its turn once in ten.
            ++round;

            // Every tenth tile reports a new word; each repaints only itself.
            for (int i = (int) (round % 10); i < 200; i += 10)
            {
                auto& tile = *devices[(size_t) i]->tile;
                tile.xupdateDeviceStatusFlag ((unsigned int) random.nextInt() | round);
                dirty.add (tile.getBounds());
            }

            juce::Graphics g (image);

            for (const auto& r : dirty)
            {
                // Restores the clip after each rectangle. Clip reductions intersect, so without
                // this the second, separate rectangle would leave nothing to paint.
                juce::Graphics::ScopedSaveState saved (g);
                g.reduceClipRegion (r);
                view.paintEntireComponent (g, true);
            }

            // Starts again each pass, so the counter reports one round: 20 tiles of 320 x 160 are
            // 1,024,000 pixels, against 11,220,000 for the view.
            area = 0;

            for (const auto& r : dirty)
                area += (juce::int64) r.getWidth() * r.getHeight();
        }

        state.counters["repainted_px"] = (double) area;
        state.counters["view_px"] = (double) view.getWidth() * view.getHeight();
    }

    BENCHMARK (BM_TileStatusWords100k)->Unit (benchmark::kMillisecond);
    BENCHMARK (BM_TilePaintFullyDecorated)->Unit (benchmark::kMicrosecond);
    BENCHMARK (BM_200TilesTenPercentChanging)->Unit (benchmark::kMillisecond);
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    // Set up before the first tile is made and released after the last benchmark, when the tiles
    // are gone but JUCE is still running.
    XGUIConstant::XinitializeConstant();
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    XGUIConstant::XreleaseConstant();
    return 0;
}
