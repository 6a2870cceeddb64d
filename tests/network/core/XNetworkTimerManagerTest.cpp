/*
 * Tests the network timer: which listeners a tick calls and in what order, on which thread, and
 * when the watchdog replaces the timer. The list tests start a manager with hour-long periods and
 * tick it by hand, so their results don't depend on time. The watchdog tests use periods of
 * milliseconds and run the message loop themselves, since the timer's ticks arrive through it. All
 * of them use managers of their own, because the environment has already shut down the process's
 * instance.
 */
#include "XNetworkTestSupport.h"

#include <network/core/XNetworkTimerManager.h>

#include <juce_events/juce_events.h>

namespace
{
    /** Records its calls into a shared journal and runs an optional action. */
    struct XJournalListener : public XNetworkTimerListener
    {
        XJournalListener (juce::StringArray& j, juce::String n) : journal (j), name (std::move (n)) {}

        void XtimerCallback() override
        {
            // Noted before the action runs, so a listener that removes itself still appears in the
            // journal.
            journal.add (name);

            if (action)
                action();
        }

        juce::StringArray& journal;
        juce::String name;
        std::function<void()> action;
    };

    /** A started manager of its own whose timer never fires during a test, so
        the test's XtimerTick calls are the only ticks. */
    struct XRunningManager
    {
        XRunningManager() : manager (XNetworkTimerManager::XPeriods { 3600 * 1000, 3600 * 1000, 3600 * 1000 })
        {
            manager.Xstart();
            // Until the watchdog runs, listeners are held and a tick calls nobody; without this
            // wait a test's first tick could be lost.
            EXPECT_TRUE (XwaitUntil ([this] { return ! manager.XareListenersHeld(); }));
        }

        XNetworkTimerManager manager;
    };

    // Must be called on the message thread, which here is the thread running the tests.
    void runMessageLoop (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }
}

//==============================================================================
TEST (XNetworkTimerManager, TickBeforeTheWatchdogRunsCallsNoListener)
{
    // Never started, so no watchdog runs and the listeners stay held.
    XNetworkTimerManager manager ({});
    juce::StringArray journal;
    XJournalListener a (journal, "a");

    manager.XaddTimerListener (&a);
    manager.XtimerTick();

    EXPECT_TRUE (manager.XareListenersHeld());
    EXPECT_TRUE (journal.isEmpty());
}

TEST (XNetworkTimerManager, ListenerListKeepsOneEntryPerListener)
{
    XRunningManager running;
    auto& manager = running.manager;
    juce::StringArray journal;
    XJournalListener a (journal, "a"), b (journal, "b");

    // Adding twice, adding null and removing an unregistered listener must all leave a single
    // entry, so one tick writes "a" just once.
    manager.XaddTimerListener (&a);
    manager.XaddTimerListener (&a);
    manager.XaddTimerListener (nullptr);
    manager.XremoveTimerListener (&b);
    manager.XtimerTick();

    EXPECT_EQ (journal, juce::StringArray ("a"));
    EXPECT_TRUE (manager.XhasTimerListener (&a));
    EXPECT_FALSE (manager.XhasTimerListener (&b));
}

TEST (XNetworkTimerManager, ListenersRunLastRegisteredFirstAndMayChangeTheList)
{
    struct Case
    {
        const char* what;
        // Sets the actions before the tick; the changes to the list then happen while the manager
        // is walking it.
        std::function<void (XNetworkTimerManager&, XJournalListener& a, XJournalListener& b, XJournalListener& c, XJournalListener& d)> arrange;
        const char* expected;
    };

    // With a, b and c registered, a tick runs c, b, a. If c removes a, the tick ends after b: "c
    // b". If c removes itself and b, two entries vanish during the walk, yet a must still be
    // reached: "c a".
    const Case cases[] = {
        { "nobody changes the list", [] (auto&, auto&, auto&, auto&, auto&) {}, "c b a" },
        { "b removes itself",
          [] (auto& m, auto&, auto& b, auto&, auto&) { b.action = [&m, &b] { m.XremoveTimerListener (&b); }; }, "c b a" },
        { "c removes a, registered before it",
          [] (auto& m, auto& a, auto&, auto& c, auto&) { c.action = [&m, &a] { m.XremoveTimerListener (&a); }; }, "c b" },
        { "c removes itself and b",
          [] (auto& m, auto&, auto& b, auto& c, auto&) { c.action = [&m, &b, &c] { m.XremoveTimerListener (&c); m.XremoveTimerListener (&b); }; }, "c a" },
        { "b registers d, which waits for the next tick",
          [] (auto& m, auto&, auto& b, auto&, auto& d) { b.action = [&m, &d] { m.XaddTimerListener (&d); }; }, "c b a" },
    };

    for (auto& c : cases)
    {
        XRunningManager running;
        juce::StringArray journal;
        // d is created but not registered; only the last case adds it, and its absence from the
        // journal shows that it waits.
        XJournalListener la (journal, "a"), lb (journal, "b"), lc (journal, "c"), ld (journal, "d");

        for (auto* l : { &la, &lb, &lc })
            running.manager.XaddTimerListener (l);

        c.arrange (running.manager, la, lb, lc, ld);
        running.manager.XtimerTick();

        EXPECT_EQ (journal.joinIntoString (" "), juce::String (c.expected)) << c.what;
    }
}

TEST (XNetworkTimerManager, TicksOfTheTimerReachTheListenersOnTheMessageThread)
{
    // A tick every 20 ms; the watchdog's periods are long enough not to matter here.
    XNetworkTimerManager manager ({ 20, 1000, 4000 });
    std::atomic<int> ticks { 0 };
    std::atomic<bool> onMessageThread { true };

    struct Counter : public XNetworkTimerListener
    {
        std::function<void()> call;
        void XtimerCallback() override { call(); }
    } counter;

    counter.call = [&]
    {
        // Once false the flag stays false, so a single tick on another thread fails the test.
        onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        ++ticks;
    };

    // The call is set before registering and starting, so no tick can find an empty function.
    manager.XaddTimerListener (&counter);
    manager.Xstart();

    // Five ticks take about 100 ms; the loop allows about 2 s for a loaded machine.
    for (int i = 0; i < 200 && ticks < 5; ++i)
        runMessageLoop (10);

    EXPECT_GE (ticks.load(), 5);
    EXPECT_TRUE (onMessageThread);

    // counter is destroyed before manager, so it must leave the list first.
    manager.XremoveTimerListener (&counter);
}

//==============================================================================
// The watchdog, with ticks every 20 ms and looks every 20 ms: 80 ms without a
// tick make it look closer, as 4 s do in the application.
namespace
{
    struct XTickCounter : public XNetworkTimerListener
    {
        std::atomic<int> ticks { 0 };
        std::function<void (int tick)> onTick;

        void XtimerCallback() override
        {
            // The number comes from the increment itself, so the first tick is 1.
            const int tick = ++ticks;

            if (onTick)
                onTick (tick);
        }
    };

    // Registers its counter but doesn't start the manager, so a test can set onTick before the
    // first tick.
    struct XWatchedManager
    {
        XWatchedManager()  { manager.XaddTimerListener (&counter); }

        ~XWatchedManager()
        {
            // counter is declared after manager and destroyed before it, so it is removed and the
            // manager shut down while both still exist.
            manager.XremoveTimerListener (&counter);
            manager.Xshutdown (2000);
        }

        /** Runs the message loop until at least count more ticks came, or 3 s passed. */
        bool ticksResume (int count)
        {
            // The target counts from the present total, so repeated calls each demand new ticks:
            // after 5 ticks, ticksResume (5) waits for the tenth.
            const int target = counter.ticks + count;

            for (int i = 0; i < 300 && counter.ticks < target; ++i)
                runMessageLoop (10);

            return counter.ticks >= target;
        }

        XNetworkTimerManager manager { { 20, 20, 80 } };
        XTickCounter counter;
    };
}

TEST_F (XNetworkTest, TimerWatchdogLeavesTheStartUpBeforeTheFirstTickAlone)
{
    // The application makes the manager during its start-up, and the message
    // loop may deliver the first tick seconds later.
    XWatchedManager watched;
    watched.manager.Xstart();
    // The sleep keeps the message loop from running for 500 ms, far beyond the 80 ms limit, yet no
    // tick has come before it that could count as lost.
    juce::Thread::sleep (500);

    EXPECT_TRUE (watched.ticksResume (10));
    EXPECT_FALSE (log.contains (XNetworkTimerManager::C_restartLine)) << log.text();
}

TEST_F (XNetworkTest, TimerWatchdogLeavesABusyMessageThreadAlone)
{
    // A long task, or a loaded machine, holds the message thread: a new timer
    // would not tick either, and the ticks come back by themselves.
    XWatchedManager watched;
    watched.counter.onTick = [] (int tick)
    {
        // Each sleep blocks the message thread for 400 ms, five times the limit. Waiting for 20
        // ticks makes sure that both are passed.
        if (tick == 3 || tick == 8)
            juce::Thread::sleep (400);
    };

    watched.manager.Xstart();

    EXPECT_TRUE (watched.ticksResume (20));
    EXPECT_FALSE (log.contains (XNetworkTimerManager::C_restartLine)) << log.text();
}

TEST_F (XNetworkTest, TimerWatchdogRestartsATimerThatStopped)
{
    XWatchedManager watched;
    watched.manager.Xstart();
    // Ticks must have come first, since the watchdog leaves the silence before the first one
    // alone.
    ASSERT_TRUE (watched.ticksResume (5));

    watched.manager.XstopTimerAsIfLost();

    // The message loop keeps running here, so the missing ticks can't be put down to a busy
    // message thread.
    for (int i = 0; i < 300 && ! log.contains (XNetworkTimerManager::C_restartLine); ++i)
        runMessageLoop (10);

    // The prefix shows that the restart is logged as an error.
    EXPECT_TRUE (log.contains (juce::String ("*ERROR  * ") + XNetworkTimerManager::C_restartLine)) << log.text();
    EXPECT_TRUE (watched.ticksResume (5)) << "ticks resume after the restart";
    // Equal first and last positions mean a single occurrence; the check above rules out that both
    // are -1.
    EXPECT_EQ (log.text().indexOf (XNetworkTimerManager::C_restartLine),
               log.text().lastIndexOf (XNetworkTimerManager::C_restartLine)) << "one restart";
}

TEST (XNetworkTimerManager, ShutDownHoldsTheListenersAndEndsTheWatchdog)
{
    XRunningManager running;
    juce::StringArray journal;
    XJournalListener a (journal, "a");

    running.manager.XaddTimerListener (&a);
    running.manager.Xshutdown (2000);
    // A tick by hand after the shutdown must reach nobody, although a is still registered.
    running.manager.XtimerTick();

    EXPECT_TRUE (running.manager.XareListenersHeld());
    EXPECT_TRUE (journal.isEmpty());
}

TEST (XNetworkTimerManager, ProcessTimerIsGoneForGoodAfterTheShutDown)
{
    // The test environment has shut the process's timer down before the first test.
    EXPECT_TRUE (XNetworkTimerManager::XhasExited());
    // Asking again must not create a new instance, or a late caller would bring the timer back.
    EXPECT_EQ (XNetworkTimerManager::XgetInstance(), nullptr);
    EXPECT_EQ (XNetworkTimerManager::XgetExistingInstance(), nullptr);
}
