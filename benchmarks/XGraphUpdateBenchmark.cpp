// A 31-band graphic equaliser graph online: one graph link of type 7 with 31
// bands expands to 31 gain and 31 bypass bindings, each with its own proxy.
// 10,000 value updates arrive from the gain proxies in turn, each with a new
// value, as the device reports a fader sweep; every update is taken through the
// widget's change callback (the key look-up, the band's display forms and
// the graph listener call) exactly as a delivered change message is.
//
// BM_GraphEqualiserUpdates: time per 10,000 updates; the counter gives the
// time per update.

#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <model/controls/XDSPProxySeam.h>
#include <model/widgets/XControlGraphComponent.h>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace
{
    constexpr int numBands = 31;
    constexpr int numUpdates = 10000;

    // The definition name and the parameter ids 1 and 2 must match those given to the anchor and
    // the link below. The gain limits of -150 and 150 are also the ends of the benchmark's sweep.
    const char* const graphUpdateBenchmarkBenchLibrary =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"891\" NAME=\"BENCH_GEQ\" DESC=\"Graphic equaliser\">"
        "<IO G_1_T_0_IN=\"1\" IN_1=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Gain\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"150\" D_MIN=\"-150\" PRECISION=\"1\""
        " UNIT=\"dB\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"Bypass\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"1\" D_MIN=\"0\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "</DEFINITION>"
        "</LIBRARY></KAVREL>";

    /** A proxy whose value the benchmark sets; it keeps its own copy of the address. */
    struct ReportingProxy : public XDSPProxyHandle
    {
        bool XisProxyOnline() const override            { return true; }
        bool XisValueReceived() const override          { return true; }
        // Returns a copy made under the lock that the benchmark also holds when it sets the value.
        juce::var XcopyProxyValue() override            { const juce::ScopedLock sl (lock); return value; }
        // Accepts every write and drops it, so the reported value changes only through the
        // benchmark.
        bool XupdateNetwork (juce::var&, bool, int) override { return true; }
        void XreadProxyDSPValueFromNetwork() override   {}
        XDSPParameterID* XgetParameterID() override     { return &parameter; }

        juce::CriticalSection lock;
        juce::var value { 0 };
        XDSPKavrelParameterID parameter;
    };

    struct ReportingSeam : public XDSPProxySeam
    {
        // Registers a bare pointer to this seam for as long as it lives, so it must exist before a
        // graph asks for its proxies.
        ReportingSeam()             { XDSPProxySeam::XsetSeam (this); }
        ~ReportingSeam() override   { XDSPProxySeam::XsetSeam (nullptr); }

        XDSPProxyHandle* XgetDSPProxyObject (juce::int64, XDSPParameterID* id) override
        {
            // Indexing the map inserts an empty entry for a new key, which is then filled; a known
            // key gives back the same proxy. The map's size is therefore the number of distinct
            // addresses.
            auto& proxy = proxies[id->XgenerateProxyKey()];

            if (proxy == nullptr)
            {
                proxy = std::make_unique<ReportingProxy>();
                proxy->parameter.XcopyFromIDObject (id);
                // Rebuilt after the copy, so that the key belongs to the copied address.
                proxy->parameter.XregenerateParamKey();
            }

            return proxy.get();
        }

        void XsendDSPSubscriptionMessage (XDeviceID*, const juce::StringArray&) override {}
        void XsendDSPUnsubscriptionMessage (XDeviceID*, const juce::StringArray&) override {}

        // Owns the proxies. The pointers handed out stay valid while the map grows, because each
        // proxy is a separate heap object.
        std::map<juce::int64, std::unique_ptr<ReportingProxy>> proxies;
    };

    struct CountingView : public XControlGraphComponentListener
    {
        void XcontrolGraphComponentValueChangedHandler (XBaseObject*, KavrelControlGraphType) override   { ++calls; }
        std::int64_t calls = 0;
    };

    void BM_GraphEqualiserUpdates (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI messageThread;
        XDefinitionLibraryManager::C_Singleton.dspLibrary.XloadLibraryText (graphUpdateBenchmarkBenchLibrary);
        // Declared before the graph, so on every way out the graph is destroyed while the seam is
        // still registered.
        ReportingSeam seam;

        auto graph = std::make_unique<XControlGraphComponent>();
        static_cast<XBaseObject&> (*graph).objectID = 112010;
        graph->XobjectInitialize();

        // The anchor's module id 3 and definition name are the same as the link's below, so both
        // address one module.
        auto* anchor = new XDSPKavrelParameterID();
        anchor->XsetModuleDefinitionName (juce::String ("BENCH_GEQ"));
        anchor->XsetModulePermID (3);
        anchor->XsetDeviceProjectPermID (1);
        anchor->XsetDevicePhysicalID (5000);
        anchor->XsetDSPParamID (1);
        graph->XaddDSPParameter (anchor);

        auto link = std::make_unique<XControlGraphID>();
        link->graphType = 7;
        link->moduleID = 3;
        link->moduleDefinitionName = "BENCH_GEQ";
        link->numOfBand = numBands;
        // These are the parameter ids of the library text: 1 for the gain, 2 for the bypass.
        link->paramIDs[XControlGraphID::XGRAPH_PARAM_GAIN] = 1;
        link->paramIDs[XControlGraphID::XGRAPH_PARAM_BYPASS] = 2;
        graph->graphIDs[7] = std::move (link);
        // The order matters: the link must be in its slot before it is expanded, and the bindings
        // must exist before they are mapped to proxies.
        graph->xexpandDSPParameterBasedOnBand (7);
        graph->xremapAllDSPProxy();

        CountingView view;
        graph->XaddGraphListener (&view);

        // A reference into the graph, not a copy, so it must not be used once the graph is reset.
        const auto& gains = graph->XgetGraphRole (7, XControlGraphID::XGRAPH_PARAM_GAIN).proxies;

        // Expects 31 gain proxies and 2 x 31 = 62 in the seam. The loop relies on this test, since
        // getUnchecked does no range check of its own.
        if (gains.size() != numBands || seam.proxies.size() != 2 * numBands)
        {
            state.SkipWithError ("the equaliser did not attach 62 proxies");
            return;
        }

        std::int64_t updates = 0;
        int sweep = 0;

        for (auto _ : state)
        {
            // 10,000 = 322 x 31 + 18, so in each pass the first 18 bands get 323 updates and the
            // others 322.
            for (int u = 0; u < numUpdates; ++u)
            {
                auto* proxy = static_cast<ReportingProxy*> (gains.getUnchecked (u % numBands));
                // The value climbs by one per update and goes from 150 back to -150, a cycle of
                // 301 values. A band's next turn comes 31 updates later, so it sees 1, then 32,
                // then 63, and never the same value twice running.
                sweep = sweep >= 150 ? -150 : sweep + 1;

                {
                    // The inner scope releases the lock before the callback runs, so it is held
                    // only for the write.
                    const juce::ScopedLock sl (proxy->lock);
                    proxy->value = sweep;
                }

                graph->changeListenerCallback (proxy);
            }

            updates += numUpdates;
        }

        // The inverted rate is seconds per update: 10,000 updates in 20 ms show as 2 microseconds.
        state.counters["time_per_update"] = benchmark::Counter ((double) updates, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        // The lower bound of 1 avoids a division by zero when no pass has run.
        state.counters["view_calls_per_update"] = benchmark::Counter ((double) view.calls / (double) juce::jmax<std::int64_t> (1, updates));

        // The graph holds a pointer to the view, so the view is taken off first; the graph then
        // goes before the libraries are cleaned up.
        graph->XremoveGraphListener (&view);
        graph.reset();
        XDefinitionLibraryManager::XcleanupLibraries();
    }

    BENCHMARK (BM_GraphEqualiserUpdates)->Unit (benchmark::kMicrosecond);
}
