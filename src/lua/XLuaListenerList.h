#pragma once

#include "XLuaDeviceDriverListener.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

//==============================================================================
/**
    The listeners of a Lua driver or of the driver manager: raw pointers, none
    owned, called the last added first.

    A listener removed is not called once Xremove returns; to keep that
    promise, the removal waits only for a call into that same listener on
    another thread. A driver's thread stuck inside one listener therefore
    holds up the removal of that one alone, never the editor or the manager
    taking their own listeners away.

    Any thread.
*/
class XLuaListenerList
{
public:
    /** Appends listener unless it is null or already listed. */
    void Xadd (XLuaDeviceDriverListener* listener);

    /** Takes listener out; returns once no other thread is inside a call to it.
        A listener may remove itself, or another, from inside its own call. */
    void Xremove (XLuaDeviceDriverListener* listener);

    /** A copy of the list, first added first. */
    juce::Array<XLuaDeviceDriverListener*> XgetListeners() const;

    /** Calls call on every listener, the last added first; one removed
        meanwhile is skipped. */
    void XcallEach (const std::function<void (XLuaDeviceDriverListener&)>& call);

private:
    bool xisInCallElsewhere (XLuaDeviceDriverListener* listener) const;

    mutable std::mutex mutex;
    std::condition_variable callEnded;
    juce::Array<XLuaDeviceDriverListener*> listeners;
    std::vector<std::pair<XLuaDeviceDriverListener*, std::thread::id>> inCall;
};
