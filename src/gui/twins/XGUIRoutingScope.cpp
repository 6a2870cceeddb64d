/*
 * Keeps channel counts for block sides that are slow to walk, so that a batch of routes can ask
 * them instead. A long walk leads to xcountSide, which enters each listed wire through xcount, and
 * xapply adds its channels to the counts held by the block. Each entry remembers the channels it
 * added, so they can be taken out again when the wire's corners move. A side's counts are valid
 * only while its generation equals the scope's, and forgetting raises that number.
 */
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
        // The bound is the same as that of the walk it replaces, so counts and walk cover the same
        // points.
        return juce::jmin (inputs ? block.inputCount : block.outputCount, (inputs ? block.inputPoints : block.outputPoints).size());
    }
}

XGUIRoutingScope::XCountedWires& XGUIRoutingScope::xcounted()
{
    static XCountedWires counted;
    return counted;
}

//==============================================================================
void XGUIRoutingScope::xcountSide (const XGUIConnectivityComponent& block, bool inputs, XSide& side)
{
    // A side's counts are empty here: those of a scope go when it drops them.
    side.generation = generation;
    // The side is kept by pointer until XforgetCounts clears it, so a block with a counted side
    // must not go away before then.
    xcounted().sides.push_back (&side);
    anyCounted = true;

    const auto& points = inputs ? block.inputPoints : block.outputPoints;

    for (int i = 0, walked = xGUIRoutingWalked (block, inputs); i < walked; ++i)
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

    // Index 0 is the horizontal channel and 1 the vertical one. Where XgetChannel finds none for
    // this role, the flag stays false and xapply passes over it.
    for (int v = 0; v < 2; ++v)
        place.counted[v] = XChannelCounts::XgetChannel (wire.cornerCount, wire.cornerX, wire.cornerY, role, v == 1, place.channel[v]);

    xapply (place, 1);

    // A wire counts at one or two places: its places are chained, not kept
    // in a list of their own.
    auto& counted = xcounted();
    // A new place goes to the head of the wire's chain: if its first place was 4 and this one
    // becomes 9, then 9 points on to 4. Places are linked by index because the vector may move
    // them as it grows.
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
        // A side walked still reads its lists at each test.
        if (block.routingSides[inputs ? 1 : 0].generation != generation)
            continue;

        const int index = (inputs ? block.inputPoints : block.outputPoints).indexOf (const_cast<XGUIIO*> (&point));

        // A point that is not on this side, or lies beyond the part that is walked, is left out,
        // as xcountSide would leave it out.
        if (index < 0 || index >= xGUIRoutingWalked (block, inputs))
            continue;

        point.XforEachChannelWire ([&] (XGUILink& listed, XChannelCounts::XRole role)
        {
            // The point lists its other wires too, and those are counted already. Only the new one
            // is entered, in the role the list gives it.
            if (&listed == &wire)
                xcount (block, inputs, wire, role);
        });
    }
}

void XGUIRoutingScope::xmoveCounts (const XGUILink& wire)
{
    auto& counted = xcounted();
    const auto found = counted.firstPlace.find (&wire);

    // A wire that was never counted starts at -1, so the loop does not run.
    for (int i = found != counted.firstPlace.end() ? found->second : -1; i >= 0; i = counted.places[(size_t) i].next)
    {
        auto& place = counted.places[(size_t) i];
        // The old channels must come out before they are overwritten. A wire moving from vertical
        // channel 120 to 150 takes one from 120 here and adds one to 150 below.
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

        // The list of sides is emptied only after each side was cleared through it.
        counted = {};
        anyCounted = false;
    }

    // The number rises even when nothing was counted, so no side stamped earlier can match it.
    ++generation;
}
