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
