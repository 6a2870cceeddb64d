// The Dante connection view filling up: 64 Dante devices of 64 receive and 64
// transmit channels each, every receive channel subscribed, added one after
// another to the connection-detail container. Each addition draws the cables
// between the new device and every device already there, so the last one
// matches 63 devices' 4032 subscriptions; 4096 cables stand at the end.
//
// BM_AddSubscribedDanteDevices: time to add all 64 devices (the devices are
// made and given their ports outside the timing).

#include <model/cards/XDeviceIOCard.h>
#include <model/devices/XBaseDevice.h>
#include <model/devices/XDeviceSeam.h>
#include <model/system/XDanteConnectionDetailContainer.h>
#include <model/system/XSystemIO.h>
#include <definitions/library/XDefinitionLibraryManager.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
    // The two constants set the whole load: 64 boxes times 64 channels gives 4096 subscriptions.
    constexpr int danteConnectionDetailBenchmarkNumDevices = 64;
    constexpr int danteConnectionDetailBenchmarkNumChannels = 64;

    /** A Dante box that only reports its channels. */
    class BenchDanteBox : public XPhysicalDevice
    {
    public:
        explicit BenchDanteBox (int index)
        {
            // Other boxes' subscriptions refer to this name, so its form must match the part after
            // the "@" built below.
            danteName = "box-" + juce::String (index);

            for (int c = 0; c < danteConnectionDetailBenchmarkNumChannels; ++c)
            {
                // Names and labels differ on purpose of the lookup: "Tx1" is the name a
                // subscription refers to, "Out 1" only the label.
                transmitNames.add ("Tx" + juce::String (c + 1));
                transmitLabels.add ("Out " + juce::String (c + 1));
                receiveNames.add ("Rx" + juce::String (c + 1));

                // Channel c listens to channel c of the box before this one,
                // so every box feeds and is fed.
                const int source = (index + danteConnectionDetailBenchmarkNumDevices - 1) % danteConnectionDetailBenchmarkNumDevices;
                // The form is channel@device. Box 5 listens to box 4; for box 0 the source is (0 +
                // 63) % 64 = 63, so its first entry is "Tx1@box-63" and the boxes form a closed
                // ring.
                receiveConnections.add ("Tx" + juce::String (c + 1) + "@box-" + juce::String (source));
            }
        }

        // Listeners can be ignored because a box does not change after its constructor, so there
        // is nothing to tell them.
        void XaddStatusListener (XPhysicalDeviceStatusListener*) override {}
        void XremoveStatusListener (XPhysicalDeviceStatusListener*) override {}
        void XaddDanteStatusListener (XPhysicalDanteDeviceStatusListener*) override {}
        void XremoveDanteStatusListener (XPhysicalDanteDeviceStatusListener*) override {}
        bool XisDanteCapable() const override                       { return true; }
        bool XhasProxy() const override                             { return false; }
        bool XisProxyOnline() const override                        { return false; }
        bool XisDeviceOnline() const override                       { return false; }
        juce::int64 XgetIdentityID() const override                 { return 0; }
        juce::String XgetIdentityName() const override              { return {}; }
        juce::String XgetIdentityModelName() const override         { return {}; }
        juce::String XgetDeviceImageName() const override           { return {}; }
        const juce::uint8* XgetDeviceIPAddress() const override     { return nullptr; }
        int XgetNumIOPoints (int, int) const override               { return 0; }
        juce::String XgetDanteDeviceName() const override           { return danteName; }
        // The interface and channel counts must agree with the string arrays filled in the
        // constructor and with the ports given to the device in the benchmark.
        int XgetDanteNumOfInterface() const override                { return 1; }
        int XgetDanteNumOfInput() const override                    { return danteConnectionDetailBenchmarkNumChannels; }
        int XgetDanteNumOfOutput() const override                   { return danteConnectionDetailBenchmarkNumChannels; }
        // These four hand out pointers to the box's own arrays, so the box must outlive whatever
        // reads them.
        const juce::StringArray* XgetDanteReceiveChannelNames() const override     { return &receiveNames; }
        const juce::StringArray* XgetDanteTransmitChannelNames() const override    { return &transmitNames; }
        const juce::StringArray* XgetDanteTransmitChannelLabels() const override   { return &transmitLabels; }
        const juce::StringArray* XgetDanteReceiveConnectionNames() const override  { return &receiveConnections; }
        const juce::uint8* XgetDanteDeviceIp (int) const override          { return nullptr; }
        const juce::uint8* XgetDanteDeviceSubnetMask (int) const override  { return nullptr; }
        const juce::uint8* XgetDanteDeviceGateway (int) const override     { return nullptr; }
        int XgetDanteDeviceDHCP (int) const override                        { return 0; }
        void XconfigSetDeviceTransmitChannelMute (int, bool) override {}
        void XconfigSetDeviceTransmitChannelLabel (int, const juce::String&) override {}
        void XconfigSetDeviceReceiveChannelName (int, const juce::String&) override {}
        void XconfigConnectDeviceReceiveChannel (juce::uint32, const juce::String&, const juce::String&) override {}
        void XconfigClearDeviceReceiveChannel (int) override {}
        void XconfigDeviceUnicastPerformance (juce::uint64, juce::uint64) override {}

        juce::String danteName;
        juce::StringArray transmitNames, transmitLabels, receiveNames, receiveConnections;
    };

    // The static local runs the set-up once per process, however often the library calls the
    // benchmark function, and keeps the result of loading the board library.
    void prepareClasses()
    {
        static const bool done = []
        {
            XIO::XregisterClasses();
            XSystemIO::XregisterClasses();
            XDeviceIOCard::XregisterClasses();

            // The libraries go before the leak detectors count at exit.
            std::atexit ([] { XDefinitionLibraryManager::XcleanupLibraries(); });
            return XDefinitionLibraryManager::C_Singleton.ioBoardLibrary.XloadLibraryXML ("KavrelIOBoardConf_xml");
        }();

        // Without the board library the run stops here, before anything is measured.
        if (! done)
            std::abort();
    }

    void BM_AddSubscribedDanteDevices (benchmark::State& state)
    {
        prepareClasses();

        // Declared outside the loop so that the boxes outlive each pass's container and devices,
        // which refer to them. Holding them by unique_ptr keeps their addresses fixed while the
        // vector grows.
        std::vector<std::unique_ptr<BenchDanteBox>> boxes;

        for (int i = 0; i < danteConnectionDetailBenchmarkNumDevices; ++i)
            boxes.push_back (std::make_unique<BenchDanteBox> (i));

        std::size_t cables = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            // Each pass needs an empty container, since the cost measured is that of filling it
            // from nothing.
            auto container = std::make_unique<XDanteConnectionDetailContainer>();
            container->XobjectInitialize();
            std::vector<XDanteConnectionDetailDevice*> devices;

            for (auto& box : boxes)
            {
                auto* device = new XDanteConnectionDetailDevice (box.get());
                device->objectID = XDanteConnectionDetailDevice::C_objectID;
                device->XobjectInitialize();
                // One interface with 64 inputs and 64 outputs, as the box reports. The ports must
                // exist before the device is added, as the cables are drawn between them.
                device->XsetNumOfDanteInputOutput (1, danteConnectionDetailBenchmarkNumChannels, danteConnectionDetailBenchmarkNumChannels);
                devices.push_back (device);
            }
            state.ResumeTiming();

            // The only timed part. The first box finds no partner, the next 62 each bring 64
            // cables to the box before them, and the last brings 128, because box 0 listens to it
            // as well: 62 * 64 + 128 = 4096.
            for (auto* device : devices)
                container->XaddChild (device);

            state.PauseTiming();
            // Reset in each pass, so the counter reported at the end is that of the last pass and
            // not a sum.
            cables = 0;

            // Counting only at the output end takes each cable once; counting the inputs too would
            // double it.
            for (auto* device : devices)
                for (auto* port : device->outputPoints)
                    cables += (std::size_t) port->ioOutputLinks.size();

            // Destroyed while the timer is paused, so that taking the cables down is not part of
            // the result.
            container.reset();
            // The timer has to be running when the pass ends, as the library itself stops it after
            // the last one.
            state.ResumeTiming();
        }

        // Reported beside the number of subscriptions so the two can be compared: both are 4096
        // when each subscription got its cable.
        state.counters["cables"] = (double) cables;
        state.counters["subscriptions"] = danteConnectionDetailBenchmarkNumDevices * danteConnectionDetailBenchmarkNumChannels;
    }
}

// The number of passes is fixed because the untimed set-up and teardown are repeated with each
// one.
BENCHMARK (BM_AddSubscribedDanteDevices)->Unit (benchmark::kMillisecond)->Iterations (3);
