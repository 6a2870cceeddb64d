// The Dante view's editors over 64 Dante devices of 64 receive and 64
// transmit channels with 2,048 routes (every other receive channel
// subscribed to the device before it, the first to the last):
//
// BM_DanteViewReorderTile: one overview tile dropped on another, the three
//   channel editors laid out again (goal 100 ms).
// BM_DanteViewRouteReports: 2,048 connection reports delivered, each redrawing
//   its route, then the gathered relayout.
// BM_DanteViewPaintGridViewport: a 1600 x 1000 viewport of the grid painted
//   in the middle of the grid, marks included (goal 16 ms).
// BM_DanteViewLocate10000: 10,000 crossings located under the mouse.

#include <gui/dante/XDanteViewEditors.h>
#include <gui/twins/XGUIConstant.h>
#include <model/cards/XDeviceIOCard.h>
#include <model/connectivity/XIO.h>
#include <model/system/XDanteConnectionDetailContainer.h>
#include <model/system/XSystemIO.h>

#include <XFakeDeviceSeam.h>

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>

namespace
{
    constexpr int danteViewEditorsBenchDevices = 64, danteViewEditorsBenchChannels = 64;

    /** The devices, their container and the four editors. */
    struct XDanteViewEditorsBenchRig
    {
        // The constants and classes are set up before the container is initialised, and every
        // device is added before the editors build their components, so they start with the full
        // 64 x 64 layout.
        XDanteViewEditorsBenchRig()
        {
            XIO::XregisterClasses();
            XSystemIO::XregisterClasses();
            XDeviceIOCard::XregisterClasses();
            XGUIConstant::XinitializeConstant();

            container->XobjectInitialize();

            for (int i = 0; i < danteViewEditorsBenchDevices; ++i)
            {
                // The device made below keeps working with the address of this box. A deque leaves
                // its elements in place when it grows at the end; a vector would move them.
                auto& box = boxes.emplace_back();
                box.danteName = "box-" + juce::String (i);

                for (int c = 0; c < danteViewEditorsBenchChannels; ++c)
                {
                    box.transmitNames.add ("Tx" + juce::String (c + 1));
                    box.transmitLabels.add ({});
                    box.receiveNames.add ("Rx" + juce::String (c + 1));
                    // Adding 63 instead of subtracting 1 keeps the number from going negative:
                    // device 0 gives 63 % 64 = 63, device 1 gives 64 % 64 = 0.
                    const int from = (i + danteViewEditorsBenchDevices - 1) % danteViewEditorsBenchDevices;
                    // Even indexes are subscribed, odd ones get an empty entry, so that the list
                    // index stays the channel index. Device 0, channel 0 becomes "Tx1@box-63"; 64
                    // devices x 32 channels make the 2,048 routes.
                    box.receiveConnections.add (c % 2 == 0 ? "Tx" + juce::String (c + 1) + "@box-" + juce::String (from) : juce::String());
                }

                auto* device = new XDanteConnectionDetailDevice (&box);
                device->objectID = XDanteConnectionDetailDevice::C_objectID;
                device->XobjectInitialize();
                device->XsetNumOfDanteInputOutput (-1, danteViewEditorsBenchChannels, danteViewEditorsBenchChannels);
                device->XsetName (box.danteName);
                device->headerLabel = box.danteName;
                container->XaddChild (device);
                // Same order as boxes, so one index finds a device and its box in both.
                devices.push_back (device);
            }

            overview = std::make_unique<XDanteOverviewEditor> (container.get());
            transmitter = std::make_unique<XDanteHorTransmitterEditor> (container.get());
            receiver = std::make_unique<XDanteVerReceiverEditor> (container.get());
            grid = std::make_unique<XDanteDetailConnectionEditor> (container.get());

            // The list names the common base type because the four pointers have different types,
            // from which no element type could be deduced.
            for (auto* editor : std::initializer_list<XDanteViewEditor*> { overview.get(), transmitter.get(), receiver.get(), grid.get() })
                editor->XinstantiateContainerGUIComponent();
        }

        // Taken down by hand, as XreleaseConstant is called in this body and the members would
        // otherwise be destroyed only after it. The editors go first because they were given the
        // container's bare pointer, then the devices, then the container.
        ~XDanteViewEditorsBenchRig()
        {
            grid.reset();
            receiver.reset();
            transmitter.reset();
            overview.reset();

            // Relies on XremoveChild shrinking children, or the loop would not end.
            while (! container->children.isEmpty())
                container->XremoveChild (container->children.getLast());

            container.reset();
            XGUIConstant::XreleaseConstant();
        }

        // Declared before everything that points into it, so it is destroyed last.
        std::deque<XFakePhysicalDevice> boxes;
        std::vector<XDanteConnectionDetailDevice*> devices;
        std::unique_ptr<XDanteConnectionDetailContainer> container { std::make_unique<XDanteConnectionDetailContainer>() };
        std::unique_ptr<XDanteOverviewEditor> overview;
        std::unique_ptr<XDanteHorTransmitterEditor> transmitter;
        std::unique_ptr<XDanteVerReceiverEditor> receiver;
        std::unique_ptr<XDanteDetailConnectionEditor> grid;
    };

    void BM_DanteViewReorderTile (benchmark::State& state)
    {
        XDanteViewEditorsBenchRig rig;
        // Flipped before each use, so the first drop is made with true, the second with false and
        // so on, and successive passes do not repeat one identical move.
        bool after = false;

        for (auto _ : state)
        {
            // Read again in every pass, since the move before has changed it: the tile now first
            // is dropped on the one now at index 32. Reading the order is part of the time
            // measured.
            const auto order = rig.overview->XgetDevicesInDisplayOrder();
            rig.overview->XmoveDevice (order.getFirst(), order[danteViewEditorsBenchDevices / 2], after = ! after);
            // The overview's move alone is not the whole cost: the three channel editors are asked
            // directly to follow it, inside the timed pass.
            rig.transmitter->XguiComponentParentContainerRepaintRequestHandler();
            rig.receiver->XguiComponentParentContainerRepaintRequestHandler();
            rig.grid->XguiComponentParentContainerRepaintRequestHandler();
        }
    }

    void BM_DanteViewRouteReports (benchmark::State& state)
    {
        XDanteViewEditorsBenchRig rig;
        int reports = 0;

        for (auto _ : state)
        {
            // Reports exactly the channels the rig subscribed, each with the connection it already
            // has: 64 x 32 = 2,048 a pass.
            for (int i = 0; i < danteViewEditorsBenchDevices; ++i)
                for (int c = 0; c < danteViewEditorsBenchChannels; c += 2)
                {
                    rig.devices[(size_t) i]->XdeviceDanteReceiveConnectionChanged (true, c, rig.boxes[(size_t) i].receiveConnections[c]);
                    ++reports;
                }

            // Runs the gathered relayout now, so that it falls within the pass that caused it.
            rig.grid->XflushPendingUpdate();
        }

        // The sum over all passes divided by their number, so it shows 2048 however many passes
        // are run.
        state.counters["reports"] = benchmark::Counter (reports, benchmark::Counter::kAvgIterations);
    }

    void BM_DanteViewPaintGridViewport (benchmark::State& state)
    {
        XDanteViewEditorsBenchRig rig;
        juce::Image image (juce::Image::ARGB, 1600, 1000, true);
        // The middle of the grid becomes the viewport's top left corner, not its centre.
        const juce::Point<int> middle (rig.grid->getWidth() / 2, rig.grid->getHeight() / 2);

        for (auto _ : state)
        {
            // A new context for every pass, because origin and clip region add up within one. The
            // image itself is reused, each pass painting over the one before.
            juce::Graphics g (image);
            // Shifts the drawing so that the grid's point middle lands on pixel 0, 0 of the image.
            // The clip region follows in grid coordinates and therefore has to be set after the
            // shift; before it, the rectangle would be taken as image pixels.
            g.setOrigin (-middle);
            g.reduceClipRegion ({ middle.x, middle.y, 1600, 1000 });
            rig.grid->paint (g);
        }

        state.counters["grid_width"] = rig.grid->getWidth();
    }

    void BM_DanteViewLocate10000 (benchmark::State& state)
    {
        XDanteViewEditorsBenchRig rig;
        // The fixed seed gives the same series of points in every run, which keeps runs
        // comparable. The series goes on from pass to pass, so each pass looks up other points.
        juce::Random random (7);
        const int w = rig.grid->getWidth(), h = rig.grid->getHeight();
        int found = 0;

        // nextInt gives 0 to w - 1 and 0 to h - 1, so every point lies inside the grid; it needs
        // both sizes above zero.
        for (auto _ : state)
            for (int n = 0; n < 10000; ++n)
                found += rig.grid->XlocateCrossing ({ random.nextInt (w), random.nextInt (h) }).XisValid() ? 1 : 0;

        // Using the sum keeps the compiler from dropping the lookups as unneeded.
        benchmark::DoNotOptimize (found);
    }
}

BENCHMARK (BM_DanteViewReorderTile)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DanteViewRouteReports)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DanteViewPaintGridViewport)->Unit (benchmark::kMillisecond);
// The time shown is for a whole pass of 10,000 lookups: 1 ms means 100 ns for each.
BENCHMARK (BM_DanteViewLocate10000)->Unit (benchmark::kMillisecond);
