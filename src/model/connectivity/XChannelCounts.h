#pragma once

#include "XLinkRouter.h"

#include <unordered_map>

//==============================================================================
/**
    The channels the wires at one side of a block take beside it, counted:
    the wire router's question "does a wire at this side already run in
    channel c?" is then one look-up however many points and wires the side
    holds. The schematic's model (XModelRoutingBlock) and the editor's
    blocks count their own wires with it while they lay routes, and read a
    wire's channels through XgetChannel whether they count or walk.

    A wire counts in the role it has at its point. Whoever changes the path
    of a counted wire takes the old path out (delta -1) and puts the new one
    in (+1), in the same role.

    @code
    XChannelCounts counts;
    counts.Xcount (2, x, y, XChannelCounts::XRole::leaving, 1);
    const bool taken = counts.XisUsed (true, x[0]);      // true
    @endcode

    Message thread only.
*/
class XChannelCounts
{
public:
    /** What a wire runs next to a point: the first segment after leaving it
        (vertical: corner 0's x; horizontal: corner 1's y), or, for the wire
        ending at an input, the last one before it (the last corner's x;
        corner n - 2's y). */
    enum class XRole { leaving, ending };

    /** The channel a path of corners corners (x, y, at least that many
        each; taken to 0 to 6) runs in next to a point in role: vertical (an
        x) or horizontal (a y). False when it has not the corners for one. */
    static bool XgetChannel (int corners, const int* x, const int* y, XRole role, bool vertical, int& c) noexcept
    {
        const int n = juce::jlimit (0, XLinkRouter::C_maxCorners, corners);

        // A horizontal channel needs a segment between two bends: four corners.
        if (vertical ? n < (role == XRole::ending ? 2 : 1) : n < 4)
            return false;

        if (role == XRole::ending)
            c = vertical ? x[n - 1] : y[n - 2];
        else
            c = vertical ? x[0] : y[1];

        return true;
    }

    /** A side whose walk looks at no more entries than this is walked at
        each test: cheaper than counting. The model's layout counts a side
        whose points list more wires; the editor's blocks one whose walk
        looked at more points and wires. */
    static constexpr int C_walkedEntries = 16;

    /** Whether a side whose walk looks at entries entries is worth counting. */
    static bool XisWorthCounting (int entries) noexcept     { return entries > C_walkedEntries; }

    //==============================================================================
    /** Adds delta to the count of each channel a path of corners corners
        (x, y) takes in role. */
    void Xcount (int corners, const int* x, const int* y, XRole role, int delta);

    /** Adds delta to the count of channel c, vertical or horizontal. */
    void XcountChannel (bool vertical, int c, int delta);

    /** Whether a counted wire runs in channel c: vertical (an x) or horizontal (a y). */
    bool XisUsed (bool vertical, int c) const
    {
        const auto& count = counts[vertical ? 1 : 0];
        const auto found = count.find (c);
        return found != count.end() && found->second > 0;
    }

    /** Forgets every count, and lets go of the memory they took. */
    void Xclear();

private:
    /** Mixes a channel with a seed drawn once a process: the corners a file
        brings cannot be chosen to pile into one bucket of the counts. */
    struct XChannelHash
    {
        size_t operator() (int c) const noexcept;
    };

    /** [direction: horizontal, vertical]: wires per channel. */
    std::unordered_map<int, int, XChannelHash> counts[2];
};
