/*
 * Checks that the reaper stops and deletes the threads given to it in order, and that it logs a
 * slow stop. Each test hands over heap-allocated threads, which then belong to the reaper, and
 * waits until it is idle. Only then does it read the journal filled by the destructors, or the
 * log.
 */
#include "XNetworkTestSupport.h"

#include <network/core/XNetworkThreadCleanupManager.h>

namespace
{
    /** A thread that ends stopDelayMs after being asked to, and notes its
        deletion in a shared journal. */
    class XRetiredThread : public juce::Thread
    {
    public:
        XRetiredThread (juce::StringArray& j, const juce::String& n, int delayMs)
            : juce::Thread (n), journal (j), name (n), stopDelayMs (delayMs) {}

        ~XRetiredThread() override
        {
            // The thread must end before the members that run uses are destroyed. The wait comes
            // before the lock, so a slow thread doesn't hold up the journal.
            stopThread (10000);
            const juce::ScopedLock sl (lock);
            journal.add (name);
        }

        void run() override
        {
            while (! threadShouldExit())
                wait (5);

            juce::Thread::sleep (stopDelayMs);
        }

        // Shared by all instances because their journal is shared: destructors write it on the
        // reaper's thread and the test reads it on its own.
        static juce::CriticalSection lock;

    private:
        juce::StringArray& journal;
        juce::String name;
        int stopDelayMs;
    };

    juce::CriticalSection XRetiredThread::lock;
}

TEST_F (XNetworkTest, ReaperStopsAndDeletesThreadsInTheOrderGiven)
{
    juce::StringArray deleted;
    auto* reaper = XNetworkThreadCleanupManager::XgetInstance();
    ASSERT_EQ (reaper, XNetworkThreadCleanupManager::XgetInstance());

    for (auto name : { "first", "second", "third" })
    {
        auto* thread = new XRetiredThread (deleted, name, 0);
        thread->startThread();
        reaper->XaddThreadToCleanup (thread);

        // A null between two threads must neither stop the reaper nor change the order.
        if (juce::String (name) == "second")
            reaper->XaddThreadToCleanup (nullptr);
    }

    XwaitForReaper();

    const juce::ScopedLock sl (XRetiredThread::lock);
    EXPECT_EQ (deleted, juce::StringArray ({ "first", "second", "third" }));
    EXPECT_FALSE (log.contains ("Thread stopped using more than 200ms"));
}

TEST_F (XNetworkTest, ReaperLogsAStopSlowerThan200ms)
{
    juce::StringArray deleted;
    // A delay of 250 ms lies clearly above the 200 ms from which a stop is logged.
    auto* thread = new XRetiredThread (deleted, "slow", 250);
    thread->startThread();

    XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (thread);
    XwaitForReaper();

    const auto lines = XlinesContaining (log.text(), "XNetworkThreadCleanupManager::run: **** Thread stopped using more than 200ms : ");
    ASSERT_EQ (lines.size(), 1) << log.text();

    // The number follows the last ": ", as the class prefix contains that separator too.
    const int elapsed = lines[0].fromLastOccurrenceOf (": ", false, false).getIntValue();
    EXPECT_GE (elapsed, 250);
    EXPECT_LT (elapsed, 10000);
}
