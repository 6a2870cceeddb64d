#include "../../DanteKitTestSupport.h"

#include <dante/kit/aud/aud_env.h>
#include <dante/kit/common/dante_runtime.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

namespace
{
    class RuntimeTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ (aud_env_new (AUD_ENV_FLAG_OWN_LOGGER, &env), AUD_SUCCESS);
            ASSERT_EQ (env->eventLoop, nullptr);
            ASSERT_EQ (dante_runtime_new (env, &runtime), AUD_SUCCESS);
            loop = dante_runtime_get_event_loop (runtime);
        }

        void TearDown() override
        {
            dante_runtime_delete (runtime);
            aud_env_delete (env);
        }

        aud_utime timeout()
        {
            aud_utime t { -1, -1 };
            EXPECT_EQ (dante_runtime_get_sockets_and_timeout (runtime, nullptr, &t), AUD_SUCCESS);
            return t;
        }

        FakeKitClock clock { { 2000, 0 } };
        aud_env* env = nullptr;
        dante_runtime* runtime = nullptr;
        aud_event_loop* loop = nullptr;
    };

    void noTimer (std::uint32_t, aud_timer_event*) {}
    void noPostproc (std::uint32_t, aud_event_loop*, std::uint32_t, void*) {}
}

TEST_F (RuntimeTest, RuntimeCreatesAndHandsOverALoopWhenTheEnvironmentHasNone)
{
    EXPECT_NE (loop, nullptr);
    EXPECT_EQ (env->eventLoop, loop);
    EXPECT_NE (env->flags & AUD_ENV_FLAG_OWN_LOOP, 0u);

    dante_runtime* second = nullptr;
    ASSERT_EQ (dante_runtime_new (env, &second), AUD_SUCCESS);
    EXPECT_EQ (dante_runtime_get_event_loop (second), loop);
    EXPECT_EQ (dante_runtime_delete (second), AUD_SUCCESS);

    EXPECT_EQ (dante_runtime_new (nullptr, &second), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (dante_runtime_delete (nullptr), AUD_ERR_NOTINITIALISED);
}

TEST_F (RuntimeTest, TimeoutFollowsTimersAndPostProcessing)
{
    aud_utime t = timeout();
    EXPECT_EQ (t.seconds, 60);
    EXPECT_EQ (t.microseconds, 0);

    aud_timer_event* timer = nullptr;
    const aud_utime delay { 0, 250000 };
    ASSERT_EQ (aud_event_loop_timer_add_single (loop, &noTimer, nullptr, &delay, nullptr, &timer), AUD_SUCCESS);
    t = timeout();
    EXPECT_EQ (t.seconds, 0);
    EXPECT_EQ (t.microseconds, 250000);

    clock.advanceMicroseconds (400000);
    t = timeout();
    EXPECT_TRUE (aud_utime_is_zero (t)) << "an overdue timer";

    EXPECT_EQ (dante_runtime_process_with_sockets (runtime, nullptr), AUD_SUCCESS);
    EXPECT_EQ (timeout().seconds, 60);

    std::uint32_t id = 0;
    ASSERT_EQ (aud_event_loop_postproc_add (loop, &id, &noPostproc, nullptr), AUD_SUCCESS);
    EXPECT_TRUE (aud_utime_is_zero (timeout()));
}

namespace
{
    struct ProcessOrder
    {
        std::vector<std::string> steps;
        aud_event_loop* loop = nullptr;
        dante_runtime* runtime = nullptr;
    };

    void orderPostproc (std::uint32_t, aud_event_loop*, std::uint32_t, void* context)
    {
        static_cast<ProcessOrder*> (context)->steps.push_back ("postproc");
    }

    void orderTimer (std::uint32_t, aud_timer_event* timer)
    {
        auto* order = static_cast<ProcessOrder*> (aud_timer_event_user (timer));
        order->steps.push_back ("timer");
        aud_event_loop_postproc_add (order->loop, nullptr, &orderPostproc, order);
        // The runtime refuses to be entered again from its own callbacks.
        EXPECT_EQ (dante_runtime_process_with_sockets (order->runtime, nullptr), AUD_ERR_INVALIDSTATE);
    }

    void orderWatch (std::uint32_t, int, std::uint32_t, void* context)
    {
        auto* order = static_cast<ProcessOrder*> (context);
        order->steps.push_back ("socket");
        aud_event_loop_postproc_add (order->loop, nullptr, &orderPostproc, order);
    }
}

TEST_F (RuntimeTest, ProcessingRunsSocketsPostProcessingTimersAndPostProcessingAgain)
{
    ProcessOrder order;
    order.loop = loop;
    order.runtime = runtime;

    int fds[2];
    ASSERT_EQ (pipe (fds), 0);
    ASSERT_EQ (write (fds[1], "x", 1), 1);
    ASSERT_EQ (aud_event_loop_socket_update (loop, fds[0], AUD_EVENT_LOOP_READ, &orderWatch, &order,
                                             AUD_SOCKET_UPDATE_NEW), AUD_SUCCESS);

    aud_timer_event* timer = nullptr;
    const aud_utime delay { 0, 0 };
    ASSERT_EQ (aud_event_loop_timer_add_single (loop, &orderTimer, nullptr, &delay, &order, &timer), AUD_SUCCESS);

    dante_sockets sockets;
    dante_sockets_clear (&sockets);
    ASSERT_EQ (dante_runtime_get_sockets_and_timeout (runtime, &sockets, nullptr), AUD_SUCCESS);
    EXPECT_EQ (sockets.count, fds[0] + 1);
    timeval wait { 1, 0 };
    ASSERT_EQ (select (sockets.count, &sockets.read_fds, &sockets.write_fds, nullptr, &wait), 1);

    EXPECT_EQ (dante_runtime_process_with_sockets (runtime, &sockets), AUD_SUCCESS);
    EXPECT_EQ (order.steps, (std::vector<std::string> { "socket", "postproc", "timer", "postproc" }));

    aud_event_loop_socket_update (loop, fds[0], AUD_EVENT_LOOP_READ, nullptr, nullptr, AUD_SOCKET_UPDATE_EXISTING);
    close (fds[0]);
    close (fds[1]);
}

TEST (DanteSockets, ReadSetRefusesDescriptorsBeyondItsSize)
{
    dante_sockets sockets;
    dante_sockets_clear (&sockets);
    EXPECT_EQ (dante_sockets_add_read (&sockets, 7), AUD_SUCCESS);
    EXPECT_EQ (sockets.count, 8);
    EXPECT_EQ (dante_sockets_add_read (&sockets, 1024), AUD_ERR_MFILE);
    EXPECT_EQ (dante_sockets_add_read (&sockets, -1), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (sockets.count, 8);
}
