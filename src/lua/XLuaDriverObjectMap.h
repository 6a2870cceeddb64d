#pragma once

#include "XLuaDriverEvent.h"
#include "XLuaDriverEventQueue.h"

#include <base/parameters/XUniqueID.h>

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <utility>

/** Writes one text to a Lua driver's console. */
using XLuaDriverConsoleLog = std::function<void (const juce::String&)>;

//==============================================================================
/**
    The objects of one kind a Lua driver opened (its TCP servers, say), each
    under an id from the kind's own pool, and each an open source of events
    on the driver's queue while it is in the map. The map holds at most its
    capacity: every object is a socket or a thread, and a driver that opens
    thousands holds the machine's descriptors and makes its own stop slow.

    The map owns its objects: closing one takes it out of the map and off the
    queue (nothing of it is queued any more, and nothing queued of it stays)
    before the end function stops and deletes it.

    The driver's thread, or with that thread ended.
*/
template <typename Object>
class XLuaDriverObjectMap
{
public:
    /** Stops and deletes an object that has left the map. */
    using XEnd = std::function<void (Object*)>;

    /** endObject ends each object; beginEnd, when given, is called on every
        object XcloseAll closes before any of them is ended, and must not wait
        (it asks each to stop, so that their stops overlap). */
    XLuaDriverObjectMap (XLuaDriverSource kind, int maxObjects, XLuaDriverEventQueue& driverQueue, XLuaDriverConsoleLog consoleLog,
                         XEnd endObject, XEnd beginEnd = {})
        : source (kind), capacity (maxObjects), queue (driverQueue), log (std::move (consoleLog)), end (std::move (endObject)),
          beginEnding (std::move (beginEnd))
    {
    }

    /** True, after writing tooMany followed by the capacity to the console,
        when the map holds its capacity and no object may be added. */
    bool XrefuseWhenFull (const char* tooMany)
    {
        if (map.size() < capacity)
            return false;

        log (tooMany + juce::String (capacity));
        return true;
    }

    /** The object under id, or null after writing notFound or, for an entry
        without an object (which is removed), empty, each followed by the id,
        to the console. */
    Object* Xfind (int id, const char* notFound, const char* empty)
    {
        if (! map.contains (id))
        {
            log (notFound + juce::String (id));
            return nullptr;
        }

        auto* object = map[id];

        if (object == nullptr)
        {
            log (empty + juce::String (id));
            map.remove (id);
        }

        return object;
    }

    /** Enters object, new and not started, under an id drawn from the pool
        and opens it as a source of events; the id. The map is not full
        (XrefuseWhenFull). */
    int Xadd (std::unique_ptr<Object> object)
    {
        const int id = (int) ids.XnextID (object.get());
        auto* added = object.release();
        map.set (id, added);
        queue.XopenSource (source, id, added);
        return id;
    }

    /** Xfind, then Xclose when found; true when it was. */
    bool XfindAndClose (int id, const char* notFound, const char* empty)
    {
        if (Xfind (id, notFound, empty) == nullptr)
            return false;

        Xclose (id);
        return true;
    }

    /** Takes the object under id out of the map (its id back to the pool,
        nothing of it queued any more) and ends it. */
    void Xclose (int id)
    {
        auto* object = map[id];
        queue.XcloseSource (source, id);
        map.remove (id);
        ids.XreleaseID ((juce::uint32) id);

        if (object != nullptr)
            end (object);
    }

    /** Closes every object. */
    void XcloseAll()
    {
        juce::Array<int> keys;

        for (typename juce::HashMap<int, Object*>::Iterator i (map); i.next();)
        {
            keys.add (i.getKey());

            if (beginEnding && i.getValue() != nullptr)
                beginEnding (i.getValue());
        }

        for (int id : keys)
            Xclose (id);
    }

private:
    const XLuaDriverSource source;
    const int capacity;
    XLuaDriverEventQueue& queue;
    const XLuaDriverConsoleLog log;
    const XEnd end;
    const XEnd beginEnding;
    XUnique32BitID ids;
    juce::HashMap<int, Object*> map { 101 };

    JUCE_DECLARE_NON_COPYABLE (XLuaDriverObjectMap)
};
