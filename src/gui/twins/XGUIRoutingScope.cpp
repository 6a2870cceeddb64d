#include "XGUIRoutingScope.h"

#include "XGUIConnectivityComponent.h"
#include "XGUIIO.h"
#include "XGUILink.h"

bool XGUIRoutingScope::open = false;
bool XGUIRoutingScope::anyCounted = false;
unsigned long long XGUIRoutingScope::generation = 0;

namespace
{
    /** How many entries of a side's point array a walk looks at. */
    int xGUIRoutingWalked (const XGUIConnectivityComponent& block, bool inputs)
    {
        return juce::jmin (inputs ? block.inputCount : block.outputCount, (inputs ? block.inputPoints : block.outputPoints).size());
    }
}

XGUIRoutingScope::XCountedWires& XGUIRoutingScope::xcounted()
{
    static XCountedWires counted;
    return counted;
}

//==============================================================================
void XGUIRoutingScope::xlookAt (const XGUIConnectivityComponent& block, bool inputs, XSide& side)
{
    side.generation = generation;
    side.counted = false;
    side.counts.Xclear();
    side.entries = 0;

    const auto& points = inputs ? block.inputPoints : block.outputPoints;
    const int walked = xGUIRoutingWalked (block, inputs);

    // Whether to count is decided from the lengths of the lists a walk
    // reads, without looking at the wires in them.
    for (int i = 0; i < walked; ++i)
        if (auto* point = points.getUnchecked (i))
        {
            side.entries += 1 + point->XgetChannelEntries();
            ++block.routingWork.looks;
        }

    side.counted = XChannelCounts::XisWorthCounting (side.entries);

    if (! side.counted)
        return;

    xcounted().sides.push_back (&side);
    anyCounted = true;

    for (int i = 0; i < walked; ++i)
        if (auto* point = points.getUnchecked (i))
            point->XforEachChannelWire ([&] (XGUILink& wire, XChannelCounts::XRole role)
            {
                ++block.routingWork.looks;
                xcount (block, inputs, wire, role);
            });
}

void XGUIRoutingScope::xcount (const XGUIConnectivityComponent& block, bool inputs, const XGUILink& wire, XChannelCounts::XRole role)
{
    XCounted place;
    place.block = &block;
    place.inputs = inputs;
    place.role = role;

    for (int v = 0; v < 2; ++v)
        place.counted[v] = XChannelCounts::XgetChannel (wire.cornerCount, wire.cornerX, wire.cornerY, role, v == 1, place.channel[v]);

    xapply (place, 1);

    // A wire counts at one or two places: its places are chained, not kept
    // in a list of their own.
    auto& counted = xcounted();
    auto& first = counted.firstPlace.try_emplace (&wire, -1).first->second;
    place.next = first;
    first = (int) counted.places.size();
    counted.places.push_back (place);
}

void XGUIRoutingScope::xapply (const XCounted& place, int delta)
{
    auto& counts = place.block->routingSides[place.inputs ? 1 : 0].counts;

    for (int v = 0; v < 2; ++v)
        if (place.counted[v])
            counts.XcountChannel (v == 1, place.channel[v], delta);
}

//==============================================================================
void XGUIRoutingScope::XnoteAttached (const XGUIConnectivityComponent& block, const XGUIIO& point, const XGUILink& wire)
{
    if (! open)
        return;

    for (const bool inputs : { false, true })
    {
        auto& side = block.routingSides[inputs ? 1 : 0];

        // A side not looked at yet is counted from its lists when asked.
        if (side.generation != generation)
            continue;

        const int index = (inputs ? block.inputPoints : block.outputPoints).indexOf (const_cast<XGUIIO*> (&point));

        if (index < 0 || index >= xGUIRoutingWalked (block, inputs))
            continue;

        if (! side.counted)
        {
            // A walked side that grows past a short walk is counted when next asked.
            if (XChannelCounts::XisWorthCounting (++side.entries))
                side.generation = 0;

            continue;
        }

        point.XforEachChannelWire ([&] (XGUILink& listed, XChannelCounts::XRole role)
        {
            if (&listed == &wire)
                xcount (block, inputs, wire, role);
        });
    }
}

void XGUIRoutingScope::xmoveCounts (const XGUILink& wire)
{
    auto& counted = xcounted();
    const auto found = counted.firstPlace.find (&wire);

    for (int i = found != counted.firstPlace.end() ? found->second : -1; i >= 0; i = counted.places[(size_t) i].next)
    {
        auto& place = counted.places[(size_t) i];
        xapply (place, -1);

        for (int v = 0; v < 2; ++v)
            place.counted[v] = XChannelCounts::XgetChannel (wire.cornerCount, wire.cornerX, wire.cornerY, place.role, v == 1,
                                                            place.channel[v]);

        xapply (place, 1);
    }
}

void XGUIRoutingScope::XforgetCounts()
{
    if (! open)
        return;

    // The maps of a fan's counts are large: they go with the counts.
    if (anyCounted)
    {
        auto& counted = xcounted();

        for (auto* side : counted.sides)
            side->counts.Xclear();

        counted = {};
        anyCounted = false;
    }

    ++generation;
}
