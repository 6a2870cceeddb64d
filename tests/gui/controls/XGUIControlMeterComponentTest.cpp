/*
 * Checks the lamp, level meter and preset button views by setting model values and then reading
 * the view's state or its painted pixels. In a meter a value goes from the model through the
 * changed handler to a number of lit LEDs, and the difference from the old number decides which
 * area is repainted. A recording subclass notes these areas and lets a test choose whether the
 * meter counts as showing. The last two tests keep a view through a row of changes and compare it
 * with a fresh view on the same model, so anything kept too long shows as a difference.
 */
#include "XWidgetViewTestSupport.h"

#include <definitions/modules/XParameterDefinition.h>

#include <functional>

namespace
{
    /** A meter that writes down the areas it asks to repaint. */
    struct XRecordingMeter : public XGUIControlMeterComponent
    {
        using XGUIControlMeterComponent::XGUIControlMeterComponent;

        // The request is noted and then passed on, so the meter's own repainting still takes
        // place.
        void xrepaintArea (juce::Rectangle<int> area) override
        {
            dirty.push_back (area);
            XGUIControlMeterComponent::xrepaintArea (area);
        }

        // A JUCE component in no window does not count as showing, and a meter that is not showing
        // ignores values. The flag lets the tests choose.
        bool xisShowing() const override    { return showing; }

        // In order of request, the newest last. Tests clear it before the step they watch.
        std::vector<juce::Rectangle<int>> dirty;
        bool showing = true;
    };

    struct XGUIControlMeterComponentTest : public XWidgetViewFixture
    {
        // Sixteen LEDs over 0 .. 160 make one LED worth 10 raw units, so the expected counts can
        // be read off the values.
        XControlMeterComponent& meter (int type, int w = 40, int h = 200)
        {
            auto* m = makeModel<XControlMeterComponent> (112003, w, h);
            m->meterType = type;
            m->numLED = 16;
            m->uiMin = 0;
            m->uiMax = 160;
            m->valuePathMode = 0;
            return *m;
        }

        /** A recording meter, placed and counted as showing. */
        XRecordingMeter& recordingMeter (XControlMeterComponent& m)
        {
            auto* view = new XRecordingMeter (&m);
            view->XobjectInitialize();
            views.add (view);
            view->XsetGUIOperatingMode (XGUI_MODE_OPERATE, false);
            view->XinstantiateGUIChildObject();
            return *view;
        }
    };
}

TEST_F (XGUIControlMeterComponentTest, LedThresholdLightsTheLamp)
{
    struct Row { bool reverse; int value; bool lit; };

    // The threshold itself counts as reached: with a threshold of 10, 9 leaves the lamp dark and
    // 10 lights it. With reverse set the same two values give the opposite.
    for (const auto& row : { Row { false, 9, false }, Row { false, 10, true }, Row { true, 9, true }, Row { true, 10, false } })
    {
        auto* led = makeModel<XControlLedComponent> (112006, 80, 30);
        led->threshold = 10;
        led->reverse = row.reverse;
        led->uiMin = 0;
        led->uiMax = 100;
        led->valuePathMode = 0;
        auto* view = makeView<XGUIControlLedComponent> (*led);
        led->XupdateNetworkDSPValue (row.value);
        // Called by hand, so the lamp's state is up to date before it is read.
        view->XcontrolComponentValueChangedHandler (led);
        EXPECT_EQ (view->lit, row.lit) << row.value << row.reverse;

        const auto image = paintView (*view);
        const juce::Colour lamp (argbAt (image, 12, 15));

        if (row.lit)
        {
            EXPECT_EQ (lamp.getARGB(), 0xFFFF0000u);
        }
        else
        {
            // An unlit lamp may have any other colour; its dark shade is not pinned down.
            EXPECT_NE (lamp.getARGB(), 0xFFFF0000u);
        }
    }
}

TEST_F (XGUIControlMeterComponentTest, VerticalMeterLayoutAndLitCount)
{
    auto& m = meter (1);
    auto* view = makeView<XGUIControlMeterComponent> (m);
    EXPECT_EQ (view->ledCount, 16);
    // LED 0 is at the bottom and the index grows upwards. From y 165 to y 15 there are 15 steps of
    // 10 pixels: an LED of 8 and a gap of 2.
    EXPECT_EQ (view->XgetLedBounds (0), juce::Rectangle<int> (5, 165, 30, 8));
    EXPECT_EQ (view->XgetLedBounds (15), juce::Rectangle<int> (5, 15, 30, 8));

    m.XupdateNetworkDSPValue (80);
    // 80 of 160 is half of the 16 LEDs, so 0 to 7 are lit and 8 is the first dark one.
    EXPECT_EQ (view->XcomputeLitCount (80), 8);
    auto image = paintView (*view);
    // 169 is the middle row of LED 0, and each LED above it lies 10 pixels higher, so LED 7 is
    // sampled at y 99.
    EXPECT_EQ (argbAt (image, 20, 169 - 7 * 10), 0xFF00A0DCu);      // LED 7 lit
    EXPECT_EQ (argbAt (image, 20, 169 - 8 * 10), 0xFF003232u);      // LED 8 not
    EXPECT_EQ (view->litCount, 8);

    // Values beyond the range are held to all LEDs or none, so the count can be used as an index
    // limit.
    EXPECT_EQ (view->XcomputeLitCount (500), 16);
    EXPECT_EQ (view->XcomputeLitCount (-5), 0);

    // An empty range lights nothing and divides by nothing.
    m.uiMax = 0;
    view->XobtainDataFromModel();
    EXPECT_EQ (view->XcomputeLitCount (80), 0);

    // Too small for 16 LEDs: 2-pixel LEDs in steps of 4.
    auto& tiny = meter (1, 20, 60);
    auto* small = makeView<XGUIControlMeterComponent> (tiny);
    EXPECT_EQ (small->ledHeight, 2);
    // 60 less 22 and 10 leaves 28 pixels, which hold 7 LEDs in steps of 4.
    EXPECT_EQ (small->ledCount, (60 - 22 - 10) / 4);
}

TEST_F (XGUIControlMeterComponentTest, PeakHoldsForTwoSeconds)
{
    auto& m = meter (3);
    auto& view = recordingMeter (m);
    paintView (view);

    m.XupdateNetworkDSPValue (120);
    view.XcontrolComponentValueChangedHandler (&m);         // 12 LEDs
    // The peak is kept as a count, not an index: with 12 the held LED is number 11.
    EXPECT_EQ (view.peak, 12);
    EXPECT_TRUE (view.isTimerRunning());
    EXPECT_EQ (view.getTimerInterval(), 2000);
    paintView (view);

    m.XupdateNetworkDSPValue (30);
    view.XcontrolComponentValueChangedHandler (&m);          // 3 LEDs
    auto image = paintView (view);
    // The level has dropped to 3 LEDs, yet the one at the top of the old level stays red. LED 6,
    // between the level and the peak, is dark again.
    const auto peakLed = view.XgetLedBounds (11);
    EXPECT_EQ (argbAt (image, peakLed.getCentreX(), peakLed.getCentreY()), 0xFFFF0000u);
    const auto dark = view.XgetLedBounds (6);
    EXPECT_EQ (argbAt (image, dark.getCentreX(), dark.getCentreY()), 0xFF003232u);

    view.dirty.clear();
    // The callback is run directly, so the test does not wait two seconds.
    view.timerCallback();
    // -1 means that no peak is held. A count of 0 could not say that, as it is a possible level.
    EXPECT_EQ (view.peak, -1);
    ASSERT_EQ (view.dirty.size(), 1u);
    EXPECT_TRUE (view.dirty[0].contains (peakLed));
    image = paintView (view);
    EXPECT_EQ (argbAt (image, peakLed.getCentreX(), peakLed.getCentreY()), 0xFF003232u);

    // Only the LEDs between the old and the new count are repainted.
    view.dirty.clear();
    m.XupdateNetworkDSPValue (50);
    view.XcontrolComponentValueChangedHandler (&m);          // 3 -> 5
    ASSERT_FALSE (view.dirty.empty());
    // The area of the LEDs is the last one asked for; areas for other parts may come before it.
    const auto leds = view.dirty.back();
    // Going from 3 to 5 lights the indices 3 and 4. LED 0 keeps its state and LED 6 stays dark, so
    // neither may lie in the area.
    EXPECT_TRUE (leds.contains (view.XgetLedBounds (3)));
    EXPECT_TRUE (leds.contains (view.XgetLedBounds (4)));
    EXPECT_FALSE (leds.intersects (view.XgetLedBounds (6)));
    EXPECT_FALSE (leds.intersects (view.XgetLedBounds (0)));

    // A hidden meter ignores values.
    view.showing = false;
    view.dirty.clear();
    m.XupdateNetworkDSPValue (150);
    view.XcontrolComponentValueChangedHandler (&m);
    EXPECT_TRUE (view.dirty.empty());
}

TEST_F (XGUIControlMeterComponentTest, PresetButtonRecallsItsPreset)
{
    auto* preset = makeModel<XControlPresetButtonComponent> (112012, 100, 40);
    preset->presetID = 4;
    preset->presetName = "Evening";
    preset->valuePathMode = 0;
    auto* view = makeView<XGUIControlPresetButtonComponent> (*preset);
    // Press and release are given separately: the press shows in the view's state, and after the
    // release the model holds the preset's number.
    view->xcontrolMouseDown (mouse (*view, 5, 5, left()));
    EXPECT_TRUE (view->pressed);
    view->xcontrolMouseUp (mouse (*view, 5, 5, left()));
    EXPECT_EQ (preset->displayRawValue, 4);

    // The current preset gets the red frame.
    const auto image = paintView (*view);
    EXPECT_EQ (argbAt (image, 1, 20), 0xFFFF0000u);

    // No preset (1000): its release hands 1000 to the model too.
    auto* none = makeModel<XControlPresetButtonComponent> (112012, 100, 40);
    none->valuePathMode = 0;
    auto* noneView = makeView<XGUIControlPresetButtonComponent> (*none);
    ASSERT_EQ (none->presetID, 1000);
    // Guards the last check: if the model held 1000 already, the release would prove nothing.
    ASSERT_NE (none->displayRawValue, 1000);
    noneView->xcontrolMouseDown (mouse (*noneView, 5, 5, left()));
    noneView->xcontrolMouseUp (mouse (*noneView, 5, 5, left()));
    EXPECT_EQ (none->displayRawValue, 1000);

    // The update control writes nothing.
    auto* update = makeModel<XControlBaseComponent> (112015, 100, 40);
    auto* updateView = makeView (*update);
    // Noted before the click, so the test does not depend on the value a new model starts with.
    const int untouched = update->displayRawValue;
    updateView->mouseDown (mouse (*updateView, 5, 5, left()));
    updateView->mouseUp (mouse (*updateView, 5, 5, left()));
    EXPECT_EQ (update->displayRawValue, untouched);
}

TEST_F (XGUIControlMeterComponentTest, AKeptReadingFitIsTheFitOfAFreshView)
{
    // A level in dB at one decimal, and the same with another unit and
    // another precision, for the changes the meter is not told about.
    auto definitionOf = [] (const char* attributes)
    {
        auto definition = std::make_unique<XDSPParameterDefinition>();
        // The three definitions share these attributes; the argument adds the range, the precision
        // and the unit.
        const auto element = juce::parseXML (juce::String ("<DSP_PARAMETER ID=\"5\" NAME=\"Level\" VT=\"0\" DEFAULT=\"0\" MODTYPE=\"1\" ")
                                             + attributes + "/>");
        definition->XloadXML (element.get());
        return definition;
    };
    const auto level = definitionOf ("D_MIN=\"-1000\" D_MAX=\"100\" PRECISION=\"1\" UNIT=\"dB\"");
    const auto percent = definitionOf ("D_MIN=\"-1000\" D_MAX=\"100\" PRECISION=\"1\" UNIT=\"%\"");
    const auto finer = definitionOf ("D_MIN=\"-1000\" D_MAX=\"100\" PRECISION=\"2\" UNIT=\"dB\"");

    auto& m = meter (1, 40, 200);
    m.controlKind = 1;
    // The model now takes its reading's unit and precision from this definition, which the two
    // untold rows below exchange.
    m.parameterDefinition = level.get();
    m.uiMin = -1000;
    m.uiMax = 100;
    auto* view = makeView<XGUIControlMeterComponent> (m);

    // Makes the view read the whole model again, as after a change of its properties.
    auto told = [view] { view->XobtainDataFromModel(); };
    // Brings in a new value only. The view hears nothing of other fields that were changed before
    // it, so it has to notice a new definition by itself.
    auto value = [&m, view] (int v) { m.XupdateNetworkDSPValue (v); view->XcontrolComponentValueChangedHandler (&m); };

    struct Change { const char* what; std::function<void()> apply; };
    // The rows build on each other, and their order matters: the label "Clip", for instance, is
    // still set when the sizes and fonts change.
    const Change changes[] = {
        { "a reading", [&] { value (-35); } },
        { "the widest reading", [&] { value (-1000); } },
        { "a narrow reading", [&] { value (0); } },
        { "an end's label", [&] { m.maxLabel = "Clip"; told(); value (100); } },
        { "a narrower meter", [&] { view->setSize (24, 200); } },
        { "a wider meter", [&] { view->setSize (80, 200); } },
        { "a larger font", [&] { m.compFontSize = 30; told(); } },
        { "a smaller font", [&] { m.compFontSize = 11; told(); value (-35); } },
        { "another range", [&] { m.uiMin = -100; told(); value (-50); } },
        { "another unit, untold", [&] { m.parameterDefinition = percent.get(); value (-40); } },
        { "another precision, untold", [&] { m.parameterDefinition = finer.get(); value (-45); } },
        { "the unit hidden", [&] { m.showUnit = false; told(); value (-1000); } },
        { "a meter too narrow for the unit", [&] { m.showUnit = true; told(); view->setSize (30, 200); value (-999); } },
    };

    // The readings range from 19 px down to the unit dropped at 9.5 px and none.
    for (const auto& change : changes)
    {
        view->XgetDrawnTexts();         // the fit is kept from here
        paintView (*view);
        change.apply();

        auto* fresh = makeView<XGUIControlMeterComponent> (m);
        // Some rows resize the view directly, so the fresh one takes over its bounds before the
        // texts are fitted.
        fresh->setBounds (view->getBounds());
        const auto kept = view->XgetDrawnTexts();
        const auto made = fresh->XgetDrawnTexts();
        // An ASSERT, because the loop indexes both lists by the size of the first.
        ASSERT_EQ (kept.size(), made.size()) << change.what;

        for (size_t i = 0; i < kept.size(); ++i)
        {
            EXPECT_EQ (kept[i].text, made[i].text) << change.what;
            // Both heights should come from the same calculation on the same input, so they are
            // compared without a tolerance.
            EXPECT_EQ (kept[i].font.getHeight(), made[i].font.getHeight()) << change.what << ": " << made[i].text;
        }
    }
}

TEST_F (XGUIControlMeterComponentTest, ATextStripFollowsANewFontAtOnce)
{
    // The font is changed as the property sheet changes it, the view's size
    // kept: the view then paints as a view made afresh at that font does.
    struct Row
    {
        const char* name;
        XSizableComponent& model;
        // Makes a new view on every call: one to keep through the change and one to compare it
        // with.
        std::function<juce::Component*()> makeView;
    };

    auto& vertical = meter (1, 40, 200);
    auto& horizontal = meter (2, 200, 60);
    auto& dial = *makeModel<XControlDialComponent> (112000, 80, 120);
    dial.dialType = 2;
    dial.valuePathMode = 0;

    const Row rows[] =
    {
        { "a vertical meter", vertical, [&] { return makeView<XGUIControlMeterComponent> (vertical); } },
        { "a horizontal meter", horizontal, [&] { return makeView<XGUIControlMeterComponent> (horizontal); } },
        { "a vertical fader", dial, [&] { return makeView<XGUIControlDialComponent> (dial); } },
    };

    for (const auto& row : rows)
    {
        // One size above the starting 12 and one below it, so the text strip has to grow as well
        // as shrink.
        for (int size : { 30, 9 })
        {
            // Adds the row and the size to any failure message inside this block.
            SCOPED_TRACE (juce::String (row.name) + " at " + juce::String (size));
            // Set back before the view is made, so both sizes are a change from the same start.
            row.model.compFontSize = 12;
            auto* view = row.makeView();
            paintView (*view);

            row.model.compFontSize = size;
            // The listeners run before this call returns, so the paint that follows needs no
            // message loop in between.
            row.model.sendSynchronousChangeMessage();
            const auto shown = paintView (*view);
            // Made only now, with the new size already in the model, so nothing in it can stem
            // from the old font.
            const auto fresh = paintView (*row.makeView());

            // All pixels are counted instead of stopping at the first difference, so a failure
            // tells a shifted layout from a stray pixel.
            int differing = 0;

            for (int y = 0; y < shown.getHeight(); ++y)
                for (int x = 0; x < shown.getWidth(); ++x)
                    differing += shown.getPixelAt (x, y) != fresh.getPixelAt (x, y) ? 1 : 0;

            EXPECT_EQ (differing, 0) << "of " << shown.getWidth() * shown.getHeight() << " pixels";
        }
    }
}
