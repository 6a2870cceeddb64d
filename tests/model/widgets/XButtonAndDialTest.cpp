/*
 * Edits property rows, DSP bindings and XML attributes of button, dial, LED and meter controls,
 * then checks the resulting fields, written attributes and offered rows. Each test opens an
 * XWidgetScope before it makes its own widgets, so no control is carried from one test to the
 * next. Edits go through XeditRow, whose result tells a change from a refused or unchanged value;
 * some LED and meter rows report a change regardless. State is read back through the fields,
 * XattributesOf and XrowsOf.
 */
#include "XWidgetTestSupport.h"

#include <base/parameters/XPropertyDataList.h>
#include <model/widgets/XControlButtonComponent.h>
#include <model/widgets/XControlDialComponent.h>
#include <model/widgets/XControlLedComponent.h>
#include <model/widgets/XControlMeterComponent.h>

#include <gtest/gtest.h>


//==============================================================================
TEST (XButtonControl, KindChangesSetTheActionValueAndLimits)
{
    XWidgetScope scope;
    auto button = XmakeWidget<XControlButtonComponent> (112005);
    // Bound before the kind changes, because kind 2 below compares uiMin with this definition's
    // minimum.
    button->XaddDSPParameter (XmakeWidgetBinding (5));   // Gain, -150 to 150

    ASSERT_TRUE (XeditRow (*button, KPROP_BUTTON_TYPE, 4));
    EXPECT_EQ (button->actionValue, -1);
    EXPECT_FALSE (button->sendUnchanged);

    // Both limits lie inside -150 to 150, so the old uiMin of -100 wins over the definition's
    // minimum and shows up in the action value.
    button->uiMin = -100;
    button->uiMax = 90;
    ASSERT_TRUE (XeditRow (*button, KPROP_BUTTON_TYPE, 2));
    EXPECT_EQ (button->actionValue, -100);      // the larger of uiMin and the definition's minimum
    EXPECT_TRUE (button->sendUnchanged);
    // The action value is taken from the old uiMin before the limits are widened. In the reverse
    // order uiMin would already be -2147483647 and the larger of the two would be -150, not -100.
    EXPECT_EQ (button->uiMax, 2147483647);
    EXPECT_EQ (button->uiMin, -2147483647);
    EXPECT_EQ (button->uiStep, 2147483647);

    // Push to push keeps the action value; the same kind changes nothing.
    button->actionValue = 30;
    ASSERT_TRUE (XeditRow (*button, KPROP_BUTTON_TYPE, 9));
    EXPECT_EQ (button->actionValue, 30);
    EXPECT_FALSE (XeditRow (*button, KPROP_BUTTON_TYPE, 9));

    // The 30 still held from kind 9 shows that kind 11 resets the action value to -1 instead of
    // keeping it.
    ASSERT_TRUE (XeditRow (*button, KPROP_BUTTON_TYPE, 11));
    EXPECT_EQ (button->actionValue, -1);
}

TEST (XButtonControl, HoldTimeIsNeverBelowFiftyAndFiftyIsNotWritten)
{
    XWidgetScope scope;
    auto button = XmakeWidget<XControlButtonComponent> (112005);
    // Assigning the field skips the row edit, and with it the changes an edit of the kind makes to
    // the action value and limits.
    button->buttonType = 11;

    EXPECT_TRUE (XeditRow (*button, KPROP_MIN_ON_HOLD_TIME_MS, 200));
    EXPECT_EQ (button->minHoldTime, 200);
    // 20 is raised to 50, and the edit still counts as a change because 200 was stored. The 50
    // that follows equals the stored value, so it returns false.
    EXPECT_TRUE (XeditRow (*button, KPROP_MIN_ON_HOLD_TIME_MS, 20));
    EXPECT_EQ (button->minHoldTime, 50);
    EXPECT_FALSE (XeditRow (*button, KPROP_MIN_ON_HOLD_TIME_MS, 50));
    EXPECT_FALSE (XattributesOf (*button).contains ("BUTTON_MIN_HOLD_TIME"));

    const auto list = XrowsOf (*button);
    EXPECT_TRUE (list.entries[KPROP_MIN_ON_HOLD_TIME_MS].present);
    EXPECT_TRUE (list.entries[KPROP_ON_LABEL].present);
    EXPECT_TRUE (list.entries[KPROP_OFF_COLOR].present);
    EXPECT_FALSE (list.entries[KPROP_CONTROL_ACTION_VALUE].present);
}

TEST (XButtonControl, RowsFollowTheKind)
{
    XWidgetScope scope;

    struct Case
    {
        int kind;
        std::vector<KavrelPropertyID> present, absent;
    };

    // An image kind trades label rows for image rows: kind 7 has the off image alone, while kind
    // 12 has both images and a repeat time. The absent lists catch a row that leaks in from
    // another kind.
    const std::vector<Case> cases = {
        { 1, { KPROP_OFF_LABEL, KPROP_INVERT, KPROP_CONTROL_ACTION_VALUE }, { KPROP_ON_LABEL, KPROP_OBJECT_COLOR, KPROP_OFF_COLOR } },
        { 4, { KPROP_ON_LABEL, KPROP_OFF_LABEL }, { KPROP_OBJECT_COLOR, KPROP_CONTROL_ACTION_VALUE } },
        { 7, { KPROP_OFF_IMAGE_NAME, KPROP_CONTROL_ACTION_VALUE }, { KPROP_ON_IMAGE_NAME, KPROP_OFF_LABEL } },
        { 12, { KPROP_ON_IMAGE_NAME, KPROP_OFF_IMAGE_NAME, KPROP_ON_OFF_REPEAT_TIME_MS }, { KPROP_OFF_LABEL } },
        { 20, { KPROP_OFF_LABEL }, { KPROP_ON_LABEL, KPROP_CONTROL_ACTION_VALUE } },
    };

    for (const auto& c : cases)
    {
        // The same expectations run for five kinds, so a failure message needs the kind from this
        // trace and the row id printed after it.
        SCOPED_TRACE (c.kind);
        auto button = XmakeWidget<XControlButtonComponent> (112005);
        button->buttonType = c.kind;
        const auto list = XrowsOf (*button);

        for (auto id : c.present)
            EXPECT_TRUE (list.entries[id].present) << (int) id;

        for (auto id : c.absent)
            EXPECT_FALSE (list.entries[id].present) << (int) id;
    }
}

TEST (XButtonControl, ImagesLoadUpToTwoMebibytesAndNamesFromFilesStayInTheirFolders)
{
    XWidgetScope scope;
    XTestFolder folder;
    auto button = XmakeWidget<XControlButtonComponent> (112005);

    const auto fits = folder.file ("fits.png");
    const auto tooLarge = folder.file ("large.png");
    // 2097152 is 2 * 1024 * 1024, the largest size accepted. The block is filled with zeros and
    // holds no PNG, so the load succeeds on size without needing a real picture.
    juce::MemoryBlock bytes ((size_t) 2097152, true);
    ASSERT_TRUE (fits.replaceWithData (bytes.getData(), bytes.getSize()));
    // One byte over the limit, to pin the boundary between accepted and refused.
    bytes.setSize (2097153, true);
    ASSERT_TRUE (tooLarge.replaceWithData (bytes.getData(), bytes.getSize()));

    juce::String error;
    ASSERT_TRUE (button->XloadButtonImageDataFromFile (fits.getFullPathName(), error));
    EXPECT_EQ (button->XgetImageData().getSize(), (size_t) 2097152);

    EXPECT_FALSE (button->XloadButtonOnImageDataFromFile (tooLarge.getFullPathName(), error));
    EXPECT_EQ (error, "Image File larger than 2M image size limit, size =2097153");
    // The off image loaded above and the on image are held separately, so the refused load leaves
    // the on image empty.
    EXPECT_TRUE (button->XgetOnImageData().isEmpty());

    // An empty path takes the not-found branch, and nothing follows the colon in the message.
    EXPECT_FALSE (button->XloadButtonImageDataFromFile ({}, error));
    EXPECT_EQ (error, "Image File Not Found:");

    const juce::Array<juce::File> folders { folder.folder() };
    EXPECT_TRUE (button->XloadButtonOnImageDataFromName ("fits.png", folders, error));
    // The file exists in the given folder, so this refusal comes from the form of the name: a full
    // path is not accepted where a name within the folders is expected.
    EXPECT_FALSE (button->XloadButtonOnImageDataFromName (fits.getFullPathName(), folders, error));
    EXPECT_FALSE (button->XloadButtonOnImageDataFromName ("../fits.png", folders, error));
    EXPECT_TRUE (error.startsWith ("Image File Not Found:"));
}

TEST (XButtonControl, PictureBytesAreWrittenOnlyForImageKindsWithoutAnEmbeddedName)
{
    XWidgetScope scope;
    XTestFolder folder;
    const auto file = folder.file ("p.png");
    ASSERT_TRUE (file.replaceWithText ("PNG"));

    auto button = XmakeWidget<XControlButtonComponent> (112005);
    juce::String error;
    ASSERT_TRUE (button->XloadButtonImageDataFromFile (file.getFullPathName(), error));
    button->offImageName = "p.png";

    // A new button's kind is no image kind, so the loaded bytes are held but not written.
    // Switching to kind 7 writes the same bytes without another load.
    EXPECT_FALSE (XattributesOf (*button).contains ("BUTTON_IMG_DATA"));
    button->buttonType = 7;
    // JUCE's base64 text for a memory block starts with the byte count and a dot, so the three
    // bytes of "PNG" begin with "3.".
    EXPECT_TRUE (XattributesOf (*button).contains (" BUTTON_IMG_DATA=\"3.")) << XattributesOf (*button);

    auto copy = XmakeWidget<XControlButtonComponent> (112005);
    // Comparing the whole attribute text as well as the bytes also catches a written field that
    // the clone failed to copy.
    button->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->XgetImageData(), button->XgetImageData());
    EXPECT_EQ (XattributesOf (*copy), XattributesOf (*button));
}

//==============================================================================
TEST (XDialControl, RemapShowsAndTakesValuesOnItsOwnRange)
{
    XWidgetScope scope;
    auto dial = XmakeWidget<XControlDialComponent> (112000);
    ASSERT_TRUE (dial->XaddDSPParameter (XmakeWidgetBinding (1)));   // Level 0 to 1000, default 250

    // CTL_REMAP_MIN is left out and falls back to 0, so raw 0 to 1000 maps onto 0 to 100, a factor
    // of ten.
    auto element = XelementWith (" CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"100.0\" CTL_REMAP_DEC=\"1\" CTL_REMAP_UNIT=\"%\"");
    ASSERT_TRUE (dial->XloadXMLAttribute (element.get()));
    ASSERT_TRUE (dial->XaddDSPParameter (XmakeWidgetBinding (1)));

    // The dial stands at the default 250: 250 / 1000 * 100 is 25, printed with the one decimal
    // CTL_REMAP_DEC asks for and the unit after it.
    EXPECT_EQ (dial->XgetDisplayString(), "25.0%");
    dial->showUnit = false;
    EXPECT_EQ (dial->XgetDisplayString(), "25.0");
    dial->showUnit = true;
    EXPECT_EQ (dial->XgetDSPDisplayStringFromDSPValue (1000), "100.0%");
    // The way back multiplies by ten: 25.0 becomes 250, 12.5 becomes 125 and 50.0 becomes 500.
    EXPECT_EQ (dial->XconvertDisplayDoubleToDisplayRawValue (25.0), 250);
    EXPECT_EQ (dial->XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (12.5), 125);
    EXPECT_EQ ((int) dial->XconvertDisplayDoubleToDSPRawValue (50.0), 500);
    EXPECT_DOUBLE_EQ (dial->XconvertDisplayRawValueToDisplayDouble (750), 75.0);

}

TEST (XDialControl, RemapBoundsAreWrittenInGeneralFormAndKeepTheirOrder)
{
    XWidgetScope scope;
    auto dial = XmakeWidget<XControlDialComponent> (112000);
    dial->remap = true;
    dial->remapMaximum = 100.0;
    // Bounds are written without trailing zeros and are not rounded to CTL_REMAP_DEC: with 0
    // decimals set, 100.0 is written as 100 and 0.25 stays 0.25.
    EXPECT_TRUE (XattributesOf (*dial).contains (" CTL_REMAP_MAX=\"100\" CTL_REMAP_MIN=\"0\" CTL_REMAP_DEC=\"0\" CTL_REMAP_UNIT=\"\""));
    dial->remapMaximum = 0.25;
    EXPECT_TRUE (XattributesOf (*dial).contains (" CTL_REMAP_MAX=\"0.25\""));

    // Loading into the same dial shows that a missing attribute resets the field: the maximum goes
    // from 0.25 to 1.0 instead of keeping its old value.
    auto noMaximum = XelementWith (" CTL_REMAP=\"TRUE\"");
    ASSERT_TRUE (dial->XloadXMLAttribute (noMaximum.get()));
    EXPECT_DOUBLE_EQ (dial->remapMaximum, 1.0);
    EXPECT_DOUBLE_EQ (dial->remapMinimum, 0.0);

    // The minimum must stay strictly below the maximum of 1.0, so both 1 and 2.5 are refused.
    // Equal bounds would leave a range of zero, with nothing to divide by when a shown value is
    // turned back into a raw one.
    EXPECT_FALSE (XeditRow (*dial, KPROP_REMAP_TO_MIN_VALUE, "1"));
    EXPECT_FALSE (XeditRow (*dial, KPROP_REMAP_TO_MIN_VALUE, "2.5"));
    EXPECT_TRUE (XeditRow (*dial, KPROP_REMAP_TO_MIN_VALUE, "0.5"));
    // The same strict order holds from the other side: the minimum is now 0.5, so an equal maximum
    // is refused.
    EXPECT_FALSE (XeditRow (*dial, KPROP_REMAP_TO_MAX_VALUE, "0.5"));
    EXPECT_TRUE (XeditRow (*dial, KPROP_REMAP_TO_MAX_VALUE, "abc") == false);
    EXPECT_DOUBLE_EQ (dial->remapMinimum, 0.5);
    EXPECT_DOUBLE_EQ (dial->remapMaximum, 1.0);

    const auto list = XrowsOf (*dial);
    EXPECT_TRUE (list.entries[KPROP_REMAP_TO_MAX_VALUE].present);
    EXPECT_FALSE (list.entries[KPROP_UI_MAX_VALUE].present);
    EXPECT_FALSE (list.entries[KPROP_MAX_VALUE_DISPLAY].present);
}

TEST (XDialControl, RadioButtonsOfferEveryStepValueHighestFirst)
{
    XWidgetScope scope;
    auto dial = XmakeWidget<XControlDialComponent> (112000);
    dial->dialType = 12;
    // The binding supplies both the range and the value names from which the choices are built.
    ASSERT_TRUE (dial->XaddDSPParameter (XmakeKavrelBinding (3)));   // Mode 0 to 3: Off Low Mid High

    juce::StringArray names;
    juce::Array<int> values;
    dial->XgetRadioChoices (names, values);
    EXPECT_EQ (names, juce::StringArray ({ "High (3)", "Mid (2)", "Low (1)", "Off (0)" }));
    EXPECT_EQ (values, juce::Array<int> ({ 4, 3, 2, 1 }));

    const auto list = XrowsOf (*dial);
    EXPECT_EQ (list.entries[KPROP_CONTROL_ACTION_VALUE_OPTION].optionNames, names);
    EXPECT_TRUE (list.entries[KPROP_OVERRIDE_BUTTON_LABEL].present);
    EXPECT_FALSE (list.entries[KPROP_DISPLAY_UNIT].present);

    // The choice is made by its text, and the number in brackets is what ends up in actionValue.
    ASSERT_TRUE (XeditRow (*dial, KPROP_CONTROL_ACTION_VALUE_OPTION, "Mid (2)"));
    EXPECT_EQ (dial->actionValue, 2);

    // A parameter reaching below 0 offers its own value names.
    auto negative = XmakeWidget<XControlDialComponent> (112000);
    negative->dialType = 12;
    ASSERT_TRUE (negative->XaddDSPParameter (XmakeWidgetBinding (8)));
    // These names are offered as they are, without the bracketed number used above.
    EXPECT_EQ (XrowsOf (*negative).entries[KPROP_CONTROL_ACTION_VALUE_OPTION].optionNames, juce::StringArray ({ "A", "B", "C", "D" }));
}

TEST (XDialControl, RadioRangesWithoutAStepOrTooManyValuesShowTheTypedRow)
{
    XWidgetScope scope;

    // Counting by 0 would not get past the first value, and by -4 would move away from the end, so
    // both must give an empty list instead of a loop.
    for (int step : { 0, -4 })
    {
        SCOPED_TRACE (step);
        auto dial = XmakeWidget<XControlDialComponent> (112000);
        dial->dialType = 12;
        // With no binding, the range comes from these three fields.
        dial->uiMin = 0;
        dial->uiMax = 3;
        dial->uiStep = step;
        juce::StringArray names;
        juce::Array<int> values;
        dial->XgetRadioChoices (names, values);
        EXPECT_TRUE (names.isEmpty());
        EXPECT_TRUE (XrowsOf (*dial).entries[KPROP_CONTROL_ACTION_VALUE].present);
    }

    auto wide = XmakeWidget<XControlDialComponent> (112000);
    wide->dialType = 12;
    // A step of 1 over the whole int range would give 2^32 choices, about 4.29 billion, so the row
    // for a typed number replaces the option list.
    ASSERT_TRUE (wide->XaddDSPParameter (XmakeKavrelBinding (6)));   // the whole int range, one name
    const auto list = XrowsOf (*wide);
    EXPECT_TRUE (list.entries[KPROP_CONTROL_ACTION_VALUE].present);
    EXPECT_FALSE (list.entries[KPROP_CONTROL_ACTION_VALUE_OPTION].present);
}

//==============================================================================
TEST (XLedAndMeterControl, ThresholdReverseAndEditsThatAlwaysMarkModified)
{
    XWidgetScope scope;
    auto led = XmakeWidget<XControlLedComponent> (112006);
    led->threshold = -50;

    // Lit means at or above the threshold, and reverse flips the result. The values sit one apart
    // around -50 to show that the threshold itself counts as reached.
    for (auto [value, reverse, lit] : std::vector<std::tuple<int, bool, bool>> { { -50, false, true }, { -51, false, false },
                                                                                  { -50, true, false }, { -51, true, true } })
    {
        led->displayRawValue = value;
        led->reverse = reverse;
        EXPECT_EQ (led->XisLit(), lit) << value << reverse;
    }

    EXPECT_TRUE (XeditRow (*led, KPROP_LED_COLOR, "DEFAULT"));
    EXPECT_TRUE (led->ledColour.isEmpty());
    led->threshold = 0;
    // The threshold is already 0, yet the edit reports a change: this row does not compare with
    // the old value, unlike the button's hold time.
    EXPECT_TRUE (XeditRow (*led, KPROP_LED_THRESHOLD, 0));

    auto meter = XmakeWidget<XControlMeterComponent> (112003);
    // Cutting the text at HEIGHT checks the order too: METER_TYPE must come after it. If HEIGHT
    // were missing, the cut text would be empty and the check would fail.
    EXPECT_EQ (XattributesOf (*meter).fromFirstOccurrenceOf ("HEIGHT", false, false).contains ("METER_TYPE=\"1\""), true);
    EXPECT_FALSE (XattributesOf (*meter).contains ("NUM_LED"));
    // The meter type, by contrast, is compared with the old value, so setting the 1 it already has
    // returns false.
    EXPECT_FALSE (XeditRow (*meter, KPROP_METER_TYPE, 1));
    EXPECT_TRUE (XeditRow (*meter, KPROP_NUM_OF_LEDS, 16));
    EXPECT_TRUE (XeditRow (*meter, KPROP_METER_LED_ON_COLOR, "DEFAULT"));
    EXPECT_FALSE (XattributesOf (*meter).contains ("LED_COLOR"));
}
