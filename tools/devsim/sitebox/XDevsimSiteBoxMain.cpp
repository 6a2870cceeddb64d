// The site manager's own programs behind its server pages, for devsim's
// simulated site manager: "tcpclient" (one parameter write), "php_interface"
// (a page's or one parameter's current values) and the writer of the update
// pipes. They reach the processors as the box does, over the Pelmor protocol:
// the writer learns each processor's address from its heartbeats, and the
// other two connect to its control port with "Set" and "Get" frames built and
// read by the application's own Pelmor codec.
//
//   devsim-sitebox --root ROOT writer [OWNER]
//   devsim-sitebox --root ROOT tcpclient ID 0 NAME MT W MOD CH AUX PARAM V
//   devsim-sitebox --root ROOT php_interface readpage PAGE
//   devsim-sitebox --root ROOT php_interface read ID NAME MOD CH AUX PARAM
//
// ROOT is the box's folder: www (the web root), conf, bin and tmp/pipe. The
// writer keeps the processors it hears in ROOT/tmp/devices ("ID ADDRESS PORT"
// per line) and writes a HEARTBEAT line for each into every open pipe once a
// second; a write that a processor took goes into the pipes as its DSP line.
// The writer also subscribes, on each heard processor's update connection,
// the parameters the pages show, and writes every value the processor then
// reports into the pipes: a change made on the processor shows on the open
// pages at once.
// When process OWNER (devsim) is gone, the writer ends its process group: the
// web server that runs beside it.

#include "XDevsimSiteBoxReaders.h"

#include <network/pelmor/XPelmorMessage.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <memory>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
    constexpr unsigned short C_heartBeatPort = 19153;
    constexpr int C_replyWaitMs = 2000;
    constexpr int C_forgetSeconds = 6;   // also the pause between two tries to subscribe at a processor

    using namespace XDevsimSiteBox;

    //==============================================================================
    std::map<std::string, XProcessor> readProcessors (const std::string& root)
    {
        std::ifstream in (root + "/tmp/devices");
        return parseProcessors (in);
    }

    /** Writes line into every pipe a page holds open; a pipe nobody reads is
        passed over. The folder is open to the web server's user: a name there
        that is a link, or anything but a pipe, is never written to. */
    void sendToPipes (const std::string& root, const std::string& line)
    {
        const auto folder = root + "/tmp/pipe";
        auto* dir = opendir (folder.c_str());

        if (dir == nullptr)
            return;

        const auto data = line + "\n";

        while (auto* entry = readdir (dir))
        {
            if (std::strncmp (entry->d_name, "pipe", 4) != 0)
                continue;

            const int fd = open ((folder + "/" + entry->d_name).c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);

            if (fd < 0)
                continue;

            struct stat opened {};

            if (fstat (fd, &opened) != 0 || ! S_ISFIFO (opened.st_mode))
            {
                close (fd);
                continue;
            }

            [[maybe_unused]] auto written = write (fd, data.data(), data.size());
            close (fd);
        }

        closedir (dir);
    }

    std::vector<XParameterLine> readParameterLines (const std::string& root)
    {
        std::ifstream in (root + "/conf/webserver.conf");
        return parseParameterLines (in);
    }

    //==============================================================================
    /** One TCP connection to a processor's control port. */
    class XControlConnection
    {
    public:
        explicit XControlConnection (const XProcessor& processor)
        {
            sockaddr_in to {};
            to.sin_family = AF_INET;
            to.sin_port = htons ((unsigned short) processor.port);

            if (inet_pton (AF_INET, processor.address.c_str(), &to.sin_addr) != 1)
                return;

            fd = socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);

            if (fd < 0)
                return;

            if (connect (fd, reinterpret_cast<sockaddr*> (&to), sizeof (to)) != 0 && errno != EINPROGRESS)
            {
                closeSocket();
                return;
            }

            pollfd wait { fd, POLLOUT, 0 };
            int error = 0;
            socklen_t size = sizeof (error);

            if (poll (&wait, 1, C_replyWaitMs) != 1 || getsockopt (fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
                closeSocket();
        }

        ~XControlConnection()  { closeSocket(); }

        bool isOpen() const  { return fd >= 0; }

        /** Hands the socket over to the caller, who closes it. */
        int release()
        {
            const int taken = fd;
            fd = -1;
            return taken;
        }

        /** Sends one frame whole; false when the connection is not open or did not take it. */
        bool post (const XPelmorMessage& request)
        {
            return fd >= 0 && send (fd, request.XgetMessageBuffer(), request.XgetMessageLength(), MSG_NOSIGNAL)
                                  == (ssize_t) request.XgetMessageLength();
        }

        /** Sends one frame and gives the reply frame (ESC ... CR), empty when none came in time. */
        std::vector<unsigned char> exchange (const XPelmorMessage& request)
        {
            if (! post (request))
                return {};

            std::vector<unsigned char> pending;
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (C_replyWaitMs);

            for (;;)
            {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now()).count();
                pollfd wait { fd, POLLIN, 0 };

                if (left <= 0 || poll (&wait, 1, (int) left) != 1)
                    return {};

                unsigned char chunk[4096];
                const auto n = recv (fd, chunk, sizeof (chunk), 0);

                if (n <= 0)
                    return {};

                auto frames = takeFrames (pending, chunk, (std::size_t) n);

                if (! frames.empty())
                    return std::move (frames.front());
            }
        }

    private:
        void closeSocket()
        {
            if (fd >= 0)
                close (fd);

            fd = -1;
        }

        int fd = -1;
    };

    /** The value a processor holds at target, read with a "Get"; false when it did not answer. */
    bool readValue (XControlConnection& connection, const std::string& target, std::string& value)
    {
        XPelmorNumericMessage request;
        request.XinitializeMessage (PELMOR_COMMAND_GET);

        if (request.XaddSegment (PELMOR_COMMAND_GET, reinterpret_cast<const unsigned char*> (target.data()), (juce::uint32) target.size(),
                                 nullptr, 0) == 0)
            return false;

        return replyValue (connection.exchange (request), target, value);
    }

    //==============================================================================
    int tcpclient (const std::string& root, const std::vector<std::string>& args)
    {
        XParameterLine p;
        std::string value;

        if (args.size() != 10 || args[1] != "0" || args[4] != "W")
        {
            std::fprintf (stderr, "devsim-sitebox: tcpclient ID 0 NAME MT W MOD CH AUX PARAM V\n");
            return 2;
        }

        if (! parseWriteArguments (args, p, value))
        {
            std::fprintf (stderr, "devsim-sitebox: tcpclient refuses its arguments\n");
            return 2;
        }

        const auto processors = readProcessors (root);
        const auto found = processors.find (p.id);

        if (found == processors.end())
        {
            std::fprintf (stderr, "devsim-sitebox: no processor %s heard on the network\n", p.id.c_str());
            return 1;
        }

        XControlConnection connection (found->second);
        XPelmorNumericMessage request;
        request.XinitializeMessage (PELMOR_COMMAND_SET);
        const auto target = targetOf (p);

        if (request.XaddSegment (PELMOR_COMMAND_SET, reinterpret_cast<const unsigned char*> (target.data()), (juce::uint32) target.size(),
                                 reinterpret_cast<const unsigned char*> (value.data()), (juce::uint32) value.size()) == 0)
            return 2;

        if (! isOkReply (connection.exchange (request)))
        {
            std::fprintf (stderr, "devsim-sitebox: processor %s did not take %s\n", p.id.c_str(), target.c_str());
            return 1;
        }

        // Every open page shows what one page wrote.
        sendToPipes (root, dspLine (p, value));
        return 0;
    }

    int phpInterface (const std::string& root, const std::vector<std::string>& args)
    {
        std::vector<XParameterLine> wanted;

        if (args.size() == 2 && args[0] == "readpage" && isNumber (args[1], 6))
        {
            const int page = std::stoi (args[1]);

            for (auto& p : readParameterLines (root))
                for (int each : p.pages)
                    if (each == page)
                    {
                        wanted.push_back (p);
                        break;
                    }
        }
        else if (args.size() == 7 && args[0] == "read")
        {
            const auto id = deviceID (args[1]);

            for (auto& p : readParameterLines (root))
                if (p.id == id && p.name == args[2] && p.mod == args[3] && p.ch == args[4] && p.aux == args[5] && p.param == args[6])
                    wanted.push_back (p);
        }
        else
        {
            std::printf ("<ERROR>bad command</ERROR>\n");
            return 2;
        }

        const auto processors = readProcessors (root);
        std::map<std::string, std::unique_ptr<XControlConnection>> connections;

        for (auto& p : wanted)
        {
            const auto found = processors.find (p.id);

            if (found == processors.end())
                continue;

            auto& connection = connections[p.id];

            if (connection == nullptr)
                connection = std::make_unique<XControlConnection> (found->second);

            std::string value;

            if (connection->isOpen() && readValue (*connection, targetOf (p), value))
                std::printf ("%s\n", dspLine (p, value).c_str());
        }

        return 0;
    }

    //==============================================================================
    /** The update connection of one processor, with the parameters subscribed on it. */
    struct XUpdateLink
    {
        int fd = -1;
        std::vector<unsigned char> pending;
        std::vector<XParameterLine> lines;
        std::chrono::steady_clock::time_point tried;
    };

    /** Opens the update connection of a processor as a client of its own does:
        its control port's keep-alive answer names the update port, and a
        "Subscribe" there with the targets of the page parameters on it makes
        the processor report their changes. -1 when the processor has no
        parameter on the pages or does not answer. */
    int openUpdateLink (const XProcessor& processor, const std::vector<XParameterLine>& lines)
    {
        if (lines.empty())
            return -1;

        XControlConnection control (processor);
        XPelmorNumericMessage keepAlive;
        keepAlive.XinitializeMessage (PELMOR_COMMAND_KEEP_ALIVE);
        const auto port = keepAliveUpdatePort (control.exchange (keepAlive));

        if (! isNumber (port))
        {
            std::fprintf (stderr, "devsim-sitebox: processor at %s named no update port\n", processor.address.c_str());
            return -1;
        }

        XControlConnection update ({ processor.address, std::stoi (port) });
        XPelmorNumericMessage subscribe;
        subscribe.XinitializeMessage (PELMOR_COMMAND_SUBSCRIBE);

        for (auto& p : lines)
        {
            const auto target = targetOf (p);
            subscribe.XaddSegment (PELMOR_COMMAND_SUBSCRIBE, reinterpret_cast<const unsigned char*> (target.data()),
                                   (juce::uint32) target.size(), nullptr, 0);
        }

        if (! update.post (subscribe))
        {
            std::fprintf (stderr, "devsim-sitebox: processor at %s took no subscription on port %s\n", processor.address.c_str(), port.c_str());
            return -1;
        }

        std::fprintf (stderr, "devsim-sitebox: %zu parameters subscribed at processor %s port %s\n", lines.size(), processor.address.c_str(), port.c_str());
        return update.release();
    }

    int writer (const std::string& root, pid_t owner)
    {
        // The writer lives as long as the web server that started it.
        prctl (PR_SET_PDEATHSIG, SIGTERM);

        const int fd = socket (AF_INET, SOCK_DGRAM, 0);
        int on = 1;
        setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof (on));
        setsockopt (fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof (on));
        sockaddr_in any {};
        any.sin_family = AF_INET;
        any.sin_port = htons (C_heartBeatPort);
        any.sin_addr.s_addr = htonl (INADDR_ANY);

        if (fd < 0 || bind (fd, reinterpret_cast<sockaddr*> (&any), sizeof (any)) != 0)
        {
            std::fprintf (stderr, "devsim-sitebox: cannot listen for heartbeats on port %d: %s\n", C_heartBeatPort, std::strerror (errno));
            return 1;
        }

        struct XHeard
        {
            XProcessor processor;
            std::chrono::steady_clock::time_point last;
        };

        std::map<std::string, XHeard> heard;
        std::map<std::string, XUpdateLink> links;
        std::string written;
        auto nextBeat = std::chrono::steady_clock::now();

        for (;;)
        {
            std::vector<pollfd> waits { { fd, POLLIN, 0 } };

            for (auto& link : links)
                if (link.second.fd >= 0)
                    waits.push_back ({ link.second.fd, POLLIN, 0 });

            if (poll (waits.data(), (nfds_t) waits.size(), 200) <= 0)
                for (auto& each : waits)
                    each.revents = 0;

            // What a processor reports of the subscribed parameters goes to
            // every open page; a closed update connection is opened again at
            // the processor's next heartbeat.
            for (auto& link : links)
            {
                const auto& id = link.first;
                auto& updates = link.second;
                const int linked = updates.fd;
                const auto ready = std::find_if (waits.begin() + 1, waits.end(), [linked] (const pollfd& w) { return w.fd == linked; });

                if (updates.fd < 0 || ready == waits.end() || ready->revents == 0)
                    continue;

                unsigned char chunk[4096];
                const auto n = recv (updates.fd, chunk, sizeof (chunk), 0);

                if (n <= 0)
                {
                    std::fprintf (stderr, "devsim-sitebox: the update connection of processor %s closed\n", id.c_str());
                    close (updates.fd);
                    updates.fd = -1;
                    updates.pending.clear();
                    continue;
                }

                for (auto& frame : takeFrames (updates.pending, chunk, (std::size_t) n))
                    for (auto& [target, value] : updatedValues (frame))
                        for (auto& p : updates.lines)
                            if (targetOf (p) == target && isSignedNumber (value))
                                sendToPipes (root, dspLine (p, value));
            }

            if ((waits[0].revents & POLLIN) != 0)
            {
                std::vector<unsigned char> frame (2048);
                const auto n = recv (fd, frame.data(), frame.size(), 0);
                frame.resize (n > 0 ? (std::size_t) n : 0);

                const auto id = heartBeatDeviceID (frame);
                const auto address = heartBeatField (frame, "/Sys/Ip");
                const auto port = heartBeatField (frame, "/Sys/CtrlPort");
                in_addr parsed {};

                if (! id.empty() && inet_pton (AF_INET, address.c_str(), &parsed) == 1 && isNumber (port))
                {
                    const XProcessor processor { address, std::stoi (port) };
                    const auto before = heard.find (id);
                    const bool moved = before != heard.end() && (before->second.processor.address != address
                                                                  || before->second.processor.port != processor.port);
                    heard[id] = { processor, std::chrono::steady_clock::now() };
                    auto& updates = links[id];

                    if (moved && updates.fd >= 0)
                    {
                        close (updates.fd);
                        updates.fd = -1;
                    }

                    // A processor that does not answer holds the heartbeats
                    // back while it is asked: it is asked again only now and then.
                    if (updates.fd < 0 && std::chrono::steady_clock::now() - updates.tried > std::chrono::seconds (C_forgetSeconds))
                    {
                        updates.tried = std::chrono::steady_clock::now();
                        updates.lines.clear();
                        updates.pending.clear();

                        for (auto& p : readParameterLines (root))
                            if (p.id == id)
                                updates.lines.push_back (p);

                        updates.fd = openUpdateLink (processor, updates.lines);
                    }
                }
            }

            const auto now = std::chrono::steady_clock::now();

            if (now < nextBeat)
                continue;

            if (owner > 0 && kill (owner, 0) != 0)
            {
                kill (0, SIGTERM);
                return 0;
            }

            nextBeat = now + std::chrono::seconds (1);
            std::string table;

            for (auto it = heard.begin(); it != heard.end();)
            {
                if (now - it->second.last > std::chrono::seconds (C_forgetSeconds))
                {
                    if (auto link = links.find (it->first); link != links.end())
                    {
                        if (link->second.fd >= 0)
                            close (link->second.fd);

                        links.erase (link);
                    }

                    it = heard.erase (it);
                    continue;
                }

                table += it->first + " " + it->second.processor.address + " " + std::to_string (it->second.processor.port) + "\n";
                sendToPipes (root, "<HEARTBEAT DEV=\"0x" + it->first + "\"/>");
                ++it;
            }

            if (table != written)
            {
                const auto path = root + "/tmp/devices", temporary = path + ".new";
                std::ofstream (temporary) << table;

                if (std::rename (temporary.c_str(), path.c_str()) == 0)
                    written = table;
            }
        }
    }
}

int main (int argc, char** argv)
{
    std::vector<std::string> args (argv + 1, argv + argc);

    if (args.size() < 3 || args[0] != "--root")
    {
        std::fprintf (stderr, "usage: devsim-sitebox --root ROOT writer | tcpclient ... | php_interface ...\n");
        return 2;
    }

    const auto root = args[1], program = args[2];
    args.erase (args.begin(), args.begin() + 3);

    if (program == "writer" && args.size() <= 1)
        return writer (root, args.empty() ? 0 : (pid_t) std::atoi (args[0].c_str()));

    if (program == "tcpclient")
        return tcpclient (root, args);

    if (program == "php_interface")
        return phpInterface (root, args);

    std::fprintf (stderr, "devsim-sitebox: unknown program %s\n", program.c_str());
    return 2;
}
