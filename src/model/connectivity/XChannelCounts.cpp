#include "XChannelCounts.h"

void XChannelCounts::Xcount (int corners, const int* x, const int* y, XRole role, int delta)
{
    for (const bool vertical : { false, true })
        if (int c = 0; XgetChannel (corners, x, y, role, vertical, c))
            XcountChannel (vertical, c, delta);
}

void XChannelCounts::XcountChannel (bool vertical, int c, int delta)
{
    // A channel whose count falls to 0 keeps its entry: a rerouted wire
    // takes one away and gives one back, mostly to the same.
    counts[vertical ? 1 : 0][c] += delta;
}

void XChannelCounts::Xclear()
{
    // The buckets go too: a fan's counts are large, and a batch's go with
    // it. Counts never filled cost nothing: most of a design's sides.
    for (auto& direction : counts)
        if (! direction.empty() || direction.bucket_count() > 1)
            direction = {};
}

size_t XChannelCounts::XChannelHash::operator() (int c) const noexcept
{
    static const juce::uint64 seed = (juce::uint64) juce::Random::getSystemRandom().nextInt64();

    // One multiply by an odd constant spreads the seeded channel over the
    // high bits, which the bucket's remainder then takes in.
    const auto x = ((juce::uint64) (juce::uint32) c ^ seed) * 0x9e3779b97f4a7c15ull;
    return (size_t) (x ^ (x >> 32));
}
