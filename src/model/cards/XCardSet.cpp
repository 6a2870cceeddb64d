/*
 * Counts the points a set of cards would give without building any; the rebuild uses the same
 * per-card rule.
 */
#include "XCardSet.h"

#include <model/connectivity/KavrelConnectivityTypes.h>

juce::uint32 XCardSet::XpointsOf (const Entry& entry, int kind, int direction)
{
    if (entry.card == nullptr)
        return 0;

    const int cardCount = juce::jmax (0, entry.card->XgetCount (kind, direction));
    // The request caps each kind and direction separately, not the card's sum: a count of 8 gives
    // 4 when 4 are requested, but 8 for 0 or 16.
    return entry.requested != 0 && entry.requested < (juce::uint32) cardCount ? entry.requested
                                                                              : (juce::uint32) cardCount;
}

void XCardSet::XcountPoints (juce::int64& inputs, juce::int64& outputs) const
{
    inputs = 0;
    outputs = 0;

    for (const auto& entry : entries)
    {
        for (int k = 0; k < XDeviceIOCard::C_numCardIOTypes; ++k)
        {
            inputs += XpointsOf (entry, k, XIO_INPUT) + (juce::int64) XpointsOf (entry, k, XIO_INOUT);
            outputs += XpointsOf (entry, k, XIO_OUTPUT);
        }
    }
}
