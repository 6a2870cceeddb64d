#pragma once

#include "KavrelGUITypes.h"

#include <juce_core/juce_core.h>

class XBaseObject;

//==============================================================================
/**
    What a twin asks of the display that shows it. The twin only reports; the
    display (XSelectableDisplay and the editors built on it) decides and calls
    back into the twins.

    A twin calls each request on every listener of its list, the last
    registered first; a listener may leave the list during its call without
    making the walk skip or repeat another (XGUIComponent::xcallListeners).

    The object passed to the select, deselect, toggle and double-click requests
    is the twin itself, or the IO point or wire view concerned. The requests
    that open, edit or arrange objects do nothing unless a display that edits
    takes them up, so a display that only shows leaves them out.

    Message thread only.
*/
class XGUIComponentListener
{
public:
    virtual ~XGUIComponentListener() = default;

    /** Opens (true) or closes a bracket inside which every twin added for a new
        model child joins the selection. */
    virtual void XguiAutoSelectNewlyCreatedComponentRequestHandler (bool on) = 0;

    /** Opens (true) or closes a bracket that gathers the model changes made in
        it into one undo step. */
    virtual void XguiContainerMultiObjectUndo (bool on) = 0;

    virtual void XguiStartSelectRequestHandler() = 0;
    virtual void XguiEndSelectRequestHandler() = 0;

    /** @name Component selection */
    /** @{ */
    virtual void XguiComponentDeSelectRequestHandler (XBaseObject* twin) = 0;
    virtual void XguiComponentSingleSelectRequestHandler (XBaseObject* twin) = 0;
    virtual void XguiComponentMultipleSelectRequestHandler (XBaseObject* twin) = 0;
    virtual void XguiComponentToggleSelectRequestHandler (XBaseObject* twin) = 0;
    /** @} */

    /** @name IO point selection */
    /** @{ */
    virtual void XguiIODeSelectRequestHandler (XBaseObject* point) = 0;
    virtual void XguiIOSingleSelectRequestHandler (XBaseObject* point) = 0;
    virtual void XguiIOMultipleSelectRequestHandler (XBaseObject* point) = 0;
    virtual void XguiIOToggleSelectRequestHandler (XBaseObject* point) = 0;
    /** @} */

    /** @name Wire selection */
    /** @{ */
    virtual void XguiLinkDeSelectRequestHandler (XBaseObject* link) = 0;
    virtual void XguiLinkSingleSelectRequestHandler (XBaseObject* link) = 0;
    virtual void XguiLinkMultipleSelectRequestHandler (XBaseObject* link) = 0;
    virtual void XguiLinkToggleSelectRequestHandler (XBaseObject* link) = 0;
    /** @} */

    /** A wire now has a selected end (its point was selected). */
    virtual void XguiLinkStartEndSelectRequestHandler (XBaseObject* link) = 0;

    /** A wire no longer has a selected end. */
    virtual void XguiLinkStartEndDeSelectRequestHandler (XBaseObject* link) = 0;

    virtual void XguiComponentDoubleClickRequestHandler (XBaseObject*) {}
    virtual void XguiComponentSpecialActionRequestHandler (XBaseObject*, KavrelGUIAction) {}

    /** The child editor of twin's model is to close (before the model changes
        under it). */
    virtual void XguiComponentDestroyChildEditorRequestHandler (XBaseObject*) {}

    /** opened is set when a child editor of twin's model is open. */
    virtual void XguiComponentCheckChildEditorOpenedHandler (XBaseObject* twin, bool& opened) = 0;

    /** @name Twins going away
        Take the object off a selection list without calling back into it. */
    /** @{ */
    virtual void XguiComponentClearSelectionHandler (XBaseObject* twin) = 0;
    virtual void XguiComponentClearIOSelectionHandler (XBaseObject* point) = 0;
    virtual void XguiComponentClearLinkSelectionHandler (XBaseObject* link) = 0;
    /** @} */

    virtual void XguiComponentDanteConnectionRequestHandler (XBaseObject*, int, int) {}
    virtual void XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject* point, int a, int b, XBaseObject*& found) = 0;
    virtual void XguiComponentParentContainerRepaintRequestHandler() = 0;

    /** Appends the listener's selected twins that selection does not hold yet. */
    virtual void XguiComponentParentSelectedComponentRequestHandler (juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>& selection) = 0;

    virtual void XguiComponentGainFocusRequestHandler() = 0;

    /** @name Move and resize
        Always start, any number of drags, end. A drag carries the change of x,
        y, width and height since the press, in pixels. */
    /** @{ */
    virtual void XguiComponentStartMoveResizeRequestHandler() {}
    virtual void XguiComponentEndMoveResizeRequestHandler() {}
    virtual void XguiComponentDragRequestHandler (int, int, int, int) {}
    /** @} */

    virtual void XguiComponentDeleteRequestHandler() {}
    virtual void XguiComponentCopyRequestHandler() {}
    virtual void XguiComponentPasteRequestHandler() {}
    virtual void XguiComponentMoveToTopRequestHandler() {}
    virtual void XguiComponentMoveToBackRequestHandler() {}
    virtual void XguiComponentCopyValueToPresetRequestHandler (unsigned short preset) = 0;
    virtual void XguiComponentRemovePresetRequestHandler (unsigned short preset) = 0;
};
