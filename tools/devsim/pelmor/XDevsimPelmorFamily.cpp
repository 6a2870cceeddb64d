/*
 * Puts simulated devices on the network and lets a text command channel inspect and disturb them.
 * Each device has its own UDP socket, while one wildcard socket and the TCP listeners serve them
 * all; an accepted connection belongs to the device whose address it reached. A session cuts
 * request frames out of the byte stream, has the device answer them, and then pushes changed
 * values to the update connections. A one-second timer sends heartbeats and first carries out
 * requested address moves. The device list, sessions and address map are shared by all handlers
 * without locks, so everything must run on the event-loop thread.
 */
#include "XDevsimPelmorFamily.h"

#include "../XDevsimText.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

namespace
{
    /** The name of the interface that holds address (host order); empty
        when none does. */
    std::string devsimPelmorFamilyLinkOf (std::uint32_t address)
    {
        // The list belongs to this function until freeifaddrs, so nothing between the two may
        // return early.
        ifaddrs* list = nullptr;

        if (getifaddrs (&list) != 0)
            return {};

        std::string name;

        // Stops at the first match. An interface entry may have no address at all, hence the null
        // test before the family is read, and the stored address is in network order, hence ntohl
        // before comparing.
        for (auto* entry = list; entry != nullptr && name.empty(); entry = entry->ifa_next)
            if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET
                 && ntohl (reinterpret_cast<const sockaddr_in*> (entry->ifa_addr)->sin_addr.s_addr) == address)
                name = entry->ifa_name;

        freeifaddrs (list);
        return name;
    }

    using DevsimPelmorFamilyBytes = std::vector<std::uint8_t>;
    using asio::ip::tcp;
    using asio::ip::udp;

    // Destination of everything xbroadcast sends, which includes the answers to a single sender's
    // datagram.
    const udp::endpoint everyone (asio::ip::address_v4::broadcast(), XDevsimPelmorFamily::C_udpPort);
    // Holds no frameStart, so a reader that looks for one skips it, but it does hold a carriage
    // return, which the "client" command's "ends" count includes.
    const DevsimPelmorFamilyBytes noise { 'n', 'o', 'i', 's', 'e', '\r', '\n' };
    constexpr int C_splitPauseMs = 5;
    // A frame runs from the first 0x1B to the next 0x0D after it, both included.
    constexpr std::uint8_t frameStart = 0x1B, frameEnd = 0x0D;
}

//==============================================================================
/** One TCP connection to a device, control or update: reads request frames,
    writes what the device answers, with the device's knobs applied. */
class XDevsimPelmorFamily::XSession : public std::enable_shared_from_this<XSession>
{
public:
    // The timer takes its executor from the member socket, not from the parameter, which has been
    // moved from by then; this relies on socket being declared before timer.
    XSession (XDevsimPelmorFamily& f, tcp::socket s, int device, bool isUpdate)
        : family (f), socket (std::move (s)), timer (socket.get_executor()), deviceIndex (device), update (isUpdate)
    {
        // The socket is a member declared after the client's address.
        client = xpeerOf (socket);
    }

    void start()  { xread(); }

    // Closing makes the pending read and any running write finish with an error, and cancelling
    // the timer ends a delayed write. The handlers hold a reference to the session, so it lives
    // until they have run.
    void close()
    {
        asio::error_code ignored;
        socket.close (ignored);
        timer.cancel();
    }

    /** Queues bytes, written after delayMs. */
    void write (DevsimPelmorFamilyBytes bytes, int delayMs = 0)
    {
        // The delay counts from the moment the entry reaches the front of the queue, not from this
        // call, so writes keep their order whatever their delays are.
        queue.push_back ({ std::move (bytes), delayMs });

        // Only one write may be in flight, or the bytes of two answers could mix; while one runs,
        // its completion picks up the new entry.
        if (! writing)
            xwriteNext();
    }

    /** Writes frames the way the device's knobs say. */
    void send (const std::vector<DevsimPelmorFamilyBytes>& frames)
    {
        // A device that gives no answer must not cause a write, not even one of noise alone.
        if (frames.empty())
            return;

        auto& knobs = family.devices[(size_t) deviceIndex]->knobs;
        // The frames are gathered into one buffer so that they leave in one write, which is what
        // the pairFrames knob promises.
        DevsimPelmorFamilyBytes all;

        for (auto& frame : frames)
        {
            if (knobs.noiseBeforeFrames)
                all.insert (all.end(), noise.begin(), noise.end());

            all.insert (all.end(), frame.begin(), frame.end());
        }

        // Splits the whole buffer, noise included, and not each frame: 11 bytes go out as 5 and 6.
        // With replyDelayMs 20 the first part waits 20 ms, and the second 5 ms more once the first
        // is written.
        if (knobs.splitFrames && all.size() > 1)
        {
            const auto half = (std::ptrdiff_t) (all.size() / 2);
            write (DevsimPelmorFamilyBytes (all.begin(), all.begin() + half), knobs.replyDelayMs);
            write (DevsimPelmorFamilyBytes (all.begin() + half, all.end()), C_splitPauseMs);
        }
        else
        {
            write (std::move (all), knobs.replyDelayMs);
        }
    }

    // A position in the family's device list and not an address, so open sessions stay with their
    // device when it moves.
    const int deviceIndex;
    const bool update;

    /** The address of the controller at the other end (host order): its
        control and update connections come from it. */
    std::uint32_t client = 0;

private:
    // Gives 0 when the peer is already gone or is not IPv4, instead of throwing while a connection
    // is being set up.
    static std::uint32_t xpeerOf (const tcp::socket& s)
    {
        asio::error_code ignored;
        const auto peer = s.remote_endpoint (ignored).address();
        return peer.is_v4() ? peer.to_v4().to_uint() : 0;
    }

    void xread()
    {
        // The captured reference keeps the session, and with it the chunk buffer, alive while the
        // read is pending, even after the family has dropped it.
        auto self = shared_from_this();

        socket.async_read_some (asio::buffer (chunk), [this, self] (asio::error_code error, std::size_t n)
        {
            // A peer that hung up, a failed read and a local close all end here: the session
            // leaves the family's set and no further read is started.
            if (error)
            {
                family.sessions.erase (self);
                return;
            }

            // TCP keeps no frame borders, so bytes are appended and an unfinished frame waits here
            // for the next read.
            received.insert (received.end(), chunk.begin(), chunk.begin() + (std::ptrdiff_t) n);
            xframes();
            xread();
        });
    }

    void xframes()
    {
        // Takes out as many whole frames as have arrived. From "xx 1B A 0D 1B B" it drops xx,
        // answers "1B A 0D" and keeps "1B B" until its 0D comes.
        for (;;)
        {
            auto start = std::find (received.begin(), received.end(), frameStart);

            if (start == received.end())
            {
                // Without a start byte nothing here can become part of a frame, so it need not be
                // kept.
                received.clear();
                return;
            }

            received.erase (received.begin(), start);
            // The front byte is the frameStart just found, so begin() + 1 is valid even when it is
            // the only byte.
            auto end = std::find (received.begin() + 1, received.end(), frameEnd);

            if (end == received.end())
                return;

            // Copied out before the erase, because the device is handed a pointer to the bytes.
            const DevsimPelmorFamilyBytes frame (received.begin(), end + 1);
            received.erase (received.begin(), end + 1);
            auto& device = *family.devices[(size_t) deviceIndex];
            send (device.answer (frame.data(), frame.size(), update));

            // Sent after the answer was queued, so the requester sees its answer before the news.
            // No setter is named here: the requesting controller's own update connections are told
            // too.
            if (! device.unreported.empty())
            {
                family.xsendUpdate (device, device.unreported);
                device.unreported.clear();
            }

            // What this controller set is news to the device's others, not to
            // itself, which holds it already.
            if (! device.setByClient.empty())
            {
                family.xsendUpdate (device, device.setByClient, this);
                device.setByClient.clear();
            }
        }
    }

    // Starts the write at the front of the queue, or marks the session idle. Its completion calls
    // it again, so one call to write keeps the chain going until the queue is empty.
    void xwriteNext()
    {
        if (queue.empty())
        {
            writing = false;
            return;
        }

        writing = true;
        auto self = shared_from_this();
        const int delay = queue.front().delayMs;

        auto go = [this, self]
        {
            // The bytes are sent straight from the queue's front entry, which must therefore stay
            // until completion. Entries added meanwhile do not move it, since a deque keeps its
            // elements in place on push_back.
            asio::async_write (socket, asio::buffer (queue.front().bytes), [this, self] (asio::error_code error, std::size_t)
            {
                queue.pop_front();

                // After a failed write the connection is of no use for the rest, so the queue is
                // dropped; the read side removes the session.
                if (error)
                {
                    queue.clear();
                    writing = false;
                    return;
                }

                xwriteNext();
            });
        };

        if (delay <= 0)
        {
            go();
            return;
        }

        timer.expires_after (std::chrono::milliseconds (delay));
        timer.async_wait ([this, self, go] (asio::error_code error)
        {
            // Reached when close cancels the timer; the waiting entry is dropped unsent.
            if (error)
            {
                queue.clear();
                writing = false;
                return;
            }

            go();
        });
    }

    struct XPending { DevsimPelmorFamilyBytes bytes; int delayMs; };

    XDevsimPelmorFamily& family;
    tcp::socket socket;
    asio::steady_timer timer;
    // Its size only limits what one read takes; a longer frame grows in received over several
    // reads.
    std::array<std::uint8_t, 65536> chunk {};
    DevsimPelmorFamilyBytes received;
    std::deque<XPending> queue;
    bool writing = false;
};

//==============================================================================
XDevsimPelmorFamily::XDevsimPelmorFamily (asio::io_context& l)
    : loop (l), heartBeatTimer (l)
{
}

XDevsimPelmorFamily::~XDevsimPelmorFamily() = default;

// Creates the devices and opens all sockets first; any failure is reported and gives false. Device
// i, its socket in deviceSockets and its start model and name share the index i, and the rest of
// the code depends on that.
bool XDevsimPelmorFamily::start (const std::vector<asio::ip::address_v4>& addresses)
{
    try
    {
        for (auto& address : addresses)
        {
            const int index = (int) devices.size();
            devices.push_back (std::make_unique<XDevsimPelmorDevice> (index, address.to_uint()));

            // An empty or absent entry leaves the device with the model it was constructed with.
            if ((size_t) index < startModels.size() && ! startModels[(size_t) index].empty())
                devices.back()->takeModel (startModels[(size_t) index]);

            if ((size_t) index < startNames.size())
                devices.back()->name = startNames[(size_t) index];

            // Lets xaccept find the device from the local address of a connection; xmove must keep
            // it in step with the device's address.
            deviceByAddress[address.to_uint()] = index;

            auto datagrams = std::make_unique<XDatagramSocket> (loop);
            datagrams->deviceIndex = index;
            datagrams->open (udp::endpoint (address, C_udpPort));
            deviceSockets.push_back (std::move (datagrams));
        }

        // A socket bound to one device's address does not get datagrams sent to the broadcast
        // address on Linux; this one does and passes them to all devices.
        broadcastSocket = std::make_unique<XDatagramSocket> (loop);
        broadcastSocket->open (udp::endpoint (asio::ip::address_v4::any(), C_udpPort));

        xlisten (19150, false);
        xlisten (C_updatePort, true);
    }
    catch (const std::exception& e)
    {
        std::cerr << "devsim: pelmor devices cannot start: " << e.what() << std::endl;
        return false;
    }

    // Receiving and heartbeats begin only once every socket and listener is open.
    for (auto& datagrams : deviceSockets)
        xreceive (*datagrams);

    xreceive (*broadcastSocket);
    xheartBeat();
    return true;
}

void XDevsimPelmorFamily::stop()
{
    // Set before anything is closed, so that handlers still to run see it and do not start another
    // receive, accept or heartbeat.
    stopped = true;
    heartBeatTimer.cancel();
    asio::error_code ignored;

    for (auto& [port, acceptor] : acceptors)
        acceptor->close (ignored);

    for (auto& datagrams : deviceSockets)
        datagrams->socket.close (ignored);

    if (broadcastSocket != nullptr)
        broadcastSocket->socket.close (ignored);

    // Walks a copy, which also keeps the sessions alive here whatever happens to the set.
    for (auto& session : std::set<std::shared_ptr<XSession>> (sessions))
        session->close();

    sessions.clear();
}

// Sends one frame with all pairs to the device's update connections and returns how many got it.
// Connections from the setter's address are left out: when controller A sets a value on its
// control connection, A's update connection stays quiet and B's is told. It does not look at the
// subscriptions; callers choose the pairs.
int XDevsimPelmorFamily::xsendUpdate (XDevsimPelmorDevice& device, const std::vector<std::pair<std::string, std::string>>& pairs,
                                      const XSession* setter)
{
    const auto frame = XDevsimPelmorDevice::updateFrame (pairs);
    int sent = 0;

    for (auto& session : sessions)
    {
        if (session->deviceIndex != device.index || ! session->update
            || (setter != nullptr && session->client == setter->client))
            continue;

        std::vector<DevsimPelmorFamilyBytes> frames { frame };

        // On an update connection the pair is the same frame twice, put into one write by send.
        if (device.knobs.pairFrames)
            frames.push_back (frame);

        session->send (frames);
        ++sent;
    }

    return sent;
}

// Opens a listener on all local addresses, so one serves every device using that port. A port
// already listened on is left as it is, with the role it was first given. Throws when the port
// cannot be opened, and then nothing is stored.
void XDevsimPelmorFamily::xlisten (unsigned short port, bool update)
{
    if (acceptors.count (port) != 0)
        return;

    auto acceptor = std::make_unique<tcp::acceptor> (loop);
    acceptor->open (tcp::v4());
    acceptor->set_option (asio::socket_base::reuse_address (true));
    acceptor->bind (tcp::endpoint (asio::ip::address_v4::any(), port));
    acceptor->listen (asio::socket_base::max_listen_connections);
    // The pending accept keeps a reference to the acceptor. Moving the unique_ptr into the map
    // afterwards is fine, since the acceptor itself stays where it is.
    xaccept (*acceptor, update);
    acceptors[port] = std::move (acceptor);
}

// Accepts one connection and then calls itself for the next, until the acceptor is closed.
void XDevsimPelmorFamily::xaccept (tcp::acceptor& acceptor, bool update)
{
    acceptor.async_accept ([this, &acceptor, update] (asio::error_code error, tcp::socket socket)
    {
        if (error)
        {
            // A failed accept must not end listening, but an aborted one means the acceptor was
            // closed, and trying again would be pointless.
            if (! stopped && error != asio::error::operation_aborted)
                xaccept (acceptor, update);

            return;
        }

        asio::error_code ignored;
        // The listener covers all addresses, so the local end of the connection is what tells
        // which device was called. An address no device has leaves the socket unused, and it
        // closes when this handler ends.
        const auto local = socket.local_endpoint (ignored).address().to_v4().to_uint();
        auto found = deviceByAddress.find (local);

        if (found != deviceByAddress.end())
        {
            // Small writes leave at once instead of being merged by the TCP stack, which would
            // undo the pause between split parts.
            socket.set_option (tcp::no_delay (true), ignored);
            // The session must be owned by a shared_ptr before start, because its first read calls
            // shared_from_this.
            auto session = std::make_shared<XSession> (*this, std::move (socket), found->second, update);
            sessions.insert (session);
            session->start();
        }

        xaccept (acceptor, update);
    });
}

// Keeps one receive pending per socket. The datagram is handled completely before the next
// receive, which reuses the same buffer and sender.
void XDevsimPelmorFamily::xreceive (XDatagramSocket& datagrams)
{
    datagrams.socket.async_receive_from (asio::buffer (datagrams.buffer), datagrams.sender,
                                         [this, &datagrams] (asio::error_code error, std::size_t n)
    {
        if (error)
        {
            if (! stopped && error != asio::error::operation_aborted)
                xreceive (datagrams);

            return;
        }

        for (auto& device : devices)
        {
            // A device's own socket feeds that device alone; the wildcard socket, with a negative
            // index, feeds each device in turn, and several may answer one datagram.
            if (datagrams.deviceIndex >= 0 && device->index != datagrams.deviceIndex)
                continue;

            auto answer = device->answerDatagram (datagrams.buffer.data(), n);

            if (! answer.empty())
                xbroadcast (device->index, std::move (answer));
        }

        xreceive (datagrams);
    });
}

void XDevsimPelmorFamily::xbroadcast (int deviceIndex, DevsimPelmorFamilyBytes datagram)
{
    // The send finishes after this function has returned, so the completion handler holds the
    // bytes until then.
    auto shared = std::make_shared<DevsimPelmorFamilyBytes> (std::move (datagram));
    // Sent from the device's own socket, so that the datagram carries that device's address as its
    // source.
    deviceSockets[(size_t) deviceIndex]->socket.async_send_to (asio::buffer (*shared), everyone,
                                                               [shared] (asio::error_code, std::size_t) {});
}

// Moves a device to the address of its uploaded network settings: adds the address to the
// interface, opens the new socket, then updates the map. Each step that fails leaves the device at
// its old address and in service.
void XDevsimPelmorFamily::xmove (XDevsimPelmorDevice& device)
{
    // Cleared before anything can fail, so a refused move is reported once and not tried again at
    // every heartbeat.
    device.moveRequested = false;
    const auto from = asio::ip::address_v4 (device.address), to = asio::ip::address_v4 (device.network.ip);
    const auto link = devsimPelmorFamilyLinkOf (device.address);

    // The new address goes on the interface that holds the present one, so that one must be found.
    // An address that a device already has, its own included, is refused, since the map allows one
    // device per address.
    if (link.empty() || deviceByAddress.count (device.network.ip) != 0)
    {
        std::cerr << "devsim: pelmor device " << device.index << " cannot move to " << to.to_string() << std::endl;
        return;
    }

    // Both texts are made here from numbers; nothing from the network reaches the command.
    const auto command = "ip address add " + to.to_string() + "/24 dev " + link;

    // Runs in the event loop, so no connection is served until the command has ended.
    if (std::system (command.c_str()) != 0)
    {
        std::cerr << "devsim: " << command << " failed" << std::endl;
        return;
    }

    try
    {
        // The new socket is opened before the old one is closed: should opening throw, the device
        // still has a working socket.
        auto datagrams = std::make_unique<XDatagramSocket> (loop);
        datagrams->deviceIndex = device.index;
        datagrams->open (udp::endpoint (to, C_udpPort));
        asio::error_code ignored;
        deviceSockets[(size_t) device.index]->socket.close (ignored);
        // Kept and not destroyed, because the aborted receive still refers to its buffer and its
        // handler has yet to run.
        retiredSockets.push_back (std::move (deviceSockets[(size_t) device.index]));
        deviceSockets[(size_t) device.index] = std::move (datagrams);
        xreceive (*deviceSockets[(size_t) device.index]);
    }
    catch (const std::exception& e)
    {
        std::cerr << "devsim: pelmor device " << device.index << " cannot listen on " << to.to_string() << ": " << e.what() << std::endl;
        return;
    }

    // Changed only after every step has succeeded. The old key has to be erased before
    // device.address is overwritten, as it is the only record of it.
    deviceByAddress.erase (device.address);
    deviceByAddress[device.network.ip] = device.index;
    device.address = device.network.ip;
    std::cout << "devsim: pelmor device " << device.index << " moved from " << from.to_string() << " to " << to.to_string() << std::endl;
}

void XDevsimPelmorFamily::xheartBeat()
{
    // Moves come before the heartbeats, so a moved device announces itself from its new address in
    // the same round.
    for (auto& device : devices)
        if (device->moveRequested)
            xmove (*device);

    for (auto& device : devices)
    {
        auto beat = device->heartBeat();

        if (! beat.empty())
            xbroadcast (device->index, std::move (beat));
    }

    // Set again after the work is done, so a round lasts one second plus the time the work took.
    heartBeatTimer.expires_after (std::chrono::seconds (1));
    heartBeatTimer.async_wait ([this] (asio::error_code error)
    {
        if (! error && ! stopped)
            xheartBeat();
    });
}

//==============================================================================
std::vector<XDevsimPelmorDevice*> XDevsimPelmorFamily::xselect (const std::string& n)
{
    // "all" selects every device and a number the one at that index; with 3 devices "2" selects
    // the last and "3" none. The empty result is what callers turn into "error device". The
    // pointers are borrowed from the family.
    std::vector<XDevsimPelmorDevice*> result;
    long long index = 0;

    if (n == "all")
    {
        for (auto& device : devices)
            result.push_back (device.get());
    }
    else if (XDevsimText::number (n, index) && index >= 0 && index < (long long) devices.size())
    {
        result.push_back (devices[(size_t) index].get());
    }

    return result;
}

void XDevsimPelmorFamily::xdisconnect (int deviceIndex)
{
    // Walks a copy, since erasing from the set being walked would invalidate the loop's iterator.
    for (auto& session : std::set<std::shared_ptr<XSession>> (sessions))
        if (session->deviceIndex == deviceIndex)
        {
            session->close();
            sessions.erase (session);
        }
}

void XDevsimPelmorFamily::control (const std::vector<std::string>& words, XAnswer answer)
{
    if (! words.empty() && words[0] == "client")
    {
        // The one command that answers later, from the event loop; the others answer before
        // control returns.
        xclient (words, std::move (answer));
        return;
    }

    answer (xcommand (words));
}

// Sets one knob and returns "ok" or an error text. Knobs that are switches are tested before the
// number check: "on" or a number other than 0 turns them on, and any other text turns them off
// without an error.
std::string XDevsimPelmorFamily::xknob (XDevsimPelmorDevice& device, const std::string& knob, const std::string& value)
{
    long long number = 0;
    const bool isNumber = XDevsimText::number (value, number);
    const bool on = value == "on" || (isNumber && number != 0);
    auto& k = device.knobs;

    if (knob == "heartbeat")
    {
        if (value == "normal")              device.heartBeatMode = XDevsimHeartBeat::normal;
        else if (value == "off")            device.heartBeatMode = XDevsimHeartBeat::off;
        else if (value == "noctrlport")     device.heartBeatMode = XDevsimHeartBeat::withoutControlPort;
        else if (value == "otherdest")      device.heartBeatMode = XDevsimHeartBeat::otherDestination;
        else if (value == "otheraddress")   device.heartBeatMode = XDevsimHeartBeat::otherAddress;
        else                                return "error heartbeat mode";

        return "ok";
    }

    // The password the device reports: "none" for a device without one.
    if (knob == "password")
    {
        device.values["/Dev/Password"] = value == "none" ? std::string() : value;
        return "ok";
    }

    if (knob == "failword")           k.failWord = value;
    else if (knob == "silent")        k.silent = on;
    else if (knob == "noise")         k.noiseBeforeFrames = on;
    else if (knob == "split")         k.splitFrames = on;
    else if (knob == "pair")          k.pairFrames = on;
    else if (knob == "wrongpath")     k.wrongReplyPaths = on;
    else if (knob == "answernoreply") k.answerNoReplyCommands = on;
    else if (knob == "shortchunk")    k.shortChunks = on;
    else if (knob == "hugesize")      k.unreadableSizes = on;
    else if (knob == "move")          k.moveOnNetworkConfig = on;
    else if (! isNumber)              return "error value";
    else if (knob == "busy")          k.busyAnswers = (int) number;
    else if (knob == "error")         k.errorAnswers = (int) number;
    else if (knob == "errorcode")     k.errorCode = (int) number;
    else if (knob == "failchunk")     k.failChunk = (int) number;
    else if (knob == "corrupt")       k.corruptByte = number;
    else if (knob == "delay")         k.replyDelayMs = (int) number;
    else if (knob == "status")        device.status = (unsigned int) number;
    else if (knob == "clock")
    {
        // Any number starts the clock, 0 included, which makes it run at the computer's own time.
        k.clockRuns = true;
        k.clockOffsetSeconds = number;
    }
    else if (knob == "ctrlport")
    {
        // A port another device holds is refused, not a reason to end.
        try
        {
            // Listening comes first, so that after a refusal the device still reports its former
            // control port, which works. The listener on the former port stays open, as other
            // devices may use it.
            xlisten ((unsigned short) number, false);
        }
        catch (const std::exception& e)
        {
            return std::string ("error port: ") + e.what();
        }

        device.controlPort = (int) number;
    }
    else
    {
        return "error knob";
    }

    return "ok";
}

// Commands about the whole family come first, since they name no device. The others take a device
// number or "all" as their second word. Answers start with "ok" or "error".
std::string XDevsimPelmorFamily::xcommand (const std::vector<std::string>& words)
{
    if (words.empty())
        return "error command";

    const auto& command = words[0];

    if (command == "count")
        return "ok " + std::to_string (devices.size());

    if (command == "connected")
    {
        // Devices with both a control and an update connection open.
        std::set<int> control, update;

        // Sets, because a device with several connections of one kind still counts once: control
        // {0, 1} and update {1, 2} give 1.
        for (auto& session : sessions)
            (session->update ? update : control).insert (session->deviceIndex);

        int both = 0;

        for (int index : update)
            both += control.count (index) > 0 ? 1 : 0;

        return "ok " + std::to_string (both);
    }

    if (command == "reset")
    {
        for (auto& device : devices)
        {
            device->reset();
            // reset leaves the model alone, so the one from the start is put back here, or the
            // default where none was given.
            device->takeModel ((size_t) device->index < startModels.size() && ! startModels[(size_t) device->index].empty()
                                   ? startModels[(size_t) device->index] : XDevsimPelmorDevice::defaultModel());
        }

        for (auto& session : std::set<std::shared_ptr<XSession>> (sessions))
            session->close();

        sessions.clear();
        return "ok";
    }

    if (words.size() < 2)
        return "error arguments";

    const auto selected = xselect (words[1]);

    if (selected.empty())
        return "error device";

    // With "all", commands that use device act on or report the first one; only those that loop
    // over selected reach the rest.
    auto& device = *selected.front();
    // A missing word reads as empty, so the commands below need no length checks of their own.
    auto arg = [&] (size_t i) { return i < words.size() ? words[i] : std::string(); };

    if (command == "mac")       return "ok " + device.macText();
    if (command == "ip")        return "ok " + device.ipText();

    if (command == "knob")
    {
        // The first refusal ends the loop, and devices already done keep the new setting.
        for (auto* each : selected)
        {
            auto result = xknob (*each, arg (2), arg (3));

            if (result != "ok")
                return result;
        }

        return "ok";
    }

    if (command == "value")
    {
        auto found = device.values.find (arg (2));
        return found != device.values.end() ? "ok " + found->second : "error none";
    }

    if (command == "network")
    {
        if (! device.networkConfigured)
            return "error none";

        auto dotted = [] (std::uint32_t a) { return asio::ip::address_v4 (a).to_string(); };
        return "ok " + dotted (device.network.ip) + " " + dotted (device.network.gateway) + " " + dotted (device.network.subnet)
                 + " " + (device.network.dhcp ? "1" : "0") + " " + dotted (device.network.dns);
    }

    // Another model of the line (a wall plate, a control device...): a unit of
    // that model put in the old one's place, reported in its heartbeats and
    // information from then on. The old unit's connections end; a unit the
    // application has talked to is off the network for a while first (by
    // default longer than the longest offline tolerance), so that the
    // application sees one device leave and another come.
    if (command == "model")
    {
        if (words.size() == 2)
            return "ok " + device.model;

        // Negative means no time was given, and the default below applies.
        long long absentSeconds = -1;

        if (arg (2).empty() || arg (2).size() > 32 || (! arg (3).empty() && ! XDevsimText::number (arg (3), absentSeconds)))
            return "error model";

        for (auto* each : selected)
        {
            // Connections end before the model changes, so none of them sees two models.
            xdisconnect (each->index);
            // A given time wins, 0 included. Otherwise a device without entries in requestCounts
            // is back at once, and one with entries after C_swapSeconds.
            const auto seconds = absentSeconds >= 0 ? absentSeconds : (each->requestCounts.empty() ? 0 : C_swapSeconds);
            each->absentUntil = std::chrono::steady_clock::now() + std::chrono::seconds (seconds);
            each->takeModel (arg (2));
        }

        return "ok";
    }

    if (command == "setvalue")
    {
        device.values[arg (2)] = arg (3);
        // The value is held in two places: the path map and, if the running netlist has such a
        // target, its current values. Setting one alone would let reads of the two disagree.
        device.setCurrentValue (arg (2), arg (3));
        return "ok";
    }

    // The card of one slot (1 to 24, or "dante"), as the unit's frame holds it.
    if (command == "card")
    {
        long long slot = 0, type = 0;
        const bool dante = arg (2) == "dante";

        // "dante" is tested first, so the word is never parsed as a number. Slot 5 with type 12
        // stores "12" under "/Dev/CardID/5".
        if ((! dante && (! XDevsimText::number (arg (2), slot) || slot < 1 || slot > 24))
            || ! XDevsimText::number (arg (3), type) || type < 0)
            return "error card";

        for (auto* each : selected)
            each->values[dante ? std::string ("/Dev/CardID/Dante") : "/Dev/CardID/" + std::to_string (slot)] = std::to_string (type);

        return "ok";
    }

    if (command == "cards")
    {
        // Slot 0 stands for the Dante card, so its type comes first and the option slots follow
        // from 1.
        std::string result = "ok " + std::to_string (device.cardIn (0));

        for (int slot = 1; slot <= device.slotCount(); ++slot)
            result += " " + std::to_string (device.cardIn (slot));

        return result;
    }

    if (command == "currentvalues")
    {
        const auto text = device.currentValueText();
        // Given as hex because the text holds zero bytes and a carriage return, which a plain text
        // answer could not carry.
        return "ok " + std::to_string (device.currentValues.size()) + " " + XDevsimText::hex (text);
    }

    if (command == "requests")
        return "ok " + std::to_string (device.requestCounts[arg (2)]);

    if (command == "last")
    {
        auto found = device.lastRequests.find (arg (2));
        return found != device.lastRequests.end() ? "ok " + XDevsimText::hex (found->second) : "error none";
    }

    if (command == "targets")
    {
        // Targets may hold blanks (file ranges) but never the segment separator.
        std::string result = "ok ";

        for (auto& target : device.requestTargets[arg (2)])
            result += target + ";";

        return result;
    }

    if (command == "file" || command == "image")
    {
        auto& store = command == "file" ? device.files : device.images;
        auto found = store.find (arg (2));

        if (found == store.end())
            return "error none";

        // Gives size and fingerprint only, enough to compare large contents; "imagehex" gives the
        // bytes of an image.
        return "ok " + std::to_string (found->second.size()) + " " + XDevsimText::fingerprintText (found->second);
    }

    if (command == "log")
    {
        std::string result = "ok ";

        for (auto& entry : device.requestLog)
            result += entry + ";";

        return result;
    }

    if (command == "clearlog")
    {
        device.requestLog.clear();
        return "ok";
    }

    if (command == "imagehex")
    {
        auto found = device.images.find (arg (2));
        return found != device.images.end() ? "ok " + XDevsimText::hex (found->second) : "error none";
    }

    if (command == "heximage" || command == "hexfile")
    {
        DevsimPelmorFamilyBytes bytes;
        const auto text = arg (3);

        // Two digits make one byte: "0aff" becomes 10 and 255.
        for (size_t i = 0; i + 1 < text.size(); i += 2)
            bytes.push_back ((std::uint8_t) std::stoi (text.substr (i, 2), nullptr, 16));

        (command == "heximage" ? device.images : device.files)[arg (2)] = std::move (bytes);
        return "ok";
    }

    if (command == "presethash")
    {
        long long index = 0;

        if (! XDevsimText::number (arg (2), index))
            return "error arguments";

        // The directory may hold several records with one index, as "preset" appends without
        // looking, so all of them get the hash. An index with no record changes nothing and still
        // gives "ok".
        for (auto& record : device.presetDirectory)
            if (record.index == (int) index)
                record.hash = arg (3);

        return "ok";
    }

    if (command == "makefile" || command == "makeimage")
    {
        long long size = 0;

        if (! XDevsimText::number (arg (3), size) || size < 0)
            return "error size";

        DevsimPelmorFamilyBytes bytes ((size_t) size);

        // A repeating count makes misplaced data visible: byte 255 is 255, byte 256 is 0 and byte
        // 300 is 44.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (std::uint8_t) (i & 0xff);

        (command == "makefile" ? device.files : device.images)[arg (2)] = std::move (bytes);
        return "ok";
    }

    if (command == "preset")
    {
        long long index = 0, size = 0;

        if (! XDevsimText::number (arg (2), index) || ! XDevsimText::number (arg (3), size))
            return "error arguments";

        device.presetDirectory.push_back ({ (int) index, (std::uint32_t) size, "Preset " + arg (2), arg (4) });

        // The directory counts from 0 but the image paths from 1: index 4 is stored as
        // "/Dev/Preset/5", filled with bytes of value 4. An index outside 0 to 199 gets a
        // directory record and no image.
        if (index >= 0 && index < 200)
            device.images["/Dev/Preset/" + std::to_string (index + 1)] = DevsimPelmorFamilyBytes ((size_t) size, (std::uint8_t) index);

        return "ok";
    }

    if (command == "subscriptions")
    {
        std::string result = "ok " + std::to_string (device.lastSubscribeSegments);

        for (auto& path : device.subscriptions)
            result += " " + path;

        return result;
    }

    if (command == "sessions")
    {
        int control = 0, update = 0;

        for (auto& session : sessions)
            if (session->deviceIndex == device.index)
                ++(session->update ? update : control);

        return "ok " + std::to_string (control) + " " + std::to_string (update);
    }

    if (command == "update")
    {
        std::vector<std::pair<std::string, std::string>> pairs;

        // All pairs are parsed before any device changes, so a malformed one leaves everything as
        // it was. The split is at the first "=", so "a=b=c" sets a to "b=c".
        for (size_t i = 2; i < words.size(); ++i)
        {
            const auto equals = words[i].find ('=');

            if (equals == std::string::npos)
                return "error pair";

            pairs.emplace_back (words[i].substr (0, equals), words[i].substr (equals + 1));
        }

        int pushed = 0;

        for (auto* each : selected)
        {
            // A change the device makes itself: it holds the value it tells.
            for (auto& [path, value] : pairs)
            {
                each->values[path] = value;
                each->setCurrentValue (path, value);
            }

            // No setter is passed, so all update connections of the device hear of it; the answer
            // is the sum over the selected devices.
            pushed += xsendUpdate (*each, pairs);
        }

        return "ok " + std::to_string (pushed);
    }

    if (command == "udptest")
    {
        long long times = 1;
        XDevsimText::number (arg (3), times);

        for (long long i = 0; i < times; ++i)
            xbroadcast (device.index, device.udpTestRequest (arg (2)));

        return "ok";
    }

    if (command == "udpanswers")
        return "ok " + std::to_string (device.udpTestAnswers);

    // "udpcommands <device>": the resets and Ethernet settings it got by MAC.
    if (command == "udpcommands")
        return "ok " + std::to_string (device.udpCommands["Reset"]) + " " + std::to_string (device.udpCommands["SetEthernet"]);

    if (command == "rawudp")
    {
        DevsimPelmorFamilyBytes bytes;

        if (! XDevsimText::unhex (arg (2), bytes))
            return "error hex";

        // The bytes go out just as given, so datagrams that the device would not form itself can
        // be sent in its name.
        xbroadcast (device.index, std::move (bytes));
        return "ok";
    }

    return "error command";
}

//==============================================================================
void XDevsimPelmorFamily::xclient (const std::vector<std::string>& words, XAnswer answer)
{
    // client host port waitMs [ends n] hex...: connects, writes the bytes in
    // one write, and answers with everything received during waitMs, or
    // once n frame ends (carriage returns) have come, should they come
    // sooner: a peer that answers slowly on a loaded machine is still heard,
    // and one that answers at once takes no longer.
    long long port = 0, waitMs = 0, ends = 0;
    size_t firstHex = 4;

    // More than six words are needed, so that at least one hex word follows the count.
    if (words.size() > 6 && words[4] == "ends")
    {
        if (! XDevsimText::number (words[5], ends) || ends < 1)
        {
            answer ("error arguments");
            return;
        }

        firstHex = 6;
    }

    if (words.size() <= firstHex || ! XDevsimText::number (words[2], port) || ! XDevsimText::number (words[3], waitMs))
    {
        answer ("error arguments");
        return;
    }

    // Shared, since the bytes must outlive this function until the write is done. The hex words
    // are joined, so one frame may be spread over several of them.
    auto request = std::make_shared<DevsimPelmorFamilyBytes>();

    for (size_t i = firstHex; i < words.size(); ++i)
    {
        DevsimPelmorFamilyBytes part;

        if (! XDevsimText::unhex (words[i], part))
        {
            answer ("error hex");
            return;
        }

        request->insert (request->end(), part.begin(), part.end());
    }

    // Everything one exchange needs, owned jointly by its connect, read and timer handlers and
    // gone when the last of them is.
    struct XExchange
    {
        explicit XExchange (asio::io_context& loop) : socket (loop), timer (loop) {}
        tcp::socket socket;
        asio::steady_timer timer;
        std::array<std::uint8_t, 4096> chunk {};
        DevsimPelmorFamilyBytes received;
    };

    auto exchange = std::make_shared<XExchange> (loop);
    asio::error_code error;
    // Takes an IPv4 address in text form only; a host name is not resolved and gives "error host".
    const auto host = asio::ip::make_address_v4 (words[1], error);

    if (error)
    {
        answer ("error host");
        return;
    }

    // Shared between the two ends an exchange can have, a failed connect or the timer, of which
    // just one happens, so the answer is given once.
    auto finish = std::make_shared<XAnswer> (std::move (answer));

    exchange->socket.async_connect (tcp::endpoint (host, (unsigned short) port),
                                    [exchange, request, finish, waitMs, ends] (asio::error_code connectError)
    {
        if (connectError)
        {
            (*finish) ("error connect " + connectError.message());
            return;
        }

        // Reading starts without waiting for this, and its result is not looked at: a failed write
        // shows only as missing received bytes.
        asio::async_write (exchange->socket, asio::buffer (*request), [exchange, request] (asio::error_code, std::size_t) {});

        // The function holds a reference to itself so that each read can start the next. That
        // cycle keeps it alive until the timer's handler empties it.
        std::shared_ptr<std::function<void()>> readMore = std::make_shared<std::function<void()>>();
        *readMore = [exchange, readMore, ends]
        {
            exchange->socket.async_read_some (asio::buffer (exchange->chunk), [exchange, readMore, ends] (asio::error_code readError, std::size_t n)
            {
                // A peer that closes ends the reading but not the exchange; what came before is
                // answered when waitMs is over.
                if (readError)
                    return;

                exchange->received.insert (exchange->received.end(), exchange->chunk.begin(), exchange->chunk.begin() + (std::ptrdiff_t) n);

                // The timer's end answers: cancelling it ends the exchange now.
                if (ends > 0 && std::count (exchange->received.begin(), exchange->received.end(), (std::uint8_t) '\r') >= ends)
                {
                    exchange->timer.cancel();
                    return;
                }

                (*readMore)();
            });
        };
        (*readMore)();

        // The time starts once connected, so connecting is not counted in waitMs. Setting it after
        // the first read is started does no harm, as no read handler can run before this one
        // returns on the event-loop thread.
        exchange->timer.expires_after (std::chrono::milliseconds (waitMs));
        // Runs both on expiry and on cancellation, so the error code does not matter. Closing the
        // socket aborts a pending read, and emptying readMore breaks its cycle, without which the
        // exchange would never be freed.
        exchange->timer.async_wait ([exchange, finish, readMore] (asio::error_code)
        {
            asio::error_code ignored;
            exchange->socket.close (ignored);
            *readMore = nullptr;
            (*finish) ("ok " + XDevsimText::hex (exchange->received));
        });
    });
}
