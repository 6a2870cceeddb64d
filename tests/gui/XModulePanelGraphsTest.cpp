// What a designer reads off the module panels' graphs, measured from the
// painted pictures: a crossover's bands on one set of axes, the gain scale on
// the rows the curves draw, curves that the thumbs leave readable.

#include "XModulePanelTestSupport.h"

#include <gui/controls/XControlGraphThumb.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <model/component/XExpandableComponent.h>
#include <model/widgets/XControlDialComponent.h>

#include <algorithm>
#include <tuple>

namespace
{
    /** The graph views of channel's strip, in page order (lowest first). */
    std::vector<XGUIControlGraphComponent*> graphViewsOf (const XGraphPanel& panel, int channel)
    {
        std::vector<XGUIControlGraphComponent*> found;

        for (auto* child : panel.page->children)
            if (auto* graph = dynamic_cast<XControlGraphComponent*> (child))
                if (! graph->parameterIDs.isEmpty() && graph->parameterIDs.getFirst()->XgetDSPChannelID() == channel)
                    if (auto* view = dynamic_cast<XGUIControlGraphComponent*> (panel.display->XgetTwinOf (graph->componentID)))
                        found.push_back (view);

        return found;
    }

    /** The display's picture of area, as a designer sees it. */
    juce::Image paintedArea (const XGraphPanel& panel, juce::Rectangle<int> area)
    {
        return panel.display->createComponentSnapshot (area, false);
    }

    /** The colour the legend of a crossover of count bands names for band index. */
    juce::Colour legendColour (int index, int count)
    {
        if (index == 0)
            return juce::Colours::deepskyblue;

        if (index == count - 1)
            return juce::Colours::orange;

        return index == 1 ? juce::Colours::lightgreen : juce::Colours::mediumpurple;
    }

    int rowOf (const XGUIControlGraphComponent& view, double gain)
    {
        return (int) std::lround (view.xgainToY (gain));
    }

    bool near (juce::Colour a, juce::Colour b, int tolerance = 40)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    /** The topmost row of column x of the picture whose colour is near colour, or -1. */
    int topmostRowOf (const juce::Image& picture, int x, juce::Colour colour, int tolerance = 40)
    {
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < pixels.height; ++y)
            if (near (pixels.getPixelColour (x, y), colour, tolerance))
                return y;

        return -1;
    }

    /** The middle rows of the runs of rows that hold a light pixel between
        x0 and x1: the lines of a column of texts on the dark background. */
    std::vector<double> textRowsOf (const juce::Image& picture, int x0, int x1)
    {
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
        std::vector<double> middles;
        int start = -1;

        for (int y = 0; y <= pixels.height; ++y)
        {
            bool hit = false;

            for (int x = x0; y < pixels.height && x < x1 && ! hit; ++x)
                hit = pixels.getPixelColour (x, y).getBrightness() > 0.35f;

            if (hit && start < 0)
                start = y;
            else if (! hit && start >= 0)
            {
                middles.push_back ((start + y - 1) / 2.0);
                start = -1;
            }
        }

        return middles;
    }
}

TEST (XModulePanelGraphs, ACrossoversBandsAreDrawnOnOneSetOfAxesEachInItsColour)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    for (const auto& [code, bands] : { std::pair<const char*, int> { "XOVER2_0", 2 }, { "XOVER3_0", 3 }, { "XOVER4_0", 4 } })
    {
        SCOPED_TRACE (code);
        XGraphPanel panel (code, 8);
        ASSERT_NE (panel.display, nullptr);
        const auto views = graphViewsOf (panel, 2);
        ASSERT_EQ ((int) views.size(), bands);

        auto* lowest = views.front();
        const auto plot = lowest->getBounds();

        for (auto* view : views)
            EXPECT_EQ (view->getBounds(), plot);

        // Each band's colour on the painted plot: the low band's on the 0 dB
        // row at 30 Hz, the high band's at 15 kHz, every band's somewhere.
        const auto picture = paintedArea (panel, plot);
        const int zero = rowOf (*lowest, 0.0);
        const int lowColumn = lowest->xfrequencyToX (30.0), highColumn = lowest->xfrequencyToX (15000.0);
        EXPECT_NEAR (topmostRowOf (picture, lowColumn, legendColour (0, bands)), zero, 1);
        EXPECT_NEAR (topmostRowOf (picture, highColumn, legendColour (bands - 1, bands)), zero, 1);

        for (int band = 0; band < bands; ++band)
        {
            int found = 0;

            for (int x = XGUIControlGraphComponent::C_plotLeft; x < lowest->plotWidth + XGUIControlGraphComponent::C_plotLeft; x += 4)
                found += topmostRowOf (picture, x, legendColour (band, bands)) >= 0 ? 1 : 0;

            EXPECT_GT (found, lowest->plotWidth / 12) << "band " << band;
        }

        // One thumb a crossing, numbered low to high; the others' clicks reach the lowest.
        juce::StringArray labels;

        for (auto* view : views)
            for (int type : { 5, 6 })
                if (auto* thumb = view->xgetThumb (type, 0); thumb != nullptr && thumb->isVisible())
                    labels.add (thumb->label);

        labels.sort (false);
        juce::StringArray expected;

        for (int k = 1; k < bands; ++k)
            expected.add (juce::String (k));

        EXPECT_EQ (labels, expected);
        for (size_t k = 0; k < views.size(); ++k)
        {
            bool self = false, children = false;
            views[k]->getInterceptsMouseClicks (self, children);
            EXPECT_EQ (self, k == 0);
            EXPECT_EQ (views[k]->xgetMaximumGainBox().isVisible(), k == 0);
        }

        EXPECT_TRUE (saveGalleryPicture (juce::String (code) + "_bands_on_one_plot.png", picture));
    }
}

TEST (XModulePanelGraphs, TheGainScaleLiesOnTheRowsWhereTheCurveDrawsItsGains)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    // The crossover's plots are 190 px high: 23.75 px a 10 dB step.
    for (const char* code : { "XOVER2_0", "HPF48__0" })
    {
        SCOPED_TRACE (code);
        XGraphPanel panel (code, 8);
        ASSERT_NE (panel.display, nullptr);
        const auto views = graphViewsOf (panel, 1);
        ASSERT_FALSE (views.empty());
        auto* view = views.front();
        ASSERT_EQ (view->gainMaximum, 40.0);
        const auto picture = view->createComponentSnapshot (view->getLocalBounds(), false);

        // The gain labels, top to bottom: +40, +30, ... each centred on its line.
        const auto rows = textRowsOf (picture, 5, XGUIControlGraphComponent::C_plotLeft - 2);
        ASSERT_GE (rows.size(), 5u);

        for (size_t k = 1; k < 5; ++k)
            EXPECT_NEAR (rows[k] - rows[0], view->xgainToY (40.0 - 10.0 * (double) k) - view->xgainToY (40.0), 1.0)
                << "the label of " << 40 - 10 * (int) k << " dB";
    }
}

TEST (XModulePanelGraphs, ThePeaksOfAnEqualizersCurveShowOverItsThumbsTheirNumbersStandClearAndCloseBandsThumbsStandApart)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    XGraphPanel panel ("GEQ____0", 31);
    ASSERT_NE (panel.display, nullptr);
    auto* view = graphViewsOf (panel, 1).front();

    // Band 18 (1 kHz) to +12 dB, band 25 (5 kHz) to -12 dB.
    ASSERT_TRUE (panel.modules.handed.getFirst()->XsetCurrentValue (0, 1, 17, 0, 120));
    ASSERT_TRUE (panel.modules.handed.getFirst()->XsetCurrentValue (0, 1, 24, 0, -120));
    const auto picture = view->createComponentSnapshot (view->getLocalBounds(), false);

    // The curve draws its peak and its dip over the thumbs, and each band's
    // red number stands clear of it: above the peak, below the dip, with
    // rows free of red between, across the number's width.
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    auto redIn = [&pixels] (int x0, int x1, int y0, int y1)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (near (pixels.getPixelColour (x, y), XGUIControlGraphComponent::C_red, 120))
                    return true;

        return false;
    };

    for (const auto& [frequency, gain, band] : { std::tuple<double, double, int> { 1000.0, 12.0, 17 }, { 5000.0, -12.0, 24 } })
    {
        const int column = view->xfrequencyToX (frequency);
        const int apex = rowOf (*view, gain);
        const int towardsNumber = gain > 0 ? -1 : 1;
        EXPECT_TRUE (redIn (column - 1, column + 1, apex - 1, apex + 1)) << frequency << " Hz";
        EXPECT_FALSE (redIn (column - 12, column + 12, juce::jmin (apex + towardsNumber * 2, apex + towardsNumber * 4),
                             juce::jmax (apex + towardsNumber * 2, apex + towardsNumber * 4))) << frequency << " Hz";
        const auto thumb = view->xgetThumb (7, band)->getBounds();
        EXPECT_TRUE (gain > 0 ? redIn (column - 12, column + 12, thumb.getY(), apex - 5)
                              : redIn (column - 12, column + 12, apex + 5, thumb.getBottom() - 1)) << frequency << " Hz";
    }

    // No two unselected thumbs cover each other.
    juce::Array<juce::Rectangle<int>> covered;

    for (int band = 0; band < 31; ++band)
    {
        auto* thumb = view->xgetThumb (7, band);
        ASSERT_NE (thumb, nullptr);

        for (const auto& other : covered)
            EXPECT_FALSE (other.intersects (thumb->getBounds())) << "band " << band + 1;

        covered.add (thumb->getBounds());
    }

    EXPECT_TRUE (saveGalleryPicture ("GEQ____0_peak_over_thumbs.png", picture));
}

TEST (XModulePanelGraphs, AThumbsNumberStandsOffTheCurveWhateverTheFilterAndItsGain)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    // The numbers in the typeface the application draws them with.
    struct ApplicationLook
    {
        ApplicationLook()   { look.XpickPerferredFonts(); juce::LookAndFeel::setDefaultLookAndFeel (&look); }
        ~ApplicationLook()  { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
        XLookAndFeel look;
    } applicationLook;

    // Raw values (parameter, value) of the one band; a parametric band's
    // type is 0 bell, 1 low shelf, 2 high shelf, 3 notch.
    struct Case { const char* what; const char* code; int graphType; std::vector<std::pair<int, int>> values; };
    const Case cases[] =
    {
        { "bell +12 dB", "PEQ____0", 0, { { 0, 120 } } },
        { "bell -12 dB", "PEQ____0", 0, { { 0, -120 } } },
        { "low shelf +12 dB", "PEQ____0", 0, { { 4, 1 }, { 1, 100 }, { 0, 120 } } },
        { "low shelf -12 dB", "PEQ____0", 0, { { 4, 1 }, { 1, 100 }, { 0, -120 } } },
        { "high shelf +12 dB", "PEQ____0", 0, { { 4, 2 }, { 1, 5000 }, { 0, 120 } } },
        { "high shelf -12 dB", "PEQ____0", 0, { { 4, 2 }, { 1, 5000 }, { 0, -120 } } },
        // A narrow shelf overshoots on both sides of its corner, where its
        // steep curve runs through the thumb.
        { "narrow low shelf -9 dB", "PEQ____0", 0, { { 4, 1 }, { 1, 100 }, { 2, 400 }, { 0, -90 } } },
        { "narrow low shelf +3 dB", "PEQ____0", 0, { { 4, 1 }, { 1, 1000 }, { 2, 400 }, { 0, 30 } } },
        { "narrow high shelf -3 dB", "PEQ____0", 0, { { 4, 2 }, { 1, 5000 }, { 2, 200 }, { 0, -30 } } },
        { "narrow high shelf +6 dB", "PEQ____0", 0, { { 4, 2 }, { 1, 250 }, { 2, 200 }, { 0, 60 } } },
        { "notch", "PEQ____0", 0, { { 4, 3 } } },
        { "low shelf module +12 dB", "LSF____0", 2, { { 0, 120 } } },
        { "high shelf module -12 dB", "HSF____0", 1, { { 0, -120 } } },
        { "high pass", "HPF24__0", 5, {} },
        { "low pass", "LPF48__0", 6, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XGraphPanel panel (c.code, 1);
        ASSERT_NE (panel.display, nullptr);
        auto* module = panel.modules.handed.getFirst();

        for (const auto& [parameter, value] : c.values)
            ASSERT_TRUE (module->XsetCurrentValue (0, 1, 0, (juce::uint8) parameter, value));

        const auto views = graphViewsOf (panel, 1);
        ASSERT_FALSE (views.empty());
        auto* view = views.front();
        auto* thumb = view->xgetThumb (c.graphType, 0);
        ASSERT_NE (thumb, nullptr);

        // The number's own pixels: the view less the view with a thumb of no number.
        const auto shown = view->createComponentSnapshot (view->getLocalBounds(), false);
        const auto label = thumb->label;
        thumb->xsetLabel ({});
        const auto bare = view->createComponentSnapshot (view->getLocalBounds(), false);
        thumb->xsetLabel (label);

        int numberPixels = 0, onCurve = 0;

        for (int y = 0; y < shown.getHeight(); ++y)
        {
            for (int x = 0; x < shown.getWidth(); ++x)
            {
                if (shown.getPixelAt (x, y) == bare.getPixelAt (x, y))
                    continue;

                ++numberPixels;
                const auto rows = view->xcurveRowsBetween (x, x);

                // A row of clearance between the number and the 1 px curve.
                if (! rows.isEmpty() && y >= rows.getStart() - 1 && y <= rows.getEnd())
                    ++onCurve;
            }
        }

        EXPECT_GT (numberPixels, 10) << "no number drawn";
        EXPECT_EQ (onCurve, 0) << "the number \"" << label << "\" touches the curve";

        if (juce::String (c.what) == "narrow low shelf -9 dB")
            EXPECT_TRUE (saveGalleryPicture ("PEQ____0_low_shelf_number.png", shown));
    }
}

TEST (XModulePanelGraphs, AGraphicEqualizersPeakStandsOverTheFaderThatRaisedItWhateverItsBandCount)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    for (const int bands : { 10, 15, 31 })
    {
        XGraphPanel panel ("GEQ____0", bands);
        ASSERT_NE (panel.display, nullptr);
        auto* view = graphViewsOf (panel, 1).front();
        auto& module = *panel.modules.handed.getFirst();

        for (const int band : { 0, bands / 2, bands - 1 })
        {
            // Channel 2's fader of the band, as the page lays it out.
            juce::Rectangle<int> fader;

            for (auto* child : panel.page->children)
                if (auto* dial = dynamic_cast<XControlDialComponent*> (child); dial != nullptr && dial->perChFreq)
                    if (auto* binding = dial->parameterIDs.getFirst();
                        binding != nullptr && binding->XgetDSPChannelID() == 1 && binding->XgetDSPAuxID() == band)
                        fader = { dial->compX, dial->compY, dial->compWidth, dial->compHeight };

            ASSERT_FALSE (fader.isEmpty()) << bands << " bands, band " << band + 1;

            // The band raised 12 dB: the column where the curve is drawn highest.
            ASSERT_TRUE (module.XsetCurrentValue (0, 1, (juce::uint8) band, 0, 120));
            const auto picture = view->createComponentSnapshot (view->getLocalBounds(), false);
            ASSERT_TRUE (module.XsetCurrentValue (0, 1, (juce::uint8) band, 0, 0));
            int peak = -1, highest = picture.getHeight();

            for (int x = XGUIControlGraphComponent::C_plotLeft; x < XGUIControlGraphComponent::C_plotLeft + view->plotWidth; ++x)
            {
                if (const int top = topmostRowOf (picture, x, XGUIControlGraphComponent::C_red, 120); top >= 0 && top < highest)
                {
                    highest = top;
                    peak = x;
                }
            }

            ASSERT_GE (peak, 0) << bands << " bands, band " << band + 1;
            const int onPage = view->getX() + peak;
            EXPECT_TRUE (onPage >= fader.getX() && onPage < fader.getRight())
                << bands << " bands: band " << band + 1 << " peaks at x " << onPage << ", its fader spans " << fader.toString();

            if (bands == 31 && band == bands / 2)
                EXPECT_TRUE (saveGalleryPicture ("GEQ____0_over_its_faders.png", panel.display->createComponentSnapshot (
                    { 0, 0, panel.page->containerWidth, view->getBottom() + 200 }, false)));
        }
    }
}

namespace
{
    /** The view of the dial of channel bound to parameter, of dial type. */
    XGUIControlDialComponent* dialOf (const XGraphPanel& panel, int channel, int parameter, int type)
    {
        for (auto* child : panel.page->children)
            if (auto* dial = dynamic_cast<XControlDialComponent*> (child); dial != nullptr && dial->dialType == type)
                if (auto* binding = dial->parameterIDs.getFirst();
                    binding != nullptr && binding->XgetDSPChannelID() == channel && binding->XgetDSPParamID() == parameter)
                    return dynamic_cast<XGUIControlDialComponent*> (panel.display->XgetTwinOf (dial->componentID));

        return nullptr;
    }

    /** What the module holds after a thumb drag of (dx, dy) pixels from a value of start. */
    int dragged (XGUIControlDialComponent& view, XCompilableComponent& module, int channel, int parameter, int start,
                 int kind, double dx, double dy, bool shift)
    {
        module.XsetCurrentValue (0, (juce::uint8) channel, 0, (juce::uint8) parameter, start);
        // Painted, as on screen: a slider's knob stands at its value.
        view.createComponentSnapshot (view.getLocalBounds(), false);
        juce::ModifierKeys::currentModifiers = shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
        view.XperformThumbAction ((KavrelThumbType) kind, XTHUMB_ACTION_START, 0, 0, 0);
        view.XperformThumbAction ((KavrelThumbType) kind, XTHUMB_ACTION_DRAG, dx, dy, 0);
        view.XperformThumbAction ((KavrelThumbType) kind, XTHUMB_ACTION_END, 0, 0, 0);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        juce::var stored;
        module.XgetCurrentValue (0, (juce::uint8) channel, 0, (juce::uint8) parameter, stored);
        return (int) stored;
    }
}

TEST (XModulePanelGraphs, AFrequencyKnobCrossesAnOctaveIn30PixelsItsMarkerTurningAsTheDragAndShiftMakesEveryDragFiner)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    XGraphPanel filter ("HPF24__0", 8);
    ASSERT_NE (filter.display, nullptr);
    auto* module = filter.modules.handed.getFirst();
    auto* knob = dialOf (filter, 1, 0, 1);
    ASSERT_NE (knob, nullptr);
    constexpr int knobKind = 9;

    // Each 30 px up is an octave, so 20 Hz to 20 kHz takes 300 px and a
    // wrist's 50 px from 1 kHz stays under two octaves.
    EXPECT_EQ (dragged (*knob, *module, 1, 0, 80, knobKind, 0, -10, false), 101);
    EXPECT_EQ (dragged (*knob, *module, 1, 0, 1000, knobKind, 0, -50, false), 3175);
    EXPECT_EQ (dragged (*knob, *module, 1, 0, 1000, knobKind, 0, 30, false), 500);
    EXPECT_EQ (dragged (*knob, *module, 1, 0, 20, knobKind, 0, -100, false), 202);
    EXPECT_EQ (dragged (*knob, *module, 1, 0, 20, knobKind, 0, -300, false), 20000);
    EXPECT_EQ (dragged (*knob, *module, 1, 0, 1000, knobKind, 0, 400, false), 20);
    // With Shift ten times finer.
    EXPECT_EQ (dragged (*knob, *module, 1, 0, 1000, knobKind, 0, -10, true), 1023);
    // A frequency's value box crosses its range the same way.
    EXPECT_TRUE (knob->numberDrag.range().logarithmic);
    EXPECT_EQ (XValueBoxDrag::XdraggedValue (20, 100.0, knob->numberDrag.range(), false), 202);

    // The marker turns as the drag does: a decade a third of its way round
    // (the thumb's fraction counts from the maximum).
    for (const auto& [hertz, turned] : { std::pair<int, float> { 20, 1.0f }, { 200, 2.0f / 3.0f }, { 2000, 1.0f / 3.0f },
                                         { 20000, 0.0f } })
    {
        module->XsetCurrentValue (0, 1, 0, 0, hertz);
        ASSERT_NE (knob->mainThumb, nullptr);
        EXPECT_NEAR (knob->mainThumb->fraction, turned, 1.0e-4) << hertz << " Hz";
    }
}

TEST (XModulePanelGraphs, ACrossoversLevelFaderHoldsItsTopFortyDBInThreeQuartersOfItsTravelUnderThePointer)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    XGraphPanel crossover ("XOVER2_0", 8);
    ASSERT_NE (crossover.display, nullptr);
    auto* fader = dialOf (crossover, 1, 3, 2);
    ASSERT_NE (fader, nullptr);
    auto* levels = crossover.modules.handed.getFirst();
    constexpr int faderKind = 7;

    // -100 to +12 dB over 80 px: +12 to -28 dB in the upper 60, the rest below.
    ASSERT_NE (fader->mainThumb, nullptr);
    auto topOf = [&] (int raw)
    {
        levels->XsetCurrentValue (0, 1, 0, 3, raw);
        return fader->mainThumb->getY();
    };
    const int top = topOf (120);
    ASSERT_EQ (topOf (-1000) - top, 80);

    struct Case { int down; int raw; };
    for (const auto& [down, raw] : { Case { 20, -14 }, Case { 40, -147 }, Case { 60, -280 }, Case { 70, -640 }, Case { 80, -1000 } })
    {
        EXPECT_EQ (dragged (*fader, *levels, 1, 3, 120, faderKind, 0, down, false), raw) << down << " px down";
        // The knob stays under the pointer.
        EXPECT_EQ (fader->mainThumb->getY() - top, down) << down << " px down";
    }

    // Shift moves the knob a tenth of the pointer's way.
    const int start = topOf (-400);
    dragged (*fader, *levels, 1, 3, -400, faderKind, 0, -30, true);
    EXPECT_EQ (start - fader->mainThumb->getY(), 3);
}

TEST (XModulePanelGraphs, ACrossoversCrossingsStayInTheirOrderWhateverSetsThem)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    XGraphPanel panel ("XOVER3_0", 8);
    ASSERT_NE (panel.display, nullptr);
    auto* module = panel.modules.handed.getFirst();
    ASSERT_TRUE (module->XsetCurrentValue (0, 2, 0, 0, 300));
    ASSERT_TRUE (module->XsetCurrentValue (0, 2, 0, 3, 2000));
    auto stored = [module] (int parameter) { juce::var v; module->XgetCurrentValue (0, 2, 0, (juce::uint8) parameter, v); return (int) v; };

    // Low/Mid typed above Mid/High stops at it; Mid/High dragged below Low/Mid stops there.
    auto* lowMid = dialOf (panel, 2, 0, 1);
    ASSERT_NE (lowMid, nullptr);
    lowMid->xgetControlModel()->XupdateNetworkDSPValue (5000);
    EXPECT_EQ (stored (0), 2000);

    const auto views = graphViewsOf (panel, 2);
    ASSERT_EQ (views.size(), 3u);
    views[2]->xgetGraphModel()->XupdateGraphNetworkDSPValue (5, XControlGraphID::XGRAPH_PARAM_FREQUENCY, 0, 100);
    EXPECT_EQ (stored (3), 2000);
    ASSERT_TRUE (module->XsetCurrentValue (0, 2, 0, 0, 300));
    views[2]->xgetGraphModel()->XupdateGraphNetworkDSPValue (5, XControlGraphID::XGRAPH_PARAM_FREQUENCY, 0, 100);
    EXPECT_EQ (stored (3), 300);
}

TEST (XModulePanelGraphs, AnEqualizersNewBandsStartAnOctaveApartAndTheirThumbsStandApart)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    // The fixture's equalizer keeps four bands a channel.
    XGraphPanel panel ("PEQ____0", 4);
    ASSERT_NE (panel.display, nullptr);
    auto* module = panel.modules.handed.getFirst();
    const int expected[] = { 1000, 500, 2000, 250 };

    for (int band = 0; band < 4; ++band)
    {
        juce::var frequency;
        ASSERT_TRUE (module->XgetCurrentValue (0, 1, (juce::uint8) band, 1, frequency));
        EXPECT_EQ ((int) frequency, expected[band]) << "band " << band + 1;
    }

    // No two thumbs share a place.
    auto* view = graphViewsOf (panel, 1).front();
    juce::Array<int> columns;

    for (int band = 0; band < 4; ++band)
    {
        ASSERT_NE (view->xgetThumb (0, band), nullptr);
        EXPECT_FALSE (columns.contains (view->xgetThumb (0, band)->posX)) << "band " << band + 1;
        columns.add (view->xgetThumb (0, band)->posX);
    }
}

TEST (XModulePanelGraphs, BandFiltersShowTheirMagnitudeAndACustomFIRItsLevelAndBypass)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    // A band pass and a notch open with their magnitude shown.
    for (const char* code : { "BPF____0", "Notch__0" })
    {
        XGraphPanel panel (code, 8);
        ASSERT_NE (panel.display, nullptr);
        EXPECT_TRUE (graphViewsOf (panel, 1).front()->showMagnitude) << code;
    }

    // The custom FIR without coefficients: its level on the -80 dB of no
    // taps; bypassed it passes the signal at its level.
    XGraphPanel panel ("CUSTFIR0", 1);
    ASSERT_NE (panel.display, nullptr);
    auto* view = panel.viewOf (255);
    ASSERT_NE (view, nullptr);
    auto* module = panel.modules.handed.getFirst();
    ASSERT_TRUE (module->XsetCurrentValue (0, 0, 0, 1, -60));
    double magnitude = 0.0, phase = 0.0;
    ASSERT_TRUE (view->xresponseAt (9, 1000.0, magnitude, phase));
    EXPECT_NEAR (magnitude, -86.0, 0.01);
    ASSERT_TRUE (module->XsetCurrentValue (0, 0, 0, 0, 1));
    ASSERT_TRUE (view->xresponseAt (9, 1000.0, magnitude, phase));
    EXPECT_NEAR (magnitude, -6.0, 0.01);
}

TEST (XModulePanelGraphs, TheFirstOrderAllPassAndTheDynamicEqualizerDrawTheirGraphs)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    // The all-pass set by its frequency alone: a quarter turn there.
    XGraphPanel allPass ("APF1___0", 8);
    ASSERT_NE (allPass.display, nullptr);
    ASSERT_TRUE (allPass.modules.handed.getFirst()->XsetCurrentValue (0, 2, 0, 0, 700));
    auto* view = allPass.viewOf (2);
    ASSERT_NE (view, nullptr);
    double magnitude = 0.0, phase = 0.0;
    ASSERT_TRUE (view->xresponseAt (3, 700.0, magnitude, phase));
    EXPECT_NEAR (std::abs (phase), 3.141592653589793 / 2.0, 0.02);
    EXPECT_NEAR (magnitude, 0.0, 0.01);
    EXPECT_TRUE (view->showPhase);

    // The dynamic equalizer's bands at their frequency, Q and most gain.
    XGraphPanel dynamic ("DEQ____0", 2);
    ASSERT_NE (dynamic.display, nullptr);
    auto* module = dynamic.modules.handed.getFirst();
    ASSERT_TRUE (module->XsetCurrentValue (0, 1, 1, 0, 3000));
    ASSERT_TRUE (module->XsetCurrentValue (0, 1, 1, 4, 90));
    ASSERT_TRUE (module->XsetCurrentValue (0, 1, 0, 4, 0));
    auto* bands = dynamic.viewOf (1);
    ASSERT_NE (bands, nullptr);
    ASSERT_TRUE (bands->xresponseAt (0, 3000.0, magnitude, phase));
    EXPECT_NEAR (magnitude, 9.0, 0.2);
    ASSERT_NE (bands->xgetThumb (0, 1), nullptr);
}

namespace
{
    /** A left-button event on the thumb at (x, y), pressed at down. */
    juce::MouseEvent leftButtonOn (XControlGraphThumb& thumb, juce::Point<float> at, juce::Point<float> down)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &thumb, &thumb, juce::Time(), down, juce::Time(), 1, false);
    }

    /** Presses the thumb at offset from its middle and drags it dx to the right. */
    void pressAndDrag (XControlGraphThumb& thumb, int offset, float dx)
    {
        const juce::Point<float> down ((float) (thumb.getWidth() / 2 + offset), (float) (thumb.getHeight() / 2));
        thumb.mouseDown (leftButtonOn (thumb, down, down));
        thumb.mouseDrag (leftButtonOn (thumb, down + juce::Point<float> (dx, 0.0f), down));
        thumb.mouseUp (leftButtonOn (thumb, down + juce::Point<float> (dx, 0.0f), down));
    }

    /** Whether the picture of the thumb shows its lime handle around x. */
    bool limeAt (const juce::Image& picture, int x, int y)
    {
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
        return x >= 0 && x < pixels.width && near (pixels.getPixelColour (x, y).withAlpha (1.0f), juce::Colour (0xFF00FF00), 120)
            && pixels.getPixelColour (x, y).getAlpha() > 0x40;
    }
}

TEST (XModulePanelGraphs, AnAllPassOffersItsAngleHandlesOnlyWhereItHasAnAngleAndTheyTurnIt)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    // By phase: 90 degrees, its handles at 55 x 90 / 179.9 + 30 px; the right
    // one dragged 22 px out turns it by 22 / 55 of 179.9 degrees.
    XGraphPanel byPhase ("APF2SP_0", 1);
    ASSERT_NE (byPhase.display, nullptr);
    auto* module = byPhase.modules.handed.getFirst();
    ASSERT_TRUE (module->XsetCurrentValue (0, 1, 0, 1, 900));
    auto* view = byPhase.viewOf (1);
    ASSERT_NE (view, nullptr);
    auto* thumb = view->xgetThumb (3, 0);
    ASSERT_NE (thumb, nullptr);
    pressAndDrag (*thumb, 0, 0.0f);
    ASSERT_TRUE (thumb->selected);
    EXPECT_EQ (thumb->sliderOffset, 57);
    const auto handles = thumb->createComponentSnapshot (thumb->getLocalBounds(), false);
    EXPECT_TRUE (limeAt (handles, thumb->getWidth() / 2 + 57, thumb->getHeight() / 2 - 5));
    EXPECT_TRUE (limeAt (handles, thumb->getWidth() / 2 - 57, thumb->getHeight() / 2 - 5));
    pressAndDrag (*thumb, 57, 22.0f);
    juce::var stored;
    ASSERT_TRUE (module->XgetCurrentValue (0, 1, 0, 1, stored));
    EXPECT_NEAR ((int) stored, 1603, 4);

    // Set by its frequency alone, the first order has no angle: a selected
    // thumb shows no handles, and a press where one would be moves nothing.
    XGraphPanel firstOrder ("APF1___0", 1);
    ASSERT_NE (firstOrder.display, nullptr);
    auto* plain = firstOrder.viewOf (1);
    ASSERT_NE (plain, nullptr);
    auto* knob = plain->xgetThumb (3, 0);
    ASSERT_NE (knob, nullptr);
    pressAndDrag (*knob, 0, 0.0f);
    ASSERT_TRUE (knob->selected);
    EXPECT_EQ (knob->getWidth(), XControlGraphThumb::C_selectedWidth);
    EXPECT_FALSE (knob->hitTest (knob->getWidth() / 2 + 50, knob->getHeight() / 2));
    const auto before = firstOrder.modules.handed.getFirst()->XgetCurrentValue (0, 1, 0, 0, stored) ? (int) stored : -1;
    pressAndDrag (*knob, 0, 0.0f);
    ASSERT_TRUE (firstOrder.modules.handed.getFirst()->XgetCurrentValue (0, 1, 0, 0, stored));
    EXPECT_EQ ((int) stored, before);
}

TEST (XModulePanelGraphs, AMatrixKeepsItsChannelLabelsInViewWhileItScrolls)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    XGraphPanel panel ("MatrixM0", 1);
    ASSERT_NE (panel.display, nullptr);
    int columns = 0, rows = 0;

    auto check = [&] (juce::Point<int> corner)
    {
        columns = rows = 0;
        panel.display->XkeepChannelLabelsInView (corner);

        for (auto* child : panel.page->children)
        {
            auto* expanded = dynamic_cast<XExpandableComponent*> (child);
            auto* placed = dynamic_cast<XSizableComponent*> (child);
            auto* view = dynamic_cast<juce::Component*> (panel.display->XgetTwinOf (child->componentID));

            if (expanded == nullptr || placed == nullptr || view == nullptr)
                continue;

            if (expanded->dynInputLabel)
            {
                ++columns;
                EXPECT_EQ (view->getY(), juce::jmax (placed->compY, corner.y + 2));
                EXPECT_EQ (view->getX(), placed->compX);
            }
            else if (expanded->dynOutputLabel)
            {
                ++rows;
                EXPECT_EQ (view->getX(), juce::jmax (placed->compX, corner.x + 2));
                EXPECT_EQ (view->getY(), placed->compY);
            }
        }
    };

    // Scrolled down and right, the labels stay at the top and the left; back, where they were.
    check ({ 300, 200 });
    EXPECT_EQ (columns, 4);
    EXPECT_EQ (rows, 4);
    check ({ 0, 0 });

    // A page without a crosspoint grid keeps its labels in place.
    XGraphPanel strips ("HPF24__0", 8);
    ASSERT_NE (strips.display, nullptr);

    for (auto* child : strips.page->children)
        if (auto* placed = dynamic_cast<XSizableComponent*> (child))
            if (auto* view = dynamic_cast<juce::Component*> (strips.display->XgetTwinOf (child->componentID)))
            {
                strips.display->XkeepChannelLabelsInView ({ 0, 400 });
                EXPECT_EQ (view->getY(), placed->compY);
            }
}
