/*
 * Checks the property sheet that shows and edits the properties of the selected objects. Fakes
 * report values to the sheet and record what is written back, so a test can follow an edit from a
 * widget to the objects. A changed fake shows up after the next feed, which sets the selection and
 * loads it. Edits enter either straight through the sheet's change handler or as clicks and keys,
 * which need the message loop to run before the result is read. The last test uses real blocks,
 * the canvas editor and the shared panel to check undo.
 */
#include "XCanvasTestSupport.h"
#include "../XScopedInterface.h"

#include <XScreenCapture.h>

#include <gui/panels/XObjectPropertyDisplay.h>
#include <gui/widgets/XBaseActionList.h>
#include <gui/widgets/XBaseComboBox.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/widgets/XBaseInputTextBox.h>
#include <gui/widgets/XBasePercentageBar.h>
#include <gui/widgets/XBooleanCheckBox.h>
#include <gui/widgets/XTextEditor.h>

#include <map>

namespace
{
    /** An on-canvas object that reports what it is given and records edits. */
    class PropertyDisplayTestFake : public XBaseObject,
                                    public juce::Component
    {
    public:
        // What the fake reports for one property. The names and ids are parallel lists of options
        // for a combo box: the name is shown and the id at the same index is matched with the
        // value. No names means no options are reported.
        struct Entry
        {
            juce::var value;
            bool readOnly = false;
            juce::StringArray names;
            juce::Array<int> ids;
        };

        // Adds the property or changes it, and returns the fake so that calls can be chained.
        // Leaving out the last argument makes a read-only property editable again, while options
        // set earlier stay.
        PropertyDisplayTestFake& with (int id, juce::var value, bool readOnly = false)
        {
            entries[id].value = value;
            entries[id].readOnly = readOnly;
            return *this;
        }

        bool XloadPropertyAttributes (XPropertyDataList& list, bool, bool) override
        {
            // The map hands the properties over in ascending id order, whatever order the test
            // added them in.
            for (auto& [id, e] : entries)
            {
                list.XaddPropertyData ((KavrelPropertyID) id, e.readOnly, e.value);

                if (! e.names.isEmpty())
                    list.XsetPropertyOptions ((KavrelPropertyID) id, e.names, e.ids);
            }

            return true;
        }

        // Logs the edit and also stores it, so the next feed reports the new value. The read-only
        // mark is not checked here; keeping such edits away is up to the sheet.
        bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override
        {
            edits.add ({ (int) id, value });
            entries[(int) id].value = value;
            return true;
        }

        std::map<int, Entry> entries;
        // Keeps repeated edits as separate items, so its size tells how often the sheet wrote to
        // this object.
        juce::Array<std::pair<int, juce::var>> edits;
    };

    using Fakes = juce::Array<XBaseObject*>;

    struct XObjectPropertyDisplayTest : public ::testing::Test
    {
        XObjectPropertyDisplayTest()
        {
            // The shared interface constants must exist before the display is built, and the
            // destructor goes the opposite way: display first, then constants.
            XGUIConstant::XinitializeConstant();
            display = std::make_unique<XObjectPropertyDisplay>();
        }
        ~XObjectPropertyDisplayTest() override
        {
            display.reset();
            XGUIConstant::XreleaseConstant();
        }

        /** Feeds the objects as selected components (or the editor alone). */
        void feed (Fakes components, Fakes links = {}, XBaseObject* editor = nullptr)
        {
            // Loading works on the selection set just before it, so the two calls belong together
            // in this order.
            display->XsetSelection (components, links, {}, editor, nullptr, true, true);
            display->XloadSelection();
        }

        // The cast is unchecked: ask for a property whose widget is a text box and no other.
        juce::String textOf (int id) const
        {
            return static_cast<XBaseInputTextBox*> (display->XgetWidget (id))->XgetEditorText();
        }

        bool enabled (int id) const { return display->XgetWidget (id)->XgetPropertyUI()->isEnabled(); }

        // Declared before the display so that JUCE is started first and shut down last; components
        // must not outlive it.
        juce::ScopedJuceInitialiser_GUI gui;
        std::unique_ptr<XObjectPropertyDisplay> display;
    };

    /** The sheet in each interface language, its typeface and sizes. */
    struct XObjectPropertyDisplayInLanguage : public XObjectPropertyDisplayTest,
                                              public ::testing::WithParamInterface<int> {};

    // Runs the message loop for 50 ms, so that messages JUCE has queued, such as a triggered
    // click, are delivered before the test reads the outcome.
    void xObjectPropertyDisplayTestPump()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }
}

//==============================================================================
TEST_F (XObjectPropertyDisplayTest, MixedValuesMultipleEditAndReadOnly)
{
    // The two objects differ in name and agree on the rest. A differing value shows the marker but
    // stays editable, since typing there gives all of them one value.
    PropertyDisplayTestFake a, b;
    a.with (KPROP_NAME, "Left").with (KPROP_WIRE_TAG_LABEL, "t").with (KPROP_X, 10);
    b.with (KPROP_NAME, "Right").with (KPROP_WIRE_TAG_LABEL, "t").with (KPROP_X, 10);

    feed ({ &a, &b });
    EXPECT_EQ (textOf (KPROP_NAME), "<-->");
    EXPECT_TRUE (enabled (KPROP_NAME));
    EXPECT_EQ (textOf (KPROP_X), "10");
    // 199 "Wire Tag Label" may not be edited on several objects at once.
    EXPECT_FALSE (enabled (KPROP_WIRE_TAG_LABEL));

    // With equal names the marker must go, so the comparison is made anew at each feed.
    b.with (KPROP_NAME, "Left");
    feed ({ &a, &b });
    EXPECT_EQ (textOf (KPROP_NAME), "Left");
    EXPECT_TRUE (enabled (KPROP_NAME));

    // The same property opens up for a single object, which shows that the number of objects had
    // locked it.
    feed ({ &a });
    EXPECT_TRUE (enabled (KPROP_WIRE_TAG_LABEL));

    // Here the object itself reports the property as read-only, which locks it even when selected
    // alone.
    a.with (KPROP_X, 10, true);
    feed ({ &a });
    EXPECT_FALSE (enabled (KPROP_X));
}

TEST_F (XObjectPropertyDisplayTest, CombosAndCheckBoxesNeverShowAnotherObjectsValue)
{
    PropertyDisplayTestFake a, b;
    a.with (KPROP_OBJECT_COLOR, "DarkRed").with (KPROP_SHOW_VALUE_UNIT, true).with (KPROP_NUM_OF_INPUT, 3);
    b.with (KPROP_OBJECT_COLOR, "Blue").with (KPROP_SHOW_VALUE_UNIT, false).with (KPROP_NUM_OF_INPUT, 3);

    for (auto* f : { &a, &b })
    {
        // Value 3 matches the second id and therefore shows the second name, "2", and not the
        // number 3.
        f->entries[KPROP_NUM_OF_INPUT].names = { "1", "2" };
        f->entries[KPROP_NUM_OF_INPUT].ids = { 2, 3 };
    }

    feed ({ &a, &b });
    // Taken once and read again after later feeds, so this test relies on the sheet keeping its
    // widgets between feeds.
    auto& colour = *static_cast<XColorComboBox*> (display->XgetWidget (KPROP_OBJECT_COLOR));
    auto& check = *static_cast<XBooleanCheckBox*> (display->XgetWidget (KPROP_SHOW_VALUE_UNIT));
    auto& count = *static_cast<XNumberComboBox*> (display->XgetWidget (KPROP_NUM_OF_INPUT));
    EXPECT_EQ (colour.comboBox.getText(), "<-->");
    EXPECT_EQ (check.toggle.getButtonText(), "<-->");
    // Off beneath the marker, so the click further down switches it on and both objects receive
    // true, though one of them had it already.
    EXPECT_FALSE (check.toggle.getToggleState());
    EXPECT_EQ (count.comboBox.getText(), "2");

    // Matched without regard to case; an unknown name or option shows the marker.
    a.with (KPROP_OBJECT_COLOR, "darkred").with (KPROP_NUM_OF_INPUT, 9);
    // The value 9 is in neither place of the id list 2, 3, hence the marker. The spelling of the
    // colour comes from the combo box's own entry and not from the object.
    feed ({ &a });
    EXPECT_EQ (colour.comboBox.getText(), "DarkRed");
    EXPECT_EQ (count.comboBox.getText(), "<-->");
    EXPECT_EQ (check.toggle.getButtonText(), "ON");
    a.with (KPROP_OBJECT_COLOR, "NoSuchColour");
    feed ({ &a });
    EXPECT_EQ (colour.comboBox.getText(), "<-->");

    // A click on the mixed check box sets both objects.
    feed ({ &a, &b });
    check.toggle.triggerClick();
    // The click is delivered as a message, so without this the values would be read too early.
    xObjectPropertyDisplayTestPump();
    EXPECT_EQ ((bool) a.entries[KPROP_SHOW_VALUE_UNIT].value, true);
    EXPECT_EQ ((bool) b.entries[KPROP_SHOW_VALUE_UNIT].value, true);
    EXPECT_EQ (check.toggle.getButtonText(), "ON");
}

// Feeds all three sources at once to fix their rank, then the editor object alone.
TEST_F (XObjectPropertyDisplayTest, ComponentsWinOverLinksAndTheEditorDescribesItself)
{
    PropertyDisplayTestFake block, link, editor;
    block.with (KPROP_NAME, "Block");
    link.with (KPROP_SOURCE_LABEL, "src");
    editor.with (KPROP_TITLE, "Doc");

    feed ({ &block }, { &link }, &editor);
    EXPECT_TRUE (display->XisPropertyShown (KPROP_NAME));
    EXPECT_FALSE (display->XisPropertyShown (KPROP_SOURCE_LABEL));
    // The editor object was passed in but must not be held while components are shown, or an edit
    // could go to the wrong target.
    EXPECT_EQ (display->XgetEditor(), nullptr);

    // The handler takes the value by reference, so it needs a variable and not a temporary.
    juce::var value ("Renamed");
    display->XpropertyDataChangedHandler (KPROP_NAME, value);
    EXPECT_EQ (block.edits.size(), 1);
    EXPECT_TRUE (link.edits.isEmpty());
    EXPECT_EQ (textOf (KPROP_NAME), "Renamed");

    // With no components and no links left, the editor object becomes the one described and
    // edited.
    feed ({}, {}, &editor);
    EXPECT_TRUE (display->XisPropertyShown (KPROP_TITLE));
    value = "New title";
    display->XpropertyDataChangedHandler (KPROP_TITLE, value);
    EXPECT_EQ (editor.entries[KPROP_TITLE].value.toString(), "New title");
}

TEST_F (XObjectPropertyDisplayTest, AnEditAfterADeletionOrWithoutAFeedWritesNothing)
{
    // Nothing has been fed yet: the sheet has no height and shows no property, and an edit has
    // nowhere to go.
    juce::var value ("x");
    display->XpropertyDataChangedHandler (KPROP_NAME, value);
    EXPECT_EQ (display->getHeight(), 0);
    EXPECT_FALSE (display->XisPropertyShown (KPROP_NAME));

    // Held by pointer so that it can be destroyed while the sheet still has it selected.
    auto gone = std::make_unique<PropertyDisplayTestFake>();
    PropertyDisplayTestFake kept;
    gone->with (KPROP_NAME, "a");
    kept.with (KPROP_NAME, "a");
    feed ({ gone.get(), &kept });
    gone.reset();

    // The edit must skip the destroyed object and still reach the other one exactly once; the
    // selection then counts one object.
    display->XpropertyDataChangedHandler (KPROP_NAME, value);
    EXPECT_EQ (kept.edits.size(), 1);
    EXPECT_EQ (display->XgetSelection (0).size(), 1);
}

// The expected label widths agree with (w - 12) / 3 held between 40 and 100: 200 gives 62, 131
// would give 39 and stays at 40, 600 would give 196 and stays at 100.
TEST_F (XObjectPropertyDisplayTest, LayoutWidthsAndHeights)
{
    PropertyDisplayTestFake a;
    a.with (KPROP_X, 1).with (KPROP_Y, 2);

    struct Case { int w, label; };
    for (auto c : { Case { 131, 40 }, Case { 132, 40 }, Case { 312, 100 }, Case { 600, 100 }, Case { 200, 62 } })
    {
        SCOPED_TRACE (c.w);
        // Both sizes are set before the feed, which lays the rows out with them.
        display->availableWidth = c.w;
        display->visibleHeight = 1000;
        feed ({ &a });
        EXPECT_EQ (display->XgetLabelWidth(), c.label);
        // For a width of 200 the box starts at 87 and is 91 wide, ending at 178 and so 22 px
        // before the right edge.
        EXPECT_EQ (display->XgetWidget (KPROP_X)->XgetPropertyUI()->getBounds(),
                   juce::Rectangle<int> (c.label + 25, 20, c.w - c.label - 47, 18));
        EXPECT_EQ (display->XgetWidget (KPROP_Y)->XgetPropertyUI()->getY(), 40);
        // The label runs from 5 to the exact start of the value box: with a label width of 62 that
        // is 5 + 82 = 87.
        EXPECT_EQ (display->XgetLabel (KPROP_X)->getBounds(), juce::Rectangle<int> (5, 20, c.label + 20, 18));
        // The second row ends at 40 + 18 = 58, and 10 px below it close the group.
        EXPECT_EQ (display->getBounds(), juce::Rectangle<int> (0, 0, c.w, 68));
    }

    // Taller than the visible height: room for the scroll bar.
    display->visibleHeight = 50;
    // No new feed is needed for a changed size. The width is still 200 from the last case, and the
    // 68 px of content exceed the 50 visible, so 12 px are given up.
    display->xrepositionAttributes();
    EXPECT_EQ (display->getBounds(), juce::Rectangle<int> (0, 0, 200 - 12, 68));

    feed ({});
    EXPECT_EQ (display->getHeight(), 0);
    // A hidden property reports -1 as its row top, while its label still exists and is merely
    // invisible.
    EXPECT_EQ (display->XgetRowTop (KPROP_X), -1);
    EXPECT_FALSE (display->XgetLabel (KPROP_X)->isVisible());
}

// The side panel's 250 px leave a value 124 px. A processor's type and
// model, which cannot be edited, read whole at the sheet's own size on as
// many lines as they take, their rows growing (at 10 px, capitals of 6 px,
// they were still cut: "Pelmor XF12 Conference Prc"); an editable name keeps
// its one line and shows whole when the pointer rests on it.
TEST_P (XObjectPropertyDisplayInLanguage, AValueThatCannotBeEditedIsShownWholeInTheDefaultSheetWidth)
{
    // The fixture built its display before this language was chosen, so it is replaced by one
    // built afterwards.
    XScopedInterface chosen (GetParam());
    display = std::make_unique<XObjectPropertyDisplay>();
    const juce::String model ("Pelmor XF12 Conference Processor");
    PropertyDisplayTestFake a;
    // The name has the same long text but is editable, which makes it the counterpart to the two
    // read-only rows.
    a.with (KPROP_NAME, model).with (KPROP_TYPE, model, true).with (KPROP_MODEL_PART, model, true).with (KPROP_X, 10);
    display->availableWidth = 250;
    display->visibleHeight = 1000;
    feed ({ &a });

    // Taken over the display's own bounds, so the widget bounds used below can serve as pixel
    // positions in the picture.
    const auto image = display->createComponentSnapshot (display->getLocalBounds(), false);
    // The parameter is part of the name, so the runs for the two languages do not overwrite each
    // other's picture.
    XScreenCapture::XwriteBesideTestProgram (image, "property-sheet-long-model-" + juce::String (GetParam()) + ".png");

    for (const int id : { (int) KPROP_TYPE, (int) KPROP_MODEL_PART, (int) KPROP_NAME })
    {
        auto& editor = *static_cast<XTextEditor*> (display->XgetWidget (id)->XgetPropertyUI());
        ASSERT_EQ (editor.getText(), model);
        EXPECT_EQ (editor.getFont().getHeight(), XLookAndFeel::C_fontSizeMedium) << id;

        // An editable value keeps its single row of 18 px and offers the full text as a tooltip
        // instead.
        if (id == KPROP_NAME)
        {
            EXPECT_EQ (display->XgetRowHeight (id), 18);
            EXPECT_EQ (editor.getTooltip(), model);
            continue;
        }

        // Every line of it inside its box, the rows below moved down.
        EXPECT_TRUE (editor.isMultiLine()) << id;
        // The text with its indent above and below must fit the box, otherwise the last line would
        // be cut.
        EXPECT_LE (editor.getTextHeight() + 2 * editor.getTopIndent(), editor.getHeight()) << id;
        EXPECT_EQ (editor.getHeight(), display->XgetRowHeight (id)) << id;
        EXPECT_GT (display->XgetRowHeight (id), 18) << id;
        // Nothing is hidden here, so no tooltip is needed.
        EXPECT_TRUE (editor.getTooltip().isEmpty()) << id;

        // In the picture its first line's letters stand at least 7 px tall.
        const auto box = editor.getBounds().reduced (2);
        // The bottom right corner serves as the background colour to compare with; the box was
        // reduced by 2 px so that its border is not taken for ink.
        const auto ground = image.getPixelAt (box.getRight() - 1, box.getBottom() - 1);
        // -1 means no row with ink has been found yet.
        int top = -1, bottom = -1;

        for (int y = box.getY(); y < box.getBottom(); ++y)
        {
            bool ink = false;

            // Stops at the first pixel that stands out. The threshold of 0.3, on a brightness
            // scale from 0 to 1, leaves out faint edges of the letters.
            for (int x = box.getX(); x < box.getRight() && ! ink; ++x)
                ink = std::abs (image.getPixelAt (x, y).getBrightness() - ground.getBrightness()) > 0.3f;

            if (ink && top < 0)
                top = y;

            // Grows only while inked rows follow each other, so the first blank row ends the
            // measurement. With ink on rows 5 to 11 and again from 16, the bottom stays at 11 and
            // the height is 7.
            if (ink && (bottom < 0 || bottom == y - 1))
                bottom = y;
        }

        // Without any ink both ends are -1 and the result is 1, so an empty box fails as well.
        EXPECT_GE (bottom - top + 1, 7) << id;
    }

    // The row below must start after the grown height, not after the usual 18 px.
    EXPECT_GE (display->XgetRowTop (KPROP_X), display->XgetRowTop (KPROP_MODEL_PART) + display->XgetRowHeight (KPROP_MODEL_PART));

    // A short model takes one line of one row again.
    PropertyDisplayTestFake b;
    b.with (KPROP_TYPE, juce::String ("Pelmor Brask1"), true);
    feed ({ &b });
    // The same property held the long text a moment ago, so this checks that multi-line mode and
    // row height are undone by a new feed.
    auto& editor = *static_cast<XTextEditor*> (display->XgetWidget (KPROP_TYPE)->XgetPropertyUI());
    EXPECT_FALSE (editor.isMultiLine());
    EXPECT_EQ (display->XgetRowHeight (KPROP_TYPE), 18);
}

// Runs the test once per language number; the names become the endings of the test names.
INSTANTIATE_TEST_SUITE_P (Languages, XObjectPropertyDisplayInLanguage, ::testing::Values (0, 1),
                          [] (const auto& p) { return std::string (p.param == 0 ? "English" : "Simplified"); });

TEST_F (XObjectPropertyDisplayTest, PercentagesActionListsAndPainting)
{
    PropertyDisplayTestFake a;
    a.with (KPROP_MIPS_CORE1, 100.0).with (KPROP_COMPONENT_MIPS, 42.5)
     .with (KPROP_CONTROL_LIST, juce::Array<juce::var> { "one", "two", "three" });

    display->availableWidth = 300;
    display->visibleHeight = 1000;
    feed ({ &a });

    auto& full = *static_cast<XBasePercentageBar*> (display->XgetWidget (KPROP_MIPS_CORE1));
    // The property counts in percent and the bar in fractions, and a full bar is held just below
    // 1. The text beside it still reads 100.00%.
    EXPECT_DOUBLE_EQ (full.progress, 0.9999);
    EXPECT_EQ (display->XgetPercentageText (KPROP_MIPS_CORE1), "100.00%");
    EXPECT_EQ (display->XgetPercentageText (KPROP_COMPONENT_MIPS), "42.50%");

    auto& list = *static_cast<XBaseActionList*> (display->XgetWidget (KPROP_CONTROL_LIST));
    EXPECT_EQ (display->XgetRowHeight (KPROP_CONTROL_LIST), 123);
    EXPECT_EQ (list.entryCount, 3);
    // Three entries use the delete buttons 0 to 2; the button at index 3 must not be on the list.
    EXPECT_TRUE (list.isParentOf (&list.deleteButtons[2]));
    EXPECT_FALSE (list.isParentOf (&list.deleteButtons[3]));
    EXPECT_EQ (list.getBounds().getX(), 10);
    // Starting at 10 with a width of 268, the list ends at 278, 22 px before the right edge like
    // the value boxes.
    EXPECT_EQ (list.getWidth(), 300 - 32);

    // Each visible group gets a frame; its title sits inside the frame's top.
    const auto image = display->createComponentSnapshot (display->getLocalBounds(), false);
    const auto frame = XGUIConstant::C_propertyPanelGroupBoxColour;
    // Adds up the differences of the three colour channels and allows less than 60, since blended
    // edges do not match a colour exactly.
    auto near = [] (juce::Colour p, juce::Colour q) { return std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) + std::abs (p.getBlue() - q.getBlue()) < 60; };
    // Two probes hit the frame's left and right sides at the same height; the third, at 2 px, lies
    // outside it and must show the panel's background.
    EXPECT_TRUE (near (image.getPixelAt (5, 12), frame));
    EXPECT_TRUE (near (image.getPixelAt (display->getWidth() - 5, 12), frame));
    EXPECT_TRUE (near (image.getPixelAt (2, 12), XGUIConstant::C_propertyPanelBackgroundColour));
}

// A JUCE component has a single parent, so two displays sharing a label would fail the parent
// check for one of them. No feed is made: names and tooltips are there from construction.
TEST_F (XObjectPropertyDisplayTest, EveryDisplayHasItsOwnLabels)
{
    XObjectPropertyDisplay second;

    for (auto* d : { display.get(), &second })
    {
        EXPECT_EQ (d->XgetLabel (KPROP_NAME)->getText(), "Name");
        EXPECT_EQ (d->XgetLabel (KPROP_NAME)->getTooltip(), "Object name which will be used to identify the object.");
        EXPECT_EQ (d->XgetLabel (137)->getText(), "Card Slot 24");
        EXPECT_TRUE (d->XgetLabel (52)->getTooltip().isEmpty());
        EXPECT_TRUE (d->isParentOf (d->XgetLabel (KPROP_NAME)));
    }
}

TEST_F (XObjectPropertyDisplayTest, PasswordsAreDrawnAsDotsAndKeptAsTyped)
{
    const KavrelPropertyID secrets[] = { KPROP_PANEL_SETTINGS_PASSWORD, KPROP_CONTROL_INTERFACE_PASSWORD,
                                         KPROP_REMOTE_LOADING_PASSWORD, KPROP_PANEL_MASTER_PASSWORD };
    PropertyDisplayTestFake page, other;
    page.with (KPROP_NAME, "Page 1");

    for (auto id : secrets)
        page.with (id, "lobby");

    display->availableWidth = 300;
    display->visibleHeight = 1000;
    feed ({ &page });

    for (auto id : secrets)
    {
        EXPECT_TRUE (XObjectPropertyDisplay::XisSecret (id)) << id;
        auto& box = *static_cast<XBaseInputTextBox*> (display->XgetWidget (id));
        EXPECT_EQ (box.XgetShownCharacter(), XObjectPropertyDisplay::C_secretCharacter) << id;
        // The mask affects the drawing alone; the text read from the box is still the real value.
        EXPECT_EQ (textOf (id), "lobby") << id;
    }

    EXPECT_FALSE (XObjectPropertyDisplay::XisSecret (KPROP_NAME));
    // Zero means that no mask is set and the characters are drawn as they are.
    EXPECT_EQ (static_cast<XBaseInputTextBox*> (display->XgetWidget (KPROP_NAME))->XgetShownCharacter(), 0);

    // What is painted does not depend on which letters the password has.
    auto* editor = display->XgetWidget (KPROP_CONTROL_INTERFACE_PASSWORD)->XgetPropertyUI();
    // An empty box would make the pixel comparison below pass without comparing anything.
    ASSERT_GT (editor->getWidth(), 0);
    const auto lobby = editor->createComponentSnapshot (editor->getLocalBounds(), false);
    // Five letters again, so the number of dots is equal and any differing pixel would come from
    // the letters themselves.
    page.with (KPROP_CONTROL_INTERFACE_PASSWORD, "xywzq");
    feed ({ &page });
    const auto other5 = editor->createComponentSnapshot (editor->getLocalBounds(), false);
    int differing = 0;

    for (int y = 0; y < lobby.getHeight(); ++y)
        for (int x = 0; x < lobby.getWidth(); ++x)
            differing += lobby.getPixelAt (x, y) != other5.getPixelAt (x, y) ? 1 : 0;

    EXPECT_EQ (differing, 0);

    // Differing passwords show the marker itself; one password hides again.
    other.with (KPROP_CONTROL_INTERFACE_PASSWORD, "other");
    feed ({ &page, &other });
    auto& box = *static_cast<XBaseInputTextBox*> (display->XgetWidget (KPROP_CONTROL_INTERFACE_PASSWORD));
    EXPECT_EQ (textOf (KPROP_CONTROL_INTERFACE_PASSWORD), "<-->");
    // The marker has to be readable, so the mask is taken off while the values differ and must
    // return with the next single value.
    EXPECT_EQ (box.XgetShownCharacter(), 0);
    feed ({ &page });
    xObjectPropertyDisplayTestPump();
    EXPECT_EQ (box.XgetShownCharacter(), XObjectPropertyDisplay::C_secretCharacter);

    // Typed and confirmed, the password reaches the page as typed.
    auto* text = dynamic_cast<juce::TextEditor*> (editor);
    ASSERT_NE (text, nullptr);
    // Selecting everything first makes the typed text replace the old one instead of adding to it.
    text->selectAll();
    text->insertTextAtCaret ("lobby");
    xObjectPropertyDisplayTestPump();
    EXPECT_EQ (text->getText(), "lobby");
    text->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    xObjectPropertyDisplayTestPump();
    // The page held "xywzq" until now, so this value can only have come from the typed edit.
    EXPECT_EQ (page.entries[KPROP_CONTROL_INTERFACE_PASSWORD].value.toString(), "lobby");
    EXPECT_EQ (box.XgetShownCharacter(), XObjectPropertyDisplay::C_secretCharacter);
}

TEST_F (XObjectPropertyDisplayTest, TypingAndReturnRenamesEverySelectedObject)
{
    PropertyDisplayTestFake a, b;
    a.with (KPROP_NAME, "A");
    b.with (KPROP_NAME, "B");
    display->availableWidth = 250;
    feed ({ &a, &b });
    xObjectPropertyDisplayTestPump();

    auto* editor = dynamic_cast<juce::TextEditor*> (display->XgetWidget (KPROP_NAME)->XgetPropertyUI());
    ASSERT_NE (editor, nullptr);
    // The names differ, so the box holds the marker, which must not remain as part of the new
    // name.
    editor->selectAll();
    editor->insertTextAtCaret ("Joint");
    EXPECT_EQ (editor->getText(), "Joint");
    // Lets queued messages run between typing and Return, to check that none of them puts the old
    // content back.
    xObjectPropertyDisplayTestPump();
    EXPECT_EQ (editor->getText(), "Joint");
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    xObjectPropertyDisplayTestPump();

    EXPECT_EQ (a.entries[KPROP_NAME].value.toString(), "Joint");
    EXPECT_EQ (b.entries[KPROP_NAME].value.toString(), "Joint");
    EXPECT_EQ (textOf (KPROP_NAME), "Joint");
    // Typing and Return together write once; a second write would give the user an extra edit.
    EXPECT_EQ (a.edits.size(), 1);
}

//==============================================================================
TEST_F (XCanvasFixture, PropertyEditOnThreeBlocksIsOneUndoGroup)
{
    auto* b1 = addBlock (10, 10);
    auto* b2 = addBlock (200, 10);
    auto* b3 = addBlock (400, 10);
    makeEditor();

    // Adds the blocks to the selection one after another, through the same handler the twins'
    // gestures use.
    for (auto* b : { b1, b2, b3 })
        editor->XguiComponentMultipleSelectRequestHandler (twinOf (b));

    editor->xupdatePropertyEditor (true);
    // The panel is a shared instance, filled by the editor's update just above and not by this
    // test directly.
    auto& sheetView = *XObjectPropertyPanel::XgetInstance()->XgetPropertyDisplay();
    ASSERT_EQ (sheetView.XgetSelection (0).size(), 3);
    ASSERT_TRUE (sheetView.XisPropertyShown (KPROP_OBJECT_COLOR));

    // Earlier steps may have left records, so the checks below look at those added after this
    // count.
    const auto before = sheet.XgetUndoRecords().size();
    // One colour stands for all three, as the blocks are made in the same way and not recoloured
    // before the edit.
    const auto oldColour = b1->compColourName;
    juce::var red ("Red");
    sheetView.XpropertyDataChangedHandler (KPROP_OBJECT_COLOR, red);

    const auto& records = sheet.XgetUndoRecords();
    // Four new records: one that starts the group and one modification for each of the three
    // blocks. No record marks the end, so the closed group is checked through the sheet's flag.
    ASSERT_EQ (records.size(), before + 4);
    EXPECT_EQ (records[before]->action, XUNDO_GROUP_START);

    for (size_t i = before + 1; i < records.size(); ++i)
        EXPECT_EQ (records[i]->action, XUNDO_MODIFY);

    EXPECT_FALSE (sheet.groupOpen);

    for (auto* b : { b1, b2, b3 })
        EXPECT_EQ (b->compColourName, "Red");

    // A single undo must take back the whole group, not just the last block.
    sheet.XperformUndoAction();

    for (auto* b : { b1, b2, b3 })
        EXPECT_EQ (b->compColourName, oldColour);
}
