// Dante routing in the avahi rig: 64 devsim Dante devices with 64 transmit
// and 64 receive channels each. Measured is the time from opening all 64
// routing devices by name (DNS-SD resolve and address query) until every one
// is ACTIVE and its channels, labels, flows and properties are read (goal:
// under 10 s), with the requests sent and the most outstanding at once. Run
// build/<dir>/benchmarks/RunDanteRoutingRigBenchmark.sh.
#include <dante/kit/common/dante_runtime.h>
#include <dante/kit/dapi/dapi.h>
#include <dante/kit/routing/dr_device.h>

#include "XDevsimControl.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
    constexpr int xDanteRoutingRigDevices = 64;
    constexpr int xDanteRoutingRigChannels = 64;

    /** One device's way from opened to fully read: one request at a time. */
    struct XDanteRoutingRigDevice
    {
        // Filled in by dr_device_open_remote; still nullptr when the open gave no device, and such
        // an entry is never stepped.
        dr_device* device = nullptr;
        // The one request under way: its id is written here through the pointer given to the Dante
        // call and cleared in xDanteRoutingRigDone. While it is set, no further request is started
        // for this device.
        dr_request_id pending = nullptr;
        bool queried = false;
        // The component to ask for next, not the one being waited for: it is advanced as soon as
        // its update has been called.
        unsigned component = 0;
        int passes = 0;
        bool done = false;
        // Stays set once set: a failed device is not retried within the same read.
        bool failed = false;
    };

    // The completion callback looks requests up here. It points to a vector local to
    // xDanteRoutingRigReadAll, so it is valid only while that function runs.
    std::vector<XDanteRoutingRigDevice>* xDanteRoutingRigAll = nullptr;
    int xDanteRoutingRigRequests = 0;

    // Finds the device by the id of its outstanding request, and frees it to start the next one in
    // a later step. A bad result marks the device failed; a later good one cannot undo that.
    void xDanteRoutingRigDone (dr_device*, dr_request_id request, aud_error_t result)
    {
        for (auto& d : *xDanteRoutingRigAll)
            if (d.pending == request)
            {
                d.pending = nullptr;
                d.failed = d.failed || result != AUD_SUCCESS;
            }
    }

    /** Starts the device's next request; false once it has nothing more to read. */
    void xDanteRoutingRigStep (XDanteRoutingRigDevice& d)
    {
        if (d.done || d.failed || d.pending != nullptr)
            return;

        const std::uint32_t state = dr_device_get_state (d.device);

        if (state == DR_DEVICE_STATE_ERROR)
        {
            d.failed = true;
            return;
        }

        // The capability query can go out only once the name is resolved. Before that the device
        // is left alone and looked at again next turn; after it, queried keeps it from being sent
        // twice.
        if (! d.queried)
        {
            if (state == DR_DEVICE_STATE_RESOLVED)
            {
                d.failed = dr_device_query_capabilities (d.device, xDanteRoutingRigDone, &d.pending) != AUD_SUCCESS;
                d.queried = true;
                ++xDanteRoutingRigRequests;
            }

            return;
        }

        if (state != DR_DEVICE_STATE_ACTIVE)
            return;

        // An update that leaves pending at nullptr has nothing to wait for, so the loop goes
        // straight on to the next component. The first one that does leave a request ends the loop
        // until its answer arrives.
        while (d.pending == nullptr && ! d.done)
        {
            if (dr_device_update_component (d.device, xDanteRoutingRigDone, &d.pending, d.component) != AUD_SUCCESS)
            {
                d.failed = true;
                return;
            }

            // Only updates that left a request outstanding count, not every call.
            xDanteRoutingRigRequests += d.pending != nullptr ? 1 : 0;

            // The components are gone through twice, so done comes after 2 x
            // DR_DEVICE_COMPONENT_COUNT updates. It is set when the last update is started,
            // perhaps with its answer still to come, which is why the caller also checks pending.
            if (++d.component == DR_DEVICE_COMPONENT_COUNT)
            {
                d.component = 0;
                d.done = ++d.passes == 2;
            }
        }
    }

    // Serves the Dante runtime once: takes its sockets, waits up to 5 ms for one to be ready and
    // lets it process them. Nothing else in this program drives the runtime, so no answer arrives
    // without regular turns.
    void xDanteRoutingRigTurn (dapi* api)
    {
        dante_sockets sockets;
        dante_sockets_clear (&sockets);
        dante_runtime_get_sockets_and_timeout (dapi_get_runtime (api), &sockets, nullptr);
        // Made anew for every call, since select on Linux overwrites it with the time left.
        timeval wait { 0, 5000 };
        select (sockets.count, &sockets.read_fds, &sockets.write_fds, nullptr, &wait);
        dante_runtime_process_with_sockets (dapi_get_runtime (api), &sockets);
    }

    /** Opens and reads every device; the number fully read. */
    int xDanteRoutingRigReadAll (double limitSeconds, std::uint32_t& peakOutstanding)
    {
        dapi* api = nullptr;
        dr_devices* devices = nullptr;

        // One request per device makes at most 64 from the steps below, so the limit of 100 does
        // not hold them back.
        if (dapi_new (&api) != AUD_SUCCESS || dr_devices_new_dapi (api, &devices) != AUD_SUCCESS
            || dr_devices_set_request_limit (devices, 100) != AUD_SUCCESS)
            return 0;

        // Given its full size at once and never grown: the Dante calls get the addresses of device
        // and pending inside the elements, which a reallocation would move.
        std::vector<XDanteRoutingRigDevice> all ((std::size_t) xDanteRoutingRigDevices);
        xDanteRoutingRigAll = &all;

        for (int i = 0; i < xDanteRoutingRigDevices; ++i)
        {
            char name[32];
            std::snprintf (name, sizeof (name), "dante-%02d", i + 1);
            all[(std::size_t) i].failed = dr_device_open_remote (devices, name, &all[(std::size_t) i].device) != AUD_SUCCESS;
        }

        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (limitSeconds);
        int complete = 0;

        // A device that fails before it is done never counts as complete, so a single failure
        // makes this run to its time limit.
        while (complete < xDanteRoutingRigDevices && std::chrono::steady_clock::now() < end)
        {
            xDanteRoutingRigTurn (api);
            // Counted afresh each turn, otherwise devices already read would be added again and
            // again.
            complete = 0;

            for (auto& d : all)
            {
                if (d.device != nullptr)
                    xDanteRoutingRigStep (d);

                complete += d.done && d.pending == nullptr ? 1 : 0;
            }

            // Sampled once per turn, after all devices were stepped, when the new requests have
            // just been added.
            peakOutstanding = std::max (peakOutstanding, dr_devices_num_outstanding (devices));
        }

        for (auto& d : all)
            dr_device_close (d.device);

        // Runs the runtime once more after the devices are closed and before their owner goes. The
        // callback may still be called here, so xDanteRoutingRigAll is cleared only afterwards.
        xDanteRoutingRigTurn (api);
        dr_devices_delete (devices);
        dapi_delete (api);
        xDanteRoutingRigAll = nullptr;
        return complete;
    }

    void xDanteRoutingRigOpenAndRead (benchmark::State& state)
    {
        if (! XsendDevsimControl ("dante channels " + std::to_string (xDanteRoutingRigChannels)))
        {
            state.SkipWithError ("run this in the rig: RunDanteRoutingRigBenchmark.sh");
            return;
        }

        // Untimed: until the daemon has published every device and each one resolves.
        std::uint32_t peak = 0;

        // At most 12 attempts of 30 s each, so up to six minutes, ending with the first that reads
        // all 64 devices.
        for (int attempt = 0; attempt < 12 && xDanteRoutingRigReadAll (30.0, peak) < xDanteRoutingRigDevices; ++attempt)
        {
        }

        int complete = 0;
        // The untimed attempts counted into both figures, so they start again from zero.
        xDanteRoutingRigRequests = 0;
        peak = 0;

        // Each pass opens, reads and closes everything anew. complete keeps the last pass only,
        // while the peak is the highest over all passes.
        for (auto _ : state)
            complete = xDanteRoutingRigReadAll (60.0, peak);

        state.counters["devices_read"] = complete;
        state.counters["requests"] = (double) xDanteRoutingRigRequests / (double) state.iterations();
        state.counters["peak_outstanding"] = peak;

        if (complete < xDanteRoutingRigDevices)
            state.SkipWithError ("not every device was read");
    }
}

// Real time is what counts here, as the thread spends much of it waiting in select, which CPU time
// would not show.
BENCHMARK (xDanteRoutingRigOpenAndRead)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();
BENCHMARK_MAIN();
