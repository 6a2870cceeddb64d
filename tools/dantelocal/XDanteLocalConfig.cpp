/*
 * Answers configuration requests on one loopback UDP socket. receive() keeps a single read pending
 * and passes each accepted datagram to handle(), which picks an answer by opcode and sends it
 * through reply() or event(). The state member links the requests: connecting and setting the
 * configuration change it, and the body writers serialise it afterwards. A client has to connect
 * from its endpoint before it may set the configuration.
 */
#include "XDanteLocalConfig.h"
#include "XDanteLocalLoopback.h"

#include <dante/kit/aud/aud_interface.h>

#include <cstring>

namespace
{
    /** Every usable Ethernet-like interface of the namespace, loopback excluded. */
    cmm_system_options xDanteLocalConfigOptions()
    {
        cmm_system_options options {};
        aud_interface* list = nullptr;
        std::uint32_t count = 0;

        // A failed listing returns the zeroed options, so callers see no interfaces rather than an
        // error.
        if (aud_interface_list (&list, &count) != AUD_SUCCESS)
            return options;

        for (std::uint32_t i = 0; i < count && options.num_interfaces < CMM_MAX_INTERFACES; ++i)
        {
            if (list[i].loopback)
                continue;

            auto& iface = options.interfaces[options.num_interfaces++];

            // The loop writes no terminator; it relies on the options having been zeroed above.
            for (std::size_t k = 0; k < 63 && list[i].name[k] != 0; ++k)
                iface.name[k] = (unsigned char) list[i].name[k];

            std::memcpy (iface.mac, list[i].mac, 6);
        }

        aud_interface_list_free (list);
        return options;
    }
}

// Binding happens in the initialiser list and throws if the port is taken. Port 0 lets the system
// choose one, which port() then reports.
XDanteLocalConfig::XDanteLocalConfig (asio::io_context& loop, const Settings& s)
    : socket (loop, asio::ip::udp::endpoint (asio::ip::make_address_v4 ("127.0.0.1"), s.port)), settings (s)
{
    options = xDanteLocalConfigOptions();
    state.system_status = CMM_SYSTEM_STATUS_READY;
    std::strncpy (state.dante_device_name, settings.deviceName.c_str(), sizeof (state.dante_device_name) - 1);

    // Only the first interface becomes current; the others are merely offered as options. With
    // none found, the current count stays 0.
    if (options.num_interfaces > 0)
    {
        state.current.num_interfaces = 1;
        state.current.interfaces[0] = options.interfaces[0];
    }

    // Must come before receive(), which hands incoming.packet to the socket as its buffer.
    dgcp2_message_prepare (&incoming, DGCP2_HEAD_KIND_INSTANCE);
    receive();
}

std::uint16_t XDanteLocalConfig::port() const
{
    return socket.local_endpoint().port();
}

void XDanteLocalConfig::receive()
{
    socket.async_receive_from (asio::buffer (incoming.packet), sender, [this] (const asio::error_code& error, std::size_t length)
    {
        // Destroying the socket ends the pending read with this error, when the object may already
        // be gone, so no member may be touched first.
        if (error == asio::error::operation_aborted)
            return;

        // The length test comes first because the head fields can be read only from a full head.
        // The stated size must match exactly: 40 bytes received with a head saying 36 are dropped
        // without an answer.
        if (! error && ! silent && XisDanteLocalLoopback (sender) && length >= DGCP2_HEAD2_SIZE
            && dgcp2_head_get_size (incoming.packet) == length && dgcp2_head_get_version (incoming.packet) == CMM_PROTOCOL_VERSION)
            handle (sender, incoming);

        // Re-armed only after handle() returns, since sender and incoming are overwritten by the
        // next datagram.
        receive();
    });
}

void XDanteLocalConfig::send (const asio::ip::udp::endpoint& to, const dgcp2_message& message)
{
    // The error_code overload keeps a failed send from throwing out of the event loop.
    asio::error_code ignored;
    socket.send_to (asio::buffer (message.packet, dgcp2_head_get_size (message.packet)), to, 0, ignored);
}

// Echoes the request's opcode and sequence number so the client can match the answer. A null
// writeBody sends no body.
void XDanteLocalConfig::reply (const asio::ip::udp::endpoint& to, const dgcp2_message& request, std::uint16_t status,
                               aud_error_t (*writeBody) (dgcp2_message*, const XDanteLocalConfig&))
{
    dgcp2_message m {};
    dgcp2_message_prepare (&m, DGCP2_HEAD_KIND_INSTANCE);
    dgcp2_message_init_request (&m, CMM_PROTOCOL_VERSION, dgcp2_head_get_opcode (request.packet));
    dgcp2_head_set_seqnum (m.packet, dgcp2_head_get_seqnum (request.packet));
    dgcp2_head_set_status (m.packet, status);

    if (writeBody != nullptr)
        writeBody (&m, *this);

    send (to, m);
}

// Events number themselves from one counter shared by all clients: the first connect uses 1 and 2,
// the next 3 and 4. Here writeBody must not be null.
void XDanteLocalConfig::event (const asio::ip::udp::endpoint& to, std::uint16_t opcode,
                               aud_error_t (*writeBody) (dgcp2_message*, const XDanteLocalConfig&))
{
    dgcp2_message m {};
    dgcp2_message_prepare (&m, DGCP2_HEAD_KIND_INSTANCE);
    dgcp2_message_init_request (&m, CMM_PROTOCOL_VERSION, opcode);
    dgcp2_head_set_seqnum (m.packet, ++eventSequence);
    dgcp2_head_set_status (m.packet, DGCP2_STATUS_EVENT);
    writeBody (&m, *this);
    send (to, m);
}

void XDanteLocalConfig::handle (const asio::ip::udp::endpoint& from, const dgcp2_message& request)
{
    // These lambdas capture nothing, so they convert to the plain function pointers that reply()
    // and event() take.
    static constexpr auto writeInfo = [] (dgcp2_message* m, const XDanteLocalConfig&)
    {
        const cmm_system_info info { 1, 0, 0, 2 };
        return cmmp_write_info (m, &info);
    };
    static constexpr auto writeOptions = [] (dgcp2_message* m, const XDanteLocalConfig& self) { return cmmp_write_options (m, &self.options); };
    static constexpr auto writeState = [] (dgcp2_message* m, const XDanteLocalConfig& self) { return cmmp_write_state (m, &self.state); };

    const std::uint16_t opcode = dgcp2_head_get_opcode (request.packet);

    // Stray responses and events get no answer, so two peers cannot keep replying to each other.
    if (dgcp2_head_get_status (request.packet) != DGCP2_STATUS_REQUEST)
        return;

    switch (opcode)
    {
        case DGCP2_OPCODE_KEEPALIVE:
            return reply (from, request, DGCP2_STATUS_RESPONSE, nullptr);

        case DGCP2_OPCODE_CONNECT:
        {
            cmm_process process {};

            if (cmmp_read_process (&request, 0, &process) != AUD_SUCCESS)
                return reply (from, request, 257, nullptr);

            connected.insert (from);
            process.flag = 1;

            // With a full table the client still counts as connected; it is just not listed in the
            // state.
            if (state.num_processes < CMM_MAX_PROCESSES)
                state.processes[state.num_processes++] = process;

            // The response goes out before the events, and the state event already includes this
            // process.
            reply (from, request, DGCP2_STATUS_RESPONSE, writeInfo);
            event (from, CMM_OPCODE_OPTIONS, writeOptions);
            return event (from, CMM_OPCODE_STATE, writeState);
        }

        case DGCP2_OPCODE_DISCONNECT:
            connected.erase (from);
            return reply (from, request, DGCP2_STATUS_RESPONSE, nullptr);

        case CMM_OPCODE_SET_CONFIG:
        {
            if (connected.count (from) == 0)
                return reply (from, request, DGCP2_STATUS_NOT_CONNECTED, nullptr);

            cmm_system_config config {};
            cmm_config interfaces {};

            if (cmmp_read_system_config (&request, &config, &interfaces) != AUD_SUCCESS)
                return reply (from, request, 257, writeState);

            // Without a configuration in the request the current interfaces stay, and the answer
            // still reports success.
            if (config.config != nullptr)
                state.current = interfaces;

            return reply (from, request, DGCP2_STATUS_RESPONSE, writeState);
        }

        default:
            return reply (from, request, connected.count (from) != 0 ? 0x31 : DGCP2_STATUS_NOT_CONNECTED, nullptr);
    }
}
