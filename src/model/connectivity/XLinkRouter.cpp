#include "XLinkRouter.h"

#include "XConnectivityComponent.h"
#include "XLink.h"

#include <base/core/XDisplayOrder.h>
#include <model/container/XBaseContainer.h>

#include <map>

namespace
{
    constexpr int linkRouterMaxTests = 32;

    int linkRouterDown (int v)      { return (v / 10) * 10; }
    int linkRouterNearest (int v)   { return ((v + 5) / 10) * 10; }

    /** A finder's walk over the points of one side: first candidate, step,
        band limit (or none), until a free channel; at most 32 tests. */
    int linkRouterFindChannel (const XRoutingBlock& block, bool inputs, bool vertical, int candidate, int step,
                               bool limited, int limit, bool notBelowZero)
    {
        auto clamp = [notBelowZero] (int v) { return notBelowZero ? juce::jmax (v, 0) : v; };
        candidate = clamp (candidate);
        const int count = block.XgetPointCount (inputs);
        bool any = false;

        for (int i = 0; i < count && ! any; ++i)
            any = block.XhasPoint (inputs, i);

        if (! any)
            return candidate;

        auto used = [&] (int c)
        {
            for (int i = 0; i < count; ++i)
                if (block.XhasPoint (inputs, i) && block.XisChannelUsed (inputs, i, vertical, c))
                    return true;

            return false;
        };

        auto beyond = [&] (int c) { return limited && (step > 0 ? c >= limit : c <= limit); };

        for (int tests = 0; tests < linkRouterMaxTests; ++tests)
        {
            if (beyond (candidate) || ! used (candidate))
                return candidate;

            candidate = clamp (candidate + step);
        }

        return candidate;
    }

    /** Whether a wire ending at one of block's inputs already takes channel c. */
    bool linkRouterUsedAtEnd (const XRoutingBlock& block, bool vertical, int c)
    {
        for (int i = 0; i < block.XgetPointCount (true); ++i)
            if (block.XhasPoint (true, i) && block.XisChannelUsed (true, i, vertical, c))
                return true;

        return false;
    }

    //==============================================================================
    /** A model block laid out as its view lays it out. */
    class XModelRoutingBlock : public XRoutingBlock
    {
    public:
        explicit XModelRoutingBlock (XConnectivityComponent& b) : block (b)
        {
            counts[0] = XBlockLayout::XgetShownCount (block.numOutPoints, layout.outputSide);
            counts[1] = XBlockLayout::XgetShownCount (block.numInPoints, layout.inputSide);

            // A point without a view takes no place: the ones after it close up.
            for (int side = 0; side < 2; ++side)
            {
                int place = 0;

                for (int i = 0; i < counts[side]; ++i)
                    places[side].push_back (xpointOf (side == 1, i) != nullptr ? place++ : -1);
            }
        }

        juce::Rectangle<int> XgetBlockBounds() const override
        {
            return { block.compX, block.compY, block.compWidth, block.compHeight };
        }

        int XgetPointCount (bool inputs) const override     { return counts[inputs ? 1 : 0]; }

        bool XhasPoint (bool inputs, int index) const override
        {
            return juce::isPositiveAndBelow (index, XgetPointCount (inputs)) && places[inputs ? 1 : 0][(size_t) index] >= 0;
        }

        bool XgetAnchor (bool inputs, int index, juce::Point<int>& anchor) const override
        {
            if (! XhasPoint (inputs, index))
                return false;

            const auto minimum = layout.XgetMinimumSize (counts[1], counts[0], XBlockLayout::XgetLeastSizeOfView (block.guiObjectID));
            const auto box = layout.XgetPointBox (inputs, places[inputs ? 1 : 0][(size_t) index], { block.compWidth, block.compHeight },
                                                  minimum, layout.XgetPointSize());
            anchor = juce::Point<int> (block.compX, block.compY)
                   + (inputs ? XBlockLayout::XgetInputAnchor (box) : XBlockLayout::XgetOutputAnchor (box));
            return true;
        }

        bool XisChannelUsed (bool inputs, int index, bool vertical, int c) const override
        {
            auto* point = xpointOf (inputs, index);

            if (point == nullptr)
                return false;

            // The segment next to the point: the first one a wire runs after
            // leaving it (vertical: corner 0's x; horizontal: corner 1's y),
            // or for the wire ending here the last one before it.
            auto leaving = [vertical, c] (XComponent* component)
            {
                auto* link = dynamic_cast<XLink*> (component);
                const int n = link != nullptr ? juce::jlimit (0, XLinkRouter::C_maxCorners, link->linkPointCount) : 0;
                return vertical ? n >= 1 && link->linkXCoord[0] == c : n >= 4 && link->linkYCoord[1] == c;
            };

            if (point->ioInOut != XIO_INPUT && point->ioInOut != XIO_INOUT)
            {
                for (auto* list : { &point->ioOutputLinks, &point->ioInOutSourceLinks })
                    for (auto* link : *list)
                        if (leaving (link))
                            return true;

                return false;
            }

            if (auto* link = dynamic_cast<XLink*> (point->ioInputLink))
            {
                const int n = juce::jlimit (0, XLinkRouter::C_maxCorners, link->linkPointCount);

                if (vertical ? n >= 2 && link->linkXCoord[n - 1] == c : n >= 4 && link->linkYCoord[n - 2] == c)
                    return true;
            }

            for (auto* link : point->ioInOutDestLinks)
                if (leaving (link))
                    return true;

            return false;
        }

    private:
        XIO* xpointOf (bool inputs, int index) const
        {
            auto* point = XConnectivityComponent::XgetPointAt (inputs ? block.inputPoints : block.outputPoints, index);
            return point != nullptr && point->guiObjectID != XOBJECT_ID_NONE ? point : nullptr;
        }

        XConnectivityComponent& block;
        const XBlockLayout layout;
        int counts[2] {};
        std::vector<int> places[2];     ///< outputs, inputs: each point's place on its side, -1 without a view
    };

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
    return linkRouterFindChannel (block, false, true, ((a + 1) / 10) * 10 + 10, 10, false, 0, false);
}

int XLinkRouter::XgetNextInputVerticalPosition (const XRoutingBlock& block, int a)
{
    const int first = a >= 0 ? ((a - 1) / 10) * 10 - 10 : ((block.XgetBlockBounds().getX() - 10 * block.XgetPointCount (true)) / 10) * 10;
    return linkRouterFindChannel (block, true, true, first, 10, false, 0, true);
}

int XLinkRouter::XgetNextOutputVerticalPositionRight (const XRoutingBlock& block, int a)
{
    const auto box = block.XgetBlockBounds();
    const int first = a >= 0 ? ((a + 1) / 10) * 10 + 10 : ((box.getRight() + 10) / 10) * 10;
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
    const int x = block.XgetBlockBounds().getX();
    return linkRouterFindChannel (block, true, true, ((x - 10 * block.XgetPointCount (true)) / 10) * 10, 10,
                                  true, ((x - 10) / 10) * 10, true);
}

int XLinkRouter::XgetNextInputVerticalPositionLeft (const XRoutingBlock& block)
{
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
            newShape = true;
        }
    }

    if (newShape)
    {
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
                    x = XgetNextOutputVerticalPosition (start, r.startX + 20);

                    for (int n = 0; n < 32 && linkRouterUsedAtEnd (end, true, x); ++n)
                        x = XgetNextOutputVerticalPosition (start, x);
                }
                else if (r.startX < r.endX)
                {
                    x = XgetNextInputVerticalPosition (start, r.startX - 20);

                    for (int n = 0; n < 32 && linkRouterUsedAtEnd (end, true, x); ++n)
                        x = XgetNextInputVerticalPosition (start, x);
                }
                else
                {
                    x = XgetNextInputVerticalPosition (end, r.startX - 20);

                    for (int n = 0; n < 32 && linkRouterUsedAtEnd (start, true, x); ++n)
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
                const bool above = r.startY > r.endY;
                int h = above ? XgetNextOutputHorizontalPositionAbove (start, -1)
                              : XgetNextOutputHorizontalPositionBelow (start, -1);

                for (int n = 0; n < 32 && linkRouterUsedAtEnd (end, false, h); ++n)
                    h = above ? XgetNextOutputHorizontalPositionAbove (start, h)
                              : XgetNextOutputHorizontalPositionBelow (start, h);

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
    std::map<int, XConnectivityComponent*> byID;

    // The views raise a module to the least size of their kind and points
    // (and write it back), before anything is routed.
    XvisitInDisplayOrder (container.children, [&] (XBaseObject& child)
    {
        if (auto* sizable = dynamic_cast<XSizableComponent*> (&child); sizable != nullptr && child.guiObjectID != XOBJECT_ID_NONE)
        {
            const auto least = XBlockLayout::XgetLeastSizeOfView (child.guiObjectID);

            if (least.x <= 0)
                return;

            auto minimum = least;

            if (auto* block = linkRouterModule (child))
            {
                const XBlockLayout layout;
                minimum = layout.XgetMinimumSize (XBlockLayout::XgetShownCount (block->numInPoints, layout.inputSide),
                                                  XBlockLayout::XgetShownCount (block->numOutPoints, layout.outputSide), least);
                order.push_back (block);
                byID.emplace (block->componentID, block);
            }

            minimum = { juce::jmax (minimum.x, 10), juce::jmax (minimum.y, 10) };

            sizable->compWidth = juce::jmax (sizable->compWidth, minimum.x);
            sizable->compHeight = juce::jmax (sizable->compHeight, minimum.y);
        }
    });

    std::map<XConnectivityComponent*, std::unique_ptr<XRoutingBlock>> blocks;

    for (auto* block : order)
        blocks[block] = XmakeModelBlock (*block);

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

        if (! blocks[to->second]->XhasPoint (true, link->linkDestInIndex) || destination == nullptr
            || (destination->ioInOut != XIO_INPUT && destination->ioInOut != XIO_INOUT))
            return;

        auto route = XreadRoute (*link);

        if (XrouteLink (route, *blocks[from->second], *blocks[to->second]))
            XstoreRoute (route, *link);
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
