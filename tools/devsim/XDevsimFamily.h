#pragma once

#include <asio.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

//==============================================================================
/**
    One family of simulated devices (Pelmor, and later others), all running on
    the simulator's one event loop.

    A family gets its devices' addresses at start (one IPv4 address each, in
    order) and opens whatever sockets its protocol needs. The control channel
    hands it every command line whose first word is the family's name; the
    family answers through the callback, at once or once an exchange it started
    has ended, with one line that begins "ok" or "error".

    Everything runs on the event loop's thread.
*/
class XDevsimFamily
{
public:
    virtual ~XDevsimFamily() = default;

    /** The name that selects the family on the command line and in control
        commands ("pelmor"). */
    virtual std::string name() const = 0;

    /** Opens the family's sockets and starts its devices; false, with a
        reason written to stderr, when that failed. */
    virtual bool start (const std::vector<asio::ip::address_v4>& addresses) = 0;

    /** One control command, its words after the family's name. */
    using XAnswer = std::function<void (const std::string& line)>;
    virtual void control (const std::vector<std::string>& words, XAnswer answer) = 0;

    /** Closes everything; the loop then runs dry. */
    virtual void stop() = 0;

    /** The model each device of start's addresses plays, by position (empty:
        the family's default); called before start. Families of one model
        ignore it. */
    virtual void useModels (const std::vector<std::string>&)  {}

    /** The name each device of start's addresses reports until one is set,
        by position; called before start. The rig numbers its devices in the
        order of its list, so no two devices of different families share a
        name. Families whose devices report no name ignore it. */
    virtual void useNames (const std::vector<std::string>&)  {}

    /** Where a family whose devices keep state (designs, settings) keeps
        it, one folder per device, read at start and written as it changes;
        called before start. Families that keep nothing ignore it. An error
        text, empty on success. */
    virtual std::string useStateDirectory (const std::string&)  { return {}; }
};

//==============================================================================
/** The families this simulator knows, made by name. Each family is registered
    in XDevsimFamilies.cpp, one line each. */
struct XDevsimFamilies
{
    /** A new family of that name on the loop, or null for an unknown name. */
    static std::unique_ptr<XDevsimFamily> create (const std::string& name, asio::io_context& loop);

    /** The registered names. */
    static std::vector<std::string> names();
};

//==============================================================================
/** A UDP socket of a family with its receive buffer: one per device address,
    and one on the wildcard address for broadcasts. */
struct XDevsimDatagramSocket
{
    explicit XDevsimDatagramSocket (asio::io_context& loop) : socket (loop) {}

    /** Opens the socket, able to broadcast and to share its port with the
        other devices, and binds it to local; throws on failure. */
    void open (const asio::ip::udp::endpoint& local)
    {
        socket.open (asio::ip::udp::v4());
        socket.set_option (asio::socket_base::reuse_address (true));
        socket.set_option (asio::socket_base::broadcast (true));
        socket.bind (local);
    }

    asio::ip::udp::socket socket;
    std::array<std::uint8_t, 2048> buffer {};
    asio::ip::udp::endpoint sender;
    int deviceIndex = -1;     ///< -1: the shared socket of broadcasts
};
