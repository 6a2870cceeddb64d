// Dante browsing in the avahi rig: 100 devsim Dante devices with 64 channels
// each, published by ten avahi-daemons of ten devices each (real devices each
// answer for themselves; one daemon holding all 6,400 channel instances would
// spend the run searching its record lists); measured is the time from the
// browse object's start until all 100 devices with all their channels are in
// the network model (goal: under 3 s at a load of 20), and, over that run, the most DNS-SD
// operations the adapter held open at once (each has a socket of its own),
// the most open descriptors and the most threads of the process, and the UDP
// datagrams that the kernel dropped because a receiver's buffer was full: in
// the application's namespace as a whole (the system's mDNS daemon there
// hears the same announcements and drops many), and at the process's own
// mDNS socket, where a datagram dropped is an answer lost to the browse. The
// program exits with 1 when the model is not complete within 120 s. Run
// build/<dir>/benchmarks/RunDanteBrowseRigBenchmark.sh, or, with the devices
// published by python3-zeroconf peers instead of the daemons,
// RunDanteBrowseZeroconfRigBenchmark.sh.
//
// The browse starts once the link has been quiet for a second after the
// devices were published (seconds_to_quiet_link, waited after five seconds):
// the niced publishers of a loaded machine go on announcing for seconds, and
// a browse started meanwhile measured their backlog. With
// KAVREL_BROWSE_RIG_NO_QUIET set it starts after the five seconds alone.
//
// The rig's device count ("--devices dante:240") is the count browsed, 100
// when it gives none; with KAVREL_BROWSE_RIG_REPORT_EVERY_SECOND set, where
// the time goes is printed each second instead of each ten.
#include <dante/kit/common/dante_runtime.h>
#include <dante/kit/browse/db_browse.h>
#include <dante/kit/platform/XDnsSdAdapter.h>

#include "XDevsimControl.h"
#include "XUdpDrops.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

namespace
{
    // The run's verdict for the exit status: a browse that never held every
    // channel is a failure, not a slow figure.
    bool danteBrowseRigBenchmarkFailed = false;

    int danteBrowseRigBenchmarkCount (const char* folder)
    {
        int count = 0;

        if (DIR* dir = opendir (folder))
        {
            while (readdir (dir) != nullptr)
                ++count;

            closedir (dir);
        }

        return count - 2;
    }

    // The drops of this process's sockets on the mDNS port: the last column
    // of /proc/net/udp, for the inodes of the process's own descriptors; -1
    // when the process has none (the daemon's back-end serves).
    long long danteBrowseRigBenchmarkQuerierDrops()
    {
        std::vector<std::string> inodes;

        if (DIR* dir = opendir ("/proc/self/fd"))
        {
            while (dirent* entry = readdir (dir))
            {
                char link[64] = {};
                const std::string path = std::string ("/proc/self/fd/") + entry->d_name;

                if (readlink (path.c_str(), link, sizeof (link) - 1) > 0 && std::strncmp (link, "socket:[", 8) == 0)
                    inodes.emplace_back (link + 8, std::strcspn (link + 8, "]"));
            }

            closedir (dir);
        }

        std::ifstream table ("/proc/net/udp");
        std::string line;
        long long drops = -1;
        std::getline (table, line);

        while (std::getline (table, line))
        {
            std::istringstream words (line);
            std::vector<std::string> fields;

            for (std::string word; words >> word;)
                fields.push_back (word);

            // sl local rem st tx:rx tr:when retrnsmt uid timeout inode ref pointer drops
            if (fields.size() >= 13 && fields[1].size() > 5 && fields[1].substr (fields[1].size() - 5) == ":14E9"
                && std::find (inodes.begin(), inodes.end(), fields[9]) != inodes.end())
                drops = std::max (drops, 0LL) + std::atoll (fields.back().c_str());
        }

        return drops;
    }

    // Waits until the link has carried no mDNS datagram for a second (at
    // most a minute): the devices have announced what they publish, as those
    // of a site the application starts on have. Gives the seconds waited.
    double danteBrowseRigBenchmarkQuiet()
    {
        const auto start = std::chrono::steady_clock::now();
        const int fd = socket (AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons (5353);
        ip_mreqn group {};
        group.imr_multiaddr.s_addr = inet_addr ("224.0.0.251");

        if (fd < 0 || setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one)) != 0
            || bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
            || setsockopt (fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &group, sizeof (group)) != 0)
        {
            if (fd >= 0)
                close (fd);

            return -1;
        }

        for (char datagram[9000]; std::chrono::steady_clock::now() - start < std::chrono::minutes (1);)
        {
            pollfd readable { fd, POLLIN, 0 };

            if (poll (&readable, 1, 1000) == 0)
                break;

            (void) recv (fd, datagram, sizeof (datagram), MSG_DONTWAIT);
        }

        close (fd);
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    int danteBrowseRigBenchmarkChannels (db_browse_network* network)
    {
        int channelsSeen = 0;

        for (std::uint32_t i = 0; i < db_browse_network_get_num_devices (network); ++i)
            channelsSeen += (int) db_browse_device_get_num_channels (db_browse_network_device_at_index (network, i));

        return channelsSeen;
    }

    int danteBrowseRigBenchmarkComplete (db_browse_network* network, int channels)
    {
        int complete = 0;

        for (std::uint32_t i = 0; i < db_browse_network_get_num_devices (network); ++i)
        {
            db_browse_device* device = db_browse_network_device_at_index (network, i);

            if ((db_browse_device_get_browse_types (device) & DB_BROWSE_TYPE_MEDIA_DEVICE) != 0
                && (int) db_browse_device_get_num_channels (device) >= channels)
                ++complete;
        }

        return complete;
    }

    void BM_DanteBrowseRig (benchmark::State& state)
    {
        const char* peerChannels = std::getenv ("KAVREL_DEVSIM_PEER_CHANNELS");

        if (std::getenv ("KAVREL_DEVSIM_CONTROL") == nullptr && peerChannels == nullptr)
        {
            danteBrowseRigBenchmarkFailed = true;
            state.SkipWithError ("runs only in a device rig (RunDanteBrowseRigBenchmark.sh, RunDanteBrowseZeroconfRigBenchmark.sh)");
            return;
        }

        // As many devices as the rig publishes ("dante:150"), or the benchmark's own count.
        const char* published = std::getenv ("KAVREL_DEVSIM_DEVICES");
        const char* count = published != nullptr ? std::strstr (published, "dante:") : nullptr;
        const int devices = count != nullptr && std::atoi (count + 6) > 0 ? std::atoi (count + 6) : (int) state.range (0);
        const int channels = (int) state.range (1);

        const long long dropsBefore = XudpReceiveDrops();

        // Peers publish what they were started with, and have announced it
        // all before the program starts.
        if (peerChannels != nullptr)
        {
            if (std::atoi (peerChannels) != channels)
            {
                danteBrowseRigBenchmarkFailed = true;
                state.SkipWithError ("the peers publish another channel count");
                return;
            }
        }
        else if (! XsendDevsimControl ("dante channels " + std::to_string (channels)))
        {
            danteBrowseRigBenchmarkFailed = true;
            state.SkipWithError ("devsim refused the channel count");
            return;
        }

        // devsim answers once its daemon has probed every group, the peers
        // are ready once they have registered everything; the announcements
        // that follow reach the application's daemon meanwhile. Niced
        // publishers on a loaded machine announce for longer than the five
        // seconds: the browse starts once the link is quiet.
        sleep (5);
        const double quiet = std::getenv ("KAVREL_BROWSE_RIG_NO_QUIET") != nullptr ? 0.0 : danteBrowseRigBenchmarkQuiet();
        int peakDescriptors = 0;
        int peakThreads = 0;
        double seconds = 0;

        for (auto _ : state)
        {
            aud_env* env = nullptr;
            dante_runtime* runtime = nullptr;
            db_browse* browse = nullptr;
            aud_env_new (AUD_ENV_FLAG_OWN_LOGGER | AUD_ENV_FLAG_OWN_LOOP, &env);
            dante_runtime_new (env, &runtime);
            db_browse_new_env (env, DB_BROWSE_TYPES_ALL, &browse);

            const auto start = std::chrono::steady_clock::now();
            const auto limit = start + std::chrono::seconds (120);
            auto nextReport = start;

            // A daemon that is too busy to answer its bus within the bus's
            // time-out (25 s) refuses the start.
            if (const aud_error_t started = db_browse_start_config (browse, nullptr); started != AUD_SUCCESS)
            {
                char text[AUD_ERROR_MESSAGE_SIZE];
                state.counters["start_seconds"] = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
                danteBrowseRigBenchmarkFailed = true;
                state.SkipWithError ((std::string ("browsing did not start: ") + aud_error_message (started, text)).c_str());
                db_browse_delete (browse);
                dante_runtime_delete (runtime);
                aud_env_delete (env);
                break;
            }

            while (danteBrowseRigBenchmarkComplete (db_browse_get_network (browse), channels) < devices
                   && std::chrono::steady_clock::now() < limit)
            {
                dante_sockets sockets;
                dante_sockets_clear (&sockets);
                aud_utime timeout {};
                dante_runtime_get_sockets_and_timeout (runtime, &sockets, &timeout);
                timeval wait { 0, 50000 };
                select (sockets.count, &sockets.read_fds, &sockets.write_fds, nullptr, &wait);
                dante_runtime_process_with_sockets (runtime, &sockets);
                peakDescriptors = std::max (peakDescriptors, danteBrowseRigBenchmarkCount ("/proc/self/fd"));
                peakThreads = std::max (peakThreads, danteBrowseRigBenchmarkCount ("/proc/self/task"));

                // Where the time goes: instances found but not yet resolved
                // wait in the browse's list, at most 16 resolve at once.
                if (const auto now = std::chrono::steady_clock::now(); now >= nextReport)
                {
                    db_adhoc_browse* adhoc = db_browse_get_adhoc_browse (browse);
                    db_browse_network* network = db_browse_get_network (browse);
                    std::printf ("%6.1f s: %u devices, %d channels in the model; resolving %u, waiting %u\n",
                                  std::chrono::duration<double> (now - start).count(), db_browse_network_get_num_devices (network),
                                  danteBrowseRigBenchmarkChannels (network),
                                  adhoc != nullptr ? db_adhoc_browse_num_active_resolves (adhoc) : 0u,
                                  adhoc != nullptr ? db_adhoc_browse_num_pending_resolves (adhoc) : 0u);
                    std::fflush (stdout);
                    nextReport = now + std::chrono::seconds (std::getenv ("KAVREL_BROWSE_RIG_REPORT_EVERY_SECOND") != nullptr ? 1 : 10);
                }
            }

            seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime (seconds);
            db_browse_network* network = db_browse_get_network (browse);
            const int complete = danteBrowseRigBenchmarkComplete (network, channels);
            state.counters["complete_devices"] = complete;

            if (complete < devices)
            {
                danteBrowseRigBenchmarkFailed = true;
                std::printf ("incomplete: %d of %d devices with all %d channels after %.0f s\n", complete, devices, channels,
                             seconds);
            }

            state.counters["devices_in_model"] = db_browse_network_get_num_devices (network);
            state.counters["channels_in_model"] = danteBrowseRigBenchmarkChannels (network);

            db_browse_stop (browse);
            db_browse_delete (browse);
            dante_runtime_delete (runtime);
            aud_env_delete (env);
        }

        state.counters["seconds_to_model"] = seconds;
        state.counters["seconds_to_quiet_link"] = quiet;
        state.counters["udp_receive_drops"] = (double) (XudpReceiveDrops() - dropsBefore);
        state.counters["querier_receive_drops"] = (double) danteBrowseRigBenchmarkQuerierDrops();
        state.counters["peak_adapter_operations"] = XDnsSdAdapter::XpeakOperations();
        state.counters["peak_descriptors"] = peakDescriptors;
        state.counters["peak_threads"] = peakThreads;
    }
}

BENCHMARK (BM_DanteBrowseRig)->Args ({ 100, 64 })->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 2;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return danteBrowseRigBenchmarkFailed ? 1 : 0;
}
