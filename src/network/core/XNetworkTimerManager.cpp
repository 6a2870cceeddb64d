#include "XNetworkTimerManager.h"

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>

#include <iostream>
#include <utility>

XNetworkTimerManager* XNetworkTimerManager::C_Singleton = nullptr;
XNetworkTimerManager::XSessionEnd* XNetworkTimerManager::C_sessionEnd = nullptr;
juce::CriticalSection XNetworkTimerManager::C_createLock;
std::atomic<bool> XNetworkTimerManager::C_timerExited { false };

const char* const XNetworkTimerManager::C_restartLine = "***** Detected failed timer, need to restart timer";

namespace
{
    constexpr int C_shutdownStopLimitMs = 2000;
}

//==============================================================================
/** Ends the process's manager with the framework's session. Its tick is a
    framework timer, whose place in the queue belongs to the session's timer
    thread: a manager that outlived the session would never tick in the next
    one, and its restart would take another timer's place out of the queue. */
struct XNetworkTimerManager::XSessionEnd : public juce::DeletedAtShutdown
{
    ~XSessionEnd() override
    {
        XNetworkTimerManager* manager = nullptr;

        {
            const juce::ScopedLock sl (C_createLock);
            std::swap (manager, C_Singleton);
            C_sessionEnd = nullptr;
        }

        delete manager;
    }
};

//==============================================================================
XNetworkTimerManager* XNetworkTimerManager::XgetInstance()
{
    const juce::ScopedLock sl (C_createLock);

    if (C_timerExited)
        return nullptr;

    if (C_Singleton == nullptr)
    {
        C_Singleton = new XNetworkTimerManager (XPeriods {});
        C_Singleton->Xstart();

        // Made after the start, so it is deleted before the framework's timer
        // thread, which the manager's timer leaves in its destructor.
        if (C_sessionEnd == nullptr)
            C_sessionEnd = new XSessionEnd();
    }

    return C_Singleton;
}

XNetworkTimerManager* XNetworkTimerManager::XgetExistingInstance() noexcept
{
    const juce::ScopedLock sl (C_createLock);
    return C_Singleton;
}

void XNetworkTimerManager::XdeleteInstance()
{
    XNetworkTimerManager* manager = nullptr;

    {
        const juce::ScopedLock sl (C_createLock);
        manager = C_Singleton;
    }

    if (manager == nullptr)
        return;

    // The watchdog marks the process's timer as exited when it ends, so no
    // caller can make a new one while this one goes.
    manager->Xshutdown (C_shutdownStopLimitMs);

    {
        const juce::ScopedLock sl (C_createLock);
        C_timerExited = true;
        C_Singleton = nullptr;
    }

    delete manager;
}

//==============================================================================
XNetworkTimerManager::XNetworkTimerManager (XPeriods p)
    : juce::Thread ("XNetworkTimerThrad"), periods (p), watch (std::make_shared<XWatch>())
{
    watch->manager = this;
}

XNetworkTimerManager::~XNetworkTimerManager()
{
    Xshutdown (C_shutdownStopLimitMs);
    stopTimer();

    const juce::ScopedLock sl (watch->lock);
    watch->manager = nullptr;
}

void XNetworkTimerManager::Xstart()
{
    // The silence is counted from the start: a first tick that the message
    // loop cannot deliver yet is no lost timer.
    watch->lastTickMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (periods.tickMs);
    startThread();
}

void XNetworkTimerManager::XstopTimerAsIfLost()
{
    stopTimer();
}

void XNetworkTimerManager::Xshutdown (int stopLimitMs)
{
    listenersHeld = true;
    stopThread (stopLimitMs);
}

//==============================================================================
void XNetworkTimerManager::XaddTimerListener (XNetworkTimerListener* listener)
{
    const juce::ScopedLock sl (listenerLock);

    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XNetworkTimerManager::XremoveTimerListener (XNetworkTimerListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeFirstMatchingValue (listener);
}

void XNetworkTimerManager::XfollowTimer (XNetworkTimerListener* listener, bool listening)
{
    if (auto* timer = XgetExistingInstance())
    {
        if (listening)
            timer->XaddTimerListener (listener);
        else
            timer->XremoveTimerListener (listener);
    }
}

bool XNetworkTimerManager::XhasTimerListener (XNetworkTimerListener* listener) const
{
    const juce::ScopedLock sl (listenerLock);
    return listeners.contains (listener);
}

void XNetworkTimerManager::XtimerTick()
{
    const juce::ScopedLock sl (listenerLock);
    watch->lastTickMs = juce::Time::getMillisecondCounterHiRes();

    if (listenersHeld)
        return;

    // A listener may add or remove listeners, itself included, during its
    // call: the walk goes over the list as the tick found it and skips those
    // removed meanwhile, so none is called twice and none after its removal.
    const auto found = listeners;

    for (int i = found.size(); --i >= 0;)
    {
        auto* listener = found.getUnchecked (i);

        if (listeners.contains (listener))
            listener->XtimerCallback();
    }

    // A listener that took long held the message thread, not the timer: the
    // silence counts from the end of the tick.
    watch->lastTickMs = juce::Time::getMillisecondCounterHiRes();
}

//==============================================================================
void XNetworkTimerManager::run()
{
    XThreadName::XnameCurrentThread();
    listenersHeld = false;

    while (! threadShouldExit() && ! listenersHeld)
    {
        wait (periods.watchdogWaitMs);

        if (threadShouldExit() || listenersHeld)
            break;

        // Measured by the clock, not by counting wake-ups: on a loaded
        // machine this thread may wake late, and then it must not count short.
        const double now = juce::Time::getMillisecondCounterHiRes();
        const double seen = watch->loopSeenMs.load();
        const bool due = now - watch->lastTickMs.load() > periods.countdownMs
                          && (seen <= 0.0 || now - seen > periods.countdownMs);

        if (due && ! watch->probePending.exchange (true))
            xpostProbe();
    }

    stopTimer();
    std::cout << "\n****  XNetworkTimerManager exited\n" << std::flush;
    listenersHeld = true;
}

void XNetworkTimerManager::xpostProbe()
{
    const double postedMs = juce::Time::getMillisecondCounterHiRes();
    auto shared = watch;

    const bool posted = juce::MessageManager::callAsync ([shared, postedMs]
    {
        shared->probePending = false;
        const juce::ScopedLock sl (shared->lock);

        if (shared->manager != nullptr)
            shared->manager->xrestartIfStopped (postedMs);
    });

    if (! posted)
        watch->probePending = false;
}

void XNetworkTimerManager::xrestartIfStopped (double probePostedMs)
{
    // Message thread. Every message posted before the probe has run, the
    // timer's among them: a running timer has ticked since the probe was
    // posted, or less than one period before.
    const double now = juce::Time::getMillisecondCounterHiRes();
    const double lastTick = watch->lastTickMs.load();

    if (listenersHeld || lastTick >= probePostedMs - periods.tickMs)
    {
        watch->loopSeenMs = 0.0;
        return;
    }

    // The loop runs and no tick came. The framework may only now be starting
    // the thread behind its timers, so one sight is not enough: the loop must
    // run a whole countdown more without a tick.
    const double seen = watch->loopSeenMs.load();

    if (seen <= 0.0 || lastTick >= seen)
    {
        watch->loopSeenMs = now;
        return;
    }

    if (now - seen < periods.countdownMs)
        return;

    XLogger::Xlog (XLOG_ERROR, C_restartLine);
    std::cout << "\n" << C_restartLine << "\n" << std::flush;

    watch->loopSeenMs = 0.0;
    watch->lastTickMs = now;
    stopTimer();
    startTimer (periods.tickMs);
}
