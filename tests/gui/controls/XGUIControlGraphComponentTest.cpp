/*
 * Checks a graph view that draws filter curves from band parameters and lets thumbs on the plot
 * edit them. The tests write raw parameters, put the model offline, open a view, and then read its
 * arrays, its thumbs or its painted pixels. Many expected coordinates rest on a plot that starts
 * at (30, 20) and measures 450 by 250 pixels, with 20 Hz to 20 kHz on a logarithmic axis and +40
 * to -40 dB from top to bottom. Drags go the other way, from a thumb's pixels through the shared
 * mouse filter to the raw values and back into the curve.
 */
#include "XGraphViewTestSupport.h"

#include <cmath>
#include <cstring>
#include <functional>

struct XGUIControlGraphComponentTest : public XGraphViewFixture
{
};

//==============================================================================
TEST_F (XGUIControlGraphComponentTest, LayoutScalesAndGainItems)
{
    auto& g = graph ({ 0 }, 1);
    peq (g, 0, 0.0, 1000, 1.0);
    offline (g);
    auto& a = attributes();
    a.graphMaximum = 45.0;
    a.graphMinimum = -5.0;
    // Cleared right before the view opens, so that any write made by opening it shows in the flag.
    project->modified = false;
    auto* v = makeView<XGUIControlGraphComponent> (g);

    EXPECT_EQ (v->plotWidth, 450);
    EXPECT_EQ (v->plotHeight, 250);
    // Three decades share 450 pixels, 150 each. log10 (1000 / 20) * 150 is 254.8, cut to 254, and
    // the left margin of 30 makes 284.
    EXPECT_EQ (v->xfrequencyToX (1000.0), 284);
    EXPECT_EQ (v->xgetMagnitudeToggle().getBounds(), juce::Rectangle<int> (520, 30, 70, 20));
    EXPECT_EQ (v->xgetMaximumGainBox().getBounds(), juce::Rectangle<int> (520, 70, 70, 20));
    EXPECT_EQ (v->xgetMinimumGainBox().getBounds(), juce::Rectangle<int> (520, 110, 70, 20));
    EXPECT_EQ (v->xgetPhaseToggle().getBounds(), juce::Rectangle<int> (520, 145, 70, 20));

    auto& maxBox = v->xgetMaximumGainBox();
    auto& minBox = v->xgetMinimumGainBox();
    // The upper box runs from +80 down to 0 and the lower one from -10 down to -80, both in steps
    // of 10 dB.
    ASSERT_EQ (maxBox.getNumItems(), 9);
    ASSERT_EQ (minBox.getNumItems(), 8);
    EXPECT_EQ (maxBox.getItemText (0), "+80dB");
    EXPECT_EQ (maxBox.getItemText (8), "  0dB");
    EXPECT_EQ (minBox.getItemText (0), "-10dB");
    EXPECT_EQ (minBox.getItemText (7), "-80dB");

    // 45 dB shows as +50dB, -5 dB as -30dB; nothing is written by opening.
    EXPECT_EQ (maxBox.getText(), "+50dB");
    EXPECT_EQ (minBox.getText(), "-30dB");
    EXPECT_EQ (v->gainMaximum, 50.0);
    EXPECT_EQ (v->gainMinimum, -30.0);
    // Lets posted messages run, so that a late notification from the combo boxes would be caught
    // as a write too.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FALSE (project->modified);
    EXPECT_EQ (a.graphMaximum, 45.0);

    // The user's choice is written, with the switches.
    maxBox.setSelectedId (2, juce::sendNotificationSync);
    // Ids count from 1 at the top of the list, so id 2 is +70dB.
    EXPECT_EQ (v->gainMaximum, 70.0);
    EXPECT_EQ (a.graphMaximum, 70.0);
    // The choice stores both ends of the range as shown, so the untouched -5 becomes -30 here.
    EXPECT_EQ (a.graphMinimum, -30.0);
    // A switch is stored as 2 when on and 1 when off. A graph of type 0 alone opens with the
    // magnitude shown and the phase hidden.
    EXPECT_EQ (a.showMagnitude, 2);
    EXPECT_EQ (a.showPhase, 1);
    EXPECT_TRUE (project->modified);

    struct Case { double gain; int maxID; int minID; };

    // The sign picks the function, so only one id of a row is compared. 81 lies above the list and
    // takes id 4, +50dB. -75 takes id 7, -70dB, and -200 stays at the last id. -1 lies above the
    // first entry of its list and takes id 3, -30dB.
    for (const auto& c : { Case { 0.0, 9, 1 }, Case { 10.0, 8, 1 }, Case { 80.0, 1, 1 }, Case { 81.0, 4, 1 },
                           Case { -10.0, 9, 1 }, Case { -75.0, 9, 7 }, Case { -80.0, 9, 8 }, Case { -200.0, 9, 8 }, Case { -1.0, 9, 3 } })
    {
        if (c.gain >= 0.0)
            EXPECT_EQ (XGUIControlGraphComponent::XmaximumGainItemID (c.gain), c.maxID) << c.gain;
        else
            EXPECT_EQ (XGUIControlGraphComponent::XminimumGainItemID (c.gain), c.minID) << c.gain;
    }
}

TEST_F (XGUIControlGraphComponentTest, PeakIsFilledPinkAndStrokedRed)
{
    auto& g = graph ({ 0 }, 1);
    peq (g, 0, 12.0, 1000, 1.0);
    offline (g);
    auto* v = view (g);

    // The final curve peaks at +12 dB at 1 kHz.
    const int column = 284 - 30;
    // The array starts at the plot's left edge, so x 284 is column 254. That column stands for
    // about 987 Hz, just beside the peak, hence the tolerance.
    EXPECT_NEAR (v->xgetFinalMagnitude()[(size_t) column], 12.0, 0.1);

    const auto image = paintView (*v);
    const double peakY = v->xgainToY (v->xgetFinalMagnitude()[(size_t) column]);
    const double zeroY = v->xgainToY (0.0);

    // Inside the fill: pink at alpha 0x80 over the plain view.
    v->showMagnitude = false;
    // The same view without its curve gives the background on which the expected mix is computed.
    // The flag has to be back on before the view is used further.
    const auto plain = paintView (*v);
    v->showMagnitude = true;
    // Below the band's thumb and off the scale lines.
    const int inside = (int) zeroY - 5;
    const auto expected = plain.getPixelAt (284, inside).overlaidWith (juce::Colour (0x80FFC0CB));
    const auto got = image.getPixelAt (284, inside);
    EXPECT_NEAR (got.getRed(), expected.getRed(), 2);
    EXPECT_NEAR (got.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR (got.getBlue(), expected.getBlue(), 2);

    // The stroke: a red-dominated pixel on the curve at the peak.
    bool red = false;

    // Three rows are searched, since rounding and antialiasing decide which of them the stroke
    // covers best.
    for (int y = (int) peakY - 1; y <= (int) peakY + 1; ++y)
    {
        const auto c = image.getPixelAt (284, y);
        // The limit on green keeps white (255) and pink (192) from passing as the red stroke.
        red = red || (c.getRed() > 200 && c.getGreen() < 150);
    }

    EXPECT_TRUE (red);

    // Above the curve there is no fill.
    EXPECT_EQ (image.getPixelAt (284, (int) peakY - 8), plain.getPixelAt (284, (int) peakY - 8));
}

TEST_F (XGUIControlGraphComponentTest, RepaintAfterAChangeDrawsWhatAFreshViewDraws)
{
    auto& g = graph ({ 0, 3 }, 1);
    peq (g, 0, 0.0, 1000, 1.0);
    offline (g);
    auto* kept = view (g);

    auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);

        // Rows are compared one at a time over their visible bytes, because a bitmap line may end
        // in padding whose content means nothing.
        for (int y = 0; y < pa.height; ++y)
            if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y), (size_t) (pa.width * pa.pixelStride)) != 0)
                return false;

        return a.getBounds() == b.getBounds();
    };

    struct Change { const char* what; std::function<void (XGUIControlGraphComponent&)> apply; };

    // The changes add up: a row starts from the state the rows before it left. Id 7 in the second
    // row sets the top to +20dB and stores it in the attributes, where the fresh view finds it.
    const Change changes[] = {
        { "band gain", [&] (XGUIControlGraphComponent&) { peq (g, 0, 12.0, 1000, 1.0); g.XcurrentValueUpdatedHandler (0, true); } },
        { "gain range", [] (XGUIControlGraphComponent& v) { v.xgetMaximumGainBox().setSelectedId (7, juce::sendNotificationSync); } },
        { "phase hidden", [] (XGUIControlGraphComponent& v) { v.xgetPhaseToggle().setToggleState (false, juce::sendNotificationSync); } },
        { "plot height", [] (XGUIControlGraphComponent& v) { v.setSize (v.getWidth(), v.getHeight() - 40); } },
    };

    for (const auto& change : changes)
    {
        // A paint before the change lets the kept view store whatever it reuses, so anything stale
        // afterwards shows as a difference.
        paintView (*kept);
        change.apply (*kept);
        // Delivers updates that the change has only posted.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        auto* fresh = view (g);
        fresh->setSize (kept->getWidth(), kept->getHeight());
        const auto image = paintView (*kept);
        EXPECT_TRUE (same (image, paintView (*fresh))) << change.what;

        // The fills drawn by JUCE alone, pixel for pixel the same.
        XCanvasPainting::C_shortcutsEnabled = false;
        const auto plain = paintView (*fresh);
        // The switch is static and would stay off for the next row and for later tests.
        XCanvasPainting::C_shortcutsEnabled = true;
        EXPECT_TRUE (same (image, plain)) << change.what;
    }
}

TEST_F (XGUIControlGraphComponentTest, PlotFrameScalesGridAndThumbsInTheirColours)
{
    auto& g = graph ({ 0 }, 1);
    peq (g, 0, 0.0, 1000, 1.0);
    offline (g);
    auto* v = view (g);
    const auto image = paintView (*v);

    struct Case { int x, y; juce::uint32 argb; const char* what; };

    // From y 20 down, 10 dB take 31.25 pixels: +30 lies at 51.25 and is drawn at 51, -30 at 238.75
    // and is drawn at 239. From x 30 a decade takes 150 pixels: 200 Hz is at 180, 60 Hz at 101 and
    // 20 kHz at 480.
    const Case cases[] =
    {
        { 100, 20, 0xFFFFC0CB, "the +40 line over the frame's top" },
        { 30, 100, 0xFFFFFFFF, "plot frame, left" },
        { 100, 51, 0xFFFFC0CB, "gain line +30 (31.25 px a step)" },
        { 100, 239, 0xFFFFC0CB, "gain line -30, on the curve's row of -30 dB" },
        { 180, 60, 0xFFFFFFFF, "200 Hz grid line" },
        { 480, 200, 0xFFFFFFFF, "20 kHz grid line" },
        { 101, 200, 0xFFFFFFFF, "60 Hz grid line" },
        { 100, 200, 0xFF000000, "the plot beside it" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (argbAt (image, c.x, c.y), c.argb) << c.what;

    // An idle thumb: a light grey disc of 16 under its label.
    auto* thumb = v->xgetThumb (0, 0);
    ASSERT_NE (thumb, nullptr);
    // The point is about 6 pixels from the thumb's centre (20, 20), inside the disc's radius of 8.
    EXPECT_EQ (argbAt (paintView (*thumb), 14, 22), 0xFFD3D3D3u);
}

TEST_F (XGUIControlGraphComponentTest, ShowDefaultsFollowThePresentTypes)
{
    struct Case { std::initializer_list<int> types; bool magnitude; bool phase; };

    // The defaults depend on the filter types in the graph: 3 and 4 alone open with the phase
    // only, 0 and 8 with the magnitude only, and 6 with both.
    for (const auto& c : { Case { { 3 }, false, true }, Case { { 4 }, false, true }, Case { { 6 }, true, true },
                           Case { { 0 }, true, false }, Case { { 8 }, true, false } })
    {
        auto& g = graph (c.types, 1);
        offline (g);
        auto* v = view (g);
        EXPECT_EQ (v->showMagnitude, c.magnitude);
        EXPECT_EQ (v->showPhase, c.phase);
    }

    // A narrow view has no plot and no curve.
    auto& narrow = graph ({ 0 }, 1, 200, 200);
    offline (narrow);
    auto* v = view (narrow);
    // The margins and the controls need more than this width, so plotWidth comes out at zero or
    // below and the paint has to cope with it.
    v->setSize (140, 200);
    EXPECT_LE (v->plotWidth, 0);
    const auto image = paintView (*v);
    EXPECT_EQ (image.getWidth(), 140);
}

TEST_F (XGUIControlGraphComponentTest, ThumbsFollowBandsAndNeverExistForFIR)
{
    auto& g = graph ({ 0, 5, 8 }, 3);
    peq (g, 0, 6.0, 100, 1.0);
    peq (g, 1, -6.0, 1000, 1.0);
    peq (g, 2, 0.0, 20000, 1.0);
    pass (g, 5, 100, 3, 1);
    offline (g);
    auto* v = view (g);

    for (int b = 0; b < 3; ++b)
    {
        auto* t = v->xgetThumb (0, b);
        ASSERT_NE (t, nullptr) << b;
        EXPECT_EQ (t->getWidth(), 40);
        EXPECT_EQ (t->getHeight(), 40);
        // Bands count from 0 in the code and from 1 on the thumbs.
        EXPECT_EQ (t->label, juce::String (b + 1));
    }

    // Asking for a band past the last one gives null, so callers can probe without knowing the
    // count.
    EXPECT_EQ (v->xgetThumb (0, 3), nullptr);
    ASSERT_NE (v->xgetThumb (5, 0), nullptr);
    EXPECT_EQ (v->xgetThumb (5, 0)->label, "HP");
    EXPECT_EQ (v->xgetThumb (8, 0), nullptr);

    EXPECT_EQ (v->xgetThumb (0, 1)->posX, 284);
    EXPECT_EQ (v->xgetThumb (0, 1)->posY, (int) v->xgainToY (-6.0));
    // 20 kHz sits on the plot's right edge, inside it.
    EXPECT_EQ (v->xgetThumb (0, 2)->posX, 30 + 450);
    // A frequency-only thumb sits on the zero line.
    EXPECT_EQ (v->xgetThumb (5, 0)->posY, v->zeroLine + 20);

    // Joining a window does not shrink a thumb to its (empty) drawable shape.
    juce::Component window;
    const auto placed = v->xgetThumb (0, 1)->getBounds();
    // The view is only lent to the window: addChildComponent takes no ownership, and the view is
    // taken out again below.
    window.addChildComponent (v);
    EXPECT_EQ (v->xgetThumb (0, 1)->getBounds(), placed);
    window.removeChildComponent (v);

    // A gain below the range's bottom puts the thumb on the plot's bottom edge.
    set (g, 0, XControlGraphID::XGRAPH_PARAM_GAIN, 0, -600);
    // -600 raw is -60 dB, below the plot's -40, so the thumb is held at 20 + 250 = 270.
    offline (g);
    EXPECT_EQ (v->xgetThumb (0, 0)->posY, 20 + 250);

    // Fewer bands: the surplus thumbs go at the next refresh.
    g.XsetNumberOfFrequencyBand (1);
    offline (g);
    // Look a thumb up again after a refresh: xgetThumb gives null for a band that is gone.
    v->XobtainDataFromModel();
    EXPECT_NE (v->xgetThumb (0, 0), nullptr);
    EXPECT_EQ (v->xgetThumb (0, 1), nullptr);
}

TEST_F (XGUIControlGraphComponentTest, DraggingAThumbWritesTheBandAndTheCurveFollows)
{
    XWidgetViewFilterClock clock;
    // Drags after the first one now wait for clock.fire() instead of real time.
    XMouseMoveEventFilter::XgetInstance()->XsetClock (&clock);

    auto& g = graph ({ 0 }, 1);
    peq (g, 0, 0.0, 1000, 1.0);
    offline (g);
    auto* v = view (g);
    auto* t = v->xgetThumb (0, 0);
    ASSERT_NE (t, nullptr);
    const double flatAtPeak = v->xgetFinalMagnitude()[254];
    EXPECT_EQ (flatAtPeak, 0.0);

    // Press selects and widens; a drag up by 30 pixels raises the gain and
    // writes the frequency of the unmoved x (the pixel grid's 987 Hz).
    t->mouseDown (mouse (*t, 20, 20, left()));
    EXPECT_TRUE (t->selected);
    // A selected thumb is 200 wide with its centre at x 100, which is why the handle positions
    // below count from 100.
    EXPECT_EQ (t->getWidth(), 200);
    t->mouseDrag (mouse (*t, 20, -10, left(), 1, { 20, 20 }));
    // The zero line is at y 145. Less the 30 pixels of the drag and the top margin of 20 this
    // leaves 95, and 40 - 80 * 95 / 250 gives 9.6 dB, raw 96.
    const double expectedGain = 40.0 - 80.0 * (std::floor (v->xgainToY (0.0)) - 30.0 - 20.0) / 250.0;
    EXPECT_EQ (raw (g, 0, XControlGraphID::XGRAPH_PARAM_GAIN, 0), (int) std::floor (expectedGain * 10.0 + 0.5));
    EXPECT_EQ (raw (g, 0, XControlGraphID::XGRAPH_PARAM_FREQUENCY, 0), 987);
    EXPECT_GT (v->xgetFinalMagnitude()[254], 9.0);

    // Far above the plot: the range's top, then the parameter's raw maximum (15 dB).
    t->mouseDrag (mouse (*t, 20, -400, left(), 1, { 20, 20 }));
    clock.fire();
    EXPECT_EQ (raw (g, 0, XControlGraphID::XGRAPH_PARAM_GAIN, 0), 150);
    t->mouseDrag (mouse (*t, 20, -10, left(), 1, { 20, 20 }));
    clock.fire();
    // The thumb is placed from the stored value and not from the pointer, so it sits where the
    // rounded gain puts it.
    EXPECT_EQ (t->posY, (int) v->xgainToY (raw (g, 0, XControlGraphID::XGRAPH_PARAM_GAIN, 0) / 10.0));

    // Later drags pass the filter, and only the last one counts.
    t->mouseDrag (mouse (*t, 120, -30, left(), 1, { 20, 20 }));
    t->mouseDrag (mouse (*t, 170, -30, left(), 1, { 20, 20 }));
    EXPECT_EQ (raw (g, 0, XControlGraphID::XGRAPH_PARAM_FREQUENCY, 0), 987);
    clock.fire();
    // 170 - 20 is 150 pixels to the right, one decade. Column 284 + 150 - 30 = 404 gives 20 *
    // 10^(404 / 150), about 9871 Hz.
    const double expectedFrequency = std::pow (10.0, (284.0 + 150.0 - 30.0) * 3.0 / 450.0 + std::log10 (20.0));
    EXPECT_EQ (raw (g, 0, XControlGraphID::XGRAPH_PARAM_FREQUENCY, 0), (int) std::floor (expectedFrequency + 0.5));
    t->mouseUp (mouse (*t, 170, -30, left(), 1, { 20, 20 }));
    EXPECT_TRUE (t->selected);
    // The release clears the drag's origin but leaves the thumb selected.
    EXPECT_EQ (v->dragOriginX, 0.0);

    // The right handle dragged outwards widens the band (its Q falls); a
    // double click is 8 times finer. The band's width in octaves.
    auto octaves = [&] { return XGraphFilterResponse::xoctavesFromQ (raw (g, 0, XControlGraphID::XGRAPH_PARAM_BAND, 0) / 100.0); };
    const int qBefore = raw (g, 0, XControlGraphID::XGRAPH_PARAM_BAND, 0);
    const double bandBefore = octaves();
    const int handle = 100 + t->sliderOffset;
    t->mouseDown (mouse (*t, (float) handle, 20, left()));
    // A press on the handle starts a change of width, not a move of the thumb.
    EXPECT_TRUE (t->sliderDrag);
    // No clock is needed here, as the first drag after a press passes at once.
    t->mouseDrag (mouse (*t, (float) handle + 11, 20, left(), 1, { (float) handle, 20 }));
    t->mouseUp (mouse (*t, (float) handle + 11, 20, left(), 1, { (float) handle, 20 }));
    EXPECT_LT (raw (g, 0, XControlGraphID::XGRAPH_PARAM_BAND, 0), qBefore);
    const double coarse = octaves() - bandBefore;
    EXPECT_GT (coarse, 0.0);

    const double bandMiddle = octaves();
    // Read again, because the wider band may have moved the handle.
    const int handle2 = 100 + t->sliderOffset;
    t->mouseDown (mouse (*t, (float) handle2, 20, left(), 2));
    EXPECT_EQ (t->fineFactor, 8);
    // 88 pixels at an eighth of the speed equal the 11 pixels of the coarse drag, so both should
    // widen the band by the same number of octaves.
    t->mouseDrag (mouse (*t, (float) handle2 + 88, 20, left(), 2, { (float) handle2, 20 }));
    t->mouseUp (mouse (*t, (float) handle2 + 88, 20, left(), 2, { (float) handle2, 20 }));
    // Q is kept to 0.01, a coarser step in octaves than the handle's.
    EXPECT_NEAR (octaves() - bandMiddle, coarse, 0.04);

    // A click on the empty plot deselects.
    v->mouseDown (mouse (*v, 60, 200, left()));
    EXPECT_FALSE (t->selected);
    EXPECT_EQ (t->getWidth(), 40);
}

TEST_F (XGUIControlGraphComponentTest, InactiveThumbsIgnorePresses)
{
    auto& g = graph ({ 0 }, 1);
    g.nonControllable = true;
    peq (g, 0, 3.0, 1000, 1.0);
    offline (g);
    auto* v = view (g);
    auto* t = v->xgetThumb (0, 0);
    ASSERT_NE (t, nullptr);
    EXPECT_TRUE (t->inactive);

    t->mouseDown (mouse (*t, 20, 20, left()));
    // An active thumb would turn these 80 pixels into a large rise; the gain has to stay at 3 dB,
    // raw 30.
    t->mouseDrag (mouse (*t, 20, -60, left(), 1, { 20, 20 }));
    EXPECT_FALSE (t->selected);
    EXPECT_EQ (raw (g, 0, XControlGraphID::XGRAPH_PARAM_GAIN, 0), 30);
}

TEST_F (XGUIControlGraphComponentTest, FIRCurveAndSumsOfTypes)
{
    auto& g = graph ({ 0, 6 }, 1);
    peq (g, 0, 12.0, 1000, 1.0);
    pass (g, 6, 5000, 1, 1);
    offline (g);
    auto* v = view (g);

    // The sum: the peak plus the low pass, which is about -3 dB at 5 kHz.
    const int at5k = (int) std::ceil (150.0 * std::log10 (5000.0 / 20.0));
    XGraphFilterResponse peak, lowPass;
    XGraphFilterResponse::XBandValues b;
    // The graph stores a Q while the filter design takes octaves, so the same conversion is needed
    // here.
    b.gain = 12.0; b.frequency = 1000.0; b.bandwidth = XGraphFilterResponse::xoctavesFromQ (1.0);
    peak.xdesign (0, &b, 1);
    XGraphFilterResponse::XBandValues p;
    p.frequency = 5000.0; p.slope = 1; p.filterType = 1;
    lowPass.xdesign (6, &p, 1);
    double m1, ph1, m2, ph2;
    // The references are computed at the column's own frequency and not at 5000 Hz, which allows
    // the tight tolerance below.
    const double f = XGraphFilterResponse::xplotFrequency (at5k, 450);
    peak.xresponseAt (f, m1, ph1);
    lowPass.xresponseAt (f, m2, ph2);
    // Magnitudes in dB add up where the filters multiply, and the phases of a chain add up as
    // well.
    EXPECT_NEAR (v->xgetFinalMagnitude()[(size_t) at5k], m1 + m2, 1e-9);
    EXPECT_NEAR (v->xgetFinalPhase()[(size_t) at5k], ph1 + ph2, 1e-9);
}
