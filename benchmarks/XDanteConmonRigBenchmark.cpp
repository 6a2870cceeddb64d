// The conmon path in the avahi rig: the stand-in for the local Dante services
// (tools/dantelocal --devices) in the application's namespace reaches four
// devsim Dante devices over its link. Measured: status messages the devices
// send, relayed by the stand-in to the kit's conmon client, per second, at an
// offered 10,000 a second (goal: none lost) and at 32,000 (as many as get
// through), with the datagrams the kernel dropped in the application's
// namespace for a full receive buffer; and the delay from an ARCP subscription made through the kit's
// routing to the receiving device's change notice at the conmon client (p50,
// p99). Run build/<dir>/benchmarks/RunDanteConmonRigBenchmark.sh.
#include "../tests/dante/DanteLocalProcess.h"
#include "XDevsimControl.h"
#include "XUdpDrops.h"

#include <dante/kit/conmon/conmon_audinate.h>
#include <dante/kit/conmon/conmon_client.h>
#include <dante/kit/routing/dr_device.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
    struct XDanteConmonRig
    {
        XDanteConmonRig() : local ({ "--devices", "--conmon-port", "0", "--config-port", "0" })
        {
            dapi_new (&api);
            auto* config = conmon_client_config_new ("Kavrel Benchmark");
            conmon_client_config_set_server_port (config, local.conmonPort);
            conmon_client_new_dapi (api, config, &client);
            conmon_client_config_delete (config);
            conmon_client_set_context (client, this);
            conmon_client_set_request_limit (client, 100);
            conmon_client_connect (client, [] (conmon_client* c, conmon_client_request_id_t, aud_error_t r)
            {
                of (c).connected = r == AUD_SUCCESS;
            }, nullptr);
            danteLocalPump (api, [this] { return connected; });
            conmon_client_register_monitoring_messages (client, nullptr, nullptr, CONMON_CHANNEL_TYPE_STATUS,
                                                        CONMON_HANDLER_REMOTE, &monitored);
            conmon_client_subscribe_global (client, nullptr, nullptr, CONMON_CHANNEL_TYPE_STATUS);
            // Each device pushes its clock and rate once it hears the stand-in.
            ready = danteLocalPump (api, [this] { return received >= 8; }, 30.0);
            dr_devices_new_dapi (api, &devices);
        }

        ~XDanteConmonRig()
        {
            if (device != nullptr)
                dr_device_close (device);

            danteLocalPump (api, [] { return false; }, 0.05);
            dr_devices_delete (devices);
            conmon_client_delete (client);
            dapi_delete (api);
        }

        static XDanteConmonRig& of (conmon_client* c) { return *static_cast<XDanteConmonRig*> (conmon_client_get_context (c)); }

        static void monitored (conmon_client* c, conmon_channel_type, std::uint16_t, const conmon_message_head* head,
                               const conmon_message_body_t* body)
        {
            XDanteConmonRig& rig = of (c);
            ++rig.received;
            const std::uint16_t size = conmon_message_head_get_body_size (head);
            conmon_instance_id sender;
            conmon_message_head_get_instance_id (head, &sender);
            const char* name = conmon_client_device_name_for_instance_id (c, &sender);

            if (size <= CONMON_MESSAGE_MAX_BODY_SIZE && name != nullptr && std::strcmp (name, "dante-02") == 0
                && conmon_audinate_message_get_type (body, size) == CONMON_AUDINATE_MESSAGE_TYPE_RX_CHANNEL_CHANGE)
                ++rig.notices;
        }

        static void requestDone (dr_device*, dr_request_id request, aud_error_t result)
        {
            (*finished)[request] = result;
        }

        /** The kit's request's result, pumping until it arrives. */
        aud_error_t wait (dr_request_id request)
        {
            danteLocalPump (api, [request] { return finished->count (request) > 0; }, 20.0);
            const auto found = finished->find (request);
            const aud_error_t result = found != finished->end() ? found->second : AUD_ERR_TIMEDOUT;
            finished->erase (request);
            return result;
        }

        /** Opens dante-02 over ARCP and reads its receive channels. */
        dr_rxchannel* openReceiver()
        {
            if (dr_device_open_remote (devices, "dante-02", &device) != AUD_SUCCESS)
                return nullptr;

            danteLocalPump (api, [this] { return dr_device_get_state (device) != DR_DEVICE_STATE_RESOLVING; }, 30.0);
            dr_request_id request = nullptr;

            if (dr_device_query_capabilities (device, requestDone, &request) != AUD_SUCCESS || wait (request) != AUD_SUCCESS)
                return nullptr;

            for (unsigned component = 0; component < DR_DEVICE_COMPONENT_COUNT; ++component)
                if (dr_device_update_component (device, requestDone, &request, component) != AUD_SUCCESS
                    || wait (request) != AUD_SUCCESS)
                    return nullptr;

            std::uint16_t count = 0;
            dr_rxchannel* const* rx = nullptr;
            dr_device_get_rxchannels (device, &count, &rx);
            return count >= 3 ? rx[2] : nullptr;
        }

        DanteLocalProcess local;
        dapi* api = nullptr;
        conmon_client* client = nullptr;
        dr_devices* devices = nullptr;
        dr_device* device = nullptr;
        bool connected = false;
        bool ready = false;
        long received = 0;
        long notices = 0;
        static std::map<dr_request_id, aud_error_t>* finished;
    };

    std::map<dr_request_id, aud_error_t> xDanteConmonRigFinished;
    std::map<dr_request_id, aud_error_t>* XDanteConmonRig::finished = &xDanteConmonRigFinished;

    void XDanteConmonRigStatusRelay (benchmark::State& state)
    {
        XDanteConmonRig rig;

        if (! rig.ready)
            return state.SkipWithError ("the devices did not reach the kit through the stand-in");

        // 250 clocking statuses from each of the four devices per pass, the
        // argument's number per device each second: four times it offered.
        const long batch = 4 * 250;
        const std::string burst = "dante conmon all burst 32 250 " + std::to_string (state.range (0)) + "/s";
        long arrived = 0, lost = 0;
        const long long dropsBefore = XudpReceiveDrops();

        for (auto _ : state)
        {
            const long target = rig.received + batch;

            if (! XsendDevsimControl (burst))
                return state.SkipWithError ("devsim refused the burst");

            // Datagrams may be dropped under load: the pass ends when all
            // arrived or nothing more came for half a second.
            long seen = rig.received;
            auto quiet = std::chrono::steady_clock::now();

            while (rig.received < target && std::chrono::steady_clock::now() - quiet < std::chrono::milliseconds (500))
            {
                danteLocalPump (rig.api, [&] { return rig.received >= target; }, 0.05);

                if (rig.received != seen)
                {
                    seen = rig.received;
                    quiet = std::chrono::steady_clock::now();
                }
            }

            arrived += batch - std::max (0L, target - rig.received);
            lost += std::max (0L, target - rig.received);
        }

        state.SetItemsProcessed (arrived);
        state.counters["offered_per_s"] = 4.0 * (double) state.range (0);
        state.counters["lost"] = (double) lost;
        state.counters["udp_receive_drops"] = (double) (XudpReceiveDrops() - dropsBefore);
    }

    void XDanteConmonRigSubscribeToNotice (benchmark::State& state)
    {
        XDanteConmonRig rig;
        dr_rxchannel* rx = rig.ready ? rig.openReceiver() : nullptr;

        if (rx == nullptr)
            return state.SkipWithError ("dante-02 could not be opened over ARCP");

        std::vector<double> delays;
        bool subscribe = true;

        for (auto _ : state)
        {
            const long before = rig.notices;
            const auto start = std::chrono::steady_clock::now();
            dr_request_id request = nullptr;

            if (dr_rxchannel_subscribe (rx, XDanteConmonRig::requestDone, &request, subscribe ? "dante-01" : nullptr,
                                        subscribe ? "05" : nullptr) != AUD_SUCCESS)
                return state.SkipWithError ("the subscription was refused");

            if (! danteLocalPump (rig.api, [&] { return rig.notices > before; }, 5.0))
                return state.SkipWithError ("no change notice");

            delays.push_back (std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count());
            rig.wait (request);
            subscribe = ! subscribe;
        }

        std::sort (delays.begin(), delays.end());

        if (! delays.empty())
        {
            state.counters["p50_us"] = delays[delays.size() / 2];
            state.counters["p99_us"] = delays[std::min (delays.size() - 1, delays.size() * 99 / 100)];
        }
    }
}

BENCHMARK (XDanteConmonRigStatusRelay)->Arg (2500)->Arg (8000)->Unit (benchmark::kMillisecond)->MinTime (5.0)->UseRealTime();
BENCHMARK (XDanteConmonRigSubscribeToNotice)->Unit (benchmark::kMicrosecond)->Iterations (400)->UseRealTime();

BENCHMARK_MAIN();
