/*
 * Checks the attribute text that widget classes write into an element and the field values they
 * take from one. The tests build widgets with XmakeWidget and set their public fields, then either
 * turn them into text with XattributesOf or XolderAttributesOf, or load an element from
 * XelementWith and look at the fields afterwards. Each test opens with an XWidgetScope, which
 * loads the parameter library and, being declared first, is destroyed after the widgets. In the
 * table-driven tests, ownPart strips what the base class writes and reread loads text into a
 * second widget.
 */
#include "XWidgetTestSupport.h"
#include "panel/XPanelTestSupport.h"

#include <model/widgets/XControlButtonComponent.h>
#include <model/widgets/XControlCANControlComponent.h>
#include <model/widgets/XControlDialComponent.h>
#include <model/widgets/XControlDravoControlComponent.h>
#include <model/widgets/XControlLedComponent.h>
#include <model/widgets/XControlMeterComponent.h>
#include <model/widgets/XControlMiniControlComponent.h>
#include <model/widgets/XControlPresetButtonComponent.h>
#include <model/widgets/XControlTextBoxComponent.h>

#include <gtest/gtest.h>

namespace
{
    // Holds the five characters that XML has named entities for, each between ordinary letters, so
    // that escaping is tried in the middle of a text.
    const juce::String awkward ("a&b<c\"d'e>f");

    /** One widget with every attribute of its own away from its default,
        and the attribute text that must follow the base's. */
    struct RoundTripCase
    {
        const char* name;
        // Runs twice for a case, once for the widget that is written and once for the one that is
        // read into, so it has to build an equal widget at each call.
        std::function<std::unique_ptr<XControlBaseComponent>()> make;
        // Compared as an exact string, so attribute order, the leading space and the escaping all
        // count.
        juce::String ownAttributes;
    };

    // T cannot be deduced from a lambda passed as a std::function, so callers name it. That in
    // turn lets their lambdas take auto& and still reach the fields of the concrete class, while
    // the result is owned through a base pointer.
    template <class T>
    std::unique_ptr<XControlBaseComponent> widget (KavrelObjectID id, std::function<void (T&)> set)
    {
        auto w = XmakeWidget<T> (id);
        set (*w);
        return w;
    }

    // Returns what a widget writes beyond the base attributes, by writing a plain control with the
    // same base values and cutting that many characters off the front. The cut is only meaningful
    // if the base text is a prefix of the whole, which is why that is checked first; a mismatch is
    // recorded and the text is cut at the same length anyway.
    juce::String ownPart (XControlBaseComponent& w, KavrelObjectID id)
    {
        // The base's share is what a plain control of the same box writes.
        auto plain = XmakeControl();
        // These are the base values in which the widgets here may differ from a plain control; a
        // new button, for one, has sendUnchanged set. A case that alters another base value that
        // gets written needs it copied here too, or the prefix check fails.
        plain->objectID = id;
        plain->compWidth = w.compWidth;
        plain->compHeight = w.compHeight;
        plain->sendUnchanged = w.sendUnchanged;
        plain->actionValue = w.actionValue;
        const auto base = XattributesOf (*plain);
        const auto all = XattributesOf (w);
        EXPECT_TRUE (all.startsWith (base)) << all;
        return all.substring (base.length());
    }

    /** Reads attributes into a fresh widget made as make makes one. */
    std::unique_ptr<XControlBaseComponent> reread (const std::function<std::unique_ptr<XControlBaseComponent>()>& make,
                                                  const juce::String& attributes)
    {
        // The widget is loaded after make has set it up, so a value that the attributes leave out
        // is decided by the loader or by what make left there.
        auto fresh = make();
        auto element = XelementWith (attributes);
        EXPECT_TRUE (fresh->XloadXMLAttribute (element.get()));
        return fresh;
    }
}

//==============================================================================
TEST (XWidgetElement, EveryClassWritesItsOwnAttributesAndReadsThemBack)
{
    XWidgetScope scope;
    // The explicit length of 8 keeps the literal's terminating zero out of the block.
    juce::MemoryBlock picture ("\x89PNG\r\n\x1a\n", 8);

    // The expected texts are written out by hand, so renaming, reordering or dropping an attribute
    // in a writer fails its case. The text editor case sets nothing, because LOAD_FILE is expected
    // from an untouched widget.
    const std::vector<RoundTripCase> cases = {
        { "button", [picture] { return widget<XControlButtonComponent> (112005, [picture] (auto& b) {
              // IMG_SYS and ON_IMG_SYS are expected as TRUE although no field set here names them.
              b.buttonType = 8; b.offText = "Off"; b.onText = "On"; b.offImageName = "off.png"; b.onImageName = "on.png";
              b.offColour = "RED"; b.reverse = true; b.minHoldTime = 120; b.repeatTime = 300;
          }); },
          " BUTTON_TEXT=\"Off\" BUTTON_ON_TEXT=\"On\" BUTTON_OFF_COLOR=\"RED\" BUTTON_IMG_NAME=\"off.png\" BUTTON_ON_IMG_NAME=\"on.png\""
          " IMG_SYS=\"TRUE\" ON_IMG_SYS=\"TRUE\" BUTTON_TYPE=\"8\" REVERSE=\"TRUE\" BUTTON_MIN_HOLD_TIME=\"120\" BUTTON_REPEAT_TIME=\"300\"" },
        { "dial", [] { return widget<XControlDialComponent> (112000, [] (auto& d) {
              // The quotes in optionLabel group "a,b" into one option and are themselves escaped
              // in the output. The remap limits are written without padding or rounding: 100.0
              // becomes 100, and 0.25 keeps both decimals although remapDecimals is 1.
              d.dialType = 9; d.maxLabel = "Hi"; d.minLabel = "Lo"; d.optionLabel = "'a,b',c"; d.radioLabel = "R";
              d.knobColour = "BLUE"; d.railColour = "GREY"; d.noTextInput = true;
              d.remap = true; d.remapMaximum = 100.0; d.remapMinimum = 0.25; d.remapDecimals = 1; d.remapUnit = "%";
          }); },
          " DIAL_TYPE=\"9\" MAX_LABEL=\"Hi\" MIN_LABEL=\"Lo\" OPTION_LABEL=\"&apos;a,b&apos;,c\" RADIO_LABEL=\"R\" KNOB_COLOR=\"BLUE\""
          " RAIL_COLOR=\"GREY\" NO_TEXT_INPUT=\"TRUE\" CTL_REMAP=\"TRUE\" CTL_REMAP_MAX=\"100\" CTL_REMAP_MIN=\"0.25\" CTL_REMAP_DEC=\"1\""
          " CTL_REMAP_UNIT=\"%\"" },
        { "led", [] { return widget<XControlLedComponent> (112006, [] (auto& l) { l.threshold = -50; l.ledColour = "GREEN"; l.reverse = true; }); },
          " THRESHOLD=\"-50\" LED_COLOR=\"GREEN\" REVERSE=\"TRUE\"" },
        { "meter", [] { return widget<XControlMeterComponent> (112003, [] (auto& m) {
              m.numLED = 24; m.meterType = 3; m.ledColour = "GREEN"; m.ledOffColour = "BLACK"; m.maxLabel = "0"; m.minLabel = "-60";
          }); },
          " NUM_LED=\"24\" METER_TYPE=\"3\" LED_COLOR=\"GREEN\" LED_OFF_COLOR=\"BLACK\" MAX_LABEL=\"0\" MIN_LABEL=\"-60\"" },
        { "wall control", [picture] { return widget<XControlDravoControlComponent> (113003, [picture] (auto& d) {
              // Here reverse is a number and is written as 1, whereas the button and LED write
              // theirs as TRUE.
              d.controllerID = 31; d.label = "Item 32"; d.reverse = 1; d.controlType = 5; d.onText = "Open"; d.offText = "Shut";
              // The expected IMAGE_DATA uses JUCE's own MemoryBlock encoding, which puts the byte
              // count and a dot before the data and is not standard Base64.
              d.advancedOnly = true; d.labelAsImage = true; d.imageName = "logo.bmp"; d.imageData = picture; d.sliderTimeout = -1;
              // Only the item that contains a comma is quoted, and the same quoting is expected in
              // OPT_STR, so "Two, too" stays one option.
              d.XsetGenericControlOptionStringList ("One,'Two, too',Three");
          }); },
          " CONTROLLER_ID=\"31\" DRAVO_LABEL=\"Item 32\" REVERSE=\"1\" ACTION_TYPE=\"5\" TOGGLE_ON_TEXT=\"Open\" TOGGLE_OFF_TEXT=\"Shut\""
          " ADVANCE=\"TRUE\" LABEL_IMAGE=\"TRUE\" IMAGE=\"logo.bmp\" IMAGE_DATA=\"" + picture.toBase64Encoding() + "\""
          " SLIDER_TIMEOUT=\"-1\" OPT_STR=\"One,&apos;Two, too&apos;,Three\"" },
        { "mini key", [] { return widget<XControlMiniButtonComponent> (113000, [] (auto& k) {
              k.controllerID = 3; k.label = "Button 4"; k.reverse = 1; k.asAction = true;
          }); },
          " CONTROLLER_ID=\"3\" MINI_LABEL=\"Button 4\" REVERSE=\"1\" AS_ACTION=\"TRUE\"" },
        { "mini dial", [] { return widget<XControlMiniDialComponent> (113001, [] (auto& k) { k.controllerID = 4; k.label = "Dial"; }); },
          " CONTROLLER_ID=\"4\" MINI_LABEL=\"Dial\"" },
        { "CAN key", [] { return widget<XControlCANButtonComponent> (113004, [] (auto& c) { c.controlID = 200; }); }, " CONTROL_ID=\"200\"" },
        { "CAN dial", [] { return widget<XControlCANDialComponent> (113005, [] (auto& c) { c.controlID = 7; }); }, " CONTROL_ID=\"7\"" },
        { "preset button", [] { return widget<XControlPresetButtonComponent> (112012, [] (auto& p) { p.presetName = "Show"; p.presetID = 4; }); },
          " PRESET_NAME=\"Show\" PRESET_ID=\"4\"" },
        { "CTL text box", [] { return widget<XControlCTLTextBoxComponent> (116005, [] (auto& t) {
              t.valueType = 4; t.hexOption = 2; t.maxASCII = 32;
          }); },
          " TEXT_VT=\"4\" HEX_CONV=\"2\" MAX_ASCII=\"32\"" },
        { "CTL text editor", [] { return widget<XControlCTLTextEditorComponent> (116006, [] (auto&) {}); }, " LOAD_FILE=\"TRUE\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto original = c.make();
        EXPECT_EQ (ownPart (*original, original->objectID), c.ownAttributes);

        const auto written = XattributesOf (*original);
        // Comparing the second text with the first covers the base attributes as well, which the
        // check on ownPart leaves out.
        auto back = reread (c.make, written);
        EXPECT_EQ (XattributesOf (*back), written);
    }
}

// A kind can be given as a number or, through DEF_NAME, as a name. The cases fix how names map to
// numbers, that an unknown button name gives 0, and that the number is used when both are present.
TEST (XWidgetElement, OlderKindNamesAndTheKindAttributeAreReadAsBefore)
{
    XWidgetScope scope;

    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<XControlBaseComponent>()> make;
        juce::String attributes;
        // Kinds live in a different field in each class, so every case brings a function to read
        // its own. The reference casts in them throw std::bad_cast if a case pairs a widget with
        // the wrong function.
        std::function<int (XControlBaseComponent&)> kindOf;
        int expected;
        // The value expected after loading, not one to set beforehand.
        bool sendUnchanged;
    };

    // A new button sends unchanged values (it starts as a push button); cleared
    // here so that only what reading sets shows.
    auto button = []
    {
        std::unique_ptr<XControlBaseComponent> b (XmakeWidget<XControlButtonComponent> (112005));
        b->sendUnchanged = false;
        return b;
    };
    auto dial = [] { return std::unique_ptr<XControlBaseComponent> (XmakeWidget<XControlDialComponent> (112000)); };
    auto meter = [] { return std::unique_ptr<XControlBaseComponent> (XmakeWidget<XControlMeterComponent> (112003)); };
    auto buttonKind = [] (XControlBaseComponent& w) { return dynamic_cast<XControlButtonComponent&> (w).buttonType; };
    auto dialKind = [] (XControlBaseComponent& w) { return dynamic_cast<XControlDialComponent&> (w).dialType; };
    auto meterKind = [] (XControlBaseComponent& w) { return dynamic_cast<XControlMeterComponent&> (w).meterType; };

    // Reading ActionRoundButton gives kind 3 and also turns sendUnchanged on, while
    // ToggleColorButton gives 5 and leaves it off. With BUTTON_TYPE 4 next to ActionButton the
    // kind is 4 and sendUnchanged stays off, so the name has no effect on either value.
    const std::vector<Case> cases = {
        { "ToggleColorButton", button, " DEF_NAME=\"ToggleColorButton\"", buttonKind, 5, false },
        { "ActionRoundButton", button, " DEF_NAME=\"ActionRoundButton\"", buttonKind, 3, true },
        { "unknown button name", button, " DEF_NAME=\"PressMe\"", buttonKind, 0, false },
        { "button type wins", button, " BUTTON_TYPE=\"4\" DEF_NAME=\"ActionButton\"", buttonKind, 4, false },
        { "UpDownScaleDial", dial, " DEF_NAME=\"UpDownScaleDial\"", dialKind, 6, false },
        { "CompactDial", dial, " DEF_NAME=\"CompactDial\"", dialKind, 0, false },
        { "HorizontalPeakMeter", meter, " DEF_NAME=\"HorizontalPeakMeter\"", meterKind, 4, false },
        { "METER_TYPE wins", meter, " METER_TYPE=\"2\" DEF_NAME=\"VerticalMeter\"", meterKind, 2, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto w = reread (c.make, c.attributes);
        EXPECT_EQ (c.kindOf (*w), c.expected);
        EXPECT_EQ (w->sendUnchanged, c.sendUnchanged);
    }
}

TEST (XWidgetElement, ConsoleKindNamesGoOnlyIntoOlderPanelsAndAreNotCopied)
{
    XWidgetScope scope;
    auto button = XmakeWidget<XControlButtonComponent> (112005);
    button->consoleKindName = "ToggleButton";
    button->onText = "On";

    EXPECT_FALSE (XattributesOf (*button).contains ("DEF_NAME"));
    // The leading space matters: without it the search would also match attributes whose names
    // merely end in NAME, such as BUTTON_IMG_NAME.
    EXPECT_FALSE (XattributesOf (*button).contains (" NAME="));
    // In the older layout NAME carries the button's onText.
    EXPECT_TRUE (XolderAttributesOf (*button).contains (" NAME=\"On\""));
    EXPECT_TRUE (XolderAttributesOf (*button).contains (" DEF_NAME=\"ToggleButton\""));

    auto copy = XmakeWidget<XControlButtonComponent> (112005);
    button->XobjectClone (copy.get(), true);
    // The copy is written in the older layout, where a kind name would show if it had one, so its
    // absence means that the clone did not take the name over.
    EXPECT_FALSE (XolderAttributesOf (*copy).contains ("DEF_NAME"));

    auto meter = XmakeWidget<XControlMeterComponent> (112003);
    meter->consoleKindName = "VerticalMeter";
    auto meterCopy = XmakeWidget<XControlMeterComponent> (112003);
    meter->XobjectClone (meterCopy.get(), true);
    // The source still writes its name after cloning, so the name is neither copied nor moved
    // away.
    EXPECT_TRUE (XolderAttributesOf (*meter).contains ("DEF_NAME"));
    EXPECT_FALSE (XolderAttributesOf (*meterCopy).contains ("DEF_NAME"));
}

TEST (XWidgetElement, NumbersFromAFileAreHeldToTheirFields)
{
    XWidgetScope scope;

    auto meter = XmakeWidget<XControlMeterComponent> (112003);
    // The LED count is clamped to 1 to 32: 40 becomes 32, while 0, -5 and the non-numeric "x" all
    // end at 1. One meter serves every row, and an out-of-range number still counts as a
    // successful load.
    for (auto [text, expected] : std::vector<std::pair<const char*, int>> { { "40", 32 }, { "32", 32 }, { "0", 1 }, { "-5", 1 }, { "x", 1 } })
    {
        SCOPED_TRACE (text);
        auto element = XelementWith (juce::String (" NUM_LED=\"") + text + "\"");
        ASSERT_TRUE (meter->XloadXMLAttribute (element.get()));
        EXPECT_EQ (meter->numLED, expected);
    }

    auto preset = XmakeWidget<XControlPresetButtonComponent> (112012);
    // The preset number is not clamped but wraps at 16 bits: 70000 - 65536 = 4464, and -1 becomes
    // 65535. Text after leading digits is ignored, so "12abc" gives 12.
    for (auto [text, expected] : std::vector<std::pair<const char*, int>> { { "70000", 4464 }, { "-1", 65535 }, { "12abc", 12 } })
    {
        SCOPED_TRACE (text);
        auto element = XelementWith (juce::String (" PRESET_ID=\"") + text + "\"");
        ASSERT_TRUE (preset->XloadXMLAttribute (element.get()));
        EXPECT_EQ ((int) preset->presetID, expected);
    }

    // The preset still holds 12 from the last row, so this shows that a missing PRESET_ID resets
    // the number to 1000 and does not keep the old one. That default is then written out like any
    // other value.
    auto fresh = XelementWith ("");
    ASSERT_TRUE (preset->XloadXMLAttribute (fresh.get()));
    EXPECT_EQ ((int) preset->presetID, 1000);
    EXPECT_TRUE (XattributesOf (*preset).endsWith (" PRESET_ID=\"1000\""));

    auto can = XmakeWidget<XControlCANButtonComponent> (113004);
    // The control number keeps its low 8 bits: 258 - 256 = 2.
    auto element = XelementWith (" CONTROL_ID=\"258\"");
    ASSERT_TRUE (can->XloadXMLAttribute (element.get()));
    EXPECT_EQ ((int) can->controlID, 2);
}

TEST (XWidgetElement, EveryTextIsEscapedSoTheElementIsWellFormed)
{
    XWidgetScope scope;

    auto button = XmakeWidget<XControlButtonComponent> (112005);
    button->buttonType = 12;
    button->offText = button->onText = button->offImageName = button->onImageName = button->offColour = awkward;
    button->consoleKindName = awkward;

    auto dial = XmakeWidget<XControlDialComponent> (112000);
    dial->maxLabel = dial->minLabel = dial->optionLabel = dial->radioLabel = dial->knobColour = dial->railColour = awkward;
    dial->remap = true;
    dial->remapUnit = dial->consoleKindName = awkward;

    auto led = XmakeWidget<XControlLedComponent> (112006);
    led->ledColour = awkward;

    auto meter = XmakeWidget<XControlMeterComponent> (112003);
    meter->ledColour = meter->ledOffColour = meter->maxLabel = meter->minLabel = meter->consoleKindName = awkward;

    auto item = XmakeWidget<XControlDravoControlComponent> (113003);
    item->label = item->onText = item->offText = item->imageName = awkward;
    // Added straight to the array, so the text is one option and does not pass through the list
    // parser on the way in.
    item->optionNames.add (awkward);

    auto key = XmakeWidget<XControlMiniButtonComponent> (113000);
    key->label = awkward;

    auto preset = XmakeWidget<XControlPresetButtonComponent> (112012);
    preset->presetName = awkward;

    // The list type is spelled out because the pointers are of different classes, from which no
    // common type could be deduced. The unique_ptrs above keep ownership.
    for (XControlBaseComponent* w : std::initializer_list<XControlBaseComponent*> { button.get(), dial.get(), led.get(), meter.get(),
                                                                                  item.get(), key.get(), preset.get() })
    {
        SCOPED_TRACE ((int) w->objectID);
        juce::MemoryOutputStream out;
        ASSERT_TRUE (w->XupdateXML (&out, true, false, true));
        EXPECT_TRUE (XxmllintAccepts (out.toString()));

        // The ROOT wrapper gives the parser a single top-level element, and parseXML returns null
        // when the text cannot be parsed.
        auto parsed = juce::parseXML ("<ROOT>" + out.toString() + "</ROOT>");
        ASSERT_NE (parsed, nullptr);
    }

    // Read back, the texts are the originals.
    juce::MemoryOutputStream out;
    ASSERT_TRUE (item->XupdateXMLAttribute (&out, false, false));
    auto element = XelementWith (out.toString());
    auto again = XmakeWidget<XControlDravoControlComponent> (113003);
    ASSERT_TRUE (again->XloadXMLAttribute (element.get()));
    EXPECT_EQ (again->label, awkward);
    // Expecting an array of exactly one entry also shows that the quotes inside the text did not
    // split the option or get lost on the way back.
    EXPECT_EQ (again->optionNames, juce::StringArray (awkward));
}

// Hands the helper a function that writes one widget to a given stream and returns whether that
// succeeded. The widgets are captured by reference, so they have to outlive the helper's call.
TEST (XWidgetElement, AFailedWriteStopsEveryWidgetAtOnce)
{
    XWidgetScope scope;
    auto item = XmakeWidget<XControlDravoControlComponent> (113003);
    // The fields set here have attributes of their own, including the option list, so the write
    // passes through more than the base class's output.
    item->controllerID = 2;
    item->label = "L";
    item->controlType = 2;
    item->optionNames.add ("x");

    XexpectEveryFailedWriteStops ([&item] (juce::OutputStream& out) { return item->XupdateXMLAttribute (&out, false, false); });

    auto button = XmakeWidget<XControlButtonComponent> (112005);
    button->offText = "Off";
    button->reverse = true;
    button->repeatTime = 10;
    // Passing true as the last argument covers the older layout, while the wall control above is
    // written in the current one.
    XexpectEveryFailedWriteStops ([&button] (juce::OutputStream& out) { return button->XupdateXMLAttribute (&out, false, true); });
}
