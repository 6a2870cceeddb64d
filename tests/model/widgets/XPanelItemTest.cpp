#include "XWidgetTestSupport.h"

#include <base/parameters/XPropertyDataList.h>
#include <model/widgets/XControlCANControlComponent.h>
#include <model/widgets/XControlDravoControlComponent.h>
#include <model/widgets/XControlMiniControlComponent.h>

#include <gtest/gtest.h>


//==============================================================================
TEST (XDravoControl, LabelsOfUpToTenCharactersAreTakenCountingCodePointsOnce)
{
    XWidgetScope scope;
    XScriptedPrompt prompt;
    auto item = XmakeWidget<XControlDravoControlComponent> (113003);
    item->label = "Item 1";

    const auto ten = juce::String::fromUTF8 (u8"Zürich-Öst");
    ASSERT_EQ (ten.length(), 10);
    EXPECT_TRUE (XeditRow (*item, KPROP_LABEL_TEXT, ten));
    EXPECT_EQ (item->label, ten);
    EXPECT_TRUE (prompt.boxes.empty());

    EXPECT_FALSE (XeditRow (*item, KPROP_LABEL_TEXT, ten + "x"));
    EXPECT_FALSE (XeditRow (*item, KPROP_LABEL_TEXT, ""));
    EXPECT_EQ (item->label, ten);
    ASSERT_EQ (prompt.boxes.size(), 2u);
    EXPECT_EQ (prompt.boxes[0].message, "Number of characters in control object label is over display limit of : 10");
    EXPECT_EQ (prompt.boxes[1].messageRow, 474);
}

TEST (XDravoControl, SelectionListsAreTakenUpToSixtyFourSteps)
{
    XWidgetScope scope;
    XScriptedPrompt prompt;

    auto many = XmakeWidget<XControlDravoControlComponent> (113003);
    ASSERT_TRUE (many->XaddDSPParameter (XmakeWidgetBinding (6)));   // 0 to 64
    EXPECT_TRUE (XeditRow (*many, KPROP_WALL_CONTROL_TYPE, 5));
    EXPECT_EQ (many->controlType, 4);
    EXPECT_EQ (many->actionValue, -1);
    EXPECT_FALSE (XeditRow (*many, KPROP_WALL_CONTROL_TYPE, 5));

    auto tooMany = XmakeWidget<XControlDravoControlComponent> (113003);
    ASSERT_TRUE (tooMany->XaddDSPParameter (XmakeWidgetBinding (7)));   // 0 to 65
    EXPECT_FALSE (XeditRow (*tooMany, KPROP_WALL_CONTROL_TYPE, 5));
    EXPECT_EQ (tooMany->controlType, 0);
    ASSERT_EQ (prompt.boxes.size(), 1u);
    EXPECT_EQ (prompt.boxes[0].message, "Selection list has too many values. Max supported items : 64");

    // Without a step of its own and without a definition there is no list.
    auto unbound = XmakeWidget<XControlDravoControlComponent> (113003);
    unbound->uiMin = 0;
    unbound->uiMax = 10;
    unbound->uiStep = 0;
    EXPECT_FALSE (XeditRow (*unbound, KPROP_WALL_CONTROL_TYPE, 5));
}

TEST (XDravoControl, TypeChoicesSetTheActionValueAndTheSendFlag)
{
    XWidgetScope scope;
    auto item = XmakeWidget<XControlDravoControlComponent> (113003);
    ASSERT_TRUE (item->XaddDSPParameter (XmakeWidgetBinding (5)));   // -150 to 150

    EXPECT_FALSE (XeditRow (*item, KPROP_WALL_CONTROL_TYPE, 1));
    ASSERT_TRUE (XeditRow (*item, KPROP_WALL_CONTROL_TYPE, 3));
    EXPECT_EQ (item->actionValue, -150);
    EXPECT_TRUE (item->sendUnchanged);

    auto back = XmakeWidget<XControlDravoControlComponent> (113003);
    auto element = XelementWith (XattributesOf (*item));
    ASSERT_TRUE (back->XloadXMLAttribute (element.get()));
    EXPECT_TRUE (back->sendUnchanged);

    ASSERT_TRUE (XeditRow (*item, KPROP_WALL_CONTROL_TYPE, 4));
    EXPECT_EQ (item->actionValue, -1);
    EXPECT_FALSE (item->sendUnchanged);

    const auto list = XrowsOf (*item, true, false);
    EXPECT_TRUE (list.entries[KPROP_TIMEOUT].present);
    EXPECT_EQ ((int) list.entries[KPROP_TIMEOUT].value, 99);
    EXPECT_TRUE (list.entries[KPROP_UI_MAX_VALUE].present);
    EXPECT_FALSE (list.entries[KPROP_SHOW_VALUE_UNIT].present);

    EXPECT_TRUE (XeditRow (*item, KPROP_TIMEOUT, 99));
    EXPECT_EQ (item->sliderTimeout, 0);
    EXPECT_FALSE (XattributesOf (*item).contains ("SLIDER_TIMEOUT"));
    EXPECT_TRUE (XeditRow (*item, KPROP_TIMEOUT, -1));
    EXPECT_TRUE (XattributesOf (*item).contains (" SLIDER_TIMEOUT=\"-1\""));

    auto unbound = XmakeWidget<XControlDravoControlComponent> (113003);
    const auto bare = XrowsOf (*unbound, true, false);
    EXPECT_FALSE (bare.entries[KPROP_WALL_CONTROL_TYPE].present);
    EXPECT_FALSE (bare.entries[KPROP_ADVANCE_MODE_ONLY].present);
}

TEST (XDravoControl, ReverseIsANumberAndOptionNamesKeepTheirQuotes)
{
    XWidgetScope scope;

    struct Case { const char* text; int reverse; };
    for (const auto& c : { Case { "1", 1 }, Case { "TRUE", 0 }, Case { "257", 1 } })
    {
        SCOPED_TRACE (c.text);
        auto item = XmakeWidget<XControlDravoControlComponent> (113003);
        auto element = XelementWith (juce::String (" REVERSE=\"") + c.text + "\"");
        ASSERT_TRUE (item->XloadXMLAttribute (element.get()));
        EXPECT_EQ ((int) item->reverse, c.reverse);
    }

    auto item = XmakeWidget<XControlDravoControlComponent> (113003);
    auto element = XelementWith (" OPT_STR=\"Low,&apos;Mid, centre&apos;,High\"");
    ASSERT_TRUE (item->XloadXMLAttribute (element.get()));
    EXPECT_EQ (item->optionNames, juce::StringArray ({ "Low", "'Mid, centre'", "High" }));
    EXPECT_TRUE (XattributesOf (*item).endsWith (" OPT_STR=\"Low,&apos;Mid, centre&apos;,High\""));

    // A generic item names its values from its own options; the index divides by the step.
    item->controlKind = 3;
    item->uiMin = 0;
    item->uiMax = 40;
    item->uiStep = 10;
    EXPECT_EQ (item->XgetDSPDisplayStirngFromDisplayRawValue (20), "High");
    EXPECT_EQ (item->XgetDSPDisplayStirngFromDisplayRawValue (29), "High");
    EXPECT_NE (item->XgetDSPDisplayStirngFromDisplayRawValue (30), "High");
    item->uiStep = 0;
    EXPECT_NE (item->XgetDSPDisplayStirngFromDisplayRawValue (20), "High");
}

TEST (XDravoControl, ImageDataWithoutItsCountLeavesTheBytes)
{
    XWidgetScope scope;
    auto item = XmakeWidget<XControlDravoControlComponent> (113003);
    item->imageData = juce::MemoryBlock ("abc", 3);

    auto noDot = XelementWith (" IMAGE_DATA=\"QUJD\"");
    ASSERT_TRUE (item->XloadXMLAttribute (noDot.get()));
    EXPECT_EQ (item->imageData, juce::MemoryBlock ("abc", 3));

    auto huge = XelementWith (" IMAGE_DATA=\"99999999999.AAAA\"");
    ASSERT_TRUE (item->XloadXMLAttribute (huge.get()));
    EXPECT_TRUE (item->imageData.isEmpty());
}

//==============================================================================
TEST (XMiniControl, KeysSwitchBetweenToggleAndActionAndShowTheirRows)
{
    XWidgetScope scope;
    auto key = XmakeWidget<XControlMiniButtonComponent> (113000);
    ASSERT_TRUE (key->XaddDSPParameter (XmakeWidgetBinding (5)));
    key->uiMin = -20;

    ASSERT_TRUE (XeditRow (*key, KPROP_ACT_AS_ACTION_BUTTON, "Act as action button"));
    EXPECT_TRUE (key->asAction);
    EXPECT_EQ (key->actionValue, -20);
    EXPECT_FALSE (XeditRow (*key, KPROP_ACT_AS_ACTION_BUTTON, "Act as action button"));

    const auto list = XrowsOf (*key, true, false);
    for (auto id : { KPROP_LABEL_TEXT, KPROP_INVERT, KPROP_ACT_AS_ACTION_BUTTON, KPROP_CONTROL_ACTION_VALUE })
        EXPECT_TRUE (list.entries[id].present) << (int) id;
    for (auto id : { KPROP_UI_MAX_VALUE, KPROP_UI_MIN_VALUE, KPROP_UI_STEP_SIZE, KPROP_SHOW_VALUE_UNIT })
        EXPECT_FALSE (list.entries[id].present) << (int) id;

    ASSERT_TRUE (XeditRow (*key, KPROP_ACT_AS_ACTION_BUTTON, "Act as toggle button"));
    EXPECT_FALSE (key->asAction);
    EXPECT_EQ (key->actionValue, -1);

    key->controllerID = 0;
    EXPECT_FALSE (XattributesOf (*key).contains ("CONTROLLER_ID"));
    EXPECT_FALSE (XattributesOf (*key).contains ("REVERSE"));
    EXPECT_TRUE (XeditRow (*key, KPROP_LABEL_TEXT, juce::String::repeatedString ("x", 40)));

    auto dial = XmakeWidget<XControlMiniDialComponent> (113001);
    dial->reverse = 1;
    EXPECT_FALSE (XattributesOf (*dial).contains ("REVERSE"));
    const auto dialRows = XrowsOf (*dial, true, false);
    EXPECT_TRUE (dialRows.entries[KPROP_LABEL_TEXT].present);
    EXPECT_FALSE (dialRows.entries[KPROP_ACT_AS_ACTION_BUTTON].present);
}

TEST (XMiniControl, CopiesKeepSlotLabelReverseAndBehaviourAndTheCompileSeesThem)
{
    XWidgetScope scope;
    auto key = XmakeWidget<XControlMiniButtonComponent> (113000);
    key->controllerID = 5;
    key->label = "Button 6";
    key->reverse = 1;
    key->asAction = true;

    auto copy = XmakeWidget<XControlMiniButtonComponent> (113000);
    key->XobjectClone (copy.get(), true);
    EXPECT_EQ (XattributesOf (*copy), XattributesOf (*key));

    XControlBaseComponent* asControl = copy.get();
    auto* settings = dynamic_cast<XControlMiniControlSettings*> (asControl);
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ ((int) settings->XgetControllerID(), 5);
    EXPECT_EQ ((int) settings->XgetReverseFlag(), 1);
}

TEST (XCANPanelControl, KeysAndDialsKeepTheirNumberAndOfferTheSameRows)
{
    XWidgetScope scope;
    auto key = XmakeWidget<XControlCANButtonComponent> (113004);
    auto dial = XmakeWidget<XControlCANDialComponent> (113005);
    key->controlID = 9;

    key->XobjectClone (dial.get(), true);
    EXPECT_EQ ((int) dial->controlID, 9);

    const auto keyRows = XrowsOf (*key, true, false);
    const auto dialRows = XrowsOf (*dial, true, false);
    for (int id = 0; id < KPROP_COUNT; ++id)
        EXPECT_EQ (keyRows.entries[id].present, dialRows.entries[id].present) << id;
    EXPECT_FALSE (keyRows.entries[KPROP_SHOW_VALUE_UNIT].present);
}
