/*
 * Keeps the listeners and a record of which thread is inside a call to which listener, both
 * guarded by one mutex. XcallEach enters a record, makes the call with the mutex unlocked and
 * takes the record out again; Xremove unlists the listener first, then waits until no other thread
 * has a record for it.
 */
#include "XLuaListenerList.h"

#include <algorithm>

void XLuaListenerList::Xadd (XLuaDeviceDriverListener* listener)
{
    const std::lock_guard<std::mutex> lock (mutex);

    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XLuaListenerList::Xremove (XLuaDeviceDriverListener* listener)
{
    std::unique_lock<std::mutex> lock (mutex);
    listeners.removeFirstMatchingValue (listener);
    // Entries of the calling thread do not count, so a listener that removes itself from inside
    // its own call does not wait for itself.
    callEnded.wait (lock, [this, listener] { return ! xisInCallElsewhere (listener); });
}

juce::Array<XLuaDeviceDriverListener*> XLuaListenerList::XgetListeners() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return listeners;
}

void XLuaListenerList::XcallEach (const std::function<void (XLuaDeviceDriverListener&)>& call)
{
    std::unique_lock<std::mutex> lock (mutex);
    const auto all = listeners;
    const auto self = std::this_thread::get_id();

    for (int i = all.size(); --i >= 0;)
    {
        auto* listener = all.getUnchecked (i);

        if (! listeners.contains (listener))
            continue;

        // Recorded before the mutex is let go; otherwise Xremove could return between the check
        // above and the call.
        const auto entry = std::make_pair (listener, self);
        inCall.push_back (entry);
        lock.unlock();
        call (*listener);
        lock.lock();
        inCall.erase (std::find (inCall.begin(), inCall.end(), entry));
        callEnded.notify_all();
    }
}

bool XLuaListenerList::xisInCallElsewhere (XLuaDeviceDriverListener* listener) const
{
    const auto self = std::this_thread::get_id();
    return std::any_of (inCall.begin(), inCall.end(),
                        [listener, self] (const auto& entry) { return entry.first == listener && entry.second != self; });
}
