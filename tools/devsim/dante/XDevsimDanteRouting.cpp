#include "XDevsimDanteRouting.h"

#include "XDevsimText.h"

#include <iostream>
#include <list>

struct XDevsimDanteRouting::Device
{
    Device (asio::io_context& loop, const XDevsimDanteProfile& profile, int index, const std::string& name, int channels,
            const std::string& version)
        : router (profile, index, name, channels, version), socket (loop), other (loop)
    {
    }

    XDevsimDanteRouter router;
    int index = 0;
    asio::ip::udp::socket socket;
    asio::ip::udp::socket other;
    std::array<std::uint8_t, 2048> buffer {};
    asio::ip::udp::endpoint sender;
    std::list<asio::steady_timer> delayed;
};

namespace
{
    enum : unsigned short
    {
        xDevsimDanteRoutingPort      = 4440,
        xDevsimDanteRoutingOtherPort = 4441
    };

    bool xDevsimDanteRoutingFlag (const std::string& text, bool& out)
    {
        if (text == "on" || text == "1")
            return out = true, true;

        if (text == "off" || text == "0")
            return out = false, true;

        return false;
    }
}

XDevsimDanteRouting::XDevsimDanteRouting (asio::io_context& l, const std::string& profilesPath)
    : loop (l), profiles (XDevsimDanteProfile::load (profilesPath))
{
    if (profiles.empty())
    {
        std::cerr << "devsim dante: no routing profiles in " << profilesPath << ", using the built-in default\n";
        profiles.push_back (XDevsimDanteProfile {});
    }
}

XDevsimDanteRouting::~XDevsimDanteRouting()
{
    stop();
}

bool XDevsimDanteRouting::start (const std::vector<asio::ip::address_v4>& addresses, const std::vector<std::string>& names,
                                 int channels, const std::string& arcpVersion, XRenameHandler onRename,
                                 XAdvertisedName advertised)
{
    advertisedName = std::move (advertised);

    for (std::size_t i = 0; i < addresses.size() && i < names.size(); ++i)
    {
        const int index = (int) i + 1;
        auto device = std::make_unique<Device> (loop, profiles[i % profiles.size()], index, names[i], channels, arcpVersion);
        device->index = index;
        device->router.onRename = [onRename, index] (const std::string& name) { if (onRename) onRename (index, name); };

        try
        {
            device->socket.open (asio::ip::udp::v4());
            device->socket.bind ({ addresses[i], xDevsimDanteRoutingPort });
            device->other.open (asio::ip::udp::v4());
            device->other.bind ({ addresses[i], xDevsimDanteRoutingOtherPort });
        }
        catch (const std::exception& e)
        {
            std::cerr << "devsim dante: cannot open the routing socket of " << names[i] << ": " << e.what() << "\n";
            return false;
        }

        devices.push_back (std::move (device));
        receive (*devices.back());
    }

    return true;
}

void XDevsimDanteRouting::stop()
{
    for (auto& d : devices)
    {
        for (auto& timer : d->delayed)
            timer.cancel();

        asio::error_code ignored;
        d->socket.close (ignored);
        d->other.close (ignored);
    }
}

void XDevsimDanteRouting::setChannels (int channels)
{
    for (auto& d : devices)
        d->router.setChannels (channels);
}

void XDevsimDanteRouting::setArcpVersion (int index, const std::string& version)
{
    if (index >= 1 && index <= (int) devices.size())
        devices[(std::size_t) index - 1]->router.setArcpVersion (version);
}

void XDevsimDanteRouting::setName (int index, const std::string& name)
{
    if (index >= 1 && index <= (int) devices.size())
        devices[(std::size_t) index - 1]->router.setName (name);
}

void XDevsimDanteRouting::receive (Device& d)
{
    d.socket.async_receive_from (asio::buffer (d.buffer), d.sender, [this, &d] (asio::error_code error, std::size_t size) {
        if (error == asio::error::operation_aborted || ! d.socket.is_open())
            return;

        if (! error)
        {
            if (advertisedName)
                d.router.advertisedName = advertisedName (d.index);

            for (auto& message : d.router.respond (d.buffer.data(), size))
                reply (d, std::move (message), d.sender);
        }

        receive (d);
    });
}

void XDevsimDanteRouting::reply (Device& d, std::vector<std::uint8_t> message, const asio::ip::udp::endpoint& to)
{
    const auto send = [&d, to] (const std::vector<std::uint8_t>& bytes) {
        asio::error_code ignored;
        (d.router.knobs.otherPort ? d.other : d.socket).send_to (asio::buffer (bytes), to, 0, ignored);
    };

    if (d.router.knobs.slowMs <= 0)
    {
        send (message);
        return;
    }

    d.delayed.emplace_back (loop, std::chrono::milliseconds (d.router.knobs.slowMs));
    auto timer = std::prev (d.delayed.end());
    timer->async_wait ([&d, timer, send, message] (asio::error_code error) {
        if (! error)
            send (message);

        d.delayed.erase (timer);
    });
}

std::string XDevsimDanteRouting::control (const std::vector<std::string>& words)
{
    if (words.size() < 2)
        return "";

    const std::string& verb = words[0];
    long long n = 0;
    std::vector<Device*> targets;

    if (words[1] == "all" && verb == "knob")
        for (auto& d : devices)
            targets.push_back (d.get());
    else if (XDevsimText::number (words[1], n) && n >= 1 && n <= (long long) devices.size())
        targets.push_back (devices[(std::size_t) n - 1].get());

    if (verb == "knob" && words.size() == 4)
    {
        if (targets.empty())
            return "error no such device";

        for (Device* d : targets)
        {
            auto& k = d->router.knobs;
            const std::string& name = words[2];
            const std::string& value = words[3];
            bool flag = false;

            if (name == "otherport" && xDevsimDanteRoutingFlag (value, flag))
                k.otherPort = flag;
            else if (name == "capchange" && xDevsimDanteRoutingFlag (value, flag))
                d->router.changeCapabilities();
            else if (XDevsimText::number (value, n) && n >= 0 && n <= 100000
                     && (name == "drop" || name == "split" || name == "slow"))
                (name == "drop" ? k.drop : name == "split" ? k.split : k.slowMs) = (int) n;
            else
                return "error bad knob";
        }

        return "ok";
    }

    if (targets.size() != 1)
        return verb == "routing" || verb == "sub" || verb == "rxname" || verb == "labels" || verb == "mute"
                   ? "error no such device" : "";

    const XDevsimDanteRouter& router = targets[0]->router;

    if (verb == "routing" && words.size() == 2)
        return "ok " + router.summary();

    long long channel = 0;

    if (words.size() == 3 && XDevsimText::number (words[2], channel))
    {
        if (verb == "sub")
            return "ok " + router.subscription ((int) channel);

        if (verb == "rxname")
            return "ok " + router.rxName ((int) channel);

        if (verb == "labels")
            return "ok " + router.txLabels ((int) channel);
    }

    if (verb == "mute" && words.size() == 4 && XDevsimText::number (words[3], channel))
    {
        if (words[2] == "rx")
            return router.rxMuted ((int) channel) ? "ok 1" : "ok 0";

        if (words[2] == "tx")
            return router.txMuted ((int) channel) ? "ok 1" : "ok 0";
    }

    return "";
}
