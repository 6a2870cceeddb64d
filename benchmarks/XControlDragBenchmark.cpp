// A dial dragged online: one maker-DSP binding fanned out to 64 devices (the
// to-all-devices expansion gives one binding and one proxy per device), then
// 10,000 drag events sweeping the dial up and down over a parameter of range
// 0 to 1000 with step 5, two to three events per step, as a mouse drag
// delivers them. Each event is snapped, filtered against the current value and
// handed to all 64 proxies when it changed.
//
// BM_DialDragFannedOut: time per 10,000 events; counters give the time per
// event and the proxy hand-overs per event (64 for each event that changed
// the snapped value, 0 for the others).

#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/controls/XDSPProxySeam.h>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace
{
    constexpr int controlDragBenchmarkNumDevices = 64;
    constexpr int numEvents = 10000;

    const char* const controlDragBenchmarkBenchLibrary =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"890\" NAME=\"BENCH_DIAL\" DESC=\"Dial\">"
        "<IO G_1_T_0_IN=\"1\" IN_1=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Level\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"1000\" D_MIN=\"0\" D_STEP=\"5\" PRECISION=\"1\""
        " UNIT=\"dB\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "</DEFINITION>"
        "</LIBRARY></KAVREL>";

    /** A proxy that only counts what it is handed. */
    struct CountingProxy : public XDSPProxyHandle
    {
        bool XisProxyOnline() const override            { return true; }
        bool XisValueReceived() const override          { return true; }
        juce::var XcopyProxyValue() override            { return 0; }
        bool XupdateNetwork (juce::var&, bool, int) override { ++handovers; return true; }
        void XreadProxyDSPValueFromNetwork() override   {}
        XDSPParameterID* XgetParameterID() override     { return nullptr; }

        std::int64_t handovers = 0;
    };

    struct CountingSeam : public XDSPProxySeam
    {
        CountingSeam()              { XDSPProxySeam::XsetSeam (this); }
        ~CountingSeam() override    { XDSPProxySeam::XsetSeam (nullptr); }

        XDSPProxyHandle* XgetDSPProxyObject (juce::int64 device, XDSPParameterID*) override
        {
            auto& proxy = proxies[device];

            if (proxy == nullptr)
                proxy = std::make_unique<CountingProxy>();

            return proxy.get();
        }

        void XsendDSPSubscriptionMessage (XDeviceID*, const juce::StringArray&) override {}
        void XsendDSPUnsubscriptionMessage (XDeviceID*, const juce::StringArray&) override {}

        std::int64_t handovers() const
        {
            std::int64_t total = 0;

            for (const auto& entry : proxies)
                total += entry.second->handovers;

            return total;
        }

        std::map<juce::int64, std::unique_ptr<CountingProxy>> proxies;
    };

    void BM_DialDragFannedOut (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI messageThread;
        XDefinitionLibraryManager::C_Singleton.dspLibrary.XloadLibraryText (controlDragBenchmarkBenchLibrary);
        CountingSeam seam;

        auto dial = std::make_unique<XControlBaseComponent>();
        static_cast<XBaseObject&> (*dial).objectID = 112000;
        dial->XobjectInitialize();
        dial->toAllDevices = true;

        for (int i = 0; i < controlDragBenchmarkNumDevices; ++i)
        {
            dial->allDeviceIDs.add ((juce::uint64) (1000 + i));
            dial->allDSPTypes.add (1);
        }

        XDSPKavrelParameterID model;
        model.XsetModuleDefinitionName (juce::String ("BENCH_DIAL"));
        model.XsetDSPParamID (1);
        dial->xexpandToAllDeviceDSPParameterList (&model);
        dial->XupdateDSPParameterCache();
        dial->xremapAllDSPProxy();

        if (dial->proxies.size() != controlDragBenchmarkNumDevices || dial->parameterDefinition == nullptr)
        {
            state.SkipWithError ("the dial did not fan out to 64 proxies");
            return;
        }

        std::int64_t events = 0;
        const auto before = seam.handovers();

        for (auto _ : state)
        {
            // Up and down over the range, two to three events per step.
            int value = 0;
            int direction = 2;

            for (int e = 0; e < numEvents; ++e)
            {
                value += direction;

                if (value >= 1000 || value <= 0)
                    direction = -direction;

                dial->XupdateNetworkDSPValue (value);
            }

            events += numEvents;
        }

        const auto handovers = seam.handovers() - before;
        state.counters["time_per_event"] = benchmark::Counter ((double) events, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["handovers_per_event"] = benchmark::Counter ((double) handovers / (double) juce::jmax<std::int64_t> (1, events));
        state.counters["handovers_per_10000"] = benchmark::Counter ((double) handovers * numEvents / (double) juce::jmax<std::int64_t> (1, events));

        dial.reset();
        XDefinitionLibraryManager::XcleanupLibraries();
    }

    BENCHMARK (BM_DialDragFannedOut)->Unit (benchmark::kMillisecond);
}
