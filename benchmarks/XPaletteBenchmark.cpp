// The palette over a catalogue of 3,000 devices (30 makers, 24 families) and
// 300 DSP modules (15 categories): building the palette; one keystroke of a
// device search ("Model 1" typed a letter at a time, each letter a search of
// its own; goal under 16 ms a keystroke); and switching a control page of
// 300 widget twins from edit to operate mode and back.

#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/controls/XGUIControlComponent.h>
#include <gui/editor/XControlPanelEditor.h>
#include <gui/palette/XComponentSelectionDisplay.h>
#include <gui/twins/XGUIConstant.h>
#include <model/component/XSizableComponent.h>
#include <model/container/XModelRegistration.h>
#include <model/panel/XControlPanelContainer.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
    constexpr int paletteBenchmarkDevices = 3000;
    constexpr int paletteBenchmarkModules = 300;
    constexpr int paletteBenchmarkWidgets = 300;

    const char* const paletteBenchmarkFamilies[] = {
        "PELMOR", "KAVREL_IO", "OSTREVIN", "GARVO", "HESK", "KAVREL_TOVRIN", "PROCESSOR", "AUDIO_PROCESSOR",
        "VIDEO_PROCESSOR", "DANTE_INTERFACE", "NETWORK_ENDPOINT", "MIXING_DEVICE", "AMPLIFIER", "MIC", "SPEAKER",
        "MEDIA_CENTER", "CONTROL", "USER_INTERFACE", "NETWORK", "CONFERENCING", "SPECIAL_PURPOSE", "LEGACY",
        "NERITH", "CORRAN"
    };

    const char* const paletteBenchmarkModuleKinds[] = {
        "SIGNALS", "AUDIO_METERS", "DELAYS", "EQUALIZERS", "FILTERS", "MIXERS", "DYNAMICS", "GENERATORS",
        "CONFERENCING", "LOGICS", "CONTROLS", "SLIDERS", "TOGGLES", "METERS", "DIALS"
    };

    juce::String paletteBenchmarkLibrary (bool devices)
    {
        juce::String text ("<KAVREL><LIBRARY>");
        const int count = devices ? paletteBenchmarkDevices : paletteBenchmarkModules;

        for (int i = 0; i < count; ++i)
        {
            const juce::String id (devices ? 980000 + i : 990000 + i);

            if (devices)
            {
                const juce::String maker = i % 30 == 0 ? "Kavrel" : "Maker" + juce::String (i % 30);
                text << "<DEFINITION ID=\"" << id << "\" NAME=\"BENCH_DEV_" << i << "\" DESC=\"Model " << i
                     << "\" MANUFACTURER=\"" << maker << "\" CAT1=\"" << maker << "\" CAT2=\""
                     << paletteBenchmarkFamilies[i % 24] << "\" DISPLAY_ORDER=\"" << (i * 7919) % 10000 << "\"/>";
            }
            else
            {
                text << "<DEFINITION ID=\"" << id << "\" NAME=\"BNCHM" << juce::String (i).paddedLeft ('0', 3)
                     << "\" DESC=\"Module " << i << " eq\" CAT1=\"" << paletteBenchmarkModuleKinds[i % 15]
                     << "\" DISPLAY_ORDER=\"" << (i * 31) % 1000 << "\"/>";
            }
        }

        return text + "</LIBRARY></KAVREL>";
    }

    XBaseObject* paletteBenchmarkMakeTwin (const XObjectExtra& extra)
    {
        auto* child = extra.XgetObject();
        return new XGUIControlComponent (dynamic_cast<XComponent*> (child));
    }

    struct PaletteBenchmarkWorld
    {
        PaletteBenchmarkWorld()
        {
            XModelRegistration::XregisterClasses();
            XObjectFactory::XgetInstance().XregisterClass ("XGUIDrawingRectangleComponent", &paletteBenchmarkMakeTwin);
            XGUIConstant::XinitializeConstant();
            XDefinitionLibraryManager::XcleanupLibraries();
            auto& manager = XDefinitionLibraryManager::C_Singleton;
            manager.pelmorDeviceLibrary.XloadLibraryText (paletteBenchmarkLibrary (true));
            manager.dspLibrary.XloadLibraryText (paletteBenchmarkLibrary (false));
        }

        ~PaletteBenchmarkWorld()
        {
            XDefinitionLibraryManager::XcleanupLibraries();
            XGUIConstant::XreleaseConstant();
        }

        juce::ScopedJuceInitialiser_GUI gui;
    };

    PaletteBenchmarkWorld& paletteBenchmarkWorld()
    {
        static PaletteBenchmarkWorld world;
        return world;
    }
}

static void BM_PaletteBuild (benchmark::State& state)
{
    paletteBenchmarkWorld();
    int leaves = 0;

    for (auto _ : state)
    {
        XComponentSelectionDisplay palette;
        leaves = XComponentSelectionDisplay::XcountLeaves (palette.XgetTreeRoot (XSELECTION_PROJECT));
        benchmark::DoNotOptimize (leaves);
    }

    state.counters["deviceLeaves"] = leaves;
}

static void BM_PaletteSearchKeystroke (benchmark::State& state)
{
    paletteBenchmarkWorld();
    XComponentSelectionDisplay palette;
    palette.setSize (260, 800);
    palette.XsetSelectionTree (XSELECTION_PROJECT);
    const juce::String typed ("Model 1");
    int at = 0;

    for (auto _ : state)
    {
        at = at % typed.length() + 1;
        palette.XgetSearchBox().setText (typed.substring (0, at), false);
        palette.textEditorTextChanged (palette.XgetSearchBox());
    }

    state.counters["results"] = palette.XgetSearchResultRoot().getNumSubItems();
}

static void BM_PageModeSwitch300 (benchmark::State& state)
{
    paletteBenchmarkWorld();
    std::unique_ptr<XControlPanelContainer> page (dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (130003, nullptr, nullptr)));
    page->containerWidth = 2000;
    page->containerHeight = 1200;

    for (int i = 0; i < paletteBenchmarkWidgets; ++i)
    {
        auto* widget = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (70011, nullptr, nullptr));
        widget->compX = 10 + (i % 20) * 90;
        widget->compY = 10 + (i / 20) * 70;
        widget->compWidth = 80;
        widget->compHeight = 60;
        page->XaddChild (widget);
    }

    XControlPanelEditor editor (page.get());
    editor.setSize (2000, 1200);
    editor.XinstantiateContainerGUIComponent();

    for (auto _ : state)
    {
        editor.XsetEditingState (false);
        editor.XsetEditingState (true);
    }

    state.counters["twins"] = editor.getNumChildComponents();
}

BENCHMARK (BM_PaletteBuild)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PaletteSearchKeystroke)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PageModeSwitch300)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
