/*
 * Serves control and monitoring clients over a loopback UDP socket and links them to a set of
 * devices. Requests flow from receive() through handle(), which keeps a record for each client
 * endpoint with its registrations and subscriptions. In the other direction, the callbacks set in
 * attach() and the relay methods turn device messages and status changes into events for the
 * clients whose records match. No lock guards this shared state, so calls and callbacks have to
 * run on the thread that runs the loop.
 */
#include "XDanteLocalConmon.h"
#include "XDanteLocalLoopback.h"

#include <dante/kit/aud/aud_interface.h>

#include <strings.h>

#include <cstring>
#include <iostream>

namespace
{
    /** The remote handler selector, and where a control message's conmon head starts. */
    constexpr std::uint16_t xDanteLocalConmonRemote = 1;
    constexpr std::size_t xDanteLocalConmonControlAt = 52;

    // Copying with memcpy allows unaligned offsets and keeps the host's byte order; nothing is
    // swapped.
    void xDanteLocalConmonPut16 (std::uint8_t* p, std::uint16_t v) { std::memcpy (p, &v, 2); }
    void xDanteLocalConmonPut32 (std::uint8_t* p, std::uint32_t v) { std::memcpy (p, &v, 4); }
    std::uint16_t xDanteLocalConmonGet16 (const std::uint8_t* p)   { std::uint16_t v; std::memcpy (&v, p, 2); return v; }

    /** The namespace's first two usable IPv4 interfaces other than loopback. */
    conmon_networks xDanteLocalConmonNetworks()
    {
        conmon_networks networks {};
        aud_interface* list = nullptr;
        std::uint32_t count = 0;

        // On failure the result has a count of 0, and connect answers then carry no network
        // records.
        if (aud_interface_list (&list, &count) != AUD_SUCCESS)
            return networks;

        for (std::uint32_t i = 0; i < count && networks.count < CONMON_MAX_NETWORKS; ++i)
        {
            const auto& iface = list[i];

            if (iface.loopback || iface.address.family != AUD_AF_INET)
                continue;

            auto& n = networks.networks[networks.count++];
            n.interface_index = iface.index;
            std::memcpy (n.hardware_address, iface.mac, 6);
            n.address_block[1] = iface.address.address;
            n.address_block[2] = iface.netmask.address;
        }

        // Everything needed was copied by value, so the list can be released here.
        aud_interface_list_free (list);
        return networks;
    }
}

XDanteLocalConmon::XDanteLocalConmon (asio::io_context& loop, const Settings& s)
    : socket (loop, asio::ip::udp::endpoint (asio::ip::make_address_v4 ("127.0.0.1"), s.port)), settings (s)
{
    networks = xDanteLocalConmonNetworks();
    // Clients' requests come in bursts (a subscription per device found).
    asio::error_code ignored;
    // A larger buffer only helps to absorb bursts, so a refusal by the system is ignored.
    socket.set_option (asio::socket_base::receive_buffer_size (4 * 1024 * 1024), ignored);
    // The identity has to be set before receive(), because connect answers and messages sent to
    // devices both carry it.
    std::memcpy (instance.device_id.data, "\x00\x1D\xC1\xFF\xFE\x4B\x56\x01", 8);
    instance.process_id = 1;
    receive();
}

std::uint16_t XDanteLocalConmon::port() const
{
    return socket.local_endpoint().port();
}

// Keeps a pointer to link and gives it callbacks that capture this object, so neither may be used
// by the other after it is destroyed. Callbacks set on link earlier are replaced.
void XDanteLocalConmon::attach (XDanteLocalDevices& link)
{
    devices = &link;
    link.onMessage = [this] (const std::string& name, const std::vector<std::uint8_t>& message) {
        relayMessage (CONMON_CHANNEL_TYPE_STATUS, xDanteLocalConmonRemote, name, message, true);
    };
    link.onKeepAlive = [this] (const std::string& name, const std::vector<std::uint8_t>& message) {
        relayMessage (CONMON_CHANNEL_TYPE_KEEPALIVE, xDanteLocalConmonRemote, name, message, true);
    };
    link.onStatus = [this] (const std::string& name, std::uint16_t status) { deviceStatusChanged (name, status); };
}

// A status stored by relaySubscription() takes precedence over the one the link reports. With
// neither a stored status nor a link, the result is 0.
std::uint16_t XDanteLocalConmon::statusOf (const std::string& name) const
{
    const auto set = rxStatus.find (name);

    if (set != rxStatus.end())
        return set->second;

    return devices != nullptr ? devices->status (name) : 0;
}

void XDanteLocalConmon::deviceStatusChanged (const std::string& name, std::uint16_t rx)
{
    // A name with a stored status ignores the link's changes, which keeps these events in line
    // with statusOf().
    if (silent || rxStatus.count (name) > 0)
        return;

    // Names match without regard to case, and the event repeats the client's own spelling. A
    // client subscribed to one device on two channel types gets two events, so the message is
    // built anew for each.
    for (auto& [endpoint, client] : clients)
        for (const auto& [type, subscribed] : client.subscriptions)
            if (strcasecmp (subscribed.c_str(), name.c_str()) == 0)
            {
                auto m = subscriptionChange (settings.serverVersion, CONMON_IPC_OPCODE_SUBSCRIPTIONS_CHANGED,
                                             CONMON_IPC_STATUS_EVENT, 0, type, subscribed, rx);
                sendEvent (endpoint, m);
            }
}

void XDanteLocalConmon::sendToDevice (const asio::ip::udp::endpoint& to, const std::uint8_t* m, std::size_t length,
                                      const std::string& name)
{
    // The conmon message as the device will see it: the server's instance id
    // as sender; the link numbers it.
    std::vector<std::uint8_t> message (m + xDanteLocalConmonControlAt, m + length);
    // These two bytes are written high byte first, unlike the Put16 helper: process id 1 becomes
    // 0, 1.
    message[6] = (std::uint8_t) (instance.process_id >> 8);
    message[7] = (std::uint8_t) instance.process_id;
    std::memcpy (message.data() + 8, instance.device_id.data, 8);
    // Only the copy is moved away; the request m stays intact for the answer below.
    const bool sent = devices != nullptr && devices->send (name, std::move (message));
    // A device whose name has been relayed before counts as reachable even if the link did not
    // take the message. Other failures answer 13.
    answer (to, m, sent || knownDevices.count (name) > 0 ? CONMON_IPC_STATUS_RESPONSE : 13);
}

void XDanteLocalConmon::receive()
{
    socket.async_receive_from (asio::buffer (buffer), sender, [this] (const asio::error_code& error, std::size_t length)
    {
        // Return before touching any member: the read is also aborted when the object is being
        // destroyed.
        if (error == asio::error::operation_aborted)
            return;

        if (! error && XisDanteLocalLoopback (sender) && ! silent)
            handle (sender, buffer.data(), length);

        // The next read reuses buffer and sender, to which handle() holds references, so it may
        // start only after handle() has returned.
        receive();
    });
}

void XDanteLocalConmon::send (const asio::ip::udp::endpoint& to, const std::uint8_t* data, std::size_t size)
{
    asio::error_code ignored;
    socket.send_to (asio::buffer (data, size), to, 0, ignored);
}

// Sends a bare head that repeats the request's sequence number and opcode, but carries the
// server's version rather than the client's.
void XDanteLocalConmon::answer (const asio::ip::udp::endpoint& to, const std::uint8_t* request, std::uint16_t status)
{
    std::uint8_t m[CONMON_IPC_HEAD_SIZE];
    conmon_ipc_init_head (m, settings.serverVersion, conmon_ipc_get_seqnum (request), conmon_ipc_get_opcode (request));
    conmon_ipc_set_status_field (m, status);
    send (to, m, sizeof (m));
}

// Writes the next number into the caller's buffer, so one message can be reused for several
// clients. The counter is shared: an event for two clients may go out as 7 and 8, and a single
// client can see gaps. After 65535 it wraps to 0.
void XDanteLocalConmon::sendEvent (const asio::ip::udp::endpoint& to, std::vector<std::uint8_t>& message)
{
    eventSequence = (std::uint16_t) (eventSequence + 1);
    conmon_ipc_set_seqnum (message.data(), eventSequence);
    send (to, message.data(), message.size());
}

void XDanteLocalConmon::handle (const asio::ip::udp::endpoint& from, const std::uint8_t* m, std::size_t length)
{
    const std::uint16_t invalid = conmon_ipc_validate (m, length);

    if (invalid != 0)
    {
        // Anything shorter than a head has no complete sequence number and opcode to echo, so it
        // is dropped in silence.
        if (length >= CONMON_IPC_HEAD_SIZE)
            answer (from, m, invalid);

        return;
    }

    const std::uint16_t opcode = conmon_ipc_get_opcode (m);

    if (opcode == CONMON_IPC_OPCODE_CONNECT)
    {
        // A server older than the 44-byte request cannot read it.
        if (settings.serverVersion < 0x1400 && conmon_ipc_get_version (m) >= 0x1400)
            return answer (from, m, CONMON_IPC_STATUS_INVALID_SIZE);

        // Creates the record on a first connect. A repeated connect from the same endpoint only
        // updates the version and keeps its registrations and subscriptions.
        clients[from].version = conmon_ipc_get_version (m);

        if (devices != nullptr)
            devices->setWatching (true);

        return answerConnect (from, m);
    }

    auto found = clients.find (from);

    // Apart from connecting, every request needs a record for its endpoint; without one the answer
    // is 11.
    if (found == clients.end())
        return answer (from, m, 11);

    Client& client = found->second;
    std::uint16_t type = 0;

    // The type sits in bytes 10 and 11, so a shorter request leaves it at 0.
    if (length >= 12)
        type = xDanteLocalConmonGet16 (m + 10);

    switch (opcode)
    {
        case CONMON_IPC_OPCODE_DISCONNECT:
            // This ends the life of the client reference, so the case must not use it afterwards.
            // Disconnecting gets no answer.
            clients.erase (found);

            if (devices != nullptr)
                devices->setWatching (! clients.empty());

            return;

        case CONMON_IPC_OPCODE_REGISTER:
        case CONMON_IPC_OPCODE_DEREGISTER:
            // Both opcodes share this assignment: registering stores true, deregistering false.
            // relayMessage() tests the flag before it sends.
            client.registered[type][xDanteLocalConmonGet16 (m + 12)] = opcode == CONMON_IPC_OPCODE_REGISTER;
            return answer (from, m, CONMON_IPC_STATUS_RESPONSE);

        case CONMON_IPC_OPCODE_SUBSCRIBE:
            return answerSubscribe (from, m, client);

        case CONMON_IPC_OPCODE_UNSUBSCRIBE:
        {
            // From 0x1100 on, two more bytes precede the name, moving it from 12 to 14. The
            // client's version decides, not the server's.
            const char* name = reinterpret_cast<const char*> (m + (conmon_ipc_get_version (m) >= 0x1100 ? 14 : 12));
            client.subscriptions.erase ({ type, name });
            return answer (from, m, CONMON_IPC_STATUS_RESPONSE);
        }

        case CONMON_IPC_OPCODE_CLEAR_REMOTE:
            // Index 1 is the remote selector. Registrations under selector 0 survive, and no
            // answer is sent.
            for (auto& r : client.registered)
                r[1] = false;

            client.subscriptions.clear();
            return;

        case CONMON_IPC_OPCODE_SEND_MESSAGE:
        {
            // Only control requests carry a device name here; other types leave it empty. Those,
            // and messages addressed to this host's own name, are acknowledged without being
            // passed on.
            const std::string name (type == CONMON_CHANNEL_TYPE_CONTROL ? reinterpret_cast<const char*> (m + 20) : "");

            if (type != CONMON_CHANNEL_TYPE_CONTROL || name.empty() || name == settings.deviceName)
                return answer (from, m, CONMON_IPC_STATUS_RESPONSE);

            return sendToDevice (from, m, length, name);
        }

        default:
            return answer (from, m, CONMON_IPC_STATUS_NOT_SUPPORTED);
    }
}

// The server's version picks one of two layouts, each a fixed part followed by one record per
// network.
void XDanteLocalConmon::answerConnect (const asio::ip::udp::endpoint& to, const std::uint8_t* request)
{
    const std::uint16_t version = settings.serverVersion;
    const bool newLayout = version >= 0x1200;
    const std::size_t recordSize = newLayout ? CONMON_IPC_NETWORK_RECORD_SIZE : CONMON_IPC_OLD_NETWORK_RECORD_SIZE;
    const std::size_t first = newLayout ? CONMON_IPC_CONNECT_RESPONSE_SIZE : CONMON_IPC_OLD_CONNECT_RESPONSE_SIZE;
    // Zero filling supplies the terminators and the unused fields. The host name is cut at 31
    // characters from offset 12, so byte 43 stays 0 before the next field at 44.
    std::vector<std::uint8_t> m (first + recordSize * networks.count, 0);
    conmon_ipc_init_head (m.data(), version, conmon_ipc_get_seqnum (request), CONMON_IPC_OPCODE_CONNECT);
    conmon_ipc_set_status_field (m.data(), CONMON_IPC_STATUS_RESPONSE);
    xDanteLocalConmonPut16 (m.data() + 2, (std::uint16_t) m.size());
    std::strncpy (reinterpret_cast<char*> (m.data() + 12), settings.deviceName.c_str(), 31);

    if (newLayout)
    {
        std::strncpy (reinterpret_cast<char*> (m.data() + 44), "local", 255);
        std::memcpy (m.data() + 300, instance.device_id.data, 8);
        xDanteLocalConmonPut16 (m.data() + 308, instance.process_id);
        xDanteLocalConmonPut16 (m.data() + 310, networks.count);
        // Record size and starting offset are sent along, so a client can find the records without
        // assuming either.
        xDanteLocalConmonPut16 (m.data() + 312, (std::uint16_t) recordSize);
        xDanteLocalConmonPut16 (m.data() + 314, (std::uint16_t) first);

        if (version >= 0x1400)
        {
            // The version goes out high byte first whatever the host's order: 0x1400 is stored as
            // 0x14, 0x00.
            m[316] = (std::uint8_t) (version >> 8);
            m[317] = (std::uint8_t) version;
            xDanteLocalConmonPut32 (m.data() + 320, 0);
        }
    }
    else
    {
        std::memcpy (m.data() + 44, instance.device_id.data, 8);
        xDanteLocalConmonPut16 (m.data() + 52, instance.process_id);
        xDanteLocalConmonPut16 (m.data() + 54, networks.count);
    }

    for (std::uint16_t i = 0; i < networks.count; ++i)
        conmon_ipc_write_network_record (m.data() + first + recordSize * i, version, &networks.networks[i]);

    send (to, m.data(), m.size());
}

// Builds either a subscribe response or a change event, with one record for a named device. An
// empty name gives a count of 0 and a message that ends where the records would start.
std::vector<std::uint8_t> XDanteLocalConmon::subscriptionChange (std::uint16_t version, std::uint16_t opcode,
                                                                 std::uint16_t status, std::uint16_t seqnum,
                                                                 conmon_channel_type type, const std::string& name,
                                                                 std::uint16_t rx) const
{
    const std::size_t first = conmon_ipc_subscription_records_offset (version);
    const std::size_t size = conmon_ipc_subscription_record_size (version);
    std::vector<std::uint8_t> m (first + (name.empty() ? 0 : size), 0);
    conmon_ipc_init_head (m.data(), version, seqnum, opcode);
    conmon_ipc_set_status_field (m.data(), status);
    xDanteLocalConmonPut16 (m.data() + 2, (std::uint16_t) m.size());
    xDanteLocalConmonPut16 (m.data() + 10, name.empty() ? 0 : 1);

    if (version >= 0x1100)
        xDanteLocalConmonPut16 (m.data() + 12, 1);

    if (! name.empty())
    {
        auto* r = m.data() + first;
        xDanteLocalConmonPut16 (r, 0);
        xDanteLocalConmonPut16 (r + 2, type);
        std::strncpy (reinterpret_cast<char*> (r + 4), name.c_str(), 31);
        xDanteLocalConmonPut16 (r + 46, rx);

        if (version >= 0x1300)
        {
            r[50] = 1;
            // Reduces the status to a yes or no: an rx of 9 stores 1, and 0 stores 0.
            r[51] = rx != 0 ? 1 : 0;
        }
    }

    return m;
}

// The request is read by the client's version, while the response is written in the server's. It
// keeps the request's sequence number, so it goes through send() and not sendEvent().
void XDanteLocalConmon::answerSubscribe (const asio::ip::udp::endpoint& to, const std::uint8_t* request, Client& client)
{
    const std::uint16_t version = conmon_ipc_get_version (request);
    const conmon_channel_type type = xDanteLocalConmonGet16 (request + 10);
    const std::string name (reinterpret_cast<const char*> (request + (version >= 0x1100 ? 14 : 12)));
    client.subscriptions.insert ({ type, name });
    auto m = subscriptionChange (settings.serverVersion, CONMON_IPC_OPCODE_SUBSCRIBE, CONMON_IPC_STATUS_RESPONSE,
                                 conmon_ipc_get_seqnum (request), type, name, statusOf (name));
    send (to, m.data(), m.size());
}

bool XDanteLocalConmon::Client::subscribed (conmon_channel_type type, const std::string& name) const
{
    // An empty name stored by a client matches every device on that channel type; other names
    // compare without regard to case.
    for (const auto& [t, n] : subscriptions)
        if (t == type && (n.empty() || strcasecmp (n.c_str(), name.c_str()) == 0))
            return true;

    return false;
}

void XDanteLocalConmon::relayMessage (conmon_channel_type type, std::uint16_t selector, const std::string& name,
                                      const std::vector<std::uint8_t>& message, bool subscribersOnly)
{
    // Type and selector index the registration table further down, so values out of range must be
    // turned away here.
    if (type >= CONMON_NUM_CHANNELS || selector > 1 || message.size() < CONMON_MESSAGE_HEAD_SIZE
        || message.size() > CONMON_MESSAGE_HEAD_SIZE + CONMON_MESSAGE_MAX_BODY_SIZE)
        return;

    // Noted before the silent check, so devices become known even while nothing is sent;
    // sendToDevice() relies on this.
    if (! name.empty())
        knownDevices.insert (name);

    // Messages without a device name use a different opcode and a different offset for the
    // payload.
    const std::size_t at = name.empty() ? CONMON_IPC_MESSAGE_RECEIVED_OFFSET : CONMON_IPC_NAMED_MESSAGE_OFFSET;
    std::vector<std::uint8_t> m (at + message.size(), 0);
    conmon_ipc_init_head (m.data(), settings.serverVersion, 0,
                          name.empty() ? CONMON_IPC_OPCODE_MESSAGE_RECEIVED : CONMON_IPC_OPCODE_NAMED_MESSAGE);
    conmon_ipc_set_status_field (m.data(), CONMON_IPC_STATUS_EVENT);
    xDanteLocalConmonPut16 (m.data() + 2, (std::uint16_t) m.size());
    xDanteLocalConmonPut16 (m.data() + 10, type);
    xDanteLocalConmonPut16 (m.data() + 12, selector);

    if (name.empty())
        m[15] = CONMON_IPC_ORIGIN_ADHOC;
    else
        std::strncpy (reinterpret_cast<char*> (m.data() + 16), name.c_str(), 31);

    std::memcpy (m.data() + at, message.data(), message.size());

    if (silent)
        return;

    // The same buffer serves all recipients, since only the sequence number changes. The channel
    // must be registered, and with subscribersOnly the device must be subscribed as well.
    for (auto& [endpoint, client] : clients)
        if (client.registered[type][selector] && (! subscribersOnly || client.subscribed (type, name)))
            sendEvent (endpoint, m);
}

void XDanteLocalConmon::relaySubscription (conmon_channel_type type, const std::string& name, std::uint16_t rx)
{
    // Stored even when silent. From now on this value overrides the link's status for the name.
    rxStatus[name] = rx;
    knownDevices.insert (name);

    if (silent)
        return;

    for (auto& [endpoint, client] : clients)
        if (client.subscriptions.count ({ type, name }) > 0 || client.subscriptions.count ({ type, std::string() }) > 0)
        {
            auto m = subscriptionChange (settings.serverVersion, CONMON_IPC_OPCODE_SUBSCRIPTIONS_CHANGED,
                                         CONMON_IPC_STATUS_EVENT, 0, type, name, rx);
            sendEvent (endpoint, m);
        }
}

void XDanteLocalConmon::renameDevice (const std::string& name)
{
    // Later control messages addressed to the new name are treated as the host's own.
    settings.deviceName = name;
    // Ten bytes of head and a 32-byte name field: at most 31 characters are copied, so byte 41
    // stays 0.
    std::vector<std::uint8_t> m (42, 0);
    conmon_ipc_init_head (m.data(), settings.serverVersion, 0, CONMON_IPC_OPCODE_DEVICE_NAME_CHANGED);
    conmon_ipc_set_status_field (m.data(), CONMON_IPC_STATUS_EVENT);
    xDanteLocalConmonPut16 (m.data() + 2, 42);
    std::strncpy (reinterpret_cast<char*> (m.data() + 10), name.c_str(), 31);

    for (auto& entry : clients)
        sendEvent (entry.first, m);
}

void XDanteLocalConmon::linkDown()
{
    // Clients that connect after this are told of no networks.
    networks = {};
    const bool newLayout = settings.serverVersion >= 0x1200;
    std::vector<std::uint8_t> m (newLayout ? 16 : 12, 0);
    conmon_ipc_init_head (m.data(), settings.serverVersion, 0, CONMON_IPC_OPCODE_NETWORKS_CHANGED);
    conmon_ipc_set_status_field (m.data(), CONMON_IPC_STATUS_EVENT);
    xDanteLocalConmonPut16 (m.data() + 2, (std::uint16_t) m.size());

    if (newLayout)
    {
        xDanteLocalConmonPut16 (m.data() + 12, CONMON_IPC_NETWORK_RECORD_SIZE);
        // The records' offset of 16 equals the message size, so no records follow.
        xDanteLocalConmonPut16 (m.data() + 14, 16);
    }

    for (auto& entry : clients)
        sendEvent (entry.first, m);
}
