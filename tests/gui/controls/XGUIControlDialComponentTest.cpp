/*
 * Drives a dial view and its slider thumbs with synthetic mouse events, direct thumb actions and
 * typed text, and checks the layout, the painted pixels and the raw values that reach the model.
 * Two helpers make the models: one bound offline to a parameter in tenths of dB, one unbound over
 * a plain integer range. Two tests give a thumb a recording owner in place of the view, so the
 * actions it emits can be read back one by one. Drags pass through a shared filter whose clock is
 * fired by hand, so a drag that is held back arrives only after clock.fire().
 */
#include "XWidgetViewTestSupport.h"

namespace
{
    /** A twin that writes down the thumb actions it receives. */
    struct XDialTestOwner : public XGUISizableComponent
    {
        XDialTestOwner() : XGUISizableComponent (nullptr) {}

        // Kind and action are stored as ints so that the tests can compare them with plain
        // numbers. The last argument is not recorded.
        void XperformThumbAction (KavrelThumbType kind, KavrelThumbAction action, double dx, double dy, int) override
        {
            actions.push_back ({ (int) kind, (int) action, dx, dy });
        }

        struct Action { int kind, action; double dx, dy; };
        // Kept in order of arrival: index 0 is the press unless a test clears the list after it.
        std::vector<Action> actions;
    };

    struct XGUIControlDialComponentTest : public XWidgetViewFixture
    {
        XGUIControlDialComponentTest()
        {
            // The filter is one shared instance, so every test of this fixture hands it its own
            // clock before any thumb is pressed.
            XMouseMoveEventFilter::XgetInstance()->XsetClock (&clock);
        }

        /** A dial of type bound offline to fixture parameter 1 (-1000 .. 100, tenths of dB). */
        XControlDialComponent& boundDial (int type, int w = 80, int h = 100)
        {
            auto* dial = makeModel<XControlDialComponent> (112000, w, h);
            dial->dialType = type;
            putOffline (*dial, 1, 0);
            return *dial;
        }

        /** An unbound dial of type over min .. max with step. */
        XControlDialComponent& rangeDial (int type, int min, int max, int step, int w = 120, int h = 40)
        {
            auto* dial = makeModel<XControlDialComponent> (112000, w, h);
            dial->dialType = type;
            dial->uiMin = min;
            dial->uiMax = max;
            dial->uiStep = step;
            bindWide (*dial);
            return *dial;
        }

        // Stands in for real time in the mouse filter; fire() lets the pending drag through.
        XWidgetViewFilterClock clock;
    };
}

TEST_F (XGUIControlDialComponentTest, RoundDialLayout)
{
    auto& dial = boundDial (1);
    auto* view = makeView<XGUIControlDialComponent> (dial);
    ASSERT_NE (view->mainThumb, nullptr);
    ASSERT_NE (view->valueLabel, nullptr);

    EXPECT_EQ (view->textLineHeight, 22);
    // The width is 80 less a margin of 3 on both sides, the height 100 less the text line of 22
    // and one margin. The thumb below takes the smaller side, 74, for both of its own.
    EXPECT_EQ (view->track, juce::Rectangle<int> (3, 3, 74, 75));
    EXPECT_EQ (view->mainThumb->getBounds(), juce::Rectangle<int> (3, 3, 74, 74));
    EXPECT_EQ (view->mainThumb->kind, 9);
    EXPECT_EQ (view->valueLabel->getBounds(), juce::Rectangle<int> (0, 78, 80, 22));

    // Only the circle of the knob takes a press.
    EXPECT_FALSE (view->mainThumb->hitTest (1, 1));
    // The circle has its centre at (37, 37) and a radius of 37. This point is about 49 pixels away
    // from the centre, so it lies in the square but outside the knob.
    EXPECT_FALSE (view->mainThumb->hitTest (72, 72));
    EXPECT_TRUE (view->mainThumb->hitTest (37, 37));

    // The thumbs lie above the label.
    EXPECT_GT (view->getIndexOfChildComponent (view->mainThumb.get()), view->getIndexOfChildComponent (view->valueLabel.get()));
}

TEST_F (XGUIControlDialComponentTest, LayoutsOfTheOtherTypes)
{
    // Of the thumb rectangle only the width and height are compared below; the label's bounds are
    // compared whole.
    struct Row { int type; juce::Rectangle<int> thumb; juce::Rectangle<int> label; int kind; };
    const Row rows[] =
    {
        { 2,  { 18, 3, 44, 30 },  { 0, 78, 80, 22 }, 7 },      // at the value 0 of -1000 .. 100: 10/11 up
        { 3,  { 3, 6, 52, 69 },   { 0, 78, 80, 22 }, 8 },
        { 4,  { 67, 3, 10, 94 },  { 3, 3, 64, 94 }, 10 },
        { 8,  { 3, 3, 74, 94 },   { 3, 3, 74, 94 }, 11 },
    };

    for (const auto& row : rows)
    {
        auto& dial = boundDial (row.type);
        auto* view = makeView<XGUIControlDialComponent> (dial);
        // Type 8 keeps its thumb in compactThumb, the other rows in mainThumb.
        auto* thumb = row.type == 8 ? view->compactThumb.get() : view->mainThumb.get();
        ASSERT_NE (thumb, nullptr) << row.type;
        paintView (*view);
        EXPECT_EQ (thumb->kind, row.kind) << row.type;
        EXPECT_EQ (thumb->getWidth(), row.thumb.getWidth()) << row.type;
        EXPECT_EQ (thumb->getHeight(), row.thumb.getHeight()) << row.type;
        EXPECT_EQ (view->valueLabel->getBounds(), row.label) << row.type;
    }
}

TEST_F (XGUIControlDialComponentTest, OptionBoxListsAtMost500Steps)
{
    auto& big = rangeDial (7, 0, 1000, 1);
    auto* view = makeView<XGUIControlDialComponent> (big);
    ASSERT_NE (view->optionBox, nullptr);
    auto& box = *view->optionBox;
    // The range has 1001 values. The box holds the warning item and then the values 0 to 500, so 1
    // + 501 items.
    ASSERT_EQ (box.getNumItems(), 502);
    EXPECT_EQ (box.getItemId (0), -99999999);
    EXPECT_EQ (box.getItemText (0), "Too many items");
    EXPECT_EQ (box.getItemId (1), 1);
    EXPECT_EQ (box.getItemId (501), 501);

    auto& log = goLive (*view);
    // The warning's id stands for no value, so choosing it must not reach the device.
    box.setSelectedId (-99999999, juce::sendNotificationSync);
    EXPECT_TRUE (log.values.empty());
    // An id is the step's index plus one, since JUCE's ComboBox keeps id 0 for "nothing selected".
    // Id 11 is therefore index 10, and 0 + 10 * 1 sends 10.
    box.setSelectedId (11, juce::sendNotificationSync);
    EXPECT_EQ (log.values, std::vector<int> ({ 10 }));

    auto& labelled = rangeDial (7, 0, 3, 1);
    // Two labels for four steps: the values 2 and 3 have none and fall back to the display string,
    // or to the bare number where that string is empty.
    labelled.optionLabel = "Off,On";
    auto* small = makeView<XGUIControlDialComponent> (labelled);
    auto& items = *small->optionBox;
    ASSERT_EQ (items.getNumItems(), 4);
    EXPECT_EQ (items.getItemText (0), "Off");
    EXPECT_EQ (items.getItemText (1), "On");

    for (int v : { 2, 3 })
    {
        auto expected = labelled.XgetDSPDisplayStirngFromDisplayRawValue (v);
        EXPECT_EQ (items.getItemText (v), expected.isEmpty() ? juce::String (v) : expected);
    }

    labelled.optionLabel = "A,'B,b',C";
    // The refresh brings the new labels into the box. The box is then fetched from the view again,
    // so the checks hold even if the refresh has replaced it.
    small->XobtainDataFromModel();
    ASSERT_EQ (small->optionBox->getNumItems(), 4);
    // A comma inside single quotes does not split the list, and the quotes stay part of the item's
    // text.
    EXPECT_EQ (small->optionBox->getItemText (1), "'B,b'");
    EXPECT_EQ (small->optionBox->getItemText (2), "C");

    // An empty range lists the minimum alone.
    auto& empty = rangeDial (7, 5, 5, 0);
    // Both ends are 5 and the step is 0, so the listing has to end without a step to advance by.
    auto* none = makeView<XGUIControlDialComponent> (empty);
    EXPECT_EQ (none->optionBox->getNumItems(), 1);
}

TEST_F (XGUIControlDialComponentTest, TypedValuesAreNumbersOnly)
{
    auto& dial = boundDial (2);
    auto* view = makeView<XGUIControlDialComponent> (dial);
    auto& label = *view->valueLabel;
    auto& log = goLive (*view);
    const auto shown = dial.XgetDisplayString();

    // The whole text has to be a number: "12dB" is not read as 12, nor "1e3" as 1000. A plus sign,
    // a leading blank and an empty text are refused as well.
    for (const char* refused : { "12dB", "1e3", "+5", " 3", "" })
    {
        // With a synchronous notification the label's listeners have run when setText returns, so
        // the old text is already back on the next line.
        label.setText (refused, juce::sendNotificationSync);
        EXPECT_EQ (label.getText(), shown) << refused;
    }

    EXPECT_TRUE (log.values.empty());

    // The text is in dB and the raw value in tenths of it, so -2.5 becomes -25.
    label.setText ("-2.5", juce::sendNotificationSync);
    EXPECT_EQ (dial.displayRawValue, -25);
    EXPECT_EQ (label.getText(), dial.XgetDisplayString());

    // 50 dB would be 500 raw, above the maximum of 100, so the entry is held to the end and not
    // refused.
    label.setText ("50", juce::sendNotificationSync);
    EXPECT_EQ (dial.displayRawValue, 100);                      // the range's end

    label.setText ("-5000", juce::sendNotificationSync);
    EXPECT_EQ (dial.displayRawValue, -1000);

    const auto sent = log.values.size();
    // -100 dB is -1000 raw, which the entry before this one has already set.
    label.setText ("-100", juce::sendNotificationSync);
    EXPECT_EQ (log.values.size(), sent);                        // the current value sends nothing
}

TEST_F (XGUIControlDialComponentTest, SliderDragsPastTheEndsSendTheEnds)
{
    auto& dial = boundDial (2);
    auto* view = makeView<XGUIControlDialComponent> (dial);
    paintView (*view);
    auto& thumb = *view->mainThumb;

    thumb.mouseDown (mouse (thumb, 5, 5, left()));
    // The first drag after a press passes the filter at once, the later ones wait for the clock.
    // The last argument is the point of the press: the pointer is 395 pixels below it, far past
    // the track, and the value stops at the minimum.
    thumb.mouseDrag (mouse (thumb, 5, 400, left(), 1, { 5, 5 }));
    EXPECT_EQ (dial.displayRawValue, -1000);

    thumb.mouseDrag (mouse (thumb, 5, -400, left(), 1, { 5, 5 }));
    EXPECT_EQ (dial.displayRawValue, -1000);                    // filtered: not yet
    // Only now does the upward drag reach the model, and it stops at the maximum of 100.
    clock.fire();
    EXPECT_EQ (dial.displayRawValue, 100);
    thumb.mouseUp (mouse (thumb, 5, -400, left(), 1, { 5, 5 }));
    EXPECT_FALSE (view->dragging);
    EXPECT_TRUE (display.log.contains ("end move"));
}

TEST_F (XGUIControlDialComponentTest, ThumbDragsPassTheFilter)
{
    XDialTestOwner owner;
    XControlSliderThumb thumb (7, &owner, false);
    thumb.XsetSize (40, 20);
    thumb.setBounds (0, 0, 40, 20);

    thumb.mouseDown (mouse (thumb, 5, 5, left()));
    thumb.mouseDrag (mouse (thumb, 5, 10, left(), 1, { 5, 5 }));
    // The press and the first drag are both here without the clock. In the recorded actions 2 is a
    // drag and 1 a release.
    ASSERT_EQ (owner.actions.size(), 2u);
    EXPECT_EQ (owner.actions[1].action, 2);
    EXPECT_EQ (owner.actions[1].dy, 5.0);

    // Three moves while the filter waits. Only the last survives, and its distance counts from the
    // press: 17 - 5 = 12.
    for (int y : { 11, 13, 17 })
        thumb.mouseDrag (mouse (thumb, 5, (float) y, left(), 1, { 5, 5 }));

    EXPECT_EQ (owner.actions.size(), 2u);
    clock.fire();
    ASSERT_EQ (owner.actions.size(), 3u);
    EXPECT_EQ (owner.actions[2].dy, 12.0);

    thumb.mouseDrag (mouse (thumb, 5, 30, left(), 1, { 5, 5 }));
    thumb.mouseUp (mouse (thumb, 5, 30, left(), 1, { 5, 5 }));
    // Fired after the release to show that the move to 30 never arrives: the list grows from three
    // to four by the release alone.
    clock.fire();
    ASSERT_EQ (owner.actions.size(), 4u);
    EXPECT_EQ (owner.actions[3].action, 1);                     // the release; the pending drag is dropped
    EXPECT_FALSE (XMouseMoveEventFilter::XgetInstance()->listeners.contains (&thumb));

    // Sensitivity by click count: 1, 8, 16; the text dial 8 times more.
    struct Row { int kind, clicks, divisor; };

    for (const auto& row : { Row { 7, 1, 1 }, Row { 7, 2, 8 }, Row { 7, 3, 16 }, Row { 10, 1, 8 }, Row { 10, 2, 64 } })
    {
        XControlSliderThumb t (row.kind, &owner, false);
        t.XsetSize (10, 60);
        t.mouseDown (mouse (t, 5, 5, left(), row.clicks));
        EXPECT_EQ (t.divisor, row.divisor) << row.kind << " " << row.clicks;
        // Drops the press, so that index 0 is the drag.
        owner.actions.clear();
        // The same 64 pixels arrive as 64, 8, 4, 8 and 1 in the five rows. Powers of two keep
        // these divisions exact.
        t.mouseDrag (mouse (t, 5, 5 + 64.0f, left(), row.clicks, { 5, 5 }));
        ASSERT_EQ (owner.actions.size(), 1u);
        EXPECT_DOUBLE_EQ (owner.actions[0].dy, 64.0 / row.divisor);
        t.mouseUp (mouse (t, 5, 69, left(), row.clicks, { 5, 5 }));
        // The release puts the divisor back, so a fine drag does not carry over into the next
        // press.
        EXPECT_EQ (t.divisor, 1);
    }

    // With Ctrl held a release takes the thumb off the filter's list all the same.
    XControlSliderThumb held (7, &owner, false);
    held.mouseDown (mouse (held, 5, 5, left()));
    // The press alone puts the thumb on the list, before any drag.
    EXPECT_TRUE (XMouseMoveEventFilter::XgetInstance()->listeners.contains (&held));
    held.mouseUp (mouse (held, 5, 5, ctrlLeft()));
    EXPECT_FALSE (XMouseMoveEventFilter::XgetInstance()->listeners.contains (&held));
}

TEST_F (XGUIControlDialComponentTest, CompactDialShowsItsValueBarOnlyWhilePressed)
{
    XDialTestOwner owner;
    XControlSliderThumb thumb (XControlSliderThumb::C_compactDial, &owner, false);
    thumb.XsetSize (100, 20);
    thumb.setBounds (0, 0, 100, 20);
    // On a width of 100 this puts the end of the bar at x = 30. The sampled columns lie on both
    // sides of it.
    thumb.XsetFraction (0.3f);

    // At rest the value label under it shows the value; the thumb itself draws nothing.
    const auto resting = paintView (thumb);

    for (int x : { 1, 29, 31, 99 })
        EXPECT_EQ (argbAt (resting, x, 10), 0u) << x;

    thumb.mouseDown (mouse (thumb, 5, 5, left()));
    const auto pressed = paintView (thumb);
    // Pink at alpha 0x66, give or take the rounding of premultiplied pixels.
    for (int x : { 1, 29 })
    {
        const auto c = juce::Colour (argbAt (pressed, x, 10));
        EXPECT_EQ (c.getAlpha(), 0x66) << x;
        EXPECT_NEAR (c.getRed(), 0xFF, 2) << x;
        EXPECT_NEAR (c.getGreen(), 0xC0, 2) << x;
        EXPECT_NEAR (c.getBlue(), 0xCB, 2) << x;
    }

    // Column 29 is the last one painted and column 30 the first left transparent.
    EXPECT_EQ (argbAt (pressed, 30, 10), 0u);
    EXPECT_EQ (argbAt (pressed, 99, 10), 0u);
    thumb.mouseUp (mouse (thumb, 5, 5, left()));
}

TEST_F (XGUIControlDialComponentTest, UpDownButtonsStepByTheScale)
{
    auto& dial = rangeDial (6, 0, 100, 2, 120, 60);
    auto* view = makeView<XGUIControlDialComponent> (dial);
    ASSERT_NE (view->scaleX10, nullptr);
    EXPECT_TRUE (view->scaleX1->selected);

    dial.XupdateNetworkDSPValue (100);
    // Kind 12 steps up and kind 13 down. The actions go straight to the view, so neither mouse nor
    // filter takes part. At the maximum a step up changes nothing.
    view->XperformThumbAction ((KavrelThumbType) 12, XTHUMB_ACTION_START, 0, 0, 0);
    EXPECT_EQ (dial.displayRawValue, 100);

    view->XperformThumbAction ((KavrelThumbType) 16, XTHUMB_ACTION_START, 0, 0, 0);
    EXPECT_TRUE (view->scaleX10->selected);
    EXPECT_FALSE (view->scaleX1->selected);
    EXPECT_EQ (view->stepMultiplier, 10);

    dial.XupdateNetworkDSPValue (6);
    // A step at the tenfold scale is larger than the 6 that are left, so the value stops at the
    // minimum.
    view->XperformThumbAction ((KavrelThumbType) 13, XTHUMB_ACTION_START, 0, 0, 0);
    EXPECT_EQ (dial.displayRawValue, 0);

    view->XperformThumbAction ((KavrelThumbType) 15, XTHUMB_ACTION_START, 0, 0, 0);
    // After thumb 15 one step up adds 10 raw, which is five times the dial's step of 2.
    view->XperformThumbAction ((KavrelThumbType) 12, XTHUMB_ACTION_START, 0, 0, 0);
    EXPECT_EQ (dial.displayRawValue, 10);
}

TEST_F (XGUIControlDialComponentTest, LabelShowsTheRangeLabelsAndPassesCtrlClicks)
{
    auto& dial = rangeDial (2, 0, 100, 1, 80, 100);
    // The two labels replace the number only at the ends of the range; 50 shows the ordinary
    // display string.
    dial.maxLabel = "Full";
    dial.minLabel = "Off";
    auto* view = makeView<XGUIControlDialComponent> (dial);

    dial.XupdateNetworkDSPValue (100);
    // Called by hand, so the label is refreshed whether or not the view hears of the value in
    // another way.
    view->XcontrolComponentValueChangedHandler (&dial);
    EXPECT_EQ (view->valueLabel->getText(), "Full");
    dial.XupdateNetworkDSPValue (0);
    view->XcontrolComponentValueChangedHandler (&dial);
    EXPECT_EQ (view->valueLabel->getText(), "Off");
    dial.XupdateNetworkDSPValue (50);
    view->XcontrolComponentValueChangedHandler (&dial);
    EXPECT_EQ (view->valueLabel->getText(), dial.XgetDisplayString());

    auto& label = *view->valueLabel;
    // A Ctrl press on the label starts a move of the control and must not open the text editor.
    label.mouseDown (mouse (label, 5, 5, ctrlLeft()));
    EXPECT_TRUE (display.log.contains ("start move"));
    EXPECT_FALSE (label.isBeingEdited());
}

TEST_F (XGUIControlDialComponentTest, RadioButtonSendsItsValue)
{
    auto& dial = rangeDial (12, 0, 10, 1, 60, 30);
    // The value a click sends. It lies inside the range, so nothing is clamped on the way.
    dial.actionValue = 4;
    auto* view = makeView<XGUIControlDialComponent> (dial);
    // Live, with the device's value: a veiled group shows no choice as made.
    goLive (*view);

    view->xcontrolMouseDown (mouse (*view, 5, 5, left()));
    EXPECT_TRUE (view->pressed);
    view->xcontrolMouseUp (mouse (*view, 5, 5, left()));
    EXPECT_EQ (dial.displayRawValue, 4);

    // At its value the button shows no dark cover.
    dial.compColourName = "white";
    view->XobtainDataFromModel();
    const auto lit = paintView (*view);
    // Any value other than actionValue brings the cover back. Only the brightness is compared, so
    // the cover's exact shade is left open.
    dial.XupdateNetworkDSPValue (2);
    const auto dark = paintView (*view);
    EXPECT_GT (lit.getPixelAt (30, 3).getBrightness(), dark.getPixelAt (30, 3).getBrightness());
}
