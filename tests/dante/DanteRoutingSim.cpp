#include "DanteRoutingSim.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
    int danteRoutingSimBind (std::uint16_t& port)
    {
        const int s = ::socket (AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t length = sizeof (address);

        if (s < 0 || ::bind (s, (sockaddr*) &address, sizeof (address)) != 0
            || ::getsockname (s, (sockaddr*) &address, &length) != 0)
            return -1;

        port = ntohs (address.sin_port);
        return s;
    }
}

std::vector<XDevsimDanteProfile> DanteRoutingSim::profiles()
{
    return XDevsimDanteProfile::load (KAVREL_DEVSIM_DANTE_PROFILES);
}

DanteRoutingSim::DanteRoutingSim (const std::string& name, int channels, const std::string& arcpVersion, int profile)
{
    const auto all = profiles();
    const XDevsimDanteProfile chosen = all.empty() ? XDevsimDanteProfile {} : all[(std::size_t) profile % all.size()];
    router = std::make_unique<XDevsimDanteRouter> (chosen, profile + 1, name, channels, arcpVersion);
    socket = danteRoutingSimBind (mainPort);
    other = danteRoutingSimBind (secondPort);
    thread = std::thread ([this] { run(); });
}

DanteRoutingSim::~DanteRoutingSim()
{
    stopping = true;
    thread.join();
    ::close (socket);
    ::close (other);
}

void DanteRoutingSim::run()
{
    std::vector<std::uint8_t> buffer (2048);

    while (! stopping)
    {
        pollfd watch { socket, POLLIN, 0 };

        if (::poll (&watch, 1, 10) <= 0)
            continue;

        sockaddr_in from {};
        socklen_t fromLength = sizeof (from);
        const ssize_t size = ::recvfrom (socket, buffer.data(), buffer.size(), 0, (sockaddr*) &from, &fromLength);

        if (size <= 0)
            continue;

        ++received;
        std::vector<std::vector<std::uint8_t>> answers;
        int slowMs = 0;
        bool useOther = false;

        {
            std::lock_guard<std::mutex> lock (mutex);
            answers = router->respond (buffer.data(), (std::size_t) size);
            slowMs = router->knobs.slowMs;
            useOther = router->knobs.otherPort;

            if (mutator)
                for (auto& answer : answers)
                    mutator (answer);
        }

        if (slowMs > 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (slowMs));

        for (const auto& answer : answers)
            ::sendto (useOther ? other : socket, answer.data(), answer.size(), 0, (sockaddr*) &from, fromLength);
    }
}
