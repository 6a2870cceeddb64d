#pragma once

#include "XNetworkListeners.h"

#include <juce_events/juce_events.h>

#include <atomic>

//==============================================================================
/**
    The once-a-second tick of the network layer, with a watchdog that restarts
    the tick when it stops arriving.

    Every periodic chore of the transport runs on the tick: idle pooled and
    server connections close, refused hosts count down their back-off, proxies
    count down their online time. The tick is a framework timer, so each
    XtimerCallback runs on the message thread, with the listener lock held, the
    last registered listener first.

    The watchdog thread ("XNetworkTimerThrad") counts a countdown down by one
    wait period per wake-up; every tick sets it back. When it runs out (the
    fifth wake-up after the last tick with the default periods) the timer is
    restarted and the restart is logged. Until the watchdog runs, and again
    after it has ended, ticks call no listener.

    The application makes the one instance through XgetInstance at start-up and
    removes it with XdeleteInstance at shut-down; after that XgetInstance
    answers null for the rest of the run, and every caller skips its
    registration then. Listeners remove themselves before they are destroyed.
*/
class XNetworkTimerManager : private juce::Timer,
                             private juce::Thread
{
public:
    /** The periods of tick and watchdog, in milliseconds. */
    struct XPeriods
    {
        int tickMs = 1000;          ///< the timer's period
        int watchdogWaitMs = 1000;  ///< one watchdog wake-up; the countdown's step
        int countdownMs = 4000;     ///< what each tick sets the countdown to
    };

    //==============================================================================
    /** The process's manager, made and started on first use; null once the
        shut-down has ended it. Any thread. */
    static XNetworkTimerManager* XgetInstance();

    /** The process's manager or null; never makes it. */
    static XNetworkTimerManager* XgetExistingInstance() noexcept;

    /** The shut-down: holds the listeners, stops the watchdog (2000 ms limit)
        and deletes the manager. Later XgetInstance calls answer null. Message
        thread, after every network object has left the tick. */
    static void XdeleteInstance();

    /** True once the process's manager has ended; never cleared. */
    static bool XhasExited() noexcept  { return C_timerExited.load(); }

    //==============================================================================
    /** A manager of its own, not started; XgetInstance makes the process's one
        with the default periods. */
    explicit XNetworkTimerManager (XPeriods periods);
    ~XNetworkTimerManager() override;

    /** Starts the timer and the watchdog. */
    void Xstart();

    /** Holds the listeners and ends the watchdog within stopLimitMs. */
    void Xshutdown (int stopLimitMs);

    //==============================================================================
    /** Appends listener (not owned) unless it is null or already listed. Any
        thread; waits while a tick runs on another thread. */
    void XaddTimerListener (XNetworkTimerListener* listener);

    /** Removes the first entry equal to listener, if any. May be called from
        inside a tick. */
    void XremoveTimerListener (XNetworkTimerListener* listener);

    bool XhasTimerListener (XNetworkTimerListener* listener) const;

    /** One tick: resets the watchdog's countdown and, unless the listeners are
        held, calls every listener from the last registered to the first. A
        listener may add or remove listeners, itself included; none is called
        twice. The timer calls it on the message thread. */
    void XtimerTick();

    /** True while ticks call no listener: before the watchdog runs and after it
        has ended. */
    bool XareListenersHeld() const noexcept { return listenersHeld.load(); }

    /** What the watchdog logs, at level ERROR, each time it restarts the timer. */
    static const char* const C_restartLine;

private:
    void timerCallback() override  { XtimerTick(); }
    void run() override;

    const XPeriods periods;

    juce::CriticalSection listenerLock;
    juce::Array<XNetworkTimerListener*> listeners;
    std::atomic<bool> listenersHeld { true };
    std::atomic<int> countdown { 0 };

    static XNetworkTimerManager* C_Singleton;
    static juce::CriticalSection C_createLock;
    static std::atomic<bool> C_timerExited;

    JUCE_DECLARE_NON_COPYABLE (XNetworkTimerManager)
};
