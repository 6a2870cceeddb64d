#pragma once

#include <juce_core/juce_core.h>

#include "XNetworkTimerManager.h"

//==============================================================================
/**
    The stop of a TCP client's connection threads: asks the thread of every
    connection that current() lists to stop, waiting up to stopLimitMs each,
    and while any did not stop or inUse() says one is still held, pauses
    pauseMs and asks again.

    Call it without the client's lock: a reader may be inside a listener that
    sends through the client. current() and inUse() take it themselves.
*/
template <typename Current, typename InUse>
void XstopConnectionThreads (Current&& current, InUse&& inUse, int stopLimitMs, int pauseMs)
{
    for (;;)
    {
        const auto connections = current();
        bool allStopped = true;

        for (auto* connection : connections)
            allStopped = connection->stopThread (stopLimitMs) && allStopped;

        if (allStopped && ! inUse())
            return;

        juce::Thread::sleep (pauseMs);
    }
}

//==============================================================================
/**
    The start of a client's stop: listener leaves the network tick, then
    running is lowered under lock, so that no tick or request starts new work
    while the connections are stopped.
*/
template <typename RunningFlag>   // bool, or an atomic one that is changed under lock
void XleaveTickAndHalt (XNetworkTimerListener* listener, const juce::CriticalSection& lock, RunningFlag& running)
{
    if (auto* timer = XNetworkTimerManager::XgetExistingInstance())
        timer->XremoveTimerListener (listener);

    const juce::ScopedLock sl (lock);
    running = false;
}
