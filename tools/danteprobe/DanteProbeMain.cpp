// danteprobe: what the Dante kit finds on the network, without the application.
//
//   danteprobe browse [--seconds N] [--devices COUNT]
//       Browses every Dante service type for N seconds (default 5), or until
//       COUNT devices with a media-device advertisement are known, and prints
//       the network model: one "device" line per device and one "channel" line
//       per channel, with its labels. The exit status is 0 when COUNT (if
//       given) was reached, 1 otherwise.
//
//   danteprobe watch [--seconds N]
//       Browses for N seconds and prints every node change as it is reported:
//       "+device NAME", "~device NAME", "-device NAME", and the same for
//       "channel ID:NAME@DEVICE" and "label NAME@ID@DEVICE" (+ added,
//       ~ modified, - removed), one line each, flushed at once.
//
//   danteprobe resolve NAME [--seconds N]
//       Resolves the media device NAME and queries its host's address, as the
//       routing layer does, and prints "NAME HOST PORT ADDRESS".
//
//   danteprobe routing NAME [--seconds N]
//       Opens the routing device NAME, reads its capabilities, properties,
//       channels, labels and flows, and prints them: a "device" line, a
//       "properties" line, one "tx" line per transmit channel, one "rx" line
//       per receive channel ("sub=CHANNEL@DEVICE" or "sub=-"), one "txflow"
//       and one "rxflow" line per flow. Exit status 0 when everything was read.
//
//   danteprobe subscribe NAME RX CHANNEL@DEVICE [--seconds N]
//       Subscribes receive channel RX (an id, or a name) of NAME to CHANNEL of
//       DEVICE; "-" in place of CHANNEL@DEVICE clears the subscription. Prints
//       "subscribed" or the device's refusal.
//
//   danteprobe status NAME [--seconds N] [--conmon-port P]
//       Through the local conmon server (port P, default 8900), asks NAME for
//       its identity, versions, interfaces, clocking and sample rate and
//       prints them: "device", "identity", "versions", one "interface" line
//       per interface, "clocking" and "srate". Exit status 0 when all arrived.
//
//   danteprobe notices [--seconds N] [--count K] [--conmon-port P]
//       Subscribes to every device's status channel through the local conmon
//       server, prints "ready", then "notice NAME 0xTYPE" for each change
//       notice and "status NAME 0xTYPE" for each status as they arrive. Exit
//       status 0 once K notices have arrived (K 0: after N seconds).
//
//   --beyond-descriptor D (with any command)
//       First holds open descriptors up to D - 1 (the open-file limit raised
//       to its ceiling), as an application with many files and sockets does:
//       every socket the kit opens is then numbered D or above.
#include "DanteProbeConmon.h"

#include <dante/kit/common/dante_runtime.h>
#include <dante/kit/dapi/dapi.h>
#include <dante/kit/browse/db_browse.h>
#include <dante/kit/routing/dr_device.h>
#include <dante/kit/platform/XDnsSdAdapter.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
    // The bare environment and runtime that browsing needs, without the API object used for
    // routing. The loop belongs to this environment, so browsing moves forward only while turn()
    // is called.
    struct DanteProbeKit
    {
        aud_env* env = nullptr;
        dante_runtime* runtime = nullptr;

        bool open()
        {
            // The runtime is made on the environment, so it is tried only when that succeeded.
            return aud_env_new (AUD_ENV_FLAG_OWN_LOGGER | AUD_ENV_FLAG_OWN_LOOP, &env) == AUD_SUCCESS
                   && dante_runtime_new (env, &runtime) == AUD_SUCCESS;
        }

        // Runs in reverse order of creation: the runtime still refers to the environment. Anything
        // made on the environment, such as the browse object, has to be deleted before this object
        // goes out of scope.
        ~DanteProbeKit()
        {
            dante_runtime_delete (runtime);
            aud_env_delete (env);
        }

        // One turn of the kit loop, as the Dante processing thread runs it.
        void turn (int milliseconds)
        {
            // The descriptor list is fetched afresh each turn, because the kit may open or close
            // sockets while it processes the previous one. No timeout is requested from the kit,
            // so the caller's milliseconds alone bound the wait.
            std::vector<pollfd> fds;
            dante_runtime_get_pollfds_and_timeout (runtime, &fds, nullptr);
            poll (fds.data(), fds.size(), milliseconds);
            dante_runtime_process_with_pollfds (runtime, &fds);
        }
    };

    using DanteProbeClock = std::chrono::steady_clock;

    // Time of the latest node change of any kind, by which danteProbeBrowse tells that the model
    // has gone quiet. It is global, like the flag below, because the kit's callback has no context
    // parameter to carry it.
    DanteProbeClock::time_point danteProbeLastChange;
    // Set before browsing starts; false keeps the callback from printing, so "browse" shows only
    // the final model.
    bool danteProbeWatching = false;

    // Called by the kit for each node that is added, modified or removed.
    void danteProbeNodeChanged (db_browse*, const db_node_t* node, db_node_change_t change)
    {
        // Stamped ahead of the check below, since "browse" needs the time even though it prints
        // nothing here.
        danteProbeLastChange = DanteProbeClock::now();

        if (! danteProbeWatching)
            return;

        // Any change other than added or modified is shown as a removal.
        const char* sign = change == DB_NODE_CHANGE_ADDED ? "+" : change == DB_NODE_CHANGE_MODIFIED ? "~" : "-";
        // Two buffers, because a channel or label line has two escaped names in the same printf
        // call and the second would otherwise overwrite the first.
        char a[160], b[160];

        if (node->type == DB_NODE_TYPE_DEVICE)
            std::printf ("%sdevice %s\n", sign, db_browse_escape_name (db_browse_device_get_name (node->_.device), a, sizeof (a)));
        else if (node->type == DB_NODE_TYPE_CHANNEL)
            std::printf ("%schannel %u:%s@%s\n", sign, (unsigned) db_browse_channel_get_id (node->_.channel),
                         db_browse_escape_name (db_browse_channel_get_name (node->_.channel), a, sizeof (a)),
                         db_browse_escape_name (db_browse_device_get_name (db_browse_channel_get_device (node->_.channel)), b,
                                                sizeof (b)));
        else if (node->type == DB_NODE_TYPE_LABEL)
        {
            // A label leads to its device only by way of its channel, hence the extra step.
            db_browse_channel* channel = db_browse_label_get_channel (node->_.label);
            std::printf ("%slabel %s@%u@%s\n", sign, db_browse_escape_name (db_browse_label_get_name (node->_.label), a, sizeof (a)),
                         (unsigned) db_browse_channel_get_id (channel),
                         db_browse_escape_name (db_browse_device_get_name (db_browse_channel_get_device (channel)), b, sizeof (b)));
        }
        else
            std::printf ("%saes67\n", sign);

        // Keeps the lines timely when the output goes to a pipe or a file, where stdout is not
        // flushed at each newline.
        std::fflush (stdout);
    }

    // Counts the devices that have a media-device advertisement. A device may be known through
    // other service types alone, so this can be lower than the network's number of devices.
    int danteProbeCountMedia (db_browse_network* network)
    {
        int count = 0;

        for (std::uint32_t i = 0; i < db_browse_network_get_num_devices (network); ++i)
            if ((db_browse_device_get_browse_types (db_browse_network_device_at_index (network, i)) & DB_BROWSE_TYPE_MEDIA_DEVICE) != 0)
                ++count;

        return count;
    }

    // Walks the model as it stands: devices, their channels, and each channel's labels on the
    // channel's own line. The single buffer is enough because each printf call uses one escaped
    // name.
    void danteProbePrint (db_browse_network* network)
    {
        char escaped[160];

        for (std::uint32_t i = 0; i < db_browse_network_get_num_devices (network); ++i)
        {
            db_browse_device* device = db_browse_network_device_at_index (network, i);
            std::printf ("device %s host=%s types=0x%02x channels=%u\n",
                         db_browse_escape_name (db_browse_device_get_name (device), escaped, sizeof (escaped)),
                         db_browse_device_get_target_name (device), (unsigned) db_browse_device_get_browse_types (device),
                         (unsigned) db_browse_device_get_num_channels (device));

            for (std::uint32_t c = 0; c < db_browse_device_get_num_channels (device); ++c)
            {
                db_browse_channel* channel = db_browse_device_channel_at_index (device, c);
                std::printf ("  channel %u %s", (unsigned) db_browse_channel_get_id (channel),
                             db_browse_escape_name (db_browse_channel_get_name (channel), escaped, sizeof (escaped)));

                for (std::uint32_t l = 0; l < db_browse_channel_get_num_labels (channel); ++l)
                    std::printf (" label=%s", db_browse_escape_name (db_browse_label_get_name (db_browse_channel_label_at_index (channel, l)),
                                                                     escaped, sizeof (escaped)));

                std::printf ("\n");
            }
        }
    }

    // Runs both "browse" and "watch". A wanted of 0 or less means no target, and browsing then
    // takes the full time. Returns 2 when the kit or browsing cannot start, 1 when the target was
    // missed and 0 otherwise.
    int danteProbeBrowse (double seconds, int wanted, bool watch)
    {
        danteProbeWatching = watch;
        DanteProbeKit kit;
        db_browse* browse = nullptr;

        if (! kit.open() || db_browse_new_env (kit.env, DB_BROWSE_TYPES_ALL, &browse) != AUD_SUCCESS)
        {
            std::fprintf (stderr, "danteprobe: cannot create the kit\n");
            return 2;
        }

        // Set before browsing starts, so that the first nodes found are reported too.
        db_browse_set_node_changed_callback (browse, danteProbeNodeChanged);
        const aud_error_t started = db_browse_start_config (browse, nullptr);

        if (started != AUD_SUCCESS)
        {
            char text[AUD_ERROR_MESSAGE_SIZE];
            std::fprintf (stderr, "danteprobe: browsing does not start: %s\n", aud_error_message (started, text));
            // Deleted by hand, here and at the end, while kit still exists; kit's destructor then
            // takes down the environment beneath it.
            db_browse_delete (browse);
            return 2;
        }

        const auto end = DanteProbeClock::now() + std::chrono::duration<double> (seconds);
        // Belongs to the browse object and is updated in place as the loop turns, so it is fetched
        // once and must not be used after the deletion below.
        db_browse_network* network = db_browse_get_network (browse);

        // The target is checked between turns, at most about 50 ms apart. With a wanted of 2 the
        // loop ends on the first check that counts two media devices. If the second appears after
        // 1.2 s and the last change comes at 1.5 s, the loop below ends at about 2.5 s.
        while (DanteProbeClock::now() < end && (wanted <= 0 || danteProbeCountMedia (network) < wanted))
            kit.turn (50);

        // Channels of the last devices may still be on their way: the model is
        // printed once it has been quiet for a second (or the time is up).
        while (wanted > 0 && DanteProbeClock::now() < end
               && DanteProbeClock::now() - danteProbeLastChange < std::chrono::seconds (1))
            kit.turn (50);

        if (! watch)
            danteProbePrint (network);

        // Counted again after the quiet period, so a device that has left meanwhile lowers the
        // result, and counted before the deletion, which ends the model's life.
        const int found = danteProbeCountMedia (network);
        db_browse_stop (browse);
        db_browse_delete (browse);
        return wanted <= 0 || found >= wanted ? 0 : 1;
    }

    // Collects the answers of the two DNS-SD steps of danteProbeResolve. Both callbacks get a
    // pointer to it as their context, and the flags tell danteProbeWait when to stop.
    struct DanteProbeResolve
    {
        bool resolved = false;
        bool answered = false;
        std::string host;
        // In host byte order, converted by the callback.
        std::uint16_t port = 0;
        // Interface on which the service was found; the address query is then confined to it.
        std::uint32_t interfaceIndex = 0;
        // The four bytes of the address record exactly as received, so in network byte order,
        // ready for inet_ntop.
        std::uint32_t address = 0;
    };

    // Takes the first successful answer and ignores the later ones, for instance the same service
    // seen on a second interface, so host, port and interface belong together.
    void danteProbeResolved (XDnsSdRef, std::uint32_t, std::uint32_t interfaceIndex, std::int32_t error, const char*,
                             const char* host, std::uint16_t port, std::uint16_t, const unsigned char*, void* context)
    {
        auto* result = static_cast<DanteProbeResolve*> (context);

        if (error == XDnsSdNoError && host != nullptr && ! result->resolved)
        {
            result->resolved = true;
            // Copied into a string, since the host must still be there for the address query after
            // this operation is deallocated.
            result->host = host;
            // The port arrives in network byte order: 5000 is 0x1388, which a little-endian
            // machine reads as 0x8813, or 34835, until it is swapped back.
            result->port = ntohs (port);
            result->interfaceIndex = interfaceIndex;
        }
    }

    void danteProbeAnswered (XDnsSdRef, std::uint32_t flags, std::uint32_t, std::int32_t error, const char*,
                             std::uint16_t type, std::uint16_t, std::uint16_t length, const void* data, std::uint32_t,
                             void* context)
    {
        auto* result = static_cast<DanteProbeResolve*> (context);

        // Accepts only an added IPv4 address record. Without the add flag the answer announces a
        // record's removal, and the length check guards the copy of exactly four bytes below.
        if (error == XDnsSdNoError && (flags & XDnsSdFlagAdd) != 0 && type == XDnsSdTypeA && length == 4 && ! result->answered)
        {
            std::memcpy (&result->address, data, 4);
            result->answered = true;
        }
    }

    // Waits on one operation's socket until done() or the time is up.
    template <typename Done>
    bool danteProbeWait (XDnsSdRef ref, DanteProbeClock::time_point end, Done done)
    {
        // Wakes at least every 50 ms to look at the deadline. An operation without a valid socket,
        // or one whose processing fails, ends the wait early with false.
        while (! done() && DanteProbeClock::now() < end)
        {
            const int socket = XDnsSdAdapter::XsocketOf (ref);

            if (socket < 0)
                return false;

            pollfd readable { socket, POLLIN, 0 };

            // The result is processed only when the socket is readable, because processing would
            // otherwise block; the callbacks run inside that call.
            if (poll (&readable, 1, 50) > 0 && XDnsSdAdapter::XprocessResult (ref) != XDnsSdNoError)
                return false;
        }

        // The last answer may have come in as the time ran out, so the condition decides and not
        // the clock.
        return done();
    }

    // Works in two steps that share one deadline: the service name gives a host, port and
    // interface, then the host gives an address. Time spent on the first step is no longer
    // available to the second.
    int danteProbeResolve (const char* name, double seconds)
    {
        const DanteProbeClock::time_point end = DanteProbeClock::now()
            + std::chrono::duration_cast<DanteProbeClock::duration> (std::chrono::duration<double> (seconds));
        // Must outlive both operations, as their callbacks write to it; each operation is
        // deallocated before the function returns.
        DanteProbeResolve result;
        XDnsSdRef ref = nullptr;

        // As the routing layer asks: a resolve of its own, then the host's
        // address with the long-lived and force-multicast flags.
        const std::int32_t error = XDnsSdAdapter::Xresolve (&ref, 0, 0, name, "_netaudio-arc._udp.", "local",
                                                            danteProbeResolved, &result);

        if (error != XDnsSdNoError || ! danteProbeWait (ref, end, [&] { return result.resolved; }))
        {
            XDnsSdAdapter::Xdeallocate (ref);
            std::fprintf (stderr, "danteprobe: %s does not resolve (DNS-SD error %d)\n", name, (int) error);
            return 1;
        }

        XDnsSdAdapter::Xdeallocate (ref);
        // Cleared so that the second operation does not start out with the deallocated reference.
        ref = nullptr;

        if (XDnsSdAdapter::XqueryRecord (&ref, XDnsSdFlagLongLivedQuery | XDnsSdFlagForceMulticast, result.interfaceIndex,
                                         result.host.c_str(), XDnsSdTypeA, XDnsSdClassIN, danteProbeAnswered, &result)
                != XDnsSdNoError
            || ! danteProbeWait (ref, end, [&] { return result.answered; }))
        {
            XDnsSdAdapter::Xdeallocate (ref);
            std::fprintf (stderr, "danteprobe: no address for %s\n", result.host.c_str());
            return 1;
        }

        XDnsSdAdapter::Xdeallocate (ref);
        char address[INET_ADDRSTRLEN];
        inet_ntop (AF_INET, &result.address, address, sizeof (address));
        char escaped[160];
        std::printf ("%s %s %u %s\n", db_browse_escape_name (name, escaped, sizeof (escaped)), result.host.c_str(),
                     (unsigned) result.port, address);
        return 0;
    }

    // Declared early because danteProbeSubscribe needs it for a malformed source.
    int danteProbeUsage();

    //==========================================================================
    // Routing: one routing context on an API object, driven like the kit's thread.
    std::map<dr_request_id, aud_error_t> danteProbeCompleted;

    // Completion callback for all routing requests. It only records the result;
    // DanteProbeRouting::wait picks it up between turns of the loop.
    void danteProbeRequestDone (dr_device*, dr_request_id request, aud_error_t result)
    {
        danteProbeCompleted[request] = result;
    }

    // Owns the chain of objects from the API down to one open device, and turns kit requests that
    // complete later into calls that wait for them. Call open() first: it creates the objects and
    // sets the deadline that wait() depends on.
    struct DanteProbeRouting
    {
        dapi* api = nullptr;
        dr_devices* devices = nullptr;
        dr_device* device = nullptr;
        // One deadline for the whole command, set by open(). A subscribe request made after
        // opening gets only the time that is left.
        DanteProbeClock::time_point end;

        ~DanteProbeRouting()
        {
            // Teardown runs from the device up to the API object, the reverse of open(). The null
            // check covers an open() that failed before there was a device.
            if (device != nullptr)
                dr_device_close (device);

            // One turn that does not block, so the kit can process what closing the device set off
            // before its parents are deleted.
            turn (0);
            dr_devices_delete (devices);
            dapi_delete (api);
        }

        void turn (int milliseconds)
        {
            // The destructor calls this even when the API object was never created.
            if (api == nullptr)
                return;

            std::vector<pollfd> fds;
            dante_runtime_get_pollfds_and_timeout (dapi_get_runtime (api), &fds, nullptr);
            poll (fds.data(), fds.size(), milliseconds);
            dante_runtime_process_with_pollfds (dapi_get_runtime (api), &fds);
        }

        // Turns the loop until the request has completed and returns its result. A null request
        // counts as done, for calls that succeeded without having to send anything.
        aud_error_t wait (dr_request_id request)
        {
            while (request != nullptr && danteProbeCompleted.count (request) == 0)
            {
                // A device in the error state ends the wait at once with its own error, which says
                // more than a timeout; if both apply, the device's error wins.
                if (DanteProbeClock::now() > end || dr_device_get_state (device) == DR_DEVICE_STATE_ERROR)
                    return dr_device_get_state (device) == DR_DEVICE_STATE_ERROR ? dr_device_get_error_state_error (device)
                                                                               : AUD_ERR_TIMEDOUT;
                turn (20);
            }

            const aud_error_t result = request != nullptr ? danteProbeCompleted[request] : AUD_SUCCESS;
            // Forgets the request, so that a later one with the same id is not taken as already
            // complete. For a null request this removes nothing.
            danteProbeCompleted.erase (request);
            return result;
        }

        /** Opens NAME and reads everything stale; the first failure, or SUCCESS. */
        aud_error_t open (const char* name, double seconds)
        {
            // Taken before any work, so creating the objects, resolving, and all the reads count
            // against the same time.
            end = DanteProbeClock::now() + std::chrono::duration_cast<DanteProbeClock::duration> (std::chrono::duration<double> (seconds));
            aud_error_t result = dapi_new (&api);
            // Each step runs only while the result is still a success, so the first error passes
            // unchanged through the rest of the chain and is what the caller gets.
            result = result == AUD_SUCCESS ? dr_devices_new_dapi (api, &devices) : result;
            result = result == AUD_SUCCESS ? dr_devices_set_request_limit (devices, 100) : result;
            result = result == AUD_SUCCESS ? dr_device_open_remote (devices, name, &device) : result;

            // Opening returns before the device has been found; the name is resolved as the loop
            // turns. Leaving the loop means only that resolving is over, not that the device is
            // usable.
            while (result == AUD_SUCCESS && dr_device_get_state (device) == DR_DEVICE_STATE_RESOLVING)
            {
                if (DanteProbeClock::now() > end)
                    return AUD_ERR_TIMEDOUT;

                turn (20);
            }

            dr_request_id request = nullptr;
            // The capabilities are read and waited for before any component is requested.
            result = result == AUD_SUCCESS ? dr_device_query_capabilities (device, danteProbeRequestDone, &request) : result;
            result = result == AUD_SUCCESS ? wait (request) : result;
            return result == AUD_SUCCESS ? readAll() : result;
        }

        aud_error_t readAll()
        {
            // Goes through all components three times, one request after another, so a later pass
            // can pick up what is stale after the earlier ones. With the first failure the
            // remaining reads are dropped.
            for (int pass = 0; pass < 3; ++pass)
                for (unsigned component = 0; component < DR_DEVICE_COMPONENT_COUNT; ++component)
                {
                    // Starts as null so that, when the update succeeds without issuing a request,
                    // wait() returns at once.
                    dr_request_id request = nullptr;
                    aud_error_t result = dr_device_update_component (device, danteProbeRequestDone, &request, component);
                    result = result == AUD_SUCCESS ? wait (request) : result;

                    if (result != AUD_SUCCESS)
                        return result;
                }

            return AUD_SUCCESS;
        }
    };

    std::string danteProbeAddress (std::uint32_t address, std::uint16_t port)
    {
        char text[INET_ADDRSTRLEN];
        inet_ntop (AF_INET, &address, text, sizeof (text));
        return std::string (text) + ":" + std::to_string (port);
    }

    // Prints what the kit holds for the device and sends no requests, so the reads of
    // DanteProbeRouting::open must come first for the output to be complete.
    void danteProbePrintRouting (dr_device* device)
    {
        aud_sockaddr address {};
        dr_device_get_address (device, &address);
        const dr_device_properties* p = dr_device_get_properties (device);
        std::uint16_t txCount = 0, rxCount = 0;
        dr_txchannel* const* tx = nullptr;
        dr_rxchannel* const* rx = nullptr;
        dr_device_get_txchannels (device, &txCount, &tx);
        dr_device_get_rxchannels (device, &rxCount, &rx);

        std::printf ("device %s state=%s arcp=0x%04x address=%s tx=%u rx=%u interfaces=%u labels=%u txflows=%u rxflows=%u\n",
                     dr_device_get_name (device), dr_device_state_to_string (dr_device_get_state (device)),
                     (unsigned) dr_device_get_arcp_version (device), danteProbeAddress (address.address, aud_sockaddr_port (&address)).c_str(),
                     (unsigned) txCount, (unsigned) rxCount, (unsigned) dr_device_num_interfaces (device),
                     (unsigned) dr_device_max_txlabels (device), (unsigned) dr_device_max_txflows (device),
                     (unsigned) dr_device_max_rxflows (device));
        std::printf ("properties model=%s tx_latency_ns=%u rx_latency_ns=%u rx_latency_min_us=%u tx_fpp=%u rx_fpp=%u rx_ports=%u,%u\n",
                     p->p8021, p->p8205, p->p8301, dr_device_get_rx_latency_min_us (device), (unsigned) p->p0210,
                     (unsigned) p->p0310, (unsigned) p->rx_port_first, (unsigned) p->rx_port_second);

        for (std::uint16_t i = 0; i < txCount; ++i)
        {
            dr_txlabel_copy labels[16];
            // Passed in as the capacity of the array and used afterwards as the number of labels.
            // The loop checks 16 as well, so a larger count cannot lead past the array; at most 16
            // labels are shown per channel.
            std::uint16_t count = 16;
            dr_txchannel_get_txlabels (tx[i], &count, labels);
            std::string text;

            for (std::uint16_t l = 0; l < count && l < 16; ++l)
                text += (l > 0 ? "," : "") + std::string (labels[l].label);

            std::printf ("tx %u %s enabled=%d muted=%d rate=%u labels=%s\n", (unsigned) dr_txchannel_get_id (tx[i]),
                         dr_txchannel_get_canonical_name (tx[i]), (int) dr_txchannel_is_enabled (tx[i]),
                         (int) dr_txchannel_is_muted (tx[i]), dr_txchannel_get_sample_rate (tx[i]),
                         text.empty() ? "-" : text.c_str());
        }

        for (std::uint16_t i = 0; i < rxCount; ++i)
        {
            // Null when the channel has no subscription, printed as "-".
            const char* sub = dr_rxchannel_get_subscription (rx[i]);
            std::printf ("rx %u %s sub=%s status=%u muted=%d rate=%u\n", (unsigned) dr_rxchannel_get_id (rx[i]),
                         dr_rxchannel_get_name (rx[i]), sub != nullptr ? sub : "-", (unsigned) dr_rxchannel_get_status (rx[i]),
                         (int) dr_rxchannel_is_muted (rx[i]), dr_rxchannel_get_sample_rate (rx[i]));
        }

        for (unsigned f = 0; f < dr_device_num_txflows (device); ++f)
        {
            dr_txflow_info info {};
            dr_device_txflow_at_index (device, f, &info);
            // One channel id per slot, in slot order: a flow with channels 3 and 4 in its two
            // slots prints "3,4".
            std::string slots;

            for (unsigned s = 0; s < info.num_slots; ++s)
                slots += (s > 0 ? "," : "") + std::to_string (dr_device_txflow_slot_channel (device, f, s));

            std::uint32_t a = 0;
            std::uint16_t port = 0;
            // Only the flow's first address, index 0, is asked for and shown.
            const bool has = dr_device_txflow_address (device, f, 0, &a, &port);
            std::printf ("txflow %u %s kind=%u slots=%s address=%s\n", (unsigned) info.id, info.name, (unsigned) info.kind,
                         slots.c_str(), has ? danteProbeAddress (a, port).c_str() : "-");
        }

        for (unsigned f = 0; f < dr_device_num_rxflows (device); ++f)
        {
            dr_rxflow_info info {};
            dr_device_rxflow_at_index (device, f, &info);
            std::string slots;

            for (unsigned s = 0; s < info.num_slots; ++s)
            {
                // In a receive flow one slot can feed several channels, so slots are separated by
                // semicolons and the channels within a slot by commas. With channels 1 and 2 on
                // the first slot, none on the second and 5 on the third, the text is "1,2;;5".
                slots += s > 0 ? ";" : "";

                // An id of 0 marks the end of a slot's channels.
                for (unsigned n = 0, id; (id = dr_device_rxflow_slot_channel (device, f, s, n)) != 0; ++n)
                    slots += (n > 0 ? "," : "") + std::to_string (id);
            }

            std::printf ("rxflow %u kind=%u status=%u slots=%s\n", (unsigned) info.id, (unsigned) info.kind,
                         (unsigned) info.status, slots.c_str());
        }
    }

    // Reports an error on stderr and returns exit status 1, so that callers can report and return
    // in one statement.
    int danteProbeFailure (const char* what, aud_error_t result)
    {
        char text[AUD_ERROR_MESSAGE_SIZE];
        std::fprintf (stderr, "danteprobe: %s: %s\n", what, dr_error_message (result, text));
        return 1;
    }

    int danteProbeRouting (const char* name, double seconds)
    {
        DanteProbeRouting routing;
        const aud_error_t result = routing.open (name, seconds);

        // An active device is printed even when a later read failed, so whatever was read reaches
        // stdout before the error is reported and the exit status becomes 1.
        if (routing.device != nullptr && dr_device_get_state (routing.device) == DR_DEVICE_STATE_ACTIVE)
            danteProbePrintRouting (routing.device);

        if (result != AUD_SUCCESS)
            return danteProbeFailure (name, result);

        std::fflush (stdout);
        return 0;
    }

    // Opens and reads the device first, because the receive channel is looked up in what was read.
    // The request is then sent and awaited within the time that opening left over.
    int danteProbeSubscribe (const char* name, const char* rxText, const char* source, double seconds)
    {
        DanteProbeRouting routing;
        aud_error_t result = routing.open (name, seconds);

        if (result != AUD_SUCCESS)
            return danteProbeFailure (name, result);

        dr_rxchannel* rx = nullptr;
        char* endOfNumber = nullptr;
        // The text counts as an id only if strtol consumed all of it: "12" can match id 12 or a
        // channel named "12", while "12a" can match only a name.
        const long id = std::strtol (rxText, &endOfNumber, 10);

        // Stops at the first match in index order, whether by id or by name.
        for (std::uint16_t i = 0; i < dr_device_get_num_rxchannels (routing.device) && rx == nullptr; ++i)
        {
            dr_rxchannel* candidate = dr_device_get_rxchannel (routing.device, i);

            if ((*endOfNumber == 0 && dr_rxchannel_get_id (candidate) == id)
                || std::strcmp (dr_rxchannel_get_name (candidate), rxText) == 0)
                rx = candidate;
        }

        if (rx == nullptr)
        {
            std::fprintf (stderr, "danteprobe: %s has no receive channel %s\n", name, rxText);
            return 1;
        }

        const std::string text = source;
        // The first '@' separates the two parts: "Left@Stage" gives channel "Left" and device
        // "Stage". A device name may therefore contain a further '@', but a channel name may not
        // contain any.
        const std::size_t at = text.find ('@');
        const bool clear = text == "-";

        // Both parts must be non-empty, so "Left", "@Stage" and "Left@" are all refused with the
        // usage text.
        if (! clear && (at == std::string::npos || at == 0 || at + 1 == text.size()))
            return danteProbeUsage();

        const std::string channel = clear ? std::string() : text.substr (0, at);
        const std::string device = clear ? std::string() : text.substr (at + 1);
        dr_request_id request = nullptr;
        // The kit takes the device ahead of the channel, the other way round from the command
        // line. Two nulls clear the subscription.
        result = dr_rxchannel_subscribe (rx, danteProbeRequestDone, &request, clear ? nullptr : device.c_str(),
                                         clear ? nullptr : channel.c_str());
        result = result == AUD_SUCCESS ? routing.wait (request) : result;

        if (result != AUD_SUCCESS)
            return danteProbeFailure ("subscribe", result);

        std::printf (clear ? "unsubscribed\n" : "subscribed\n");
        return 0;
    }

    // Returns 2, so that a wrong command line can be told from a command that ran and failed with
    // 1.
    int danteProbeUsage()
    {
        std::fprintf (stderr, "usage: danteprobe browse [--seconds N] [--devices COUNT]\n"
                              "       danteprobe watch [--seconds N]\n"
                              "       danteprobe resolve NAME [--seconds N]\n"
                              "       danteprobe routing NAME [--seconds N]\n"
                              "       danteprobe subscribe NAME RX CHANNEL@DEVICE|- [--seconds N]\n"
                              "       danteprobe status NAME [--seconds N] [--conmon-port P]\n"
                              "       danteprobe notices [--seconds N] [--count K] [--conmon-port P]\n"
                              "       (any of them) --beyond-descriptor D\n");
        return 2;
    }
}

namespace
{
    // Descriptors held open to the process's end, so that the next is numbered first.
    bool danteProbeHoldDescriptors (int first)
    {
        rlimit limit {};

        // Raises the soft limit to the hard one, which needs no privilege. A failure is not
        // reported here; it shows below if the descriptors run out.
        if (getrlimit (RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max)
        {
            limit.rlim_cur = limit.rlim_max;
            setrlimit (RLIMIT_NOFILE, &limit);
        }

        // Each open gets the lowest free number, so repeating it fills all gaps up to first - 1.
        // For 1024 the loop stops after receiving 1023. The descriptors are left open on purpose:
        // closing one would give the kit a low number again.
        for (int fd = open ("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0 && fd < first - 1;
             fd = open ("/dev/null", O_RDONLY | O_CLOEXEC))
            ;

        // Checks the outcome with one more open. A failed one gives -1, so running into the limit
        // early is caught by the same comparison.
        const int next = open ("/dev/null", O_RDONLY | O_CLOEXEC);

        if (next < first)
        {
            std::fprintf (stderr, "danteprobe: cannot hold descriptors up to %d (next is %d)\n", first, next);
            return false;
        }

        // Gives the number back, so that the next socket opened can have it.
        close (next);
        return true;
    }
}

// Parses the options in any order after the command, then picks the command by its name and the
// number of plain arguments. A combination that matches none of them ends in the usage text.
int main (int argc, char** argv)
{
    if (argc < 2)
        return danteProbeUsage();

    const std::string command = argv[1];
    double seconds = 5;
    int wanted = 0;
    int count = 0;
    std::uint16_t conmonPort = 8900;
    // The first plain argument. Like the entries of more, it points into argv, which lasts as long
    // as the process.
    const char* name = nullptr;
    // Plain arguments after the name, at most two: the receive channel and the source of
    // "subscribe".
    std::vector<const char*> more;

    for (int i = 2; i < argc; ++i)
    {
        const std::string option = argv[i];

        // An option that takes a value is matched only if another argument follows. A trailing
        // "--seconds" therefore falls through to the last branch and prints the usage.
        if (option == "--seconds" && i + 1 < argc)
            seconds = std::atof (argv[++i]);
        else if (option == "--devices" && i + 1 < argc)
            wanted = std::atoi (argv[++i]);
        else if (option == "--count" && i + 1 < argc)
            count = std::atoi (argv[++i]);
        else if (option == "--conmon-port" && i + 1 < argc)
            conmonPort = (std::uint16_t) std::strtoul (argv[++i], nullptr, 10);
        else if (option == "--beyond-descriptor" && i + 1 < argc)
        {
            // Carried out during parsing, which is before any command has opened the kit, so the
            // kit's sockets all come after the held descriptors.
            if (! danteProbeHoldDescriptors (std::atoi (argv[++i])))
                return 1;
        }
        else if (name == nullptr && option.rfind ("--", 0) != 0)
            name = argv[i];
        else if (option.rfind ("--", 0) != 0 && more.size() < 2)
            more.push_back (argv[i]);
        else
            return danteProbeUsage();
    }

    if (command == "routing" && name != nullptr && more.empty())
        return danteProbeRouting (name, seconds);

    if (command == "subscribe" && name != nullptr && more.size() == 2)
        return danteProbeSubscribe (name, more[0], more[1], seconds);

    // A target given with --devices applies to "watch" as well and can end it before its time is
    // up.
    if ((command == "browse" || command == "watch") && name == nullptr)
        return danteProbeBrowse (seconds, wanted, command == "watch");

    if (command == "status" && name != nullptr && more.empty())
        return danteProbeStatus (name, seconds, conmonPort);

    // There is no need to look at more here: it gets entries only after name has been set.
    if (command == "notices" && name == nullptr)
        return danteProbeNotices (seconds, count, conmonPort);

    if (command == "resolve" && name != nullptr && more.empty())
        return danteProbeResolve (name, seconds);

    return danteProbeUsage();
}
