// Wire routing: anchors on the blocks, free channels beside them, and the
// path the router lays from the source point to the destination point.

#include "XGUIConnectivityComponent.h"
#include "XGUIIO.h"
#include "XGUILink.h"

#include <base/core/XLogger.h>
#include <model/connectivity/XLink.h>

#include <tuple>

namespace
{
    constexpr int xGUILinkRoutingMaxTests = 32;

    int xGUILinkRoutingDown (int v)      { return (v / 10) * 10; }
    int xGUILinkRoutingNearest (int v)   { return ((v + 5) / 10) * 10; }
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

    x = compX + point->positionX;
    y = compY + point->positionY + 10;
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

    x = compX + point->positionX + point->pointWidth + 8;
    y = compY + point->positionY + 10;
    return true;
}

int XGUIConnectivityComponent::xfindChannel (const juce::Array<XGUIIO*>& points, int count, bool vertical, int candidate,
                                             int step, bool limited, int limit, bool notBelowZero)
{
    auto clamp = [notBelowZero] (int v) { return notBelowZero ? juce::jmax (v, 0) : v; };
    candidate = clamp (candidate);

    bool any = false;

    for (int i = 0; i < count && i < points.size(); ++i)
        any = any || points.getUnchecked (i) != nullptr;

    if (! any)
        return candidate;

    auto used = [&] (int c)
    {
        for (int i = 0; i < count && i < points.size(); ++i)
            if (auto* point = points.getUnchecked (i))
                if (vertical ? point->XisVerticalPositionUsed (c) : point->XisHorizontalPositionUsed (c))
                    return true;

        return false;
    };

    auto beyond = [&] (int c) { return limited && (step > 0 ? c >= limit : c <= limit); };

    for (int tests = 0; tests < xGUILinkRoutingMaxTests; ++tests)
    {
        if (beyond (candidate) || ! used (candidate))
            return candidate;

        candidate = clamp (candidate + step);
    }

    return candidate;
}

int XGUIConnectivityComponent::XgetNextOutputVerticalPosition (int a)
{
    return xfindChannel (outputPoints, outputCount, true, ((a + 1) / 10) * 10 + 10, 10, false, 0, false);
}

int XGUIConnectivityComponent::XgetNextInputVerticalPosition (int a)
{
    const int first = a >= 0 ? ((a - 1) / 10) * 10 - 10 : ((compX - 10 * inputCount) / 10) * 10;
    return xfindChannel (inputPoints, inputCount, true, first, 10, false, 0, true);
}

int XGUIConnectivityComponent::XgetNextOutputVerticalPositionRight (int a)
{
    const int first = a >= 0 ? ((a + 1) / 10) * 10 + 10 : ((compX + compWidth + 10) / 10) * 10;
    const int limit = ((compX + compWidth + 10 * outputCount + 10) / 10) * 10;
    return xfindChannel (outputPoints, outputCount, true, first, 10, true, limit, false);
}

int XGUIConnectivityComponent::XgetNextOutputHorizontalPositionAbove (int a)
{
    const int first = a >= 0 ? ((a - 1) / 10) * 10 - 10 : ((compY - 10) / 10) * 10;
    return xfindChannel (outputPoints, outputCount, false, first, -10, false, 0, false);
}

int XGUIConnectivityComponent::XgetNextOutputHorizontalPositionBelow (int a)
{
    const int first = a >= 0 ? ((a + 1) / 10) * 10 + 10 : ((compY + compHeight + 10) / 10) * 10;
    return xfindChannel (outputPoints, outputCount, false, first, 10, false, 0, false);
}

int XGUIConnectivityComponent::XgetNextInputVerticalPositionRight (int)
{
    return xfindChannel (inputPoints, inputCount, true, ((compX - 10 * inputCount) / 10) * 10, 10,
                         true, ((compX - 10) / 10) * 10, true);
}

int XGUIConnectivityComponent::XgetNextInputVerticalPositionLeft (int)
{
    return xfindChannel (inputPoints, inputCount, true, ((compX - 10) / 10) * 10, -10,
                         true, ((compX - 10 - 10 * inputCount) / 10) * 10, true);
}

XGUIIO* XGUIConnectivityComponent::XgetInputPointAtPosition (int y, int)
{
    if (pointStyle != 3 || y < pointMarginY || y > pointMarginY + 13 * inputCount)
        return nullptr;

    const int i = (y - pointMarginY) / 13;
    return y <= pointMarginY + 13 * i + 12 ? XgetInputPoint (i) : nullptr;
}

XGUIIO* XGUIConnectivityComponent::XgetOutputPointAtPosition (int x, int)
{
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

    if (linkBehaviour == XLINK_OUTPUT_TO_INPUT)
        return startTwin->XgetOutputPointContainerPosition (sourceIndex, x, y);

    if (linkBehaviour == XLINK_INOUT)
        return startTwin->XgetInputPointContainerPosition (sourceIndex, x, y);

    return false;
}

bool XGUILink::xendAnchor (int& x, int& y)
{
    return endTwin != nullptr && endTwin->XgetInputPointContainerPosition (destIndex, x, y);
}

void XGUILink::xsaveRoute()
{
    savedRoute.type = routeType;
    savedRoute.count = cornerCount;

    for (int i = 0; i < C_maxCorners; ++i)
    {
        savedRoute.x[i] = cornerX[i];
        savedRoute.y[i] = cornerY[i];
        savedRoute.marked[i] = cornerSelected[i];
    }
}

void XGUILink::xapplyRouteRule()
{
    if (routeType == 2 && startY == endY)
    {
        xsaveRoute();
        xautoRouteLink();
    }
    else if (routeType == 1 && startY != endY)
    {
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
        cornerY[0] = startY;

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
        cornerY[cornerCount - 1] = endY;

    xapplyRouteRule();
    return true;
}

bool XGUILink::xdrawAndStore (bool placed)
{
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
    const auto before = std::make_tuple (startX, startY, endX, endY, routeType, cornerCount);
    int corners[2 * C_maxCorners];

    for (int i = 0; i < C_maxCorners; ++i)
    {
        corners[2 * i] = cornerX[i];
        corners[2 * i + 1] = cornerY[i];
    }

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

    if (changed)
        XupdateToDataModel();

    return changed;
}

void XGUILink::xautoRouteLink()
{
    if (startTwin == nullptr || endTwin == nullptr)
        return;

    if (auto* link = XgetLinkModel())
    {
        destIndex = link->linkDestInIndex;
        sourceIndex = link->linkSourceOutIndex;
    }

    int ex = 0, ey = 0, sx = 0, sy = 0;

    if (! xendAnchor (ex, ey) || ! xstartAnchor (sx, sy))
        return;

    endX = xGUILinkRoutingDown (ex);
    endY = xGUILinkRoutingDown (ey);
    startX = xGUILinkRoutingDown (sx);
    startY = xGUILinkRoutingDown (sy);

    bool newShape = false, level = false;

    if (routed && routeType == 2)
    {
        if (startY == endY)
        {
            xsaveRoute();
            level = true;
        }
    }
    else if (routed && routeType == 1)
    {
        newShape = startY != endY;
    }
    else if (! routed)
    {
        level = startY == endY;
        newShape = ! level;
    }

    if (level)
    {
        if (endX > startX)
        {
            routeType = 1;
            cornerCount = 0;
            routed = true;
        }
        else
        {
            newShape = true;
        }
    }

    if (newShape)
    {
        if (savedRoute.type != 0)
        {
            routeType = savedRoute.type;
            cornerCount = savedRoute.count;

            for (int i = 0; i < C_maxCorners; ++i)
            {
                cornerX[i] = savedRoute.x[i];
                cornerY[i] = savedRoute.y[i];
                cornerSelected[i] = savedRoute.marked[i];
            }

            if (cornerCount > 0)
            {
                cornerY[0] = startY;
                cornerY[cornerCount - 1] = endY;
            }

            savedRoute = {};
        }
        else
        {
            auto usedAtEnd = [] (XGUIConnectivityComponent* block, bool vertical, int c)
            {
                for (int i = 0; i < block->inputCount && i < block->inputPoints.size(); ++i)
                    if (auto* point = block->inputPoints.getUnchecked (i))
                        if (vertical ? point->XisVerticalPositionUsed (c) : point->XisHorizontalPositionUsed (c))
                            return true;

                return false;
            };

            const bool inOut = linkBehaviour == XLINK_INOUT;

            if (startX < endX || inOut)
            {
                int x;

                if (startX < endX && ! inOut)
                {
                    x = startTwin->XgetNextOutputVerticalPosition (startX + 20);

                    for (int n = 0; n < 32 && usedAtEnd (endTwin, true, x); ++n)
                        x = startTwin->XgetNextOutputVerticalPosition (x);
                }
                else if (startX < endX)
                {
                    x = startTwin->XgetNextInputVerticalPosition (startX - 20);

                    for (int n = 0; n < 32 && usedAtEnd (endTwin, true, x); ++n)
                        x = startTwin->XgetNextInputVerticalPosition (x);
                }
                else
                {
                    x = endTwin->XgetNextInputVerticalPosition (startX - 20);

                    for (int n = 0; n < 32 && usedAtEnd (startTwin, true, x); ++n)
                        x = endTwin->XgetNextInputVerticalPosition (x);
                }

                routeType = 2;
                cornerCount = 2;
                cornerX[0] = x;  cornerY[0] = startY;
                cornerX[1] = x;  cornerY[1] = endY;
            }
            else
            {
                // Backward output wire: a loop round both blocks.
                const int g = startTwin->XgetNextOutputVerticalPositionRight (startX + 20);
                const bool above = startY > endY;
                int h = above ? startTwin->XgetNextOutputHorizontalPositionAbove (-1)
                              : startTwin->XgetNextOutputHorizontalPositionBelow (-1);

                for (int n = 0; n < 32 && usedAtEnd (endTwin, false, h); ++n)
                    h = above ? startTwin->XgetNextOutputHorizontalPositionAbove (h)
                              : startTwin->XgetNextOutputHorizontalPositionBelow (h);

                const bool between = h > juce::jmin (startY, endY) && h < juce::jmax (startY, endY);
                const int v = between ? endTwin->XgetNextInputVerticalPositionRight()
                                      : endTwin->XgetNextInputVerticalPositionLeft();

                routeType = 3;
                cornerCount = 4;
                cornerX[0] = g;  cornerY[0] = startY;
                cornerX[1] = g;  cornerY[1] = h;
                cornerX[2] = v;  cornerY[2] = h;
                cornerX[3] = v;  cornerY[3] = endY;
            }
        }

        routed = true;
    }

    for (int i = 0; i < cornerCount; ++i)
    {
        cornerX[i] = xGUILinkRoutingNearest (cornerX[i]);
        cornerY[i] = xGUILinkRoutingNearest (cornerY[i]);
    }

    XupdateToDataModel();
}
