// The site manager's third-party control list editor: its frame and sizes,
// what each cell shows, adding by dropping widgets, renaming in the cell,
// deleting, sorting, and the factory that builds it.

#include "XSiteManagerListTestSupport.h"

#include <gui/sitemanager/XListEditorFrame.h>
#include <gui/sitemanager/XSM3rdPartyControlEditor.h>
#include <gui/windows/XBaseTableComponent.h>

namespace
{
    /** A control widget bound to one DSP parameter, of a control kind. */
    struct XListTestControl : public XControlBaseComponent
    {
    };

    // Fixture that builds the editor through the object factory on the scope's third-party
    // container and fakes the widgets a user would drag out of a device panel. Tests fill the
    // container with s.addEntry or with drop, then read the table back through cell and
    // namesInRows. Entries added before makeEditor are listed from the start, so a test that needs
    // rows at once adds them first and builds second.
    struct XSM3rdPartyControlEditorTest : public ::testing::Test
    {
        XSM3rdPartyControlEditorTest()
        {
            // What sets the two kinds apart for the editor is PELMOR_ONLY: the drop test expects a
            // Dial to be taken and a Pelmor Fader to be refused, with its NAME in the warning.
            dial = makeDefinition ("<DEFINITION ID=\"116001\" NAME=\"Dial\"/>");
            pelmorDial = makeDefinition ("<DEFINITION ID=\"116002\" NAME=\"Pelmor Fader\" PELMOR_ONLY=\"TRUE\"/>");
            // PRECISION 2 is what the drop test looks for in an entry made from a widget bound to
            // this parameter; a widget without a parameter definition gives an entry of precision
            // 0.
            auto xml = juce::parseXML ("<PARAMETER ID=\"7\" NAME=\"Level\" PRECISION=\"2\" D_MAX=\"100\" D_MIN=\"-100\"/>");
            level.XloadXML (xml.get());
        }

        ~XSM3rdPartyControlEditorTest() override
        {
            // Unwinds from the outside in: the editor goes first, then the views, then the
            // controls those views were built on. The definitions the controls point to are
            // members, so they are destroyed only after this body has run.
            editor.reset();
            views.clear();
            controls.clear();
        }

        static std::unique_ptr<XControlDefinition> makeDefinition (const char* text)
        {
            auto definition = std::make_unique<XControlDefinition>();
            // parseXML returns null for malformed text, so callers have to pass one well-formed
            // element.
            auto xml = juce::parseXML (text);
            definition->XloadXML (xml.get());
            return definition;
        }

        XSM3rdPartyControlEditor& makeEditor()
        {
            // The factory looks the editor class up by its id, 220014, so the classes must be
            // registered before XcreateObject is called.
            XEditorRegistration::XregisterClasses();
            auto* made = XBaseObject::XcreateObject (220014, nullptr, dynamic_cast<XBaseObject*> (s.thirdParty.get()));
            // The fixture takes ownership here. An editor left from an earlier call is destroyed
            // only after the new one has been built on the same container.
            editor.reset (dynamic_cast<XSM3rdPartyControlEditor*> (made));
            EXPECT_NE (editor, nullptr);
            // Outside the editing state the editor ignores drops, so it is switched on for every
            // test; the drop test switches it off again to check just that.
            editor->XsetEditingState (true);
            return *editor;
        }

        /** A view on a control bound to a parameter of device, module type type. */
        XBaseObject* addView (XControlDefinition* kind, XListTestDevice* device, int module, int type, int channel, int param,
                              XParameterDefinition* parameter = nullptr)
        {
            // The fixture's arrays own both the control and the view, so the returned pointer
            // stays valid until the test ends and callers never delete it.
            auto* control = controls.add (new XListTestControl());
            control->definition = kind;
            control->parameterDefinition = parameter;
            auto* id = new XDSPKavrelParameterID();
            // Module, channel and parameter end up in the name of the dropped entry. Module 3 of
            // Hall, channel 1, parameter 7 becomes "Gain_P7_2": channels count from 0 here and
            // from 1 in the name. The type decides whether the parameter may be listed at all: the
            // tests pass 3 for controls and 1 for a meter.
            XSiteManagerListScope::describe (*id, device, module, type, channel, 0, param);
            control->parameterIDs.add (id);
            return views.add (new XGUISizableComponent (control));
        }

        void drop (juce::Array<XBaseObject*, juce::DummyCriticalSection, 0> dragged)
        {
            // The drag details carry only the address of the array, which dies with this call, so
            // the drop has to be handled completely before itemDropped returns.
            editor->itemDropped (XlistTestDrag (DRAG_TYPE_COMPONENTS, &dragged));
        }

        // Drops the success flag of XgetCellText, so tests of a refused row or column call the
        // table directly instead.
        juce::String cell (int row, int column)
        {
            juce::String text;
            editor->table.XgetCellText (row, column, text);
            return text;
        }

        juce::String namesInRows()
        {
            juce::StringArray names;

            for (int r = 0; r < editor->table.getNumRows(); ++r)
                names.add (cell (r, 2));

            // A space is a clear separator because the editor refuses names that contain one.
            return names.joinIntoString (" ");
        }

        XTextEditorTableComponent* nameCell (int row)
        {
            // JUCE takes the column id before the row, the reverse of this fixture's helpers. The
            // result is null when the cell has no text editor. Look the cell up afresh after each
            // change, as the list may replace or reuse its components when it updates.
            return dynamic_cast<XTextEditorTableComponent*> (editor->table.list.getCellComponent (2, row));
        }

        /** Types text over the name of row and presses Return, as a user would. */
        void typeName (int row, const juce::String& text)
        {
            auto* cellEditor = nameCell (row);
            // A fatal assertion leaves only this helper, not the test that called it, and it needs
            // a function that returns void.
            ASSERT_NE (cellEditor, nullptr);
            // Sets the text without a change notification, so that the Return key alone commits
            // the name.
            cellEditor->editor.setText (text, false);
            cellEditor->editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            // Lets whatever the commit has queued run, so the caller sees the rows in their final
            // order.
            XpumpListMessages();
        }

        // Declared first and so destroyed last: the editor works on this scope's container, and
        // the parameter ids are described from its devices.
        XSiteManagerListScope s;
        std::unique_ptr<XControlDefinition> dial, pelmorDial;
        XParameterDefinition level;
        juce::OwnedArray<XListTestControl> controls;
        juce::OwnedArray<XGUISizableComponent> views;
        std::unique_ptr<XSM3rdPartyControlEditor> editor;
    };
}

//==============================================================================
TEST_F (XSM3rdPartyControlEditorTest, TheFrameHoldsTheDescriptionSortButtonsAndTenColumns)
{
    auto& e = makeEditor();
    auto& t = e.table;

    EXPECT_TRUE (t.isVisible());
    EXPECT_EQ (t.getParentComponent(), &e);
    // The description reaches down to 80, where the list starts, and the sort buttons at 60 to 80
    // lie over its lowest strip.
    EXPECT_EQ (t.description.getBounds(), juce::Rectangle<int> (0, 0, 950, 80));
    EXPECT_EQ (t.description.getText(), "  - To add items into the list, drag and drop control component from device control panel into this list.\n"
                                        "  - To change the 3rd party control object name, just click on the name and type over it.\n"
                                        "  - To Delete an item, press the Delete button at the end of the row.");
    EXPECT_EQ (t.sortByName.getBounds(), juce::Rectangle<int> (0, 60, 100, 20));
    EXPECT_EQ (t.sortByOther.getBounds(), juce::Rectangle<int> (100, 60, 100, 20));
    EXPECT_EQ (t.sortByName.getButtonText(), "Sort by Name");
    EXPECT_EQ (t.sortByOther.getButtonText(), "Sort by Device");
    // Grey marks the sort order in force and light grey the other one, so a new editor starts out
    // sorted by name.
    EXPECT_EQ (t.sortByName.findColour (juce::TextButton::buttonColourId), juce::Colours::grey);
    EXPECT_EQ (t.sortByOther.findColour (juce::TextButton::buttonColourId), juce::Colours::lightgrey);

    const int width = XexpectColumnsFitTheirHeadings (t.list,
        { "Items", "3rd Party Control Name", "Device", "Module", "In Ch.", "Ch./Band",
          "Parameter", "Parameter Range", "Data Range", "Delete" },
        { 40, 170, 150, 150, 60, 60, 60, 100, 100, 40 }, 950);

    // An empty list: a 110 px screen in a container kept at the minimum height.
    EXPECT_EQ (t.getBounds(), juce::Rectangle<int> (0, 0, width, 110));
    // The container takes the table's width but not its height of 110: it stops at 400, and the
    // editor follows the container rather than the table.
    EXPECT_EQ (s.thirdParty->containerWidth, width);
    EXPECT_EQ (s.thirdParty->containerHeight, 400);
    EXPECT_EQ (e.getWidth(), width);
    EXPECT_EQ (e.getHeight(), 400);
    EXPECT_EQ (e.viewHeight, 400);
    EXPECT_EQ (e.XgetListContainer(), s.thirdParty.get());
}

TEST_F (XSM3rdPartyControlEditorTest, OnAnotherContainerOrOutsideAProjectTheTableStaysHidden)
{
    XEditorRegistration::XregisterClasses();
    // Of the right class but created without a parent, so it belongs to no project; the schedule
    // in the loop below is the opposite case, in a project but of the wrong class.
    std::unique_ptr<XProjectThirdPartyControlContainer> loose (
        dynamic_cast<XProjectThirdPartyControlContainer*> (XBaseObject::XcreateObject (130016, nullptr, nullptr)));

    for (auto* shown : { dynamic_cast<XBaseObject*> (s.schedule.get()), dynamic_cast<XBaseObject*> (loose.get()) })
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (220014, nullptr, shown));
        auto* e = dynamic_cast<XSM3rdPartyControlEditor*> (made.get());
        ASSERT_NE (e, nullptr);
        EXPECT_FALSE (e->table.isVisible());
        EXPECT_EQ (e->table.getNumRows(), 0);
        // The table is not merely invisible: it was never added to the editor as a child.
        EXPECT_EQ (e->table.getParentComponent(), nullptr);
    }

    // The container's own editor request builds it too.
    KavrelEditingPanelType kind = XEDITING_PANEL_PAGES;
    // The array hands out plain pointers, so the test takes over the built editor in a unique_ptr
    // below. The panel kind starts as another value, which proves that the call sets it.
    juce::Array<XBaseObject*> editors;
    ASSERT_TRUE (s.thirdParty->XcreateObjectEditor (nullptr, kind, editors));
    EXPECT_EQ (kind, XEDITING_PANEL_SINGLE);
    ASSERT_EQ (editors.size(), 1);
    std::unique_ptr<XBaseObject> built (editors[0]);
    EXPECT_NE (dynamic_cast<XSM3rdPartyControlEditor*> (built.get()), nullptr);
    EXPECT_EQ (built->objectID, 220014u);
}

TEST_F (XSM3rdPartyControlEditorTest, EachCellShowsItsPartOfTheParameter)
{
    // Added out of alphabetical order on purpose of the check below: row 0 is "Delay_P2_256",
    // since the table starts sorted by name.
    s.addEntry ("Gain_P7_2", s.hall, 3, 1, 7);
    s.addEntry ("Delay_P2_256", s.foyer, 7, 255, 2);
    s.addEntry ("Orphan", nullptr, 9, 0, 1);
    auto& e = makeEditor();

    struct Case { int row, column; const char* text; };
    // Stored channels count from 0, so channel 1 reads "2" under "In Ch.", while 255 stands for no
    // channel and reads "N/A". The data range is the parameter range in tenths: -10.5dB gives -105
    // and 10dB gives 100.
    const Case cases[] = {
        { 0, 1, "1" }, { 0, 2, "Delay_P2_256" }, { 0, 3, "Foyer" }, { 0, 4, "Delay" }, { 0, 5, "N/A" }, { 0, 6, "1" },
        { 0, 7, "P2" }, { 0, 8, "-10.5dB : 10dB" }, { 0, 9, "-105 : 100" },
        { 1, 1, "2" }, { 1, 2, "Gain_P7_2" }, { 1, 3, "Hall" }, { 1, 5, "2" },
        // A device the project does not hold: no names, and zeros for the ranges.
        { 2, 2, "Orphan" }, { 2, 3, "" }, { 2, 4, "" }, { 2, 7, "" }, { 2, 8, "0 : 0" }, { 2, 9, "0 : 0" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (cell (c.row, c.column), c.text) << c.row << ", " << c.column;

    XLogCapture log;
    juce::String text;
    // Row 3 is one past the last of three rows. Column 10 exists but holds the Delete button, so
    // it has no text to give and is refused as well.
    EXPECT_FALSE (e.table.XgetCellText (3, 1, text));
    EXPECT_FALSE (e.table.XgetCellText (0, 10, text));
    EXPECT_TRUE (log.contains ("XSM3rdPartyControlTable::paintCell: Invalid row number"));
    EXPECT_TRUE (log.contains ("XSM3rdPartyControlTable::paintCell: Invalid Column ID"));
    EXPECT_EQ (e.table.refreshComponentForCell (3, 2, false, nullptr), nullptr);
    EXPECT_TRUE (log.contains ("XSM3rdPartyControlTable::refreshComponentForCell: Invalid row number"));

    // Sizes follow the rows: 3 x 22 + 110.
    const int width = e.table.XgetFrameWidth();
    EXPECT_EQ (e.table.getBounds(), juce::Rectangle<int> (0, 0, width, 176));
    // The list gets what the 80 px above it leave over: 176 - 80 = 96, which is 66 for three rows
    // and 30 for the header and the outline.
    EXPECT_EQ (e.table.list.getBounds(), juce::Rectangle<int> (0, 80, width, 96));
    EXPECT_EQ (s.thirdParty->containerHeight, 400);
}

TEST_F (XSM3rdPartyControlEditorTest, RowsAreZebraStripedWithGreyGridLines)
{
    for (int i = 0; i < 3; ++i)
        s.addEntry ("E" + juce::String (i), s.hall, 3, i, 7);

    auto& e = makeEditor();
    // Row 2 would have the plain background of an even row, so its light blue can come only from
    // the selection.
    e.table.list.selectRow (2);
    e.setBounds (0, 0, e.table.XgetFrameWidth(), 400);
    auto image = XpaintListComponent (e.table);

    // Rows start below the 80 px offset and the list's 28 px header.
    const int header = e.table.list.getHeader().getHeight();
    // Gives the vertical middle of a row. With the 28 px header, row 1 lies at 80 + 1 + 28 + 22 +
    // 11 = 142.
    auto rowY = [&] (int row) { return 80 + 1 + header + row * 22 + 11; };
    const int x = 15;   // inside "Items", clear of its centred digit

    EXPECT_EQ (image.getPixelAt (x, rowY (1)), juce::Colour (0xFFEEEEEE));
    EXPECT_EQ (image.getPixelAt (x, rowY (2)), juce::Colours::lightblue);
    EXPECT_NE (image.getPixelAt (x, rowY (0)), juce::Colour (0xFFEEEEEE));
    EXPECT_NE (image.getPixelAt (x, rowY (0)), juce::Colours::lightblue);

    // The right edge of "Items" (at least 40 px wide, after the 1 px outline):
    // a grey line on the cell's edge, of which the cell keeps the inner half.
    const int items = e.table.list.getHeader().getColumnWidth (1);
    const auto edge = image.getPixelAt (1 + items - 1, rowY (1));
    // Halfway between 0xEE (238) and grey (128) is 183; the tolerance of 2 below allows for
    // rounding when the line is blended.
    const auto half = juce::Colour (0xFFEEEEEE).interpolatedWith (juce::Colours::grey, 0.5f);
    EXPECT_NEAR (edge.getRed(), half.getRed(), 2);
    EXPECT_EQ (edge.getRed(), edge.getGreen());
    EXPECT_EQ (edge.getRed(), edge.getBlue());
    // One pixel further in the plain stripe colour is back, so the grid line does not spread into
    // the cell.
    EXPECT_EQ (image.getPixelAt (1 + items - 2, rowY (1)), juce::Colour (0xFFEEEEEE));
    EXPECT_EQ (image.getPixelAt (0, 0), XGUIConstant::C_editorColour);     // the description's background
}

TEST_F (XSM3rdPartyControlEditorTest, DroppedWidgetsBecomeEntriesAndTheRestIsNamedInOneWarning)
{
    auto& e = makeEditor();
    // No dragged object is needed here: the drag type and the editing state decide whether the
    // editor is interested.
    EXPECT_TRUE (e.isInterestedInDragSource (XlistTestDrag (DRAG_TYPE_COMPONENTS, nullptr)));
    EXPECT_FALSE (e.isInterestedInDragSource (XlistTestDrag (DRAG_TYPE_PRESET, nullptr)));

    // Three widgets in one drop: one with a parameter definition, one without and on channel 255,
    // and one of a kind this panel refuses. The refused one must not keep the other two out.
    auto* gain = addView (dial.get(), s.hall, 3, 3, 1, 7, &level);
    auto* delay = addView (dial.get(), s.foyer, 7, 3, 255, 2);
    auto* pelmor = addView (pelmorDial.get(), s.hall, 4, 3, 0, 1);
    drop ({ gain, delay, pelmor });

    EXPECT_EQ (namesInRows(), "Delay_P2_256 Gain_P7_2");
    auto* entry = e.table.XgetEntry (1);
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->precision, 2);
    // The delay widget was bound to no parameter definition, which leaves the precision at 0.
    EXPECT_EQ (e.table.XgetEntry (0)->precision, 0);
    EXPECT_EQ (entry->owner, dynamic_cast<XBaseObject*> (s.thirdParty.get()));
    EXPECT_NE (entry->componentID, 0);
    EXPECT_TRUE (s.project->modified);
    // XtakeBoxTexts also empties the presenter's list, so each check sees only the boxes shown
    // since the one before.
    EXPECT_EQ (XtakeBoxTexts (s.presenter),
               juce::StringArray ("This control panel does not support the following object type: \n\n    - Pelmor Fader\n"
                                  "\nSome control objects will not be added to this panel."));
    EXPECT_EQ (s.presenter.boxes.size(), 0u);

    // The same widget again, and a meter: the container's refusal is what the warning says.
    auto* meter = addView (dial.get(), s.hall, 4, 1, 0, 1);
    drop ({ gain });
    EXPECT_EQ (XtakeBoxTexts (s.presenter),
               juce::StringArray ("Control parameter already exists.\nSome control objects will not be added to this panel."));
    drop ({ meter });
    EXPECT_EQ (XtakeBoxTexts (s.presenter),
               juce::StringArray ("Control parameter not supported by 3rd party control protocol.\nSome control objects will not be added to this panel."));
    EXPECT_EQ (e.table.getNumRows(), 2);

    // Nothing while not editing.
    auto* other = addView (dial.get(), s.hall, 4, 3, 5, 1);
    e.XsetEditingState (false);
    EXPECT_FALSE (e.isInterestedInDragSource (XlistTestDrag (DRAG_TYPE_COMPONENTS, nullptr)));
    drop ({ other });
    EXPECT_EQ (e.table.getNumRows(), 2);

    XLogCapture log;
    EXPECT_FALSE (e.XdropOrPasteComponentToContainer (nullptr));
    EXPECT_TRUE (log.contains ("XSM3rdPartyControlEditor::XdropOrPasteComponentToContainer: Null object or container"));
}

TEST_F (XSM3rdPartyControlEditorTest, ManyEntriesGrowTheContainerPastTheMinimum)
{
    auto& e = makeEditor();

    // Each drop uses another channel, since a repeated parameter would be refused. Fourteen is the
    // smallest count that passes the minimum: 13 rows need 13 x 22 + 110 = 396, still under 400,
    // while 14 need 418.
    for (int i = 0; i < 14; ++i)
        drop ({ addView (dial.get(), s.hall, 3, 3, i, 7) });

    EXPECT_EQ (e.table.getNumRows(), 14);
    EXPECT_EQ (e.table.getBounds(), juce::Rectangle<int> (0, 0, e.table.XgetFrameWidth(), 14 * 22 + 110));
    EXPECT_EQ (s.thirdParty->containerHeight, 14 * 22 + 110);
    EXPECT_EQ (e.getHeight(), 14 * 22 + 110);
}

TEST_F (XSM3rdPartyControlEditorTest, RenamingInTheCellChecksTheNameFirst)
{
    s.addEntry ("Alpha", s.hall, 3, 1, 7);
    s.addEntry ("Beta", s.foyer, 7, 1, 2);
    auto& e = makeEditor();
    // A letter that takes two bytes in UTF-8, so the 32 characters make 64 bytes: the limit must
    // count characters, not bytes.
    const juce::String wide = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 32);

    // "W" in the expected rows stands for the 32-character name.
    struct Case { int row; juce::String typed; const char* warning; const char* rows; };
    // The cases build on each other, so their order matters. An entry may keep its own name, while
    // "beta" clashes with "Beta" because case is ignored. 33 characters are refused and 32
    // accepted. After "Zulu" has sorted behind "Beta", the last case has to address the entry as
    // row 1.
    const Case cases[] = {
        { 0, "Alpha",         nullptr, "Alpha Beta" },
        { 0, "",              "Component name cannot be empty. Please Retry.", "Alpha Beta" },
        { 0, "A b=\"c",       "Name not valid. Cannot contain invalid char : =\" ", "Alpha Beta" },
        { 0, wide + "e",      "3rd party control string name can only be max 32 characters long. Please re-enter a shorter name.", "Alpha Beta" },
        { 0, "beta",          "Control object name has already been used. Please select a different name.", "Alpha Beta" },
        { 0, "Zulu",          nullptr, "Beta Zulu" },         // sorted by name: the row moves
        { 1, wide,            nullptr, "Beta W" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        typeName (c.row, c.typed);
        // An accepted name must show no box at all, which the empty string stands for.
        EXPECT_EQ (XtakeBoxTexts (s.presenter).joinIntoString ("|"), c.warning != nullptr ? juce::String (c.warning) : juce::String());
        EXPECT_EQ (namesInRows(), juce::String (c.rows).replace ("W", wide));
    }

    // A refused name puts the stored one back into the cell.
    typeName (0, "x y");
    // Clears the warning about the space, so that it does not linger for a later check.
    XtakeBoxTexts (s.presenter);
    EXPECT_EQ (nameCell (0)->editor.getText(), "Beta");

    // Escape too.
    nameCell (0)->editor.setText ("Typed", false);
    // Escape is expected to drop the typed text and reload the stored name, without a commit.
    nameCell (0)->editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    XpumpListMessages();
    EXPECT_EQ (nameCell (0)->editor.getText(), "Beta");

    // Sorted by device a rename leaves the order alone.
    e.table.sortByOther.triggerClick();
    // triggerClick only posts the click, so the new order is there only after the messages have
    // been pumped.
    XpumpListMessages();
    EXPECT_EQ (namesInRows(), wide + " Beta");      // Hall, the first device, before Foyer
    // "Zebra" before "Aardvark" is not alphabetical, which shows that the names play no part in
    // this order. It also means that row 1 is still the same entry after the first rename.
    typeName (0, "Zebra");
    typeName (1, "Aardvark");
    EXPECT_EQ (namesInRows(), "Zebra Aardvark");
    EXPECT_EQ (e.table.sortByOther.findColour (juce::TextButton::buttonColourId), juce::Colours::grey);
    EXPECT_EQ (e.table.sortByName.findColour (juce::TextButton::buttonColourId), juce::Colours::lightgrey);
    EXPECT_FALSE (e.table.sortByNameFlag);
}

TEST_F (XSM3rdPartyControlEditorTest, DeletingAsksAndNoKeepsTheRow)
{
    s.addEntry ("Alpha", s.hall, 3, 1, 7);
    s.addEntry ("Beta", s.foyer, 7, 1, 2);
    auto& e = makeEditor();
    // The cell is asked for as column 10, row 1: the Delete button of "Beta".
    auto* button = dynamic_cast<XButtonTableComponent*> (e.table.list.getCellComponent (10, 1));
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->button.getButtonText(), "Delete");

    // Queues the answer for the next question box: false stands for "No" and true for "Yes".
    s.presenter.answers.push_back ({ false, {} });
    button->button.triggerClick();
    XpumpListMessages();
    ASSERT_EQ (s.presenter.boxes.size(), 1u);
    EXPECT_EQ (s.presenter.boxes[0].title, "Please Select");
    EXPECT_EQ (s.presenter.boxes[0].firstButton, "Yes");
    EXPECT_EQ (s.presenter.boxes[0].secondButton, "No");
    EXPECT_EQ (XtakeBoxTexts (s.presenter),
               juce::StringArray ("Removing 3rd Party Control Config \"Beta\".\n\n\nDo you want to proceed?"));
    EXPECT_EQ (namesInRows(), "Alpha Beta");
    EXPECT_FALSE (e.table.XperformAction (1, 10, TABLE_ACTION_DELETE));     // no answer left: "No"

    s.presenter.answers.push_back ({ true, {} });
    // The result tells whether the action went through: true once the user agreed and the entry is
    // gone from both table and container, false after a "No".
    EXPECT_TRUE (e.table.XperformAction (1, 10, TABLE_ACTION_DELETE));
    EXPECT_EQ (namesInRows(), "Alpha");
    EXPECT_EQ (s.thirdParty->children.size(), 1);
    EXPECT_TRUE (e.table.XperformAction (0, 10, TABLE_ACTION_EDIT));        // other actions do nothing
    // Only row 0 is left, so row 4 is out of range and the call reports false.
    EXPECT_FALSE (e.table.XperformAction (4, 10, TABLE_ACTION_DELETE));
}
