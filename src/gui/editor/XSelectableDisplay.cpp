/*
 * Mirrors a model container on screen and keeps twins, selection and mouse gestures in step with
 * it. XinstantiateContainerGUIComponent builds the twins for the content already there; after that
 * XchildAddedHandler and XchildRemovedHandler follow the model's changes. Selection requests end
 * in a few templates that edit one list each for blocks, IO points and links, with linkEnds kept
 * beside them for links picked by an end. Display listeners hear about selection, swipes and zoom.
 * The display deletes the twins in its child list but not the model container.
 */
#include "XSelectableDisplay.h"

#include <base/core/XLogger.h>
#include <gui/twins/XGUIConnectivityComponent.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUIIO.h>
#include <gui/twins/XGUILink.h>
#include <gui/twins/XGUIRoutingScope.h>
#include <gui/twins/XGUISizableComponent.h>
#include <gui/twins/XGUITwinMaker.h>
#include <model/component/XNamedComponent.h>
#include <model/component/XSizableComponent.h>
#include <model/container/XUndoableContainer.h>
#include <model/panel/XControlPanelContainer.h>
#include <base/core/XDisplayOrder.h>

namespace
{
    void xSelectableDisplayWrongObject (const char* request)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XBaseEditor::") + request + ": Trying to handle non-GUI object. Skipped!");
    }

    /** Selects or unselects a twin of one kind and keeps its list in step. */
    template <typename Twin>
    void xSelectableDisplaySetState (juce::Array<Twin*>& list, Twin* twin, bool state)
    {
        // The twin's own flag and its place in the list change together. Repeating a request does
        // no harm: a second select adds no second entry.
        twin->XsetSelectState (state);

        if (state)
            list.addIfNotAlreadyThere (twin);
        else
            list.removeAllInstancesOf (twin);
    }

    /** Unselects every twin of one kind and empties its list. */
    template <typename Twin>
    void xSelectableDisplayClear (juce::Array<Twin*>& list)
    {
        // The flags go first, because the list is the way to reach the twins. The storage is given
        // back as well, so a large selection does not keep its memory.
        for (auto* twin : list)
            twin->XsetSelectState (false);

        list.clearQuick();
        list.minimiseStorageOverheads();
    }
}

XSelectableDisplay::XSelectableDisplay (XBaseContainer* c)
    : modelContainer (c)
{
    rubberBand.setStrokeFill (juce::FillType (juce::Colours::blue));
    rubberBand.setStrokeThickness (1.0f);
    setMouseCursor (XGUIConstant::C_selectionCursorPtr != nullptr ? *XGUIConstant::C_selectionCursorPtr
                                                                  : juce::MouseCursor (juce::MouseCursor::CrosshairCursor));

    // A display without a container is allowed: it registers nowhere and stays empty.
    if (modelContainer != nullptr)
    {
        modelContainer->XaddNotificationListener (this);
        modelContainer->XaddRemovalListener (this);
        containerWidth = modelContainer->containerWidth;
        containerHeight = modelContainer->containerHeight;
    }
}

XSelectableDisplay::~XSelectableDisplay()
{
    // The filter holds a plain pointer to this display, and the display can be deleted in the
    // middle of a drag, before mouseUp leaves the list.
    xleaveMouseFilter();

    if (modelContainer != nullptr)
    {
        modelContainer->XremoveNotificationListener (this);
        modelContainer->XremoveRemovalListener (this);
        modelContainer = nullptr;
    }

    // The lists are emptied without telling the twins, which are deleted below anyway. Requests
    // that arrive during those deletions then find nothing to remove.
    selectedComponents.clear();
    selectedIOs.clear();
    selectedLinks.clear();
    linkEnds.clear();
    displayListeners.clear();

    // The band is a member and not a twin, so it is only taken off the screen and never deleted
    // with the children.
    if (rubberBand.getParentComponent() != nullptr)
        removeChildComponent (&rubberBand);

    // The twins are deleted by the container part; take them off screen first,
    // so none is painted or asked for the mouse while the rest go.
    for (auto* child : children)
        if (auto* twin = dynamic_cast<XGUIComponent*> (child))
            twin->XremoveGUIComponentListener (this);

    removeAllChildren();

    // The twins go while the display is still whole: their wire views tell it
    // they leave the selection as they are deleted.
    const auto owned = children;
    // Emptied before the first delete, so a lookup made while the twins go cannot return one that
    // is already deleted. The local copy keeps the pointers for the loop.
    children.clear();
    componentIDMap.clear();

    for (auto* child : owned)
        delete child;
}

//==============================================================================
XGUIComponent* XSelectableDisplay::xcreateTwin (XBaseObject* child)
{
    return XcreateGUITwinAs<XGUIComponent> (child->guiObjectID, static_cast<XComponent*> (this), child);
}

void XSelectableDisplay::XinstantiateContainerGUIComponent()
{
    if (modelContainer == nullptr)
        return;

    // The wires a file brings without a route are laid as one batch: a
    // crowded block side is counted once, not walked at each test.
    const XGUIRoutingScope routes;

    XvisitInDisplayOrder (modelContainer->children, [this] (XBaseObject& child)
    {
        // Objects without a GUI id stay in the model only. An id for which no twin can be made is
        // passed over in the same way.
        if (child.guiObjectID == XOBJECT_ID_NONE)
            return;

        auto* twin = xcreateTwin (&child);

        if (twin == nullptr)
            return;

        XaddChild (twin);
        twin->XinstantiateGUIChildObject();

        if (auto* sizable = dynamic_cast<XGUISizableComponent*> (twin))
        {
            if (auto* m = sizable->xgetSizableModel())
            {
                sizable->compX = m->compX;
                sizable->compY = m->compY;
                // The twin never gets smaller than its own minimum: a model width of 40 with a
                // minimum of 60 gives 60. The model itself keeps 40.
                sizable->compWidth = juce::jmax (m->compWidth, sizable->minimumWidth);
                sizable->compHeight = juce::jmax (m->compHeight, sizable->minimumHeight);
                sizable->setBounds (sizable->compX, sizable->compY, sizable->compWidth, sizable->compHeight);
            }
            else
            {
                XLogger::Xlog (XLOG_ERROR, "XGUIComponent->XobtainSizePositionFromDataModel : Null data model");
            }
        }
    });

    // A second pass, after all the twins exist, because a wire can lead to a block that comes
    // later in the display order.
    for (auto* child : children)
        if (auto* twin = dynamic_cast<XGUIComponent*> (child))
            xreConnectTwinLinks (twin);
}

bool XSelectableDisplay::xreConnectTwinLinks (XGUIComponent* twin)
{
    auto* block = dynamic_cast<XGUIConnectivityComponent*> (twin);

    // Only connectable blocks have IO points; any other twin has nothing to join and counts as a
    // success.
    if (block == nullptr)
        return true;

    bool ok = true;

    // Bounded by the declared count and by the points really present: a count of 4 with 3 points
    // visits 0 to 2. A failure is logged and remembered, and the remaining points are still
    // connected.
    for (int j = 0; j < block->outputCount && j < block->outputPoints.size(); ++j)
        if (auto* point = block->outputPoints.getUnchecked (j); point != nullptr && ! point->XreConnectGUIIOLinks())
        {
            XLogger::Xlog (XLOG_ERROR, "XGUIConnectivityComponent::XreConnectGUIComponentLinks: Error conencting GUI Output Point index:" + juce::String (j));
            ok = false;
        }

    for (int j = 0; j < block->inputCount && j < block->inputPoints.size(); ++j)
        if (auto* point = block->inputPoints.getUnchecked (j); point != nullptr && ! point->XreConnectGUIIOLinks())
        {
            XLogger::Xlog (XLOG_ERROR, "XGUIConnectivityComponent::XreConnectGUIComponentLinks: Error conencting Input Point index:" + juce::String (j));
            ok = false;
        }

    if (! ok)
    {
        // The name serves the log line only; a model without one leaves it empty.
        juce::String name;

        if (auto* named = dynamic_cast<XNamedComponent*> (block->model))
            name = named->compName;
        else
            XLogger::Xlog (XLOG_ERROR, "XGUINamedComponent::XgetComponentName : Null data model");

        XLogger::Xlog (XLOG_ERROR, "XSelectableDisplay::XreConnectGUIChildComponentLinks: Error connecting component ID:"
                                       + juce::String (static_cast<XBaseObject*> (block)->componentID) + " Component Name:" + name);
    }

    return ok;
}

//==============================================================================
void XSelectableDisplay::XaddChild (XBaseObject* object)
{
    if (auto* sizable = dynamic_cast<XGUISizableComponent*> (object))
    {
        XBaseContainer::XaddChild (sizable);
        addAndMakeVisible (sizable, -1);
        sizable->XaddGUIComponentListener (this);

        // Adds to the selection instead of replacing it, so several objects pasted or restored
        // together end up selected together.
        if (autoSelect)
            XguiComponentMultipleSelectRequestHandler (sizable);

        return;
    }

    // A link is shown and listened to but not handed to XBaseContainer, so it is not in children
    // and the destructor does not delete it there.
    if (auto* link = dynamic_cast<XGUILink*> (object))
    {
        if (! showLinks)
            return;

        if (auto* view = dynamic_cast<juce::Component*> (link))
            addAndMakeVisible (view, -1);

        link->XaddGUIComponentListener (this);

        if (autoSelect)
        {
            // Both ends are reported as a user's click on each would be. linkEnds takes a link
            // once, so the second request adds no further entry.
            link->XsetAllCornersSelected (true);
            link->startSelected = true;
            XguiLinkStartEndSelectRequestHandler (link);
            link->endSelected = true;
            XguiLinkStartEndSelectRequestHandler (link);
            XguiLinkMultipleSelectRequestHandler (link);
        }

        return;
    }

    XLogger::Xlog (XLOG_ERROR, "XBaseEditor::XaddChild: Invalid GUI component type to add! Skipped!");
}

void XSelectableDisplay::XremoveChild (XBaseObject* object)
{
    if (auto* sizable = dynamic_cast<XGUISizableComponent*> (object))
    {
        sizable->XremoveGUIComponentListener (this);
        XBaseContainer::XremoveChild (sizable);
        return;
    }

    if (auto* link = dynamic_cast<XGUILink*> (object))
    {
        // Mirrors XaddChild, which registers no listener while links are hidden.
        if (showLinks)
            link->XremoveGUIComponentListener (this);

        return;
    }

    XLogger::Xlog (XLOG_ERROR, "XBaseEditor::XremoveChild: Invalid GUI component type to remove! Skipped!");
}

void XSelectableDisplay::XsetContainerSize (int width, int height)
{
    XBaseContainer::XsetContainerSize (width, height);
    // Keeps the display where it is; XcontainerSizeChangedHandler, in contrast, puts it back at
    // the origin.
    setBounds (getX(), getY(), width, height);
}

XGUIComponent* XSelectableDisplay::XgetTwinOf (uint16_t id) const
{
    return dynamic_cast<XGUIComponent*> (XgetChildComponent (id));
}

//==============================================================================
void XSelectableDisplay::XsetGUIContainerMode (KavrelGUIOperatingMode mode)
{
    operatingMode = mode;

    // Twins made later get the mode in XchildAddedHandler.
    for (auto* child : children)
        if (auto* twin = dynamic_cast<XGUIComponent*> (child))
            twin->XsetGUIOperatingMode (mode, supportDragAndDrop);

    repaint();
}

void XSelectableDisplay::XsetSupportDragAndDrop (bool on)
{
    // Only stored here. Existing twins learn of it at the next XsetGUIContainerMode, new ones when
    // they are added.
    supportDragAndDrop = on;
}

bool XSelectableDisplay::XprepareDisplayPopup (juce::PopupMenu*)
{
    // False keeps mouseDown from showing an empty menu.
    return false;
}

void XSelectableDisplay::XperformDisplayPopupAction (int id)
{
    // JUCE reports 0 when a menu is dismissed without a choice.
    if (id == 0)
        return;

    XLogger::Xlog (XLOG_ERROR, "XGUIComponent->XperformDisplayPopupAction : Invalid Popup menu action ID=" + juce::String (id));
}

void XSelectableDisplay::XpopupMenuCallback (int result, XSelectableDisplay* display)
{
    // JUCE passes null here if the display was deleted while its menu was open.
    if (display != nullptr)
        display->XperformDisplayPopupAction (result);
}

//==============================================================================
void XSelectableDisplay::XguiAutoSelectNewlyCreatedComponentRequestHandler (bool on)
{
    autoSelect = on;
}

void XSelectableDisplay::XguiContainerMultiObjectUndo (bool on)
{
    auto* undoable = dynamic_cast<XUndoableContainer*> (modelContainer);

    if (undoable == nullptr)
        return;

    // The start of the step is marked before the group opens. Switching off only closes the group,
    // and a container without undo ignores both calls.
    if (on)
        undoable->XpushUndoBufferStart();

    undoable->groupOpen = on;
}

void XSelectableDisplay::xdeSelectAll()
{
    // Listeners are not told. Callers do that once, after they have finished changing the
    // selection.
    xSelectableDisplayClear (selectedComponents);
    xSelectableDisplayClear (selectedIOs);
    xSelectableDisplayClear (selectedLinks);
    linkEnds.clearQuick();
}

void XSelectableDisplay::xsetDisplaySelected()
{
    XcallListenersLastFirst (displayListeners, [this] (XSelectableDisplayListener& l) { l.XdisplaySelectedRequest (this); });
}

template <typename Twin>
void XSelectableDisplay::xsingleSelect (juce::Array<Twin*>& list, XBaseObject* object)
{
    auto* twin = dynamic_cast<Twin*> (object);

    // An object already selected keeps every other selection, silently.
    if (twin == nullptr || list.contains (twin))
        return;

    // The old selection, of all three kinds, goes before the new twin is set; the other order
    // would unselect it again.
    xdeSelectAll();
    xSelectableDisplaySetState (list, twin, true);
    xsetDisplaySelected();
}

template <typename Twin>
void XSelectableDisplay::xmultipleSelect (juce::Array<Twin*>& list, XBaseObject* object, const char* request)
{
    auto* twin = dynamic_cast<Twin*> (object);

    if (twin == nullptr)
        return xSelectableDisplayWrongObject (request);

    // Changes the selection silently, since it is called for one object after another. After a
    // rubber band, mouseUp tells the listeners once for all of them.
    if (! list.contains (twin))
        xSelectableDisplaySetState (list, twin, true);
}

template <typename Twin>
void XSelectableDisplay::xtoggleSelect (juce::Array<Twin*>& list, XBaseObject* object, const char* request)
{
    auto* twin = dynamic_cast<Twin*> (object);

    if (twin == nullptr)
        return xSelectableDisplayWrongObject (request);

    // Membership in the list decides the new state, not the twin's own flag. Listeners are told in
    // both directions.
    xSelectableDisplaySetState (list, twin, ! list.contains (twin));
    xsetDisplaySelected();
}

template <typename Twin>
void XSelectableDisplay::xdeSelect (juce::Array<Twin*>& list, XBaseObject* object, const char* request)
{
    auto* twin = dynamic_cast<Twin*> (object);

    if (twin == nullptr)
        return xSelectableDisplayWrongObject (request);

    // Silent as well; an object that was not selected is left untouched.
    if (list.contains (twin))
        xSelectableDisplaySetState (list, twin, false);
}

void XSelectableDisplay::XguiComponentSingleSelectRequestHandler (XBaseObject* o)   { xsingleSelect (selectedComponents, o); }
void XSelectableDisplay::XguiIOSingleSelectRequestHandler (XBaseObject* o)          { xsingleSelect (selectedIOs, o); }
void XSelectableDisplay::XguiLinkSingleSelectRequestHandler (XBaseObject* o)        { xsingleSelect (selectedLinks, o); }

void XSelectableDisplay::XguiComponentMultipleSelectRequestHandler (XBaseObject* o)
{
    xmultipleSelect (selectedComponents, o, "XguiComponentMultipleSelectRequestHandler");
}

void XSelectableDisplay::XguiIOMultipleSelectRequestHandler (XBaseObject* o)
{
    xmultipleSelect (selectedIOs, o, "XguiIOMultipleSelectRequestHandler");
}

void XSelectableDisplay::XguiLinkMultipleSelectRequestHandler (XBaseObject* o)
{
    xmultipleSelect (selectedLinks, o, "XguiLinkMultipleSelectRequestHandler");
}

void XSelectableDisplay::XguiComponentToggleSelectRequestHandler (XBaseObject* o)
{
    xtoggleSelect (selectedComponents, o, "XguiComponentToggleSelectRequestHandler");
}

void XSelectableDisplay::XguiIOToggleSelectRequestHandler (XBaseObject* o)
{
    xtoggleSelect (selectedIOs, o, "XguiIOToggleSelectRequestHandler");
}

void XSelectableDisplay::XguiLinkToggleSelectRequestHandler (XBaseObject* o)
{
    xtoggleSelect (selectedLinks, o, "XguiLinkToggleSelectRequestHandler");
}

void XSelectableDisplay::XguiComponentDeSelectRequestHandler (XBaseObject* o)
{
    xdeSelect (selectedComponents, o, "XguiComponentDeSelectRequestHandler");
}

void XSelectableDisplay::XguiIODeSelectRequestHandler (XBaseObject* o)
{
    xdeSelect (selectedIOs, o, "XguiIODeSelectRequestHandler");
}

void XSelectableDisplay::XguiLinkDeSelectRequestHandler (XBaseObject* o)
{
    xdeSelect (selectedLinks, o, "XguiLinkDeSelectRequestHandler");
}

void XSelectableDisplay::XguiLinkStartEndSelectRequestHandler (XBaseObject* object)
{
    auto* link = dynamic_cast<XGUILink*> (object);

    if (link == nullptr)
        return xSelectableDisplayWrongObject ("XguiLinkStartEndSelectRequestHandler");

    // One entry stands for the link even when both of its ends are selected.
    linkEnds.addIfNotAlreadyThere (link);
}

void XSelectableDisplay::XguiLinkStartEndDeSelectRequestHandler (XBaseObject* object)
{
    auto* link = dynamic_cast<XGUILink*> (object);

    if (link == nullptr)
        return xSelectableDisplayWrongObject ("XguiLinkStartEndDeSelectRequestHandler");

    linkEnds.removeAllInstancesOf (link);
}

void XSelectableDisplay::XguiComponentClearSelectionHandler (XBaseObject* object)
{
    // Removes the list entry only and does not call XsetSelectState, because the twin may be on
    // its way out when it sends this. The two handlers below work alike.
    if (auto* twin = dynamic_cast<XGUISizableComponent*> (object))
        selectedComponents.removeAllInstancesOf (twin);
}

void XSelectableDisplay::XguiComponentClearIOSelectionHandler (XBaseObject* object)
{
    if (auto* point = dynamic_cast<XGUIIO*> (object))
        selectedIOs.removeAllInstancesOf (point);
}

void XSelectableDisplay::XguiComponentClearLinkSelectionHandler (XBaseObject* object)
{
    if (auto* link = dynamic_cast<XGUILink*> (object))
    {
        // A link can be in either list or in both, so both must let go of it.
        selectedLinks.removeAllInstancesOf (link);
        linkEnds.removeAllInstancesOf (link);
    }
}

void XSelectableDisplay::XguiComponentCheckChildEditorOpenedHandler (XBaseObject*, bool& opened)
{
    // This display keeps no child editors, so the answer is no.
    opened = false;
}

void XSelectableDisplay::XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject*, int, int, XBaseObject*& found)
{
    // Always written, so the caller does not go on with an unset pointer.
    found = nullptr;
}

void XSelectableDisplay::XguiComponentParentContainerRepaintRequestHandler()
{
    repaint();
}

void XSelectableDisplay::XguiComponentParentSelectedComponentRequestHandler (juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>& out)
{
    // Adds to the caller's array without clearing it and skips entries that are there already.
    for (auto* twin : selectedComponents)
        out.addIfNotAlreadyThere (twin);
}

void XSelectableDisplay::XguiComponentGainFocusRequestHandler()
{
    xsetDisplaySelected();
}

//==============================================================================
void XSelectableDisplay::XmouseFilterEventHandler (KavrelMouseEventType type, int a, int b, int c, int d)
{
    // The first two numbers are the point where the drag began, the last two the signed distance
    // from it, as mouseDrag posts them.
    if (type == MOUSE_EVENT_RUBBER_BAND)
        rubberBand.XsetRectangle (a, b, c, d);
}

void XSelectableDisplay::XchildAddedHandler (XBaseObject* child)
{
    // Only sizable model objects with a GUI id get a twin here.
    if (dynamic_cast<XSizableComponent*> (child) == nullptr || child->guiObjectID == XOBJECT_ID_NONE)
        return;

    auto* twin = xcreateTwin (child);

    if (twin == nullptr)
        return;

    // Selects the twin too while autoSelect is on, as it is during an undo.
    XaddChild (twin);
    twin->XsetGUIOperatingMode (operatingMode, supportDragAndDrop);
    twin->XinstantiateGUIChildObject();
    // A block that comes back (undo, paste) brings wires of its own.
    xreConnectTwinLinks (twin);
}

void XSelectableDisplay::XchildRemovedHandler (XBaseObject* child)
{
    if (dynamic_cast<XComponent*> (child) == nullptr)
        return;

    // The lookup uses the model's component id, so a twin has to carry the same id as its model.
    auto* twin = dynamic_cast<XGUIComponent*> (XgetChildComponent (child->componentID));

    if (twin == nullptr)
        return;

    auto* sizable = dynamic_cast<XGUISizableComponent*> (twin);

    // Unselected while it is still a child, so the selection does not keep a twin that has left
    // the display.
    if (sizable != nullptr && selectedComponents.contains (sizable))
        xSelectableDisplaySetState (selectedComponents, sizable, false);

    // Taken down in this order: the twin's own child objects, then its connections, then its place
    // in this container.
    twin->XunInstantiateGUIChildObject();

    if (sizable != nullptr)
        sizable->XdisconnectGUIComponent();

    XremoveChild (twin);
}

void XSelectableDisplay::XcontainerSizeChangedHandler (int width, int height)
{
    setBounds (0, 0, width, height);
}

void XSelectableDisplay::XcontainerUndoOperationStart()
{
    // The old selection is dropped first. With autoSelect on, whatever the undo brings back is
    // then selected by XaddChild, until the end handler switches it off.
    xdeSelectAll();
    autoSelect = true;
}

void XSelectableDisplay::XcontainerUndoOperationEnd()
{
    autoSelect = false;
}

void XSelectableDisplay::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // A change from any broadcaster this display listens to marks it as modified and is passed on
    // to its own change listeners.
    XsetModifiedFlag (true);
    sendChangeMessage();
}

void XSelectableDisplay::XaddDisplayListener (XSelectableDisplayListener* listener)
{
    // A null or repeated listener is ignored, so each is called once per event.
    if (listener != nullptr)
        displayListeners.addIfNotAlreadyThere (listener);
}

void XSelectableDisplay::XremoveDisplayListener (XSelectableDisplayListener* listener)
{
    displayListeners.removeAllInstancesOf (listener);
}

//==============================================================================
void XSelectableDisplay::paint (juce::Graphics& g)
{
    // Opens a pass that paintOverChildren closes. JUCE paints the children between those two
    // calls, so they are drawn inside the pass; the two must stay paired. blockCovered is then
    // given to the backdrop as the areas to leave out.
    XBlockImageCache::XbeginCanvasPass (*this, g, blockCovered);
    xpaintBackdrop (g, blockCovered);
}

void XSelectableDisplay::paintOverChildren (juce::Graphics&)
{
    XBlockImageCache::XendCanvasPass();
}

void XSelectableDisplay::xpaintBackdrop (juce::Graphics& g)
{
    // With an empty list nothing is left out and the backdrop covers the whole clip.
    std::vector<XCanvasPainting::XInlay> none;
    xpaintBackdrop (g, none);
}

void XSelectableDisplay::xpaintBackdrop (juce::Graphics& g, std::vector<XCanvasPainting::XInlay>& leaveOut)
{
    // The tile shows only while editing with drag and drop active; otherwise the plain colour is
    // used if it is switched on. A snapshot uses neither. xbackdropIsOpaque and xbackdropPhaseAt
    // repeat this choice and must change with it.
    if (dragAndDropActive && operatingMode == XGUI_MODE_EDIT && ! snapshot)
    {
        const auto& tile = opaqueBackground ? XGUIConstant::C_editorTileBlackImageData : XGUIConstant::C_editorTileImageData;

        tiledBackground.XfillArea (g, tile, g.getClipBounds(), leaveOut);
    }
    else if (useBackgroundColour && ! snapshot)
    {
        // If the helper returns false, fillAll paints the whole clip and leaves nothing out.
        if (! XCanvasPainting::XfillOpaqueColour (g, backgroundColour, g.getClipBounds(), leaveOut))
            g.fillAll (backgroundColour);
    }

    // The frame follows the size of the model container, not of the component, and drawRect keeps
    // its 5-pixel line inside that rectangle.
    if (snapshot && modelContainer != nullptr)
    {
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::grey);
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) modelContainer->containerWidth,
                                            (float) modelContainer->containerHeight), 5.0f);
    }
}

bool XSelectableDisplay::xbackdropIsOpaque()
{
    // As xpaintBackdrop chooses: a snapshot's white page, the tile, or the colour.
    if (snapshot)
        return true;

    if (dragAndDropActive && operatingMode == XGUI_MODE_EDIT)
        return tiledBackground.XisOpaque (opaqueBackground ? XGUIConstant::C_editorTileBlackImageData
                                                           : XGUIConstant::C_editorTileImageData);

    // Without a background colour nothing is painted here, so the backdrop does not count as
    // opaque; a translucent colour does not either.
    return useBackgroundColour && backgroundColour.isOpaque();
}

juce::Point<int> XSelectableDisplay::xbackdropPhaseAt (juce::Point<int> point) const
{
    // A plain colour or a white page looks the same at every point, so only the tile has a phase.
    if (snapshot || ! (dragAndDropActive && operatingMode == XGUI_MODE_EDIT))
        return {};

    // The tile is anchored at the display's origin.
    const auto period = tiledBackground.XgetPeriod (opaqueBackground ? XGUIConstant::C_editorTileBlackImageData
                                                                      : XGUIConstant::C_editorTileImageData);
    // The second remainder brings negative coordinates into range, since % keeps the sign in C++.
    // With a period of 16, x = -3 gives -3, then 13; x = 35 gives 3 and stays 3.
    return { ((point.x % period.x) + period.x) % period.x, ((point.y % period.y) + period.y) % period.y };
}

void XSelectableDisplay::xjoinMouseFilter()
{
    auto& list = XMouseMoveEventFilter::XgetInstance()->listeners;

    // A second button pressed before the first is released brings another mouseDown, which must
    // not add the display twice.
    if (! list.contains (this))
        list.add (this);
}

void XSelectableDisplay::xleaveMouseFilter()
{
    // Reads the pointer directly instead of asking XgetInstance(): without a filter there is no
    // list to leave.
    if (XMouseMoveEventFilter::C_Singleton != nullptr)
        XMouseMoveEventFilter::C_Singleton->listeners.remove (this);
}

void XSelectableDisplay::mouseDown (const juce::MouseEvent& e)
{
    // Joined for every button and left again in mouseUp, so the display listens only during a
    // press.
    xjoinMouseFilter();

    if (e.mods.isRightButtonDown())
    {
        juce::PopupMenu menu;

        // The menu is asynchronous, so mouseDown returns before the choice is made; the choice
        // arrives in XpopupMenuCallback.
        if (XprepareDisplayPopup (&menu))
            menu.showMenuAsync (juce::PopupMenu::Options(),
                                juce::ModalCallbackFunction::forComponent (&XSelectableDisplay::XpopupMenuCallback, this));
        return;
    }

    if (! e.mods.isLeftButtonDown())
        return;

    // The start point is kept for the whole gesture: mouseDrag posts it and xselectBand builds the
    // final rectangle from it.
    mouseDownX = (int) std::nearbyint (e.position.x);
    mouseDownY = (int) std::nearbyint (e.position.y);

    if (! swipe)
    {
        rubberBand.XsetRectangle (mouseDownX, mouseDownY, 1, 1);
        addAndMakeVisible (rubberBand, -1);
    }
}

void XSelectableDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    // The band is not resized here. The event goes through the filter and comes back in
    // XmouseFilterEventHandler, which works because mouseDown joined the filter's list.
    XMouseMoveEventFilter::XgetInstance()->XpostMouseEvent (MOUSE_EVENT_RUBBER_BAND, mouseDownX, mouseDownY,
                                                           e.getDistanceFromDragStartX(), e.getDistanceFromDragStartY());
}

void XSelectableDisplay::mouseUp (const juce::MouseEvent& e)
{
    xleaveMouseFilter();

    // In mouseUp JUCE still reports the button that was just released, so this test lets the end
    // of a left drag through.
    if (! e.mods.isLeftButtonDown())
        return;

    const int dx = e.getDistanceFromDragStartX(), dy = e.getDistanceFromDragStartY();

    if (swipe)
    {
        // A move of less than 50 pixels on both axes is no swipe: (30, -40) is dropped, (80, 20)
        // goes on.
        if (dx > -50 && dx < 50 && dy > -50 && dy < 50)
            return;

        KavrelSwipeType type;

        // The longer axis decides, and a tie counts as vertical: (80, 20) is a swipe to the right,
        // (60, 60) a swipe down.
        if (std::abs (dy) < std::abs (dx))
            type = dx > 0 ? XSWIPE_RIGHT : XSWIPE_LEFT;
        else
            type = dy > 0 ? XSWIPE_DOWN : XSWIPE_UP;

        XcallListenersLastFirst (displayListeners, [type] (XSelectableDisplayListener& l) { l.XdisplaySwipeRequest (type); });
        return;
    }

    removeChildComponent (&rubberBand);
    // A plain click on the empty sheet takes this path too: the selection is cleared, xselectBand
    // returns at once, and the listeners are still told.
    xdeSelectAll();
    xselectBand (dx, dy);
    xsetDisplaySelected();
}

void XSelectableDisplay::xselectBand (int dx, int dy)
{
    // Both sides must reach 10 pixels: a band of 200 by 5 selects nothing.
    if (std::abs (dx) < 10 || std::abs (dy) < 10)
        return;

    // The distances are signed, so the corners are sorted. A press at (100, 100) dragged by (-40,
    // 30) gives left 60, right 100, top 100 and bottom 130.
    const int left = juce::jmin (mouseDownX, mouseDownX + dx), right = juce::jmax (mouseDownX, mouseDownX + dx);
    const int top = juce::jmin (mouseDownY, mouseDownY + dy), bottom = juce::jmax (mouseDownY, mouseDownY + dy);
    // The vertical direction matters: dragging down asks for fully enclosed objects only, and
    // dragging up also accepts partly covered ones if partialSelect is on.
    const bool enclosedOnly = dy > 0 || ! partialSelect;
    // The loop runs over a copy, so a change to children while a twin handles its selection cannot
    // disturb it.
    const auto snapshotOfChildren = children;

    for (auto* child : snapshotOfChildren)
        if (auto* twin = dynamic_cast<XGUIComponent*> (child))
            twin->XcheckMultipleSelect (left, top, right, bottom, enclosedOnly);
}

void XSelectableDisplay::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Events that a trackpad sends after the fingers have lifted would go on zooming or scrolling,
    // so they are dropped.
    if (wheel.isInertial)
        return;

    if ((e.mods.isCtrlDown() || e.mods.isCommandDown()) && wheel.deltaY != 0.0f)
    {
        // Only the direction of the wheel counts: a deltaY of 0.1 and one of 0.8 both ask for a
        // step of 0.01.
        const float step = wheel.deltaY > 0.0f ? 0.01f : -0.01f;
        XcallListenersLastFirst (displayListeners, [step] (XSelectableDisplayListener& l) { l.XdisplayZoomChangeRequest (step); });
        return;
    }

    // The JUCE default passes the event to the parent, so a surrounding viewport can scroll.
    juce::Component::mouseWheelMove (e, wheel);
}

//==============================================================================
void XSelectableDisplay::xtakePageBackground()
{
    // Hands the colour and image name the page already holds to the background-changed handler, as
    // local copies. With any other kind of container nothing happens.
    if (auto* page = dynamic_cast<XControlPanelContainer*> (modelContainer))
    {
        auto colour = page->backgroundColour;
        auto image = page->backgroundImageName;
        XcontainerBackgroundChangedHandler (colour, image);
    }
}
