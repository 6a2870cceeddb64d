// Test programs open and close the framework once per fixture, while the
// network layer's tick is a process-wide singleton: it must not outlive the
// session whose timer thread holds its place.

#include <network/core/XNetworkTimerManager.h>

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

namespace
{
    struct XCountingTimer : public juce::Timer
    {
        // Stops the timer while this object is still whole, so no callback can arrive during its
        // destruction.
        ~XCountingTimer() override  { stopTimer(); }
        void timerCallback() override { ++calls; }
        int calls = 0;
    };

    struct XCountingListener : public XNetworkTimerListener
    {
        void XtimerCallback() override { ++ticks; }
        int ticks = 0;
    };

    // Timer callbacks come through the message loop, so waiting has to run it, here in slices of
    // 20 ms. The condition is asked once more at the end, so a change in the last slice still
    // counts.
    bool xrunUntil (const std::function<bool()>& condition, int ms)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

        while (! condition() && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        return condition();
    }
}

TEST (XFrameworkSessions, TheNetworkTickEndsWithItsSessionAndTheNextSessionTicksWithItsOwnTimers)
{
    {
        juce::ScopedJuceInitialiser_GUI gui;
        ASSERT_NE (XNetworkTimerManager::XgetInstance(), nullptr);
    }

    // Asks without creating; XgetInstance would make a new manager and hide that the old one is
    // gone.
    EXPECT_EQ (XNetworkTimerManager::XgetExistingInstance(), nullptr) << "ended with the session";
    EXPECT_FALSE (XNetworkTimerManager::XhasExited()) << "a session's end is no shut-down";

    // Declared before the timer and listener, so the session ends after both are destroyed.
    juce::ScopedJuceInitialiser_GUI gui;
    XCountingTimer own;
    own.startTimer (20);
    auto* tick = XNetworkTimerManager::XgetInstance();
    ASSERT_NE (tick, nullptr);
    XCountingListener listener;
    tick->XaddTimerListener (&listener);

    EXPECT_TRUE (xrunUntil ([&] { return listener.ticks >= 2; }, 6000)) << "the new session's manager ticks";
    // The timer has probably fired during the wait above, so only calls beyond this number prove
    // it still runs.
    const int before = own.calls;
    EXPECT_TRUE (xrunUntil ([&] { return own.calls > before; }, 2000)) << "and the session's own timers go on";
    // The listener lives on this stack, so it must be taken off before it goes.
    tick->XremoveTimerListener (&listener);
}
