// DDP messages from a domain manager to the conmon client's route through it
// (conmon_client_domain): control and registration responses, monitoring
// messages, lookup traffic and subscription status, in a managed domain with
// a lookup waiting. Checked under the sanitizers: nothing is read outside the
// message, and a monitoring message reaches the callback only whole.
//
// Input: opcode (2 bytes, big-endian, folded into 0x2002-0x2013), direction
// (1 byte: even request, odd response), request id (2), status (2), then the
// message's payload and heap.

#include "XFuzzTarget.h"

#include <dante/kit/aud/aud_event_loop.h>
#include <dante/kit/conmon/conmon_audinate.h>
#include <dante/kit/conmon/conmon_client_domain.h>
#include <dante/kit/dapi/ddp_bytes.h>
#include <dante/kit/dapi/ddp_domain.h>

#include <cstring>
#include <vector>

namespace
{
    // Sets up a conmon client in a simulated managed domain and hands it one message built from
    // the input. The static functions here are the callbacks of the core and the demux; where they
    // need state, the context pointer leads them back to this object. The target creates
    // environment, core, demux and client in that order, registers a monitoring handler and sends
    // a control message, and only then passes its packet to the demux. Teardown starts with the
    // client and ends with the environment, so this object must outlive both core and demux.
    struct DanteConmonDomainCore
    {
        static std::uint32_t environment (void*) { return 1; }
        static dapi_ddp_demux* demux (void* context) { return static_cast<DanteConmonDomainCore*> (context)->ddp; }
        static std::uint32_t connected (void*) { return DAPI_DDM_CONNECTION_CONNECTED; }
        // Outgoing packets are dropped but reported as sent, so the client carries on and nothing
        // leaves through the demux.
        static aud_error_t sent (void*, const std::uint8_t*, std::uint16_t) { return AUD_SUCCESS; }

        static void domain (void*, dapi_domain_info* out)
        {
            *out = {};
            // The rest of the record is cleared, so this one byte is what keeps the uuid from
            // being all zeros.
            out->uuid.data[0] = 0x42;
        }

        static aud_error_t address (void*, int, aud_sockaddr* out)
        {
            return aud_sockaddr_init (out, AUD_AF_INET, "10.0.0.5", 0);
        }

        static dapi_ddp_component* byId (void* context, std::uint16_t id)
        {
            return dapi_component_get_ddp_component (dapi_core_component_with_id (&static_cast<DanteConmonDomainCore*> (context)->core, id));
        }

        dapi_core core {};
        // Still null while dapi_core_initialise runs, since the demux is allocated after it; the
        // demux callback returns whatever is stored here at the time.
        dapi_ddp_demux* ddp = nullptr;
        // Lent to the demux as its working buffer, so it must stay in place until the demux is
        // freed.
        std::uint8_t buffer[1500] {};
    };
}

KAVREL_FUZZ_TARGET (DanteConmonDomain)
{
    XFuzzInput input (data, size);
    // The remainder is 0 to 17, so every input gives an opcode in the range: 19 % 18 = 1 gives
    // 0x2003. The takes consume the input in order, so moving one changes what every stored input
    // means.
    const std::uint16_t opcode = (std::uint16_t) (0x2002 + input.takeUint16() % 18);
    const bool response = (input.takeByte() & 1) != 0;
    const std::uint16_t requestId = input.takeUint16();
    const std::uint16_t status = input.takeUint16();
    const juce::MemoryBlock payload = input.takeRest();

    aud_env* env = nullptr;
    aud_env_new (AUD_ENV_FLAG_OWN_LOOP, &env);
    DanteConmonDomainCore fake;
    const dapi_core_callbacks callbacks { &fake, &DanteConmonDomainCore::environment, &DanteConmonDomainCore::demux,
                                          &DanteConmonDomainCore::domain, &DanteConmonDomainCore::address,
                                          &DanteConmonDomainCore::connected };
    dapi_core_initialise (&fake.core, env, &callbacks);
    fake.ddp = dapi_ddp_demux__alloc();
    dapi_ddp_demux__init (fake.ddp, fake.buffer, sizeof (fake.buffer));
    dapi_core_set_base_component_id (&fake.core, 1);
    dapi_ddp_demux__config_set_component_id (fake.ddp, 1);
    dapi_ddp_demux__set_get_component (fake.ddp, &DanteConmonDomainCore::byId, &fake);
    dapi_ddp_demux__set_on_send_packet (fake.ddp, &DanteConmonDomainCore::sent, &fake);

    conmon_client_config* config = conmon_client_config_new ("Fuzz");
    conmon_client* client = nullptr;
    conmon_client_new_env (env, config, &client);
    conmon_client_config_delete (config);

    // Without a client there is nobody to address, but the teardown at the end still has to run.
    if (client != nullptr)
    {
        conmon_client_register_monitoring_messages (client, nullptr, nullptr, CONMON_CHANNEL_TYPE_STATUS, CONMON_HANDLER_REMOTE,
            [] (conmon_client*, conmon_channel_type, std::uint16_t, const conmon_message_head* head, const conmon_message_body_t* body)
            {
                // The size comes from the message head, so it is held to the buffer's limit before
                // the type is read from the body with it.
                const std::uint16_t bodySize = conmon_message_head_get_body_size (head);
                XfuzzCheck (bodySize <= CONMON_MESSAGE_MAX_BODY_SIZE, "a delivered message fits its buffer");
                conmon_audinate_message_get_type (body, bodySize);
            });
        // This request goes out before the packet comes in, so the incoming message meets a client
        // with work outstanding. Its result callback is empty because the outcome does not matter
        // here.
        conmon_message_body_t body;
        conmon_audinate_init_query_message (&body, 193, 1000000);
        conmon_client_request_id_t id = nullptr;
        conmon_client_send_control_message (client, [] (conmon_client*, conmon_client_request_id_t, aud_error_t) {}, &id,
                                            "Amp-1", CONMON_HEAD_CODE_DEFAULT, CONMON_VENDOR_ID_AUDINATE, &body, 8, nullptr);

        // The manager's message to the client's component.
        std::uint8_t packet[1500];
        ddp_packet_writer w {};
        ddp_message_writer m {};
        ddp_domain_packet_header_init (&w, packet, sizeof (packet), 0);
        // The destination carries the client's own component id, which is what lets the demux
        // route the packet to it through byId.
        ddp_packet_write_add_destination_with_source (&w, ddp_routing_address_make (0x0A000001,
                                                                                   dapi_component_get_id (conmon_client_get_component (client))),
                                                      ddp_routing_address_make (0xFFFFFFFF, 0));
        // The request id comes from the input, so a response may or may not match something the
        // client has asked for.
        const aud_error_t made = response ? ddp_packet_allocate_response_head (&w, &m, opcode, requestId)
                                          : ddp_packet_allocate_request_head (&w, &m, opcode, requestId);

        // The payload is allocated only once the head exists. If either step fails, no packet is
        // passed in, and the code goes straight on to the teardown.
        if (made == AUD_SUCCESS && ddp_message_allocate_payload (&m, payload.getSize()) == AUD_SUCCESS)
        {
            // Written after the head is allocated, and for requests as well as responses, so it
            // replaces whatever the allocation left in those two bytes.
            ddp_put_u16 (m.head + 2, status);

            if (payload.getSize() > 0)
                std::memcpy (m.payload, payload.getData(), payload.getSize());

            // An exact-size copy of the packet, so a read past its end is caught.
            std::vector<std::uint8_t> exact (packet, packet + w.used);
            ddp_packet_reader reader {};

            if (ddp_packet_init_read (&reader, exact.data(), exact.size()) == AUD_SUCCESS)
                dapi_ddp_demux__process_inbound_packet (fake.ddp, &reader);
        }

        // Runs while the client still exists, so work the message put off on the loop can still
        // reach it.
        aud_event_loop_postprocess_now (env->eventLoop);
        conmon_client_delete (client);
    }

    // The core goes before the demux because its callback hands out fake.ddp, which dangles once
    // freed. The environment goes last, as the core and the client were both made with it.
    dapi_core_terminate (&fake.core);
    dapi_ddp_demux__free (fake.ddp);
    aud_env_delete (env);
    return 0;
}
