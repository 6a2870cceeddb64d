#include "XNetworkTestSupport.h"

#include <network/native/XThreadWait.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <poll.h>
#include <sys/select.h>
#include <thread>
#include <unistd.h>

TEST (XThreadWaitTest, SeesAThreadAsleepInAWaitForDescriptorsOrTimeAndNoOther)
{
    int pipeEnds[2];
    ASSERT_EQ (::pipe (pipeEnds), 0);
    const int readEnd = pipeEnds[0];
    std::atomic<bool> stop { false };
    std::mutex mutex;
    std::condition_variable woken;

    const struct
    {
        const char* name;
        bool waiting;
        std::function<void()> body;
    }
    cases[] =
    {
        { "select on a silent pipe", true, [&]
          {
              while (! stop)
              {
                  fd_set readable;
                  FD_ZERO (&readable);
                  FD_SET (readEnd, &readable);
                  timeval slice { 0, 100 * 1000 };
                  ::select (readEnd + 1, &readable, nullptr, nullptr, &slice);
              }
          } },
        { "poll on a silent pipe", true, [&]
          {
              while (! stop)
              {
                  pollfd entry { readEnd, POLLIN, 0 };
                  ::poll (&entry, 1, 100);
              }
          } },
        { "a sleep", true, [&] { while (! stop) std::this_thread::sleep_for (std::chrono::milliseconds (100)); } },
        { "a loop that never sleeps", false, [&] { while (! stop) {} } },
        { "a wait on a condition", false, [&]
          {
              std::unique_lock<std::mutex> held (mutex);
              woken.wait (held, [&] { return stop.load(); });
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        stop = false;
        std::atomic<int> threadId { 0 };
        std::thread thread ([&]
        {
            threadId = XThreadWait::XcurrentThreadId();
            c.body();
        });

        ASSERT_TRUE (XwaitUntil ([&] { return threadId != 0; }));

        if (c.waiting)
        {
            EXPECT_TRUE (XwaitUntil ([&] { return XThreadWait::XisWaitingForDescriptors (threadId); }));
        }
        else
        {
            // Given time to settle, it is never seen waiting.
            juce::Thread::sleep (50);
            bool seen = false;

            for (int look = 0; look < 50 && ! seen; ++look, juce::Thread::sleep (1))
                seen = XThreadWait::XisWaitingForDescriptors (threadId);

            EXPECT_FALSE (seen);
        }

        {
            const std::lock_guard<std::mutex> held (mutex);
            stop = true;
        }

        woken.notify_all();
        thread.join();

        EXPECT_FALSE (XThreadWait::XisWaitingForDescriptors (threadId)) << "a thread that has ended";
    }

    EXPECT_NE (XThreadWait::XcurrentThreadId(), 0);
    ::close (pipeEnds[0]);
    ::close (pipeEnds[1]);
}
