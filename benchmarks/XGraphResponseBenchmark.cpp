// The graph control's response curves at a plot width of 850 columns:
// 8 parametric bands, a Bessel low pass of slope 7 (four sections), a 31-band
// graphic equaliser, a designed FIR of 4095 taps and a custom FIR of 4096
// taps; the recompute of one dragged type plus the sum of all ten types; and
// the painting of a 1000 x 400 graph view from its stored curves.
//
// BM_GraphResponse/<kind>: time per curve (design and evaluation). Run the
// view benchmark on an X server (xvfb-run).

#include <gui/controls/XGUIControlGraphComponent.h>
#include <gui/controls/graph/XGraphFilterResponse.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <model/container/XModelRegistration.h>
#include <model/widgets/XControlGraphComponent.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

namespace
{
    constexpr int graphBenchmarkWidth = 850;

    std::vector<XGraphFilterResponse::XBandValues> graphBenchmarkBands (int count)
    {
        std::vector<XGraphFilterResponse::XBandValues> bands ((size_t) count);

        for (int i = 0; i < count; ++i)
        {
            // Gains alternate between 6 and -4, and each frequency is 1.25 times the one before:
            // band 0 lies at 30, band 7 at about 143 and band 30 at about 24,234.
            bands[(size_t) i].gain = (i % 2 == 0 ? 6.0 : -4.0);
            bands[(size_t) i].frequency = 30.0 * std::pow (1.25, i);
            bands[(size_t) i].bandwidth = 0.33;
        }

        return bands;
    }

    // Each pass designs and plots afresh; the first argument picks the type, the second the number
    // of bands.
    void BM_GraphResponseIIR (benchmark::State& state)
    {
        const int type = (int) state.range (0);
        const int count = (int) state.range (1);
        auto bands = graphBenchmarkBands (count);

        // Only the first band is changed, which suits the single band registered for this type;
        // its gain and bandwidth stay as the helper set them. The count must be at least 1.
        if (type == 6)
        {
            bands[0].frequency = 2000.0;
            bands[0].slope = 7;
            bands[0].filterType = 3;
        }

        // Allocated once outside the loop, so the time holds the design and the plot but not these
        // buffers.
        std::vector<double> magnitude (graphBenchmarkWidth), phase (graphBenchmarkWidth);
        XGraphFilterResponse response;

        for (auto _ : state)
        {
            response.xdesign (type, bands.data(), count);
            response.xplot (graphBenchmarkWidth, magnitude.data(), phase.data());
            // Nothing reads the curve afterwards; this keeps the compiler from dropping the work
            // that fills it.
            benchmark::DoNotOptimize (magnitude.data());
        }
    }

    // One set of values serves both registered types: it carries the designed filter's settings
    // and the custom coefficients together, and the type argument tells the response which kind to
    // design.
    void BM_GraphResponseFIR (benchmark::State& state)
    {
        const int type = (int) state.range (0);
        XGraphFilterResponse::XFIRValues values;
        values.designedTaps = 4095;
        values.lowPassEnable = true;
        values.lowPassFrequency = 1000.0;
        // Four bytes per tap, 16,384 in all, starting as zeros. The loop sets just the first byte
        // of each group, so all 4096 taps are equal.
        std::vector<unsigned char> custom (4096 * 4);

        for (size_t k = 0; k < custom.size(); k += 4)
            custom[k] = 0x3A;   // small positive floats

        // A bare pointer into custom, so the vector must not be resized or go away while designs
        // run. The size is given in bytes, not taps.
        values.coefficientData = custom.data();
        values.coefficientSize = custom.size();

        std::vector<double> magnitude (graphBenchmarkWidth), phase (graphBenchmarkWidth);
        XGraphFilterResponse response;

        for (auto _ : state)
        {
            response.xdesignFIR (type, values);
            response.xplot (graphBenchmarkWidth, magnitude.data(), phase.data());
            benchmark::DoNotOptimize (magnitude.data());
        }
    }

    // A thumb drag: one parametric type recomputed, then the ten types summed.
    void BM_GraphDragRecompute (benchmark::State& state)
    {
        auto bands = graphBenchmarkBands (8);
        std::array<std::vector<double>, 10> magnitudes, phases;
        // These point into the vectors above. The loop's plot overwrites curve 0 in place, so the
        // sum sees the new values without the pointers being set again; resizing a vector would
        // leave its pointer dangling.
        std::array<const double*, 10> m {}, p {};

        for (size_t t = 0; t < 10; ++t)
        {
            // Flat filler curves: the nine types that are not dragged only need values to be
            // summed.
            magnitudes[t].assign (graphBenchmarkWidth, 0.5);
            phases[t].assign (graphBenchmarkWidth, 0.1);
            m[t] = magnitudes[t].data();
            p[t] = phases[t].data();
        }

        std::vector<double> finalMagnitude (graphBenchmarkWidth), finalPhase (graphBenchmarkWidth);
        XGraphFilterResponse response;
        int step = 0;

        for (auto _ : state)
        {
            // Runs from -12 to 11 and starts over: step 0 gives -12, step 23 gives 11, step 24
            // gives -12 again. No two passes in a row design the same curve.
            bands[3].gain = (double) (step++ % 24) - 12.0;
            response.xdesign (0, bands.data(), 8);
            response.xplot (graphBenchmarkWidth, magnitudes[0].data(), phases[0].data());
            XGraphFilterResponse::xcombine (m.data(), p.data(), 10, graphBenchmarkWidth, 40.0, -40.0,
                                            finalMagnitude.data(), finalPhase.data());
            benchmark::DoNotOptimize (finalMagnitude.data());
        }
    }

    void BM_GraphViewPaint (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI messageThread;
        XModelRegistration::XregisterClasses();
        XGUITwinRegistration::XregisterClasses();
        XGUIConstant::XinitializeConstant();

        {
            // This block ends the life of the view and then the model before the GUI constants are
            // released below. The view holds a pointer to the model, so the model is declared
            // first.
            XControlGraphComponent model;
            static_cast<XBaseObject&> (model).objectID = 112010;
            model.XobjectInitialize();
            // Each link goes into the slot whose index equals its graphType, and both exist before
            // the number of bands is set.
            model.graphIDs[7] = std::make_unique<XControlGraphID>();
            model.graphIDs[7]->graphType = 7;
            model.graphIDs[3] = std::make_unique<XControlGraphID>();
            model.graphIDs[3]->graphType = 3;
            model.XsetNumberOfFrequencyBand (31);

            XGUIControlGraphComponent view (&model);
            view.XobjectInitialize();
            view.XinstantiateGUIChildObject();
            // 850 + 150 gives the view its full width of 1000.
            view.setBounds (0, 0, graphBenchmarkWidth + 150, 400);
            // The data is fetched once, before the loop, so each pass times the painting alone.
            view.XobtainDataFromModel();

            juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);

            for (auto _ : state)
            {
                // A new Graphics per pass starts from a fresh drawing state. The image is not
                // cleared, so later passes paint over the earlier picture.
                juce::Graphics g (image);
                view.paint (g);
            }
        }

        XGUIConstant::XreleaseConstant();
    }
}

// One run per pair: type 0 with 8 bands, type 6 with 1 and type 7 with 31.
BENCHMARK (BM_GraphResponseIIR)->ArgNames ({ "type", "bands" })->Args ({ 0, 8 })->Args ({ 6, 1 })->Args ({ 7, 31 })
                               ->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_GraphResponseFIR)->ArgName ("type")->Arg (8)->Arg (9)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GraphDragRecompute)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_GraphViewPaint)->Unit (benchmark::kMicrosecond);
