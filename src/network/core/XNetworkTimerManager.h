#pragma once

#include "XNetworkListeners.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

//==============================================================================
/**
    The once-a-second tick of the network layer, with a watchdog that restarts
    the tick when it stops arriving.

    Every periodic chore of the transport runs on the tick: idle pooled and
    server connections close, refused hosts count down their back-off, proxies
    count down their online time. The tick is a framework timer, so each
    XtimerCallback runs on the message thread, with the listener lock held, the
    last registered listener first.

    The watchdog thread ("XNetworkTimerThrad") wakes once per wait period and
    looks at the time of the last tick. A silence longer than the countdown
    has two causes: the timer stopped, or the message thread is busy (the
    start-up before its first tick, a long task, a loaded machine), where a
    new timer would not tick either. The watchdog then posts probes to the
    message thread; messages run in the order they were posted, so when a
    probe runs, a timer that still runs has had its tick delivered. Only when
    the probes find the message loop running for a whole countdown without a
    tick is the timer restarted, on the message thread, and the restart
    logged. Until the watchdog runs, and again after it has ended, ticks call
    no listener.

    The application makes the one instance through XgetInstance at start-up and
    removes it with XdeleteInstance at shut-down; after that XgetInstance
    answers null for the rest of the run, and every caller skips its
    registration then. Listeners remove themselves before they are destroyed.
    A manager still running when the framework shuts down ends with it, and
    the next framework session (a test program runs several) makes a new one.
*/
class XNetworkTimerManager : private juce::Timer,
                             private juce::Thread
{
public:
    /** The periods of tick and watchdog, in milliseconds. */
    struct XPeriods
    {
        int tickMs = 1000;          ///< the timer's period
        int watchdogWaitMs = 1000;  ///< the time between two looks of the watchdog
        int countdownMs = 4000;     ///< the silence after a tick that makes the watchdog look closer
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

    /** Adds listener to the running timer when listening, removes it
        otherwise; nothing when no timer runs. */
    static void XfollowTimer (XNetworkTimerListener* listener, bool listening);

    /** One tick: resets the watchdog's countdown and, unless the listeners are
        held, calls every listener from the last registered to the first. A
        listener may add or remove listeners, itself included; none is called
        twice. The timer calls it on the message thread. */
    void XtimerTick();

    /** True while ticks call no listener: before the watchdog runs and after it
        has ended. */
    bool XareListenersHeld() const noexcept { return listenersHeld.load(); }

    /** Stops the timer and nothing else, as a timer that is lost would stop:
        the watchdog is left to find it. For tests of the watchdog. */
    void XstopTimerAsIfLost();

    /** What the watchdog logs, at level ERROR, each time it restarts the timer. */
    static const char* const C_restartLine;

private:
    /** What the watchdog and its probes share; a probe may run after the
        manager is gone, and then finds it null. */
    struct XWatch
    {
        std::atomic<double> lastTickMs { 0.0 };     ///< the high-resolution counter at the last tick
        std::atomic<double> loopSeenMs { 0.0 };     ///< when a probe found the loop running without ticks; 0: none
        std::atomic<bool> probePending { false };
        juce::CriticalSection lock;                 ///< guards manager against its deletion
        XNetworkTimerManager* manager = nullptr;
    };

    struct XSessionEnd;

    void timerCallback() override  { XtimerTick(); }
    void run() override;
    void xpostProbe();
    void xrestartIfStopped (double probePostedMs);

    const XPeriods periods;

    juce::CriticalSection listenerLock;
    juce::Array<XNetworkTimerListener*> listeners;
    std::atomic<bool> listenersHeld { true };
    std::shared_ptr<XWatch> watch;

    static XNetworkTimerManager* C_Singleton;
    static XSessionEnd* C_sessionEnd;   ///< the framework deletes it at its shut-down
    static juce::CriticalSection C_createLock;
    static std::atomic<bool> C_timerExited;

    JUCE_DECLARE_NON_COPYABLE (XNetworkTimerManager)
};
