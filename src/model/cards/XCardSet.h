#pragma once

#include "XDeviceIOCard.h"

#include <array>

//==============================================================================
/**
    The cards of a card-based device in the order its points are built from
    them, each with the number of points asked of it: the master card, the
    Dante, network-logic and network-control option cards, then slots 1 to 24.
    A change is checked against the point limits by counting a set that holds
    the changed card in its place before anything is changed.

    Holds pointers only; the cards belong to the device (or to the caller for a
    card still to be installed).
*/
struct XCardSet
{
    enum : size_t { C_master = 0, C_dante, C_networkLogic, C_networkControl, C_firstSlot, C_numEntries = C_firstSlot + 24 };

    struct Entry
    {
        XDeviceIOCard* card = nullptr;     ///< null: no card there
        juce::uint32 requested = 0;        ///< 0 or 0xFFFFFFFF: every point the card has
        int cardSlot = -1;                 ///< 1 to 24 for slot cards
    };

    /** The points entry gives of kind in direction: the card's count, or the
        requested number when that is smaller and not 0. */
    static juce::uint32 XpointsOf (const Entry& entry, int kind, int direction);

    /** The inputs (in-out points included) and outputs a rebuild makes. */
    void XcountPoints (juce::int64& inputs, juce::int64& outputs) const;

    std::array<Entry, C_numEntries> entries {};
};
