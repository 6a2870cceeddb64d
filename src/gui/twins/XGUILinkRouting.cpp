// Wire routing on the editor: anchors on the blocks and the channels their
// wires take, handed to the model's router (XLinkRouter), which lays the path
// from the source point to the destination point.

#include "XGUIConnectivityComponent.h"
#include "XGUIIO.h"
#include "XGUILink.h"

#include <base/core/XLogger.h>
#include <model/connectivity/XLink.h>
#include <model/connectivity/XLinkRouter.h>

#include <tuple>

namespace
{
    // Integer division drops the last digit toward zero: 57 gives 50, 50 stays 50 and -7 gives 0.
    // Both ends of a wire pass through here, so levels compared later are multiples of 10.
    int xGUILinkRoutingDown (int v)      { return (v / 10) * 10; }
}

//==============================================================================
bool XGUIConnectivityComponent::XgetInputPointContainerPosition (int index, int& x, int& y)
{
    auto* point = XgetInputPoint (index);

    if (point == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIConnectivityComponent::XgetInputPointContainerPosition: Error getting input Point index:" + juce::String (index));
        return false;
    }

    // The layout gives the anchor within the block, so the block's own place is added to reach the
    // container's coordinates. Without a point view, x and y keep what the caller had in them.
    const auto anchor = juce::Point<int> (compX, compY)
                      + XBlockLayout::XgetInputAnchor ({ point->positionX, point->positionY, point->pointWidth, point->pointHeight });
    x = anchor.x;
    y = anchor.y;
    return true;
}

bool XGUIConnectivityComponent::XgetOutputPointContainerPosition (int index, int& x, int& y)
{
    auto* point = XgetOutputPoint (index);

    if (point == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIConnectivityComponent::XgetOutputPointContainerPosition: Error getting Output Point index:" + juce::String (index));
        return false;
    }

    const auto anchor = juce::Point<int> (compX, compY)
                      + XBlockLayout::XgetOutputAnchor ({ point->positionX, point->positionY, point->pointWidth, point->pointHeight });
    x = anchor.x;
    y = anchor.y;
    return true;
}

juce::Rectangle<int> XGUIConnectivityComponent::XgetBlockBounds() const
{
    return { compX, compY, compWidth, compHeight };
}

int XGUIConnectivityComponent::XgetPointCount (bool inputs) const
{
    return inputs ? inputCount : outputCount;
}

bool XGUIConnectivityComponent::XhasPoint (bool inputs, int index) const
{
    // The count is tested first, so a view still held at or beyond the count does not pass as a
    // point.
    return index < XgetPointCount (inputs) && (inputs ? XgetInputPoint (index) : XgetOutputPoint (index)) != nullptr;
}

bool XGUIConnectivityComponent::XgetAnchor (bool inputs, int index, juce::Point<int>& anchor) const
{
    // The two position getters are not const, though they change nothing in the block and write
    // only to the x and y they are given.
    auto& self = const_cast<XGUIConnectivityComponent&> (*this);
    return inputs ? self.XgetInputPointContainerPosition (index, anchor.x, anchor.y)
                  : self.XgetOutputPointContainerPosition (index, anchor.x, anchor.y);
}

bool XGUIConnectivityComponent::XisChannelUsed (bool inputs, int index, bool vertical, int c) const
{
    auto* point = inputs ? XgetInputPoint (index) : XgetOutputPoint (index);
    // This asks one point only, and a point without a view takes no channel. XisSideChannelUsed
    // asks a whole side.
    return point != nullptr && (vertical ? point->XisVerticalPositionUsed (c) : point->XisHorizontalPositionUsed (c));
}

// The router tests up to a thousand channels a wire, each against every
// point of a side: the views are walked here, without a virtual call or a
// second look-up per point.
template <class Found>
static bool xGUILinkRoutingAnyPoint (const juce::Array<XGUIIO*>& points, int count, Found&& found)
{
    // The smaller of the count and the array's size bounds the walk, so neither a count ahead of
    // the views nor views beyond the count are read. Null entries are skipped, and the walk ends
    // at the first point that matches.
    for (int i = 0, n = juce::jmin (count, points.size()); i < n; ++i)
        if (auto* point = points.getUnchecked (i); point != nullptr && found (*point))
            return true;

    return false;
}

bool XGUIConnectivityComponent::XshowsAnyPoint (bool inputs) const
{
    return xGUILinkRoutingAnyPoint (inputs ? inputPoints : outputPoints, inputs ? inputCount : outputCount,
                                    [] (const XGUIIO&) { return true; });
}

bool XGUIConnectivityComponent::XisSideChannelUsed (bool inputs, bool vertical, int c) const
{
    // A test is tallied whether counts or a walk answer it. Looks are added below only for a walk,
    // so the two tallies show how much walking the counts saved.
    ++routingWork.tests;
    // Entry 1 is the input side and entry 0 the output side. XGUIRoutingScope indexes the same
    // array and must keep to the same order.
    auto& side = routingSides[inputs ? 1 : 0];

    if (auto* counts = XGUIRoutingScope::XgetCounts (side))
        return counts->XisUsed (vertical, c);

    // Each point view adds one, and the tally is handed on to the point so that the wires it looks
    // at can be added. A walk that finds the channel taken early reports a small number, even on a
    // long side.
    int looked = 0;
    const bool used = xGUILinkRoutingAnyPoint (inputs ? inputPoints : outputPoints, inputs ? inputCount : outputCount,
                                               [vertical, c, &looked] (const XGUIIO& point)
                                               {
                                                   ++looked;
                                                   return point.XisChannelUsed (vertical, c, looked);
                                               });
    routingWork.looks += looked;

    // A side found long is counted for the rest of the batch.
    XGUIRoutingScope::XnoteWalk (*this, inputs, side, looked);
    // This answer still comes from the walk. Counts made just above serve from the next test on.
    return used;
}

XGUIIO* XGUIConnectivityComponent::XgetInputPointAtPosition (int y, int)
{
    // The lower bound matters because division truncates toward zero: a y 5 pixels above the
    // margin would give -5 / 13 = 0 and hit the first point.
    if (pointStyle != 3 || y < pointMarginY || y > pointMarginY + 13 * inputCount)
        return nullptr;

    // Each point takes 13 pixels along y. With a margin of 20, y = 46 gives 26 / 13 = 2, the third
    // input.
    const int i = (y - pointMarginY) / 13;
    return y <= pointMarginY + 13 * i + 12 ? XgetInputPoint (i) : nullptr;
}

XGUIIO* XGUIConnectivityComponent::XgetOutputPointAtPosition (int x, int)
{
    // Outputs are found along x, where inputs go by y; the 13 pixel step and the style test are
    // the same.
    if (pointStyle != 3 || x < pointMarginX || x > pointMarginX + 13 * outputCount)
        return nullptr;

    const int i = (x - pointMarginX) / 13;
    return x <= pointMarginX + 13 * i + 12 ? XgetOutputPoint (i) : nullptr;
}

//==============================================================================
bool XGUILink::xstartAnchor (int& x, int& y)
{
    if (startTwin == nullptr)
        return false;

    // The behaviour decides which side of the start block the wire leaves: an output for output to
    // input, an input for an in-out wire. Any other behaviour has no start anchor and leaves x and
    // y alone.
    if (linkBehaviour == XLINK_OUTPUT_TO_INPUT)
        return startTwin->XgetOutputPointContainerPosition (sourceIndex, x, y);

    if (linkBehaviour == XLINK_INOUT)
        return startTwin->XgetInputPointContainerPosition (sourceIndex, x, y);

    return false;
}

bool XGUILink::xendAnchor (int& x, int& y)
{
    // A wire ends on an input whatever its behaviour, so nothing has to be chosen here.
    return endTwin != nullptr && endTwin->XgetInputPointContainerPosition (destIndex, x, y);
}

void XGUILink::xsaveRoute()
{
    // The path is saved on a copy and only the saved part is brought back, so the wire's corners
    // and ends stay as they are.
    auto route = xtakeRoute();
    route.XsavePath();
    savedRoute = route.saved;
}

XLinkRouter::XRoute XGUILink::xtakeRoute() const
{
    // The router works on this copy, so a route that fails leaves the wire's path untouched until
    // xputRoute is called.
    XLinkRouter::XRoute route;
    route.behaviour = linkBehaviour;
    route.sourceIndex = sourceIndex;
    route.destIndex = destIndex;
    route.startX = startX;
    route.startY = startY;
    route.endX = endX;
    route.endY = endY;
    route.type = routeType;
    route.count = cornerCount;
    route.routed = routed;
    route.saved = savedRoute;

    // All the slots are copied, also those beyond cornerCount, so that xputRoute can write the
    // whole array back without disturbing the unused ones.
    for (int i = 0; i < C_maxCorners; ++i)
    {
        route.x[i] = cornerX[i];
        route.y[i] = cornerY[i];
        route.marked[i] = cornerSelected[i];
    }

    return route;
}

void XGUILink::xputRoute (const XLinkRouter::XRoute& route)
{
    // The behaviour and the two point indices are not taken back: they are input to the router,
    // and xautoRouteLink sets the indices itself.
    startX = route.startX;
    startY = route.startY;
    endX = route.endX;
    endY = route.endY;
    routeType = route.type;
    cornerCount = route.count;
    routed = route.routed;
    savedRoute = route.saved;

    for (int i = 0; i < C_maxCorners; ++i)
    {
        cornerX[i] = route.x[i];
        cornerY[i] = route.y[i];
        cornerSelected[i] = route.marked[i];
    }

    // This has to follow the corner loop, because the counts are moved to the channels read from
    // the wire's corners as they stand now.
    XGUIRoutingScope::XnoteCornersChanged (*this);
}

void XGUILink::xapplyRouteRule()
{
    // A type 2 wire whose ends come level, say both at y = 40, is routed anew. Its present path is
    // saved first, because routing replaces the corners.
    if (routeType == 2 && startY == endY)
    {
        xsaveRoute();
        xautoRouteLink();
    }
    else if (routeType == 1 && startY != endY)
    {
        // A type 1 wire is kept only while its ends are level. With ends at 40 and 60 it is routed
        // again, without saving the path it had.
        xautoRouteLink();
    }
}

bool XGUILink::xanchorStart()
{
    int x = 0, y = 0;

    if (! xstartAnchor (x, y))
        return false;

    startX = xGUILinkRoutingDown (x);
    startY = xGUILinkRoutingDown (y);

    if (cornerCount > 0)
    {
        // The first corner takes the start's new y, which keeps the piece between them horizontal;
        // its x stays where it was.
        cornerY[0] = startY;
        XGUIRoutingScope::XnoteCornersChanged (*this);
    }

    xapplyRouteRule();
    return true;
}

bool XGUILink::xanchorEnd()
{
    int x = 0, y = 0;

    if (! xendAnchor (x, y))
        return false;

    endX = xGUILinkRoutingDown (x);
    endY = xGUILinkRoutingDown (y);

    if (cornerCount > 0)
    {
        // The last corner follows the end's y in the same way, so the piece that enters the block
        // stays horizontal.
        cornerY[cornerCount - 1] = endY;
        XGUIRoutingScope::XnoteCornersChanged (*this);
    }

    // The rule compares both ends, so it runs only once endY and the last corner are in place.
    xapplyRouteRule();
    return true;
}

bool XGUILink::xdrawAndStore (bool placed)
{
    // An end that could not be placed is neither drawn nor stored, so the model keeps the last
    // good path.
    if (! placed)
        return false;

    XupdatePathPosition();
    XupdateToDataModel();
    return true;
}

bool XGUILink::XupdateStartPointPosition()   { return xdrawAndStore (xanchorStart()); }
bool XGUILink::XupdateEndPointPosition()     { return xdrawAndStore (xanchorEnd()); }

bool XGUILink::XfollowMovedEnds (bool start, bool end, bool redraw)
{
    // The shape is noted before the ends move. The corner marks and the saved route are left out,
    // so a change in those alone does not count as a change of shape.
    const auto before = std::make_tuple (startX, startY, endX, endY, routeType, cornerCount);
    int corners[2 * C_maxCorners];

    for (int i = 0; i < C_maxCorners; ++i)
    {
        corners[2 * i] = cornerX[i];
        corners[2 * i + 1] = cornerY[i];
    }

    // Each anchor applies the route rule on its own. When both ends moved, the start is first
    // judged against the old endY, and the end's call then judges the final pair.
    if (start)
        xanchorStart();

    if (end)
        xanchorEnd();

    bool changed = before != std::make_tuple (startX, startY, endX, endY, routeType, cornerCount);

    for (int i = 0; i < C_maxCorners && ! changed; ++i)
        changed = corners[2 * i] != cornerX[i] || corners[2 * i + 1] != cornerY[i];

    // Only a wire whose shape changed is drawn (once) and stored: the rest of
    // the canvas stays clean.
    if (changed || redraw)
        XupdatePathPosition();

    // A redraw asked for without a change draws the wire but does not write to the model.
    if (changed)
        XupdateToDataModel();

    return changed;
}

void XGUILink::xautoRouteLink()
{
    // Routing needs the blocks at both ends, so a wire still missing one keeps the path it has.
    if (startTwin == nullptr || endTwin == nullptr)
        return;

    // The blocks count a crowded side's channels once for the search, or
    // for the batch this route is part of.
    const XGUIRoutingScope routes;

    auto* link = XgetLinkModel();

    if (link != nullptr)
    {
        // The model's indices win over the view's. They must be set before xtakeRoute, which
        // copies them into the route.
        destIndex = link->linkDestInIndex;
        sourceIndex = link->linkSourceOutIndex;
    }

    auto route = xtakeRoute();

    // When the router finds no path, corners, ends and the stored route stay as they were; only
    // the indices may have been refreshed.
    if (! XLinkRouter::XrouteLink (route, *startTwin, *endTwin))
        return;

    // The route just put in place is what XupdateToDataModel would read back.
    xputRoute (route);

    // A wire without a model is still routed on the canvas, but nothing is stored for it.
    if (link != nullptr)
        XLinkRouter::XstoreRoute (route, *link);
}
