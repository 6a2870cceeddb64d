/*
 * Hands out 16-bit ids and remembers which owner holds each one. An id moves from used to released
 * and back, while highest marks where the upward search begins and falls only on a reset.
 */
#include "XUnique16BitID.h"

bool XUnique16BitID::XregisterID (uint16_t id, const XBaseObject* owner)
{
    if (id == C_noID)
        return false;

    // Registering the same id again for the same owner succeeds and changes nothing.
    if (const auto found = used.find (id); found != used.end())
        return found->second == owner;

    used.emplace (id, owner);
    released.erase (id);

    // Later searches start here: after registering 40 in a new pool, the next id is 41.
    if (id > highest)
        highest = id;

    return true;
}

uint16_t XUnique16BitID::XnextID (const XBaseObject* owner)
{
    // A released id is reused before a new one is issued.
    while (! released.empty())
    {
        // The set is sorted, so after releasing 5 and 3 the next ids are 3 and then 5.
        const auto id = *released.begin();
        released.erase (released.begin());

        if (id == C_noID || used.count (id) != 0)
            continue;

        used.emplace (id, owner);

        if (id > highest)
            highest = id;

        return id;
    }

    for (uint32_t candidate = highest; candidate < C_beyondLastID; ++candidate)
    {
        const auto id = (uint16_t) candidate;

        if (id == C_noID || used.count (id) != 0)
            continue;

        used.emplace (id, owner);
        highest = id;
        return id;
    }

    return C_noID;
}

void XUnique16BitID::XreleaseID (uint16_t id, const XBaseObject* owner)
{
    const auto found = used.find (id);

    if (found == used.end() || found->second != owner)
        return;

    used.erase (found);
    released.insert (id);
}

const XBaseObject* XUnique16BitID::XgetOwner (uint16_t id) const
{
    const auto found = used.find (id);
    return found != used.end() ? found->second : nullptr;
}

void XUnique16BitID::Xreset()
{
    used.clear();
    released.clear();
    highest = first;
}

void XUnique16BitID::XsetFirstID (uint16_t firstID)
{
    // Has to be set before the reset, which copies it into highest.
    first = firstID;
    Xreset();
}
