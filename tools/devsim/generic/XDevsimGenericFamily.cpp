/*
 * Plays scripts on simulated devices: each device owns listeners, connections and a list of steps
 * that send, wait or compare bytes. Network and timer handlers put what arrives into pending
 * queues and then call advance(), which runs steps until one has to wait. A waiting step is run
 * again from its beginning at the next event, so its progress lives in the device and not in the
 * step. Loading a script resets the device and raises its generation, by which handlers left from
 * the old script recognise that they must stop. Failures are counted and logged, and the script
 * goes on.
 */
#include "XDevsimGenericFamily.h"

#include "../XDevsimText.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <set>
#include <sstream>

using asio::ip::tcp;
using asio::ip::udp;

namespace
{
    using XDevsimGenericBytes = std::vector<std::uint8_t>;

    /** The script a device runs until one is loaded. */
    const char* const devsimGenericListenOnly = "tcp 5000\nudp 5001\n";

    /** Unmatched bytes and datagrams are kept up to these, the oldest dropped. */
    constexpr std::size_t devsimGenericPendingBytes = 1 << 20;
    constexpr std::size_t devsimGenericPendingDatagrams = 4096;

    // The "address:port" form in which log lines name the other end.
    std::string devsimGenericPeer (const asio::ip::address& address, unsigned short port)
    {
        return address.to_string() + ":" + std::to_string (port);
    }

    // Reads the file in binary mode, so line ends arrive unchanged. On failure text is left as it
    // was.
    bool devsimGenericReadFile (const std::string& path, std::string& text)
    {
        std::ifstream in (path, std::ios::binary);

        if (! in)
            return false;

        std::ostringstream content;
        content << in.rdbuf();
        text = content.str();
        return true;
    }
}

//==============================================================================
struct XDevsimGenericFamily::XDevice
{
    // One listening UDP port with the buffer and sender its pending read writes into. It is kept
    // behind a unique_ptr, since the read refers to it by address.
    struct XDatagramPort
    {
        explicit XDatagramPort (asio::io_context& loop) : socket (loop) {}

        udp::socket socket;
        // Larger than any UDP payload, so a datagram is not cut short.
        std::array<std::uint8_t, 65536> buffer {};
        udp::endpoint sender;
        int port = 0;
    };

    // A received datagram with what a reply needs: the port it came in on and its sender. The port
    // pointer does not own; it is valid only until reset() clears datagramPorts, which is why
    // reset() empties pendingUDP and lastDatagram too.
    struct XDatagram
    {
        XDevsimGenericBytes bytes;
        XDatagramPort* port = nullptr;
        udp::endpoint sender;
    };

    XDevice (XDevsimGenericFamily& f, int i, asio::ip::address_v4 a) : family (f), index (i), address (a), timer (f.loop) {}

    // Writes one line with seconds since the family started, device, transport, port, event, peer
    // and bytes in hex. The line goes to stdout and into logLines, from which the log command
    // writes its file.
    void log (const std::string& transport, int port, const std::string& event, const std::string& peer, const XDevsimGenericBytes& bytes)
    {
        const auto elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - family.started).count();
        std::ostringstream line;
        line << std::fixed << std::setprecision (3) << elapsed << " generic " << index << " " << address.to_string() << " "
             << transport << " " << port << " " << event << " " << peer << " " << XDevsimText::hex (bytes);
        logLines.push_back (line.str());
        std::cout << logLines.back() << std::endl;
    }

    // An event tied to no port: the transport is "-", the port 0, and detail stands in the peer's
    // place.
    void note (const std::string& event, const std::string& detail)
    {
        log ("-", 0, event, detail, {});
    }

    /** Closes listeners and connections; every handler of the old script
        sees the new generation and stops. */
    void reset();

    /** Runs steps until one has to wait for the network or the clock. */
    void advance();

    /** True when the step is done; false when it waits. */
    bool run (const XDevsimGenericStep& step);

    void listenTCP (int port);
    void listenUDP (int port);
    void receive (XDatagramPort& port, unsigned int generationOfLoad);
    void accept (tcp::acceptor& acceptor, int port, unsigned int generationOfLoad);
    void sendDatagram (udp::socket& socket, int fromPort, const udp::endpoint& to, const XDevsimGenericBytes& bytes);
    bool write (const XDevsimGenericBytes& bytes);
    void armTimer (int milliseconds);

    XDevsimGenericFamily& family;
    const int index;
    const asio::ip::address_v4 address;
    // Raised by each reset(). A handler keeps the value from when it was started and does nothing
    // once the two differ.
    unsigned int generation = 0;

    std::vector<XDevsimGenericStep> steps;
    // The step to run next, or the one now waiting; equal to steps.size() when the script is done.
    std::size_t next = 0;
    // Set while advance() runs, so that a nested call returns instead of running the same step
    // twice.
    bool advancing = false;

    std::vector<std::unique_ptr<tcp::acceptor>> acceptors;
    std::vector<std::unique_ptr<XDatagramPort>> datagramPorts;
    // Holds the accepted connections, including earlier ones that the script's writes no longer go
    // to.
    std::set<std::shared_ptr<XConnection>> connections;
    std::shared_ptr<XConnection> connection;       // the latest accepted
    // Connections opened so far, and how many of them accept steps have used up.
    int accepted = 0, acceptsTaken = 0;

    // Bytes received on any of the device's TCP connections, joined in order of arrival.
    XDevsimGenericBytes pendingTCP;
    std::deque<XDatagram> pendingUDP;
    // Whether the last finished expect step was TCP; this decides where a reply step sends.
    bool lastFromTCP = false;
    XDatagram lastDatagram;

    asio::steady_timer timer;
    // Armed from armTimer() until the waiting step finishes; fired once the time has passed. Delay
    // and chunks steps share them, which works because only one step waits at a time.
    bool timerArmed = false, timerFired = false;
    // Progress of a chunks step across its waits; 0 between such steps.
    std::size_t chunksSent = 0;

    int matched = 0, mismatched = 0, errors = 0;
    std::vector<std::string> logLines;
};

//==============================================================================
class XDevsimGenericFamily::XConnection : public std::enable_shared_from_this<XConnection>
{
public:
    // The peer's address is stored as text now, because it can no longer be asked for once the
    // socket is closed.
    XConnection (XDevice& d, tcp::socket s, int p)
        : device (d), socket (std::move (s)), port (p), generationOfLoad (d.generation)
    {
        asio::error_code ignored;
        const auto remote = socket.remote_endpoint (ignored);
        peer = devsimGenericPeer (remote.address(), remote.port());
    }

    // Separate from the constructor, since shared_from_this() needs a shared_ptr that already owns
    // the object.
    void start()  { xread(); }

    // Queues the bytes and starts a write only when none is in flight, so that the messages cannot
    // mix on the stream. The "sent" line is logged on queueing, before the network has taken the
    // bytes.
    void write (XDevsimGenericBytes bytes)
    {
        device.log ("tcp", port, "sent", peer, bytes);
        queue.push_back (std::move (bytes));

        if (queue.size() == 1)
            xwriteNext();
    }

    void close()
    {
        asio::error_code ignored;
        socket.shutdown (tcp::socket::shutdown_both, ignored);
        socket.close (ignored);
    }

    bool isOpen() const  { return socket.is_open(); }

    const std::string& XgetPeer() const  { return peer; }

private:
    // False once the device was reset after this connection was accepted.
    bool current() const  { return device.generation == generationOfLoad; }

    void xread()
    {
        // The handler holds this pointer, so the connection outlives its removal from the device
        // until the operation completes.
        auto self = shared_from_this();

        socket.async_read_some (asio::buffer (chunk), [this, self] (asio::error_code error, std::size_t n)
        {
            // Tested before the device is touched: a read aborted by reset() completes later, when
            // the device's state already belongs to the next script.
            if (! current())
                return;

            // The peer's orderly close arrives here as an error too.
            if (error)
            {
                device.log ("tcp", port, "close", peer, {});
                close();
                device.connections.erase (self);

                // Only the latest connection is cleared; the end of an older one leaves the
                // script's writes where they were. Once the latest is gone, writes fail even if an
                // older one is still open.
                if (device.connection == self)
                    device.connection.reset();

                return;
            }

            const XDevsimGenericBytes bytes (chunk.begin(), chunk.begin() + (std::ptrdiff_t) n);
            device.log ("tcp", port, "recv", peer, bytes);
            device.pendingTCP.insert (device.pendingTCP.end(), bytes.begin(), bytes.end());

            // Keeps the newest bytes: with 1048576 pending, a read of 100 more drops the oldest
            // 100.
            if (device.pendingTCP.size() > devsimGenericPendingBytes)
                device.pendingTCP.erase (device.pendingTCP.begin(),
                                         device.pendingTCP.end() - (std::ptrdiff_t) devsimGenericPendingBytes);

            device.advance();
            xread();
        });
    }

    // Writes the front of the queue, which must stay there until the handler runs, as asio only
    // refers to its memory. Appending to a deque does not move it.
    void xwriteNext()
    {
        auto self = shared_from_this();

        asio::async_write (socket, asio::buffer (queue.front()), [this, self] (asio::error_code error, std::size_t)
        {
            if (! current())
                return;

            // The failed message is counted and dropped like a sent one, and the next is still
            // tried.
            if (error)
                ++device.errors;

            queue.pop_front();

            if (! queue.empty())
                xwriteNext();
        });
    }

    XDevice& device;
    tcp::socket socket;
    const int port;
    const unsigned int generationOfLoad;
    std::string peer;
    // Reused by each read; the handler copies the bytes out before it starts the next.
    std::array<std::uint8_t, 4096> chunk {};
    std::deque<XDevsimGenericBytes> queue;
};

//==============================================================================
void XDevsimGenericFamily::XDevice::reset()
{
    // Raised before anything is closed, so that handlers of the operations aborted below find
    // themselves outdated.
    ++generation;
    asio::error_code ignored;

    for (auto& acceptor : acceptors)
        acceptor->close (ignored);

    for (auto& port : datagramPorts)
        port->socket.close (ignored);

    for (auto& open : connections)
        open->close();

    // A wait that has already expired can no longer be cancelled; its handler is stopped by the
    // generation instead.
    timer.cancel();
    acceptors.clear();
    datagramPorts.clear();
    connections.clear();
    connection.reset();
    steps.clear();
    // Positions, counters and the log start afresh, so status and log speak of the current script
    // only.
    next = 0;
    accepted = acceptsTaken = 0;
    pendingTCP.clear();
    pendingUDP.clear();
    lastFromTCP = false;
    lastDatagram = {};
    timerArmed = timerFired = false;
    chunksSent = 0;
    matched = mismatched = errors = 0;
    logLines.clear();
}

// Called after each event that may let a waiting step finish: data, a new connection or the timer.
// A step that returns false keeps its place and is tried again at the next call.
void XDevsimGenericFamily::XDevice::advance()
{
    if (advancing)
        return;

    advancing = true;

    while (next < steps.size() && run (steps[next]))
        ++next;

    advancing = false;
}

// Starts the wait of the current step. Setting a new expiry cancels an earlier wait, whose handler
// then gets an error and returns.
void XDevsimGenericFamily::XDevice::armTimer (int milliseconds)
{
    timerArmed = true;
    timerFired = false;
    timer.expires_after (std::chrono::milliseconds (milliseconds));
    const auto generationOfLoad = generation;

    timer.async_wait ([this, generationOfLoad] (asio::error_code error)
    {
        if (error || generation != generationOfLoad)
            return;

        timerFired = true;
        advance();
    });
}

// Writes to the latest accepted connection. Without an open one the failure is counted and noted,
// and the script moves on to its next step.
bool XDevsimGenericFamily::XDevice::write (const XDevsimGenericBytes& bytes)
{
    if (connection == nullptr || ! connection->isOpen())
    {
        ++errors;
        note ("error", "no-connection");
        return false;
    }

    connection->write (bytes);
    return true;
}

// Sends before it returns, so the caller may destroy the socket right after. The log line tells
// whether the system accepted the datagram.
void XDevsimGenericFamily::XDevice::sendDatagram (udp::socket& socket, int fromPort, const udp::endpoint& to, const XDevsimGenericBytes& bytes)
{
    asio::error_code error;
    socket.send_to (asio::buffer (bytes), to, 0, error);

    if (error)
        ++errors;

    log ("udp", fromPort, error ? "send-failed" : "sent", devsimGenericPeer (to.address(), to.port()), bytes);
}

bool XDevsimGenericFamily::XDevice::run (const XDevsimGenericStep& step)
{
    using Kind = XDevsimGenericStep::XKind;

    switch (step.kind)
    {
        case Kind::listenTCP:
            listenTCP (step.number);
            return true;

        case Kind::listenUDP:
            listenUDP (step.number);
            return true;

        case Kind::accept:
            // Works on counts, not on the moment of connecting: a client that connected before the
            // script got here satisfies the step at once, and two early clients satisfy two accept
            // steps.
            if (accepted <= acceptsTaken)
                return false;

            ++acceptsTaken;
            return true;

        case Kind::expectTCP:
        {
            // Waits for as many bytes as the script expects, however the stream was split. With 4
            // expected and 6 pending, 4 are compared and 2 stay for the next step.
            if (pendingTCP.size() < step.bytes.size())
                return false;

            const XDevsimGenericBytes got (pendingTCP.begin(), pendingTCP.begin() + (std::ptrdiff_t) step.bytes.size());
            // The bytes are used up whether they match or not, so a mismatch does not hold up the
            // script.
            pendingTCP.erase (pendingTCP.begin(), pendingTCP.begin() + (std::ptrdiff_t) step.bytes.size());
            lastFromTCP = true;

            if (got == step.bytes)
            {
                ++matched;
                log ("tcp", 0, "match", "line-" + std::to_string (step.line), got);
            }
            else
            {
                ++mismatched;
                log ("tcp", 0, "mismatch", "line-" + std::to_string (step.line) + "-expected-" + XDevsimText::hex (step.bytes), got);
            }

            return true;
        }

        case Kind::expectUDP:
        {
            // Takes one whole datagram for each step, so a different length is a mismatch and
            // nothing is carried over.
            if (pendingUDP.empty())
                return false;

            // Kept after the comparison, because a following reply step needs its port and sender.
            lastDatagram = std::move (pendingUDP.front());
            pendingUDP.pop_front();
            lastFromTCP = false;
            const bool same = lastDatagram.bytes == step.bytes;
            same ? ++matched : ++mismatched;
            log ("udp", lastDatagram.port != nullptr ? lastDatagram.port->port : 0, same ? "match" : "mismatch",
                 "line-" + std::to_string (step.line) + (same ? std::string() : "-expected-" + XDevsimText::hex (step.bytes)),
                 lastDatagram.bytes);
            return true;
        }

        case Kind::reply:
            // The last expect step decides: after TCP the reply goes to the latest connection,
            // after UDP to the datagram's sender from the port it came in on. A mismatch is
            // answered too. Before any expect step there is no port, which counts as an error.
            if (lastFromTCP)
                write (step.bytes);
            else if (lastDatagram.port != nullptr && lastDatagram.port->socket.is_open())
                sendDatagram (lastDatagram.port->socket, lastDatagram.port->port, lastDatagram.sender, step.bytes);
            else
            {
                ++errors;
                note ("error", "nothing-to-reply-to");
            }

            return true;

        case Kind::sendTCP:
            write (step.bytes);
            return true;

        case Kind::sendUDP:
        case Kind::sendFrom:
        {
            asio::error_code error;
            const auto to = udp::endpoint (asio::ip::make_address (step.toAddress, error), (unsigned short) step.toPort);

            // Sending from the first listening port lets the other side's answers reach
            // pendingUDP.
            if (! error && step.kind == Kind::sendUDP && ! datagramPorts.empty())
            {
                sendDatagram (datagramPorts.front()->socket, datagramPorts.front()->port, to, step.bytes);
                return true;
            }

            // Another address (or no UDP port of the device's own): a socket
            // of its own on a port the system picks.
            udp::socket socket (family.loop);
            const auto from = step.kind == Kind::sendFrom ? asio::ip::make_address (step.from, error)
                                                          : asio::ip::address (address);

            if (! error)
                socket.open (udp::v4(), error);

            if (! error)
                socket.bind (udp::endpoint (from, 0), error);

            if (error)
            {
                ++errors;
                note ("error", "cannot-send-from-" + step.from);
                return true;
            }

            // This socket closes when the step ends, so nothing sent back to it is read. The
            // logged port is the one the system picked.
            sendDatagram (socket, socket.local_endpoint (error).port(), to, step.bytes);
            return true;
        }

        case Kind::chunks:
        {
            const auto count = (std::size_t) step.number;
            const auto size = step.bytes.size();

            // Each time the clock allows: the next chunk, or all of them when
            // they go back to back.
            if (timerArmed && ! timerFired)
                return false;

            do
            {
                // Cuts at proportional positions, so the chunks cover all bytes without gaps: 10
                // bytes in 4 chunks are cut at 0, 2, 5, 7 and 10, giving 2, 3, 2 and 3 bytes. The
                // count divides here and must be at least 1.
                const auto first = size * chunksSent / count, end = size * (chunksSent + 1) / count;
                write (XDevsimGenericBytes (step.bytes.begin() + (std::ptrdiff_t) first, step.bytes.begin() + (std::ptrdiff_t) end));
                ++chunksSent;
            }
            while (step.milliseconds == 0 && chunksSent < count);

            if (chunksSent < count)
            {
                // The pause lies between chunks only: 4 chunks 50 ms apart leave at about 0, 50,
                // 100 and 150 ms, and the step ends with the last.
                armTimer (step.milliseconds);
                return false;
            }

            // Cleared for the next delay or chunks step, which would otherwise take this timer for
            // its own.
            chunksSent = 0;
            timerArmed = timerFired = false;
            return true;
        }

        case Kind::close:
            // Passes without effect when there is no connection. Afterwards the device has no
            // current connection, so writes fail until another client is accepted.
            if (connection != nullptr)
            {
                log ("tcp", 0, "close", connection->XgetPeer(), {});
                connection->close();
                connections.erase (connection);
                connection.reset();
            }

            return true;

        case Kind::delay:
            // The first run arms the timer; later runs, also those caused by data arriving
            // meanwhile, wait until it has fired. Such data stays pending for the steps that
            // follow.
            if (! timerArmed)
            {
                armTimer (step.number);
                return false;
            }

            if (! timerFired)
                return false;

            timerArmed = timerFired = false;
            return true;
    }

    return true;
}

// Opens a listener at once; clients are accepted whether or not the script has reached an accept
// step. A failure is noted and the script goes on without the port.
void XDevsimGenericFamily::XDevice::listenTCP (int port)
{
    auto acceptor = std::make_unique<tcp::acceptor> (family.loop);
    asio::error_code error;
    acceptor->open (tcp::v4(), error);

    // Lets a reloaded script bind the port again while connections of the old one linger in the
    // system.
    if (! error)
        acceptor->set_option (asio::socket_base::reuse_address (true), error);

    if (! error)
        acceptor->bind (tcp::endpoint (address, (unsigned short) port), error);

    if (! error)
        acceptor->listen (asio::socket_base::max_listen_connections, error);

    if (error)
    {
        ++errors;
        note ("error", "cannot-listen-tcp-" + std::to_string (port) + "-" + error.message());
        return;
    }

    // The handler refers to the acceptor object, which stays where it is when its unique_ptr moves
    // into the list.
    accept (*acceptor, port, generation);
    acceptors.push_back (std::move (acceptor));
}

void XDevsimGenericFamily::XDevice::accept (tcp::acceptor& acceptor, int port, unsigned int generationOfLoad)
{
    acceptor.async_accept ([this, &acceptor, port, generationOfLoad] (asio::error_code error, tcp::socket socket)
    {
        // Checked before the acceptor is used again, since reset() has destroyed it when the
        // generations differ.
        if (error || generation != generationOfLoad)
            return;

        auto opened = std::make_shared<XConnection> (*this, std::move (socket), port);
        log ("tcp", port, "open", opened->XgetPeer(), {});
        connections.insert (opened);
        // The newest client takes over as the target of writes; earlier ones stay open and are
        // still read.
        connection = opened;
        ++accepted;
        opened->start();
        // Runs after the connection is recorded and counted, so that a waiting accept step and the
        // writes behind it find it.
        advance();
        accept (acceptor, port, generationOfLoad);
    });
}

// The UDP counterpart of listenTCP(), with the same handling of errors.
void XDevsimGenericFamily::XDevice::listenUDP (int port)
{
    auto datagrams = std::make_unique<XDatagramPort> (family.loop);
    asio::error_code error;
    datagrams->socket.open (udp::v4(), error);

    if (! error)
        datagrams->socket.set_option (asio::socket_base::reuse_address (true), error);

    if (! error)
        datagrams->socket.bind (udp::endpoint (address, (unsigned short) port), error);

    if (error)
    {
        ++errors;
        note ("error", "cannot-listen-udp-" + std::to_string (port) + "-" + error.message());
        return;
    }

    datagrams->port = port;
    receive (*datagrams, generation);
    datagramPorts.push_back (std::move (datagrams));
}

void XDevsimGenericFamily::XDevice::receive (XDatagramPort& port, unsigned int generationOfLoad)
{
    port.socket.async_receive_from (asio::buffer (port.buffer), port.sender,
                                    [this, &port, generationOfLoad] (asio::error_code error, std::size_t n)
    {
        // The generation has to be tested first: after a reset() the port object no longer exists.
        if (generation != generationOfLoad || error == asio::error::operation_aborted)
            return;

        if (! error)
        {
            // Copies the bytes, since the next read reuses the port's buffer.
            XDatagram datagram { XDevsimGenericBytes (port.buffer.begin(), port.buffer.begin() + (std::ptrdiff_t) n), &port, port.sender };
            log ("udp", port.port, "recv", devsimGenericPeer (port.sender.address(), port.sender.port()), datagram.bytes);
            pendingUDP.push_back (std::move (datagram));

            if (pendingUDP.size() > devsimGenericPendingDatagrams)
                pendingUDP.pop_front();

            advance();
        }

        // Other receive errors do not end the reading; only a cancel or a new generation does.
        receive (port, generationOfLoad);
    });
}

//==============================================================================
XDevsimGenericFamily::XDevsimGenericFamily (asio::io_context& l) : loop (l) {}

// Defined here because destroying the devices needs the complete XDevice type, which only this
// source file has.
XDevsimGenericFamily::~XDevsimGenericFamily() = default;

// Parses before resetting, so a script with an error leaves the running one untouched. The new
// script starts at once, so its leading listen steps have run when this returns.
bool XDevsimGenericFamily::xload (XDevice& device, const std::string& scriptText, std::string& error)
{
    std::vector<XDevsimGenericStep> steps;

    if (! XDevsimGenericScenario::parse (scriptText, steps, error))
        return false;

    device.reset();
    device.steps = std::move (steps);
    device.advance();
    return true;
}

bool XDevsimGenericFamily::start (const std::vector<asio::ip::address_v4>& addresses)
{
    std::string script (devsimGenericListenOnly);

    // The environment variable replaces the built-in script for all devices. A path that cannot be
    // read fails the start instead of falling back.
    if (const char* path = std::getenv ("KAVREL_DEVSIM_GENERIC_SCENARIO"))
    {
        if (! devsimGenericReadFile (path, script))
        {
            std::cerr << "devsim: generic script " << path << " cannot be read" << std::endl;
            return false;
        }
    }

    for (auto& address : addresses)
    {
        // The size before insertion is the index, so devices count from 0, as in the control
        // commands.
        devices.push_back (std::make_unique<XDevice> (*this, (int) devices.size(), address));
        std::string error;

        if (! xload (*devices.back(), script, error))
        {
            std::cerr << "devsim: generic script: " << error << std::endl;
            return false;
        }
    }

    return true;
}

// Closes the sockets but keeps the devices, so later commands still find them, with empty scripts.
void XDevsimGenericFamily::stop()
{
    for (auto& device : devices)
        device->reset();
}

// The answer is given before this returns, on the caller's thread.
void XDevsimGenericFamily::control (const std::vector<std::string>& words, XAnswer answer)
{
    answer (xcommand (words));
}

// Expects the verb, then a device number or "all", then a file path for load and log.
std::string XDevsimGenericFamily::xcommand (const std::vector<std::string>& words)
{
    if (words.size() < 2)
        return "error usage: generic load|status|log n ...";

    std::vector<XDevice*> selected;
    long long number = 0;

    if (words[1] == "all")
        for (auto& device : devices)
            selected.push_back (device.get());
    else if (XDevsimText::number (words[1], number) && number >= 0 && number < (long long) devices.size())
        selected.push_back (devices[(std::size_t) number].get());
    else
        return "error no device " + words[1];

    const auto& verb = words[0];

    if (verb == "load" && words.size() == 3)
    {
        std::string script, error;

        if (! devsimGenericReadFile (words[2], script))
            return "error cannot read " + words[2];

        // Each device parses the text for itself and restarts right away; a parse error ends the
        // command with its message.
        for (auto* device : selected)
            if (! xload (*device, script, error))
                return "error " + error;

        return "ok steps " + std::to_string (selected.front()->steps.size());
    }

    // Status and log describe a single device, so "all" passes only when there is just one.
    if (selected.size() != 1)
        return "error one device only";

    auto& device = *selected.front();

    if (verb == "status")
    {
        int open = 0;

        for (auto& connection : device.connections)
            open += connection->isOpen() ? 1 : 0;

        // The step number equals the total once the script has finished; a smaller one points at
        // the step that waits, counted from 0.
        return "ok step " + std::to_string (device.next) + " of " + std::to_string (device.steps.size())
             + " matched " + std::to_string (device.matched) + " mismatched " + std::to_string (device.mismatched)
             + " connections " + std::to_string (open) + " errors " + std::to_string (device.errors);
    }

    if (verb == "log" && words.size() == 3)
    {
        // Replaces an existing file with the lines logged since the last load.
        std::ofstream out (words[2], std::ios::trunc);

        for (auto& line : device.logLines)
            out << line << "\n";

        return out ? "ok lines " + std::to_string (device.logLines.size()) : "error cannot write " + words[2];
    }

    return "error unknown generic command " + verb;
}
