/*
 * Turns pointer and key gestures on the selected blocks and links into changes of the model
 * container, and handles delete, display order, copy, paste and undo for them. A move or resize
 * runs in a fixed order: the start request measures the group and prepares every selected item,
 * drag requests clamp and snap the offset and post it to the shared mouse filter, the filter hands
 * it back to xapplyStep, and the end request flushes and cleans up. Offsets are totals since the
 * start of the gesture, not increments. The undo group is written at the first applied step, so a
 * gesture that moves nothing records nothing. Most changes finish by refreshing the property
 * sheet.
 */
#include "XBaseEditor.h"

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <gui/text/XLabelText.h>
#include <gui/twins/XCanvasChildrenPainter.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUIIO.h>
#include <gui/twins/XGUILink.h>
#include <gui/twins/XGUIRoutingScope.h>
#include <gui/twins/XGUISizableComponent.h>
#include <model/component/XSizableComponent.h>
#include <model/container/XProjectContainer.h>

#include <typeinfo>
#include <model/container/XUndoableContainer.h>

#include <unordered_set>
#include <vector>

// Static, so all editors share one clipboard and a block copied in one can be pasted in another.
juce::OwnedArray<XBaseObject> XBaseEditor::C_globalCopyBuffer;
int XBaseEditor::C_nextPasteOffset = 1;

namespace
{
    constexpr int xBaseEditorGrid = 10;

    // For example 17 gives 10, -17 gives -10 and anything from -9 to 9 gives 0, so both directions
    // need a full grid step before anything moves.
    int xBaseEditorSnap (int v)
    {
        return (v / xBaseEditorGrid) * xBaseEditorGrid;   // integer division truncates toward zero
    }

    /** The component ids of the blocks that the next undo of container puts
        back to a snapshot: the modified blocks of its newest group. */
    std::vector<uint16_t> xBaseEditorRestoredBlocks (const XUndoableContainer& container)
    {
        const auto& records = container.XgetUndoRecords();
        std::vector<uint16_t> ids;
        auto entry = records.rbegin();

        // Passes over group starts at the newest end that have no records after them, so the walk
        // below begins in the newest group that holds something.
        while (entry != records.rend() && *entry != nullptr && (*entry)->action == XUNDO_GROUP_START)
            ++entry;

        // Going backwards, the next group start marks the beginning of this group and ends the
        // walk. Ids are kept instead of pointers because xundo looks the twins up again after the
        // undo has run.
        for (; entry != records.rend() && *entry != nullptr && (*entry)->action != XUNDO_GROUP_START; ++entry)
            if ((*entry)->action == XUNDO_MODIFY && dynamic_cast<XSizableComponent*> ((*entry)->object) != nullptr)
                ids.push_back ((uint16_t) (*entry)->object->componentID);

        return ids;
    }

    /** The first project among the owners of object (itself included). */
    XProjectContainer* xBaseEditorFindProject (XBaseObject* object)
    {
        for (auto* o = object; o != nullptr; o = o->owner)
            if (auto* p = dynamic_cast<XProjectContainer*> (o))
                return p;

        return nullptr;
    }
}

XBaseEditor::XBaseEditor (XBaseContainer* c)
    : XSelectableDisplay (c)
{
    // A null container, or one that is not an XBaseObject, gives a null pointer here and so a null
    // project.
    project = xBaseEditorFindProject (dynamic_cast<XBaseObject*> (c));
    useBackgroundColour = true;
    backgroundColour = XGUIConstant::C_editorColour;
    dragAndDropActive = true;
    setWantsKeyboardFocus (true);
    // The component takes ownership of the painter, so nothing here deletes it.
    setCachedComponentImage (new XCanvasChildrenPainter (*this));
}

XBaseEditor::~XBaseEditor()
{
    xreleaseSidePanels();

    // The outlines are children of this component but belong to moveOutlines, so they are detached
    // first and destroyed by the clear() below.
    for (auto& outline : moveOutlines)
        removeChildComponent (outline.get());

    moveOutlines.clear();
    editorListeners.clear();
}

//==============================================================================
void XBaseEditor::XsetEditingState (bool on)
{
    const bool changed = editing != on;
    editing = on;
    dragAndDropActive = on && supportDragAndDrop;

    // The sheet's rows were made editable or read-only for the old state; a
    // way back to design mode would otherwise leave them greyed until the
    // next click.
    if (changed && xfedSidePanelsLast())
        xupdatePropertyEditor (editing);
}

void XBaseEditor::XsetSupportDragAndDrop (bool on)
{
    // This setter and XsetEditingState each recompute dragAndDropActive from both flags, so the
    // order in which they are called does not matter.
    supportDragAndDrop = on;
    dragAndDropActive = on && editing;
}

bool XBaseEditor::XdropOrPasteComponentToContainer (XSizableComponent* c)
{
    if (modelContainer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseEditor::XdropOrPasteComponentToContainer: Errro data Model Container is NULL");
        return false;
    }

    modelContainer->XaddChild (c);
    return true;
}

// Without a named container this reports success and leaves the list as it was, whereas
// XupdatePropertyAttributes reports failure, because no value was stored.
bool XBaseEditor::XloadPropertyAttributes (XPropertyDataList& list, bool a, bool b)
{
    if (auto* named = dynamic_cast<XNamedContainer*> (modelContainer))
        return named->XloadPropertyAttributes (list, a, b);

    return true;
}

bool XBaseEditor::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (auto* named = dynamic_cast<XNamedContainer*> (modelContainer))
        return named->XupdatePropertyAttributes (id, value);

    return false;
}

void XBaseEditor::itemDragMove (const SourceDetails& details)
{
    const auto p = details.localPosition.roundToInt();
    XcallListenersLastFirst (editorListeners, [p] (XEditorListener& l) { l.XeditorDragAndDropMousePosition (p.x, p.y); });
}

void XBaseEditor::XaddEditorListener (XEditorListener* listener)
{
    if (listener != nullptr)
        editorListeners.addIfNotAlreadyThere (listener);
}

void XBaseEditor::XremoveEditorListener (XEditorListener* listener)
{
    editorListeners.removeAllInstancesOf (listener);
}

//==============================================================================
void XBaseEditor::XinstantiateContainerGUIComponent()
{
    XSelectableDisplay::XinstantiateContainerGUIComponent();
    xupdatePropertyEditor (editing);
}

void XBaseEditor::XguiEndSelectRequestHandler()
{
    xupdatePropertyEditor (editing);
}

void XBaseEditor::mouseUp (const juce::MouseEvent& e)
{
    XSelectableDisplay::mouseUp (e);
    xupdatePropertyEditor (editing);

    // JUCE expects a component to be on screen when it grabs the focus. Holding the focus after a
    // click is what brings the arrow, delete and shortcut keys to keyPressed.
    if (isShowing())
        grabKeyboardFocus();
}

void XBaseEditor::XcontainerSizeChangedHandler (int width, int height)
{
    setBounds (0, 0, width, height);
    XcallListenersLastFirst (editorListeners, [width, height] (XEditorListener& l) { l.XeditorResized (width, height); });
}

//==============================================================================
bool XBaseEditor::xisEditableModel (XGUISizableComponent* twin)
{
    auto* m = twin->xgetSizableModel();
    return m != nullptr && ! m->nonEditable;
}

void XBaseEditor::XguiComponentStartMoveResizeRequestHandler()
{
    // moveState is 0 at rest, 1 once a gesture has been prepared and 2 after its first step has
    // been applied. Only the change from 1 to 2 writes the undo group.
    if (moveState == 0)
        moveState = 1;

    sidePanelsHandedOn = false;

    // A limit below 1 turns outline mode off. With a limit of 20, selecting 21 blocks switches it
    // on: the editable twins are hidden and light rectangles stand in for them during the drag.
    const int limit = XSystemSetting::XgetSettings().editingSimplifyCount;
    outlineMode = limit >= 1 && selectedComponents.size() > limit;

    for (auto* link : selectedLinks)
        link->XstartMoveResize();

    // A link can be in both lists. The test keeps it from being started twice, and the end request
    // uses the same test.
    for (auto* link : linkEnds)
        if (! selectedLinks.contains (link))
            link->XstartMoveResize();

    for (auto* point : selectedIOs)
        point->XstartMoveResize();

    for (auto* twin : selectedComponents)
    {
        // An outline is made for each selected twin, even a non-editable one, so that moveOutlines
        // and selectedComponents keep matching indexes. The start rectangle is stored with it
        // because every step is applied to the start position, not to the last one.
        if (outlineMode)
        {
            auto outline = std::make_unique<XGUIRectangle>();
            outline->XsetRectangle (twin->XgetComponentX(), twin->XgetComponentY(),
                                    twin->XgetComponentWidth(), twin->XgetComponentHeight());
            outline->getProperties().set ("startX", outline->rectX);
            outline->getProperties().set ("startY", outline->rectY);
            outline->getProperties().set ("startW", outline->rectWidth);
            outline->getProperties().set ("startH", outline->rectHeight);
            addAndMakeVisible (outline.get(), -1);
            moveOutlines.push_back (std::move (outline));
        }

        if (xisEditableModel (twin))
        {
            if (outlineMode)
                twin->setVisible (false);

            twin->XstartMoveResize();
        }
    }

    if (modelContainer != nullptr)
    {
        moveWidth = modelContainer->containerWidth;
        moveHeight = modelContainer->containerHeight;
        // The group's box starts inside out, left and top at the container's size and right and
        // bottom at 0, as a seed for the calls below that work out its real edges. The growth
        // limits start at 0, which lets nothing grow until one of those calls raises them.
        groupLeft = moveWidth;
        groupTop = moveHeight;
        groupRight = groupBottom = 0;
        widthGrowth = heightGrowth = 0;
        // The shrink limits start from the other dimension, as the boxes have always done.
        widthShrink = -moveHeight;
        heightShrink = -moveWidth;

        for (auto* twin : selectedComponents)
            twin->XcalculateBoundingBox (groupLeft, groupTop, groupRight, groupBottom,
                                         widthGrowth, heightGrowth, widthShrink, heightShrink);

        for (auto* link : selectedLinks)
            link->XcalculateBoundingBox (groupLeft, groupTop, groupRight, groupBottom,
                                         widthGrowth, heightGrowth, widthShrink, heightShrink);
    }

    // Paired with xleaveMouseFilter at the end of the gesture. Steps posted by the drag handler
    // come back through this filter.
    xjoinMouseFilter();
}

void XBaseEditor::XguiComponentDragRequestHandler (int dx, int dy, int dw, int dh)
{
    if (! editing || ! supportDragAndDrop)
        return;

    // The group is clamped as a whole, so its members keep their distances. In a container 800
    // wide, with the group from 95 to 300, a dx of -130 becomes -95 and a dx of 600 becomes 500.
    const int W = moveWidth, H = moveHeight;

    if (dx < 0 && groupLeft + dx < 0)
        dx = -groupLeft;
    else if (dx > 0 && groupRight + dx > W)
        dx = W - groupRight;

    if (dy < 0 && groupTop + dy < 0)
        dy = -groupTop;
    else if (dy > 0 && groupBottom + dy > H)
        dy = H - groupBottom;

    // Read after the clamping and used by the edge tests below. Dragging a left edge sends dx =
    // -20 together with dw = 20: the right edge stays put, so the test against the container's
    // right side applies only when dx is 0.
    const bool movingX = dx != 0, movingY = dy != 0;

    if (dw > 0 && (groupRight - groupLeft) + dw > W)
        dw = W - (groupRight - groupLeft);

    if (dh > 0 && (groupBottom - groupTop) + dh > H)
        dh = H - (groupBottom - groupTop);

    if (dw > 0 && ! movingX && groupRight + dw > W)
        dw = W - groupRight;

    if (dh > 0 && ! movingY && groupBottom + dh > H)
        dh = H - groupBottom;

    // The shrink limits are negative lower bounds. They are applied last, so they win if the two
    // limits ever contradict each other.
    dw = juce::jmax (juce::jmin (dw, widthGrowth), widthShrink);
    dh = juce::jmax (juce::jmin (dh, heightGrowth), heightShrink);

    // Snapping comes after clamping and rounds toward zero, so it can only shorten a step and
    // never carries the group past a limit. The -95 of the example above becomes -90.
    dx = xBaseEditorSnap (dx);
    dy = xBaseEditorSnap (dy);
    dw = xBaseEditorSnap (dw);
    dh = xBaseEditorSnap (dh);

    // A pointer move that snaps to the step already applied posts nothing. The end request zeroes
    // lastStep, so a press that strays by less than 10 pixels posts no step, leaves moveState at 1
    // and adds no undo group.
    if (dx == lastStep[0] && dy == lastStep[1] && dw == lastStep[2] && dh == lastStep[3])
        return;

    XMouseMoveEventFilter::XgetInstance()->XpostMouseEvent (MOUSE_EVENT_MOVE, dx, dy, dw, dh);
}

void XBaseEditor::XmouseFilterEventHandler (KavrelMouseEventType type, int a, int b, int c, int d)
{
    // Only moves are handled here; every other event type goes to the base class. xarrowStep calls
    // this directly, so a key step is applied at once without waiting in the filter.
    if (type == MOUSE_EVENT_MOVE)
        xapplyStep (a, b, c, d);
    else
        XSelectableDisplay::XmouseFilterEventHandler (type, a, b, c, d);
}

void XBaseEditor::xapplyStep (int dx, int dy, int dw, int dh)
{
    // The wires the step bends again are laid as one batch.
    const XGUIRoutingScope routes;

    // The undo records are pushed before anything moves, so they hold the state from before the
    // gesture. Later steps find moveState at 2 and add none, which lets a single undo take back
    // the whole drag.
    if (moveState == 1)
    {
        moveState = 2;

        if (auto* undoable = dynamic_cast<XUndoableContainer*> (modelContainer))
        {
            undoable->XpushUndoBufferStart();
            undoable->groupOpen = true;

            for (auto* link : selectedLinks)
                if (link->model != nullptr)
                    undoable->XpushUndoBuffer (XUNDO_MODIFY, link->model);

            // Links that merely follow a selected end are recorded too, since the step bends them.
            // Those also selected were pushed above and are left out to avoid a second record.
            for (auto* link : linkEnds)
                if (! selectedLinks.contains (link) && link->model != nullptr)
                    undoable->XpushUndoBuffer (XUNDO_MODIFY, link->model);

            for (auto* twin : selectedComponents)
                if (twin->model != nullptr)
                    undoable->XpushUndoBuffer (XUNDO_MODIFY, twin->model);

            undoable->groupOpen = false;
        }
    }

    lastStep[0] = dx;
    lastStep[1] = dy;
    lastStep[2] = dw;
    lastStep[3] = dh;

    for (int i = 0; i < selectedComponents.size(); ++i)
    {
        auto* twin = selectedComponents.getUnchecked (i);

        // The outline goes to its stored start rectangle plus the total offset. The hidden twin is
        // moved as well further down, so it is already in place when the end request shows it.
        if (outlineMode && juce::isPositiveAndBelow (i, (int) moveOutlines.size()))
        {
            auto& outline = *moveOutlines[(size_t) i];
            const auto& p = outline.getProperties();
            outline.XsetRectangle ((int) p["startX"] + dx, (int) p["startY"] + dy,
                                   (int) p["startW"] + dw, (int) p["startH"] + dh);
        }

        if (xisEditableModel (twin))
            twin->XdragMoveResize (dx, dy, dw, dh, true);
    }

    // A wire is drawn once a step, after both its ends and its corners have
    // moved: a wire whose end follows a block is drawn in the loop below.
    std::unordered_set<XGUILink*> following;

    // Only the loop over the selected links reads this set, so it can stay empty when no link is
    // selected. A link found in it is moved there without drawing and drawn by XfollowMovedEnds
    // instead.
    if (! selectedLinks.isEmpty())
        following.insert (linkEnds.begin(), linkEnds.end());

    for (auto* link : selectedLinks)
        link->XdragMoveResize (dx, dy, dw, dh, following.count (link) == 0);

    for (auto* link : linkEnds)
        link->XfollowMovedEnds (link->startSelected, link->endSelected, link->selected);
}

void XBaseEditor::XguiComponentEndMoveResizeRequestHandler()
{
    // A step still waiting in the filter is where the pointer was released:
    // apply it first, so the objects land under the release point.
    if (auto* filter = XMouseMoveEventFilter::C_Singleton;
        filter != nullptr && moveState != 0 && filter->XisPending()
        && XMouseMoveEventFilter::C_mouseEventType == MOUSE_EVENT_MOVE && filter->listeners.contains (this))
        filter->timerCallback();

    moveState = 0;

    for (int i = 0; i < selectedComponents.size(); ++i)
    {
        auto* twin = selectedComponents.getUnchecked (i);

        if (outlineMode && juce::isPositiveAndBelow (i, (int) moveOutlines.size()))
            removeChildComponent (moveOutlines[(size_t) i].get());

        if (xisEditableModel (twin))
        {
            if (outlineMode)
                twin->setVisible (true);

            twin->XendMoveResize();
        }
    }

    for (auto* link : selectedLinks)
        link->XendMoveResize();

    for (auto* link : linkEnds)
        if (! selectedLinks.contains (link))
            link->XendMoveResize();

    // Cleared only after the loops above, which still need outlineMode and the matching indexes to
    // detach the outlines and show the twins again.
    moveOutlines.clear();
    outlineMode = false;
    lastStep[0] = lastStep[1] = lastStep[2] = lastStep[3] = 0;

    // The release of a double click that opened an editor (a schematic, a
    // control page) leaves the side panels to it: the library and the sheet
    // show the window just opened in front, not the block clicked beneath it.
    if (! sidePanelsHandedOn)
        xupdatePropertyEditor (editing);

    sidePanelsHandedOn = false;
    xleaveMouseFilter();
}

//==============================================================================
void XBaseEditor::XguiComponentDeleteRequestHandler()
{
    if (! editing || ! supportDragAndDrop || modelContainer == nullptr)
        return;

    auto* undoable = dynamic_cast<XUndoableContainer*> (modelContainer);

    if (undoable != nullptr)
    {
        undoable->XpushUndoBufferStart();
        undoable->groupOpen = true;
    }

    // The loops run over copies because the bodies remove entries from the selection lists. Each
    // deleted link is also taken out of linkEnds, so that no pointer to it stays behind.
    const auto links = selectedLinks;

    for (auto* link : links)
    {
        link->XdeleteLinkFromModel();
        linkEnds.removeAllInstancesOf (link);
    }

    selectedLinks.clearQuick();

    const auto twins = selectedComponents;

    for (auto* twin : twins)
    {
        auto* m = twin->model;

        // Blocks that are not editable or that refuse deletion stay in the model. They remain in
        // the selection until xdeSelectAll clears it.
        if (m == nullptr || m->nonEditable || ! m->XallowDelete())
            continue;

        // Read before XremoveChild, because the listeners are told the id after the removal and
        // the model should not be touched by then.
        const auto id = (unsigned short) m->componentID;
        // The container tells the display, which deletes the twin: forget it first.
        selectedComponents.removeAllInstancesOf (twin);
        modelContainer->XremoveChild ((uint16_t) id);
        XcallListenersLastFirst (editorListeners, [id] (XEditorListener& l) { l.XeditComponentRemoveRequest (id); });
    }

    xdeSelectAll();

    // The sheet would go on showing the deleted blocks' properties.
    xupdatePropertyEditor (editing);

    if (undoable != nullptr)
        undoable->groupOpen = false;
}

// Works through the selection one block at a time, changing the model's display order and the
// twin's place among its siblings together so that both agree. When several blocks are selected,
// the last one handled ends up frontmost or rearmost.
void XBaseEditor::xreorder (bool toTop)
{
    if (! editing || ! supportDragAndDrop || modelContainer == nullptr)
        return;

    for (auto* twin : selectedComponents)
    {
        auto* child = modelContainer->XgetChildComponent (static_cast<XBaseObject*> (twin)->componentID);

        if (toTop)
        {
            if (child != nullptr)
            {
                ++modelContainer->highestDisplayOrder;
                child->displayOrder = modelContainer->highestDisplayOrder;
            }

            twin->toFront (false);
        }
        else
        {
            // Makes room at 0 by moving the others up. With orders 0, 1, 2, sending the last block
            // back gives 1, 2, 0. Negative orders are left alone.
            for (auto* other : modelContainer->children)
                if (other != child && other->displayOrder >= 0)
                    ++other->displayOrder;

            if (child != nullptr)
                child->displayOrder = 0;

            twin->toBack();
        }
    }

    modelContainer->XreArrangeChildDisplayOrder();
    modelContainer->highestDisplayOrder = modelContainer->children.size() - 1;

    if (auto* named = dynamic_cast<XNamedContainer*> (modelContainer))
        named->XpropagateParentModifiedState (true);
}

void XBaseEditor::XguiComponentMoveToTopRequestHandler()
{
    xreorder (true);
}

void XBaseEditor::XguiComponentMoveToBackRequestHandler()
{
    xreorder (false);
}

//==============================================================================
void XBaseEditor::xarrowStep (int dx, int dy, bool allowed)
{
    XguiComponentStartMoveResizeRequestHandler();

    // Recomputed after the start: the group's box is only known then.
    const bool fits = dx < 0 ? groupLeft >= xBaseEditorGrid
                    : dx > 0 ? groupRight + xBaseEditorGrid <= moveWidth
                    : dy < 0 ? groupTop >= xBaseEditorGrid
                             : groupBottom + xBaseEditorGrid <= moveHeight;

    if (allowed && fits)
        XmouseFilterEventHandler (MOUSE_EVENT_MOVE, dx, dy, 0, 0);

    XguiComponentEndMoveResizeRequestHandler();
}

juce::Rectangle<int> XBaseEditor::XgetShownContentBounds() const
{
    // Before its first layout the editor has the container's size to come.
    if (! getLocalBounds().isEmpty() || modelContainer == nullptr)
        return getLocalBounds();

    return { modelContainer->containerWidth, modelContainer->containerHeight };
}

bool XBaseEditor::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const auto mods = key.getModifiers();

    if (code == juce::KeyPress::escapeKey)
    {
        xdeSelectAll();
        return true;
    }

    // The arrow and delete keys are consumed even when editing is off, so they do not travel on to
    // a parent component.
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey
        || code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
    {
        if (editing)
        {
            if (code == juce::KeyPress::upKey)         xarrowStep (0, -xBaseEditorGrid, true);
            else if (code == juce::KeyPress::downKey)  xarrowStep (0, xBaseEditorGrid, true);
            else if (code == juce::KeyPress::leftKey)  xarrowStep (-xBaseEditorGrid, 0, true);
            else                                       xarrowStep (xBaseEditorGrid, 0, true);
        }

        return true;
    }

    if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey)
    {
        if (editing)
            XguiComponentDeleteRequestHandler();

        return true;
    }

    // The raw flags must hold the command modifier and nothing else. This also turns away a
    // shortcut typed while a mouse button is down, since JUCE keeps the buttons in the same flags.
    const bool commandOnly = mods.isCommandDown() && ! mods.isShiftDown() && ! mods.isAltDown()
                             && (mods.getRawFlags() & ~(juce::ModifierKeys::commandModifier)) == 0;
    const auto letter = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) code);

    if (! commandOnly || (letter != 'C' && letter != 'V' && letter != 'X' && letter != 'Z'))
        return false;

    if (editing)
    {
        if (letter == 'C')
        {
            XcopySelectedDataModelComponents();
        }
        else if (letter == 'V')
        {
            XpasteSelectedDataModelComponents();
        }
        else if (letter == 'X')
        {
            // The copy has to come first, because deleting clears the selection it reads.
            XcopySelectedDataModelComponents();
            XguiComponentDeleteRequestHandler();
        }
        else
        {
            xundo();
        }
    }

    return true;
}

//==============================================================================
bool XBaseEditor::XprepareDisplayPopup (juce::PopupMenu* menu)
{
    if (! editing || menu == nullptr)
        return true;

    // The item ids 44 and 45 are matched by number in XperformDisplayPopupAction, so the two
    // methods must change together.
    menu->addItem (44, XLabelText::XgetText (XLABEL_PASTE), ! C_globalCopyBuffer.isEmpty());
    menu->addSeparator();

    bool canUndo = false;

    if (auto* undoable = dynamic_cast<XUndoableContainer*> (modelContainer))
    {
        const auto& records = undoable->XgetUndoRecords();

        // A lone group start is a gesture that recorded nothing: drop it.
        if (records.size() == 1 && records.front()->action == XUNDO_GROUP_START)
            undoable->XclearUndoBuffer();

        // The records are asked for again because the buffer may just have been cleared.
        canUndo = ! undoable->XgetUndoRecords().empty();
    }

    menu->addItem (45, XLabelText::XgetText (XLABEL_UNDO), canUndo);
    return true;
}

void XBaseEditor::XperformDisplayPopupAction (int id)
{
    if (id == 45)
    {
        xundo();
        return;
    }

    if (id == 44)
    {
        XguiComponentPasteRequestHandler();
        return;
    }

    XSelectableDisplay::XperformDisplayPopupAction (id);
}

void XBaseEditor::xundo()
{
    auto* undoable = dynamic_cast<XUndoableContainer*> (modelContainer);

    if (undoable == nullptr)
        return;

    // The undo clears the selection and selects what it brings back; the
    // blocks it only puts back as they were (moved, resized, edited in the
    // sheet) are selected again too, and the sheet, which would go on showing
    // the values taken back, shows what they hold now.
    const auto restored = xBaseEditorRestoredBlocks (*undoable);
    undoable->XperformUndoAction();

    // Twins are looked up only now, after the undo has settled the display. An id without a
    // sizable twin is skipped, and so is a twin the undo has already selected.
    for (auto id : restored)
        if (auto* twin = dynamic_cast<XGUISizableComponent*> (XgetTwinOf (id)); twin != nullptr && ! selectedComponents.contains (twin))
            XguiComponentMultipleSelectRequestHandler (twin);

    xupdatePropertyEditor (editing);
}

void XBaseEditor::XguiComponentCopyRequestHandler()
{
    XcopySelectedDataModelComponents();
}

void XBaseEditor::XguiComponentPasteRequestHandler()
{
    XpasteSelectedDataModelComponents();
}

//==============================================================================
bool XBaseEditor::xpaintsOnlyBackdropWithin (juce::Rectangle<int>) const
{
    // Compares the object's actual class, so an object of a derived class gets false from this
    // body, as it may paint more than the backdrop.
    return typeid (*this) == typeid (XBaseEditor);
}

bool XBaseEditor::XgetBackdropKey (XKey& key, juce::Rectangle<int> area) const
{
    if (snapshot || ! xpaintsOnlyBackdropWithin (area))
        return false;

    // Gathers what the backdrop's look depends on. Each flag has its own bit in mode so that
    // combinations stay distinct: drag and drop active, edit mode and the background colour in use
    // give 1 + 2 + 8 = 11. The phase records where the area falls on the repeating tile.
    const auto& tile = opaqueBackground ? XGUIConstant::C_editorTileBlackImageData : XGUIConstant::C_editorTileImageData;
    key.source = tile.getPixelData();
    key.colour = backgroundColour.getARGB();
    key.mode = (dragAndDropActive ? 1 : 0) | (operatingMode == XGUI_MODE_EDIT ? 2 : 0) | (opaqueBackground ? 4 : 0)
             | (useBackgroundColour ? 8 : 0);
    key.phase = xbackdropPhaseAt (area.getPosition());
    return true;
}

void XBaseEditor::XpaintBackdrop (juce::Graphics& g)
{
    xpaintBackdrop (g);
}

bool XBaseEditor::XcoversEveryPixel()
{
    // An editor whose paint is known here (the backdrop, with at most the
    // title block over it) answers for an empty area; any other may paint
    // its own way.
    return xpaintsOnlyBackdropWithin ({}) && xbackdropIsOpaque();
}
