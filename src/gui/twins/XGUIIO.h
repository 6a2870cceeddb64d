#pragma once

#include "XGUIComponent.h"
#include "XGUIIOListener.h"

#include <model/connectivity/XChannelCounts.h>
#include <model/connectivity/XIOListener.h>

#include <functional>

class XIO;
class XGUIConnectivityComponent;
class XGUILink;

//==============================================================================
/** What a dragged IO point offers a drop target: its kind, direction and number. */
struct XIODescription
{
    int ioType = 0;         ///< KavrelIOType
    int behaviour = 0;      ///< KavrelIOBehavior
    int pointIndex = 0;
};

//==============================================================================
/**
    The view of one IO point (XIO) on the edge of a block.

    The block's twin (XGUIConnectivityComponent) makes it, owns it, places it
    and listens to it. The point turns clicks into IO selection requests to
    that block, lets the user draw wires by dragging from it (or from several
    selected points of the same side) onto the points of another block, and
    follows the model point's link notifications by making and deleting wire
    views (XGUILink). It owns the wire views that start at it and refers to
    those that end at it.

    One wire drag runs at a time in the whole application: the dragged points
    and the targets found while hovering are class-wide.

    Message thread only.
*/
class XGUIIO : public XGUIComponent,
               public XIOListener,
               public juce::Component,
               public juce::DragAndDropTarget,
               public juce::DragAndDropContainer
{
public:
    /** Binds to model and joins its IO listeners when it is an XIO. */
    explicit XGUIIO (XComponent* model);

    /** Deletes the wire views it owns and leaves the model's listeners. */
    ~XGUIIO() override;

    //==============================================================================
    /** Builds the views of the model's own links (not yet shown); mode edit. */
    void XobjectInitialize() override;

    /** Refused (logged): a point view cannot be copied. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** Not for points (logged). */
    void XtriggerContainerAutoSelectNewComponent (bool on) override;
    void XtriggerContainerMultiObjectUndo (bool on) override;

    void XtriggerContainerSelect() override;
    void XtriggerContainerToggleSelect() override;
    void XtriggerContainerStartMultipleSelect() override;
    void XtriggerContainerMulitpleSelect() override;
    void XtriggerContainerEndMultipleSelect() override;
    void XtriggerContainerDeSelect() override;

    /** Shows the wires that start here on the display. */
    void XinstantiateGUIChildObject() override;

    /** Takes every wire of the point off the display. */
    void XunInstantiateGUIChildObject() override;

    void XrefreshGUIObject() override       { repaint(); }

    /** The display, asked of the block once and kept. */
    XComponent* XgetGUIContainerComponent() override;

    /** Stores the mode and hands it to the wires that start here. */
    void XsetGUIOperatingMode (KavrelGUIOperatingMode mode, bool editing) override;

    /** Marks the point's end of every wire selected or not. */
    void XsetSelectState (bool state) override;

    /** The band test of the wires that start here; the point itself is never caught. */
    bool XcheckMultipleSelect (int x1, int y1, int x2, int y2, bool containOnly) override;

    void XupdateToDataModel() override {}
    void XobtainDataFromModel() override;

    /** Lets go of every wire view: the owned ones are deleted. */
    void XdisconnectGUIComponent() override;

    //==============================================================================
    /** Whether this point may be wired to a partner described by d. */
    virtual bool XisDropOkay (XIODescription* d);

    /** Whether points of these two model blocks may be wired: never one block to itself. */
    virtual bool XisDropParentOkay (XBaseObject* draggedOwner, XBaseObject* targetOwner);

    /** Creates the model link between this point and dragged. */
    virtual void XhandleDropItem (XGUIIO* dragged);

    //==============================================================================
    void XIONewInputAndOutputSourceLinkCreatedHandler (XBaseObject* link, unsigned short, int, unsigned short, int) override;
    void XIONewOutputSourceLinkCreatedHandler (XBaseObject* link, unsigned short, int, unsigned short, int) override;
    void XIOInputAndOutputSourceLinkDeletedHandler (XBaseObject* link) override;
    void XIOOutputSourceLinkDeletedHandler (XBaseObject* link) override;
    void XIOClearDanteConnectionName() override {}
    void XIOAddDanteConnectionName (const juce::String&) override {}

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    //==============================================================================
    /** The model's point number; 0 without a model. */
    int XgetPointIndex() const;

    /** The model as an XIO, or null. */
    XIO* XgetIOModel() const;

    /** The model's kind, direction and number (zeros without a model). */
    XIODescription XgetDescription() const;

    /** The block as a connectivity twin, or null. */
    XGUIConnectivityComponent* XgetOwnerBlock() const;

    /** The top-left in display coordinates: the block's position plus the
        place in the block; 0, 0 without a block. */
    void XgetContainerBasedPosition (int& x, int& y) const;

    /** Asks the model point for a new output link; logged when none comes. */
    void XcreateNewOutputLink (unsigned short srcID, int srcIndex, unsigned short dstID, int dstIndex);

    /** The same for an in-out source link. */
    void XcreateNewInputAndOutputSourceLink (unsigned short srcID, int srcIndex, unsigned short dstID, int dstIndex);

    /** Append a wire view that starts here; a listed one is a warning. */
    void XaddOutputLink (XGUIComponent* link);
    void XaddInOutSourceLink (XGUIComponent* link);

    /** Walks downstream from this point marking blocks with pass and colours
        every wire on a path to target (show) or takes the colour away; false
        when target was reached. */
    bool XhighlightLinkLoop (XGUIComponent* target, bool show, unsigned int pass);

    /** Attaches every wire that starts here at its far end; false when one failed. */
    bool XreConnectGUIIOLinks();

    /** Redraws every wire that starts here. */
    void XupdateAllOutputLinkPathPosition();

    /** Whether a wire at this point already runs in channel x (vertical) or y
        (horizontal) next to it. */
    bool XisVerticalPositionUsed (int x) const;
    bool XisHorizontalPositionUsed (int y) const;

    /** The same for channel c, vertical or horizontal; looked grows by the
        wires looked at. */
    bool XisChannelUsed (bool vertical, int c, int& looked) const;

    /** Calls noted for each wire whose channels count at this point, with its
        role here (XChannelCounts): the wires the channel questions read. */
    void XforEachChannelWire (const std::function<void (XGUILink&, XChannelCounts::XRole)>& noted) const;

    /** Starts a wire drag from this point: the selected points of its side of
        the block, each with its distance from the first, become the dragged
        points. False (logged) when the point is not on a block. */
    bool xcollectDraggedPoints();

    /** The cursor that says "a wire can be drawn or bent here". X11's own
        plus-shaped cursor: the toolkit makes its copying cursor from an image
        that its decoder reads out of bounds. */
    static juce::MouseCursor::StandardCursorType XcopyingCursor() noexcept   { return juce::MouseCursor::CrosshairCursor; }

    /** Adds listener once; takes it off. */
    void XaddGUIIOListener (XGUIIOListener* listener);
    void XremoveGUIIOListener (XGUIIOListener* listener);

    //==============================================================================
    int pointWidth = 15, pointHeight = 10;
    int positionX = 0, positionY = 0;           ///< top-left inside the block
    int pointStyle = 0;
    juce::Array<XGUIIOListener*> ioListeners;   ///< not owned
    bool dropHighlight = false;
    int behaviour = C_unknownBehaviour;
    int dragOffset = 0;                         ///< distance from the first dragged point during a wire drag
    juce::Array<XGUIComponent*> outputLinks;    ///< owned
    XGUIComponent* inputLink = nullptr;         ///< not owned
    juce::Array<XGUIComponent*> inOutSourceLinks;   ///< owned
    juce::Array<XGUIComponent*> inOutDestLinks;     ///< not owned

    static constexpr int C_unknownBehaviour = 99;

    static bool C_draggingIO;
    static juce::Array<XGUIIO*> C_draggingPoints;
    static juce::Array<XGUIIO*> C_draggingDestPoints;

protected:
    /** The colour of a point kind by its state: drop highlight, selected,
        linked, plain. */
    juce::Colour xpointColour (juce::Colour connected, juce::Colour plain) const;

private:
    template <typename Call> void xtellIOListeners (Call&& call);

    /** Builds the view of model link as a child of this point; null when none. */
    XGUIComponent* xmakeLinkView (XBaseObject* link);

    /** The link-created handlers: build, list, reconnect, instantiate, show. */
    void xlinkCreated (XBaseObject* link, bool inOut, const char* failure);

    /** The link-deleted handlers. */
    void xlinkDeleted (XBaseObject* link, bool inOut, const char* failure);

    /** The point of the block that dragged (with its offset) lands on when
        this point is the one under the mouse; null when out of range. */
    XGUIIO* xtargetFor (XGUIIO* dragged);

    /** Clears the drop highlight here and at every found target. */
    void xclearDropHighlights();

    /** Why the dragged source may not be wired to target, for the user: the
        two kinds, directions or a wire already there; empty when the drop
        needs no word (the point itself or its own block). */
    static juce::String xrefusalOf (XGUIIO& source, XGUIIO& target);

    /** Records (or, with an empty reason, forgets) the point under the drag
        that refused it and why. */
    void xnoteRefusal (const juce::String& reason);

    /** At the release of a wire drag: says why no wire was added when the
        pointer is over the point that refused it. */
    void xtellRefusedDrop (const juce::MouseEvent& e);

    /** Calls visit (XGUILink&, XChannelCounts::XRole) for each wire whose
        channels count here, until it answers true; true when one did. */
    template <class Visit> bool xvisitChannelWires (Visit&& visit) const;

    /** Tells a routing scope that link joined one of the lists here. */
    void xnoteAttached (XGUIComponent* link);

    XComponent* displayCache = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XGUIIO)
};
