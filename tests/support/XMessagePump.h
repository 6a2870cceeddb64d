#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

//==============================================================================
/*
    Running the message loop "for a while" and hoping the awaited message came
    in that time fails on a loaded machine: a timer thread or a test program
    that gets no processor for 100 ms makes any fixed wait too short. These
    wait for the thing itself, bounded by a deadline far beyond any normal run.
    Message thread only.
*/

/** The longest a test waits for a message it expects; only a fault uses it up. */
constexpr int C_XmessageWaitLimitMs = 20000;

/** Runs the message loop until condition holds or timeoutMs passed; the
    condition's last value. */
inline bool XrunMessagesUntil (const std::function<bool()>& condition, int timeoutMs = C_XmessageWaitLimitMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return condition();

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

/** Runs the message loop until every message posted before the call (change
    messages, async updates, callAsync) has been delivered: the queue is first
    in, first out, so a marker posted now arrives after all of them. Messages
    those post in turn may still wait. False when the marker did not arrive. */
inline bool XdeliverPostedMessages (int timeoutMs = C_XmessageWaitLimitMs)
{
    auto delivered = std::make_shared<std::atomic<bool>> (false);

    if (! juce::MessageManager::callAsync ([delivered] { *delivered = true; }))
        return false;

    return XrunMessagesUntil ([delivered] { return delivered->load(); }, timeoutMs);
}
