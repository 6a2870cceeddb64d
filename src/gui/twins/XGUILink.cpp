/*
 * Draws one wire between two blocks as a path and handles its selection, corner thumbs, tag
 * labels, popup menu and connection to the blocks' points. XobtainDataFromModel copies ends,
 * corners and tag from the XLink model into the view, automatic routing fills in a missing route,
 * and XupdatePathPosition turns the fields into the drawn path; XupdateToDataModel carries a route
 * back. Selection changes go out as requests to listeners, while xapplySelectState makes the
 * change on the wire itself. The container found through the owner holds the labels and thumbs, so
 * path and thumb updates need it. Painting shares one kept stroke coverage, which has to be
 * forgotten whenever path or stroke changes.
 */
#include "XGUILink.h"

#include "XCanvasPainting.h"
#include "XGUIConnectivityComponent.h"
#include "XGUIIO.h"
#include "XGUIRoutingScope.h"
#include "XGUIThumb.h"
#include "XPathCoverage.h"

#include <base/core/XLogger.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/text/XTextTables.h>
#include <model/connectivity/XConnectivityComponent.h>
#include <model/connectivity/XIO.h>
#include <model/connectivity/XLink.h>

#include <utility>

// Both flags are shared by all wires. While either is set, XupdatePathPosition also moves the
// thumbs of the wire it lays out; otherwise thumbs stay where xsetThumbVisible or
// xupdateThumbPosition last put them.
bool XGUILink::C_splittingLink = false;
bool XGUILink::C_movingSingleCorner = false;

namespace
{
    constexpr int xGUILinkTagProperty = 199;
    constexpr int xGUILinkTagTitle = 430;
    constexpr int xGUILinkTagPrompt = 431;
    constexpr int xGUILinkTagUsed = 432;
    constexpr int xGUILinkThumbSize = 8;
    // XpreparePopup puts these ids in the menu and XperformPopupAction tests for them, so the two
    // methods must agree. They must also differ from 40, the id both methods use for deleting.
    constexpr int xGUILinkMenuBreak = 110;
    constexpr int xGUILinkMenuResume = 111;

    // Only words the refusal; xGUILinkTagAccepted takes the decision. A name of blanks gives the
    // text about empty names, while "A1" gives the quoted name followed by the looked-up message.
    juce::String xGUILinkTagRefusal (const juce::String& name)
    {
        // A blank tag could not be saved (an empty name is not written) nor
        // told apart on the page, so it is refused like a name in use.
        if (name.trim().isEmpty())
            return XLiteral::XgetText (XLITERAL_NAME_CANNOT_BE_EMPTY);

        return "\"" + name + "\" " + XTextTables::XlookupMessage (xGUILinkTagUsed);
    }

    bool xGUILinkTagAccepted (XLink& link, const juce::String& name)
    {
        // The check gets a copy, so the caller's name stays as typed whatever the check does to
        // its argument. The blank test stands first in the condition, so a blank name never
        // reaches XcheckLinkTagName.
        auto checked = name;
        return name.trim().isNotEmpty() && link.XcheckLinkTagName (checked);
    }
}

/** Paints the wire as JUCE would without it, and keeps the stroke's
    coverage for the canvas's painter and for the wire's own paint. A repaint
    asked of the wire goes on to its parent as before. */
class XGUILink::XWireImage : public XCanvasDirectImage
{
public:
    // Image and wire point at each other: the image enters itself in wireImage here and takes
    // itself out in its destructor. xgetKeptCoverage relies on this to answer null once the image
    // is gone.
    explicit XWireImage (XGUILink& linkToPaint) : link (linkToPaint)   { link.wireImage = this; }
    ~XWireImage() override                                              { link.wireImage = nullptr; }

    void paint (juce::Graphics& g) override         { link.paintEntireComponent (g, false); }
    // True lets JUCE carry the repaint on to the parent; false would end it here. The coverage is
    // left alone, because a repaint by itself does not alter the stroke: XupdatePathPosition and
    // xsetStroke forget it when they do.
    bool invalidateAll() override                   { return true; }
    bool invalidate (const juce::Rectangle<int>&) override  { return true; }
    void releaseResources() override                { coverage = {}; }

    bool XpaintInto (const XCanvasPainting::XPixelTarget& target, juce::Image::BitmapData& pixels, juce::Point<int> origin) override
    {
        // The stroke path is in the drawable's own coordinates. Adding originRelativeToComponent
        // does here what transformContextToCorrectOrigin does in paint: with an origin of (100,
        // 50) and a relative origin of (-20, -10), the path is laid at (80, 40).
        return link.xpaintStrokeInto (coverage, target, pixels, origin + link.originRelativeToComponent);
    }

    void XprefetchPaint (const juce::Image::BitmapData* pixels) const noexcept override
    {
        // The drawable's fill, stroke and paths lie beyond the component's
        // own fields, which the painter asks for itself.
        const juce::DrawablePath& drawable = link;
        XCanvasPainting::Xprefetch (&drawable, sizeof (juce::DrawablePath));
        coverage.XprefetchRows();

        if (pixels != nullptr)
            coverage.XprefetchTarget (*pixels);
    }

    XPathCoverage coverage;

private:
    XGUILink& link;
};

XGUILink::XGUILink (XComponent* m)
    : XGUIComponent (m)
{
    setStrokeFill (juce::FillType (juce::Colour (0xFF000000u)));
    // JUCE takes ownership of the image, so the wire keeps only a plain pointer to it in wireImage
    // and must not delete it.
    setCachedComponentImage (new XWireImage (*this));
}

// Null when no image is installed, so callers test the result before using it. The pointer is good
// only as long as the image lives.
XPathCoverage* XGUILink::xgetKeptCoverage() const
{
    return wireImage != nullptr ? &wireImage->coverage : nullptr;
}

XGUILink::~XGUILink()
{
    // A routing batch must not count a wire that is gone.
    XGUIRoutingScope::XforgetCounts();
    // The image tells the wire when it goes: while the wire is still whole.
    setCachedComponentImage (nullptr);
    // A display still listing the wire must not keep a dangling entry.
    XcallListenersLastFirst (listeners, [this] (XGUIComponentListener& l) { l.XguiComponentClearLinkSelectionHandler (this); });
    // Labels and thumbs are children of the editor but owned by the wire. Deleting one also takes
    // it out of its parent, so none stays behind on the page when its wire goes.
    xdeleteLabels();
    xdeleteThumbs();
}

XLink* XGUILink::XgetLinkModel() const
{
    return dynamic_cast<XLink*> (model);
}

XGUIIO* XGUILink::XgetSourcePoint() const
{
    return dynamic_cast<XGUIIO*> (owner);
}

// Sends a single request between a start and an end, in three separate rounds: the start round is
// finished before the request goes out, and the request round before the end. The three
// multiple-select triggers below send the same steps one at a time, so that a caller can put
// several wires between one start and one end.
void XGUILink::xselectRequests (void (XGUIComponentListener::*request) (XBaseObject*))
{
    xtell ([] (XGUIComponentListener& l) { l.XguiStartSelectRequestHandler(); });
    xtell ([this, request] (XGUIComponentListener& l) { (l.*request) (this); });
    xtell ([] (XGUIComponentListener& l) { l.XguiEndSelectRequestHandler(); });
}

//==============================================================================
void XGUILink::XobjectInitialize()
{
    // Paint and xpaintStrokeInto take their short way only while the fill is a transparent colour.
    // Any other fill sends the wire through JUCE's full drawing, which fills the route's outline
    // as well.
    setFill (juce::FillType (juce::Colours::transparentBlack));
    strokeThickness = 1.0f;
    setStrokeThickness (1.0f);
    setInterceptsMouseClicks (true, false);
    setAlwaysOnTop (true);

    startTwin = endTwin = nullptr;
    wholeSelected = false;
    routeType = 0;
    startX = startY = endX = endY = 0;
    std::fill (std::begin (cornerX), std::end (cornerX), 0);
    std::fill (std::begin (cornerY), std::end (cornerY), 0);
    std::fill (std::begin (cornerSelected), std::end (cornerSelected), false);
    cornerCount = 0;
    tagged = false;
    tagName.clear();
    startSelected = endSelected = false;
    xdeleteLabels();
    xdeleteThumbs();
    originX = originY = 0;
    routed = false;
    savedRoute = {};
    snapshot = {};
    // The container is looked up again on the next request, through whatever owner the wire has by
    // then.
    displayCache = nullptr;
    // Comes after the corner fields are cleared, so that the routing scope hears of the change
    // when the new state is in place. XobtainDataFromModel keeps the same order.
    XGUIRoutingScope::XnoteCornersChanged (*this);

    // Only the behaviour and the identity of both ends are taken from the model here. Coordinates,
    // corners and tag stay cleared until XobtainDataFromModel reads them.
    if (auto* link = XgetLinkModel())
    {
        linkBehaviour = link->linkBehavior;
        sourceCompID = link->linkSourceCompID;
        destCompID = link->linkDestCompID;
        sourceIndex = link->linkSourceOutIndex;
        destIndex = link->linkDestInIndex;
    }

    XGUIComponent::XobjectInitialize();
}

void XGUILink::XobjectClone (XBaseObject*, bool)
{
    XLogger::Xlog (XLOG_ERROR, "XGUILink::XobjectClone: Does NOT support object clone for GUI Link!");
}

void XGUILink::XtriggerContainerAutoSelectNewComponent (bool)
{
    XLogger::Xlog (XLOG_ERROR, "XGUILink::XtriggerContainerAutoSelectNewComponent: Should not be called. Programming error!");
}

void XGUILink::XtriggerContainerMultiObjectUndo (bool)
{
    XLogger::Xlog (XLOG_ERROR, "XGUILink::XtriggerContainerMultiObjectUndo: Should not be called. Programming error!");
}

void XGUILink::XsetAllCornersSelected (bool on)
{
    std::fill (std::begin (cornerSelected), std::end (cornerSelected), on);
}

void XGUILink::XtriggerContainerSelect()
{
    // The corners are marked before the request goes out, because xapplySelectState reads these
    // flags to work out wholeSelected and to decide which thumbs show. Marked afterwards, a wire
    // selected during the request would come up without its thumbs.
    XsetAllCornersSelected (true);
    xselectRequests (&XGUIComponentListener::XguiLinkSingleSelectRequestHandler);
}

void XGUILink::XtriggerContainerToggleSelect()
{
    // The flags take the state the wire will have once toggled: a selected wire has its corners
    // cleared, an unselected one has them all marked.
    XsetAllCornersSelected (! selected);
    xselectRequests (&XGUIComponentListener::XguiLinkToggleSelectRequestHandler);
}

void XGUILink::XtriggerContainerStartMultipleSelect()
{
    xtell ([] (XGUIComponentListener& l) { l.XguiStartSelectRequestHandler(); });
}

void XGUILink::XtriggerContainerMulitpleSelect()
{
    xtell ([this] (XGUIComponentListener& l) { l.XguiLinkMultipleSelectRequestHandler (this); });
}

void XGUILink::XtriggerContainerEndMultipleSelect()
{
    xtell ([] (XGUIComponentListener& l) { l.XguiEndSelectRequestHandler(); });
}

void XGUILink::XtriggerContainerDeSelect()
{
    XsetAllCornersSelected (false);
    xselectRequests (&XGUIComponentListener::XguiLinkDeSelectRequestHandler);
}

// Asks the owner for its container and keeps the answer. A null answer is not kept, so a wire
// asked before its owner is on a display tries again next time.
XComponent* XGUILink::XgetGUIContainerComponent()
{
    if (displayCache == nullptr)
        if (auto* point = dynamic_cast<XGUIComponent*> (owner))
            displayCache = point->XgetGUIContainerComponent();

    return displayCache;
}

//==============================================================================
void XGUILink::xdeleteLabels()
{
    startLabel.reset();
    endLabel.reset();
}

void XGUILink::xdeleteThumbs()
{
    for (auto& thumb : thumbs)
        thumb.reset();
}

// Creates the label on first use and afterwards only moves it, so text, tooltip and colour are set
// here just once. Later changes come from elsewhere: XobtainDataFromModel renews the text and
// xsetThumbVisible the background. The label lets mouse clicks through to what lies beneath.
void XGUILink::xplaceLabel (std::unique_ptr<juce::Label>& label, int x, int y)
{
    auto* editor = dynamic_cast<XBaseEditor*> (XgetGUIContainerComponent());

    if (label == nullptr)
    {
        label = std::make_unique<juce::Label> (juce::String(), tagName);
        label->setTooltip (tagName);
        label->setColour (juce::Label::backgroundColourId, juce::Colour (selected ? 0xFFFF0000u : 0xFFB22222u));
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setJustificationType (juce::Justification::centred);
        label->setFont (juce::Font (9.0f));
        label->setInterceptsMouseClicks (false, false);

        if (editor != nullptr)
            editor->addAndMakeVisible (label.get());
    }

    label->setBounds (x, y, 50, 10);
}

// Rebuilds the whole path from the current ends, corners and tag state, and sets originX and
// originY to the smallest coordinates drawn through. Without an editor as container the old path
// stays. Call it after any change to those fields, since nothing in them redraws the wire by
// itself.
void XGUILink::XupdatePathPosition()
{
    originX = juce::jmin (startX, endX);
    originY = juce::jmin (startY, endY);

    if (dynamic_cast<XBaseEditor*> (XgetGUIContainerComponent()) == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUILink->XupdatePathPosition : Null container to show label");
        return;
    }

    juce::Path route;
    route.startNewSubPath ((float) startX, (float) startY);

    if (tagged)
    {
        // A tagged wire is two stubs with a label at each, and its corners are kept but not drawn.
        // With the start at (100, 40) the stub runs to x 110 and the label covers 110 to 160. With
        // the end at (400, 80) the label covers 340 to 390, where the last stub begins.
        route.lineTo ((float) (startX + 10), (float) startY);
        xplaceLabel (startLabel, startX + 10, startY - 5);
        route.startNewSubPath ((float) (endX - 10), (float) endY);
        route.lineTo ((float) endX, (float) endY);
        xplaceLabel (endLabel, endX - 60, endY - 5);
    }
    else
    {
        for (int i = 0; i < cornerCount; ++i)
        {
            route.lineTo ((float) cornerX[i], (float) cornerY[i]);
            originX = juce::jmin (originX, cornerX[i]);
            originY = juce::jmin (originY, cornerY[i]);
        }

        route.lineTo ((float) endX, (float) endY);
        xdeleteLabels();
    }

    // A wire without corners has nothing to round: it is drawn as laid.
    if (tagged || cornerCount == 0)
        setPath (std::move (route));
    else
        setPath (route.createPathWithRoundedCorners (10.0f));

    setStrokeThickness (strokeThickness);

    // The kept coverage was worked out from the previous stroke. It must go after the new path is
    // set, or the next paint could put the old route on the canvas.
    if (auto* coverage = xgetKeptCoverage())
        coverage->Xforget();

    if (C_splittingLink || C_movingSingleCorner)
        xupdateThumbPosition();
}

void XGUILink::paint (juce::Graphics& g)
{
    const auto& fill = getFill();

    // The shortcut below leaves the fill out, which is right only for a plain transparent colour.
    // For any other fill, or with shortcuts switched off, JUCE draws the whole shape.
    if (! XCanvasPainting::C_shortcutsEnabled || ! fill.isColour() || ! fill.colour.isTransparent())
        return juce::DrawablePath::paint (g);

    // What DrawableShape::paint does, less the fill: blending a transparent
    // colour leaves every pixel as it was.
    transformContextToCorrectOrigin (g);
    applyDrawableClipPath (g);

    if (! isStrokeVisible())
        return;

    // From the kept coverage where the context's pixels may be written
    // directly, as JUCE's own fill of the stroke under the context's clip.
    XCanvasPainting::XPixelTarget target;
    // Coverage is filled with one colour, so a gradient or image stroke gets none and goes to
    // XfillPathWithin at the end. The same happens when the context gives no pixel target or
    // XfillInto returns false, so each failure still ends in a drawn stroke.
    auto* coverage = getStrokeFill().isColour() ? xgetKeptCoverage() : nullptr;

    if (coverage != nullptr && XCanvasPainting::XgetPixelTarget (g, target))
    {
        juce::Image::BitmapData pixels (target.image, juce::Image::BitmapData::readWrite);

        if (coverage->XfillInto (target, pixels, strokePath, target.origin, getStrokeFill().colour.getPixelARGB()))
            return;
    }

    // A drawable paints unclipped, so JUCE would scan the whole canvas's
    // height for every wire; nothing of the stroke lies outside its own box.
    XCanvasPainting::XfillPathWithin (g, strokePath, getStrokeFill(), XPathCoverage::XgetBox (strokePath));
}

size_t XGUILink::XgetKeptCoverageBytes() const
{
    auto* coverage = xgetKeptCoverage();
    return coverage != nullptr ? coverage->XgetFootprint() : 0;
}

bool XGUILink::xpaintStrokeInto (XPathCoverage& coverage, const XCanvasPainting::XPixelTarget& target,
                                 juce::Image::BitmapData& pixels, juce::Point<int> offset)
{
    // What the canvas's context would do for the wire: paintEntireComponent
    // straight to paint (no effect, no transparency; unclipped and
    // childless, so nothing saved or clipped), then paint above.
    const auto& fill = getFill();

    // Each test rules out something a bare fill of the stroke would leave out: a visible fill, an
    // effect, transparency, clipping, children. A new visual feature of the wire needs its test
    // here too. False tells the caller that the wire was not painted this way; true means nothing
    // is left to paint, which also holds for an invisible stroke.
    if (! XCanvasPainting::C_shortcutsEnabled || ! fill.isColour() || ! fill.colour.isTransparent()
        || getComponentEffect() != nullptr || getAlpha() < 1.0f || ! isPaintingUnclipped()
        || getNumChildComponents() > 0 || drawableClipPath != nullptr)
        return false;

    if (! isStrokeVisible())
        return true;

    const auto& stroke = getStrokeFill();
    return stroke.isColour() && coverage.XfillInto (target, pixels, strokePath, offset, stroke.colour.getPixelARGB());
}

void XGUILink::xsetStroke (juce::Colour colour, float thickness)
{
    // The thickness is kept in the wire's own field as well, because XupdatePathPosition applies
    // that field again on each rebuild. Set only on the drawable, a thick stroke would fall back
    // at the next layout.
    strokeThickness = thickness;
    setStrokeFill (juce::FillType (colour));
    setStrokeThickness (thickness);

    if (auto* coverage = xgetKeptCoverage())
        coverage->Xforget();

    repaint();
}

void XGUILink::XshowLinkLoop (bool show)
{
    // Shown, the loop is a red stroke of 4; hidden, the wire returns to black at 1, the thickness
    // XobjectInitialize gives it. The selection is not touched.
    xsetStroke (show ? juce::Colour (0xFFFF0000u) : juce::Colour (0xFF000000u), show ? 4.0f : 1.0f);
}

//==============================================================================
bool XGUILink::xapplySelectState (bool state)
{
    // An unchanged state returns false before anything is rebuilt, so a repeated call costs
    // nothing and leaves the thumbs as they are.
    if (state == selected)
        return false;

    selected = state;

    if (state)
    {
        // The wire counts as wholly selected only if every corner is marked: flags of true, true,
        // false give false. A wire without corners has nothing to fail the test and is whole as
        // soon as it is selected.
        wholeSelected = true;

        for (int i = 0; i < cornerCount; ++i)
            wholeSelected = wholeSelected && cornerSelected[i];
    }
    else
    {
        // The flags are cleared before the thumbs are handled, so marks from this selection do not
        // show up again in the next one.
        XsetAllCornersSelected (false);
        wholeSelected = false;
    }

    xsetThumbVisible (state);
    return true;
}

void XGUILink::XsetSelectState (bool state)
{
    xapplySelectState (state);
}

void XGUILink::xsetThumbVisible (bool show)
{
    auto* editor = dynamic_cast<XBaseEditor*> (XgetGUIContainerComponent());

    if (editor == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUILink->xsetThumbVisible : Null container to show Thumb");
        return;
    }

    // Old thumbs are dropped first in every case, also for a tagged wire, which shows its
    // selection by the colour of its labels instead.
    xdeleteThumbs();

    if (tagged)
    {
        for (auto* label : { startLabel.get(), endLabel.get() })
            if (label != nullptr)
                label->setColour (juce::Label::backgroundColourId, juce::Colour (show ? 0xFFFF0000u : 0xFFB22222u));

        return;
    }

    if (! show)
        return;

    // Each corner gets a thumb, even an unselected one, which is merely hidden. Later changes of
    // cornerSelected then need only setVisible, as in xupdateThumbPosition. A thumb is 8 wide and
    // set 4 back, so for a corner at x 100 it covers 96 to 104.
    for (int i = 0; i < cornerCount && i < C_maxCorners; ++i)
    {
        auto thumb = std::make_unique<XGUIThumb> (XTHUMB_MOVE, juce::Colour (0xFFFF0000u), xGUILinkThumbSize, xGUILinkThumbSize, this);
        thumb->index = i;
        thumb->XsetThumbPosition (cornerX[i] - 4, cornerY[i] - 4);
        editor->addChildComponent (thumb.get(), -1);
        thumb->setVisible (cornerSelected[i]);
        thumbs[(size_t) i] = std::move (thumb);
    }
}

// Moves the thumbs that exist, and neither makes nor deletes one. If the wire has lost corners,
// the surplus thumbs are hidden; a corner added since the last xsetThumbVisible has no thumb until
// that method runs again.
void XGUILink::xupdateThumbPosition()
{
    for (int i = 0; i < C_maxCorners; ++i)
        if (auto* thumb = thumbs[(size_t) i].get())
        {
            if (i < cornerCount)
            {
                thumb->setVisible (cornerSelected[i]);
                thumb->XsetThumbPosition (cornerX[i] - 4, cornerY[i] - 4);
            }
            else
            {
                thumb->setVisible (false);
            }
        }
}

// Leaves cornerSelected as it is, so showing again after hiding brings back the same thumbs.
void XGUILink::xhideShowThumbs (bool show)
{
    for (int i = 0; i < C_maxCorners; ++i)
        if (auto* thumb = thumbs[(size_t) i].get())
            thumb->setVisible (show && cornerSelected[i]);
}

//==============================================================================
bool XGUILink::XcheckMultipleSelect (int left, int top, int right, int bottom, bool enclosedOnly)
{
    // Bounds compare as min and max, so wires running left or up are caught too.
    auto inY = [top, bottom] (int y) { return y >= top && y <= bottom; };
    auto inX = [left, right] (int x) { return x >= left && x <= right; };
    // True when the stretch from a to b contains at least one of the two bounds. With bounds 50
    // and 80, a stretch from 100 to 20 crosses, but one from 60 to 70 does not: it lies wholly
    // inside. Such a stretch has to be caught by testing points, which is why the corners and ends
    // are tested before the crossings.
    auto crosses = [] (int a, int b, int lo, int hi)
    {
        const int from = juce::jmin (a, b), to = juce::jmax (a, b);
        return (from <= lo && lo <= to) || (from <= hi && hi <= to);
    };

    bool hit = false;

    if (cornerCount > 0 && ! tagged)
    {
        bool anyInside = false;

        for (int i = 0; i < cornerCount; ++i)
            if (inX (cornerX[i]) && inY (cornerY[i]))
            {
                // Only the corners inside the rectangle are marked, so a wire can be hit with part
                // of its corners selected. Marks set earlier are not cleared here.
                cornerSelected[i] = true;
                anyInside = true;
            }

        if (anyInside || enclosedOnly)
        {
            hit = anyInside;
        }
        else
        {
            // Legs alternate: level from the start to corner 0, upright from corner 0 to 1, level
            // again, and level into the end. Take a start at (0, 10), corners (50, 10) and (50,
            // 90) and an end at (100, 90). A rectangle of x 40 to 60 and y 30 to 60 holds no
            // corner and misses both end legs, but the upright leg at x 50 crosses it. The loop
            // relies on this alternation, so a route must keep it.
            const int n = cornerCount;
            hit = (inY (startY) && crosses (startX, cornerX[0], left, right))
               || (inY (endY) && crosses (cornerX[n - 1], endX, left, right));

            for (int i = 0; i + 1 < n && ! hit; ++i)
            {
                if (i % 2 == 0)
                    hit = inX (cornerX[i]) && crosses (cornerY[i], cornerY[i + 1], top, bottom);
                else
                    hit = inY (cornerY[i]) && crosses (cornerX[i], cornerX[i + 1], left, right);
            }

            // A leg was crossed without any corner inside, so the hit means the wire as a whole
            // and every corner is marked.
            if (hit)
                XsetAllCornersSelected (true);
        }
    }
    else
    {
        hit = inX (startX) && inY (startY) && inX (endX) && inY (endY);

        if (! hit && ! enclosedOnly)
            hit = inY (startY) && crosses (startX, endX, left, right);
    }

    // The wire only reports the hit; its selected state is not changed here. The corner flags are
    // already set by now, ready for xapplySelectState should a listener select the wire.
    if (hit)
        xtell ([this] (XGUIComponentListener& l) { l.XguiLinkMultipleSelectRequestHandler (this); });

    return hit;
}

//==============================================================================
bool XGUILink::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr || operatingMode == XGUI_MODE_OPERATE || ! editingEnabled)
        return false;

    auto* editor = dynamic_cast<XBaseEditor*> (XgetGUIContainerComponent());
    auto* link = XgetLinkModel();

    // Tag items are offered only when this is the sole selected thing on the page, counting
    // blocks, points and wires together, and only for a wire from an output to an input. Deleting
    // is offered without these conditions.
    if (editor != nullptr && link != nullptr && editor->selectedComponents.size() + editor->selectedIOs.size()
                                                    + editor->selectedLinks.size() == 1)
    {
        auto* source = link->XgetSourcePoint();
        auto* destination = link->XgetDestinationPoint();

        if (source != nullptr && destination != nullptr && source->ioInOut == XIO_OUTPUT && destination->ioInOut == XIO_INPUT)
        {
            if (tagged)
                menu->addItem (xGUILinkMenuResume, XLabelText::XgetText (XLABEL_RESUME_WIRE_AS_NORMAL_WIRE));
            else
                menu->addItem (xGUILinkMenuBreak, XLabelText::XgetText (XLABEL_BREAK_WIRE_INTO_WIRE_TAG));

            menu->addSeparator();
        }
    }

    menu->addItem (40, XLabelText::XgetText (XLABEL_DELETE));
    return true;
}

XIO* XGUILink::xfindSourceModelPoint() const
{
    auto* link = XgetLinkModel();
    return link != nullptr ? link->XgetSourcePoint() : nullptr;
}

// Gives the new name to every tagged wire of the source output, so all tags of one output keep the
// same name. If an output has three wires and two are tagged, both change and the third is left
// alone. All checks come before the loop, so a false result means no name was changed.
bool XGUILink::xapplyTagName (const juce::String& name)
{
    auto* link = XgetLinkModel();
    auto* source = xfindSourceModelPoint();

    if (link == nullptr || source == nullptr)
        return false;

    if (source->ioInOut != XIO_OUTPUT)
    {
        XLogger::Xlog (XLOG_ERROR, "XIO::XapplyLinkTagName: Trying to modify name tag for an input point");
        return false;
    }

    if (! xGUILinkTagAccepted (*link, name))
        return false;

    for (auto* entry : source->ioOutputLinks)
        if (auto* other = dynamic_cast<XLink*> (entry); other != nullptr && other->linkIsTag)
        {
            other->linkTagName = name;
            other->sendChangeMessage();
        }

    source->XpropagateParentModifiedState (true);
    return true;
}

bool XGUILink::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // The tag name is handled here because it concerns all tagged wires of the output. Any other
    // property goes to the model, and fails if there is none.
    if ((int) id != xGUILinkTagProperty)
        return model != nullptr && model->XupdatePropertyAttributes (id, value);

    const auto name = value.toString();

    if (xapplyTagName (name))
        return true;

    XMessageBox::XshowWarningMessage (xGUILinkTagRefusal (name));
    return false;
}

void XGUILink::XperformPopupAction (int id)
{
    auto* link = XgetLinkModel();

    if (id == xGUILinkMenuResume)
    {
        if (link != nullptr)
        {
            // Only the model is changed here. The view's own tagged and tagName follow when
            // XobtainDataFromModel next reads them, and the labels go with the next
            // XupdatePathPosition.
            link->linkIsTag = false;
            link->linkTagName.clear();
            link->sendChangeMessage();
        }

        return;
    }

    if (id == xGUILinkMenuBreak)
    {
        if (link == nullptr)
            return;

        auto apply = [link] (const juce::String& name)
        {
            link->linkIsTag = true;
            link->linkTagName = name;
            link->sendChangeMessage();
        };

        // If another wire of the same output is already a tag, its name is taken over without
        // asking, in keeping with the one name per output that xapplyTagName maintains. The user
        // is asked only for the first tag.
        auto* source = xfindSourceModelPoint();

        if (source != nullptr && source->ioInOut != XIO_OUTPUT)
            XLogger::Xlog (XLOG_ERROR, "XIO::XhasLinkTag: Trying to check name tag for an input point");
        else if (source != nullptr)
            for (auto* entry : source->ioOutputLinks)
                if (auto* other = dynamic_cast<XLink*> (entry); other != nullptr && other != link && other->linkIsTag)
                    return apply (other->linkTagName);

        juce::String name;

        // Cancelling leaves the wire as it was. So does a refused name, since the model is written
        // only inside apply, after the name was accepted.
        if (! XMessageBox::XgetUserStringInput (XTextTables::XlookupMessage (xGUILinkTagTitle),
                                                XTextTables::XlookupMessage (xGUILinkTagPrompt), name, false))
            return;

        if (xGUILinkTagAccepted (*link, name))
            apply (name);
        else
            XMessageBox::XshowWarningMessage (xGUILinkTagRefusal (name));

        return;
    }

    if (id == 40)
    {
        xtell ([] (XGUIComponentListener& l) { l.XguiComponentDeleteRequestHandler(); });
        return;
    }

    XGUIComponent::XperformPopupAction (id);
}

void XGUILink::XpopupMenuCallback (int result, XGUILink* wire)
{
    // JUCE's ModalCallbackFunction::forComponent takes a function of this shape and passes null if
    // the component was deleted while the menu was open.
    if (wire != nullptr)
        wire->XperformPopupAction (result);
}

//==============================================================================
void XGUILink::XinstantiateGUIChildObject()
{
    // The order matters: the model's data decides whether a route exists, type 0 asks for one to
    // be laid, and the path is built last from the finished corners.
    XobtainDataFromModel();

    if (routeType == 0)
        xautoRouteLink();

    XupdatePathPosition();
}

void XGUILink::XrefreshGUIObject()
{
    // Both ends are updated before either result is looked at. Joined in one condition, a true
    // from the start would skip the end. The path is rebuilt here only if neither call reports a
    // placed point.
    const bool startPlaced = XupdateStartPointPosition();
    const bool endPlaced = XupdateEndPointPosition();

    if (! startPlaced && ! endPlaced)
        XupdatePathPosition();
}

void XGUILink::XupdateToDataModel()
{
    if (auto* link = XgetLinkModel())
        XLinkRouter::XstoreRoute (xtakeRoute(), *link);
}

// Overwrites the view's ends, corners, route type and tag with the model's, and leaves them
// untouched without a model. The path is not rebuilt, so callers follow with XupdatePathPosition.
void XGUILink::XobtainDataFromModel()
{
    auto* link = XgetLinkModel();

    if (link == nullptr)
        return;

    sourceCompID = link->linkSourceCompID;
    destCompID = link->linkDestCompID;
    sourceIndex = link->linkSourceOutIndex;
    destIndex = link->linkDestInIndex;
    linkBehaviour = link->linkBehavior;
    routeType = link->linkType;
    startX = link->linkXStart;
    startY = link->linkYStart;
    endX = link->linkXEnd;
    endY = link->linkYEnd;
    routed = link->linkCustomPath;
    // The count is held between 0 and C_maxCorners because the corner arrays have a fixed size. A
    // stored count above the limit is cut, so the loop below cannot run past their end.
    cornerCount = juce::jlimit (0, (int) C_maxCorners, link->linkPointCount);
    originX = juce::jmin (startX, endX);
    originY = juce::jmin (startY, endY);

    for (int i = 0; i < cornerCount; ++i)
    {
        cornerX[i] = link->linkXCoord[i];
        cornerY[i] = link->linkYCoord[i];
        originX = juce::jmin (originX, cornerX[i]);
        originY = juce::jmin (originY, cornerY[i]);
    }

    XGUIRoutingScope::XnoteCornersChanged (*this);

    tagged = link->linkIsTag;
    tagName = link->linkTagName;

    // Existing labels need the new name here, as xplaceLabel sets text only on a label it creates.
    for (auto* label : { startLabel.get(), endLabel.get() })
        if (label != nullptr && tagged)
        {
            label->setText (tagName, juce::dontSendNotification);
            label->setTooltip (tagName);
        }

    // The corners may have changed in number and place, so the thumbs are built anew for the
    // current selection state.
    xsetThumbVisible (selected);
}

//==============================================================================
bool XGUILink::XreConnectGUILinks()
{
    auto* editor = dynamic_cast<XBaseEditor*> (XgetGUIContainerComponent());

    if (editor == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUILink::XreConnectGUILinks: Error connecting GUI link. No editor found!");
        return false;
    }

    auto* link = XgetLinkModel();

    if (link != nullptr)
        sourceCompID = link->linkSourceCompID;

    if (sourceCompID != 0)
        if (auto* twin = dynamic_cast<XGUIConnectivityComponent*> (editor->XgetChildComponent (sourceCompID)))
        {
            if (startTwin != nullptr && startTwin != twin)
                XLogger::Xlog (XLOG_WARNING, "XGUILink::XreConnectGUILinks: Reconnecting with a different source object");

            startTwin = twin;
        }

    if (link != nullptr)
        destCompID = link->linkDestCompID;

    auto* twin = destCompID != 0 ? dynamic_cast<XGUIConnectivityComponent*> (editor->XgetChildComponent (destCompID)) : nullptr;

    // A destination that is not on the page is no error: the wire stays unattached at that end and
    // the call still returns true. False is kept for a block that is there but cannot take the
    // wire.
    if (twin == nullptr)
        return true;

    if (endTwin != nullptr && endTwin != twin)
        XLogger::Xlog (XLOG_WARNING, "XGUILink::XreConnectGUILinks: Reconnecting with a different destination object");

    if (link != nullptr)
        destIndex = link->linkDestInIndex;

    auto* point = destIndex <= twin->inputCount ? twin->XgetInputPoint (destIndex) : nullptr;

    if (point == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUILink::XreConnectGUILinks: Input point index Not found for ID :" + juce::String (destCompID));
        return false;
    }

    auto* pointModel = point->XgetIOModel();
    // A point without a model gets -1, which matches no kind and so ends in the type error at the
    // bottom.
    const int kind = pointModel != nullptr ? pointModel->ioInOut : -1;

    if (kind == XIO_INPUT || kind == XIO_INOUT)
    {
        const bool attached = kind == XIO_INPUT ? twin->XconnectInputPoint (destIndex, this)
                                                : twin->XconnectInOutDestPoint (destIndex, this);

        if (! attached)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (kind == XIO_INPUT ? "XGUILink::XreConnectGUILinks: Error connecting inputs for destination object :"
                                                                       : "XGUILink::XreConnectGUILinks: Error connecting inout for destination object :")
                                           + juce::String (destCompID));
            return false;
        }

        // Set only after the point has accepted the call, since XdisconnectGUIComponent takes a
        // set endTwin to mean there is a point to release.
        endTwin = twin;

        // A wire read from a file without a route is laid out once both ends are known.
        if (startTwin != nullptr && (link == nullptr || link->linkType == 0))
        {
            // Reading the model must come before routing. It overwrites the ends and corners, so
            // run afterwards it would replace the fresh route with the model's data.
            XobtainDataFromModel();
            xautoRouteLink();
            XupdatePathPosition();
        }

        return true;
    }

    XLogger::Xlog (XLOG_ERROR, "XGUILink::XreConnectGUILinks: Invlid type. Error connecting inputs for destination ID :" + juce::String (destCompID));
    return false;
}

// An input holds one wire. If another wire is there already, it stays, a warning is logged and the
// result is still true; false means only that the index has no point. Attaching the same wire
// twice changes nothing, and the routing scope is told only of a new attachment.
bool XGUIConnectivityComponent::XconnectInputPoint (int index, XGUIComponent* wire)
{
    auto* point = XgetInputPoint (index);

    if (point == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIConnectivityComponent::XconnectInputPoint: Error conencting Input Point index:" + juce::String (index)
                                       + " Available points:" + juce::String (inputPoints.size()));
        return false;
    }

    if (point->inputLink != nullptr && point->inputLink != wire)
    {
        XLogger::Xlog (XLOG_WARNING, "XGUIIO::XaddInputLink: Adding input link to IO points that already has input connected");
    }
    else if (point->inputLink == nullptr)
    {
        point->inputLink = wire;

        if (auto* link = dynamic_cast<XGUILink*> (wire))
            XGUIRoutingScope::XnoteAttached (*this, *point, *link);
    }

    return true;
}

bool XGUIConnectivityComponent::XconnectInOutDestPoint (int index, XGUIComponent* wire)
{
    auto* point = XgetInputPoint (index);

    if (point == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIConnectivityComponent::XconnectInOutDestPoint: Error conencting INOUT Point index:" + juce::String (index));
        return false;
    }

    // Unlike a plain input, an in/out point keeps a list and can take several wires. The test
    // keeps each wire in it once, so a repeated call neither adds an entry nor notifies the
    // routing scope again.
    if (point->inOutDestLinks.contains (wire))
    {
        XLogger::Xlog (XLOG_WARNING, "XGUIIO::XaddInOutDestLink: IO point already has the link added");
    }
    else
    {
        point->inOutDestLinks.add (wire);

        if (auto* link = dynamic_cast<XGUILink*> (wire))
            XGUIRoutingScope::XnoteAttached (*this, *point, *link);
    }

    return true;
}

// Releases the wire at both ends and then clears the ends' ids, indexes and twins, so a second
// call finds nothing to do. Only the view is changed: XreConnectGUILinks can read the ids from the
// model again.
void XGUILink::XdisconnectGUIComponent()
{
    XGUIRoutingScope::XforgetCounts();
    const bool inOut = linkBehaviour != XLINK_OUTPUT_TO_INPUT;

    if (endTwin != nullptr)
    {
        auto* point = endTwin->XgetInputPoint (destIndex);
        const auto index = juce::String (destIndex);

        if (inOut)
        {
            const bool listed = point != nullptr && point->inOutDestLinks.contains (this);

            if (point != nullptr && ! listed)
                XLogger::Xlog (XLOG_ERROR, "XGUIIO::XremoveInOutDestLink: Cannot remove input and output link");

            if (listed)
            {
                point->inOutDestLinks.removeAllInstancesOf (this);
                point->repaint();
            }
            else
            {
                XLogger::Xlog (XLOG_ERROR, "XGUIConnectivityComponent::XdisconnectInOutDestPoint: Error disconnecting Output Point index:" + index);
            }
        }
        else if (point != nullptr)
        {
            // Another wire held here keeps its place: only this one lets go.
            if (point->inputLink == this)
            {
                point->inputLink = nullptr;
                point->repaint();
            }
            else if (point->inputLink != nullptr)
            {
                XLogger::Xlog (XLOG_WARNING, "XGUIIO::XremoveInputLink: Link object does not match.");
            }
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XGUIConnectivityComponent::XdisconnectInputPoint: Error disconnecting Input Point index:" + index);
        }

        destCompID = 0;
        destIndex = 0;
        endTwin = nullptr;
    }

    if (startTwin != nullptr)
    {
        // The source of an in/out wire is looked up among the input points, where in/out points
        // are kept, and the wire sits in a different list there. If the point is missing, the list
        // is null and the code below only logs.
        auto* point = inOut ? startTwin->XgetInputPoint (sourceIndex) : startTwin->XgetOutputPoint (sourceIndex);
        auto* list = point == nullptr ? nullptr : (inOut ? &point->inOutSourceLinks : &point->outputLinks);
        const bool listed = list != nullptr && list->contains (this);

        if (listed)
        {
            list->removeAllInstancesOf (this);
            point->repaint();
        }
        else
        {
            if (point != nullptr)
                XLogger::Xlog (XLOG_ERROR, inOut ? "XGUIIO::XremoveInOutSourceLink: Cannot remove input and output link"
                                                 : "XGUIIO::XremoveOutputLink: Cannot remove output link");

            XLogger::Xlog (XLOG_ERROR, juce::String (inOut ? "XGUIConnectivityComponent::XdisconnectInOutSourcePoint: Error disconnecting Output Point index:"
                                                           : "XGUIConnectivityComponent::XdisconnectOutputPoint: Error disconnecting Output Point index:")
                                           + juce::String (sourceIndex));
        }

        sourceCompID = 0;
        sourceIndex = 0;
        startTwin = nullptr;
    }
}

// Has the source point's model delete the link. It finds that point through startTwin, so it must
// run before XdisconnectGUIComponent, which clears startTwin and would make this return false with
// nothing deleted.
bool XGUILink::XdeleteLinkFromModel()
{
    auto* link = XgetLinkModel();
    auto* block = startTwin;

    if (block == nullptr || link == nullptr)
        return false;

    auto* pointView = linkBehaviour == XLINK_OUTPUT_TO_INPUT ? block->XgetOutputPoint (sourceIndex)
                                                            : block->XgetInputPoint (sourceIndex);
    auto* point = pointView != nullptr ? pointView->XgetIOModel() : nullptr;

    if (point == nullptr)
        return false;

    const bool output = linkBehaviour == XLINK_OUTPUT_TO_INPUT;

    // The point views delete this view while they are told: use locals only.
    point->XdeleteLink (link, output);
    return true;
}
