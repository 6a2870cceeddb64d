#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    A pool of unsigned ids unique within one owner: fresh ids count up from a
    start value, released ids are handed out again first. 0 means that no id
    could be obtained.

    Not thread-safe: owners used from several threads hold their own lock.
    @see XUnique32BitID, XUnique64BitID
*/
template <typename IdType, typename KeyType, bool recordOwner>
class XUniqueID
{
public:
    explicit XUniqueID (IdType firstID = 1) : lastID (firstID) {}

    /** The next id, recorded as used by owner; 0 when none is left. */
    IdType XnextID (const void* owner);

    /** Gives id back; it is handed out again by a later XnextID. */
    void XreleaseID (IdType id);

    /** Where the search for a fresh id starts. */
    IdType XgetLastID() const noexcept     { return lastID; }
    void XsetLastID (IdType id) noexcept   { lastID = id; }

private:
    juce::HashMap<KeyType, const void*> usedIDs;
    juce::HashMap<KeyType, IdType> freeIDs;
    IdType lastID;

    JUCE_DECLARE_NON_COPYABLE (XUniqueID)
};

/** Connection handles of network endpoints and the child ids of containers. */
class XUnique32BitID : public XUniqueID<juce::uint32, int, true>
{
public:
    using XUniqueID::XUniqueID;
};

/** Provisional ids of Dante devices seen before their hardware address; the
    owners start it at 2^48. The owner is not recorded. */
class XUnique64BitID : public XUniqueID<juce::uint64, juce::int64, false>
{
public:
    using XUniqueID::XUniqueID;
};
