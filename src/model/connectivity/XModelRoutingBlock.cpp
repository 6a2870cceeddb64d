/*
 * Answers the wire router's questions about one model block: which points a side shows, where a
 * wire meets them, and whether a wire already runs in a given channel. The constructor fixes the
 * counts and places of the points once, while position, size and wires are read from the model at
 * each call. A channel test walks the wires through modelRoutingVisitWires or, on a side that
 * XindexChannels has counted, looks the channel up. The count is filled by the same visit, so both
 * ways regard the same wires.
 */
#include "XModelRoutingBlock.h"

#include "XConnectivityComponent.h"
#include "XLink.h"
#include "XLinkRouter.h"

namespace
{
    /** The channel link runs in next to a point in its role there, when it
        has the corners for one. */
    bool modelRoutingChannelOf (const XLink& link, XModelRoutingBlock::XRole role, bool vertical, int& c)
    {
        return XChannelCounts::XgetChannel (link.linkPointCount, link.linkXCoord, link.linkYCoord, role, vertical, c);
    }

    /** Calls visit (const XLink&, XRole) for each wire whose channels count
        at point, until it answers true: an output point's leaving wires; an
        input or in-out point's incoming wire and its in-out wires arriving.
        True when a visit answered true. */
    template <class Visit>
    bool modelRoutingVisitWires (const XIO& point, Visit&& visit)
    {
        using XRole = XModelRoutingBlock::XRole;

        if (point.ioInOut != XIO_INPUT && point.ioInOut != XIO_INOUT)
        {
            // An entry that is no XLink is passed over by the cast. The first visit that answers
            // true ends the walk, so a channel test stops at its first hit.
            for (auto* list : { &point.ioOutputLinks, &point.ioInOutSourceLinks })
                for (auto* component : *list)
                    if (auto* link = dynamic_cast<const XLink*> (component); link != nullptr && visit (*link, XRole::leaving))
                        return true;

            return false;
        }

        if (auto* link = dynamic_cast<const XLink*> (point.ioInputLink); link != nullptr && visit (*link, XRole::ending))
            return true;

        for (auto* component : point.ioInOutDestLinks)
            if (auto* link = dynamic_cast<const XLink*> (component); link != nullptr && visit (*link, XRole::leaving))
                return true;

        return false;
    }
}

//==============================================================================
XModelRoutingBlock::XModelRoutingBlock (XConnectivityComponent& b) : block (b)
{
    pointCounts[0] = XBlockLayout::XgetShownCount (block.numOutPoints, layout.outputSide);
    pointCounts[1] = XBlockLayout::XgetShownCount (block.numInPoints, layout.inputSide);

    for (int side = 0; side < 2; ++side)
    {
        int place = 0;

        // With three points of which the middle one has no view, places becomes 0, -1, 1: the
        // index still finds the point, the place tells where it stands.
        for (int i = 0; i < pointCounts[side]; ++i)
            places[side].push_back (xpointOf (side == 1, i) != nullptr ? place++ : -1);

        showsAny[side] = place > 0;
    }
}

juce::Rectangle<int> XModelRoutingBlock::XgetBlockBounds() const
{
    return { block.compX, block.compY, block.compWidth, block.compHeight };
}

int XModelRoutingBlock::XgetPointCount (bool inputs) const
{
    return pointCounts[inputs ? 1 : 0];
}

bool XModelRoutingBlock::XhasPoint (bool inputs, int index) const
{
    return juce::isPositiveAndBelow (index, pointCounts[inputs ? 1 : 0]) && places[inputs ? 1 : 0][(size_t) index] >= 0;
}

bool XModelRoutingBlock::XgetAnchor (bool inputs, int index, juce::Point<int>& anchor) const
{
    if (! XhasPoint (inputs, index))
        return false;

    // The minimum size is worked out from all counted points, with or without a view; only the
    // place passed on leaves the hidden ones out. The box is relative to the module, so a module
    // at (100, 40) with an anchor at (0, 30) inside it gives (100, 70).
    const auto minimum = layout.XgetMinimumSize (pointCounts[1], pointCounts[0], XBlockLayout::XgetLeastSizeOfView (block.guiObjectID));
    const auto box = layout.XgetPointBox (inputs, places[inputs ? 1 : 0][(size_t) index], { block.compWidth, block.compHeight },
                                          minimum, layout.XgetPointSize());
    anchor = juce::Point<int> (block.compX, block.compY)
           + (inputs ? XBlockLayout::XgetInputAnchor (box) : XBlockLayout::XgetOutputAnchor (box));
    return true;
}

bool XModelRoutingBlock::XisChannelUsed (bool inputs, int index, bool vertical, int c) const
{
    auto* point = xpointOf (inputs, index);

    return point != nullptr && modelRoutingVisitWires (*point, [vertical, c] (const XLink& link, XRole role)
    {
        int at = 0;
        // The channel is compared only when the wire has one in this role; otherwise the 0 in at
        // would pass for a wire in channel 0.
        return modelRoutingChannelOf (link, role, vertical, at) && at == c;
    });
}

bool XModelRoutingBlock::XshowsAnyPoint (bool inputs) const
{
    return showsAny[inputs ? 1 : 0];
}

bool XModelRoutingBlock::XisSideChannelUsed (bool inputs, bool vertical, int c) const
{
    if (! indexed[inputs ? 1 : 0])
        return XRoutingBlock::XisSideChannelUsed (inputs, vertical, c);

    return counts[inputs ? 1 : 0].XisUsed (vertical, c);
}

//==============================================================================
void XModelRoutingBlock::XindexChannels (const std::function<void (const XLink&, XWireAt)>& noted)
{
    for (const bool inputs : { false, true })
    {
        const int side = inputs ? 1 : 0;

        // The entries of the lists the channel tests read, as an upper bound
        // of the wires: cheaper than looking at each.
        int wires = 0;

        for (int i = 0; i < pointCounts[side]; ++i)
            if (auto* point = XhasPoint (inputs, i) ? xpointOf (inputs, i) : nullptr)
                wires += point->ioInOut != XIO_INPUT && point->ioInOut != XIO_INOUT
                           ? point->ioOutputLinks.size() + point->ioInOutSourceLinks.size()
                           : (point->ioInputLink != nullptr ? 1 : 0) + point->ioInOutDestLinks.size();

        indexed[side] = XChannelCounts::XisWorthCounting (wires);
        // Cleared before the decision is used, so a second call starts from zero instead of
        // counting each wire twice.
        counts[side].Xclear();

        if (! indexed[side])
            continue;

        for (int i = 0; i < pointCounts[side]; ++i)
            if (auto* point = XhasPoint (inputs, i) ? xpointOf (inputs, i) : nullptr)
                modelRoutingVisitWires (*point, [&] (const XLink& link, XRole role)
                {
                    // The caller is handed this block's address, so the block must stay where it
                    // is for as long as the caller uses the entry. Answering false keeps the visit
                    // going through the remaining wires.
                    XcountWire (link, inputs, role, 1);
                    noted (link, { this, inputs, role });
                    return false;
                });
    }
}

void XModelRoutingBlock::XcountWire (const XLink& link, bool inputs, XRole role, int delta)
{
    // The channels come from the corners link holds at this moment. Taking a wire out must
    // therefore happen before its path is rewritten, or the count of a channel it never ran in
    // would drop.
    counts[inputs ? 1 : 0].Xcount (link.linkPointCount, link.linkXCoord, link.linkYCoord, role, delta);
}

//==============================================================================
XIO* XModelRoutingBlock::xpointOf (bool inputs, int index) const
{
    auto* point = XConnectivityComponent::XgetPointAt (inputs ? block.inputPoints : block.outputPoints, index);
    return point != nullptr && point->guiObjectID != XOBJECT_ID_NONE ? point : nullptr;
}
