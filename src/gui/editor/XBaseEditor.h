#pragma once

#include "XEditorListener.h"
#include "XSelectableDisplay.h"

#include <gui/twins/XCanvasPainting.h>

#include <memory>
#include <vector>

class XProjectContainer;
class XSizableComponent;

//==============================================================================
/**
    A display that the user edits: moving and resizing the whole selection on
    a 10-pixel grid inside the container, one undo group per gesture, deleting
    the selection as one undo group, bringing objects to the front or the back,
    the keyboard, the canvas menu with Paste and Undo, copy and paste through
    the process-wide copy buffer, and the requests by which the editor asks its
    hosts (XEditorListener) to open and close child editors.

    A move runs start (press), drag steps (posted to the drag-event filter,
    applied at most once per 40 ms, always counted from the start), end
    (release). The first applied step records one undo group with a snapshot
    of every moving object, so a click without movement records none.

    Every design editor derives from this class. Message thread only.
*/
class XBaseEditor : public XSelectableDisplay,
                    public juce::DragAndDropTarget,
                    public XCanvasBackdrop
{
public:
    explicit XBaseEditor (XBaseContainer* container);
    ~XBaseEditor() override;

    //==============================================================================
    /** Whether the user may change anything; the host switches it. */
    virtual void XsetEditingState (bool on);

    /** Adds c to the model container; editors override it to place or refuse
        objects. False (logged) without a container. */
    virtual bool XdropOrPasteComponentToContainer (XSizableComponent* c);

    /** The container's own property entries when it is a named container. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    bool isInterestedInDragSource (const SourceDetails&) override     { return false; }
    void itemDropped (const SourceDetails&) override {}
    void itemDragMove (const SourceDetails& details) override;

    /** The keys of the editor; false for any other key, so the shell's
        shortcuts still work. */
    bool keyPressed (const juce::KeyPress& key) override;

    /** The part of the editor, unscaled and from its top-left corner, that a
        window must show for the user to see all it holds: the whole editor
        here; sheets that are larger than what is placed on them show less. */
    virtual juce::Rectangle<int> XgetShownContentBounds() const;

    //==============================================================================
    void XinstantiateContainerGUIComponent() override;

    /** The tiled or coloured background under the blocks; no key while
        rendering a snapshot or where the editor's paint draws more. */
    bool XgetBackdropKey (XKey& key, juce::Rectangle<int> area) const override;
    void XpaintBackdrop (juce::Graphics& g) override;
    /** While the backdrop is opaque, where the editor's paint begins with it. */
    bool XcoversEveryPixel() override;
    void XsetSupportDragAndDrop (bool on) override;
    bool XprepareDisplayPopup (juce::PopupMenu* menu) override;
    void XperformDisplayPopupAction (int id) override;
    void XguiEndSelectRequestHandler() override;
    void XguiComponentDoubleClickRequestHandler (XBaseObject* twin) override;
    void XguiComponentSpecialActionRequestHandler (XBaseObject* object, KavrelGUIAction action) override;
    void XguiComponentDestroyChildEditorRequestHandler (XBaseObject* twin) override;
    void XguiComponentCheckChildEditorOpenedHandler (XBaseObject* twin, bool& opened) override;
    void XguiComponentStartMoveResizeRequestHandler() override;
    void XguiComponentEndMoveResizeRequestHandler() override;
    void XguiComponentDragRequestHandler (int dx, int dy, int dw, int dh) override;
    void XguiComponentDeleteRequestHandler() override;
    void XguiComponentCopyRequestHandler() override;
    void XguiComponentPasteRequestHandler() override;
    void XguiComponentMoveToTopRequestHandler() override;
    void XguiComponentMoveToBackRequestHandler() override;
    void XmouseFilterEventHandler (KavrelMouseEventType type, int a, int b, int c, int d) override;
    void XcontainerSizeChangedHandler (int width, int height) override;
    void mouseUp (const juce::MouseEvent& e) override;

    //==============================================================================
    /** Fills the copy buffer with copies of the selected components' models. */
    void XcopySelectedDataModelComponents();

    /** Pastes fresh copies of the copy buffer into the container, shifted,
        kept inside it, with the wires between them rebuilt, as one undo group. */
    void XpasteSelectedDataModelComponents();

    /** Feeds the property sheet with the selection: components, else links,
        else IO points, else the editor itself (the container's properties). */
    virtual void xupdatePropertyEditor (bool editing);

    /** Empties the property sheet and the palette when this editor fed them
        last, so that a closed editor leaves nothing behind. */
    void xreleaseSidePanels();

    /** Whether the property sheet and the palette show this editor's selection. */
    bool xfedSidePanelsLast() const noexcept;

    /** Of the editors inside area that show wherever area shows, the one
        that fed the side panels most recently; null when none of them has
        fed them (or each such editor is in a hidden window). */
    static XBaseEditor* XgetLastSidePanelFeederWithin (const juce::Component& area);

    /** Lights the twins whose models hold values of preset (1000: none lit). */
    void XsetEditorComponentPresetHighlightState (unsigned short preset);

    /** Lights the twins whose models have a third-party control configuration. */
    void XsetEditorComponent3rdPartyControlConfigHighlightState();

    /** Joins (once) or leaves the hosts. */
    void XaddEditorListener (XEditorListener* listener);
    void XremoveEditorListener (XEditorListener* listener);

    //==============================================================================
    /** The process-wide copy buffer (owns its copies) and the number of offset
        steps of the next paste. */
    static juce::OwnedArray<XBaseObject> C_globalCopyBuffer;
    static int C_nextPasteOffset;

    bool zoomSlider = false;
    XProjectContainer* project = nullptr;           ///< not owned
    bool editing = true;
    juce::Array<XEditorListener*> editorListeners;  ///< not owned
    std::vector<std::unique_ptr<XGUIRectangle>> moveOutlines;
    bool outlineMode = false;
    int lastStep[4] = { 0, 0, 0, 0 };
    int groupLeft = 0, groupTop = 0, groupRight = 0, groupBottom = 0;
    int widthGrowth = 0, heightGrowth = 0, widthShrink = 0, heightShrink = 0;
    int moveWidth = 0, moveHeight = 0;              ///< the container's size at move start
    int moveState = 0;                              ///< 0 idle, 1 started, 2 a step applied
    bool sidePanelsHandedOn = false;                ///< the pressed object's double click opened an editor that took the side panels

protected:
    /** Whether this editor's paint draws nothing but the backdrop within
        area (a block's bounds). Only XBaseEditor's own paint is known here:
        a subclass that adds nothing to its base's paint says so by answering
        for itself, so that one which adds a paint later is not mistaken for it. */
    virtual bool xpaintsOnlyBackdropWithin (juce::Rectangle<int> area) const;

private:
    void xapplyStep (int dx, int dy, int dw, int dh);
    void xarrowStep (int dx, int dy, bool allowed);
    void xreorder (bool toTop);
    /** Takes back the newest undo group of the container, keeping what it
        restores selected and the sheet on it. */
    void xundo();
    /** Asks the hosts for what a double click on twin opens. */
    void xopenForDoubleClick (XBaseObject* twin);
    static bool xisEditableModel (XGUISizableComponent* twin);

    JUCE_DECLARE_NON_COPYABLE (XBaseEditor)
};
