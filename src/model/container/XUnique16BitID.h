#pragma once

#include <base/core/XBaseObject.h>

#include <set>
#include <unordered_map>

//==============================================================================
/**
    The component ids of one container: 16-bit numbers from a first id (1
    unless the container keeps lower ones for objects of its own) up to 65534,
    each held by at most one child. 0 means no id; 65535 is never issued.

    A new child takes the lowest released id first; without one the search goes
    upward from the highest id issued so far, that id included, so ids read
    from a file below the highest are only reused once released. When 65534 is
    reached with nothing free the pool is exhausted and gives 0.

    Part of its container, not an object of its own. Message thread only.
*/
class XUnique16BitID
{
public:
    explicit XUnique16BitID (uint16_t firstID = 1) noexcept : first (firstID), highest (firstID) {}

    /** Enters the id a child already carries. False, and nothing changed, when
        another owner holds it; true when it is now (or was already) owner's. */
    bool XregisterID (uint16_t id, const XBaseObject* owner);

    /** A free id entered for owner, or 0 when the pool is exhausted. */
    uint16_t XnextID (const XBaseObject* owner);

    /** Frees id when owner holds it; an id held by another owner stays. */
    void XreleaseID (uint16_t id, const XBaseObject* owner);

    /** The owner of id, or null. */
    const XBaseObject* XgetOwner (uint16_t id) const;

    /** Forgets every id; the search starts at the first id again. */
    void Xreset();

    /** Sets the first id to issue and resets the pool. */
    void XsetFirstID (uint16_t firstID);

    uint16_t XgetHighestID() const noexcept     { return highest; }
    uint16_t XgetFirstID() const noexcept       { return first; }

    static constexpr uint16_t C_noID = 0;
    static constexpr uint16_t C_beyondLastID = 65535;

private:
    uint16_t first;
    uint16_t highest;
    std::unordered_map<uint16_t, const XBaseObject*> used;
    std::set<uint16_t> released;

    JUCE_DECLARE_NON_COPYABLE (XUnique16BitID)
};
