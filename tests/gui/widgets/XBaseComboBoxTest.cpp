/*
 * Checks what combo boxes show and what they report to a property listener. Each test builds a
 * box, mostly through XsetUp, which gives it an id and hooks up the shared recording listener,
 * then loads options or a value and picks items through the inner juce::ComboBox. Reports gather
 * in the listener as pairs of property id and value. In a list loaded with XsetOptions, item 0 is
 * the placeholder, so an item index is one higher than the option's place in texts and ids.
 */
#include "../XWidgetTestSupport.h"

#include <gui/widgets/XBaseComboBox.h>

#include <base/utilities/XUtility.h>

#include <gtest/gtest.h>

namespace
{
    class XComboBoxTest  : public ::testing::Test
    {
    protected:
        /** The user picks item index in the open menu. */
        static void XchooseItem (XBaseComboBox& box, int itemIndex)
        {
            // A synchronous notification makes the pick act like a user's. JUCE sends none when
            // the item is already selected, so repeating a pick changes nothing.
            box.comboBox.setSelectedItemIndex (itemIndex, juce::sendNotificationSync);
            XpumpMessages();
        }

        void XsetUp (XBaseComboBox& box)
        {
            box.propertyId = 7;
            box.XaddPropertyListener (&listener);
            XpumpMessages();
        }

        // Keeps JUCE's GUI side running for the whole test. Boxes are locals of the test bodies,
        // so they are destroyed before it shuts down.
        juce::ScopedJuceInitialiser_GUI gui;
        XRecordingPropertyListener listener;
        // Runs parallel to ids: "Mid" at place 1 has id 20 and becomes item 2 in the box.
        const juce::StringArray texts { "Low", "Mid", "High" };
        const juce::Array<int> ids { 10, 20, 30 };
    };
}

TEST_F (XComboBoxTest, OptionsFollowPlaceholderAndSameListKeepsSelection)
{
    XStringComboBox box;
    XsetUp (box);
    box.XsetOptions (texts, ids);
    XpumpMessages();

    ASSERT_EQ (box.comboBox.getNumItems(), 4);
    EXPECT_EQ (box.comboBox.getItemText (0), "<-->");
    EXPECT_EQ (box.comboBox.getItemId (0), -2147483647);
    // isItemEnabled takes an item id, not an index, hence the placeholder's id here.
    EXPECT_FALSE (box.comboBox.isItemEnabled (-2147483647));
    EXPECT_EQ (box.comboBox.getItemId (3), 30);

    XchooseItem (box, 2);
    box.XsetOptions (texts, ids);
    XpumpMessages();
    EXPECT_EQ (box.comboBox.getSelectedItemIndex(), 2);
    EXPECT_EQ (box.rememberedIndex, 2);

    // The texts are unchanged and "Mid" still has id 20, but one differing id (31 for 30) makes
    // this a new list, so the selection falls back to the placeholder.
    box.XsetOptions (texts, { 10, 20, 31 });
    XpumpMessages();
    EXPECT_EQ (box.comboBox.getSelectedItemIndex(), 0);
    EXPECT_EQ (box.comboBox.getText(), "<-->");
    EXPECT_EQ (box.rememberedIndex, 0);
}

TEST_F (XComboBoxTest, ChoosingReportsOnceAndProgrammaticSelectionNever)
{
    XStringComboBox box;
    XsetUp (box);
    box.XsetOptions (texts, ids);
    XpumpMessages();

    XchooseItem (box, 2);
    // The second pick of the same item must not add a report, nor may the two setters below,
    // though they move the selection away from "Mid".
    XchooseItem (box, 2);
    juce::String value ("High");
    box.XsetValue (value);
    box.XsetMultipleDataValue();
    XpumpMessages();

    ASSERT_EQ (listener.reports.size(), 1u);
    EXPECT_EQ (listener.reports[0].first, 7);
    EXPECT_EQ (listener.reports[0].second.toString(), "Mid");
}

TEST_F (XComboBoxTest, MixedStateStillReportsTheCurrentValue)
{
    XStringComboBox box;
    XsetUp (box);
    box.XsetOptions (texts, ids);
    juce::String value ("Low");
    box.XsetValue (value);
    XpumpMessages();
    EXPECT_EQ (box.comboBox.getSelectedItemIndex(), 1);

    // With these two flags set, XsetValue shows the placeholder even though "Low" is in the list.
    box.multipleSelection = true;
    box.sameValue = false;
    box.XsetValue (value);
    XpumpMessages();
    EXPECT_EQ (box.comboBox.getSelectedItemIndex(), 0);

    // "Low" was the value before the mixed state. It is still reported, because the user has now
    // chosen it for the whole selection.
    XchooseItem (box, 1);
    ASSERT_EQ (listener.reports.size(), 1u);
    EXPECT_EQ (listener.reports[0].second.toString(), "Low");
}

TEST_F (XComboBoxTest, StringValueInAnotherCaseShowsPlaceholder)
{
    XStringComboBox box;
    XsetUp (box);
    box.XsetOptions (texts, ids);
    juce::String value ("mid");
    box.XsetValue (value);
    XpumpMessages();

    EXPECT_EQ (box.comboBox.getSelectedItemIndex(), 0);
    EXPECT_EQ (box.comboBox.getText(), "<-->");
    EXPECT_TRUE (listener.reports.empty());
}

TEST_F (XComboBoxTest, NumberBoxReportsTheOptionId)
{
    XNumberComboBox box;
    XsetUp (box);
    box.XsetOptions (texts, ids);
    XpumpMessages();

    // Item 3 is the third option, so the report carries the int 30 and not the text "High".
    XchooseItem (box, 3);
    ASSERT_EQ (listener.reports.size(), 1u);
    EXPECT_TRUE (listener.reports[0].second.isInt());
    EXPECT_EQ ((int) listener.reports[0].second, 30);
}

TEST_F (XComboBoxTest, BooleanBoxStartsFalseAndReportsChoices)
{
    XBooleanComboBox box;
    XsetUp (box);

    EXPECT_EQ (box.comboBox.getText(), "False");
    EXPECT_EQ (box.comboBox.getItemText (1), "True");
    EXPECT_EQ (box.comboBox.getItemId (2), 2);

    // The box starts on "False", so "True" is picked first; the pick of item 2 is then a real
    // change and is reported as well.
    XchooseItem (box, 1);
    XchooseItem (box, 2);

    ASSERT_EQ (listener.reports.size(), 2u);
    EXPECT_TRUE (listener.reports[0].second.isBool());
    EXPECT_TRUE ((bool) listener.reports[0].second);
    EXPECT_FALSE ((bool) listener.reports[1].second);
}

TEST_F (XComboBoxTest, ColourBoxHas140SwatchedItems)
{
    XColorComboBox box;
    XsetUp (box);

    // 140 colours plus the placeholder. Here an item's id equals its index, as the cases below
    // check for the first, second, third and last colour.
    ASSERT_EQ (box.comboBox.getNumItems(), 141);
    ASSERT_EQ (XColorComboBox::C_colourString.size(), 140);
    EXPECT_EQ (box.comboBox.getText(), "<-->");
    EXPECT_FALSE (box.comboBox.isItemEnabled (-2147483647));

    struct Case { int itemIndex; const char* name; juce::uint32 argb; };
    const Case cases[] = {
        { 1, "DEFAULT", 0xFF000000 }, { 2, "TransparentBlack", 0x00000000 },
        { 3, "AliceBlue", 0xFFF0F8FF }, { 140, "YellowGreen", 0xFF9ACD32 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (box.comboBox.getItemText (c.itemIndex), c.name);
        EXPECT_EQ (box.comboBox.getItemId (c.itemIndex), c.itemIndex);

        // juce::ComboBox has no getter for an item's image, so the swatch is found by walking the
        // root menu until the id matches.
        for (juce::PopupMenu::MenuItemIterator it (*box.comboBox.getRootMenu()); it.next();)
        {
            const auto& item = it.getItem();

            if (item.itemID != c.itemIndex)
                continue;

            auto* thumb = dynamic_cast<XColourThumb*> (item.image.get());
            ASSERT_NE (thumb, nullptr) << c.name;
            EXPECT_EQ (thumb->getFill().colour.getARGB(), c.argb) << c.name;
            EXPECT_EQ (thumb->getRectangle().getBoundingBox(), juce::Rectangle<float> (0, 0, 350, 150));
            EXPECT_TRUE (item.isEnabled);
        }
    }

    XchooseItem (box, 3);
    ASSERT_EQ (listener.reports.size(), 1u);
    EXPECT_EQ (listener.reports[0].second.toString(), "AliceBlue");
}

TEST_F (XComboBoxTest, EmptyOptionListHoldsOnlyThePlaceholder)
{
    XStringComboBox box;
    XsetUp (box);
    // Gives the box an option first, so that the empty list has something to remove.
    box.XsetOptions ({ "x" }, { 1 });
    box.XsetOptions ({}, {});
    XpumpMessages();

    ASSERT_EQ (box.comboBox.getNumItems(), 1);
    XchooseItem (box, 0);
    EXPECT_TRUE (listener.reports.empty());
}

TEST_F (XComboBoxTest, EnableSetsBackgroundAndGeometryIsApplied)
{
    XNumberComboBox box;
    box.XsetEnable (false);
    EXPECT_FALSE (box.comboBox.isEnabled());
    EXPECT_EQ (box.comboBox.findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xFF9A9A9A));
    box.XsetEnable (true);
    EXPECT_EQ (box.comboBox.findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xFFEDEDED));

    // XsetPosition moves the box from (5, 6) to (1, 2) and must keep the 70 by 20 size set here.
    box.XsetSizeAndPosition (5, 6, 70, 20);
    box.XsetPosition (1, 2);
    EXPECT_EQ (box.comboBox.getBounds(), juce::Rectangle<int> (1, 2, 70, 20));
}
