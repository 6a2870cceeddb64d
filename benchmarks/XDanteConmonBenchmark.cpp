// The conmon client against the stand-in for the local Dante services
// (tools/dantelocal), over 127.0.0.1: status messages relayed by the stand-in
// to the client's monitoring callback per second, and the delay from a
// subscribe request to the subscription notice it brings (p50 and p99).

#include "../tests/dante/DanteLocalProcess.h"

#include <dante/kit/conmon/conmon_audinate.h>
#include <dante/kit/conmon/conmon_client.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace
{
    struct XDanteConmonBenchmarkRig
    {
        XDanteConmonBenchmarkRig() : local ({ "--conmon-port", "0", "--config-port", "0" })
        {
            dapi_new (&api);
            auto* config = conmon_client_config_new ("Kavrel Benchmark");
            conmon_client_config_set_server_port (config, local.conmonPort);
            conmon_client_new_dapi (api, config, &client);
            conmon_client_config_delete (config);
            // Must come before the callbacks below can run, because of() dereferences the context
            // without checking it for null.
            conmon_client_set_context (client, this);
            conmon_client_set_request_limit (client, 100);
            conmon_client_set_subscriptions_changed_callback (client, [] (conmon_client* c, std::uint32_t count,
                                                                          const conmon_client_subscription* const*)
            {
                // Adds the number of changed subscriptions, not one per call, so a single callback
                // can raise the count by more than one. Waiting code therefore tests for "more
                // than before" and not for an exact value.
                of (c).notices += count;
            });
            conmon_client_connect (client, [] (conmon_client* c, conmon_client_request_id_t, aud_error_t r)
            {
                of (c).connected = r == AUD_SUCCESS;
            }, nullptr);
            // The pump's result is not looked at here. If the connection fails or no answer comes,
            // connected stays false, and each benchmark checks it before measuring.
            danteLocalPump (api, [this] { return connected; });
            conmon_client_register_monitoring_messages (client, nullptr, nullptr, CONMON_CHANNEL_TYPE_STATUS, 1,
                [] (conmon_client* c, conmon_channel_type, std::uint16_t, const conmon_message_head*, const conmon_message_body_t*)
                {
                    ++of (c).received;
                });
            // The condition is never true, so this pumps for the full 0.2 seconds and gives the
            // registration time to take effect before messages are counted.
            danteLocalPump (api, [] { return false; }, 0.2);
        }

        ~XDanteConmonBenchmarkRig()
        {
            conmon_client_delete (client);
            dapi_delete (api);
        }

        static XDanteConmonBenchmarkRig& of (conmon_client* c)
        {
            return *static_cast<XDanteConmonBenchmarkRig*> (conmon_client_get_context (c));
        }

        DanteLocalProcess local;
        dapi* api = nullptr;
        conmon_client* client = nullptr;
        bool connected = false;
        long received = 0;
        long notices = 0;
    };

    void XDanteConmonBenchmarkStatusRelay (benchmark::State& state)
    {
        XDanteConmonBenchmarkRig rig;

        if (! rig.connected)
            return state.SkipWithError ("the stand-in did not answer");

        // A clocking status of 24 bytes after its head, from a device.
        const std::string command = "message 2 1 Stage-Box FFFF003000010007001DC1FFFE010203417564696E617465"
                                    "072600200000000000000003000000000000000000000000";
        const int batch = 200;

        for (auto _ : state)
        {
            // Counted from what has arrived so far: with 400 received, this pass waits for 600.
            const long target = rig.received + batch;

            // The whole batch is sent before the pump below starts, so a pass times the sending as
            // well as the relaying and receiving.
            for (int i = 0; i < batch; ++i)
                rig.local.command (command);

            // One missing message is enough to keep the count below the target. The run then ends
            // with an error after 5 seconds and does not report a lower rate.
            if (! danteLocalPump (rig.api, [&] { return rig.received >= target; }, 5.0))
                return state.SkipWithError ("messages were lost on the way");
        }

        state.SetItemsProcessed (state.iterations() * batch);
    }

    void XDanteConmonBenchmarkSubscribeToNotice (benchmark::State& state)
    {
        XDanteConmonBenchmarkRig rig;

        if (! rig.connected)
            return state.SkipWithError ("the stand-in did not answer");

        std::vector<double> delays;

        for (auto _ : state)
        {
            const long before = rig.notices;
            const auto start = std::chrono::steady_clock::now();
            // The notice comes with the response, which only a request with a
            // result callback is matched to.
            conmon_client_subscribe (rig.client, [] (conmon_client*, conmon_client_request_id_t, aud_error_t) {}, nullptr,
                                     CONMON_CHANNEL_TYPE_STATUS, "Stage-Box");

            if (! danteLocalPump (rig.api, [&] { return rig.notices > before; }, 2.0))
                return state.SkipWithError ("no notice");

            // Taken before the unsubscribe, so the percentiles leave that call out, although the
            // time per iteration reported by the library includes it.
            delays.push_back (std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count());
            // Takes the subscription back so that the next pass again makes a new one to the same
            // device.
            conmon_client_unsubscribe (rig.client, nullptr, nullptr, CONMON_CHANNEL_TYPE_STATUS, "Stage-Box");
        }

        std::sort (delays.begin(), delays.end());

        // With no samples, size() - 1 would wrap round and the index would be out of range. With
        // the full 2000 sorted delays, p50 is element 1000 and p99 element 1980.
        if (! delays.empty())
        {
            state.counters["p50_us"] = delays[delays.size() / 2];
            state.counters["p99_us"] = delays[std::min (delays.size() - 1, delays.size() * 99 / 100)];
        }
    }
}

BENCHMARK (XDanteConmonBenchmarkStatusRelay)->Unit (benchmark::kMillisecond)->MinTime (3.0)->UseRealTime();
// The fixed number of passes makes the percentiles rest on the same number of samples in each full
// run.
BENCHMARK (XDanteConmonBenchmarkSubscribeToNotice)->Unit (benchmark::kMicrosecond)->Iterations (2000);

BENCHMARK_MAIN();
