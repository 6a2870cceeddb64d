/*
 * Drives the canvas editor with hand-made mouse and key events, and with direct calls to its
 * request handlers, then checks the data model, the twin views on the canvas and the number of
 * undo groups. A gesture runs as start, one or more drags and an end. Drag steps wait in a mouse
 * filter, so the model moves only after the filter has been pumped or the gesture has ended.
 * Blocks and their display order are set up before makeEditor, which builds the twins from them.
 */
#include "XCanvasTestSupport.h"

#include <base/settings/XSystemSetting.h>
#include <gui/panels/XObjectPropertyDisplay.h>
#include <gui/widgets/XBaseInputTextBox.h>

namespace
{
    // Stands in for the canvas's host and records what is asked of it, so tests can compare order
    // and values as well as counts. Preset requests are accepted and dropped.
    struct XRecordingDisplayListener : public XSelectableDisplayListener
    {
        void XdisplaySelectedRequest (XBaseContainer*) override        { ++selected; }
        void XdisplayPresetModifiedRequest (unsigned short) override {}
        void XdisplaySwipeRequest (KavrelSwipeType type) override      { swipes.push_back (type); }
        void XdisplayZoomChangeRequest (float step) override           { zooms.push_back (step); }

        int selected = 0;
        std::vector<int> swipes;
        std::vector<float> zooms;
    };

    // Both positions are relative to c, which is passed as event component and originator alike.
    // The press position is separate from the current one, so a handler can work out the distance
    // travelled. The click count is 1 and the dragged flag is false, for drags as well.
    juce::MouseEvent xmouse (juce::Component& c, juce::Point<float> down, juce::Point<float> now, juce::ModifierKeys mods)
    {
        auto& source = *juce::Desktop::getInstance().getMouseSource (0);
        return { source, now, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(),
                 down, juce::Time::getCurrentTime(), 1, false };
    }

    /** Presses, drags and releases the left button on the empty canvas. */
    void xband (XSelectableDisplay& d, juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys extra = {})
    {
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extra.getRawFlags());
        // The three events share the same press position, because the band is spanned from there.
        // The release is at the point of the last drag, so the band does not change on mouse up.
        d.mouseDown (xmouse (d, from, from, left));
        d.mouseDrag (xmouse (d, from, to, left));
        d.mouseUp (xmouse (d, from, to, left));
    }
}

using XCanvas = XCanvasFixture;

// Twins are built by counting up the display order from 0. With orders 0, 1 and 3 the search for 2
// finds nothing and ends, so c gets no twin although it is still in the sheet.
TEST_F (XCanvas, DisplayOrderGapEndsTheWalk)
{
    auto* a = addBlock (10, 10);
    auto* b = addBlock (200, 10);
    auto* c = addBlock (400, 10);
    a->displayOrder = 0; b->displayOrder = 1; c->displayOrder = 3;
    makeEditor();
    EXPECT_NE (twinOf (a), nullptr);
    EXPECT_NE (twinOf (b), nullptr);
    EXPECT_EQ (twinOf (c), nullptr);
    EXPECT_EQ (editor->children.size(), 2);
}

TEST_F (XCanvas, BandSelectsEnclosedDownwardAndTouchedUpward)
{
    auto* a = addBlock (100, 100);        // 100..200 x 100..150
    auto* b = addBlock (300, 100);
    makeEditor();
    XRecordingDisplayListener host;
    editor->XaddDisplayListener (&host);

    // The band ends at x = 99, one short of a's left side at 100. Nothing is selected, but the
    // host is still told once, so it can react to a click on empty canvas.
    xband (*editor, { 90, 90 }, { 99, 290 });                      // 9 x 200
    EXPECT_TRUE (editor->selectedComponents.isEmpty());
    EXPECT_EQ (host.selected, 1);

    // The vertical direction picks the rule. Drawn downward, a block has to lie fully inside: a
    // ends at 200 and 150 and does, while b spans 300 to 400 and is cut at 350. The next band
    // covers nearly the same area but is drawn upward, so touching b is enough.
    xband (*editor, { 90, 90 }, { 350, 200 });                     // down: a inside, b half
    EXPECT_EQ (editor->selectedComponents, (juce::Array<XGUISizableComponent*> { twinOf (a) }));

    xband (*editor, { 90, 200 }, { 350, 90 });                     // up: touched ones too
    EXPECT_EQ (editor->selectedComponents.size(), 2);
    EXPECT_TRUE (twinOf (b)->selected);
}

TEST_F (XCanvas, ClickToggleAndEscape)
{
    auto* a = addBlock (100, 100);
    auto* b = addBlock (300, 100);
    makeEditor();
    auto *ta = twinOf (a), *tb = twinOf (b);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto ctrlLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

    // The plain click replaces the selection and the click with ctrl adds to it. The selection
    // keeps the order of the clicks, which the comparison below depends on.
    ta->mouseDown (xmouse (*ta, { 5, 5 }, { 5, 5 }, left));
    ta->mouseUp (xmouse (*ta, { 5, 5 }, { 5, 5 }, left));
    tb->mouseDown (xmouse (*tb, { 5, 5 }, { 5, 5 }, ctrlLeft));
    tb->mouseUp (xmouse (*tb, { 5, 5 }, { 5, 5 }, ctrlLeft));
    EXPECT_EQ (editor->selectedComponents, (juce::Array<XGUISizableComponent*> { ta, tb }));
    EXPECT_EQ (XcountUndoGroups (sheet), 2);                        // the two additions; clicks add none

    // Escape has to clear the selection even while the editing state is off. The unknown shortcut
    // further down returns false, which lets the key travel on to other components.
    editor->XsetEditingState (false);
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (editor->selectedComponents.isEmpty());
    EXPECT_FALSE (ta->selected);
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('q', juce::ModifierKeys::ctrlModifier, 0)));
}

TEST_F (XCanvas, SwipesAndZoomSteps)
{
    makeEditor();
    XRecordingDisplayListener host;
    editor->XaddDisplayListener (&host);
    // With this flag set, the same press, drag and release that draws a band is read as a swipe.
    editor->swipe = true;
    // The first stroke moves 60 right and 10 up and counts as right, the second 10 left and 60 up
    // and counts as up. The third moves 40 both ways, favours no direction and reports nothing.
    xband (*editor, { 300, 300 }, { 360, 290 });
    xband (*editor, { 300, 300 }, { 290, 240 });
    xband (*editor, { 300, 300 }, { 340, 340 });
    EXPECT_EQ (host.swipes, (std::vector<int> { XSWIPE_RIGHT, XSWIPE_UP }));

    // Only the sign of the wheel matters: -0.3 and -2.0 both give a step of -0.01. The third event
    // is marked as inertial, the run-on after the fingers have left, and adds no step.
    juce::MouseWheelDetails wheel { 0.0f, -0.3f, false, false, false };
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    editor->mouseWheelMove (xmouse (*editor, {}, {}, ctrl), wheel);
    wheel.deltaY = -2.0f;
    editor->mouseWheelMove (xmouse (*editor, {}, {}, ctrl), wheel);
    wheel.isInertial = true;
    editor->mouseWheelMove (xmouse (*editor, {}, {}, ctrl), wheel);
    EXPECT_EQ (host.zooms, (std::vector<float> { -0.01f, -0.01f }));
}

TEST_F (XCanvas, DragClampsSnapsAndSkipsRepeats)
{
    auto* a = addBlock (5, 100);
    makeEditor();
    editor->XguiComponentSingleSelectRequestHandler (twinOf (a));

    // Moves go in steps of 10. The block is only 5 from the left edge, so there is no room for a
    // step and it stays at 5 instead of being pushed to 0.
    drag ({ { -30, 0 } });
    EXPECT_EQ (a->compX, 5);

    const int before = XcountUndoGroups (sheet);
    editor->XguiComponentStartMoveResizeRequestHandler();
    // Distances are cut to whole tens toward zero: 14 and -14 become 10 and -10, which moves (5,
    // 100) to (15, 90). Then 19 and -19 give the same tens again, so no step is queued in the
    // filter.
    editor->XguiComponentDragRequestHandler (14, -14, 0, 0);
    pumpPastFilter();
    EXPECT_EQ (juce::Point<int> (a->compX, a->compY), juce::Point<int> (15, 90));
    editor->XguiComponentDragRequestHandler (19, -19, 0, 0);
    EXPECT_FALSE (XMouseMoveEventFilter::XgetInstance()->XisPending());
    editor->XguiComponentEndMoveResizeRequestHandler();
    EXPECT_EQ (XcountUndoGroups (sheet), before + 1);

    // A release with a step still waiting lands the objects under the pointer.
    editor->XguiComponentStartMoveResizeRequestHandler();
    editor->XguiComponentDragRequestHandler (50, 30, 0, 0);
    // There is no pump before this call, so ending the gesture must itself apply the waiting step:
    // 15 + 50 = 65 and 90 + 30 = 120.
    editor->XguiComponentEndMoveResizeRequestHandler();
    EXPECT_EQ (juce::Point<int> (a->compX, a->compY), juce::Point<int> (65, 120));
}

TEST_F (XCanvas, OneGestureIsOneUndoGroupAndUndoRestores)
{
    auto* a = addBlock (100, 100);
    makeEditor();
    editor->XguiComponentSingleSelectRequestHandler (twinOf (a));
    const int before = XcountUndoGroups (sheet);

    // The offsets count from the start of the gesture and do not add up. The last one, 57 and 33,
    // is cut to 50 and 30 and gives (150, 130).
    drag ({ { 20, 0 }, { 40, 10 }, { 57, 33 } });
    EXPECT_EQ (juce::Point<int> (a->compX, a->compY), juce::Point<int> (150, 130));
    EXPECT_EQ (XcountUndoGroups (sheet), before + 1);

    // A press and release without any drag changes nothing and must not leave an empty group that
    // the user would have to undo.
    editor->XguiComponentStartMoveResizeRequestHandler();
    editor->XguiComponentEndMoveResizeRequestHandler();
    EXPECT_EQ (XcountUndoGroups (sheet), before + 1);

    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    // The block is fetched from the sheet by its id, so the check looks at what the sheet holds
    // after the undo.
    auto* restored = dynamic_cast<XSizableComponent*> (sheet.XgetChildComponent (a->componentID));
    ASSERT_NE (restored, nullptr);
    EXPECT_EQ (juce::Point<int> (restored->compX, restored->compY), juce::Point<int> (100, 100));
}

TEST_F (XCanvas, AfterAnUndoTheSheetShowsTheBlockAsItIsAgain)
{
    auto* a = addBlock (100, 100);
    makeEditor();
    auto& shown = *XObjectPropertyPanel::XgetInstance()->XgetPropertyDisplay();
    const auto text = [&shown] (KavrelPropertyID id)
    {
        // The text is read from the widgets, because the point is what the user sees. The model
        // could be right again while the sheet still shows the old numbers.
        return static_cast<XBaseInputTextBox*> (shown.XgetWidget (id))->XgetEditorText();
    };
    const auto geometry = [&text]
    {
        return juce::StringArray { text (KPROP_X), text (KPROP_Y), text (KPROP_WIDTH), text (KPROP_HEIGHT) }.joinIntoString (" ");
    };

    // A move and a resize by the mouse, taken back by the keyboard's undo
    // and by the canvas menu's.
    const struct { const char* what; juce::Rectangle<int> step; int popupItem; } rows[] =
    {
        { "move",   { 40, 30, 0, 0 },  0 },
        { "resize", { 0, 0, 40, 20 },  0 },
        { "move",   { 20, 10, 0, 0 },  45 },
    };

    for (const auto& row : rows)
    {
        editor->XguiComponentSingleSelectRequestHandler (twinOf (a));
        editor->xupdatePropertyEditor (true);
        // Each row starts from the same numbers, so this also shows that the undo of the row
        // before was complete.
        ASSERT_EQ (geometry(), "100 100 100 50") << row.what;

        editor->XguiComponentStartMoveResizeRequestHandler();
        editor->XguiComponentDragRequestHandler (row.step.getX(), row.step.getY(), row.step.getWidth(), row.step.getHeight());
        pumpPastFilter();
        editor->XguiComponentEndMoveResizeRequestHandler();
        // The sheet must first be seen to follow the drag. Had it never changed, the comparison
        // after the undo would pass without proving anything.
        ASSERT_NE (geometry(), "100 100 100 50") << row.what;

        if (row.popupItem != 0)
            editor->XperformDisplayPopupAction (row.popupItem);
        else
            EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));

        EXPECT_EQ (juce::Rectangle<int> (a->compX, a->compY, a->compWidth, a->compHeight), juce::Rectangle<int> (100, 100, 100, 50));
        EXPECT_EQ (geometry(), "100 100 100 50") << row.what;
        EXPECT_TRUE (editor->selectedComponents.contains (twinOf (a))) << row.what;
        // Lets the filter's waiting time run out, so the next row's drag does not meet what is
        // left of this one.
        XpumpPastMouseFilter();
    }

    // The sheet's own edit, undone on the canvas.
    juce::var x (300);
    // This time the change starts in the property sheet and the undo comes from the canvas, so
    // both sides have to work on the same history.
    shown.XpropertyDataChangedHandler (KPROP_X, x);
    ASSERT_EQ (geometry(), "300 100 100 50");
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ (a->compX, 100);
    EXPECT_EQ (geometry(), "100 100 100 50");
}

TEST_F (XCanvas, ArrowsStepTenWithOneGroupEach)
{
    auto* a = addBlock (100, 9);
    makeEditor();
    editor->XguiComponentSingleSelectRequestHandler (twinOf (a));
    const int before = XcountUndoGroups (sheet);

    // The upward step would take the top from 9 to -1, so the block stays put. The key still
    // counts as handled, but no group is opened, which is why four keys give only three groups.
    const struct { int key; juce::Point<int> at; } rows[] =
    {
        { juce::KeyPress::upKey,    { 100, 9 } },         // top 9: no room
        { juce::KeyPress::downKey,  { 100, 19 } },
        { juce::KeyPress::rightKey, { 110, 19 } },
        { juce::KeyPress::leftKey,  { 100, 19 } },
    };

    for (const auto& row : rows)
    {
        EXPECT_TRUE (editor->keyPressed (juce::KeyPress (row.key)));
        EXPECT_EQ (juce::Point<int> (a->compX, a->compY), row.at);
    }

    EXPECT_EQ (XcountUndoGroups (sheet), before + 3);
}

TEST_F (XCanvas, DeleteIsOneGroupAndUndoRestoresAll)
{
    auto* a = addBlock (100, 100);
    auto* b = addBlock (300, 100);
    // The ids are saved now because the blocks leave the sheet below, and their pointers should
    // not be relied on after that.
    const auto ida = a->componentID, idb = b->componentID;
    makeEditor();
    editor->XguiComponentMultipleSelectRequestHandler (twinOf (a));
    editor->XguiComponentMultipleSelectRequestHandler (twinOf (b));
    const int before = XcountUndoGroups (sheet);

    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (sheet.children.size(), 0);
    EXPECT_EQ (editor->children.size(), 0);
    // Two blocks go with one key press, so one undo must bring back both.
    EXPECT_EQ (XcountUndoGroups (sheet), before + 1);

    sheet.XperformUndoAction();
    EXPECT_NE (sheet.XgetChildComponent (ida), nullptr);
    EXPECT_NE (sheet.XgetChildComponent (idb), nullptr);
    EXPECT_EQ (editor->children.size(), 2);
    EXPECT_EQ (editor->selectedComponents.size(), 2);               // what the undo restores comes back selected
    EXPECT_FALSE (editor->autoSelect);
}

TEST_F (XCanvas, MoveToBackAndOutlineMode)
{
    auto* a = addBlock (100, 100);
    auto* b = addBlock (300, 100);
    auto* c = addBlock (500, 100);
    makeEditor();
    editor->XguiComponentSingleSelectRequestHandler (twinOf (c));
    editor->XguiComponentMoveToBackRequestHandler();
    // c moves to 0 and the others shift up by one, keeping their order. The numbers stay free of
    // gaps, which the twin building needs, since it stops at the first missing one.
    EXPECT_EQ (c->displayOrder, 0);
    EXPECT_EQ (a->displayOrder, 1);
    EXPECT_EQ (b->displayOrder, 2);

    XScopedSettings settings;
    // With a count of 1, selecting two blocks is enough to switch to outlines: the twins are
    // hidden during the drag and light rectangles move in their place.
    XSystemSetting::XgetSettings().editingSimplifyCount = 1;
    editor->XguiComponentMultipleSelectRequestHandler (twinOf (a));
    editor->XguiComponentStartMoveResizeRequestHandler();
    EXPECT_TRUE (editor->outlineMode);
    EXPECT_EQ (editor->moveOutlines.size(), 2u);
    EXPECT_FALSE (twinOf (c)->isVisible());
    editor->XguiComponentDragRequestHandler (20, 20, 0, 0);
    pumpPastFilter();
    // c was selected first and so owns the first outline, which moves from 500 to 520. The twins
    // return and the outlines go at the end of the gesture.
    EXPECT_EQ (editor->moveOutlines[0]->rectX, 520);
    editor->XguiComponentEndMoveResizeRequestHandler();
    EXPECT_TRUE (editor->moveOutlines.empty());
    EXPECT_TRUE (twinOf (c)->isVisible());
    EXPECT_EQ (c->compX, 520);
}

TEST_F (XCanvas, CanvasMenuOffersPasteAndUndo)
{
    auto* a = addBlock (100, 100);
    makeEditor();
    juce::PopupMenu menu;
    EXPECT_TRUE (editor->XprepareDisplayPopup (&menu));

    juce::StringArray items;

    // Separators are left out and disabled entries marked, so one comparison covers ids, texts,
    // order and state.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            items.add (juce::String (it.getItem().itemID) + " " + it.getItem().text + (it.getItem().isEnabled ? "" : " (off)"));

    // Paste is off as nothing has been copied yet. Undo is on because adding the block was itself
    // recorded.
    EXPECT_EQ (items, (juce::StringArray { "44 Paste (off)", "45 Undo" }));

    editor->XguiComponentSingleSelectRequestHandler (twinOf (a));
    editor->XcopySelectedDataModelComponents();
    editor->XperformDisplayPopupAction (44);
    EXPECT_EQ (sheet.children.size(), 2);
    editor->XperformDisplayPopupAction (45);
    EXPECT_EQ (sheet.children.size(), 1);
}

TEST_F (XCanvas, EveryEditorSharesTheHeldCrosshair)
{
    // The framework frees a standard cursor with its last user and reads it
    // again from the cursor theme's files for the next: an editor made after
    // the last one went must still find the crosshair held.
    ASSERT_NE (XGUIConstant::C_selectionCursorPtr, nullptr);
    EXPECT_TRUE (*XGUIConstant::C_selectionCursorPtr == juce::MouseCursor::CrosshairCursor);

    makeEditor();
    EXPECT_TRUE (editor->getMouseCursor() == *XGUIConstant::C_selectionCursorPtr);
    // The first editor must be gone before the second is made. While it lived, it would keep the
    // cursor in use, and the case described above would not arise.
    editor.reset();

    makeEditor();
    EXPECT_TRUE (editor->getMouseCursor() == *XGUIConstant::C_selectionCursorPtr);
    EXPECT_TRUE (editor->getMouseCursor() == juce::MouseCursor::CrosshairCursor);
}
