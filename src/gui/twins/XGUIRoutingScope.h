#pragma once

#include <model/connectivity/XChannelCounts.h>

#include <unordered_map>
#include <vector>

class XGUIConnectivityComponent;
class XGUIIO;
class XGUILink;

//==============================================================================
/**
    A batch of routes on the editor's blocks. While one lives, a block side
    whose walk turned out long (more than XChannelCounts::C_walkedEntries
    points and wires looked at) answers the router's channel questions from
    then on from counts of the channels its wires take, as the model's
    layout does, instead of walking its point views at every test. A canvas
    opening its design, a drag step and each wire's route run in one, so a
    batch walks each long side it asks once, counts it once, and then costs
    at most XLinkRouter::C_maxChannelTests look-ups a wire, whatever the
    blocks at its ends hold; a short side is walked as before.

    While a scope lives, every change of the wires a count holds is passed
    on: a wire attached to a counted side is counted (XnoteAttached), a
    wire's changed corners move its counts (XnoteCornersChanged), and
    anything else that changes a block's points, its wire lists or a wire's
    place drops every count (XforgetCounts): a side is counted again after
    its next long walk.
    When the outermost scope ends the counts go, so that nothing done
    between two batches (a corner dragged, a wire deleted, an undo) needs to
    keep them.

    @code
    {
        XGUIRoutingScope routes;    // joins the scope living, if any
        for (auto* wire : wires)
            wire->xautoRouteLink();
    }
    @endcode

    Scopes nest: the counts live until the outermost one ends. Message
    thread only.
*/
class XGUIRoutingScope
{
public:
    /** Opens a scope, or joins the one living. */
    XGUIRoutingScope() noexcept : outermost (! open)
    {
        // The counts are the views', which live on the message thread.
        JUCE_ASSERT_MESSAGE_THREAD

        // Each wire's route opens one: nothing here may cost more than a flag.
        if (outermost)
        {
            open = true;
            ++generation;
        }
    }

    /** The outermost scope drops every count. */
    ~XGUIRoutingScope()
    {
        if (! outermost)
            return;

        if (anyCounted)
            XforgetCounts();

        open = false;
        ++generation;
    }

    //==============================================================================
    /** @name What changes the counts */
    /** @{ */
    /** wire has just been added to a wire list of point, a point view of
        block (once: not when it was listed there already): counted there
        when that side is counted. */
    static void XnoteAttached (const XGUIConnectivityComponent& block, const XGUIIO& point, const XGUILink& wire);

    /** wire's corners may have changed: its counts follow. */
    static void XnoteCornersChanged (const XGUILink& wire)
    {
        // Every route a wire takes ends here: most have nothing counted.
        if (anyCounted)
            xmoveCounts (wire);
    }

    /** Drops every count of the scope living (nothing without one): they
        are made again where asked. */
    static void XforgetCounts();
    /** @} */

    //==============================================================================
    /** The state of one side of a block in the scope: held by the block. */
    struct XSide
    {
        unsigned long long generation = 0;  ///< the scope's generation it was counted in; 0: never
        XChannelCounts counts;
    };

    /** The counts side answers from in the scope living; null when it is walked. */
    static XChannelCounts* XgetCounts (XSide& side) noexcept
    {
        // Most batches count nothing: the side is not even looked at.
        return anyCounted && side.generation == generation ? &side.counts : nullptr;
    }

    /** A walk of side, one side of block, looked at looked point views and
        wires: once that is long, the side is counted, and answers from its
        counts while the scope lives. */
    static void XnoteWalk (const XGUIConnectivityComponent& block, bool inputs, XSide& side, int looked)
    {
        if (open && XChannelCounts::XisWorthCounting (looked))
            xcountSide (block, inputs, side);
    }

private:
    /** One place a wire counts at: the side, the role, and the channels
        it was counted in (as its corners were when last counted). */
    struct XCounted
    {
        const XGUIConnectivityComponent* block = nullptr;
        bool inputs = false;
        XChannelCounts::XRole role = XChannelCounts::XRole::leaving;
        bool counted[2] {};                 ///< horizontal, vertical
        int channel[2] {};
        int next = -1;                      ///< the wire's next place; -1: none
    };

    /** Counts the wires of side, one side of block, from now on. */
    static void xcountSide (const XGUIConnectivityComponent& block, bool inputs, XSide& side);

    /** Counts wire at side inputs of block, in role, and notes where. */
    static void xcount (const XGUIConnectivityComponent& block, bool inputs, const XGUILink& wire, XChannelCounts::XRole role);

    /** Takes the channels of one place out of its side's counts (-1) or puts them in (+1). */
    static void xapply (const XCounted& place, int delta);

    /** Moves the counts of wire to the channels its corners take now. */
    static void xmoveCounts (const XGUILink& wire);

    /** Where the counted wires count (each wire's first place, and the
        places), and the sides counted: the living scope's. */
    struct XCountedWires
    {
        std::unordered_map<const XGUILink*, int> firstPlace;
        std::vector<XCounted> places;
        std::vector<XSide*> sides;
    };

    static XCountedWires& xcounted();

    const bool outermost;

    /** Whether a scope lives, and whether any side was counted in it. */
    static bool open, anyCounted;

    /** Changes at each outermost scope and each forgetting, so that a side
        holding another knows its counts are not the scope's; 0 is none. */
    static unsigned long long generation;

    JUCE_DECLARE_NON_COPYABLE (XGUIRoutingScope)
};
