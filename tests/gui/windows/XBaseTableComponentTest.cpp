#include "../XWidgetTestSupport.h"

#include <gui/windows/XBaseTableComponent.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
    /** A screen that answers with a set verdict and records what it was asked. */
    struct XScriptedScreen  : public XBaseTableScreen
    {
        bool XupdateStringValue (int row, int column, juce::String& text) override
        {
            texts.push_back (text);
            lastCell = { row, column };

            if (accept && rewriteTo.isNotEmpty())
                text = rewriteTo;

            return accept;
        }

        bool XupdateComboBoxValue (int row, int column, int id) override
        {
            ids.push_back (id);
            lastCell = { row, column };
            return accept;
        }

        bool XperformAction (int row, int column, KavrelTableAction action) override
        {
            actions.push_back (action);
            lastCell = { row, column };
            return false;
        }

        bool accept = true;
        juce::String rewriteTo;
        juce::Point<int> lastCell;
        std::vector<juce::String> texts;
        std::vector<int> ids;
        std::vector<KavrelTableAction> actions;
    };

    class XTableCellTest  : public ::testing::Test
    {
    protected:
        static void XchooseId (XComboBoxTableComponent& cell, int id)
        {
            cell.comboBox.setSelectedId (id, juce::sendNotificationSync);
            XpumpMessages();
        }

        static void XsetUpCombo (XComboBoxTableComponent& cell)
        {
            juce::String texts[] = { "Daily", "", "Weekly", "Zero", "N/A" };
            int ids[] = { 1, 2, 3, 0, 9999 };
            cell.XsetOptions (texts, ids, 5);
            cell.lastAcceptedId = 1;
            cell.comboBox.setSelectedId (1, juce::dontSendNotification);
            XpumpMessages();
        }

        juce::ScopedJuceInitialiser_GUI gui;
    };
}

TEST_F (XTableCellTest, SetOptionsSkipsIdZeroAndEmptyTexts)
{
    XComboBoxTableComponent cell (0, 1, nullptr);
    XsetUpCombo (cell);

    ASSERT_EQ (cell.comboBox.getNumItems(), 3);
    EXPECT_EQ (cell.comboBox.getItemText (0), "Daily");
    EXPECT_EQ (cell.comboBox.getItemText (1), "Weekly");
    EXPECT_EQ (cell.comboBox.getItemId (2), 9999);
}

TEST_F (XTableCellTest, ComboChoicesAreAcceptedOrRolledBack)
{
    struct Case { bool withScreen, accept; int chosen, expectedId; size_t reports; };
    const Case cases[] = {
        { true,  true,  3,    3, 1 },
        { true,  false, 3,    1, 1 },
        { true,  true,  1,    1, 0 },   // the last accepted id again
        { true,  true,  9999, 1, 0 },   // "N/A"
        { false, true,  9999, 1, 0 },
        { false, true,  3,    3, 0 },
    };

    for (const auto& c : cases)
    {
        XScriptedScreen screen;
        screen.accept = c.accept;
        XComboBoxTableComponent cell (4, 2, c.withScreen ? &screen : nullptr);
        XsetUpCombo (cell);

        XchooseId (cell, c.chosen);

        EXPECT_EQ (cell.comboBox.getSelectedId(), c.expectedId) << c.chosen;
        EXPECT_EQ (cell.lastAcceptedId, c.expectedId) << c.chosen;
        ASSERT_EQ (screen.ids.size(), c.reports) << c.chosen;

        if (c.reports > 0)
        {
            EXPECT_EQ (screen.ids[0], c.chosen);
            EXPECT_EQ (screen.lastCell, juce::Point<int> (4, 2));
        }
    }
}

TEST_F (XTableCellTest, BaseScreenRefusesEveryEdit)
{
    XBaseTableScreen screen;
    XComboBoxTableComponent combo (0, 0, &screen);
    XsetUpCombo (combo);
    XchooseId (combo, 3);
    EXPECT_EQ (combo.comboBox.getSelectedId(), 1);

    XTextEditorTableComponent text (0, 1, &screen);
    text.lastAcceptedText = "before";
    text.editor.setText ("after", false);
    text.textEditorReturnKeyPressed (text.editor);
    EXPECT_EQ (text.editor.getText(), "before");
}

TEST_F (XTableCellTest, TextCommitsEscapeAndRewrite)
{
    XScriptedScreen screen;
    XTextEditorTableComponent cell (2, 5, &screen);
    cell.lastAcceptedText = "old";
    cell.editor.setText ("old", false);
    EXPECT_EQ (cell.editor.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0x00000000));

    cell.editor.setText ("typed", false);
    cell.textEditorEscapeKeyPressed (cell.editor);
    EXPECT_EQ (cell.editor.getText(), "old");
    EXPECT_TRUE (screen.texts.empty());
    cell.textEditorFocusLost (cell.editor);

    cell.editor.setText ("new", false);
    cell.textEditorReturnKeyPressed (cell.editor);
    cell.textEditorFocusLost (cell.editor);

    screen.rewriteTo = "NEW";
    cell.textEditorReturnKeyPressed (cell.editor);
    EXPECT_EQ (cell.lastAcceptedText, "NEW");
    EXPECT_EQ (cell.editor.getText(), "new");

    ASSERT_EQ (screen.texts.size(), 4u);
    EXPECT_EQ (screen.texts[0], "old");
    EXPECT_EQ (screen.texts[1], "new");
    EXPECT_EQ (screen.texts[2], "new");
    EXPECT_EQ (screen.lastCell, juce::Point<int> (2, 5));
}

TEST_F (XTableCellTest, ButtonReportsItsActionOnlyWithAScreen)
{
    XScriptedScreen screen;
    XButtonTableComponent cell (3, 7, &screen, "Delete", TABLE_ACTION_DELETE);
    XButtonTableComponent orphan (3, 7, nullptr, "Edit", TABLE_ACTION_EDIT);

    cell.button.triggerClick();
    orphan.button.triggerClick();
    XpumpMessages();

    ASSERT_EQ (screen.actions.size(), 1u);
    EXPECT_EQ (screen.actions[0], TABLE_ACTION_DELETE);
    EXPECT_EQ (screen.lastCell, juce::Point<int> (3, 7));
    EXPECT_EQ (cell.button.getButtonText(), "Delete");
}

TEST_F (XTableCellTest, ControlIsInsetAndGridLinesAreDrawn)
{
    XTextEditorTableComponent cell (0, 0, nullptr);
    cell.setBounds (0, 0, 50, 20);
    EXPECT_EQ (cell.editor.getBounds(), juce::Rectangle<int> (2, 2, 46, 16));
    EXPECT_TRUE (cell.editor.isVisible());

    juce::Image image (juce::Image::ARGB, 51, 21, true);
    {
        juce::Graphics g (image);
        cell.XBaseTableComponent::paint (g);
    }

    EXPECT_GT (image.getPixelAt (25, 20).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (50, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (25, 10).getAlpha(), 0);
}

TEST_F (XTableCellTest, ACellTheAcceptingScreenRefreshedKeepsWhatTheScreenWrote)
{
    // A sorted table refreshes its cells while it accepts an edit: the row
    // moved and the cell now shows another entry.
    struct XRefreshingScreen : public XBaseTableScreen
    {
        bool XupdateStringValue (int, int, juce::String&) override
        {
            text->lastAcceptedText = "other";
            text->editor.setText ("other", false);
            return true;
        }

        bool XupdateComboBoxValue (int, int, int) override
        {
            combo->lastAcceptedId = 1;
            combo->comboBox.setSelectedId (1, juce::dontSendNotification);
            return true;
        }

        XTextEditorTableComponent* text = nullptr;
        XComboBoxTableComponent* combo = nullptr;
    } screen;

    XTextEditorTableComponent text (0, 2, &screen);
    XComboBoxTableComponent combo (0, 5, &screen);
    screen.text = &text;
    screen.combo = &combo;
    XsetUpCombo (combo);

    text.editor.setText ("typed", false);
    text.textEditorReturnKeyPressed (text.editor);
    EXPECT_EQ (text.lastAcceptedText, "other");
    EXPECT_EQ (text.editor.getText(), "other");

    // The screen showed 1 for the choice of 3: choosing 3 again later is a change.
    XchooseId (combo, 3);
    EXPECT_EQ (combo.lastAcceptedId, 1);
    EXPECT_EQ (combo.comboBox.getSelectedId(), 1);
}

TEST_F (XTableCellTest, AFocusLossDuringARefusalCommitsNothingMore)
{
    // A refusing screen shows a modal warning, which takes the focus from the cell.
    struct XWarningScreen : public XBaseTableScreen
    {
        bool XupdateStringValue (int, int, juce::String&) override
        {
            ++asked;
            cell->textEditorFocusLost (cell->editor);
            return false;
        }

        XTextEditorTableComponent* cell = nullptr;
        int asked = 0;
    } screen;

    XTextEditorTableComponent cell (1, 2, &screen);
    screen.cell = &cell;
    cell.lastAcceptedText = "kept";
    cell.editor.setText ("bad name", false);
    cell.textEditorReturnKeyPressed (cell.editor);

    EXPECT_EQ (screen.asked, 1);
    EXPECT_EQ (cell.editor.getText(), "kept");
}
