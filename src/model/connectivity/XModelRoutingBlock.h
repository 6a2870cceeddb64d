#pragma once

#include "XBlockLayout.h"
#include "XChannelCounts.h"

#include <functional>
#include <vector>

class XIO;
class XLink;

//==============================================================================
/**
    A model block as the wire router sees it, laid out as its view would lay
    it out: the module's box, the points a view shows (a point without a view
    takes no place, the ones after it close up) and the channels its wires
    take beside them.

    Asked as it is, a block answers a channel test by walking its side's
    points and their wires. Once XindexChannels ran it counts, per crowded
    side and direction, the wires in each channel, so a test there is one
    look-up whatever the block holds (XChannelCounts, which the editor's
    blocks count with too); whoever then changes the path of one
    of its wires passes the change through XcountWire (before: -1, after: +1).

    Message thread only.
*/
class XModelRoutingBlock : public XRoutingBlock
{
public:
    explicit XModelRoutingBlock (XConnectivityComponent& block);

    juce::Rectangle<int> XgetBlockBounds() const override;
    int XgetPointCount (bool inputs) const override;
    bool XhasPoint (bool inputs, int index) const override;
    bool XgetAnchor (bool inputs, int index, juce::Point<int>& anchor) const override;
    bool XisChannelUsed (bool inputs, int index, bool vertical, int c) const override;
    bool XshowsAnyPoint (bool inputs) const override;
    bool XisSideChannelUsed (bool inputs, bool vertical, int c) const override;

    //==============================================================================
    using XRole = XChannelCounts::XRole;

    /** Where a wire of a shown point stands in the count: the block, the
        side and its role there. */
    struct XWireAt
    {
        XModelRoutingBlock* block = nullptr;
        bool inputs = false;
        XRole role = XRole::leaving;
    };

    /** Counts, from now on, the channels the wires take at each side whose
        shown points list more than XChannelCounts::C_walkedEntries wires,
        and calls noted for each of those wires at each of its points there,
        so that the caller can pass the changes of its path on. */
    void XindexChannels (const std::function<void (const XLink&, XWireAt)>& noted);

    /** Adds delta to the count of the channels link takes at a point of a side. */
    void XcountWire (const XLink& link, bool inputs, XRole role, int delta);

private:
    XIO* xpointOf (bool inputs, int index) const;

    XConnectivityComponent& block;
    const XBlockLayout layout;
    int pointCounts[2] {};
    std::vector<int> places[2];     ///< outputs, inputs: each point's place on its side, -1 without a view
    bool showsAny[2] {};
    bool indexed[2] {};
    XChannelCounts counts[2];       ///< outputs, inputs
};
