// A control page of 64 meter views of 32 LEDs each (8 x 8 meters of 40 x 300
// pixels, a 480 x 2480 page), live: every frame each meter gets a new value,
// the views ask for the areas that changed, and those areas are painted into
// the page's picture, as the window would paint them.
//
// BM_MeterPageFrame: time per frame (64 value changes and the painting of
// their dirty areas); the counter "repainted_share" is the share of the
// page's pixels repainted per frame. No window is needed: the page stands for
// a showing one (the meters ignore values while they are not showing).

#include <gui/controls/XGUIControlMeterComponent.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <model/container/XModelRegistration.h>
#include <model/widgets/XControlMeterComponent.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
    constexpr int meterViewBenchmarkMeters = 64;
    constexpr int meterViewBenchmarkColumns = 8;
    constexpr int meterViewBenchmarkWidth = 60;
    constexpr int meterViewBenchmarkHeight = 310;

    /** A meter that keeps the areas it asks to repaint for the frame, and
        counts as showing while it is visible on the page. */
    struct XMeterViewBenchmarkMeter : public XGUIControlMeterComponent
    {
        using XGUIControlMeterComponent::XGUIControlMeterComponent;
        void xrepaintArea (juce::Rectangle<int> area) override   { dirty.push_back (area); }
        bool xisShowing() const override                           { return isVisible(); }
        std::vector<juce::Rectangle<int>> dirty;
    };
}

static void BM_MeterPageFrame (benchmark::State& state)
{
    {
        juce::Component page;
        const int rows = meterViewBenchmarkMeters / meterViewBenchmarkColumns;
        page.setBounds (0, 0, meterViewBenchmarkColumns * meterViewBenchmarkWidth, rows * meterViewBenchmarkHeight);
        page.setVisible (true);

        std::vector<std::unique_ptr<XControlMeterComponent>> models;
        std::vector<std::unique_ptr<XMeterViewBenchmarkMeter>> views;

        for (int i = 0; i < meterViewBenchmarkMeters; ++i)
        {
            models.emplace_back (dynamic_cast<XControlMeterComponent*> (XBaseObject::XcreateObject (112003, nullptr, nullptr)));
            auto& m = *models.back();
            m.compX = (i % meterViewBenchmarkColumns) * meterViewBenchmarkWidth;
            m.compY = (i / meterViewBenchmarkColumns) * meterViewBenchmarkHeight;
            m.compWidth = 40;
            m.compHeight = 300;
            m.compFontSize = 15;
            m.numLED = 32;
            m.meterType = 3;
            m.uiMin = 0;
            m.uiMax = 1000;

            views.push_back (std::make_unique<XMeterViewBenchmarkMeter> (&m));
            auto& v = *views.back();
            v.XobjectInitialize();
            v.XsetGUIOperatingMode (XGUI_MODE_OPERATE, false);
            v.XinstantiateGUIChildObject();
            page.addAndMakeVisible (v);
        }

        juce::Image picture (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
        juce::Random random (42);
        juce::int64 frames = 0;
        double repainted = 0.0;

        for (auto _ : state)
        {
            for (int i = 0; i < meterViewBenchmarkMeters; ++i)
            {
                auto& m = *models[(size_t) i];
                // A level that wanders like programme material; the view is
                // told as the device's value path tells it.
                m.XupdateNetworkDSPValue (juce::jlimit (0, 1000, m.displayRawValue + random.nextInt (201) - 100));
                views[(size_t) i]->XcontrolComponentValueChangedHandler (&m);
            }

            juce::Graphics g (picture);

            for (auto& v : views)
            {
                for (const auto& area : v->dirty)
                {
                    juce::Graphics::ScopedSaveState save (g);
                    g.setOrigin (v->getPosition());
                    g.reduceClipRegion (area);
                    v->paint (g);
                    repainted += (double) area.getWidth() * area.getHeight();
                }

                v->dirty.clear();
            }

            ++frames;
        }

        state.counters["repainted_share"] = repainted / ((double) frames * page.getWidth() * page.getHeight());
        views.clear();
        models.clear();
    }
}

BENCHMARK (BM_MeterPageFrame)->Unit (benchmark::kMillisecond);

// JUCE and the registries are set up once: the benchmark body runs several
// times, and JUCE's singletons must not be made again after their shut-down.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XModelRegistration::XregisterClasses();
    XGUITwinRegistration::XregisterClasses();
    XGUIConstant::XinitializeConstant();

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    XGUIConstant::XreleaseConstant();
    return 0;
}
