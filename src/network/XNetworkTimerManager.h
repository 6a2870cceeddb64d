#pragma once

#include <base/core/XListenerList.h>
#include <base/core/XSingletonHolder.h>

//==============================================================================
/** Called once a second by the network timer manager, on the message thread. */
class XNetworkTimerListener
{
public:
    virtual ~XNetworkTimerListener() = default;
    virtual void XtimerCallback() = 0;
};

//==============================================================================
/**
    The once-a-second tick of the network layer. Created on first use, which
    starts its 1000 ms timer; every registered listener's XtimerCallback runs
    at each tick, first added first.

    The watchdog thread that guards the network clients is not part of this
    build: no client exists for it to watch.

    Message thread.
*/
class XNetworkTimerManager : private juce::Timer
{
public:
    static XNetworkTimerManager* XgetInstance();
    static XNetworkTimerManager* XgetExistingInstance() noexcept;
    static void XdeleteInstance();

    /** Appends listener unless already registered; not owned. */
    void XaddTimerListener (XNetworkTimerListener* listener)    { listeners.XaddListener (listener); }
    void XremoveTimerListener (XNetworkTimerListener* listener) { listeners.XremoveListener (listener); }
    bool XhasTimerListener (XNetworkTimerListener* listener) const { return listeners.XcontainsListener (listener); }

    /** One tick: every listener's XtimerCallback in order. */
    void XtimerTick();

    ~XNetworkTimerManager() override;

private:
    friend class XSingletonHolder<XNetworkTimerManager>;
    XNetworkTimerManager();
    void timerCallback() override { XtimerTick(); }

    XListenerList<XNetworkTimerListener> listeners;
};
