// The schedule editor: its frame, the option boxes in local time, the
// calendar's carry, recurrences, sorting, renaming, deleting and adding by
// dropping presets.

#include "XSiteManagerListTestSupport.h"

#include <gui/sitemanager/XSchedulerEditor.h>
#include <gui/windows/XBaseTableComponent.h>

namespace
{
    // Column ids of the schedule table, counted from 1. The run from colYear (5) to colDelete (16)
    // has to stay unbroken and in the table's order, because shown walks it from colYear to
    // colEndMinute. Columns 3 and 4, the preset's number and name, are written as plain numbers
    // where a test needs them.
    enum { colName = 2, colYear = 5, colMonth, colDay, colHour, colMinute, colRecurring,
           colEndYear, colEndMonth, colEndDay, colEndHour, colEndMinute, colDelete };

    // Fixture that builds the schedule editor through the factory and works its option boxes as a
    // user would. choose picks an item and shown reads a row's boxes back as ids, so a test can
    // compare the whole row after a single change.
    struct XSchedulerEditorTest : public ::testing::Test
    {
        ~XSchedulerEditorTest() override
        {
            // The editor goes before the scope, which owns the container it shows.
            editor.reset();
        }

        XSchedulerEditor& makeEditor()
        {
            XEditorRegistration::XregisterClasses();
            editor.reset (dynamic_cast<XSchedulerEditor*> (XBaseObject::XcreateObject (220015, nullptr, dynamic_cast<XBaseObject*> (s.schedule.get()))));
            EXPECT_NE (editor, nullptr);
            // Drops need the editing state, so it is on for every test.
            editor->XsetEditingState (true);
            return *editor;
        }

        XComboBoxTableComponent* box (int row, int column)
        {
            // Null if the cell holds no option box. JUCE expects the column id first, then the
            // row.
            return dynamic_cast<XComboBoxTableComponent*> (editor->table.list.getCellComponent (column, row));
        }

        /** Picks the item of id in a box as a user would. */
        void choose (int row, int column, int id)
        {
            auto* cell = box (row, column);
            ASSERT_NE (cell, nullptr) << row << ", " << column;
            // Notifies synchronously, so the table has the new value before the messages are
            // pumped. JUCE sends nothing when the id is already the selected one, so choosing the
            // value a box shows has no effect.
            cell->comboBox.setSelectedId (id, juce::sendNotificationSync);
            XpumpListMessages();
        }

        /** The ids the start boxes, the recurrence and the end boxes of row show. */
        juce::String shown (int row)
        {
            juce::StringArray ids;

            for (int column = colYear; column <= colEndMinute; ++column)
            {
                auto* cell = box (row, column);
                // Hours, minutes and months appear one above their zero-based values, because JUCE
                // keeps id 0 for "nothing selected": 5 March 2024, 7:30 reads "2024 3 5 8 31". An
                // "x" marks a disabled box, "-" a cell without one, and 9999 is the id of "N/A".
                ids.add (cell == nullptr ? "-" : juce::String (cell->comboBox.getSelectedId())
                                                 + (cell->comboBox.isEnabled() ? "" : "x"));
            }

            return ids.joinIntoString (" ");
        }

        juce::String namesInRows()
        {
            juce::StringArray names;

            for (int r = 0; r < editor->table.getNumRows(); ++r)
                names.add (editor->table.XgetEntry (r)->compName);

            return names.joinIntoString (" ");
        }

        XSiteManagerListScope s;
        std::unique_ptr<XSchedulerEditor> editor;
    };

    juce::Time xLocal (int year, int month0, int day, int hour, int minute)
    {
        // The month counts from 0 and the final true means local time, the same reading the boxes
        // use, so the expected ids do not depend on the time zone of the machine.
        return juce::Time (year, month0, day, hour, minute, 0, 0, true);
    }
}

//==============================================================================
TEST_F (XSchedulerEditorTest, TheFrameHoldsSixteenColumnsAndLetsClicksThroughToTheEditor)
{
    auto& e = makeEditor();
    auto& t = e.table;

    EXPECT_TRUE (t.isVisible());
    EXPECT_EQ (t.description.getBounds(), juce::Rectangle<int> (0, 0, 1050, 60));
    EXPECT_EQ (t.description.getText(), "  - To add items into the schedule list, drag and drop preset from Component library on the left\n"
                                        "  - To change the schedule data/time, just modify the value in the option box\n"
                                        "  - To Delete an item, press the Delete button at the end of the row.");
    EXPECT_EQ (t.sortByOther.getButtonText(), "Sort by Date");
    EXPECT_EQ (t.sortByOther.getBounds(), juce::Rectangle<int> (100, 60, 100, 20));

    // Both flags start as true, so a false can only have been written by the call.
    bool self = true, children = true;
    t.getInterceptsMouseClicks (self, children);
    // The table itself lets clicks pass to the editor behind it, while its buttons and boxes still
    // receive theirs; the description lets everything pass.
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
    t.description.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    const int width = XexpectColumnsFitTheirHeadings (t.list,
        { "Items", "Schedule Name", "Preset ID", "Preset Name", "Year", "Month", "Day", "Hr", "Min",
          "Recurring Type", "End Year", "End Month", "End Day", "End Hr", "End Min", "Delete" },
        { 40, 100, 40, 100, 60, 60, 60, 60, 60, 100, 60, 60, 60, 60, 60, 40 }, 1050);
    EXPECT_EQ (t.XgetFrameWidth(), width);
    EXPECT_EQ (s.schedule->containerWidth, t.XgetFrameWidth());
    EXPECT_EQ (s.schedule->containerHeight, 400);
    EXPECT_EQ (t.getHeight(), 110);

    KavrelEditingPanelType kind = XEDITING_PANEL_SINGLE;
    juce::Array<XBaseObject*> editors;
    ASSERT_TRUE (s.schedule->XcreateObjectEditor (nullptr, kind, editors));
    std::unique_ptr<XBaseObject> built (editors[0]);
    // The request turned the kind from single to scheduler, the value it was not started with.
    EXPECT_EQ (kind, XEDITING_PANEL_SCHEDULER);
    EXPECT_NE (dynamic_cast<XSchedulerEditor*> (built.get()), nullptr);
}

TEST_F (XSchedulerEditorTest, TheBoxesShowTheStartInLocalTimeAndTheEndOnlyWhenRecurring)
{
    s.addSchedule ("Morning", xLocal (2024, 2, 5, 7, 30));
    s.addSchedule ("Ancient", xLocal (2010, 0, 1, 0, 0));
    makeEditor();

    // "Ancient" was added second but comes first, as the table starts sorted by name.
    EXPECT_EQ (namesInRows(), "Ancient Morning");
    EXPECT_EQ (shown (1), "2024 3 5 8 31 1 9999x 9999x 9999x 9999x 9999x");
    // A year before the list's first leaves the year box blank.
    EXPECT_EQ (shown (0), "0 1 1 1 1 1 9999x 9999x 9999x 9999x 9999x");

    juce::String text;
    EXPECT_TRUE (editor->table.XgetCellText (1, 3, text));
    // The preset number is shown one higher than it is stored: preset 4, named "Night", reads 5.
    EXPECT_EQ (text, "5");
    EXPECT_TRUE (editor->table.XgetCellText (1, 4, text));
    EXPECT_EQ (text, "Night");

    // Choosing a year moves the start into the list's range.
    choose (0, colYear, 2030);
    // Only the year changes; month, day, hour and minute keep their values.
    EXPECT_EQ (shown (0), "2030 1 1 1 1 1 9999x 9999x 9999x 9999x 9999x");
    // Sorting orders the table's rows but leaves the container's children in the order they were
    // added.
    EXPECT_EQ (s.schedule->children[1], editor->table.XgetEntry (0));
    EXPECT_EQ (juce::Time (editor->table.XgetEntry (0)->startTime).getYear(), 2030);
}

TEST_F (XSchedulerEditorTest, TheCalendarCarriesADayTheMonthLacks)
{
    struct Case { int year; int expectedDay; };
    // February has 28 days in 2023 and 29 in 2024, so day 31 runs over by 31 - 28 = 3 and 31 - 29
    // = 2 days into March.
    const Case cases[] = { { 2023, 3 }, { 2024, 2 } };     // 31 February: 3 March, 2 March in a leap year

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.year);
        // The editor goes first, so it never shows entries that clearing the container has
        // removed.
        editor.reset();
        s.schedule->XclearContainer();
        auto* entry = s.addSchedule ("Feb", xLocal (c.year, 1, 10, 12, 15));
        makeEditor();
        // Cleared after the editor is built, so that a true at the end can only come from the
        // choice.
        entry->modified = false;

        choose (0, colDay, 31);

        const juce::Time start (entry->startTime);
        EXPECT_EQ (start.getMonth(), 2);
        EXPECT_EQ (start.getDayOfMonth(), c.expectedDay);
        EXPECT_EQ (start.getSeconds(), 0);
        // The time of day survives the carry: 12:15 still reads 13 and 16.
        EXPECT_EQ (shown (0), juce::String (c.year) + " 3 " + juce::String (c.expectedDay) + " 13 16 1 9999x 9999x 9999x 9999x 9999x");
        EXPECT_TRUE (entry->modified);

        // The box holds the carried day: choosing 31 again reaches the table.
        choose (0, colDay, 31);
        EXPECT_EQ (juce::Time (entry->startTime).getMonth(), 2);
        EXPECT_EQ (juce::Time (entry->startTime).getDayOfMonth(), 31);
    }
}

TEST_F (XSchedulerEditorTest, RecurrenceOpensAndClosesTheEndBoxes)
{
    auto* entry = s.addSchedule ("Daily", xLocal (2025, 5, 1, 9, 0));
    makeEditor();

    // Id 2 is the daily recurrence and id 1 the single one.
    choose (0, colRecurring, 2);
    EXPECT_EQ (entry->recurrence, XSCHEDULE_DAILY);
    // The end starts out one day after the start: 24 x 60 x 60 x 1000 = 86400000 ms. The end boxes
    // are enabled and show 2 June at the same hour.
    EXPECT_EQ (entry->endTime, entry->startTime + 86400000);
    EXPECT_EQ (shown (0), "2025 6 1 10 1 2 2025 6 2 10 1");

    choose (0, colEndHour, 23);
    const auto end = entry->endTime;
    EXPECT_EQ (juce::Time (end).getHours(), 22);

    // "N/A" is refused by the box itself.
    choose (0, colEndHour, 9999);
    EXPECT_EQ (box (0, colEndHour)->comboBox.getSelectedId(), 23);
    EXPECT_EQ (entry->endTime, end);

    choose (0, colRecurring, 1);
    EXPECT_EQ (shown (0), "2025 6 1 10 1 1 9999x 9999x 9999x 9999x 9999x");
    EXPECT_EQ (entry->endTime, end);                    // the stored end stays
}

TEST_F (XSchedulerEditorTest, SortedByDateAStartChangeReordersTheRows)
{
    s.addSchedule ("A", xLocal (2025, 0, 1, 8, 0));
    s.addSchedule ("B", xLocal (2025, 0, 2, 8, 0));
    auto& e = makeEditor();

    e.table.sortByOther.triggerClick();
    XpumpListMessages();
    EXPECT_EQ (namesInRows(), "A B");
    // Moves A from 1 to 3 January, past B on the 2nd, so the rows swap and A is now row 1.
    choose (0, colDay, 3);
    EXPECT_EQ (namesInRows(), "B A");
    EXPECT_EQ (shown (1), "2025 1 3 9 1 1 9999x 9999x 9999x 9999x 9999x");

    e.table.sortByName.triggerClick();
    XpumpListMessages();
    // B moves to 1 January, ahead of A on the 3rd. By date it would come first, but by name it
    // stays in row 1.
    choose (1, colDay, 1);
    EXPECT_EQ (namesInRows(), "A B");       // by name nothing moves
}

TEST_F (XSchedulerEditorTest, RenamingRefusesAUsedNameButNotALongOne)
{
    s.addSchedule ("Alpha", xLocal (2025, 0, 1, 8, 0));
    s.addSchedule ("Beta", xLocal (2025, 0, 2, 8, 0));
    // The reference stays valid because the fixture keeps the editor until the test ends.
    auto& t = makeEditor().table;
    const juce::String forty = juce::String::repeatedString ("x", 40);

    struct Case { juce::String typed; const char* warning; bool accepted; };
    // Row 0 is "Alpha" throughout: its own name is no clash, and the only name that moves the row
    // comes last. Forty characters pass here, whereas the control list stops at 32.
    const Case cases[] = {
        { "Beta",   "Schedule name has already been used. Please select a different name.", false },
        { "",       "Component name cannot be empty. Please Retry.", false },
        { "a b",    "Name not valid. Cannot contain invalid char :  ", false },
        { "Alpha",  "", true },
        { forty,    "", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        auto text = c.typed;
        EXPECT_EQ (t.XupdateStringValue (0, colName, text), c.accepted);
        EXPECT_EQ (XtakeBoxTexts (s.presenter).joinIntoString ("|"), c.warning);
    }

    EXPECT_EQ (namesInRows(), "Beta " + forty);
}

TEST_F (XSchedulerEditorTest, DroppedPresetsBecomeNumberedEntries)
{
    auto& e = makeEditor();
    auto* night = s.project->presetContainer->XgetProjectPreset (4);
    ASSERT_NE (night, nullptr);

    EXPECT_TRUE (e.isInterestedInDragSource (XlistTestDrag (DRAG_TYPE_PRESET, night)));
    // The same preset under another drag type is refused, so it is the type that counts.
    EXPECT_FALSE (e.isInterestedInDragSource (XlistTestDrag (DRAG_TYPE_COMPONENTS, night)));

    const auto before = juce::Time::currentTimeMillis();
    e.itemDropped (XlistTestDrag (DRAG_TYPE_PRESET, night));
    // One preset may be scheduled more than once; the second entry just has to get a name of its
    // own.
    e.itemDropped (XlistTestDrag (DRAG_TYPE_PRESET, night));

    ASSERT_EQ (e.table.getNumRows(), 2);
    EXPECT_EQ (namesInRows(), "Schedule_1 " + dynamic_cast<XNamedComponent*> (s.schedule->children[1])->compName);
    EXPECT_NE (dynamic_cast<XNamedComponent*> (s.schedule->children[1])->compName, "Schedule_1");
    auto* entry = e.table.XgetEntry (0);
    EXPECT_EQ (entry->presetID, 4);
    EXPECT_EQ (entry->recurrence, XSCHEDULE_ONE_TIME);
    // The second of slack admits a start that was cut down to a full second.
    EXPECT_GE (entry->startTime, before - 1000);
    // A one-time entry has no span of its own, so its end equals its start.
    EXPECT_EQ (entry->endTime, entry->startTime);
    EXPECT_EQ (e.table.getHeight(), 2 * 22 + 110);

    XLogCapture log;
    EXPECT_FALSE (e.XdropOrPasteComponentToContainer (nullptr));
    EXPECT_TRUE (log.contains ("XSchedulerEditor::XdropOrPasteComponentToContainer: Null object or container"));
}

TEST_F (XSchedulerEditorTest, DeletingTheThirdRowAsksWithItsNumber)
{
    for (int i = 0; i < 3; ++i)
        s.addSchedule ("S" + juce::String (i), xLocal (2025, 0, 1 + i, 8, 0));

    auto& e = makeEditor();
    auto* button = dynamic_cast<XButtonTableComponent*> (e.table.list.getCellComponent (colDelete, 2));
    ASSERT_NE (button, nullptr);

    // No answer is queued, which counts as "No", so the question appears and all three rows stay.
    button->button.triggerClick();
    XpumpListMessages();
    // The question names the row counted from 1, so row 2 is item 3; the control list asks with
    // the entry's name instead.
    EXPECT_EQ (XtakeBoxTexts (s.presenter), juce::StringArray ("Removing Scheduler Item : 3\n\n\nDo you want to proceed?"));
    EXPECT_EQ (namesInRows(), "S0 S1 S2");

    s.presenter.answers.push_back ({ true, {} });
    // The row was kept, so the same button can be pressed again, this time with "Yes" waiting.
    button->button.triggerClick();
    XpumpListMessages();
    EXPECT_EQ (namesInRows(), "S0 S1");
    EXPECT_EQ (e.table.getHeight(), 2 * 22 + 110);
}
