#pragma once

#include "XCanvasPainting.h"
#include "XGUIComponent.h"

#include <model/connectivity/XLinkRouter.h>

#include <array>
#include <memory>

class XGUIConnectivityComponent;
class XGUIIO;
class XGUIThumb;
class XIO;
class XLink;
class XPathCoverage;

//==============================================================================
/**
    The view of one wire (XLink) from an output point (or an in-out point
    acting as source) of one block to an input or in-out point of another.

    The wire is an orthogonal polyline on the 10-pixel grid in display
    coordinates: start, up to six corners, end; the first and last segments
    are horizontal. Route type 0 is unrouted, 1 straight, 2 to 4 bent with 2,
    4 or 6 corners. A tagged wire shows two short stubs with a name label at
    each end instead.

    The view belongs to its source point view (XGUIIO), which makes and
    deletes it; the destination point refers to it. It is shown on the
    display's canvas like any twin. The router lays its path when it is first
    shown and whenever the blocks at its ends move so that its shape no longer
    fits; the user moves its corners and bends its segments with the mouse.

    Message thread only.
*/
class XGUILink : public XGUIComponent,
                 public juce::DrawablePath
{
public:
    explicit XGUILink (XComponent* model);

    /** Deletes the labels and thumbs; does not detach (XdisconnectGUIComponent does). */
    ~XGUILink() override;

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** 199 renames the tag of every tagged wire of the source output; other
        ids go to the model. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    void XtriggerContainerAutoSelectNewComponent (bool on) override;
    void XtriggerContainerMultiObjectUndo (bool on) override;
    void XtriggerContainerSelect() override;
    void XtriggerContainerToggleSelect() override;
    void XtriggerContainerStartMultipleSelect() override;
    void XtriggerContainerMulitpleSelect() override;
    void XtriggerContainerEndMultipleSelect() override;
    void XtriggerContainerDeSelect() override;

    /** Reads the model, routes an unrouted wire, draws. */
    void XinstantiateGUIChildObject() override;

    /** The stroke only, clipped to its own box: a wire's fill is
        transparent, and JUCE's drawable would fill the open route with
        nothing and scan the whole canvas for each wire on every paint. */
    void paint (juce::Graphics& g) override;
    void XunInstantiateGUIChildObject() override {}

    /** The bytes the stroke's coverage, kept between paints, takes. */
    size_t XgetKeptCoverageBytes() const;

    /** Follows moved blocks. */
    void XrefreshGUIObject() override;

    /** The display, asked of the source point once and kept. */
    XComponent* XgetGUIContainerComponent() override;

    void XsetSelectState (bool state) override;
    void XcalculateBoundingBox (int& left, int& top, int& right, int& bottom,
                                int& widthGrowth, int& heightGrowth, int& widthShrink, int& heightShrink) override;
    bool XcheckMultipleSelect (int left, int top, int right, int bottom, bool enclosedOnly) override;
    void XstartMoveResize() override;
    void XendMoveResize() override;
    void XdragMoveResize (int dx, int dy, int dw, int dh, bool redraw) override;
    void XperformThumbAction (KavrelThumbType kind, KavrelThumbAction action, double dx, double dy, int index) override;
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int id) override;

    /** Writes the route into the model link. */
    void XupdateToDataModel() override;

    /** Reads ends, route and tag from the model link. */
    void XobtainDataFromModel() override;

    /** Detaches the wire from both point views; it is not deleted here. */
    void XdisconnectGUIComponent() override;

    //==============================================================================
    /** Finds the blocks at both ends through the display and attaches at the
        destination point; true when attached (or no destination yet). */
    virtual bool XreConnectGUILinks();

    /** The signal-loop colour (red, 4 pixels) on or off. */
    virtual void XshowLinkLoop (bool show);

    /** Draws the path (or the tag stubs) from the current fields. */
    virtual void XupdatePathPosition();

    //==============================================================================
    /** Moves the start (end) to its point's anchor on the grid and applies the
        route-type rule; redraws and stores. False when the end cannot be placed. */
    bool XupdateStartPointPosition();
    bool XupdateEndPointPosition();

    /** One step of a drag: re-anchors the start and/or end on their moved
        blocks and applies the route-type rule, then draws and stores the wire
        once if its shape changed (draws it anyway with redraw). True when the
        shape changed. */
    bool XfollowMovedEnds (bool start, bool end, bool redraw);

    /** Lays a new path through free channels beside the two blocks. */
    void xautoRouteLink();

    /** Inserts a bend: the part of the segment holding (ax, ay) beyond it
        moves to (bx, by); false when none can be made. */
    bool xsplitLink (int ax, int ay, int bx, int by);

    /** Marks every corner selected or not. */
    void XsetAllCornersSelected (bool on);

    /** Takes the link out of the model as the editor's delete does: detached,
        the source point's views told, the model link deleted unless the undo
        buffer keeps it. False when the wire's point or model is missing. */
    bool XdeleteLinkFromModel();

    void xsetThumbVisible (bool show);
    void xupdateThumbPosition();
    void xhideShowThumbs (bool show);

    /** The end of an asynchronous popup menu; nothing when the wire has gone. */
    static void XpopupMenuCallback (int result, XGUILink* wire);

    /** The model as an XLink, or null. */
    XLink* XgetLinkModel() const;

    /** The source point view (the owner), or null. */
    XGUIIO* XgetSourcePoint() const;

    //==============================================================================
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    //==============================================================================
    static constexpr int C_maxCorners = XLinkRouter::C_maxCorners;

    XGUIConnectivityComponent* startTwin = nullptr;     ///< not owned
    XGUIConnectivityComponent* endTwin = nullptr;       ///< not owned
    bool wholeSelected = false;
    int linkBehaviour = 0;
    int routeType = 0;
    uint16_t sourceCompID = 0, destCompID = 0;
    int sourceIndex = 0, destIndex = 0;
    int startX = 0, startY = 0, endX = 0, endY = 0;
    int cornerX[C_maxCorners] {};
    int cornerY[C_maxCorners] {};
    int cornerCount = 0;
    bool tagged = false;
    juce::String tagName;
    bool startSelected = false;     ///< the start point is selected
    bool endSelected = false;       ///< the end point is selected
    bool cornerSelected[C_maxCorners] {};
    std::array<std::unique_ptr<XGUIThumb>, C_maxCorners> thumbs;
    std::unique_ptr<juce::Label> startLabel, endLabel;
    int originX = 0, originY = 0;
    bool routed = false;
    float strokeThickness = 1.0f;

    using XSavedRoute = XLinkRouter::XSavedRoute;

    XSavedRoute savedRoute;

    struct XMoveSnapshot
    {
        int sourceIndex = 0, destIndex = 0;
        int startX = 0, startY = 0, anchorX = 0, anchorY = 0, endX = 0, endY = 0;
        int x[C_maxCorners] {}, y[C_maxCorners] {};
    };

    XMoveSnapshot snapshot;

    static bool C_splittingLink;
    static bool C_movingSingleCorner;

protected:
    /** Sets stroke colour and thickness and repaints. */
    void xsetStroke (juce::Colour colour, float thickness);

    /** The base select-state handling (flag, whole-wire mark, thumbs);
        false when nothing changed. */
    bool xapplySelectState (bool state);

private:
    template <typename Call> void xtell (Call&& call)
    {
        XcallListenersLastFirst (listeners, std::forward<Call> (call));
    }

    void xselectRequests (void (XGUIComponentListener::*request) (XBaseObject*));

    /** The anchor of the start (end) point on its block; false when it cannot be found. */
    bool xstartAnchor (int& x, int& y);
    bool xendAnchor (int& x, int& y);

    /** Moves the start (end) to its anchor and applies the route-type rule,
        without drawing or storing; false when the end cannot be placed. */
    bool xanchorStart();
    bool xanchorEnd();

    /** Draws and stores the wire when placed; returns placed. */
    bool xdrawAndStore (bool placed);

    /** Step 3 of following a block: save and re-route, or route when the wire
        must change between straight and bent. */
    void xapplyRouteRule();

    /** Saves the current route for a later restore. */
    void xsaveRoute();

    /** The wire's path as the router takes it, and back. */
    XLinkRouter::XRoute xtakeRoute() const;
    void xputRoute (const XLinkRouter::XRoute& route);

    /** Removes zero-length middle segments; true when corners went. */
    bool xcleanUpCorners();

    /** Makes or updates one tag label at (x, y). */
    void xplaceLabel (std::unique_ptr<juce::Label>& label, int x, int y);
    void xdeleteLabels();
    void xdeleteThumbs();

    /** The display point of a local mouse position. */
    juce::Point<int> xtoDisplay (juce::Point<float> local) const;

    /** Whether a bend may start with the press anchor: untagged, one object
        selected, type 1 to 3, the anchor clear of start, end and corners. */
    bool xbendAllowed();

    /** Whether the display holds exactly one selected object. */
    bool xoneSelected();

    /** Applies name to every tagged model link of the source output. */
    bool xapplyTagName (const juce::String& name);

    /** The source model point, found in the source block's model. */
    XIO* xfindSourceModelPoint() const;

    /** The stroke's paint straight into a canvas's pixels (see
        XCanvasDirectImage::XpaintInto); false when it must go through a
        context. */
    bool xpaintStrokeInto (XPathCoverage& coverage, const XCanvasPainting::XPixelTarget& target,
                           juce::Image::BitmapData& pixels, juce::Point<int> offset);

    /** The wire's kept image (owned by the component, as JUCE's cached
        image): its stroke's coverage, kept from one paint to the next. */
    class XWireImage;
    XWireImage* wireImage = nullptr;     ///< null once JUCE has let the image go

    /** The kept coverage, null if something else took the image's place. */
    XPathCoverage* xgetKeptCoverage() const;

    XComponent* displayCache = nullptr;
    juce::Point<int> splitShift;        ///< where a bend moved the grabbed corner; later drags count from there

    JUCE_DECLARE_NON_COPYABLE (XGUILink)
};
