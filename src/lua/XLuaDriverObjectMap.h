#pragma once

#include "XLuaDriverEvent.h"
#include "XLuaDriverEventQueue.h"
#include "XLuaDriverResources.h"

#include <base/parameters/XUniqueID.h>

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>

//==============================================================================
/**
    The objects of one kind a Lua driver opened (its TCP servers, say), each
    under an id from the kind's own pool, and each an open source of events
    on the driver's queue while it is in the map. The map holds at most its
    capacity: every object is a socket or a thread, and a driver that opens
    thousands holds the machine's descriptors and makes its own stop slow.
    Every object also holds its kind's cost from the driver's share of the
    resources of all drivers (XLuaDriverResources), taken before it is made
    (XtakeRoom) and given back once it has been ended.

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
        object XbeginCloseAll or XcloseAll closes before any of them is ended,
        and must not wait (it asks each to stop, so that their stops overlap).
        setup names the host function that opens the objects, noun the
        objects in the plural, for the console texts of refusals. */
    XLuaDriverObjectMap (XLuaDriverSource kind, int maxObjects, XLuaDriverEventQueue& driverQueue, XLuaDriverConsoleLog consoleLog,
                         XLuaDriverResources& allDrivers, const char* setup, const char* noun, XEnd endObject,
                         XEnd beginEnd = {})
        : source (kind), capacity (maxObjects), queue (driverQueue), log (std::move (consoleLog)), resources (allDrivers),
          setupFunction (setup), tooMany (juce::String (setup) + ": Error too many " + noun + ", at most : "),
          end (std::move (endObject)), beginEnding (std::move (beginEnd))
    {
    }

    /** The room for one more object: the hold of its kind's cost. Empty,
        after a console text, when the map holds its capacity ("<setup>:
        Error too many <noun>, at most : " and the capacity) or all drivers
        together hold what they may (XLuaDriverResources::Xtake). */
    XLuaDriverResources::XHold XtakeRoom()
    {
        if (map.size() >= capacity)
        {
            log (tooMany + juce::String (capacity));
            return {};
        }

        return resources.Xtake (XLuaDriverResources::XcostOf (source), setupFunction, log);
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
            rooms.erase (id);
        }

        return object;
    }

    /** Enters object, new and not started, with the room XtakeRoom gave it,
        under an id drawn from the pool and opens it as a source of events;
        the id. */
    int Xadd (std::unique_ptr<Object> object, XLuaDriverResources::XHold room)
    {
        jassert (room.XisHeld());   // every object takes its room first
        const int id = (int) ids.XnextID (object.get());
        auto* added = object.release();
        map.set (id, added);
        rooms[id] = std::move (room);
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

        // Given back only now that what it counted is gone.
        rooms.erase (id);
    }

    /** Asks every object to stop (beginEnd), without waiting for any: an
        owner that closes many maps, of many drivers, asks all of them first,
        so that all their stops overlap, then closes each. */
    void XbeginCloseAll()
    {
        if (! beginEnding)
            return;

        for (typename juce::HashMap<int, Object*>::Iterator i (map); i.next();)
            if (i.getValue() != nullptr)
                beginEnding (i.getValue());
    }

    /** Closes every object. */
    void XcloseAll()
    {
        XbeginCloseAll();
        juce::Array<int> keys;

        for (typename juce::HashMap<int, Object*>::Iterator i (map); i.next();)
            keys.add (i.getKey());

        for (int id : keys)
            Xclose (id);
    }

private:
    const XLuaDriverSource source;
    const int capacity;
    XLuaDriverEventQueue& queue;
    const XLuaDriverConsoleLog log;
    XLuaDriverResources& resources;
    const juce::String setupFunction;
    const juce::String tooMany;
    const XEnd end;
    const XEnd beginEnding;
    XUnique32BitID ids;
    juce::HashMap<int, Object*> map { 101 };
    std::map<int, XLuaDriverResources::XHold> rooms;

    JUCE_DECLARE_NON_COPYABLE (XLuaDriverObjectMap)
};
