#pragma once

#include "XSelectableDisplayListener.h"

#include <base/core/XListenerList.h>

#include <gui/twins/XCanvasPainting.h>
#include <gui/twins/XGUIComponentListener.h>
#include <gui/twins/XGUIRectangle.h>
#include <gui/widgets/XMouseMoveEventFilter.h>
#include <model/component/XComponent.h>
#include <model/container/XBaseContainer.h>
#include <model/container/XContainerListener.h>

#include <juce_gui_basics/juce_gui_basics.h>

class XGUIComponent;
class XGUISizableComponent;
class XGUIIO;
class XGUILink;

//==============================================================================
/**
    The canvas on which a model container is shown.

    For every model child that names a twin kind (its GUI object id) the
    display holds one twin as a child component, in display order; it keeps
    the twins in step when the container gains or loses children, hands every
    twin its operating mode, paints the canvas, turns mouse work on the empty
    canvas into a rubber band, a swipe or a zoom request, and answers what the
    twins ask (XGUIComponentListener). It keeps the selection in four ordered
    lists and tells its hosts (XSelectableDisplayListener) when it became the
    active display.

    The display is itself a container whose children are the twins (so they
    are found by component id and deleted with it), and a component (so the
    twins can name it as their owner). It never changes or deletes the model.

    @code
    XSelectableDisplay display (&schematic);
    display.XinstantiateContainerGUIComponent();    // the owner builds the twins
    @endcode

    Message thread only; drag steps cross the drag-event filter's lock.
*/
class XSelectableDisplay : public XBaseContainer,
                           public XComponent,
                           public XGUIComponentListener,
                           public XMouseFilterEventListener,
                           public XContainerListener,
                           public juce::Component,
                           public juce::Button::Listener,
                           public juce::DragAndDropContainer
{
public:
    /** Joins container's listener lists (container may be null: an empty,
        inert display) and copies its size; builds no twin. */
    explicit XSelectableDisplay (XBaseContainer* container);

    /** Leaves the container's lists; the twins go with the display's own
        container part. */
    ~XSelectableDisplay() override;

    //==============================================================================
    /** Takes a sizable twin into the display's container (and on screen), or
        shows a wire view; other objects are refused (logged). */
    void XaddChild (XBaseObject* twin) override;

    /** Lets go of a twin: a sizable twin is deleted, a wire view only leaves. */
    void XremoveChild (XBaseObject* twin) override;
    using XBaseContainer::XremoveChild;

    /** Stores a changed size (telling the display's own listeners) and sets the
        component's size. */
    void XsetContainerSize (int width, int height) override;

    //==============================================================================
    /** Builds the twins of the model's children in display order (a gap in the
        order ends the walk) and reconnects their wires. */
    virtual void XinstantiateContainerGUIComponent();

    /** Stores the mode and hands it, with the drag-and-drop flag, to every twin. */
    virtual void XsetGUIContainerMode (KavrelGUIOperatingMode mode);

    virtual void XsetSupportDragAndDrop (bool on);

    /** Fills the canvas menu; false (no menu) here. */
    virtual bool XprepareDisplayPopup (juce::PopupMenu* menu);

    /** Acts on a canvas-menu choice; 0 is ignored, anything else logged here. */
    virtual void XperformDisplayPopupAction (int id);

    /** The end of an asynchronous canvas menu; nothing when the display has gone. */
    static void XpopupMenuCallback (int result, XSelectableDisplay* display);

    //==============================================================================
    /** @name Requests of the twins (see XGUIComponentListener) */
    /** @{ */
    void XguiAutoSelectNewlyCreatedComponentRequestHandler (bool on) override;
    void XguiContainerMultiObjectUndo (bool on) override;
    void XguiStartSelectRequestHandler() override {}
    void XguiEndSelectRequestHandler() override {}
    void XguiComponentDeSelectRequestHandler (XBaseObject* twin) override;
    void XguiComponentSingleSelectRequestHandler (XBaseObject* twin) override;
    void XguiComponentMultipleSelectRequestHandler (XBaseObject* twin) override;
    void XguiComponentToggleSelectRequestHandler (XBaseObject* twin) override;
    void XguiIODeSelectRequestHandler (XBaseObject* point) override;
    void XguiIOSingleSelectRequestHandler (XBaseObject* point) override;
    void XguiIOMultipleSelectRequestHandler (XBaseObject* point) override;
    void XguiIOToggleSelectRequestHandler (XBaseObject* point) override;
    void XguiLinkDeSelectRequestHandler (XBaseObject* link) override;
    void XguiLinkSingleSelectRequestHandler (XBaseObject* link) override;
    void XguiLinkMultipleSelectRequestHandler (XBaseObject* link) override;
    void XguiLinkToggleSelectRequestHandler (XBaseObject* link) override;
    void XguiLinkStartEndSelectRequestHandler (XBaseObject* link) override;
    void XguiLinkStartEndDeSelectRequestHandler (XBaseObject* link) override;
    void XguiComponentCheckChildEditorOpenedHandler (XBaseObject* twin, bool& opened) override;
    void XguiComponentClearSelectionHandler (XBaseObject* twin) override;
    void XguiComponentClearIOSelectionHandler (XBaseObject* point) override;
    void XguiComponentClearLinkSelectionHandler (XBaseObject* link) override;
    void XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject*, int, int, XBaseObject*& found) override;
    void XguiComponentParentContainerRepaintRequestHandler() override;
    void XguiComponentParentSelectedComponentRequestHandler (juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>& out) override;
    void XguiComponentGainFocusRequestHandler() override;
    void XguiComponentCopyValueToPresetRequestHandler (unsigned short preset) override;
    void XguiComponentRemovePresetRequestHandler (unsigned short preset) override;
    /** @} */

    /** Type 2 updates the rubber band to (a, b, c, d); other types are ignored here. */
    void XmouseFilterEventHandler (KavrelMouseEventType type, int a, int b, int c, int d) override;

    //==============================================================================
    /** @name The model container's notifications */
    /** @{ */
    void XchildAddedHandler (XBaseObject* child) override;
    void XchildRemovedHandler (XBaseObject* child) override;
    void XcontainerSizeChangedHandler (int width, int height) override;
    void XcontainerBackgroundChangedHandler (juce::String&, juce::String&) override {}
    void XcontainerUndoOperationStart() override;
    void XcontainerUndoOperationEnd() override;
    /** @} */

    /** The canvas under the twins (see xpaintBackdrop); a twin with a kept
        copy of itself learns here whether anything beneath overlaps it. */
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void buttonClicked (juce::Button*) override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    /** Unselects everything (telling the twins); tells no listener. */
    void xdeSelectAll();

    /** Tells the display listeners that this display is the active one. */
    void xsetDisplaySelected();

    /** Joins (once) or leaves the hosts told of selection, swipes and zoom. */
    void XaddDisplayListener (XSelectableDisplayListener* listener);
    void XremoveDisplayListener (XSelectableDisplayListener* listener);

    /** The twin shown for the model child with component id, or null. */
    XGUIComponent* XgetTwinOf (uint16_t componentID) const;

    //==============================================================================
    XBaseContainer* modelContainer = nullptr;       ///< not owned
    KavrelGUIOperatingMode operatingMode = XGUI_MODE_EDIT;
    bool snapshot = false;                          ///< rendering for export: a white page with a frame
    bool supportDragAndDrop = true;
    bool swipe = false;
    bool autoSelect = false;
    bool showLinks = true;
    juce::Array<XGUISizableComponent*> selectedComponents;
    juce::Array<XGUIIO*> selectedIOs;
    juce::Array<XGUILink*> selectedLinks;
    juce::Array<XGUILink*> linkEnds;
    bool dragAndDropActive = false;
    bool opaqueBackground = false;
    bool useBackgroundColour = false;
    juce::Colour backgroundColour { 0x00000000u };
    bool partialSelect = true;
    XGUIRectangle rubberBand;
    int mouseDownX = 0, mouseDownY = 0;
    juce::Array<XSelectableDisplayListener*> displayListeners;     ///< not owned

protected:
    /** Makes the twin of a model child, or null (the result deleted) when the
        factory builds nothing that is a twin. */
    XGUIComponent* xcreateTwin (XBaseObject* child);

    /** Attaches the wires of a block twin's points at their far ends; false
        (logged) when one failed. Other twins: true. */
    bool xreConnectTwinLinks (XGUIComponent* twin);

    /** Hands a control page's background colour and picture names to
        XcontainerBackgroundChangedHandler; nothing for another container. */
    void xtakePageBackground();

    /** Registers with the drag-event filter unless registered. */
    void xjoinMouseFilter();
    void xleaveMouseFilter();

    /** The rubber-band selection of a release after a drag of (dx, dy). */
    void xselectBand (int dx, int dy);

    /** The tile of a drag-and-drop edit canvas, the background colour, or the
        white framed page of a snapshot, within g's clip; leaveOut as
        XTiledFill::XfillArea takes it (the blocks' copies a fill writes are
        marked drawn). */
    void xpaintBackdrop (juce::Graphics& g, std::vector<XCanvasPainting::XInlay>& leaveOut);
    void xpaintBackdrop (juce::Graphics& g);

    /** Whether what xpaintBackdrop paints now covers the whole display with
        opaque pixels. */
    bool xbackdropIsOpaque();

    /** Where the pattern xpaintBackdrop paints stands at point (in the
        display's coordinates): points of one phase lie on the same pixels
        of it. (0, 0) everywhere for a backdrop of one colour. */
    juce::Point<int> xbackdropPhaseAt (juce::Point<int> point) const;

private:
    XTiledFill tiledBackground;
    std::vector<XCanvasPainting::XInlay> blockCovered;   ///< kept between paints, to spare its allocation

    /** The four select requests, alike for components, IO points and links:
        the object must be a Twin, else nothing (single) or a logged line. */
    template <typename Twin> void xsingleSelect (juce::Array<Twin*>& list, XBaseObject* object);
    template <typename Twin> void xmultipleSelect (juce::Array<Twin*>& list, XBaseObject* object, const char* request);
    template <typename Twin> void xtoggleSelect (juce::Array<Twin*>& list, XBaseObject* object, const char* request);
    template <typename Twin> void xdeSelect (juce::Array<Twin*>& list, XBaseObject* object, const char* request);

    JUCE_DECLARE_NON_COPYABLE (XSelectableDisplay)
};
