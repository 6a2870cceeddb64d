/*
 * Runs the network side of the simulated Dante devices on one asio loop: datagrams arrive on a
 * device's own sockets, go as bytes to its router or conmon object, and the answers go back to the
 * sender. A request that alters the router's state also causes notices to the conmon peers, so the
 * ARCP path feeds the conmon path. Handlers refer to heap-held Device objects, which start()
 * creates and stop() leaves in place with their sockets closed. Text commands reach the same
 * objects by a number that counts from 1; nothing here locks, so they have to run on the loop's
 * thread.
 */
#include "XDevsimDanteRouting.h"

#include "XDevsimDanteConmon.h"
#include "XDevsimText.h"

#include <chrono>
#include <functional>
#include <iostream>
#include <list>
#include <map>
#include <memory>

// One simulated device with its protocol objects, sockets and the buffers that pending reads write
// into. Handlers capture it by reference, so it sits behind a unique_ptr and must not move while
// an operation is pending.
struct XDevsimDanteRouting::Device
{
    // Only ties the sockets to the loop; start() opens and binds them. The index parameter goes to
    // the router and conmon objects, while the index member stays 0 until start() sets it.
    Device (asio::io_context& loop, const XDevsimDanteProfile& profile, int index, const std::string& name, int channels,
            const std::string& version, const asio::ip::address_v4& address)
        : router (profile, index, name, channels, version),
          conmon (profile, index, address.to_uint(), 0xFFFFFF00u),
          socket (loop), other (loop), conmonSocket (loop)
    {
    }

    XDevsimDanteRouter router;
    XDevsimDanteConmon conmon;
    int index = 0;
    asio::ip::udp::socket socket;
    // The source of answers while the otherPort knob is on; no read is started on it.
    asio::ip::udp::socket other;
    // One read is pending at a time, so buffer and sender belong to the datagram being handled
    // until receive() starts the next read.
    std::array<std::uint8_t, 2048> buffer {};
    asio::ip::udp::endpoint sender;
    // One timer for each answer held back by the slow knob. A list keeps iterators valid while
    // others come and go, and a handler erases its own timer by iterator.
    std::list<asio::steady_timer> delayed;

    // The conmon link: the peers heard from lately get the device's change
    // notices and status pushes.
    asio::ip::udp::socket conmonSocket;
    std::array<std::uint8_t, 2048> conmonBuffer {};
    asio::ip::udp::endpoint conmonSender;
    // When each peer last sent a datagram that got an answer; toPeers() removes the entries that
    // have grown too old.
    std::map<asio::ip::udp::endpoint, std::chrono::steady_clock::time_point> peers;
    bool conmonSilent = false;
};

namespace
{
    enum : unsigned short
    {
        xDevsimDanteRoutingPort      = 4440,
        xDevsimDanteRoutingOtherPort = 4441,
        xDevsimDanteRoutingConmonPort = 8800
    };

    /** How long a peer of the conmon link is served after it was last heard from. */
    constexpr std::chrono::seconds xDevsimDanteRoutingPeerLifetime { 10 };

    // Reads an on/off word. The comma expressions assign first and then return true; for other
    // text the result is false and out keeps its value.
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
    // start() and model() take an index modulo the number of profiles, so the list must not stay
    // empty.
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

// Builds a device for each address that also has a name; the surplus of the longer list is
// ignored. When a socket fails, the device being built is discarded, while those before it stay
// open until stop().
bool XDevsimDanteRouting::start (const std::vector<asio::ip::address_v4>& addresses, const std::vector<std::string>& names,
                                 int channels, const std::string& arcpVersion, XRenameHandler onRename,
                                 XAdvertisedName advertised)
{
    advertisedName = std::move (advertised);

    for (std::size_t i = 0; i < addresses.size() && i < names.size(); ++i)
    {
        const int index = (int) i + 1;
        // Profiles are dealt out in turn: with three of them, devices 1, 2, 3 and 4 get profiles
        // 0, 1, 2 and 0. model() repeats this calculation, so the two must change together.
        auto device = std::make_unique<Device> (loop, profiles[i % profiles.size()], index, names[i], channels, arcpVersion,
                                                addresses[i]);
        device->index = index;
        // Handler and index are captured by value because the callback outlives this call; an
        // empty handler is allowed.
        device->router.onRename = [onRename, index] (const std::string& name) { if (onRename) onRename (index, name); };

        try
        {
            device->socket.open (asio::ip::udp::v4());
            device->socket.bind ({ addresses[i], xDevsimDanteRoutingPort });
            device->other.open (asio::ip::udp::v4());
            device->other.bind ({ addresses[i], xDevsimDanteRoutingOtherPort });
            device->conmonSocket.open (asio::ip::udp::v4());
            device->conmonSocket.bind ({ addresses[i], xDevsimDanteRoutingConmonPort });
        }
        catch (const std::exception& e)
        {
            std::cerr << "devsim dante: cannot open the routing socket of " << names[i] << ": " << e.what() << "\n";
            return false;
        }

        // The reads refer to the Device itself, whose address stays the same when the pointer
        // moves or the vector grows.
        devices.push_back (std::move (device));
        receive (*devices.back());
        receiveConmon (*devices.back());
    }

    return true;
}

// Cancelling and closing makes pending operations complete with an error once the loop runs again,
// and those handlers remove their own timers from the lists; clearing the lists here would leave
// them with dead iterators. A second call, as from the destructor, only closes closed sockets.
void XDevsimDanteRouting::stop()
{
    for (auto& timer : bursts)
        timer.cancel();

    for (auto& d : devices)
    {
        for (auto& timer : d->delayed)
            timer.cancel();

        asio::error_code ignored;
        d->socket.close (ignored);
        d->other.close (ignored);
        d->conmonSocket.close (ignored);
    }
}

// Sends no change notice by itself: state is compared only around a request in receive().
void XDevsimDanteRouting::setChannels (int channels)
{
    for (auto& d : devices)
        d->router.setChannels (channels);
}

// An index outside 1 to the number of devices is ignored.
void XDevsimDanteRouting::setArcpVersion (int index, const std::string& version)
{
    if (index >= 1 && index <= (int) devices.size())
        devices[(std::size_t) index - 1]->router.setArcpVersion (version);
}

// Sets the router's name directly, so onRename is not called and the change does not come back as
// a rename.
void XDevsimDanteRouting::setName (int index, const std::string& name)
{
    if (index >= 1 && index <= (int) devices.size())
        devices[(std::size_t) index - 1]->router.setName (name);
}

// Handles one ARCP datagram and then starts the next read, which keeps the loop going until the
// socket is closed.
void XDevsimDanteRouting::receive (Device& d)
{
    d.socket.async_receive_from (asio::buffer (d.buffer), d.sender, [this, &d] (asio::error_code error, std::size_t size) {
        if (error == asio::error::operation_aborted || ! d.socket.is_open())
            return;

        if (! error)
        {
            // Fetched anew for each request, because the advertised name can change between two of
            // them.
            if (advertisedName)
                d.router.advertisedName = advertisedName (d.index);

            // The router does not report what a request changed, so its state is taken as text
            // before and after and compared kind by kind.
            const auto before = d.router.changeState();

            for (auto& message : d.router.respond (d.buffer.data(), size))
                reply (d, std::move (message), d.sender);

            const auto after = d.router.changeState();

            // The position in the state array also selects the notice type, so both arrays must
            // keep the same order. Notices leave at once: with the slow knob set they go out
            // before the delayed answer.
            for (std::size_t kind = 0; kind < XDevsimDanteRouter::changeKinds; ++kind)
                if (before[kind] != after[kind])
                    toPeers (d, d.conmon.notice (XDevsimDanteConmon::noticeTypes[kind]));
        }

        // Reached after other errors too, so one failed receive does not silence the device. It
        // comes last because the new read overwrites buffer and sender.
        receive (d);
    });
}

void XDevsimDanteRouting::reply (Device& d, std::vector<std::uint8_t> message, const asio::ip::udp::endpoint& to)
{
    // The endpoint is copied, since d.sender may name another client by the time a delayed answer
    // leaves. The otherPort knob is read when sending, not when the answer is queued.
    const auto send = [&d, to] (const std::vector<std::uint8_t>& bytes) {
        asio::error_code ignored;
        (d.router.knobs.otherPort ? d.other : d.socket).send_to (asio::buffer (bytes), to, 0, ignored);
    };

    if (d.router.knobs.slowMs <= 0)
    {
        send (message);
        return;
    }

    // Each answer has its own timer, so several can wait at once and none holds up the reading of
    // requests.
    d.delayed.emplace_back (loop, std::chrono::milliseconds (d.router.knobs.slowMs));
    auto timer = std::prev (d.delayed.end());
    timer->async_wait ([&d, timer, send, message] (asio::error_code error) {
        if (! error)
            send (message);

        // Runs after a cancel as well, so the list does not keep finished timers.
        d.delayed.erase (timer);
    });
}

// The conmon counterpart of receive(). While the device is silent, datagrams are still read but
// dropped before they reach the conmon object, so they neither count nor renew a peer.
void XDevsimDanteRouting::receiveConmon (Device& d)
{
    d.conmonSocket.async_receive_from (asio::buffer (d.conmonBuffer), d.conmonSender,
                                       [this, &d] (asio::error_code error, std::size_t size) {
        if (error == asio::error::operation_aborted || ! d.conmonSocket.is_open())
            return;

        if (! error && ! d.conmonSilent)
        {
            auto answers = d.conmon.respond (d.conmonBuffer.data(), size);

            // Only a sender whose datagram earned an answer becomes a peer or has its lifetime
            // renewed.
            if (! answers.empty())
            {
                // Has to be looked up before the next line, which inserts the peer.
                const bool known = d.peers.count (d.conmonSender) > 0;
                d.peers[d.conmonSender] = std::chrono::steady_clock::now();

                for (const auto& message : answers)
                    sendConmon (d, message, d.conmonSender);

                // A new peer hears the device's clock and rate at once, as a
                // device announces them when it is first watched.
                if (! known)
                    for (auto type : XDevsimDanteConmon::pushedStatuses())
                        sendConmon (d, d.conmon.status (type), d.conmonSender);
            }
        }

        receiveConmon (d);
    });
}

// A failed send is dropped without report, like a datagram lost on the way.
void XDevsimDanteRouting::sendConmon (Device& d, const std::vector<std::uint8_t>& message, const asio::ip::udp::endpoint& to)
{
    asio::error_code ignored;
    d.conmonSocket.send_to (asio::buffer (message), to, 0, ignored);
}

void XDevsimDanteRouting::burst (std::vector<Device*> targets, std::uint16_t type, int count, double perSecond)
{
    // Paced by the clock, not by the timer's ticks: a tick that comes late
    // sends what fell due meanwhile, so the pace holds on a busy machine.
    const auto start = std::chrono::steady_clock::now();
    // Shared by the successive timer steps, so the count carries over from one to the next.
    auto sent = std::make_shared<int> (0);
    // The function holds a shared pointer to itself so that it can schedule its next run. That
    // cycle would never be freed, so each way of ending the burst has to clear *step.
    auto step = std::make_shared<std::function<void()>>();
    *step = [this, targets, type, count, perSecond, start, sent, step]
    {
        const double elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        // The first status is due at once, hence the 1. At 5000 per second, 2.5 ms after the start
        // 1 + 12 = 13 are due, and the loop below sends those not yet sent. A pace of 0 makes the
        // whole count due immediately.
        const int due = perSecond <= 0 ? count : std::min (count, 1 + (int) (elapsed * perSecond));

        for (; *sent < due; ++*sent)
            for (Device* d : targets)
                toPeers (*d, d->conmon.status (type));

        if (*sent >= count)
        {
            *step = nullptr;
            // Clearing *step has destroyed this closure, so no captured variable may be used after
            // it.
            return;
        }

        // A burst has at most one timer here at a time; several bursts can overlap, each with its
        // own.
        bursts.emplace_back (loop, std::chrono::milliseconds (1));
        auto timer = std::prev (bursts.end());
        timer->async_wait ([this, timer, step] (asio::error_code error) {
            bursts.erase (timer);

            if (! error && *step)
                (*step)();
            else
                *step = nullptr;
        });
    };
    (*step)();
}

// Sends one message to the peers still within their lifetime and drops the expired ones on the
// way. A silent device sends nothing, yet its expired peers are removed all the same.
void XDevsimDanteRouting::toPeers (Device& d, const std::vector<std::uint8_t>& message)
{
    const auto now = std::chrono::steady_clock::now();

    for (auto it = d.peers.begin(); it != d.peers.end();)
    {
        if (now - it->second > xDevsimDanteRoutingPeerLifetime)
        {
            // erase() returns the next entry, so the loop must not advance the iterator again.
            it = d.peers.erase (it);
            continue;
        }

        if (! d.conmonSilent)
            sendConmon (d, message, it->first);

        ++it;
    }
}

// Answers only for devices that start() has put in the list; for any other index the result is
// empty.
std::string XDevsimDanteRouting::model (int index) const
{
    return index >= 1 && ! profiles.empty() && index <= (int) devices.size() ? profiles[(size_t) (index - 1) % profiles.size()].model
                                                                              : std::string();
}

// Picks the target devices first, then tries the verbs in turn. An empty result tells the caller
// that the words are no routing command, while a recognised but faulty one gets an "error" text.
std::string XDevsimDanteRouting::control (const std::vector<std::string>& words)
{
    if (words.size() < 2)
        return "";

    const std::string& verb = words[0];
    long long n = 0;
    std::vector<Device*> targets;

    // Only knob and conmon accept "all". A word that is neither that nor a valid number leaves
    // targets empty, and the branches below decide what to answer.
    if (words[1] == "all" && (verb == "knob" || verb == "conmon"))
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

            // A flag knob with a value that is no flag falls through to the last branch and is
            // reported as a bad knob.
            if (name == "otherport" && xDevsimDanteRoutingFlag (value, flag))
                k.otherPort = flag;
            else if (name == "capchange" && xDevsimDanteRoutingFlag (value, flag))
                d->router.changeCapabilities();
            else if (XDevsimText::number (value, n) && n >= 0 && n <= 100000
                     && (name == "drop" || name == "split" || name == "slow" || name == "refuse"))
                (name == "drop" ? k.drop : name == "split" ? k.split : name == "refuse" ? k.refuse : k.slowMs) = (int) n;
            else
                return "error bad knob";
        }

        return "ok";
    }

    // Status pushes in bulk, from every target device to its conmon peers.
    long long type = 0, count = 0;

    // Stays 0 when no PACE is given, which burst() receives as "all at once".
    long long pace = 0;
    // PACE per millisecond, or "N/s" per second.
    const bool perSecond = words.size() == 6 && words[5].size() > 2 && words[5].compare (words[5].size() - 2, 2, "/s") == 0;

    // Both pace limits are the same rate: 100000 per millisecond equals 100000000 per second. When
    // a part is malformed, the command falls through to the checks below.
    if (verb == "conmon" && (words.size() == 5 || words.size() == 6) && words[2] == "burst" && XDevsimText::number (words[3], type)
        && type > 0 && type < 0x10000 && XDevsimText::number (words[4], count) && count >= 0 && count <= 100000
        && (words.size() == 5
            || (XDevsimText::number (perSecond ? words[5].substr (0, words[5].size() - 2) : words[5], pace) && pace >= 1
                && pace <= (perSecond ? 100000000 : 100000))))
    {
        if (targets.empty())
            return "error no such device";

        // "5" becomes 5000.0 per second, and "500/s" becomes 500.0.
        burst (targets, (std::uint16_t) type, (int) count, pace <= 0 ? 0.0 : perSecond ? (double) pace : 1000.0 * (double) pace);
        return "ok";
    }

    // The commands from here on need exactly one device. Known verbs report a missing one; other
    // words stay unclaimed.
    if (targets.size() != 1)
        return verb == "routing" || verb == "sub" || verb == "rxname" || verb == "labels" || verb == "mute" || verb == "conmon"
                   ? "error no such device" : "";

    Device& target = *targets[0];

    if (verb == "conmon" && words.size() >= 3)
    {
        bool flag = false;

        if (words[2] == "identified" && words.size() == 3)
            return "ok " + std::to_string (target.conmon.identified());

        if (words[2] == "rate" && words.size() == 3)
            return "ok " + std::to_string (target.conmon.rate());

        if (words[2] == "state" && words.size() == 3)
            return "ok " + target.conmon.state();

        if (words[2] == "received" && words.size() == 4 && XDevsimText::number (words[3], type) && type > 0 && type < 0x10000)
            return "ok " + target.conmon.received ((std::uint16_t) type);

        if (words[2] == "peers" && words.size() == 3)
            return "ok " + std::to_string (target.peers.size());

        // The comma expression performs the change and then yields the reply text.
        if (words[2] == "skip" && words.size() == 4 && XDevsimText::number (words[3], count) && count >= 1 && count < 0x8000)
            return target.conmon.skip ((std::uint16_t) count), "ok";

        if (words[2] == "silent" && words.size() == 4 && xDevsimDanteRoutingFlag (words[3], flag))
            return target.conmonSilent = flag, "ok";

        if (words[2] == "push" && words.size() == 4 && XDevsimText::number (words[3], type) && type > 0 && type < 0x10000)
        {
            toPeers (target, target.conmon.status ((std::uint16_t) type));
            return "ok";
        }

        return "error bad conmon command";
    }

    // The remaining commands only read the router, which the const reference enforces.
    const XDevsimDanteRouter& router = target.router;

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
