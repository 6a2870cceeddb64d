// Wire editing by mouse: which pixels are the wire's, corner drags, bends
// of a segment, and the clean-up of corners a move lined up.

#include "XGUIIO.h"
#include "XGUILink.h"
#include "XGUIRoutingScope.h"
#include "XGUIThumb.h"

#include <base/core/XLogger.h>
#include <gui/editor/XBaseEditor.h>
#include <model/connectivity/XLink.h>

namespace
{
    // Snaps to the nearest multiple of 10, with halves going up: 14 gives 10 and 15 gives 20.
    // Press anchors and bend targets pass through here, so they can be compared for equality with
    // corners on the grid.
    int xGUILinkEditingRound (int v)     { return ((v + 5) / 10) * 10; }

    bool xGUILinkEditingNear (int a, int b, int reach)    { return std::abs (a - b) <= reach; }

    // The bound itself counts as near: with reach 5, 105 is near 100 and 106 is not.
    bool xGUILinkEditingStrictlyBetween (int v, int a, int b)
    {
        // Both ends are excluded and a and b may come in either order. When a equals b nothing
        // lies between them, so a zero-length segment can never be bent.
        return v > juce::jmin (a, b) && v < juce::jmax (a, b);
    }
}

juce::Point<int> XGUILink::xtoDisplay (juce::Point<float> local) const
{
    return local.roundToInt() + getPosition();
}

// Selected blocks, points and links are counted together, so one wire plus one block already gives
// false. A container that is null or no XBaseEditor also gives false.
bool XGUILink::xoneSelected()
{
    auto* editor = dynamic_cast<XBaseEditor*> (XgetGUIContainerComponent());
    return editor != nullptr
        && editor->selectedComponents.size() + editor->selectedIOs.size() + editor->selectedLinks.size() == 1;
}

bool XGUILink::xbendAllowed()
{
    // A bend adds two corners, so type 4, which already has six, must stay out or xsplitLink would
    // write past the corner arrays.
    if (tagged || routeType < 1 || routeType > 3 || ! xoneSelected())
        return false;

    const int ax = snapshot.anchorX, ay = snapshot.anchorY;
    // Near means within 5 pixels on both axes, so a press just beside a corner in x but far off in
    // y still allows a bend.
    auto near = [ax, ay] (int x, int y) { return xGUILinkEditingNear (ax, x, 5) && xGUILinkEditingNear (ay, y, 5); };

    if (near (startX, startY) || near (endX, endY))
        return false;

    for (int i = 0; i < cornerCount; ++i)
        if (near (cornerX[i], cornerY[i]))
            return false;

    return true;
}

//==============================================================================
bool XGUILink::hitTest (int localX, int localY)
{
    const auto p = xtoDisplay ({ (float) localX, (float) localY });
    const int x = p.x, y = p.y;
    bool hit = false, atCorner = false;

    if (tagged)
    {
        // Only the 60-pixel stubs respond: with the start at (100, 50), x from 100 to 160 and y
        // from 45 to 55 hit. The end stub reaches 60 pixels to the left of the end.
        hit = (xGUILinkEditingNear (y, startY, 5) && x >= startX && x <= startX + 60)
           || (xGUILinkEditingNear (y, endY, 5) && x >= endX - 60 && x <= endX);
    }
    else if (cornerCount == 0)
    {
        // Without corners the wire is one horizontal run, so startY stands for the whole of it.
        // The end may lie left of the start, hence the min and max.
        hit = xGUILinkEditingNear (y, startY, 3) && x >= juce::jmin (startX, endX) && x <= juce::jmax (startX, endX);
    }
    else
    {
        const int n = cornerCount;

        // The first segment may run right or left from the start, and the hit reaches 3 pixels
        // past corner 0. With the start at x 100 and corner 0 at 140, x from 100 to 143 hits, and
        // from 135 on it counts as the corner.
        if (xGUILinkEditingNear (y, startY, 3)
            && ((x >= startX && x <= cornerX[0] + 3) || (x >= cornerX[0] - 3 && x <= startX)))
        {
            hit = true;
            atCorner = xGUILinkEditingNear (x, cornerX[0], 5);
        }
        else if (xGUILinkEditingNear (y, endY, 3)
                 && ((x >= cornerX[n - 1] - 3 && x <= endX) || (x >= endX && x <= cornerX[n - 1] + 3)))
        {
            hit = true;
            atCorner = xGUILinkEditingNear (x, cornerX[n - 1], 5);
        }
        else
        {
            for (int i = 0; i + 1 < n; ++i)
            {
                // Because the first and last segments are horizontal, the segment leaving an even
                // corner is vertical and the one leaving an odd corner is horizontal. The editing
                // code below relies on the same parity.
                if (i % 2 == 0)
                {
                    if (xGUILinkEditingNear (x, cornerX[i], 3)
                        && y >= juce::jmin (cornerY[i], cornerY[i + 1]) - 3 && y <= juce::jmax (cornerY[i], cornerY[i + 1]) + 3)
                    {
                        hit = true;
                        atCorner = xGUILinkEditingNear (y, cornerY[i], 5) || xGUILinkEditingNear (y, cornerY[i + 1], 5);
                    }
                }
                else if (xGUILinkEditingNear (y, cornerY[i], 3)
                         && x >= juce::jmin (cornerX[i], cornerX[i + 1]) - 3 && x <= juce::jmax (cornerX[i], cornerX[i + 1]) + 3)
                {
                    hit = true;
                    atCorner = xGUILinkEditingNear (x, cornerX[i], 5) || xGUILinkEditingNear (x, cornerX[i + 1], 5);
                }
            }
        }
    }

    if (! hit)
        return false;

    // The bend cursor is tried first, so a wholly selected wire that can be bent shows it rather
    // than the move cursor.
    if (! atCorner && xbendAllowed())
        setMouseCursor (XGUIIO::XcopyingCursor());
    else if (atCorner || wholeSelected)
        setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
    else
        setMouseCursor (juce::MouseCursor::NormalCursor);

    return true;
}

void XGUILink::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // The wire is selected before the menu is built, so the menu opens on a selection that has
        // already been requested.
        xselectRequests (&XGUIComponentListener::XguiLinkSingleSelectRequestHandler);
        juce::PopupMenu menu;

        if (XpreparePopup (&menu))
            menu.showMenuAsync (juce::PopupMenu::Options(),
                                juce::ModalCallbackFunction::forComponent (&XGUILink::XpopupMenuCallback, this));
        return;
    }

    if (! e.mods.isLeftButtonDown())
        return;

    if (e.mods.isCommandDown() || e.mods.isCtrlDown())
    {
        // The marks are set from the selected flag as it stands at the press, before the toggle
        // request can change it.
        XsetAllCornersSelected (! selected);
        xselectRequests (&XGUIComponentListener::XguiLinkToggleSelectRequestHandler);
        return;
    }

    const auto p = xtoDisplay (e.position);
    // A shift left from an earlier bend would otherwise be subtracted from this press's drag.
    splitShift = {};
    bool grabbed = false;

    // Every corner is tested afresh, which also clears old marks. Corners 10 pixels apart on one
    // row are both marked by a press midway between them.
    for (int i = 0; i < cornerCount; ++i)
        cornerSelected[i] = xGUILinkEditingNear (p.x, cornerX[i], 5) && xGUILinkEditingNear (p.y, cornerY[i], 5);

    for (int i = 0; i < cornerCount; ++i)
    {
        if (! cornerSelected[i])
            continue;

        grabbed = true;
        // From here mouseDrag forwards movement as a move of the selection instead of trying a
        // bend, and mouseUp ends that move.
        C_splittingLink = true;
        xselectRequests (&XGUIComponentListener::XguiLinkSingleSelectRequestHandler);
        xtell ([] (XGUIComponentListener& l) { l.XguiComponentStartMoveResizeRequestHandler(); });
        C_movingSingleCorner = true;
        xsetThumbVisible (true);
    }

    if (! grabbed)
    {
        XsetAllCornersSelected (true);
        xselectRequests (&XGUIComponentListener::XguiLinkSingleSelectRequestHandler);
    }

    // The anchor is kept for a bend that mouseDrag may start later; xsplitLink needs it on the
    // grid to match it to a segment.
    snapshot.anchorX = xGUILinkEditingRound (p.x);
    snapshot.anchorY = xGUILinkEditingRound (p.y);
}

void XGUILink::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    const int dx = e.getDistanceFromDragStartX(), dy = e.getDistanceFromDragStartY();

    if (C_splittingLink)
    {
        // After a bend the grabbed corner has already jumped by splitShift. If the bend moved it
        // 20 pixels and the pointer is now 35 from the press, only 15 are passed on.
        const int sx = dx - splitShift.x, sy = dy - splitShift.y;
        xtell ([sx, sy] (XGUIComponentListener& l) { l.XguiComponentDragRequestHandler (sx, sy, 0, 0); });
        return;
    }

    // Up to 5 pixels on both axes count as a click, so a shaky press does not bend the wire.
    if (std::abs (dx) <= 5 && std::abs (dy) <= 5)
        return;

    if (! xbendAllowed())
        return;

    const int ax = snapshot.anchorX, ay = snapshot.anchorY;
    const int bx = xGUILinkEditingRound (ax + dx), by = xGUILinkEditingRound (ay + dy);
    C_splittingLink = true;

    if (! xsplitLink (ax, ay, bx, by))
    {
        // Nothing was bent: later drags must not move the selection.
        C_splittingLink = false;
        return;
    }

    splitShift = { bx - ax, by - ay };
    xsetThumbVisible (true);
    // The move must start after the bend: XdragMoveResize adds its distance to the corners saved
    // by XstartMoveResize, so the new corners have to exist by then.
    xtell ([] (XGUIComponentListener& l) { l.XguiStartSelectRequestHandler(); });
    xtell ([this] (XGUIComponentListener& l) { l.XguiLinkMultipleSelectRequestHandler (this); });
    xtell ([] (XGUIComponentListener& l) { l.XguiEndSelectRequestHandler(); });
    xtell ([] (XGUIComponentListener& l) { l.XguiComponentStartMoveResizeRequestHandler(); });
    XupdatePathPosition();
}

void XGUILink::mouseUp (const juce::MouseEvent& e)
{
    // JUCE still reports the released button in the modifiers of a mouseUp event, so this test
    // does recognise the end of a left drag.
    if (e.mods.isLeftButtonDown() && C_splittingLink)
    {
        C_splittingLink = false;
        xtell ([] (XGUIComponentListener& l) { l.XguiComponentEndMoveResizeRequestHandler(); });
        snapshot.anchorX = snapshot.anchorY = 0;
    }

    C_movingSingleCorner = false;
}

void XGUILink::XperformThumbAction (KavrelThumbType, KavrelThumbAction action, double dx, double dy, int)
{
    // Thumbs send the same three requests as a corner drag, so both ways of moving share one path.
    // Fractions of a pixel are cut off: 2.9 becomes 2.
    if (action == XTHUMB_ACTION_START)
        xtell ([] (XGUIComponentListener& l) { l.XguiComponentStartMoveResizeRequestHandler(); });
    else if (action == XTHUMB_ACTION_DRAG)
        xtell ([dx, dy] (XGUIComponentListener& l) { l.XguiComponentDragRequestHandler ((int) dx, (int) dy, 0, 0); });
    else if (action == XTHUMB_ACTION_END)
        xtell ([] (XGUIComponentListener& l) { l.XguiComponentEndMoveResizeRequestHandler(); });
    else
        XLogger::Xlog (XLOG_ERROR, "XGUILink->XperformThumbAction : Invalid Thumb action:" + juce::String ((int) action));
}

//==============================================================================
bool XGUILink::xsplitLink (int ax, int ay, int bx, int by)
{
    if (routeType == 1)
    {
        if (ay != startY || ! xGUILinkEditingStrictlyBetween (ax, startX, endX))
            return false;

        // A straight wire gets a rectangular step. From (100, 50) to (300, 50), pressed at (150,
        // 50) and dragged to (200, 80), the corners are (150, 50), (150, 80), (200, 80) and (200,
        // 50). Corner 2, at the drag target, is marked.
        const int xs[4] = { ax, ax, bx, bx }, ys[4] = { ay, by, by, ay };

        for (int i = 0; i < 4; ++i)
        {
            cornerX[i] = xs[i];
            cornerY[i] = ys[i];
            cornerSelected[i] = i == 2;
        }

        routeType = 3;
        cornerCount = 4;
        XGUIRoutingScope::XnoteCornersChanged (*this);
        return true;
    }

    if (routeType != 2 && routeType != 3)
        return false;

    const int n = cornerCount;
    int segment = -2;     // -1 first, n last, i inner (from corner i)

    if (ay == startY && xGUILinkEditingStrictlyBetween (ax, startX, cornerX[0]))
        segment = -1;
    else if (ay == endY && xGUILinkEditingStrictlyBetween (ax, cornerX[n - 1], endX))
        segment = n;
    else
        for (int i = 0; i + 1 < n; ++i)
        {
            if (i % 2 == 1 && ay == cornerY[i] && xGUILinkEditingStrictlyBetween (ax, cornerX[i], cornerX[i + 1]))
                segment = i;
            else if (i % 2 == 0 && ax == cornerX[i] && xGUILinkEditingStrictlyBetween (ay, cornerY[i], cornerY[i + 1]))
                segment = i;
        }

    if (segment == -2)
        return false;

    // f is where the two new corners go in. Later corners shift up by two, copied from the last
    // one down so none is overwritten before it is read. With two corners and segment 0, f is 1
    // and corner 1 becomes corner 3.
    const int f = segment == -1 ? 0 : (segment == n ? n : segment + 1);

    for (int i = n - 1; i >= f; --i)
    {
        cornerX[i + 2] = cornerX[i];
        cornerY[i + 2] = cornerY[i];
    }

    int marked;

    if (segment == -1)
    {
        // Only the part beyond ax moves, and only vertically, so bx is not used. Corners (150, 50)
        // and (150, 150), pressed at (120, 50) and dragged to y 80, become (120, 50), (120, 80),
        // (150, 80) and (150, 150).
        cornerX[0] = ax;  cornerY[0] = ay;
        cornerX[1] = ax;  cornerY[1] = by;
        cornerY[2] = by;
        marked = 1;
    }
    else if (segment == n)
    {
        // Here the part before ax moves and the rest stays on the end's row, because the end point
        // is fixed to its block.
        cornerY[n - 1] = by;
        cornerX[n] = ax;      cornerY[n] = by;
        cornerX[n + 1] = ax;  cornerY[n + 1] = ay;
        marked = n;
    }
    else if (segment % 2 == 1)
    {
        cornerX[f] = ax;      cornerY[f] = ay;
        cornerX[f + 1] = ax;  cornerY[f + 1] = by;
        cornerY[f + 2] = by;
        // The second new corner is marked when the bend goes the way the wire runs from start to
        // end, otherwise the first.
        marked = ((by > ay && startY < endY) || (by < ay && startY > endY)) ? f + 1 : f;
    }
    else
    {
        // A vertical segment bends sideways: corners (150, 50) and (150, 150), pressed at (150,
        // 100) and dragged to x 200, become (150, 50), (150, 100), (200, 100) and (200, 150).
        cornerX[f] = ax;      cornerY[f] = ay;
        cornerX[f + 1] = bx;  cornerY[f + 1] = ay;
        cornerX[f + 2] = bx;
        marked = ((bx > ax && startX < endX) || (bx < ax && startX > endX)) ? f + 1 : f;
    }

    // Type and count rise together, keeping two corners for type 2, four for type 3 and six for
    // type 4.
    ++routeType;
    cornerCount = n + 2;

    for (int i = 0; i < C_maxCorners; ++i)
        cornerSelected[i] = i == marked;

    XGUIRoutingScope::XnoteCornersChanged (*this);
    return true;
}

//==============================================================================
void XGUILink::XstartMoveResize()
{
    xhideShowThumbs (false);

    if (auto* link = XgetLinkModel())
    {
        sourceIndex = link->linkSourceOutIndex;
        destIndex = link->linkDestInIndex;
    }

    snapshot.sourceIndex = sourceIndex;
    snapshot.destIndex = destIndex;
    snapshot.startX = startX;
    snapshot.startY = startY;
    snapshot.endX = endX;
    snapshot.endY = endY;

    // All slots are saved, including those past cornerCount, because XendMoveResize compares all
    // of them. The anchor is left alone, as it belongs to the mouse press.
    for (int i = 0; i < C_maxCorners; ++i)
    {
        snapshot.x[i] = cornerX[i];
        snapshot.y[i] = cornerY[i];
    }
}

void XGUILink::XdragMoveResize (int dx, int dy, int, int, bool redraw)
{
    const int n = cornerCount;
    bool moved = false;

    if (n > 0 && cornerSelected[0])
    {
        // Positions are the saved ones plus the whole drag distance, so repeated calls do not add
        // up. Corner 0 moves only in x, since its y is the start's row.
        cornerX[0] = snapshot.x[0] + dx;

        if (n > 1 && ! cornerSelected[1])
            cornerX[1] = cornerX[0];

        moved = true;
    }

    for (int j = 1; j < n; ++j)
    {
        if (! cornerSelected[j])
            continue;

        moved = true;
        cornerX[j] = snapshot.x[j] + dx;
        // Neighbours share an x or a y, and an unmarked neighbour is pulled along to keep the
        // segments at right angles. Moving corner 2 of four by (10, 20) also gives corner 3 its
        // new x and corner 1 its new y. A marked neighbour moves by itself.
        const int xPartner = j % 2 == 1 ? j - 1 : j + 1;

        if (xPartner < n && ! cornerSelected[xPartner])
            cornerX[xPartner] = cornerX[j];

        // The last corner lies on the end's row, so its y must not change.
        if (j == n - 1)
            continue;

        cornerY[j] = snapshot.y[j] + dy;
        const int yPartner = j % 2 == 1 ? j + 1 : j - 1;

        if (yPartner >= 0 && yPartner < n && ! cornerSelected[yPartner])
            cornerY[yPartner] = cornerY[j];
    }

    if (moved)
        XGUIRoutingScope::XnoteCornersChanged (*this);

    if (moved && redraw)
        XupdatePathPosition();
}

bool XGUILink::xcleanUpCorners()
{
    if (cornerCount == 0)
        return false;

    // When both ends and every corner share one row the wire is straight, and all corners go at
    // once.
    bool level = startY == endY;

    for (int i = 0; i < cornerCount && level; ++i)
        level = cornerY[i] == startY;

    if (level)
    {
        cornerCount = 0;
        XGUIRoutingScope::XnoteCornersChanged (*this);
        return true;
    }

    bool dropped = false;

    for (int i = 0; cornerCount >= 3 && i < cornerCount - 2; ++i)
    {
        // Three corners in line mean the segment between the second and third has no length. Both
        // are removed, as dropping a pair keeps the even and odd roles of the rest: (150, 50),
        // (150, 80), (150, 80), (150, 120) becomes (150, 50), (150, 120).
        const bool inLine = i % 2 == 0 ? (cornerX[i] == cornerX[i + 1] && cornerX[i + 1] == cornerX[i + 2])
                                       : (cornerY[i] == cornerY[i + 1] && cornerY[i + 1] == cornerY[i + 2]);

        if (! inLine)
            continue;

        for (int k = i + 1; k + 2 < cornerCount; ++k)
        {
            cornerX[k] = cornerX[k + 2];
            cornerY[k] = cornerY[k + 2];
            cornerSelected[k] = cornerSelected[k + 2];
        }

        cornerCount -= 2;
        dropped = true;
    }

    if (dropped)
        XGUIRoutingScope::XnoteCornersChanged (*this);

    return dropped;
}

void XGUILink::XendMoveResize()
{
    if (XgetLinkModel() != nullptr)
    {
        // The comparison runs before the clean-up, which rewrites corners, and before the snapshot
        // is cleared. A drag that ends where it began does not mark the model as modified.
        bool changed = startX != snapshot.startX || startY != snapshot.startY || endX != snapshot.endX || endY != snapshot.endY;

        for (int i = 0; i < C_maxCorners && ! changed; ++i)
            changed = cornerX[i] != snapshot.x[i] || cornerY[i] != snapshot.y[i];

        if (changed)
            model->XpropagateParentModifiedState (true);
    }

    if (routeType != 1 && xcleanUpCorners() && cornerCount % 2 == 0)
    {
        // The type follows from the corners left: none gives 1, two give 2, four give 3.
        routeType = cornerCount / 2 + 1;
        XupdatePathPosition();
    }

    // The model is written after the clean-up, so it receives the reduced route.
    XupdateToDataModel();
    xhideShowThumbs (true);
    xupdateThumbPosition();

    // The anchor outlives the reset because xbendAllowed reads it; mouseUp clears it after a drag.
    const int ax = snapshot.anchorX, ay = snapshot.anchorY;
    snapshot = {};
    snapshot.anchorX = ax;
    snapshot.anchorY = ay;
}

void XGUILink::XcalculateBoundingBox (int& left, int& top, int& right, int& bottom, int&, int&, int&, int&)
{
    // The bounds are only widened, so the caller must start them off. The start affects left and
    // top, the end right and bottom.
    if (startSelected)
    {
        left = juce::jmin (left, startX);
        top = juce::jmin (top, startY);
    }

    if (endSelected)
    {
        right = juce::jmax (right, endX);
        bottom = juce::jmax (bottom, endY);
    }

    // A marked corner widens all four bounds, so no corner can be dragged off the sheet.
    for (int i = 0; i < cornerCount; ++i)
        if (cornerSelected[i])
        {
            left = juce::jmin (left, cornerX[i]);
            top = juce::jmin (top, cornerY[i]);
            right = juce::jmax (right, cornerX[i]);
            bottom = juce::jmax (bottom, cornerY[i]);
        }
}
