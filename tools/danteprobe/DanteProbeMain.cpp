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
#include <dante/kit/dante_runtime.h>
#include <dante/kit/db_browse.h>
#include <dante/kit/platform/XDnsSdAdapter.h>

#include <arpa/inet.h>
#include <sys/select.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
    struct DanteProbeKit
    {
        aud_env* env = nullptr;
        dante_runtime* runtime = nullptr;

        bool open()
        {
            return aud_env_new (AUD_ENV_FLAG_OWN_LOGGER | AUD_ENV_FLAG_OWN_LOOP, &env) == AUD_SUCCESS
                   && dante_runtime_new (env, &runtime) == AUD_SUCCESS;
        }

        ~DanteProbeKit()
        {
            dante_runtime_delete (runtime);
            aud_env_delete (env);
        }

        // One turn of the kit loop, as the Dante processing thread runs it.
        void turn (int milliseconds)
        {
            dante_sockets sockets;
            dante_sockets_clear (&sockets);
            aud_utime timeout {};
            dante_runtime_get_sockets_and_timeout (runtime, &sockets, &timeout);
            timeval wait { 0, milliseconds * 1000 };
            select (sockets.count, &sockets.read_fds, &sockets.write_fds, nullptr, &wait);
            dante_runtime_process_with_sockets (runtime, &sockets);
        }
    };

    using DanteProbeClock = std::chrono::steady_clock;

    DanteProbeClock::time_point danteProbeLastChange;
    bool danteProbeWatching = false;

    void danteProbeNodeChanged (db_browse*, const db_node_t* node, db_node_change_t change)
    {
        danteProbeLastChange = DanteProbeClock::now();

        if (! danteProbeWatching)
            return;

        const char* sign = change == DB_NODE_CHANGE_ADDED ? "+" : change == DB_NODE_CHANGE_MODIFIED ? "~" : "-";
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
            db_browse_channel* channel = db_browse_label_get_channel (node->_.label);
            std::printf ("%slabel %s@%u@%s\n", sign, db_browse_escape_name (db_browse_label_get_name (node->_.label), a, sizeof (a)),
                         (unsigned) db_browse_channel_get_id (channel),
                         db_browse_escape_name (db_browse_device_get_name (db_browse_channel_get_device (channel)), b, sizeof (b)));
        }
        else
            std::printf ("%saes67\n", sign);

        std::fflush (stdout);
    }

    int danteProbeCountMedia (db_browse_network* network)
    {
        int count = 0;

        for (std::uint32_t i = 0; i < db_browse_network_get_num_devices (network); ++i)
            if ((db_browse_device_get_browse_types (db_browse_network_device_at_index (network, i)) & DB_BROWSE_TYPE_MEDIA_DEVICE) != 0)
                ++count;

        return count;
    }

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

        db_browse_set_node_changed_callback (browse, danteProbeNodeChanged);
        const aud_error_t started = db_browse_start_config (browse, nullptr);

        if (started != AUD_SUCCESS)
        {
            char text[AUD_ERROR_MESSAGE_SIZE];
            std::fprintf (stderr, "danteprobe: browsing does not start: %s\n", aud_error_message (started, text));
            db_browse_delete (browse);
            return 2;
        }

        const auto end = DanteProbeClock::now() + std::chrono::duration<double> (seconds);
        db_browse_network* network = db_browse_get_network (browse);

        while (DanteProbeClock::now() < end && (wanted <= 0 || danteProbeCountMedia (network) < wanted))
            kit.turn (50);

        // Channels of the last devices may still be on their way: the model is
        // printed once it has been quiet for a second (or the time is up).
        while (wanted > 0 && DanteProbeClock::now() < end
               && DanteProbeClock::now() - danteProbeLastChange < std::chrono::seconds (1))
            kit.turn (50);

        if (! watch)
            danteProbePrint (network);

        const int found = danteProbeCountMedia (network);
        db_browse_stop (browse);
        db_browse_delete (browse);
        return wanted <= 0 || found >= wanted ? 0 : 1;
    }

    struct DanteProbeResolve
    {
        bool resolved = false;
        bool answered = false;
        std::string host;
        std::uint16_t port = 0;
        std::uint32_t interfaceIndex = 0;
        std::uint32_t address = 0;
    };

    void danteProbeResolved (XDnsSdRef, std::uint32_t, std::uint32_t interfaceIndex, std::int32_t error, const char*,
                             const char* host, std::uint16_t port, std::uint16_t, const unsigned char*, void* context)
    {
        auto* result = static_cast<DanteProbeResolve*> (context);

        if (error == XDnsSdNoError && host != nullptr && ! result->resolved)
        {
            result->resolved = true;
            result->host = host;
            result->port = ntohs (port);
            result->interfaceIndex = interfaceIndex;
        }
    }

    void danteProbeAnswered (XDnsSdRef, std::uint32_t flags, std::uint32_t, std::int32_t error, const char*,
                             std::uint16_t type, std::uint16_t, std::uint16_t length, const void* data, std::uint32_t,
                             void* context)
    {
        auto* result = static_cast<DanteProbeResolve*> (context);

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
        while (! done() && DanteProbeClock::now() < end)
        {
            const int socket = XDnsSdAdapter::XsocketOf (ref);

            if (socket < 0 || socket >= FD_SETSIZE)
                return false;

            fd_set read;
            FD_ZERO (&read);
            FD_SET (socket, &read);
            timeval wait { 0, 50000 };

            if (select (socket + 1, &read, nullptr, nullptr, &wait) > 0 && XDnsSdAdapter::XprocessResult (ref) != XDnsSdNoError)
                return false;
        }

        return done();
    }

    int danteProbeResolve (const char* name, double seconds)
    {
        const DanteProbeClock::time_point end = DanteProbeClock::now()
            + std::chrono::duration_cast<DanteProbeClock::duration> (std::chrono::duration<double> (seconds));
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

    int danteProbeUsage()
    {
        std::fprintf (stderr, "usage: danteprobe browse [--seconds N] [--devices COUNT]\n"
                              "       danteprobe watch [--seconds N]\n"
                              "       danteprobe resolve NAME [--seconds N]\n");
        return 2;
    }
}

int main (int argc, char** argv)
{
    if (argc < 2)
        return danteProbeUsage();

    const std::string command = argv[1];
    double seconds = 5;
    int wanted = 0;
    const char* name = nullptr;

    for (int i = 2; i < argc; ++i)
    {
        const std::string option = argv[i];

        if (option == "--seconds" && i + 1 < argc)
            seconds = std::atof (argv[++i]);
        else if (option == "--devices" && i + 1 < argc)
            wanted = std::atoi (argv[++i]);
        else if (name == nullptr && option.rfind ("--", 0) != 0)
            name = argv[i];
        else
            return danteProbeUsage();
    }

    if ((command == "browse" || command == "watch") && name == nullptr)
        return danteProbeBrowse (seconds, wanted, command == "watch");

    if (command == "resolve" && name != nullptr)
        return danteProbeResolve (name, seconds);

    return danteProbeUsage();
}
