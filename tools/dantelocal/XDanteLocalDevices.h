#pragma once

#include <dante/kit/platform/XDnsSdAdapter.h>

#include <asio.hpp>

#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

//==============================================================================
/**
    The stand-in's link toward devices. It follows the devices' conmon
    advertisements ("_netaudio-cmc._udp") through the kit's DNS-SD service,
    resolves each to its host's address and port, and speaks to it in
    datagrams of a 24-byte conmon head and a body:

    - every second, while watching, a head without a body (the keep-alive) to
      every resolved device; a device answers with its own and, as long as it
      hears them, sends its status pushes and change notices back;
    - control and query messages for a named device, sent as they came.

    Only datagrams whose source is a resolved device's address and port are
    read, and only whole conmon messages (the head's total size equal to the
    datagram's).

    A device's keep-alive status: 1 unresolved (not advertised), 2 resolved
    (advertised, not answering), 16 answering (heard within 5 seconds).

    Runs on the stand-in's one Asio thread.
*/
class XDanteLocalDevices
{
public:
    enum : std::uint16_t
    {
        statusUnresolved = 1,
        statusResolved   = 2,
        statusAnswering  = 16
    };

    explicit XDanteLocalDevices (asio::io_context& loop);
    ~XDanteLocalDevices();

    /** Starts browsing; false (logged) when the DNS-SD service is not there,
        in which case no device is ever known. */
    bool start();

    /** While watching, keep-alives go out every second. */
    void setWatching (bool shouldWatch) { watching = shouldWatch; }

    /** A whole conmon message to the named device (letter case ignored);
        false when the device is not resolved. The sequence number is the
        link's own. */
    bool send (const std::string& name, std::vector<std::uint8_t> message);

    std::uint16_t status (const std::string& name) const;
    /** The devices resolved now, by name. */
    std::vector<std::string> names() const;

    /** A status or notice of a device (head and body). */
    std::function<void (const std::string& name, const std::vector<std::uint8_t>& message)> onMessage;
    /** A device's keep-alive (head only). */
    std::function<void (const std::string& name, const std::vector<std::uint8_t>& message)> onKeepAlive;
    /** A device's keep-alive status changed. */
    std::function<void (const std::string& name, std::uint16_t status)> onStatus;

private:
    struct Operation;
    struct Device
    {
        XDanteLocalDevices* owner = nullptr;
        std::string name;
        std::string host;
        std::uint16_t port = 0;
        asio::ip::udp::endpoint endpoint;     ///< address 0 until the host is known
        std::chrono::steady_clock::time_point heard {};
        std::uint16_t status = statusUnresolved;
        Operation* pending = nullptr;         ///< the resolve or address query under way
    };

    Operation* begin (XDnsSdRef ref, Device* device);
    void watch (Operation& operation);
    void end (Operation* operation);
    void tick();
    void receive();
    void setStatus (Device& device, std::uint16_t status);
    Device* find (const std::string& name);
    const Device* find (const std::string& name) const;
    void lost (const std::string& name);

    static void browsed (XDnsSdRef, std::uint32_t flags, std::uint32_t, std::int32_t error, const char* name,
                         const char* type, const char* domain, void* context);
    static void resolved (XDnsSdRef, std::uint32_t, std::uint32_t, std::int32_t error, const char*, const char* host,
                          std::uint16_t port, std::uint16_t, const unsigned char*, void* context);
    static void addressed (XDnsSdRef, std::uint32_t, std::uint32_t, std::int32_t error, const char*, std::uint16_t type,
                           std::uint16_t, std::uint16_t length, const void* data, std::uint32_t, void* context);

    asio::io_context& loop;
    asio::ip::udp::socket socket;
    asio::steady_timer timer;
    std::array<std::uint8_t, 2048> buffer {};
    asio::ip::udp::endpoint sender;
    std::list<std::shared_ptr<Operation>> operations;
    std::list<Device> devices;
    std::uint16_t seqnum = 0;
    bool watching = false;
};
