#pragma once

#include <proxy/core/XDeviceProxyManager.h>

#include <juce_events/juce_events.h>

//==============================================================================
/** The names of the proxies a manager announced and removed. */
struct XDanteProxyTestAnnouncements : public XProxyListener
{
    void XproxyAddedHandler (XDeviceProxy* proxy) override    { added.add (proxy->XgetDeviceName()); }
    void XproxyRemovedHandler (XDeviceProxy* proxy) override  { removed.add (proxy->XgetDeviceName()); }
    void XproxyUpdatedHandler (XDeviceProxy*) override        {}

    juce::StringArray added, removed;

    /** A fresh manager, with this on both of its lists. */
    XDanteDeviceProxyManager* freshManager()
    {
        XDanteDeviceProxyManager::XdeleteInstance();
        auto* manager = XDanteDeviceProxyManager::XgetInstance();
        manager->XgetAddedProxyListeners().XaddListener (this);
        manager->XgetRemovedProxyListeners().XaddListener (this);
        return manager;
    }
};

/** The action letters of the proxies it follows, delivered on the message
    thread (the test's own). */
struct XDanteProxyTestLetters : public juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override  { letters.add (message); }

    /** Runs the message loop a moment and hands over what arrived. */
    juce::StringArray drain()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        auto taken = letters;
        letters.clear();
        return taken;
    }

    juce::StringArray letters;
};

/** Waits while the message loop (this thread's) runs; whether condition
    came to hold within seconds. */
template <typename Condition>
bool XdanteProxyPumpUntil (Condition condition, double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return true;
}
