#pragma once

#include <juce_core/juce_core.h>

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
