/*
 * Gives wires between blocks a right-angled path on a grid of 10, and can do so for a whole
 * container from the model alone. XreadRoute copies a link into a route, XrouteLink works on that
 * copy and asks the two blocks for anchors and for channels in use, and XstoreRoute writes the
 * result back. The channel finders share one bounded walk and differ in start, direction and
 * limit. XlayOutUnshown brings blocks to size, indexes the channels their wires take, then routes
 * the wires of type 0, updating the index around each store so that later wires avoid the channels
 * just taken.
 */
#include "XLinkRouter.h"

#include "XConnectivityComponent.h"
#include "XLink.h"
#include "XModelRoutingBlock.h"

#include <base/core/XDisplayOrder.h>
#include <model/container/XBaseContainer.h>

#include <unordered_map>

namespace
{
    constexpr int linkRouterMaxTests = 32;

    // Integer division cuts toward zero: 37 gives 30 and -7 gives 0. Wire ends go through this
    // one, corners through the next, where 34 gives 30 and 35 gives 40.
    int linkRouterDown (int v)      { return (v / 10) * 10; }
    int linkRouterNearest (int v)   { return ((v + 5) / 10) * 10; }

    /** A finder's walk over the channels beside one side: first candidate,
        step, band limit (or none), until a free channel; at most 32 tests,
        each one question of the block. */
    int linkRouterFindChannel (const XRoutingBlock& block, bool inputs, bool vertical, int candidate, int step,
                               bool limited, int limit, bool notBelowZero)
    {
        // Held at 0, a leftward walk asks about 0 again until its tests run out: from 20 it tries
        // 20, 10, 0, 0 and so on when these are taken and the limit lies below 0.
        auto clamp = [notBelowZero] (int v) { return notBelowZero ? juce::jmax (v, 0) : v; };
        candidate = clamp (candidate);

        if (! block.XshowsAnyPoint (inputs))
            return candidate;

        // The limit itself counts as beyond and is returned without asking the block, so wires may
        // share the channel at the edge of a full band.
        auto beyond = [&] (int c) { return limited && (step > 0 ? c >= limit : c <= limit); };

        for (int tests = 0; tests < linkRouterMaxTests; ++tests)
        {
            if (beyond (candidate) || ! block.XisSideChannelUsed (inputs, vertical, candidate))
                return candidate;

            candidate = clamp (candidate + step);
        }

        // After 32 taken channels the walk gives up with an untested candidate, 320 from the first
        // at a step of 10 when no clamp holds it.
        return candidate;
    }

    //==============================================================================
    /** Whether the editor shows block with a module view, which lays its
        points and grows it to their need. */
    XConnectivityComponent* linkRouterModule (XBaseObject& child)
    {
        auto* block = dynamic_cast<XConnectivityComponent*> (&child);
        const auto least = XBlockLayout::XgetLeastSizeOfView (child.guiObjectID);
        return block != nullptr && least.x > 0 && child.guiObjectID != XBlockLayout::C_lastModuleView ? block : nullptr;
    }
}

//==============================================================================
int XLinkRouter::XgetNextOutputVerticalPosition (const XRoutingBlock& block, int a)
{
    // For a value on the grid this starts one channel to the right, 120 giving 130, so feeding a
    // result back in moves on.
    return linkRouterFindChannel (block, false, true, ((a + 1) / 10) * 10 + 10, 10, false, 0, false);
}

int XLinkRouter::XgetNextInputVerticalPosition (const XRoutingBlock& block, int a)
{
    // A value on the grid starts two channels to the left, 120 giving 100, and the walk then steps
    // right. A negative a means start from the block: with its left edge at 200 and 4 input points
    // that is 160.
    const int first = a >= 0 ? ((a - 1) / 10) * 10 - 10 : ((block.XgetBlockBounds().getX() - 10 * block.XgetPointCount (true)) / 10) * 10;
    return linkRouterFindChannel (block, true, true, first, 10, false, 0, true);
}

int XLinkRouter::XgetNextOutputVerticalPositionRight (const XRoutingBlock& block, int a)
{
    const auto box = block.XgetBlockBounds();
    const int first = a >= 0 ? ((a + 1) / 10) * 10 + 10 : ((box.getRight() + 10) / 10) * 10;
    // With the right edge at 300 and 3 output points, a negative a starts at 310 and the walk
    // stops at 340, so the band grows with the points.
    const int limit = ((box.getRight() + 10 * block.XgetPointCount (false) + 10) / 10) * 10;
    return linkRouterFindChannel (block, false, true, first, 10, true, limit, false);
}

int XLinkRouter::XgetNextOutputHorizontalPositionAbove (const XRoutingBlock& block, int a)
{
    const int first = a >= 0 ? ((a - 1) / 10) * 10 - 10 : ((block.XgetBlockBounds().getY() - 10) / 10) * 10;
    return linkRouterFindChannel (block, false, false, first, -10, false, 0, false);
}

int XLinkRouter::XgetNextOutputHorizontalPositionBelow (const XRoutingBlock& block, int a)
{
    const int first = a >= 0 ? ((a + 1) / 10) * 10 + 10 : ((block.XgetBlockBounds().getBottom() + 10) / 10) * 10;
    return linkRouterFindChannel (block, false, false, first, 10, false, 0, false);
}

int XLinkRouter::XgetNextInputVerticalPositionRight (const XRoutingBlock& block)
{
    // With the left edge at 200 and 4 input points this starts at 160 and walks right towards the
    // block, stopping at 190.
    const int x = block.XgetBlockBounds().getX();
    return linkRouterFindChannel (block, true, true, ((x - 10 * block.XgetPointCount (true)) / 10) * 10, 10,
                                  true, ((x - 10) / 10) * 10, true);
}

int XLinkRouter::XgetNextInputVerticalPositionLeft (const XRoutingBlock& block)
{
    // Walks the other way: the same block starts at 190, next to its edge, and goes left as far as
    // 150.
    const int x = block.XgetBlockBounds().getX();
    return linkRouterFindChannel (block, true, true, ((x - 10) / 10) * 10, -10,
                                  true, ((x - 10 - 10 * block.XgetPointCount (true)) / 10) * 10, true);
}

//==============================================================================
void XLinkRouter::XRoute::XsavePath() noexcept
{
    saved = *this;
}

XLinkRouter::XRoute XLinkRouter::XreadRoute (const XLink& link)
{
    XRoute route;
    route.behaviour = link.linkBehavior;
    route.sourceIndex = link.linkSourceOutIndex;
    route.destIndex = link.linkDestInIndex;
    route.startX = link.linkXStart;
    route.startY = link.linkYStart;
    route.endX = link.linkXEnd;
    route.endY = link.linkYEnd;
    route.type = link.linkType;
    // Clamped so that a stray count cannot run past the corner arrays. The saved path stays at its
    // default, so a freshly read route has nothing to restore.
    route.count = juce::jlimit (0, C_maxCorners, link.linkPointCount);
    route.routed = link.linkCustomPath;

    for (int i = 0; i < route.count; ++i)
    {
        route.x[i] = link.linkXCoord[i];
        route.y[i] = link.linkYCoord[i];
    }

    return route;
}

void XLinkRouter::XstoreRoute (const XRoute& route, XLink& link)
{
    link.linkXStart = route.startX;
    link.linkYStart = route.startY;
    link.linkXEnd = route.endX;
    link.linkYEnd = route.endY;
    link.linkType = route.type;
    // The count follows from the type, not from route.count: types 2, 3 and 4 give 2, 4 and 6,
    // others 0. Link entries past it keep their old values.
    link.linkPointCount = route.type >= 2 && route.type <= 4 ? 2 * route.type - 2 : 0;
    link.linkBehavior = route.behaviour;
    link.linkCustomPath = route.routed;

    for (int i = 0; i < link.linkPointCount && i < C_maxCorners; ++i)
    {
        link.linkXCoord[i] = route.x[i];
        link.linkYCoord[i] = route.y[i];
    }
}

bool XLinkRouter::XrouteLink (XRoute& r, const XRoutingBlock& start, const XRoutingBlock& end)
{
    juce::Point<int> e, s;

    // Both anchors are found before r is touched, so false leaves the route as it was. An output
    // wire starts on the output side, an in-out wire on the input side, and another behaviour is
    // refused.
    if (! end.XgetAnchor (true, r.destIndex, e))
        return false;

    if (r.behaviour == XLINK_OUTPUT_TO_INPUT ? ! start.XgetAnchor (false, r.sourceIndex, s)
                                             : r.behaviour != XLINK_INOUT || ! start.XgetAnchor (true, r.sourceIndex, s))
        return false;

    r.endX = linkRouterDown (e.x);
    r.endY = linkRouterDown (e.y);
    r.startX = linkRouterDown (s.x);
    r.startY = linkRouterDown (s.y);

    bool newShape = false, level = false;

    // level asks for a straight line, newShape for new corners. A two-corner path whose ends come
    // to one height is saved first, so that it can return when they part. Routed types 3 and 4 get
    // neither flag and keep their corners.
    if (r.routed && r.type == 2)
    {
        if (r.startY == r.endY)
        {
            r.XsavePath();
            level = true;
        }
    }
    else if (r.routed && r.type == 1)
    {
        newShape = r.startY != r.endY;
    }
    else if (! r.routed)
    {
        level = r.startY == r.endY;
        newShape = ! level;
    }

    if (level)
    {
        if (r.endX > r.startX)
        {
            r.type = 1;
            r.count = 0;
            r.routed = true;
        }
        else
        {
            // A straight line would run backwards here, so corners are needed. A two-corner path
            // saved just above is restored at once by the next step.
            newShape = true;
        }
    }

    if (newShape)
    {
        // Restored corners keep their x while the first and last y follow the ends: corners at x
        // 150 with ends now at 200 and 260 become (150, 200) and (150, 260). Clearing saved makes
        // the next new shape a fresh search.
        if (r.saved.type != 0)
        {
            static_cast<XSavedRoute&> (r) = r.saved;

            if (r.count > 0)
            {
                r.y[0] = r.startY;
                r.y[r.count - 1] = r.endY;
            }

            r.saved = {};
        }
        else
        {
            const bool inOut = r.behaviour == XLINK_INOUT;

            if (r.startX < r.endX || inOut)
            {
                int x;

                if (r.startX < r.endX && ! inOut)
                {
                    // The channel has to suit both blocks: the finder asks start, the loop asks
                    // end, and each clash sends the finder on from x. From startX 100 the first
                    // candidate is 130. The loop too gives up after 32 rounds.
                    x = XgetNextOutputVerticalPosition (start, r.startX + 20);

                    // Clear of the wires that end at the far block's inputs.
                    for (int n = 0; n < 32 && end.XisSideChannelUsed (true, true, x); ++n)
                        x = XgetNextOutputVerticalPosition (start, x);
                }
                else if (r.startX < r.endX)
                {
                    // Both ends of an in-out wire lie on input sides, so the search begins left of
                    // the start: startX 200 asks from 180 and first tries 160.
                    x = XgetNextInputVerticalPosition (start, r.startX - 20);

                    for (int n = 0; n < 32 && end.XisSideChannelUsed (true, true, x); ++n)
                        x = XgetNextInputVerticalPosition (start, x);
                }
                else
                {
                    x = XgetNextInputVerticalPosition (end, r.startX - 20);

                    for (int n = 0; n < 32 && start.XisSideChannelUsed (true, true, x); ++n)
                        x = XgetNextInputVerticalPosition (end, x);
                }

                r.type = 2;
                r.count = 2;
                r.x[0] = x;  r.y[0] = r.startY;
                r.x[1] = x;  r.y[1] = r.endY;
            }
            else
            {
                // Backward output wire: a loop round both blocks.
                const int g = XgetNextOutputVerticalPositionRight (start, r.startX + 20);
                // y grows downward, so a start with the larger y lies lower and the run passes
                // above its block, towards the end. The -1 asks for the first channel off that
                // block's edge.
                const bool above = r.startY > r.endY;
                int h = above ? XgetNextOutputHorizontalPositionAbove (start, -1)
                              : XgetNextOutputHorizontalPositionBelow (start, -1);

                for (int n = 0; n < 32 && end.XisSideChannelUsed (true, false, h); ++n)
                    h = above ? XgetNextOutputHorizontalPositionAbove (start, h)
                              : XgetNextOutputHorizontalPositionBelow (start, h);

                // With startY 300, endY 100 and h 190 the run lies between the ends, so v is
                // sought from the outer channel inwards; with h outside that span, from the
                // block's edge outwards.
                const bool between = h > juce::jmin (r.startY, r.endY) && h < juce::jmax (r.startY, r.endY);
                const int v = between ? XgetNextInputVerticalPositionRight (end) : XgetNextInputVerticalPositionLeft (end);

                r.type = 3;
                r.count = 4;
                r.x[0] = g;  r.y[0] = r.startY;
                r.x[1] = g;  r.y[1] = h;
                r.x[2] = v;  r.y[2] = h;
                r.x[3] = v;  r.y[3] = r.endY;
            }
        }

        r.routed = true;
    }

    // Finder results are on the grid already; this moves corners that came from a stored or
    // restored path, 134 to 130 and 135 to 140.
    for (int i = 0; i < r.count; ++i)
    {
        r.x[i] = linkRouterNearest (r.x[i]);
        r.y[i] = linkRouterNearest (r.y[i]);
    }

    return true;
}

//==============================================================================
std::unique_ptr<XRoutingBlock> XLinkRouter::XmakeModelBlock (XConnectivityComponent& block)
{
    return std::make_unique<XModelRoutingBlock> (block);
}

void XLinkRouter::XlayOutUnshown (XBaseContainer& container)
{
    std::vector<XConnectivityComponent*> order;
    std::unordered_map<int, XConnectivityComponent*> byID;

    // The views raise a module to the least size of their kind and points
    // (and write it back), before anything is routed.
    XvisitInDisplayOrder (container.children, [&] (XBaseObject& child)
    {
        if (auto* sizable = dynamic_cast<XSizableComponent*> (&child); sizable != nullptr && child.guiObjectID != XOBJECT_ID_NONE)
        {
            const auto least = XBlockLayout::XgetLeastSizeOfView (child.guiObjectID);

            // Kinds without a view size keep their dimensions and are not collected, so wires that
            // end at them stay type 0.
            if (least.x <= 0)
                return;

            auto minimum = least;

            if (auto* block = linkRouterModule (child))
            {
                const XBlockLayout layout;
                minimum = layout.XgetMinimumSize (XBlockLayout::XgetShownCount (block->numInPoints, layout.inputSide),
                                                  XBlockLayout::XgetShownCount (block->numOutPoints, layout.outputSide), least);
                order.push_back (block);
                // When two blocks share an ID the first in display order keeps it, as emplace does
                // not overwrite.
                byID.emplace (block->componentID, block);
            }

            minimum = { juce::jmax (minimum.x, 10), juce::jmax (minimum.y, 10) };

            sizable->compWidth = juce::jmax (sizable->compWidth, minimum.x);
            sizable->compHeight = juce::jmax (sizable->compHeight, minimum.y);
        }
    });

    // Each block counts the channels its points' wires take, so that a
    // channel test is one look-up however many wires a block holds; a
    // routed wire's path is passed to the counts of every point it is at.
    std::unordered_map<XConnectivityComponent*, std::unique_ptr<XModelRoutingBlock>> blocks;
    std::unordered_map<const XLink*, std::vector<XModelRoutingBlock::XWireAt>> wiresAt;

    for (auto* block : order)
    {
        auto& view = blocks[block];
        view = std::make_unique<XModelRoutingBlock> (*block);
        view->XindexChannels ([&wiresAt] (const XLink& link, XModelRoutingBlock::XWireAt at) { wiresAt[&link].push_back (at); });
    }

    auto recount = [&wiresAt] (const XLink& link, int delta)
    {
        if (const auto found = wiresAt.find (&link); found != wiresAt.end())
            for (const auto& at : found->second)
                at.block->XcountWire (link, at.inputs, at.role, delta);
    };

    auto routeWire = [&] (XComponent* component)
    {
        auto* link = dynamic_cast<XLink*> (component);

        if (link == nullptr || link->linkType != 0 || link->guiObjectID == XOBJECT_ID_NONE)
            return;

        const auto from = byID.find (link->linkSourceCompID);
        const auto to = byID.find (link->linkDestCompID);

        if (from == byID.end() || to == byID.end())
            return;

        auto* destination = XConnectivityComponent::XgetPointAt (to->second->inputPoints, link->linkDestInIndex);

        // order and byID are filled together, so an entry for this block exists and operator[]
        // adds no empty one.
        if (! blocks[to->second]->XhasPoint (true, link->linkDestInIndex) || destination == nullptr
            || (destination->ioInOut != XIO_INPUT && destination->ioInOut != XIO_INOUT))
            return;

        auto route = XreadRoute (*link);

        if (XrouteLink (route, *blocks[from->second], *blocks[to->second]))
        {
            // The old path has to come off while the link still holds it; after the store, the new
            // channels would be taken off instead. Wires routed later then see the new ones as
            // used, so the order of routing shapes the result.
            recount (*link, -1);
            XstoreRoute (route, *link);
            recount (*link, 1);
        }
    };

    // The editor routes each wire once both its ends are shown: block by
    // block, the wires that start at its output points, then those that
    // start at its in-out points.
    for (auto* block : order)
    {
        auto& view = *blocks[block];

        for (bool inputs : { false, true })
            for (int j = 0; j < view.XgetPointCount (inputs); ++j)
            {
                auto* point = view.XhasPoint (inputs, j)
                            ? XConnectivityComponent::XgetPointAt (inputs ? block->inputPoints : block->outputPoints, j) : nullptr;

                if (point == nullptr)
                    continue;

                const auto& starting = point->ioInOut == XIO_INOUT ? point->ioInOutSourceLinks : point->ioOutputLinks;

                for (auto* link : juce::Array<XComponent*> (starting))
                    routeWire (link);
            }
    }
}
