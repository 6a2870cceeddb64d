#include "XDevsimQB770Family.h"
#include "../XDevsimText.h"

#include <cstring>
#include <iostream>

#include <netinet/in.h>
#include <sys/socket.h>

using asio::ip::udp;
using XDevsimQB770Bytes = XDevsimQB770Family::Bytes;

namespace
{
    const char devsimQB770Request[] = "0123456789012345678901234567890123456789";
    constexpr std::size_t devsimQB770RequestSize = 40;
    constexpr std::size_t devsimQB770ReplySize = 35;

    // Addresses travel with the last number first; 16-bit values and the
    // baud rate least significant byte first.
    void devsimQB770PutAddress (XDevsimQB770Bytes& b, std::size_t at, std::uint32_t address)
    {
        for (int i = 0; i < 4; ++i)
            b[at + (std::size_t) i] = (std::uint8_t) (address >> (8 * i));
    }

    std::uint32_t devsimQB770GetAddress (const XDevsimQB770Bytes& b, std::size_t at)
    {
        std::uint32_t address = 0;

        for (int i = 3; i >= 0; --i)
            address = (address << 8) | b[at + (std::size_t) i];

        return address;
    }

    void devsimQB770PutLittle (XDevsimQB770Bytes& b, std::size_t at, std::uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            b[at + (std::size_t) i] = (std::uint8_t) (value >> (8 * i));
    }

    std::uint32_t devsimQB770GetLittle (const XDevsimQB770Bytes& b, std::size_t at, int bytes)
    {
        std::uint32_t value = 0;

        for (int i = bytes - 1; i >= 0; --i)
            value = (value << 8) | b[at + (std::size_t) i];

        return value;
    }
}

//==============================================================================
struct XDevsimQB770Family::XBridge
{
    XBridge (int i, std::uint32_t a) : index (i), address (a), deviceIP (a), boundIP (a)
    {
        const std::uint8_t m[6] = { 0x02, 0x51, 0x42, 0x00, 0x00, (std::uint8_t) i };
        std::copy (m, m + 6, mac);
        gateway = (a & 0xFFFFFF00u) | 1u;
        bridgeID = (std::uint16_t) (100 + i);
    }

    Bytes reply() const
    {
        Bytes r (devsimQB770ReplySize, 0);
        std::copy (mac, mac + 6, r.begin());
        r[6] = version;
        devsimQB770PutAddress (r, 7, targetIP);
        devsimQB770PutLittle (r, 11, targetPort, 2);
        devsimQB770PutAddress (r, 13, deviceIP);
        devsimQB770PutLittle (r, 17, devicePort, 2);
        devsimQB770PutAddress (r, 19, gateway);
        r[23] = mode;
        devsimQB770PutLittle (r, 24, baud, 3);
        r[27] = parameter;
        devsimQB770PutLittle (r, 28, bridgeID, 2);
        r[30] = idType;
        devsimQB770PutAddress (r, 31, mask);

        if (replySize > 0)
            r.resize ((std::size_t) replySize, 0);

        return r;
    }

    /** A configuration datagram: the reply's fields shifted by 5 behind the
        MAC and the six-digit code; the baud rate's fourth byte is the
        parameter code. */
    void configure (const Bytes& d)
    {
        code.assign (d.begin() + 6, d.begin() + 12);
        targetIP = devsimQB770GetAddress (d, 12);
        targetPort = (std::uint16_t) devsimQB770GetLittle (d, 16, 2);
        deviceIP = devsimQB770GetAddress (d, 18);
        devicePort = (std::uint16_t) devsimQB770GetLittle (d, 22, 2);
        gateway = devsimQB770GetAddress (d, 24);
        mode = d[28];
        baud = devsimQB770GetLittle (d, 29, 3);
        parameter = d[32];
        bridgeID = (std::uint16_t) devsimQB770GetLittle (d, 33, 2);
        idType = d[35];
        mask = devsimQB770GetAddress (d, 36);
        ++configurations;
    }

    const int index;
    const std::uint32_t address;
    std::uint8_t mac[6] {};
    std::uint8_t version = 0x1A, mode = 1, parameter = 3, idType = 1;
    std::uint32_t targetIP = 0xC6120001u, deviceIP, boundIP, gateway = 0, mask = 0xFFFFFF00u, baud = 115200;
    std::uint16_t targetPort = 5000, devicePort = 4001, bridgeID = 0;
    std::string code;
    int replies = 0, configurations = 0, replySize = 0;
    bool silent = false;
    std::uint32_t otherSender = 0;
};

//==============================================================================
XDevsimQB770Family::XDevsimQB770Family (asio::io_context& l) : loop (l) {}

XDevsimQB770Family::~XDevsimQB770Family() = default;

int XDevsimQB770Family::addBridge (std::uint32_t address)
{
    bridges.push_back (std::make_unique<XBridge> ((int) bridges.size(), address));
    return (int) bridges.size() - 1;
}

bool XDevsimQB770Family::start (const std::vector<asio::ip::address_v4>& addresses)
{
    try
    {
        for (auto& address : addresses)
        {
            const int index = addBridge (address.to_uint());
            auto datagrams = std::make_unique<XDevsimDatagramSocket> (loop);
            datagrams->deviceIndex = index;
            datagrams->open (udp::endpoint (address, C_port));
            bridgeSockets.push_back (std::move (datagrams));
        }

        broadcastSocket = std::make_unique<XDevsimDatagramSocket> (loop);
        broadcastSocket->open (udp::endpoint (asio::ip::address_v4::any(), C_port));
    }
    catch (const std::exception& e)
    {
        std::cerr << "devsim: qb770 bridges cannot start: " << e.what() << std::endl;
        return false;
    }

    for (auto& datagrams : bridgeSockets)
        xreceive (*datagrams);

    xreceive (*broadcastSocket);
    return true;
}

void XDevsimQB770Family::stop()
{
    stopped = true;
    asio::error_code ignored;

    for (auto& datagrams : bridgeSockets)
        datagrams->socket.close (ignored);

    if (broadcastSocket != nullptr)
        broadcastSocket->socket.close (ignored);
}

XDevsimQB770Bytes XDevsimQB770Family::answerDatagram (int n, const Bytes& datagram)
{
    auto& bridge = *bridges[(std::size_t) n];

    if (datagram.size() != devsimQB770RequestSize)
        return {};

    if (std::memcmp (datagram.data(), devsimQB770Request, devsimQB770RequestSize) == 0)
    {
        if (bridge.silent)
            return {};

        ++bridge.replies;
        return bridge.reply();
    }

    if (std::memcmp (datagram.data(), bridge.mac, 6) == 0)
        bridge.configure (datagram);

    return {};
}

void XDevsimQB770Family::xreceive (XDevsimDatagramSocket& datagrams)
{
    datagrams.socket.async_receive_from (asio::buffer (datagrams.buffer), datagrams.sender,
                                         [this, &datagrams] (asio::error_code error, std::size_t n)
    {
        if (error || stopped)
            return;

        const Bytes bytes (datagrams.buffer.begin(), datagrams.buffer.begin() + (std::ptrdiff_t) n);
        const auto asker = datagrams.sender;

        // A bridge does not answer a bridge.
        bool fromBridge = false;

        for (auto& bridge : bridges)
            fromBridge = fromBridge || asker.address().to_v4().to_uint() == bridge->address
                                    || asker.address().to_v4().to_uint() == bridge->boundIP;

        for (auto& bridge : bridges)
        {
            if (fromBridge || (datagrams.deviceIndex >= 0 && bridge->index != datagrams.deviceIndex))
                continue;

            auto answer = answerDatagram (bridge->index, bytes);

            if (bridge->deviceIP != bridge->boundIP)
                xmove (*bridge);

            if (answer.empty())
                continue;

            auto shared = std::make_shared<Bytes> (std::move (answer));
            auto* from = bridgeSockets[(std::size_t) bridge->index].get();

            if (bridge->otherSender != 0)
                for (auto& other : bridges)
                    if (other->address == bridge->otherSender)
                        from = bridgeSockets[(std::size_t) other->index].get();

            from->socket.async_send_to (asio::buffer (*shared), asker, [shared] (asio::error_code, std::size_t) {});
        }

        xreceive (datagrams);
    });
}

void XDevsimQB770Family::xmove (XBridge& bridge)
{
    // A configured bridge answers from its new address, as the real one does
    // once it has taken it. The rig gives the devices' namespace only the
    // addresses it started with, so the socket is made transparent: it may
    // then send from an address the namespace does not hold.
    const auto address = asio::ip::address_v4 (bridge.deviceIP);
    auto moved = std::make_unique<XDevsimDatagramSocket> (loop);
    moved->deviceIndex = bridge.index;

    try
    {
        moved->socket.open (udp::v4());
        const int on = 1;

        if (::setsockopt (moved->socket.native_handle(), SOL_IP, IP_TRANSPARENT, &on, sizeof (on)) != 0)
            throw std::runtime_error ("IP_TRANSPARENT refused");

        moved->socket.set_option (asio::socket_base::reuse_address (true));
        moved->socket.set_option (asio::socket_base::broadcast (true));
        moved->socket.bind (udp::endpoint (address, C_port));
    }
    catch (const std::exception& e)
    {
        std::cerr << "devsim: qb770 bridge " << bridge.index << " keeps answering from " << asio::ip::address_v4 (bridge.boundIP)
                  << ": " << address << " cannot be taken (" << e.what() << ")" << std::endl;
        bridge.boundIP = bridge.deviceIP;
        return;
    }

    auto& slot = bridgeSockets[(std::size_t) bridge.index];
    asio::error_code ignored;
    slot->socket.close (ignored);
    // Its receive is still pending on the loop: the socket must outlive it.
    retiredSockets.push_back (std::move (slot));
    slot = std::move (moved);
    bridge.boundIP = bridge.deviceIP;
    xreceive (*slot);
}

//==============================================================================
void XDevsimQB770Family::control (const std::vector<std::string>& words, XAnswer answer)
{
    answer (xcommand (words));
}

std::string XDevsimQB770Family::xcommand (const std::vector<std::string>& words)
{
    if (words.empty())
        return "error no command";

    if (words[0] == "count")
        return "ok " + std::to_string (bridges.size());

    if (words.size() < 2)
        return "error " + words[0] + " needs a bridge";

    std::vector<XBridge*> chosen;
    long long number = 0;

    if (words[1] == "all")
        for (auto& bridge : bridges)
            chosen.push_back (bridge.get());
    else if (XDevsimText::number (words[1], number) && number >= 0 && number < (long long) bridges.size())
        chosen.push_back (bridges[(std::size_t) number].get());

    if (chosen.empty())
        return "error no bridge " + words[1];

    auto& first = *chosen[0];

    if (words[0] == "mac")
        return "ok " + XDevsimText::hex (first.mac, 6);

    if (words[0] == "replies")
        return "ok " + std::to_string (first.replies);

    if (words[0] == "config")
        return "ok " + asio::ip::address_v4 (first.targetIP).to_string() + ":" + std::to_string (first.targetPort)
               + " " + asio::ip::address_v4 (first.deviceIP).to_string() + ":" + std::to_string (first.devicePort)
               + " " + std::to_string (first.mode) + " " + std::to_string (first.baud) + " " + std::to_string (first.parameter)
               + " " + std::to_string (first.bridgeID) + " " + std::to_string (first.idType)
               + " " + std::to_string (first.configurations) + " " + (first.code.empty() ? "-" : first.code);

    long long value = 0;

    if (words[0] == "knob" && words.size() > 3)
    {
        const auto& knob = words[2];
        asio::error_code invalid;
        const auto other = knob == "other" ? asio::ip::make_address_v4 (words[3], invalid) : asio::ip::address_v4();

        if ((knob == "other" && invalid) || (knob != "other" && ! XDevsimText::number (words[3], value)))
            return "error bad value " + words[3];

        for (auto* bridge : chosen)
        {
            if (knob == "silent")       bridge->silent = value != 0;
            else if (knob == "size")    bridge->replySize = (int) std::max (0LL, std::min (value, 1024LL));
            else if (knob == "other")   bridge->otherSender = other.to_uint();
            else                        return "error no knob " + knob;
        }

        return "ok";
    }

    return "error unknown command " + words[0];
}
