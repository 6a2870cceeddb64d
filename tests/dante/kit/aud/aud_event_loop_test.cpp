#include "../../DanteKitTestSupport.h"

#include <dante/kit/aud/aud_event_loop.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
    /** A loop with a fake clock; every timer callback runs the action stored
        under its timer's context, recording its name. */
    class EventLoopTest : public ::testing::Test
    {
    protected:
        void SetUp() override        { ASSERT_EQ (aud_event_loop_new (&loop), AUD_SUCCESS); }
        void TearDown() override     { if (loop != nullptr) aud_event_loop_delete (loop); }

        struct Timer
        {
            EventLoopTest* owner = nullptr;
            std::string name;
            std::function<void (aud_timer_event*)> action;
            aud_timer_event* handle = nullptr;
        };

        static void fired (std::uint32_t reason, aud_timer_event* timer)
        {
            auto* t = static_cast<Timer*> (aud_timer_event_user (timer));
            t->owner->firings.push_back (t->name);
            EXPECT_EQ (reason, AUD_CALLBACK_REASON_NORMAL);

            if (t->action)
                t->action (timer);
        }

        Timer& timer (const std::string& name, std::function<void (aud_timer_event*)> action = {})
        {
            auto& t = timers[name];
            t.name = name;
            t.owner = this;
            t.action = std::move (action);
            return t;
        }

        aud_timer_event* single (const std::string& name, std::int64_t delayMicros,
                                 std::function<void (aud_timer_event*)> action = {})
        {
            auto& t = timer (name, std::move (action));
            const aud_utime delay = aud_utime_normalise ({ 0, (std::int32_t) delayMicros });
            EXPECT_EQ (aud_event_loop_timer_add_single (loop, &fired, nullptr, &delay, &t, &t.handle), AUD_SUCCESS);
            return t.handle;
        }

        aud_timer_event* recurring (const std::string& name, aud_utime period,
                                    std::function<void (aud_timer_event*)> action = {})
        {
            auto& t = timer (name, std::move (action));
            EXPECT_EQ (aud_event_loop_timer_add_recurring (loop, &fired, nullptr, &period, &t, &t.handle), AUD_SUCCESS);
            return t.handle;
        }

        aud_error_t pass()
        {
            const aud_utime now = clock.now();
            return aud_event_loop_process_timers_and_polls (loop, &now);
        }

        std::vector<std::string> takeFirings()
        {
            auto result = firings;
            firings.clear();
            return result;
        }

        FakeKitClock clock { { 5000, 0 } };
        aud_event_loop* loop = nullptr;
        std::map<std::string, Timer> timers;
        std::vector<std::string> firings;
    };

    using Names = std::vector<std::string>;
}

TEST_F (EventLoopTest, TimersFireInDueOrderAndEqualTimesInInsertionOrder)
{
    single ("late", 300000);
    single ("early", 100000);
    single ("tie-1", 200000);
    single ("tie-2", 200000);
    single ("tie-3", 200000);
    single ("later", 900000);

    EXPECT_EQ (pass(), AUD_SUCCESS);
    EXPECT_TRUE (takeFirings().empty());

    clock.advanceMicroseconds (300000);
    EXPECT_EQ (pass(), AUD_SUCCESS);
    EXPECT_EQ (takeFirings(), (Names { "early", "tie-1", "tie-2", "tie-3", "late" }));

    // A timer due exactly at the pass time fires.
    clock.advanceMicroseconds (600000);
    EXPECT_EQ (pass(), AUD_SUCCESS);
    EXPECT_EQ (takeFirings(), (Names { "later" }));

    // One-shot timers are gone once fired.
    clock.advanceMicroseconds (10000000);
    EXPECT_EQ (pass(), AUD_SUCCESS);
    EXPECT_TRUE (takeFirings().empty());
}

TEST_F (EventLoopTest, LateRecurringTimerCountsItsNextFiringFromThePass)
{
    aud_timer_event* t = recurring ("tick", { 1, 0 });
    EXPECT_EQ (aud_utime_compare (*aud_timer_event_time (t), { 5001, 0 }), 0);

    clock.set ({ 5001, 300000 });
    EXPECT_EQ (pass(), AUD_SUCCESS);
    EXPECT_EQ (takeFirings(), (Names { "tick" }));
    EXPECT_EQ (aud_utime_compare (*aud_timer_event_time (t), { 5002, 300000 }), 0);

    // 700 ms after the late pass is not yet due: the firing moved, it did not catch up.
    clock.set ({ 5002, 0 });
    EXPECT_EQ (pass(), AUD_SUCCESS);
    EXPECT_TRUE (takeFirings().empty());

    clock.set ({ 5002, 300000 });
    EXPECT_EQ (pass(), AUD_SUCCESS);
    EXPECT_EQ (takeFirings(), (Names { "tick" }));

    // A pass long overdue fires once, not once per missed period.
    clock.set ({ 5010, 0 });
    EXPECT_EQ (pass(), AUD_SUCCESS);
    EXPECT_EQ (takeFirings(), (Names { "tick" }));
    EXPECT_EQ (aud_utime_compare (*aud_timer_event_time (t), { 5011, 0 }), 0);
}

TEST_F (EventLoopTest, TimersAddedOrRemovedInACallbackTakeEffectAfterThePass)
{
    single ("adder", 100000, [this] (aud_timer_event*)
    {
        // Already due, yet it waits for the next pass.
        single ("added", -1000000);
    });
    single ("remover", 150000, [this] (aud_timer_event*)
    {
        EXPECT_EQ (aud_timer_event_remove (timers["victim"].handle), AUD_SUCCESS);
        EXPECT_EQ (aud_timer_event_remove (timers["self-recurring"].handle), AUD_SUCCESS);
    });
    single ("victim", 200000);
    recurring ("self-recurring", { 0, 100000 }, [] (aud_timer_event* t)
    {
        EXPECT_EQ (aud_timer_event_remove (t), AUD_SUCCESS);
    });

    clock.advanceMicroseconds (500000);
    EXPECT_EQ (pass(), AUD_SUCCESS);
    EXPECT_EQ (takeFirings(), (Names { "adder", "self-recurring", "remover" }));

    EXPECT_EQ (pass(), AUD_SUCCESS);
    EXPECT_EQ (takeFirings(), (Names { "added" }));

    clock.advanceMicroseconds (5000000);
    EXPECT_EQ (pass(), AUD_SUCCESS);
    EXPECT_TRUE (takeFirings().empty());
}

TEST_F (EventLoopTest, OneShotTimerRescheduledByItsCallbackSurvives)
{
    int count = 0;
    single ("again", 100000, [this, &count] (aud_timer_event* t)
    {
        if (++count < 3)
        {
            const aud_utime delay { 1, 0 };
            EXPECT_EQ (aud_timer_event_update_single (t, nullptr, &delay), AUD_SUCCESS);
        }
    });

    for (int i = 0; i < 5; ++i)
    {
        clock.advanceMicroseconds (1000000);
        EXPECT_EQ (pass(), AUD_SUCCESS);
    }

    EXPECT_EQ (count, 3);
}

TEST_F (EventLoopTest, RecurringTimerChangedByItsCallbackKeepsTheChange)
{
    recurring ("switch", { 1, 0 }, [] (aud_timer_event* t)
    {
        const aud_utime delay { 10, 0 };
        EXPECT_EQ (aud_timer_event_update_single (t, nullptr, &delay), AUD_SUCCESS);
    });

    clock.advanceMicroseconds (1000000);
    EXPECT_EQ (pass(), AUD_SUCCESS);
    EXPECT_EQ (aud_utime_compare (*aud_timer_event_time (timers["switch"].handle), { 5011, 0 }), 0);

    clock.advanceMicroseconds (5000000);
    EXPECT_EQ (pass(), AUD_SUCCESS);
    EXPECT_EQ (takeFirings(), (Names { "switch" }));
}

TEST_F (EventLoopTest, ReusableTimerStopsAfterFiringAndCanBeScheduledAgain)
{
    auto& t = timer ("reusable");
    ASSERT_EQ (aud_event_loop_timer_alloc (loop, &fired, &t, &t.handle), AUD_SUCCESS);
    EXPECT_FALSE (aud_timer_event_is_active (t.handle));
    EXPECT_EQ (aud_timer_event_time (t.handle), nullptr);

    const aud_utime delay { 0, 500000 };
    EXPECT_EQ (aud_timer_event_update_single (t.handle, nullptr, &delay), AUD_SUCCESS);
    EXPECT_TRUE (aud_timer_event_is_active (t.handle));

    clock.advanceMicroseconds (500000);
    EXPECT_EQ (pass(), AUD_SUCCESS);
    EXPECT_EQ (takeFirings(), (Names { "reusable" }));
    EXPECT_FALSE (aud_timer_event_is_active (t.handle));
    EXPECT_EQ (aud_timer_event_time (t.handle), nullptr);

    EXPECT_EQ (aud_timer_event_update_single (t.handle, nullptr, &delay), AUD_SUCCESS);
    EXPECT_EQ (aud_timer_event_stop (t.handle), AUD_SUCCESS);
    clock.advanceMicroseconds (1000000);
    EXPECT_EQ (pass(), AUD_SUCCESS);
    EXPECT_TRUE (takeFirings().empty());

    const aud_utime period { 0, 250000 };
    EXPECT_EQ (aud_timer_event_update_recurring (t.handle, nullptr, &period), AUD_SUCCESS);
    clock.advanceMicroseconds (250000);
    EXPECT_EQ (pass(), AUD_SUCCESS);
    EXPECT_TRUE (aud_timer_event_is_active (t.handle));
    EXPECT_EQ (takeFirings(), (Names { "reusable" }));

    // Non-reusable timers cannot be stopped; a stopped reusable one outlives
    // its loop until its owner removes it.
    EXPECT_EQ (aud_timer_event_stop (single ("plain", 1000)), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (aud_timer_event_stop (t.handle), AUD_SUCCESS);
    EXPECT_EQ (aud_event_loop_delete (loop), AUD_SUCCESS);
    loop = nullptr;
    EXPECT_FALSE (aud_timer_event_is_active (t.handle));
    EXPECT_EQ (aud_timer_event_update_single (t.handle, nullptr, &delay), AUD_ERR_INVALIDSTATE);
    EXPECT_EQ (aud_timer_event_remove (t.handle), AUD_SUCCESS);
}

TEST_F (EventLoopTest, TimerParametersAreCheckedAndPeriodsNormalised)
{
    aud_timer_event* t = nullptr;
    const aud_utime zero { 0, 0 }, oneMicro { 0, 1 }, negative { -1, 0 }, longMicros { 0, 2500000 };
    auto& owner = timer ("checked");

    EXPECT_EQ (aud_event_loop_timer_add_single (loop, &fired, nullptr, nullptr, &owner, &t), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (aud_event_loop_timer_add_single (loop, nullptr, nullptr, &zero, &owner, &t), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (aud_event_loop_timer_add_single (nullptr, &fired, nullptr, &zero, &owner, &t), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (aud_event_loop_timer_add_recurring (loop, &fired, nullptr, &zero, &owner, &t), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (aud_event_loop_timer_add_recurring (loop, &fired, nullptr, &negative, &owner, &t), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (aud_event_loop_timer_add_recurring (loop, &fired, nullptr, nullptr, &owner, &t), AUD_ERR_INVALIDPARAMETER);

    ASSERT_EQ (aud_event_loop_timer_add_recurring (loop, &fired, nullptr, &oneMicro, &owner, &t), AUD_SUCCESS);
    EXPECT_EQ (aud_utime_compare (*aud_timer_event_time (t), { 5000, 1 }), 0);
    EXPECT_EQ (aud_timer_event_update_recurring (t, nullptr, &zero), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (aud_utime_compare (*aud_timer_event_time (t), { 5000, 1 }), 0);

    ASSERT_EQ (aud_event_loop_timer_add_recurring (loop, &fired, nullptr, &longMicros, &owner, &t), AUD_SUCCESS);
    const aud_utime* due = aud_timer_event_time (t);
    EXPECT_EQ (due->seconds, 5002);
    EXPECT_EQ (due->microseconds, 500000);

    const aud_utime normalised = aud_utime_normalise (longMicros);
    EXPECT_EQ (normalised.seconds, 2);
    EXPECT_EQ (normalised.microseconds, 500000);

    EXPECT_EQ (aud_timer_event_set_tag (t, "name", "a label longer than fifteen"), AUD_SUCCESS);
    EXPECT_EQ (aud_timer_event_remove (nullptr), AUD_ERR_INVALIDPARAMETER);
}

TEST_F (EventLoopTest, TimeValueArithmetic)
{
    const struct { aud_utime a, b, sum, difference; int order; } cases[] =
    {
        { { 1, 600000 }, { 2, 700000 }, { 4, 300000 }, { -2, 900000 }, -1 },
        { { 3, 0 },      { 0, 2500000 }, { 5, 500000 }, { 0, 500000 }, 1 },
        { { 7, 5 },      { 7, 5 },       { 14, 10 },    { 0, 0 },      0 },
        { { 0, 999999 }, { 0, 1 },       { 1, 0 },      { 0, 999998 }, 1 }
    };

    for (const auto& c : cases)
    {
        const aud_utime sum = aud_utime_add (c.a, c.b);
        const aud_utime difference = aud_utime_sub (c.a, c.b);
        EXPECT_EQ (sum.seconds, c.sum.seconds);
        EXPECT_EQ (sum.microseconds, c.sum.microseconds);
        EXPECT_EQ (difference.seconds, c.difference.seconds);
        EXPECT_EQ (difference.microseconds, c.difference.microseconds);
        EXPECT_EQ (aud_utime_compare (aud_utime_normalise (c.a), aud_utime_normalise (c.b)), c.order);
    }

    char text[26];
    aud_utime value { 0, 0 };
    EXPECT_EQ (std::string (aud_utime_ctime (&value, text)).size(), 25u);
}

//==============================================================================
namespace
{
    struct PostprocRecord
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;   // (reason, id)
        std::function<void (aud_event_loop*)> action;
    };

    void postprocRecord (std::uint32_t reason, aud_event_loop* loop, std::uint32_t id, void* context)
    {
        auto* record = static_cast<PostprocRecord*> (context);
        record->calls.push_back ({ reason, id });

        if (record->action && reason == AUD_CALLBACK_REASON_NORMAL)
            record->action (loop);
    }
}

TEST_F (EventLoopTest, PostProcessingAddedDuringARunWaitsForTheNextRun)
{
    PostprocRecord first, second, third;
    std::uint32_t ids[3] = {};

    first.action = [&] (aud_event_loop* l)
    {
        EXPECT_EQ (aud_event_loop_postproc_add (l, &ids[2], &postprocRecord, &third), AUD_SUCCESS);
    };

    EXPECT_EQ (aud_event_loop_postproc_add (loop, &ids[0], &postprocRecord, &first), AUD_SUCCESS);
    EXPECT_EQ (aud_event_loop_postproc_add (loop, &ids[1], &postprocRecord, &second), AUD_SUCCESS);
    EXPECT_EQ (ids[0], 1u);
    EXPECT_EQ (ids[1], 2u);

    EXPECT_EQ (aud_event_loop_postprocess_now (loop), AUD_SUCCESS);
    EXPECT_EQ (first.calls.size(), 1u);
    EXPECT_EQ (second.calls.size(), 1u);
    EXPECT_TRUE (third.calls.empty());
    EXPECT_EQ (ids[2], 0x80000001u);

    EXPECT_EQ (aud_event_loop_postprocess_now (loop), AUD_SUCCESS);
    ASSERT_EQ (third.calls.size(), 1u);
    EXPECT_EQ (third.calls[0].second, 0x80000001u);

    EXPECT_EQ (aud_event_loop_postprocess_now (loop), AUD_SUCCESS);
    EXPECT_EQ (third.calls.size(), 1u);
}

TEST_F (EventLoopTest, PostProcessingRemovalGrowthAndCancellation)
{
    PostprocRecord record, other;
    std::uint32_t id = 0;

    ASSERT_EQ (aud_event_loop_postproc_add (loop, &id, &postprocRecord, &record), AUD_SUCCESS);
    EXPECT_EQ (aud_event_loop_postproc_remove (loop, id, &postprocRecord, &other), AUD_ERR_NOTFOUND);
    EXPECT_EQ (aud_event_loop_postproc_remove (loop, id + 1, &postprocRecord, &record), AUD_ERR_NOTFOUND);
    EXPECT_EQ (aud_event_loop_postproc_remove (loop, 0, &postprocRecord, &record), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (aud_event_loop_postproc_remove (loop, id, &postprocRecord, &record), AUD_SUCCESS);

    // Removed, yet still counted until the next run: the limit stays zero.
    aud_utime limit { 99999, 0 };
    EXPECT_EQ (aud_event_loop_update_limit (loop, &limit), AUD_SUCCESS);
    EXPECT_TRUE (aud_utime_is_zero (limit));

    EXPECT_EQ (aud_event_loop_postprocess_now (loop), AUD_SUCCESS);
    EXPECT_TRUE (record.calls.empty());

    limit = { 99999, 0 };
    EXPECT_EQ (aud_event_loop_update_limit (loop, &limit), AUD_SUCCESS);
    EXPECT_EQ (limit.seconds, 99999);

    // Forty entries grow the buffer; their ids run on.
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ (aud_event_loop_postproc_add (loop, &id, &postprocRecord, &other), AUD_SUCCESS);

    EXPECT_EQ (id, 0x80000000u + 40);
    EXPECT_EQ (aud_event_loop_postproc_add (loop, &id, nullptr, &other), AUD_ERR_INVALIDPARAMETER);

    // Deleting the loop cancels what is queued.
    EXPECT_EQ (aud_event_loop_delete (loop), AUD_SUCCESS);
    loop = nullptr;
    ASSERT_EQ (other.calls.size(), 40u);
    EXPECT_EQ (other.calls[0].first, AUD_CALLBACK_REASON_CANCELLED);
    EXPECT_EQ (other.calls[39].second, 0x80000000u + 40);
}

//==============================================================================
namespace
{
    struct WatchRecord
    {
        std::vector<int> calls;
        std::function<void()> action;
    };

    void watchRecord (std::uint32_t reason, int socket, std::uint32_t list, void* context)
    {
        EXPECT_EQ (reason, AUD_CALLBACK_REASON_NORMAL);
        EXPECT_LE (list, 2u);
        auto* record = static_cast<WatchRecord*> (context);
        record->calls.push_back (socket);

        if (record->action)
            record->action();
    }

    struct Pipe
    {
        Pipe()   { EXPECT_EQ (pipe (fds), 0); }
        ~Pipe()  { close (fds[0]); close (fds[1]); }
        int fds[2] {};
    };

    /** What the loop reports for list, as a set of descriptors. */
    std::vector<int> reported (aud_event_loop* loop, std::uint32_t list, std::int32_t* countOut = nullptr)
    {
        fd_set fds;
        FD_ZERO (&fds);
        std::int32_t count = 0;
        EXPECT_EQ (aud_event_loop_sockets_get (loop, list, { &count, &fds }), AUD_SUCCESS);
        std::vector<int> result;

        for (int fd = 0; fd < count; ++fd)
            if (FD_ISSET (fd, &fds))
                result.push_back (fd);

        if (countOut != nullptr)
            *countOut = count;

        return result;
    }

    /** Marks every descriptor of ready as ready and processes list; returns
        the descriptors left set (those no watch was called for). */
    std::vector<int> processReady (aud_event_loop* loop, std::uint32_t list, const std::vector<int>& ready)
    {
        fd_set fds;
        FD_ZERO (&fds);
        std::int32_t count = 0;

        for (int fd : ready)
        {
            FD_SET (fd, &fds);
            count = std::max (count, fd + 1);
        }

        EXPECT_EQ (aud_event_loop_process_socket_fds (loop, list, { &count, &fds }), AUD_SUCCESS);

        std::vector<int> left;

        for (int fd : ready)
            if (FD_ISSET (fd, &fds))
                left.push_back (fd);

        EXPECT_EQ (aud_event_loop_process_sockets_done (loop), AUD_SUCCESS);
        return left;
    }
}

TEST_F (EventLoopTest, SocketWatchesModesAndReporting)
{
    Pipe a, b;
    const int x = a.fds[0], y = b.fds[0];
    WatchRecord rx, ry;

    EXPECT_EQ (aud_event_loop_socket_update (loop, x, AUD_EVENT_LOOP_READ, &watchRecord, &rx, AUD_SOCKET_UPDATE_NEW), AUD_SUCCESS);
    EXPECT_EQ (aud_event_loop_socket_update (loop, x, AUD_EVENT_LOOP_READ, &watchRecord, &rx, AUD_SOCKET_UPDATE_NEW), AUD_ERR_ALREADY);
    EXPECT_EQ (aud_event_loop_socket_update (loop, y, AUD_EVENT_LOOP_READ, nullptr, nullptr, AUD_SOCKET_UPDATE_EXISTING), AUD_ERR_NOTFOUND);
    EXPECT_EQ (aud_event_loop_socket_update (loop, y, AUD_EVENT_LOOP_WRITE, &watchRecord, &ry, AUD_SOCKET_UPDATE_ANY), AUD_SUCCESS);
    EXPECT_EQ (aud_event_loop_socket_update (loop, y, AUD_EVENT_LOOP_EXCEPT, &watchRecord, &ry, AUD_SOCKET_UPDATE_ANY), AUD_SUCCESS);

    std::int32_t count = 0;
    EXPECT_EQ (reported (loop, AUD_EVENT_LOOP_READ, &count), (std::vector<int> { x }));
    EXPECT_EQ (count, x + 1);
    EXPECT_EQ (reported (loop, AUD_EVENT_LOOP_WRITE), (std::vector<int> { y }));

    EXPECT_EQ (processReady (loop, AUD_EVENT_LOOP_READ, { x, y }), (std::vector<int> { y }));
    EXPECT_EQ (rx.calls, (std::vector<int> { x }));
    EXPECT_TRUE (ry.calls.empty());

    // Removal outside processing is immediate; the limit only grows.
    EXPECT_EQ (aud_event_loop_socket_update (loop, x, AUD_EVENT_LOOP_READ, nullptr, nullptr, AUD_SOCKET_UPDATE_EXISTING), AUD_SUCCESS);
    EXPECT_TRUE (reported (loop, AUD_EVENT_LOOP_READ, &count).empty());
    EXPECT_EQ (count, x + 1);

    // Parameters, and descriptors beyond select's sets.
    EXPECT_EQ (aud_event_loop_socket_update (loop, -1, 0, &watchRecord, &rx, 0), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (aud_event_loop_socket_update (loop, -7, 0, &watchRecord, &rx, 0), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (aud_event_loop_socket_update (loop, x, 3, &watchRecord, &rx, 0), AUD_ERR_INVALIDPARAMETER);

}

// A site of a few hundred devices holds more than a thousand sockets: a
// descriptor beyond select's sets is watched and called through poll, and
// select's callers, which cannot wait on it, are told so once.
TEST_F (EventLoopTest, WatchesDescriptorsBeyondSelectsSetsThroughPoll)
{
    Pipe low, high;
    const int x = low.fds[0];
    const int beyond = dup2 (high.fds[0], 1500);
    ASSERT_EQ (beyond, 1500);
    WatchRecord rx, rb, rw;

    XLogCapture log (XLOG_ERROR);
    EXPECT_EQ (aud_event_loop_socket_update (loop, x, AUD_EVENT_LOOP_READ, &watchRecord, &rx, AUD_SOCKET_UPDATE_NEW), AUD_SUCCESS);
    EXPECT_EQ (aud_event_loop_socket_update (loop, beyond, AUD_EVENT_LOOP_READ, &watchRecord, &rb, AUD_SOCKET_UPDATE_NEW), AUD_SUCCESS);
    EXPECT_EQ (aud_event_loop_socket_update (loop, beyond, AUD_EVENT_LOOP_READ, &watchRecord, &rb, AUD_SOCKET_UPDATE_NEW),
               AUD_ERR_ALREADY);
    EXPECT_EQ (aud_event_loop_socket_update (loop, 5000, AUD_EVENT_LOOP_WRITE, &watchRecord, &rw, AUD_SOCKET_UPDATE_ANY), AUD_SUCCESS);

    // Select's callers get what fits their sets, and the reason for the rest, once.
    std::int32_t count = 0;
    EXPECT_EQ (reported (loop, AUD_EVENT_LOOP_READ, &count), (std::vector<int> { x }));
    EXPECT_EQ (count, 1024);
    reported (loop, AUD_EVENT_LOOP_READ);
    EXPECT_TRUE (log.contains ("aud_event_loop_sockets_get: descriptor 1500 does not fit a select set; only a poll of the loop watches it"));
    EXPECT_EQ (log.text().indexOf ("descriptor 1500"), log.text().lastIndexOf ("descriptor 1500")) << "said once";

    // Poll's callers get every one, and the ready ones are called once each.
    std::vector<pollfd> fds;
    EXPECT_EQ (aud_event_loop_pollfds_get (loop, fds), AUD_SUCCESS);
    ASSERT_EQ (fds.size(), 3u);
    EXPECT_EQ (fds[0].fd, x);
    EXPECT_EQ (fds[1].fd, beyond);
    EXPECT_EQ (fds[1].events, POLLIN);
    EXPECT_EQ (fds[2].fd, 5000);
    EXPECT_EQ (fds[2].events, POLLOUT);

    ASSERT_EQ (write (high.fds[1], "x", 1), 1);
    fds.push_back ({ beyond, POLLIN, 0 });
    EXPECT_EQ (poll (fds.data(), 2, 1000), 1);
    fds.back().revents = fds[1].revents;
    EXPECT_EQ (aud_event_loop_process_pollfds (loop, AUD_EVENT_LOOP_READ, fds), AUD_SUCCESS);
    EXPECT_EQ (aud_event_loop_process_pollfds (loop, AUD_EVENT_LOOP_WRITE, fds), AUD_SUCCESS);
    EXPECT_EQ (aud_event_loop_process_sockets_done (loop), AUD_SUCCESS);
    EXPECT_EQ (rb.calls, (std::vector<int> { beyond })) << "called once, though listed twice";
    EXPECT_TRUE (rx.calls.empty());
    EXPECT_TRUE (rw.calls.empty());

    // Removed, it is reported no more.
    EXPECT_EQ (aud_event_loop_socket_update (loop, beyond, AUD_EVENT_LOOP_READ, nullptr, nullptr, AUD_SOCKET_UPDATE_EXISTING),
               AUD_SUCCESS);
    EXPECT_EQ (aud_event_loop_socket_update (loop, 5000, AUD_EVENT_LOOP_WRITE, nullptr, nullptr, AUD_SOCKET_UPDATE_EXISTING),
               AUD_SUCCESS);
    fds.clear();
    aud_event_loop_pollfds_get (loop, fds);
    ASSERT_EQ (fds.size(), 1u);
    EXPECT_EQ (fds[0].fd, x);
    close (beyond);
}

TEST_F (EventLoopTest, WatchRemovedDuringProcessingIsSkippedAndCanBeReArmed)
{
    Pipe a, b, c;
    const int x = a.fds[0], y = b.fds[0], z = c.fds[0];
    WatchRecord rx, ry, rz, rz2;

    rx.action = [&]
    {
        EXPECT_EQ (aud_event_loop_socket_update (loop, y, 0, nullptr, nullptr, AUD_SOCKET_UPDATE_EXISTING), AUD_SUCCESS);
        // Removed already: a second removal finds nothing.
        EXPECT_EQ (aud_event_loop_socket_update (loop, y, 0, nullptr, nullptr, AUD_SOCKET_UPDATE_EXISTING), AUD_ERR_NOTFOUND);
        EXPECT_EQ (aud_event_loop_socket_update (loop, z, 0, &watchRecord, &rz, AUD_SOCKET_UPDATE_NEW), AUD_SUCCESS);
    };

    EXPECT_EQ (aud_event_loop_socket_update (loop, x, 0, &watchRecord, &rx, AUD_SOCKET_UPDATE_NEW), AUD_SUCCESS);
    EXPECT_EQ (aud_event_loop_socket_update (loop, y, 0, &watchRecord, &ry, AUD_SOCKET_UPDATE_NEW), AUD_SUCCESS);

    processReady (loop, 0, { x, y, z });
    EXPECT_EQ (rx.calls.size(), 1u);
    EXPECT_TRUE (ry.calls.empty());
    EXPECT_TRUE (rz.calls.empty()) << "added during processing, not called in the same walk";
    EXPECT_EQ (reported (loop, 0), (std::vector<int> { x, z }));

    // Removed and re-armed within one processing: the same registration lives on.
    rx.action = [&]
    {
        EXPECT_EQ (aud_event_loop_socket_update (loop, z, 0, nullptr, nullptr, AUD_SOCKET_UPDATE_EXISTING), AUD_SUCCESS);
        EXPECT_EQ (aud_event_loop_socket_update (loop, z, 0, &watchRecord, &rz2, AUD_SOCKET_UPDATE_NEW), AUD_SUCCESS);
    };

    processReady (loop, 0, { x, z });
    EXPECT_TRUE (rz.calls.empty());
    EXPECT_TRUE (rz2.calls.empty());

    rx.action = {};
    processReady (loop, 0, { z });
    EXPECT_EQ (rz2.calls, (std::vector<int> { z }));
    EXPECT_EQ (reported (loop, 0), (std::vector<int> { x, z }));
}
