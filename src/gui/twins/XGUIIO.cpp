/*
 * Shows one connection point of a block, holds the views of the wires at it and turns a drag
 * between points into new wires. A press selects, the first drag event collects the block's
 * selected points into C_draggingPoints, and each point under the mouse pairs them with its own
 * block's points before it accepts the drop. The drop only asks the model for a wire; the view is
 * made when the model reports the new link back through the created handlers. Wire views are made
 * by the point a wire starts from, and changes to the wire lists are reported to XGUIRoutingScope.
 */
#include "XGUIIO.h"

#include "XGUIConnectivityComponent.h"
#include "XGUIConstant.h"
#include "XGUILink.h"
#include "XGUIRoutingScope.h"

#include <base/core/XLogger.h>
#include <definitions/library/XObjectDefinition.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUITwinMaker.h>
#include <gui/widgets/XDragAndDropData.h>
#include <model/connectivity/XConnectivityComponent.h>
#include <model/connectivity/XIO.h>
#include <model/connectivity/XLink.h>

// One wire drag runs at a time in the process. The flag goes up with the first drag event and down
// with the left release; the two arrays hold plain pointers, which is why the destructor takes
// itself out of them.
bool XGUIIO::C_draggingIO = false;
juce::Array<XGUIIO*> XGUIIO::C_draggingPoints;
juce::Array<XGUIIO*> XGUIIO::C_draggingDestPoints;

namespace
{
    constexpr int xGUIIOLoopMessage = 163;
    constexpr int xGUIIODragRepeatMs = 50;

    // The refusals a user hears of: kinds (503, 504), directions (505), a
    // wire already there (506), too few points for the dragged ones (507),
    // two cards (508).
    constexpr int xGUIIOKindMessage = 503;
    constexpr int xGUIIOKindTargetMessage = 504;
    constexpr int xGUIIODirectionMessage = 505;
    constexpr int xGUIIOWiredMessage = 506;
    constexpr int xGUIIOTooFewMessage = 507;
    constexpr int xGUIIOCardsMessage = 508;

    /** The point under the wire drag that refused it last, and why; message
        thread only. The drag's end reaches no target that refused it, so the
        release of the dragged point tells. */
    struct XRefusedDrop
    {
        juce::Component::SafePointer<juce::Component> point;
        juce::String reason;
    };

    XRefusedDrop& xGUIIORefusedDrop()
    {
        static XRefusedDrop refused;
        return refused;
    }

    /** The kind of point as its definition names it ("Audio", "Logic", "Dante"...). */
    juce::String xGUIIOKindName (const XIO& point)
    {
        // A point without a definition, or whose definition has an empty description, is named by
        // its type number as text.
        if (point.definition != nullptr && point.definition->XgetDescription().isNotEmpty())
            return point.definition->XgetDescription();

        return juce::String (point.ioPointType);
    }

    /** Whether point holds a wire at its end: an input's, or any of a point
        that takes one wire only. */
    bool xGUIIOHoldsWire (const XIO& point)
    {
        return point.ioConnected || point.ioInputLink != nullptr || ! point.ioInOutDestLinks.isEmpty();
    }

    /** A number no earlier link-loop walk used. The walks mark what they
        visited with it, so two walks must never share one: a clock reading
        does not do, as two drops (or a drop and the clearing walk after it)
        can fall in the same millisecond and the second walk then takes every
        block the first marked for one it has seen, missing the loop.
        Message thread only. */
    unsigned int xGUIIONextLinkLoopPass()
    {
        // The first walk gets 1. After 4294967295 the count wraps to 0 and is stepped on to 1, so
        // a walk is never given 0.
        static unsigned int last = 0;

        // 0 is what an unwalked block holds.
        if (++last == 0)
            ++last;

        return last;
    }
}

XGUIIO::XGUIIO (XComponent* m)
    : XGUIComponent (m)
{
    // A model that is no XIO gets no listener, and XgetIOModel then returns null, which the other
    // methods check for before they use the point.
    if (auto* point = dynamic_cast<XIO*> (m))
        point->XaddIOListener (this);
}

XGUIIO::~XGUIIO()
{
    // A point that goes while a wire drag names it must not be used by the drop.
    C_draggingPoints.removeAllInstancesOf (this);
    // isInterestedInDragSource fills this list and xclearDropHighlights later writes to its
    // points, so a deleted one must not stay in it.
    C_draggingDestPoints.removeAllInstancesOf (this);
    // A routing batch must not count at a point that is gone.
    XGUIRoutingScope::XforgetCounts();

    for (auto* list : { &outputLinks, &inOutSourceLinks })
    {
        // The list is copied and emptied before the deletes, so that a wire whose destructor
        // reaches back to this point finds nothing of itself here and the loop does not run over a
        // changing array.
        const auto owned = *list;
        list->clear();

        for (auto* link : owned)
            delete link;
    }

    // The model must still exist here if the pointer is set, because the cast reads the object.
    // Without the removal the model would go on calling a deleted view.
    if (auto* point = XgetIOModel())
        point->XremoveIOListener (this);

    ioListeners.clear();
    // Wires that end here are only forgotten, not deleted, as the point they start from deletes
    // them in its own destructor.
    inOutDestLinks.clear();
    inputLink = nullptr;
}

XIO* XGUIIO::XgetIOModel() const
{
    return dynamic_cast<XIO*> (model);
}

XGUIConnectivityComponent* XGUIIO::XgetOwnerBlock() const
{
    return dynamic_cast<XGUIConnectivityComponent*> (owner);
}

// 0 is the answer both for the first point and for a view without a model, so a caller that must
// tell them apart has to check XgetIOModel first.
int XGUIIO::XgetPointIndex() const
{
    auto* point = XgetIOModel();
    return point != nullptr ? point->ioPointNum : 0;
}

XIODescription XGUIIO::XgetDescription() const
{
    XIODescription d;

    if (auto* point = XgetIOModel())
    {
        d.ioType = point->ioPointType;
        d.behaviour = point->ioInOut;
        d.pointIndex = point->ioPointNum;
    }

    return d;
}

// Adds the point's place in its block to the block's place on the canvas: a block at x 200 with
// the point at 12 gives 212. Without an owner block both results are 0.
void XGUIIO::XgetContainerBasedPosition (int& x, int& y) const
{
    x = y = 0;

    if (auto* block = XgetOwnerBlock())
    {
        x = block->compX + positionX;
        y = block->compY + positionY;
    }
}

template <typename Call>
void XGUIIO::xtellIOListeners (Call&& call)
{
    XcallListenersLastFirst (ioListeners, std::forward<Call> (call));
}

void XGUIIO::XaddGUIIOListener (XGUIIOListener* listener)
{
    if (listener != nullptr)
        ioListeners.addIfNotAlreadyThere (listener);
}

void XGUIIO::XremoveGUIIOListener (XGUIIOListener* listener)
{
    ioListeners.removeAllInstancesOf (listener);
}

//==============================================================================
XGUIComponent* XGUIIO::xmakeLinkView (XBaseObject* link)
{
    // A link without a view id has nothing to show. Callers must take the null as no view wanted
    // and not as an error.
    if (link == nullptr || link->guiObjectID == XOBJECT_ID_NONE)
        return nullptr;

    return XcreateGUITwinAs<XGUIComponent> (link->guiObjectID, this, link);
}

// Builds the wire views anew from the model and can run again on a live point, since the old views
// are deleted first. Pointers to those views held elsewhere are invalid afterwards.
void XGUIIO::XobjectInitialize()
{
    setInterceptsMouseClicks (true, false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    dropHighlight = false;
    dragOffset = 0;
    // Forces the next XgetGUIContainerComponent to look the display up again through the owner,
    // which may have changed.
    displayCache = nullptr;
    XGUIRoutingScope::XforgetCounts();

    for (auto* list : { &outputLinks, &inOutSourceLinks })
    {
        for (auto* link : *list)
            delete link;

        list->clear();
    }

    inputLink = nullptr;
    inOutDestLinks.clear();

    if (auto* point = XgetIOModel())
    {
        behaviour = point->ioInOut;

        // Just the starting side makes views, so a wire between two points gets one view and not
        // two. An input point therefore leaves here with no wires of its own.
        if (behaviour == XIO_INOUT || behaviour == XIO_OUTPUT)
        {
            const auto& links = behaviour == XIO_INOUT ? point->ioInOutSourceLinks : point->ioOutputLinks;

            for (auto* link : links)
                if (auto* view = xmakeLinkView (link))
                {
                    if (behaviour == XIO_INOUT)
                        XaddInOutSourceLink (view);
                    else
                        XaddOutputLink (view);
                }
        }
    }

    XGUIComponent::XobjectInitialize();
}

// A point view is built from its model by XobjectInitialize; a clone request changes nothing and
// is only logged.
void XGUIIO::XobjectClone (XBaseObject*, bool)
{
    XLogger::Xlog (XLOG_ERROR, "XGUIIO::XobjectClone: Does NOT support object clone for GUI IO!");
}

void XGUIIO::XtriggerContainerAutoSelectNewComponent (bool)
{
    XLogger::Xlog (XLOG_ERROR, "XGUIIO::XtriggerContainerAutoSelectNewComponent: Should not be called. Programming error!");
}

void XGUIIO::XtriggerContainerMultiObjectUndo (bool)
{
    XLogger::Xlog (XLOG_ERROR, "XGUIIO::XtriggerContainerMultiObjectUndo: Should not be called. Programming error!");
}

void XGUIIO::XtriggerContainerSelect()
{
    xtellIOListeners ([] (XGUIIOListener& l) { l.XguiIOStartSelectRequestHandler(); });
    xtellIOListeners ([this] (XGUIIOListener& l) { l.XguiIOSingleSelectRequestHandler (this); });
    xtellIOListeners ([] (XGUIIOListener& l) { l.XguiIOEndSelectRequestHandler(); });
}

void XGUIIO::XtriggerContainerToggleSelect()
{
    xtellIOListeners ([] (XGUIIOListener& l) { l.XguiIOStartSelectRequestHandler(); });
    xtellIOListeners ([this] (XGUIIOListener& l) { l.XguiIOToggleSelectRequestHandler (this); });
    xtellIOListeners ([] (XGUIIOListener& l) { l.XguiIOEndSelectRequestHandler(); });
}

// This call, XtriggerContainerMulitpleSelect for each further point and
// XtriggerContainerEndMultipleSelect belong together: the caller opens the selection once, adds
// points and must close it again. The single, toggle and deselect variants send the whole bracket
// themselves.
void XGUIIO::XtriggerContainerStartMultipleSelect()
{
    xtellIOListeners ([] (XGUIIOListener& l) { l.XguiIOStartSelectRequestHandler(); });
}

void XGUIIO::XtriggerContainerMulitpleSelect()
{
    xtellIOListeners ([this] (XGUIIOListener& l) { l.XguiIOMultipleSelectRequestHandler (this); });
}

void XGUIIO::XtriggerContainerEndMultipleSelect()
{
    xtellIOListeners ([] (XGUIIOListener& l) { l.XguiIOEndSelectRequestHandler(); });
}

void XGUIIO::XtriggerContainerDeSelect()
{
    xtellIOListeners ([] (XGUIIOListener& l) { l.XguiIOStartSelectRequestHandler(); });
    xtellIOListeners ([this] (XGUIIOListener& l) { l.XguiIODeSelectRequestHandler (this); });
    xtellIOListeners ([] (XGUIIOListener& l) { l.XguiIOEndSelectRequestHandler(); });
}

XComponent* XGUIIO::XgetGUIContainerComponent()
{
    // Only a found display is kept. While the owner is not yet in one the cache stays null, and
    // the next call tries again.
    if (displayCache == nullptr)
        if (auto* block = dynamic_cast<XGUIComponent*> (owner))
            displayCache = block->XgetGUIContainerComponent();

    return displayCache;
}

void XGUIIO::XinstantiateGUIChildObject()
{
    auto* editor = dynamic_cast<XBaseEditor*> (XgetGUIContainerComponent());

    if (editor == nullptr)
        return;

    // Wires that arrive here are left out, because the point at their start puts them on the
    // canvas.
    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* view : *list)
            if (auto* link = dynamic_cast<XGUILink*> (view))
            {
                editor->XaddChild (link);
                link->XinstantiateGUIChildObject();
            }
}

void XGUIIO::XunInstantiateGUIChildObject()
{
    auto* editor = dynamic_cast<XBaseEditor*> (XgetGUIContainerComponent());

    if (editor == nullptr)
        return;

    // Unlike the placing above, this takes off arriving wires as well, since a wire must not stay
    // visible when either end goes. When both ends are taken off, the same view passes through
    // here twice. The views are only removed from the display, not deleted.
    juce::Array<XGUIComponent*> all (outputLinks);
    all.addArray (inOutSourceLinks);

    if (inputLink != nullptr)
        all.add (inputLink);

    all.addArray (inOutDestLinks);

    for (auto* view : all)
    {
        view->XunInstantiateGUIChildObject();
        // Sent before the view leaves the editor, so that a selection does not keep a wire that is
        // no longer shown.
        xtellIOListeners ([view] (XGUIIOListener& l) { l.XguiIOClearLinkSelectionHandler (view); });
        editor->XremoveChild (view);
    }
}

void XGUIIO::XsetGUIOperatingMode (KavrelGUIOperatingMode mode, bool editing)
{
    XGUIComponent::XsetGUIOperatingMode (mode, editing);

    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* view : *list)
            view->XsetGUIOperatingMode (mode, editing);
}

void XGUIIO::XsetSelectState (bool state)
{
    // An unchanged state stops here, so the wires' listeners hear only of real changes.
    if (state == selected)
        return;

    selected = state;

    auto mark = [state] (XGUIComponent* view, bool startEnd)
    {
        auto* link = dynamic_cast<XGUILink*> (view);

        if (link == nullptr)
            return;

        if (startEnd)
            link->startSelected = state;
        else
            link->endSelected = state;

        // A wire counts as selected while either end is. With both ends selected, deselecting this
        // point leaves the other flag true, so the listeners still get the select request; the
        // deselect request goes out once both flags are false.
        const bool anyEnd = link->startSelected || link->endSelected;
        XcallListenersLastFirst (link->listeners, [link, anyEnd] (XGUIComponentListener& l)
        {
            if (anyEnd)
                l.XguiLinkStartEndSelectRequestHandler (link);
            else
                l.XguiLinkStartEndDeSelectRequestHandler (link);
        });
    };

    // Wires in these two lists start at this point, so their start flag is set; for the arriving
    // ones below it is the end flag.
    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* view : *list)
            mark (view, true);

    mark (inputLink, false);

    for (auto* view : inOutDestLinks)
        mark (view, false);

    setMouseCursor (state ? XGUIIO::XcopyingCursor() : juce::MouseCursor::PointingHandCursor);
    repaint();
}

bool XGUIIO::XcheckMultipleSelect (int x1, int y1, int x2, int y2, bool containOnly)
{
    bool hit = false;

    for (auto* list : { &outputLinks, &inOutSourceLinks })
    {
        const auto views = *list;

        // The call stands before || so that it runs for each wire. With hit first, the test would
        // be skipped after the first match and the remaining wires would not update their
        // selection.
        for (auto* view : views)
            hit = view->XcheckMultipleSelect (x1, y1, x2, y2, containOnly) || hit;
    }

    return hit;
}

void XGUIIO::XobtainDataFromModel()
{
    // The direction decides which of the wire lists the router reads.
    if (auto* point = XgetIOModel(); point != nullptr && behaviour != point->ioInOut)
    {
        XGUIRoutingScope::XforgetCounts();
        behaviour = point->ioInOut;
    }
}

// Deletes the views of wires at both ends of this point, arriving ones included, although the
// destructor deletes only those that start here. XdisconnectGUIComponent comes before each delete,
// as it is the last moment for the wire to be let go by its other end.
void XGUIIO::XdisconnectGUIComponent()
{
    XGUIRoutingScope::XforgetCounts();

    for (auto* list : { &outputLinks, &inOutSourceLinks })
    {
        const auto copy = *list;

        // Runs over a copy, as disconnecting a wire may take it out of the list being walked.
        for (auto* view : copy)
        {
            view->XdisconnectGUIComponent();
            delete view;
        }

        list->clear();
    }

    if (auto* view = inputLink)
    {
        // Emptied before the call, so code that reaches back to this point during the disconnect
        // no longer finds the wire.
        inputLink = nullptr;
        view->XdisconnectGUIComponent();
        delete view;
    }

    const auto destinations = inOutDestLinks;
    inOutDestLinks.clear();

    for (auto* view : destinations)
    {
        view->XdisconnectGUIComponent();
        delete view;
    }
}

//==============================================================================
void XGUIIO::XaddOutputLink (XGUIComponent* link)
{
    // A second entry for the same view would be deleted twice by the destructor, so a duplicate is
    // refused and the list stays as it was.
    if (outputLinks.contains (link))
    {
        XLogger::Xlog (XLOG_WARNING, "XGUIIO::XaddOutputLink: IO point already has the link added");
        return;
    }

    outputLinks.add (link);
    xnoteAttached (link);
}

void XGUIIO::XaddInOutSourceLink (XGUIComponent* link)
{
    if (inOutSourceLinks.contains (link))
    {
        XLogger::Xlog (XLOG_WARNING, "XGUIIO::XaddInOutSourceLink: IO point already has the link added");
        return;
    }

    inOutSourceLinks.add (link);
    xnoteAttached (link);
}

// Adding a wire reports just that wire to the routing scope, while removing one makes it drop its
// counts altogether through XforgetCounts. A point without a block, or a view that is no XGUILink,
// is not reported.
void XGUIIO::xnoteAttached (XGUIComponent* link)
{
    auto* wire = dynamic_cast<XGUILink*> (link);

    if (auto* block = XgetOwnerBlock(); block != nullptr && wire != nullptr)
        XGUIRoutingScope::XnoteAttached (*block, *this, *wire);
}

// Asks the model alone for the link. The view is not made here: it comes from xlinkCreated,
// through the handler the model's listeners provide. A null result, or a view without a model, is
// logged.
void XGUIIO::XcreateNewOutputLink (unsigned short srcID, int srcIndex, unsigned short dstID, int dstIndex)
{
    auto* point = XgetIOModel();

    if (point == nullptr || point->XcreateNewOutputLink (srcID, srcIndex, dstID, dstIndex) == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XGUIIO::XcreateNewOutputLink: Error adding output GUI link! Data Model or Editor does not exists");
}

void XGUIIO::XcreateNewInputAndOutputSourceLink (unsigned short srcID, int srcIndex, unsigned short dstID, int dstIndex)
{
    auto* point = XgetIOModel();

    if (point == nullptr || point->XcreateNewInputAndOutputSourceLink (srcID, srcIndex, dstID, dstIndex) == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XGUIIO::XcreateNewInputAndOutputSourceLink: Error adding output GUI link! Data Model or Editor does not exists");
}

// Makes the view for a link the model has just created. The view enters the point's list first,
// then gets the point's mode, its connections and its place on the canvas. Without a model, a
// display or a link it logs the failure text and the point stays unchanged.
void XGUIIO::xlinkCreated (XBaseObject* link, bool inOut, const char* failure)
{
    auto* editor = dynamic_cast<XBaseEditor*> (XgetGUIContainerComponent());

    if (XgetIOModel() == nullptr || editor == nullptr || link == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, failure);
        return;
    }

    auto* view = xmakeLinkView (link);

    // Quiet on purpose of the link's own data: a link without a view id is complete without a
    // view.
    if (view == nullptr)
        return;

    if (inOut)
        XaddInOutSourceLink (view);
    else
        XaddOutputLink (view);

    if (auto* wire = dynamic_cast<XGUILink*> (view))
    {
        // The wire takes over the point's current mode; otherwise one drawn during editing would
        // not share the editing state of the wires already there until the next mode change.
        wire->XsetGUIOperatingMode (operatingMode, editingEnabled);
        wire->XreConnectGUILinks();
        wire->XinstantiateGUIChildObject();
        editor->XaddChild (wire);
    }
}

void XGUIIO::XIONewInputAndOutputSourceLinkCreatedHandler (XBaseObject* link, unsigned short, int, unsigned short, int)
{
    xlinkCreated (link, true, "XGUIIO::XIONewInputAndOutputSourceLinkCreatedHandler: Error adding output GUI link! Data Model or Editor does not exists");
}

void XGUIIO::XIONewOutputSourceLinkCreatedHandler (XBaseObject* link, unsigned short, int, unsigned short, int)
{
    xlinkCreated (link, false, "XGUIIO::XIONewOutputSourceLinkCreatedHandler: Error adding output GUI link! Data Model or Editor does not exists");
}

// Finds the view by its model and takes it down in order: off the display, away from its ends, out
// of the list, then deleted. The display step needs the view still connected, and the delete must
// be last.
void XGUIIO::xlinkDeleted (XBaseObject* link, bool inOut, const char* failure)
{
    auto& list = inOut ? inOutSourceLinks : outputLinks;

    for (auto* view : list)
        if (view->model == link && link != nullptr)
        {
            XGUIRoutingScope::XforgetCounts();
            view->XunInstantiateGUIChildObject();
            view->XdisconnectGUIComponent();
            list.removeAllInstancesOf (view);
            delete view;
            // Leaves at once, because the list the loop walks has just been changed and the view
            // it points to is gone.
            return;
        }

    XLogger::Xlog (XLOG_ERROR, failure);
}

void XGUIIO::XIOInputAndOutputSourceLinkDeletedHandler (XBaseObject* link)
{
    xlinkDeleted (link, true, "XGUIIO::XIOInputAndOutputSourceLinkDeletedHandler: Error deleting Output GUI link object!");
}

void XGUIIO::XIOOutputSourceLinkDeletedHandler (XBaseObject* link)
{
    xlinkDeleted (link, false, "XGUIIO::XIOOutputSourceLinkDeletedHandler: Error deleting Output GUI link object!");
}

//==============================================================================
bool XGUIIO::XreConnectGUIIOLinks()
{
    bool ok = true;

    for (auto* list : { &outputLinks, &inOutSourceLinks })
    {
        const auto views = *list;

        for (int i = 0; i < views.size(); ++i)
            if (auto* link = dynamic_cast<XGUILink*> (views.getUnchecked (i)))
                if (! link->XreConnectGUILinks())
                {
                    XLogger::Xlog (XLOG_ERROR, "XGUIIO::XreConnectGUIIOLinks: Error reconnecting GUI link number:" + juce::String (i));
                    ok = false;
                }
    }

    return ok;
}

void XGUIIO::XupdateAllOutputLinkPathPosition()
{
    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* view : *list)
            if (auto* link = dynamic_cast<XGUILink*> (view))
                link->XupdatePathPosition();
}

// Walks the wires that can occupy a routing channel at this point, together with the role each one
// has here. The visitor returns true to stop; the result tells whether it did. XisChannelUsed
// stops at the first match, XforEachChannelWire returns false throughout to see them all.
template <class Visit>
bool XGUIIO::xvisitChannelWires (Visit&& visit) const
{
    using XRole = XChannelCounts::XRole;

    // An output point's wires leave it; at an input or in-out point the
    // wire ending there ends, and the in-out wires arriving leave it.
    if (behaviour != XIO_INPUT && behaviour != XIO_INOUT)
    {
        for (auto* list : { &outputLinks, &inOutSourceLinks })
            for (auto* view : *list)
                if (auto* link = dynamic_cast<XGUILink*> (view); link != nullptr && visit (*link, XRole::leaving))
                    return true;

        return false;
    }

    if (auto* link = dynamic_cast<XGUILink*> (inputLink); link != nullptr && visit (*link, XRole::ending))
        return true;

    for (auto* view : inOutDestLinks)
        if (auto* link = dynamic_cast<XGUILink*> (view); link != nullptr && visit (*link, XRole::leaving))
            return true;

    return false;
}

// Asks whether a wire at this point already runs along position c, an x when vertical is true and
// a y otherwise. looked is added to and not reset, so a caller can sum over several points: a
// match on the third wire adds 3.
bool XGUIIO::XisChannelUsed (bool vertical, int c, int& looked) const
{
    return xvisitChannelWires ([vertical, c, &looked] (const XGUILink& link, XChannelCounts::XRole role)
    {
        ++looked;
        int at = 0;
        return XChannelCounts::XgetChannel (link.cornerCount, link.cornerX, link.cornerY, role, vertical, at) && at == c;
    });
}

void XGUIIO::XforEachChannelWire (const std::function<void (XGUILink&, XChannelCounts::XRole)>& noted) const
{
    xvisitChannelWires ([&noted] (XGUILink& link, XChannelCounts::XRole role)
    {
        noted (link, role);
        return false;
    });
}

bool XGUIIO::XisVerticalPositionUsed (int x) const
{
    int looked = 0;
    return XisChannelUsed (true, x, looked);
}

bool XGUIIO::XisHorizontalPositionUsed (int y) const
{
    int looked = 0;
    return XisChannelUsed (false, y, looked);
}

//==============================================================================
juce::Colour XGUIIO::xpointColour (juce::Colour connected, juce::Colour plain) const
{
    // The order is the precedence: a possible drop target shows as such even while selected, and a
    // selected point hides whether it is connected.
    if (dropHighlight)
        return XGUIConstant::C_allowDropIOColour;

    if (selected)
        return XGUIConstant::C_highlightedIOColour;

    auto* point = XgetIOModel();
    return point != nullptr && point->ioConnected ? connected : plain;
}

void XGUIIO::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFFFF0000u));
    g.fillRect (0, 0, pointWidth, pointHeight);
}

bool XGUIIO::hitTest (int x, int y)
{
    return x >= 0 && x <= getWidth() && y >= 0 && y <= getHeight();
}

// Selects before a drag can begin, which matters because xcollectDraggedPoints takes the selected
// points and not the pressed one. Control or command toggles, so several points can be gathered
// for one drag. A press with the right button down as well does nothing.
void XGUIIO::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown() || e.mods.isRightButtonDown())
        return;

    xtellIOListeners ([] (XGUIIOListener& l) { l.XguiIOStartSelectRequestHandler(); });

    if (e.mods.isCommandDown() || e.mods.isCtrlDown())
        xtellIOListeners ([this] (XGUIIOListener& l) { l.XguiIOToggleSelectRequestHandler (this); });
    else
        xtellIOListeners ([this] (XGUIIOListener& l) { l.XguiIOSingleSelectRequestHandler (this); });

    xtellIOListeners ([] (XGUIIOListener& l) { l.XguiIOEndSelectRequestHandler(); });
}

void XGUIIO::mouseUp (const juce::MouseEvent& e)
{
    // JUCE reports the button being released as still down in this event, so this lets left
    // releases through.
    if (! e.mods.isLeftButtonDown())
        return;

    // Read before it is cleared: a plain click must not bring up a refusal left over from an
    // earlier drag.
    const bool dragged = C_draggingIO;
    C_draggingIO = false;

    if (dragged)
        xtellRefusedDrop (e);
}

void XGUIIO::xtellRefusedDrop (const juce::MouseEvent& e)
{
    auto& refused = xGUIIORefusedDrop();
    const auto reason = refused.reason;
    juce::Component* target = refused.point.getComponent();
    // Emptied before the checks below, so a refusal is reported once at most, even when this
    // release turns out not to concern it.
    refused = {};

    if (target == nullptr || reason.isEmpty())
        return;

    auto* top = getTopLevelComponent();
    // The release arrives in the dragged point's coordinates, so it is converted to the top-level
    // window to find what lies under the mouse. The climb through the parents accepts a child of
    // the refusing point too. If the mouse has moved on to something else, nothing is said.
    auto* under = top->getComponentAt (top->getLocalPoint (this, e.position).roundToInt());

    while (under != nullptr && under != target)
        under = under->getParentComponent();

    if (under == nullptr)
        return;

    // After the drag has ended: the release still travels on to the drag's
    // own listeners.
    juce::MessageManager::callAsync ([reason] { XMessageBox::XshowWarningMessage (reason); });
}

// Picks the message for a refused pair, testing kind first, then direction, then wires already
// there. Two inputs of different kinds thus give the kind message, with both names in it. An empty
// text means there is nothing to tell.
juce::String XGUIIO::xrefusalOf (XGUIIO& source, XGUIIO& target)
{
    auto* s = source.XgetIOModel();
    auto* t = target.XgetIOModel();

    if (s == nullptr || t == nullptr || &source == &target)
        return {};

    if (s->ioPointType != t->ioPointType)
        return XTextTables::XlookupMessage (xGUIIOKindMessage) + xGUIIOKindName (*s)
             + XTextTables::XlookupMessage (xGUIIOKindTargetMessage) + xGUIIOKindName (*t);

    const int a = source.behaviour, b = target.behaviour;

    if ((a == XIO_INPUT && b == XIO_INPUT) || (a == XIO_OUTPUT && b == XIO_OUTPUT))
        return XTextTables::XlookupMessage (xGUIIODirectionMessage);

    if (xGUIIOHoldsWire (*t) || xGUIIOHoldsWire (*s) || target.inputLink != nullptr || source.inputLink != nullptr)
        return XTextTables::XlookupMessage (xGUIIOWiredMessage);

    return XTextTables::XlookupMessage (xGUIIODirectionMessage);
}

void XGUIIO::xnoteRefusal (const juce::String& reason)
{
    // An empty reason clears the record. The point stored is the one under the mouse, even when
    // another pair of the same drag was the one refused, because the release is compared with the
    // point under the mouse.
    auto& refused = xGUIIORefusedDrop();
    refused.point = reason.isEmpty() ? nullptr : this;
    refused.reason = reason;
}

// False means no drag may start, as the point has no block or no model.
bool XGUIIO::xcollectDraggedPoints()
{
    auto* block = XgetOwnerBlock();

    if (block == nullptr || XgetIOModel() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIIO->mouseDrag : Dragging IO from non Connectivity component! Abort Operation!");
        return false;
    }

    C_draggingPoints.clearQuick();

    if (behaviour != XIO_INPUT && behaviour != XIO_INOUT && behaviour != XIO_OUTPUT)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIConnectivityComponent::XgetSelectedIOPointInfo: Error invalid IO Behavior :" + juce::String (behaviour));
        return true;
    }

    // In-out points are looked up in the block's input array, together with the inputs; xtargetFor
    // makes the same choice, and the two must agree for the offsets to fit.
    const bool inputs = behaviour != XIO_OUTPUT;
    const auto& points = inputs ? block->inputPoints : block->outputPoints;
    const int count = inputs ? block->inputCount : block->outputCount;
    int first = -1;

    for (int i = 0; i < count && i < points.size(); ++i)
    {
        auto* view = points.getUnchecked (i);

        if (view == nullptr || ! view->selected || view->XgetIOModel() == nullptr)
            continue;

        if (first < 0)
            first = i;

        // Offsets are distances from the first selected point, not from the pressed one, and keep
        // the gaps. With points 2, 3 and 5 selected they are 0, 1 and 3, so a drop on point 4
        // pairs them with 4, 5 and 7.
        view->dragOffset = i - first;
        C_draggingPoints.add (view);
    }

    return true;
}

void XGUIIO::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown() || C_draggingIO)
        return;

    // Set before the points are collected, so a failed attempt is logged once and not again with
    // each further drag event until the release.
    C_draggingIO = true;

    if (! xcollectDraggedPoints())
        return;

    beginDragAutoRepeat (xGUIIODragRepeatMs);
    auto* data = new XDragAndDropData (DRAG_TYPE_IO_POINTS);
    // Targets receive the address of the static array, so the list they read shrinks if a dragged
    // point is deleted during the drag.
    data->payload = &C_draggingPoints;
    // The drag runs in the canvas's container: one held by the point would
    // keep the drag image inside the point, where no other point is found
    // under the mouse, so a wire could never be dropped in a real window.
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    (container != nullptr ? container : this)->startDragging (juce::var (data), this, juce::ScaledImage(), false);
}

//==============================================================================
bool XGUIIO::XisDropOkay (XIODescription* d)
{
    auto* point = XgetIOModel();

    if (point == nullptr || d == nullptr || d->ioType != point->ioPointType)
        return false;

    switch (behaviour)
    {
        case XIO_INPUT:  return (d->behaviour == XIO_OUTPUT || d->behaviour == XIO_INOUT) && ! point->ioConnected;
        case XIO_OUTPUT: return d->behaviour == XIO_INPUT || d->behaviour == XIO_INOUT;
        case XIO_INOUT:
            // Here the wire would leave this point, and the number of leaving wires is not
            // limited.
            if (d->behaviour == XIO_INPUT || d->behaviour == XIO_INOUT)
                return true;

            // From an output the wire would end here, and one ending wire is the limit.
            return d->behaviour == XIO_OUTPUT && inputLink == nullptr;
        default:
            return false;
    }
}

// A block must not be wired to itself directly. Two null owners are equal and count as refused
// too.
bool XGUIIO::XisDropParentOkay (XBaseObject* draggedOwner, XBaseObject* targetOwner)
{
    return draggedOwner != targetOwner;
}

// Finds the partner of a dragged point when the first one is dropped here: this point's index plus
// the offset, so on point 4 an offset of 3 gives point 7. Null when the sum falls outside the
// point array; callers must check for it.
XGUIIO* XGUIIO::xtargetFor (XGUIIO* dragged)
{
    if (dragged->dragOffset == 0)
        return this;

    auto* block = XgetOwnerBlock();

    if (block == nullptr || (behaviour != XIO_INPUT && behaviour != XIO_INOUT && behaviour != XIO_OUTPUT))
        return nullptr;

    const bool inputs = behaviour != XIO_OUTPUT;
    const auto& points = inputs ? block->inputPoints : block->outputPoints;
    const int count = inputs ? block->inputCount : block->outputCount;
    const int index = XgetPointIndex() + dragged->dragOffset;

    if (index < 0 || index > count || index >= points.size())
        return nullptr;

    return points.getUnchecked (index);
}

// More than a question: it also fills C_draggingDestPoints, lights the targets and records a
// refusal for the release to tell. The drop is taken as a whole, so one pair that does not fit
// refuses the rest and empties the list.
bool XGUIIO::isInterestedInDragSource (const SourceDetails& details)
{
    auto* data = XDragAndDropData::XfromVar (details.description);

    if (! editingEnabled || data == nullptr || data->kind != DRAG_TYPE_IO_POINTS || XgetOwnerBlock() == nullptr)
        return false;

    auto* dragged = data->payload.Xget<juce::Array<XGUIIO*>>();
    C_draggingDestPoints.clearQuick();

    if (dragged == nullptr || dragged->isEmpty())
        return true;

    auto* first = dragged->getFirst();
    // Forgets what an earlier point refused, so only the reason of the last point reached can be
    // told.
    xnoteRefusal ({});

    // Checking the first point is enough for the owners, as the dragged points are collected from
    // a single block.
    if (first->XgetIOModel() != nullptr && XgetIOModel() != nullptr
        && ! XisDropParentOkay (first->XgetIOModel()->owner, XgetIOModel()->owner))
    {
        // Dropped back on its own block the drag was given up: nothing to say.
        if (first->XgetIOModel()->owner != XgetIOModel()->owner)
            xnoteRefusal (XTextTables::XlookupMessage (xGUIIOCardsMessage));

        return false;
    }

    for (auto* source : *dragged)
    {
        if (source->XgetIOModel() == nullptr)
            continue;

        auto* target = xtargetFor (source);

        // A point paired with itself is refused without a message; only a missing partner is worth
        // telling.
        if (target == nullptr || target == source)
        {
            C_draggingDestPoints.clearQuick();

            if (target == nullptr)
                xnoteRefusal (XTextTables::XlookupMessage (xGUIIOTooFewMessage));

            return false;
        }

        auto targetDescription = target->XgetDescription();
        auto sourceDescription = source->XgetDescription();

        // Each side checks the other's description, because the limit on wires is known only to
        // the point that holds them.
        if (! source->XisDropOkay (&targetDescription) || ! target->XisDropOkay (&sourceDescription))
        {
            C_draggingDestPoints.clearQuick();
            xnoteRefusal (xrefusalOf (*source, *target));
            return false;
        }

        C_draggingDestPoints.add (target);
    }

    // The lighting comes after the loop, so a drag refused at a later pair leaves no earlier
    // target lit.
    dropHighlight = true;
    repaint();

    for (auto* target : C_draggingDestPoints)
    {
        target->dropHighlight = true;
        target->repaint();
    }

    return true;
}

void XGUIIO::xclearDropHighlights()
{
    dropHighlight = false;
    repaint();

    // The list must still hold the points lit by isInterestedInDragSource; emptying it first would
    // leave them highlighted.
    for (auto* target : C_draggingDestPoints)
    {
        target->dropHighlight = false;
        target->repaint();
    }

    C_draggingDestPoints.clearQuick();
}

void XGUIIO::itemDragExit (const SourceDetails&)
{
    xclearDropHighlights();
}

// Makes the one wire between this point and dragged, whichever of the two was picked up. It only
// sorts out which side is the source; whether the pair is allowed was settled while dragging.
void XGUIIO::XhandleDropItem (XGUIIO* dragged)
{
    if (dragged == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIIO->XhandleDropItem : Cannot create link");
        return;
    }

    auto* targetModel = XgetIOModel();
    auto* draggedModel = dragged->XgetIOModel();

    if (targetModel == nullptr || draggedModel == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIIO->XhandleDropItem : Cannot create link");
        return;
    }

    // 0 stands for a point without an owner.
    const auto idOf = [] (XIO* p) { return (unsigned short) (p->owner != nullptr ? p->owner->componentID : 0); };
    const int t = behaviour, s = dragged->behaviour;

    // The link always runs from the source side to the destination side.
    auto fromTo = [&] (XGUIIO& source, XGUIIO& destination, bool inOut)
    {
        auto* sm = source.XgetIOModel();
        auto* dm = destination.XgetIOModel();

        if (inOut)
            source.XcreateNewInputAndOutputSourceLink (idOf (sm), sm->ioPointNum, idOf (dm), dm->ioPointNum);
        else
            source.XcreateNewOutputLink (idOf (sm), sm->ioPointNum, idOf (dm), dm->ioPointNum);
    };

    // The third argument is true exactly when the source side is an in-out point, and selects the
    // list the link is kept in. An input dropped on an output runs from this point to the dragged
    // one as an output link; an in-out point dropped on an input starts at the dragged one as an
    // in-out link.
    if (t == XIO_INPUT && s == XIO_OUTPUT)                          fromTo (*dragged, *this, false);
    else if (t == XIO_INPUT && s == XIO_INOUT)                      fromTo (*dragged, *this, true);
    else if (t == XIO_OUTPUT && (s == XIO_INPUT || s == XIO_INOUT)) fromTo (*this, *dragged, false);
    else if (t != XIO_INPUT && t != XIO_OUTPUT && s == XIO_INPUT)   fromTo (*this, *dragged, true);
    else if (t != XIO_INPUT && t != XIO_OUTPUT && s == XIO_INOUT)   fromTo (*dragged, *this, true);
    else if (t != XIO_INPUT && t != XIO_OUTPUT && s == XIO_OUTPUT)  fromTo (*dragged, *this, false);
    else
        XLogger::Xlog (XLOG_ERROR, "XGUIIO->XhandleDropItem : Invalid Drop IO type. Add aborted!");
}

void XGUIIO::itemDropped (const SourceDetails& details)
{
    if (! editingEnabled)
        return;

    auto* data = XDragAndDropData::XfromVar (details.description);
    auto* block = XgetOwnerBlock();

    if (data != nullptr && data->kind == DRAG_TYPE_IO_POINTS && block != nullptr)
    {
        auto* dragged = data->payload.Xget<juce::Array<XGUIIO*>>();
        // A copy, because creating wires runs listeners, and the shared array could change while
        // the loop below is still using it.
        const auto points = dragged != nullptr ? *dragged : juce::Array<XGUIIO*>();
        // Opens one undo step for the whole drop. It is closed at the end of this branch whether
        // or not a wire was made, and a return in between would leave it open.
        block->XtriggerContainerMultiObjectUndo (true);
        bool loop = false;

        // The loop check is made for drops on an input or an output; an in-out target goes
        // straight on to the wiring.
        if (! points.isEmpty() && (behaviour == XIO_INPUT || behaviour == XIO_OUTPUT))
        {
            auto* otherBlock = points.getFirst()->XgetOwnerBlock();
            // The new wires would run from source to destination, so they close a loop if a path
            // already leads from destination back to source. With A wired to B, dragging an output
            // of B to an input of A makes A the destination and B the source, and the path from A
            // to B is found.
            auto* destination = behaviour == XIO_INPUT ? block : otherBlock;
            auto* source = behaviour == XIO_INPUT ? otherBlock : block;
            auto* destinationModel = destination != nullptr ? dynamic_cast<XConnectivityComponent*> (destination->model) : nullptr;
            const auto pass = xGUIIONextLinkLoopPass();

            // False from XcheckLinkLoop is the sign that a loop was found; then no wire is made.
            if (destinationModel != nullptr && source != nullptr
                && ! destinationModel->XcheckLinkLoop (source->model, true, pass))
            {
                loop = true;

                // The model's walk and this one over the views share the number, but the marks
                // tested here are those of the views. Marking the destination first keeps the walk
                // from entering it again.
                if (destination->linkLoopPass != pass)
                {
                    destination->linkLoopPass = pass;

                    if (destination != source)
                        for (auto* view : destination->outputPoints)
                            if (view != nullptr && ! view->XhighlightLinkLoop (source, true, pass))
                                break;
                }

                XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (xGUIIOLoopMessage));
                // Switches the lit wires off by the same walk with show false. It needs a fresh
                // number, for under the old one the blocks already count as visited and the walk
                // would end before it reached the wires.
                destination->XcheckLinkLoop (source, false, xGUIIONextLinkLoopPass());
            }
        }

        if (! loop && ! points.isEmpty())
        {
            block->XtriggerContainerAutoSelectNewComponent (true);

            int tx = 0, ty = 0, fx = 0, fy = 0;
            XgetContainerBasedPosition (tx, ty);
            points.getFirst()->XgetContainerBasedPosition (fx, fy);
            // Chooses the sequence in which the wires are made, not the pairs, as each point
            // carries its own offset. With an output target at y 100 and the first dragged point
            // at y 300 the last pair is wired first; at equal heights the order stays.
            const bool reverse = (ty < fy && behaviour == XIO_OUTPUT) || (ty > fy && behaviour != XIO_OUTPUT);
            auto order = points;

            if (reverse)
                std::reverse (order.begin(), order.end());

            for (auto* source : order)
            {
                if (source->XgetIOModel() == nullptr)
                    continue;

                // A source whose partner is missing is passed over and the others are still wired.
                if (auto* target = xtargetFor (source))
                    target->XhandleDropItem (source);
            }

            block->XtriggerContainerAutoSelectNewComponent (false);
        }

        block->XtriggerContainerMultiObjectUndo (false);
    }

    // Also reached when the data was not a wire drag or a loop was refused, so the highlights go
    // out after each drop taken in editing mode.
    xclearDropHighlights();
}

//==============================================================================
bool XGUIIO::XhighlightLinkLoop (XGUIComponent* target, bool show, unsigned int pass)
{
    if (behaviour == XIO_OUTPUT)
    {
        for (auto* view : outputLinks)
        {
            auto* link = dynamic_cast<XGUILink*> (view);
            auto* far = link != nullptr ? link->endTwin : nullptr;

            // A block visited in this pass is not entered again, which ends the walk in a network
            // that already contains a circle. A wire with no far block is skipped too.
            if (far == nullptr || far->linkLoopPass == pass)
                continue;

            far->linkLoopPass = pass;

            if (far == target)
            {
                link->XshowLinkLoop (show);
                return false;
            }

            for (auto* next : far->outputPoints)
                if (next != nullptr && ! next->XhighlightLinkLoop (target, show, pass))
                {
                    link->XshowLinkLoop (show);
                    return false;
                }
        }

        return true;
    }

    // From a point that is no output the walk goes on through its block's outputs; the wires at
    // the point itself are not looked at.
    auto* block = XgetOwnerBlock();

    if (block == nullptr || block->linkLoopPass == pass)
        return true;

    block->linkLoopPass = pass;

    // Reaching the target here lights nothing, as this point has followed no wire; the false lets
    // the callers light theirs.
    if (block == target)
        return false;

    for (auto* next : block->outputPoints)
        if (next != nullptr && ! next->XhighlightLinkLoop (target, show, pass))
            return false;

    return true;
}
