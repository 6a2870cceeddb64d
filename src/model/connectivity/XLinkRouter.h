#pragma once

#include "XBlockLayout.h"

class XBaseContainer;
class XLink;

//==============================================================================
/**
    The wire router of the schematics: lays a wire's path from its source
    point to its destination point through free channels beside the two
    blocks, on the 10-grid. The editor routes its wire views with it, and a
    schematic that no window has shown is laid out with it before it is
    drawn, so both give one path.

    A path is an orthogonal polyline: start, up to six corners, end; the first
    and last segments are horizontal. Type 0 is unrouted, 1 straight, 2 to 4
    bent with 2, 4 or 6 corners.

    Message thread only.
*/
struct XLinkRouter
{
    static constexpr int C_maxCorners = 6;

    /** The most channels one wire's routing tests: a finder tries at most 32,
        and a wire asks its finder again at most 32 times where the far
        block's points take the channel found (a loop also tries a band
        beside each block). Past that the wire takes the channel it stopped
        at, untested: its fallback route. */
    static constexpr int C_maxChannelTests = 32 + 32 * (1 + 32) + 2 * 32;

    /** A route kept aside while a wire runs straight, to come back when it bends again. */
    struct XSavedRoute
    {
        int type = 0, count = 0;
        int x[C_maxCorners] {}, y[C_maxCorners] {};
        bool marked[C_maxCorners] {};
    };

    /** A wire's path, its XSavedRoute part (type, count, corners; marked:
        the corner is selected), and what the router keeps about it. */
    struct XRoute : XSavedRoute
    {
        int behaviour = 0;                  ///< KavrelLinkBehavior
        int sourceIndex = 0, destIndex = 0;
        int startX = 0, startY = 0, endX = 0, endY = 0;
        bool routed = false;                ///< the path was laid or shaped
        XSavedRoute saved;

        /** Keeps the current path aside in saved. */
        void XsavePath() noexcept;
    };

    /** The path link holds (nothing saved aside). */
    static XRoute XreadRoute (const XLink& link);

    /** Writes route's path into link: the bend points a type uses (2, 4 or
        6 for types 2 to 4, none otherwise), behaviour and the routed flag. */
    static void XstoreRoute (const XRoute& route, XLink& link);

    /** Lays route from the anchors of its points on start and end: a level
        wire runs straight, any other bends through the first free channels,
        a backward one loops round both blocks. False, route untouched, when
        an anchor cannot be found. */
    static bool XrouteLink (XRoute& route, const XRoutingBlock& start, const XRoutingBlock& end);

    //==============================================================================
    /** @name The channel finders: the first free channel from a start, at most 32 tried */
    /** @{ */
    static int XgetNextOutputVerticalPosition (const XRoutingBlock& block, int a);
    static int XgetNextInputVerticalPosition (const XRoutingBlock& block, int a);
    static int XgetNextOutputVerticalPositionRight (const XRoutingBlock& block, int a);
    static int XgetNextOutputHorizontalPositionAbove (const XRoutingBlock& block, int a);
    static int XgetNextOutputHorizontalPositionBelow (const XRoutingBlock& block, int a);
    static int XgetNextInputVerticalPositionRight (const XRoutingBlock& block);
    static int XgetNextInputVerticalPositionLeft (const XRoutingBlock& block);
    /** @} */

    //==============================================================================
    /** Gives the blocks of container that no view has shown yet the geometry
        their views would give them: each module grows to the least size its
        view and points take, and each wire without a path gets the path the
        editor would lay, in the order the editor lays them (blocks in display
        order, each block's output points, then its in-out points). Blocks and
        wires laid out already stay as they are.

        A block side holding many wires counts the channels they take
        (XChannelCounts), so a channel test there is one look-up, and a wire
        costs at most C_maxChannelTests tests whatever the blocks at its ends
        hold: the work grows with the wires.
        The editor's blocks count theirs the same way while they lay a batch
        of routes. */
    static void XlayOutUnshown (XBaseContainer& container);

    /** The router's view of a model block, laid out as its view would be;
        it asks its points at each channel test. */
    static std::unique_ptr<XRoutingBlock> XmakeModelBlock (XConnectivityComponent& block);
};
