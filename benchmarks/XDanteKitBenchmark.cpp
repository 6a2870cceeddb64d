// The Dante kit's event loop as the Dante thread drives it: one pass (collect
// the descriptors and time-out, select without waiting, process) with 1,000
// timers and 64 watched sockets, idle and with 8 sockets readable every pass;
// a timer pass in which all 1,000 timers fire; adding 1,000 timers.

#include <dante/kit/aud/aud_env.h>
#include <dante/kit/aud/aud_socket.h>
#include <dante/kit/common/dante_runtime.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
    constexpr int xDanteKitBenchTimers = 1000;
    constexpr int xDanteKitBenchSockets = 64;

    // Does nothing, so the timings show the loop's own cost and not that of a callback.
    void xDanteKitBenchTimer (std::uint32_t, aud_timer_event*) {}

    /** Reads the datagram and sends it to itself again, so the socket is
        readable in the next pass too. */
    void xDanteKitBenchEcho (std::uint32_t, int socket, std::uint32_t, void* context)
    {
        char buffer[16];
        // Goes in as the buffer's capacity and comes back as the length received, so the 4 bytes
        // of "ping" go out again as 4 bytes.
        size_t size = sizeof (buffer);

        // The context is the socket's own address. If the read fails nothing is sent, and the
        // socket is then no longer readable in later passes.
        if (aud_socket_recvfrom (socket, buffer, &size, nullptr) == AUD_SUCCESS)
            aud_socket_sendto (socket, buffer, &size, static_cast<const aud_sockaddr*> (context));
    }

    // Owns an environment, a runtime and the sockets for the loop-pass benchmark. The event loop
    // belongs to the runtime, so it is not deleted separately.
    class XDanteKitBenchLoop
    {
    public:
        XDanteKitBenchLoop (int timers, int sockets, int busy)
        {
            aud_env_new (AUD_ENV_FLAG_OWN_LOOP, &env);
            dante_runtime_new (env, &runtime);
            loop = dante_runtime_get_event_loop (runtime);

            // Far in the future: the pass walks them, none fires.
            for (int i = 0; i < timers; ++i)
            {
                aud_timer_event* timer = nullptr;
                // Periods run from 1000 to 1999 seconds, all different, so no timer falls due in a
                // run shorter than 1000 seconds.
                const aud_utime period { 1000 + i, 0 };
                aud_event_loop_timer_add_recurring (loop, &xDanteKitBenchTimer, nullptr, &period, nullptr, &timer);
            }

            // Sized once, before the loop, because pointers to the elements are registered as
            // callback contexts. Growing the vector later could move them and leave those pointers
            // dangling.
            addresses.resize ((size_t) sockets);
            aud_sockaddr loopback {};
            aud_sockaddr_init (&loopback, AUD_AF_INET, "127.0.0.1", 0);

            for (int i = 0; i < sockets; ++i)
            {
                int socket = -1;
                aud_socket_bind_datagram (&socket, &loopback);
                aud_socket_set_blocking (socket, false);
                // Binding to port 0 lets the system choose a free port; this reads back the real
                // address, which the echo needs as its destination.
                aud_socket_get_name (socket, &addresses[(size_t) i]);
                aud_event_loop_socket_update (loop, socket, AUD_EVENT_LOOP_READ, &xDanteKitBenchEcho,
                                              &addresses[(size_t) i], AUD_SOCKET_UPDATE_NEW);
                descriptors.push_back (socket);

                // One datagram is enough to keep a socket busy: the echo sends it back each time
                // it is read, so the first "busy" sockets stay readable and the others stay idle.
                if (i < busy)
                {
                    size_t size = 4;
                    aud_socket_sendto (socket, "ping", &size, &addresses[(size_t) i]);
                }
            }
        }

        ~XDanteKitBenchLoop()
        {
            // Each socket is taken out of the loop before it is closed, while the loop still
            // exists, so the loop does not go on watching a closed descriptor.
            for (int socket : descriptors)
            {
                aud_event_loop_socket_update (loop, socket, AUD_EVENT_LOOP_READ, nullptr, nullptr,
                                              AUD_SOCKET_UPDATE_EXISTING);
                aud_socket_close (&socket);
            }

            dante_runtime_delete (runtime);
            aud_env_delete (env);
        }

        int pass()
        {
            dante_sockets sockets;
            dante_sockets_clear (&sockets);
            aud_utime timeout {};
            dante_runtime_get_sockets_and_timeout (runtime, &sockets, &timeout);
            timeval noWait { 0, 0 };
            // The zero time-out makes select return at once; the time-out collected above is part
            // of the measured work but is not waited for. select leaves only the ready descriptors
            // in the sets, and the processing below relies on that.
            const int ready = select (sockets.count, &sockets.read_fds, &sockets.write_fds, nullptr, &noWait);
            dante_runtime_process_with_sockets (runtime, &sockets);
            return ready;
        }

        aud_env* env = nullptr;
        dante_runtime* runtime = nullptr;
        aud_event_loop* loop = nullptr;
        std::vector<int> descriptors;
        std::vector<aud_sockaddr> addresses;
    };

    void BM_DanteKitLoopPass (benchmark::State& state)
    {
        XDanteKitBenchLoop bench (xDanteKitBenchTimers, xDanteKitBenchSockets, (int) state.range (0));
        int ready = 0;

        for (auto _ : state)
            ready = bench.pass();

        // The count from the last pass, to be compared with the argument: 0 when idle, 8 when
        // busy.
        state.counters["ready"] = ready;
    }

    // Time for the timer benchmark moves only when the benchmark advances it. The value is not
    // reset, so a repeated run goes on from where the last one stopped.
    aud_utime xDanteKitBenchNow { 1000, 0 };

    aud_error_t xDanteKitBenchClock (void*, aud_utime* out)
    {
        *out = xDanteKitBenchNow;
        return AUD_SUCCESS;
    }

    void BM_DanteKitAllTimersFire (benchmark::State& state)
    {
        // Set before the timers are added, so that their first due times are reckoned from the
        // same clock that the passes advance.
        aud_utime_set_clock (&xDanteKitBenchClock, nullptr);
        aud_event_loop* loop = nullptr;
        aud_event_loop_new (&loop);

        for (int i = 0; i < xDanteKitBenchTimers; ++i)
        {
            aud_timer_event* timer = nullptr;
            const aud_utime period { 0, 1000 };
            aud_event_loop_timer_add_recurring (loop, &xDanteKitBenchTimer, nullptr, &period, nullptr, &timer);
        }

        for (auto _ : state)
        {
            // The step equals the timers' period of 1000 microseconds, so each pass brings all
            // 1,000 timers due once. A smaller step would leave passes in which none fires.
            xDanteKitBenchNow = aud_utime_add (xDanteKitBenchNow, { 0, 1000 });
            aud_event_loop_process_timers_and_polls (loop, &xDanteKitBenchNow);
        }

        state.SetItemsProcessed (state.iterations() * xDanteKitBenchTimers);
        aud_event_loop_delete (loop);
        // The clock is global to the kit, so it is taken away again before other benchmarks use
        // timers.
        aud_utime_set_clock (nullptr, nullptr);
    }

    void BM_DanteKitAddTimers (benchmark::State& state)
    {
        for (auto _ : state)
        {
            aud_event_loop* loop = nullptr;
            aud_event_loop_new (&loop);

            for (int i = 0; i < xDanteKitBenchTimers; ++i)
            {
                aud_timer_event* timer = nullptr;
                // Spreads the due times so that timers are not added in sorted order: i = 16 gives
                // 16 s and 126704 us, i = 17 gives 0 s and 134623 us. The largest product, 999 *
                // 7919, still fits an int.
                const aud_utime delay { i % 17, (i * 7919) % 1000000 };
                aud_event_loop_timer_add_single (loop, &xDanteKitBenchTimer, nullptr, &delay, nullptr, &timer);
            }

            // The timers are still pending here, as the loop is never run. Making and deleting the
            // loop are inside the timing, so the rate per timer includes a share of both.
            aud_event_loop_delete (loop);
        }

        state.SetItemsProcessed (state.iterations() * xDanteKitBenchTimers);
    }
}

BENCHMARK (BM_DanteKitLoopPass)->Arg (0)->Arg (8)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DanteKitAllTimersFire)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DanteKitAddTimers)->Unit (benchmark::kMicrosecond);
BENCHMARK_MAIN();
