#include "XUniqueID.h"

#include <limits>

//==============================================================================
template <typename IdType, typename KeyType, bool recordOwner>
IdType XUniqueID<IdType, KeyType, recordOwner>::XnextID (const void* owner)
{
    const void* const recordedOwner = recordOwner ? owner : nullptr;

    // Which released id comes back first is whatever juce::HashMap's iteration
    // order yields, so the pool must stay a HashMap walked by its Iterator.
    // 0 is never an id; a released 0 stays parked in the pool.
    IdType reused = 0;

    for (typename juce::HashMap<KeyType, IdType>::Iterator it (freeIDs); it.next();)
    {
        if (it.getValue() != 0)
        {
            reused = it.getValue();
            break;
        }
    }

    if (reused != 0)
    {
        freeIDs.remove (static_cast<KeyType> (reused));
        usedIDs.set (static_cast<KeyType> (reused), recordedOwner);

        if (lastID < reused)
            lastID = reused;

        return reused;
    }

    // The search starts at lastID itself and never wraps: top - 1 is the largest
    // id ever handed out, and the callers take 0 as "none left".
    constexpr IdType top = std::numeric_limits<IdType>::max();
    IdType candidate = lastID;

    if (candidate == top)
        return 0;

    while (usedIDs.contains (static_cast<KeyType> (candidate)))
        if (++candidate == top)
            return 0;

    usedIDs.set (static_cast<KeyType> (candidate), recordedOwner);
    lastID = candidate;
    return candidate;
}

template <typename IdType, typename KeyType, bool recordOwner>
void XUniqueID<IdType, KeyType, recordOwner>::XreleaseID (IdType id)
{
    const auto key = static_cast<KeyType> (id);
    usedIDs.remove (key);

    // The pool is not checked against what was handed out, but it holds an id
    // at most once, so a double release cannot give one id to two owners.
    if (! freeIDs.contains (key))
        freeIDs.set (key, id);
}

template class XUniqueID<juce::uint32, int, true>;
template class XUniqueID<juce::uint64, juce::int64, false>;
