// devsim: simulated devices of the maker's families on one event loop, for the
// device rig (tools/devsim/rig). Each device gets one address, counting up
// from --first-address; the control channel listens on --control.
//
//   devsim --devices pelmor:20 --first-address 198.18.0.10 --control 198.18.0.2:19099 [--seconds N]
//
// It runs until "quit" arrives on the control channel, SIGINT or SIGTERM, or
// --seconds have passed.

#include "XDevsimControlServer.h"
#include "XDevsimFamily.h"
#include "XDevsimText.h"

#include <csignal>
#include <sstream>
#include <iostream>
#include <sys/resource.h>

namespace
{
    int usage()
    {
        std::cerr << "usage: devsim --devices FAMILY:COUNT[,FAMILY:COUNT...] --first-address A.B.C.D "
                     "--control A.B.C.D:PORT [--seconds N]\n";
        return 2;
    }

    /** Every device holds sockets of its own: the limit of open files is
        raised as far as the system lets this process. */
    void raiseFileLimit()
    {
        rlimit limit {};

        if (getrlimit (RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max)
        {
            limit.rlim_cur = limit.rlim_max;
            setrlimit (RLIMIT_NOFILE, &limit);
        }
    }
}

int main (int argc, char** argv)
{
    std::string devicesText, firstText, controlText;
    long long seconds = 0;

    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option (argv[i]), value (argv[i + 1]);

        if (option == "--devices")              devicesText = value;
        else if (option == "--first-address")   firstText = value;
        else if (option == "--control")         controlText = value;
        else if (option == "--seconds")         XDevsimText::number (value, seconds);
        else                                    return usage();
    }

    asio::error_code error;
    const auto first = asio::ip::make_address_v4 (firstText, error);
    const auto colon = controlText.rfind (':');

    if (devicesText.empty() || error || colon == std::string::npos)
        return usage();

    const auto controlAddress = asio::ip::make_address_v4 (controlText.substr (0, colon), error);
    long long controlPort = 0;

    if (error || ! XDevsimText::number (controlText.substr (colon + 1), controlPort))
        return usage();

    raiseFileLimit();
    asio::io_context loop;
    std::vector<std::unique_ptr<XDevsimFamily>> families;
    std::map<std::string, XDevsimFamily*> byName;
    auto next = first.to_uint();

    std::string entry;
    std::istringstream list (devicesText);

    while (std::getline (list, entry, ','))
    {
        const auto separator = entry.find (':');
        long long count = 0;

        if (separator == std::string::npos || ! XDevsimText::number (entry.substr (separator + 1), count) || count < 0)
            return usage();

        auto family = XDevsimFamilies::create (entry.substr (0, separator), loop);

        if (family == nullptr)
        {
            std::cerr << "devsim: unknown family " << entry.substr (0, separator) << "\n";
            return 2;
        }

        std::vector<asio::ip::address_v4> addresses;

        for (long long i = 0; i < count; ++i)
            addresses.emplace_back (next++);

        if (! family->start (addresses))
            return 1;

        byName[family->name()] = family.get();
        families.push_back (std::move (family));
    }

    auto stopAll = [&]
    {
        for (auto& family : families)
            family->stop();

        loop.stop();
    };

    XDevsimControlServer control (loop, byName, [&] { asio::post (loop, stopAll); });

    if (! control.start (asio::ip::tcp::endpoint (controlAddress, (unsigned short) controlPort)))
        return 1;

    asio::signal_set signals (loop, SIGINT, SIGTERM);
    signals.async_wait ([&] (asio::error_code, int) { stopAll(); });

    asio::steady_timer limit (loop);

    if (seconds > 0)
    {
        limit.expires_after (std::chrono::seconds (seconds));
        limit.async_wait ([&] (asio::error_code e) { if (! e) stopAll(); });
    }

    std::cout << "devsim ready" << std::endl;
    loop.run();
    control.stop();
    return 0;
}
