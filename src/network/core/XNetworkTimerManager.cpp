#include "XNetworkTimerManager.h"

#include <base/core/XLogger.h>

#include <iostream>

XNetworkTimerManager* XNetworkTimerManager::C_Singleton = nullptr;
juce::CriticalSection XNetworkTimerManager::C_createLock;
std::atomic<bool> XNetworkTimerManager::C_timerExited { false };

const char* const XNetworkTimerManager::C_restartLine = "***** Detected failed timer, need to restart timer";

namespace
{
    constexpr int C_shutdownStopLimitMs = 2000;
}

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
    : juce::Thread ("XNetworkTimerThrad"), periods (p)
{
}

XNetworkTimerManager::~XNetworkTimerManager()
{
    Xshutdown (C_shutdownStopLimitMs);
    stopTimer();
}

void XNetworkTimerManager::Xstart()
{
    startTimer (periods.tickMs);
    startThread();
    countdown = periods.countdownMs;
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

bool XNetworkTimerManager::XhasTimerListener (XNetworkTimerListener* listener) const
{
    const juce::ScopedLock sl (listenerLock);
    return listeners.contains (listener);
}

void XNetworkTimerManager::XtimerTick()
{
    const juce::ScopedLock sl (listenerLock);
    countdown = periods.countdownMs;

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
}

//==============================================================================
void XNetworkTimerManager::run()
{
    listenersHeld = false;

    while (! threadShouldExit() && ! listenersHeld)
    {
        wait (periods.watchdogWaitMs);

        if (threadShouldExit() || listenersHeld)
            break;

        const int left = countdown.fetch_sub (periods.watchdogWaitMs);

        if (left < periods.watchdogWaitMs && ! listenersHeld)
        {
            XLogger::Xlog (XLOG_ERROR, C_restartLine);
            std::cout << "\n" << C_restartLine << "\n" << std::flush;

            stopTimer();
            startTimer (periods.tickMs);
            countdown = periods.countdownMs;
        }
    }

    stopTimer();
    std::cout << "\n****  XNetworkTimerManager exited\n" << std::flush;
    listenersHeld = true;
}
