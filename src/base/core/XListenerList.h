#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    A notifier's list of listeners: raw pointers in the order they were added,
    none owned. Adding a pointer already listed (or null) changes nothing.

    Guarded by its own lock, because the service threads walk the lists while
    the message thread adds to them.
*/
template <typename ListenerType>
class XListenerList
{
public:
    /** Appends listener unless it is null or already listed. */
    void XaddListener (ListenerType* listener)
    {
        const juce::ScopedLock sl (lock);

        if (listener != nullptr)
            listeners.addIfNotAlreadyThere (listener);
    }

    void XremoveListener (ListenerType* listener)
    {
        const juce::ScopedLock sl (lock);
        listeners.removeFirstMatchingValue (listener);
    }

    /** Empties the list, so a thread still running tells nobody. */
    void XremoveAllListeners()
    {
        const juce::ScopedLock sl (lock);
        listeners.clear();
    }

    /** A copy of the list, first added first. */
    juce::Array<ListenerType*> XgetListeners() const
    {
        const juce::ScopedLock sl (lock);
        return listeners;
    }

    bool XcontainsListener (ListenerType* listener) const
    {
        const juce::ScopedLock sl (lock);
        return listeners.contains (listener);
    }

private:
    juce::CriticalSection lock;
    juce::Array<ListenerType*> listeners;
};

//==============================================================================
/**
    Appends listener to a plain array of listeners unless it is null or already
    listed, as the notifiers without a lock of their own keep them.
*/
template <typename ArrayType, typename Listener>
void XaddListenerOnce (ArrayType& listeners, Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

//==============================================================================
/**
    Calls call (listener) for every entry of listeners, the last added first. A
    listener may remove itself or others during its call: the position is
    clamped to the list's length before each call, so no entry is called twice
    and none past the end.
*/
template <typename ListenerType, typename Call>
void XcallListenersLastFirst (const juce::Array<ListenerType*>& listeners, Call&& call)
{
    for (int i = listeners.size() - 1; i >= 0; --i)
    {
        i = juce::jmin (i, listeners.size() - 1);

        if (i < 0)
            break;

        call (*listeners.getUnchecked (i));
    }
}
