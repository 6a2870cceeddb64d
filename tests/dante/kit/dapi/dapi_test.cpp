#include "../../DanteKitTestSupport.h"
#include "../../DdpMessageBuilder.h"

#include <dante/kit/dapi/dapi.h>
#include <dante/kit/dapi/dapi_domain_lookup.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
    /** A core with callbacks the test controls, a demultiplexer whose sent
        packets are kept, and a record of every event and message. */
    class FakeApi
    {
    public:
        FakeApi()
        {
            EXPECT_EQ (aud_env_new (0, &env), AUD_SUCCESS);
            const dapi_core_callbacks callbacks { this, &environment, &getDemux, &activeDomain, nullptr, &connection };
            EXPECT_EQ (dapi_core_initialise (&core, env, &callbacks), AUD_SUCCESS);
            demux = dapi_ddp_demux__alloc();
            EXPECT_EQ (dapi_ddp_demux__init (demux, buffer, sizeof (buffer)), AUD_SUCCESS);
            dapi_core_set_base_component_id (&core, 1);
            dapi_ddp_demux__config_set_component_id (demux, 1);
            dapi_ddp_demux__set_get_component (demux, &componentById, this);
            dapi_ddp_demux__set_on_send_packet (demux, &send, this);
        }

        ~FakeApi()
        {
            EXPECT_EQ (dapi_core_terminate (&core), AUD_SUCCESS) << "components left behind";
            dapi_ddp_demux__free (demux);
            aud_env_delete (env);
        }

        struct Seen
        {
            std::string component;
            std::uint32_t type;
            dante_domain_uuid uuid;
            std::uint32_t policy;
            std::uint32_t state;
        };

        dapi_component* add (const std::string& name)
        {
            names.push_back (name);
            dapi_component* c = dapi_component_new (&core, this, &onEvent, &onMessage);
            dapi_component_set_events_enable (c, 1);
            componentNames.push_back ({ c, name });
            return c;
        }

        std::string nameOf (const dapi_component* c) const
        {
            for (const auto& [component, name] : componentNames)
                if (component == c)
                    return name;

            return "?";
        }

        dapi_core core {};
        aud_env* env = nullptr;
        dapi_ddp_demux* demux = nullptr;
        std::uint8_t buffer[1500] {};

        dapi_domain_info domain = k_default_domain_info;
        std::uint32_t ddmState = DAPI_DDM_CONNECTION_NOT_CONNECTED;
        aud_error_t sendResult = AUD_SUCCESS;

        std::vector<KitBytes> sent;
        std::vector<Seen> events;
        std::vector<std::pair<std::uint16_t, std::uint16_t>> messages;   // (component id, opcode)
        std::function<void (dapi_component*, const dapi_component_event*)> eventAction;
        std::function<void (const dapi_ddp_recv_msg*)> messageAction;

    private:
        static FakeApi* self (void* context)   { return static_cast<FakeApi*> (context); }

        static std::uint32_t environment (void*)   { return 7; }
        static dapi_ddp_demux* getDemux (void* context)   { return self (context)->demux; }
        static void activeDomain (void* context, dapi_domain_info* out)   { *out = self (context)->domain; }
        static std::uint32_t connection (void* context)   { return self (context)->ddmState; }

        static dapi_ddp_component* componentById (void* context, std::uint16_t id)
        {
            return dapi_component_get_ddp_component (dapi_core_component_with_id (&self (context)->core, id));
        }

        static aud_error_t send (void* context, const std::uint8_t* data, std::uint16_t length)
        {
            self (context)->sent.emplace_back (data, data + length);
            return self (context)->sendResult;
        }

        static void onEvent (dapi_component* c, const dapi_component_event* e)
        {
            auto* api = self (dapi_component_get_context (c));
            api->events.push_back ({ api->nameOf (c), dapi_component_event_get_type (e), e->uuid, e->access_policy,
                                     dapi_component_event_get_ddm_connection_state (e) });

            if (api->eventAction)
                api->eventAction (c, e);
        }

        static void onMessage (const dapi_ddp_recv_msg* m, void* context)
        {
            auto* api = self (context);
            api->messages.push_back ({ dapi_ddp_component__get_id (dapi_ddp_component__on_recv_msg_get_client (m)),
                                       dapi_ddp_component__on_recv_msg_get_message (m)->opcode });

            if (api->messageAction)
                api->messageAction (m);
        }

        std::vector<std::string> names;
        std::vector<std::pair<const dapi_component*, std::string>> componentNames;
    };

    dante_domain_uuid managedDomain()
    {
        dante_domain_uuid uuid {};
        uuid.data[0] = 0x42;
        return uuid;
    }

    /** A packet from the manager to component with one message per opcode. */
    KitBytes inboundPacket (std::uint16_t component, const std::vector<std::uint16_t>& opcodes,
                            std::uint8_t direction = DDP_DIRECTION_REQUEST)
    {
        std::uint8_t buffer[512];
        ddp_packet_writer w {};
        ddp_message_writer m {};
        EXPECT_EQ (ddp_domain_packet_header_init (&w, buffer, sizeof (buffer), 0), AUD_SUCCESS);
        EXPECT_EQ (ddp_packet_write_add_destination_with_source (&w, ddp_routing_address_make (0x0A000001, component),
                                                                 ddp_routing_address_make (0xFFFFFFFF, 0)), AUD_SUCCESS);
        for (const auto opcode : opcodes)
        {
            const aud_error_t result = direction == DDP_DIRECTION_REQUEST
                                         ? ddp_packet_allocate_request_head (&w, &m, opcode, 0x0033)
                                         : ddp_packet_allocate_response_head (&w, &m, opcode, 0x0033);
            EXPECT_EQ (result, AUD_SUCCESS);
        }

        return KitBytes (buffer, buffer + w.used);
    }

    aud_error_t deliver (FakeApi& api, const KitBytes& packet)
    {
        ddp_packet_reader r {};
        const aud_error_t result = ddp_packet_init_read (&r, packet.data(), packet.size());
        return result != AUD_SUCCESS ? result : dapi_ddp_demux__process_inbound_packet (api.demux, &r);
    }
}

//==============================================================================
TEST (DapiObject, CreationComponentsAndTheDomainHandlerInAdHocMode)
{
    EXPECT_EQ (dapi_new (nullptr), AUD_ERR_INVALIDPARAMETER);

    const std::int32_t holders = aud_env_shared_holders();
    dapi* api = nullptr;
    ASSERT_EQ (dapi_new (&api), AUD_SUCCESS);
    EXPECT_EQ (aud_env_shared_holders(), holders + 1);
    ASSERT_NE (dapi_get_runtime (api), nullptr);
    ASSERT_NE (dapi_get_env (api), nullptr);
    EXPECT_NE (dapi_get_env (api)->eventLoop, nullptr);

    dante_domain_handler* handler = dapi_get_domain_handler (api);
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (dante_domain_handler_get_state (handler), DANTE_DOMAIN_HANDLER_STATE_CREATED);

    dante_domain_info current {};
    dante_domain_handler_get_current_domain (&current, handler);
    EXPECT_EQ (dante_domain_uuid_cmp (current.uuid, DANTE_DOMAIN_UUID_ADHOC), 0);
    EXPECT_EQ (current.id, 0xFFFF);
    EXPECT_EQ (current.access_policy, 0u);
    EXPECT_STREQ (current.name, "");

    const std::uint8_t packet[8] = {};
    EXPECT_EQ (dante_domain_handler_send_message (handler, packet, sizeof (packet)), AUD_ERR_INVALIDSTATE);
    aud_sockaddr address {};
    EXPECT_EQ (dante_domain_handler_get_domain_address (handler, 0, &address), AUD_ERR_NOTCONN);

    dapi_core* core = aud_env_get_dapi_core (dapi_get_env (api));
    ASSERT_NE (core, nullptr);
    dapi_component* first = dapi_component_new (core, nullptr, nullptr, nullptr);
    dapi_component* second = dapi_component_new (core, nullptr, nullptr, nullptr);
    EXPECT_EQ (dapi_component_get_id (first), 2);
    EXPECT_EQ (dapi_component_get_id (second), 3);
    EXPECT_EQ (dapi_component_get_dapi_environment (first), 2u);
    EXPECT_EQ (dapi_component_get_ddm_connection_state (first), DAPI_DDM_CONNECTION_NOT_CONNECTED);
    EXPECT_EQ (dante_domain_uuid_cmp (*dapi_component_get_domain_uuid (first), DANTE_DOMAIN_UUID_ADHOC), 0);
    EXPECT_NE (dapi_component_get_ddp_component (first), nullptr);
    EXPECT_EQ (dapi_component_get_domain_address (first, 0, &address), AUD_ERR_NOTCONN);

    // Anything a component sends to the manager is refused while the link is down.
    ddp_packet_writer w {};
    ddp_message_writer m {};
    ASSERT_EQ (dapi_ddp_component__init_packet_to_ddm (dapi_component_get_ddp_component (first), &w), AUD_SUCCESS);
    ASSERT_EQ (ddp_packet_allocate_request_head (&w, &m, DDP_OP_CONMON_SET_DOMAIN, 1), AUD_SUCCESS);
    ASSERT_EQ (ddp_domain_write_conmon_set_domain_payload (&m, &DANTE_DOMAIN_UUID_ADHOC), AUD_SUCCESS);
    EXPECT_EQ (dapi_ddp_component__send_packet (dapi_component_get_ddp_component (first), &w), AUD_ERR_INVALIDSTATE);

    // Pinned to a managed domain: refused, and no longer following.
    const dante_domain_uuid managed = managedDomain();
    EXPECT_EQ (dapi_component_set_domain (first, &managed), AUD_ERR_NOTSUPPORTED);

    dapi_component_delete (first);
    dapi_component_delete (second);
    dapi_delete (api);
    EXPECT_EQ (aud_env_shared_holders(), holders);
    dapi_delete (nullptr);
}

TEST (DapiCore, ComponentIdsSkipTheBaseAndIdsInUseAndWrap)
{
    FakeApi api;
    dapi_core_set_base_component_id (&api.core, 6);
    dapi_component* a = api.add ("a");
    dapi_component* b = api.add ("b");
    EXPECT_EQ (dapi_component_get_id (a), 7);
    EXPECT_EQ (dapi_component_get_id (b), 8);

    // Near the top the search wraps past 0xFFFF, 0, 1 and the ids in use.
    api.core.next_component_id = 0xFFFE;
    dapi_component* c = api.add ("c");
    dapi_component* d = api.add ("d");
    EXPECT_EQ (dapi_component_get_id (c), 0xFFFE);
    EXPECT_EQ (dapi_component_get_id (d), 2);

    api.core.next_component_id = 7;
    dapi_component* e = api.add ("e");
    EXPECT_EQ (dapi_component_get_id (e), 9);
    EXPECT_EQ (dapi_core_component_with_id (&api.core, 8), b);
    EXPECT_EQ (dapi_core_terminate (&api.core), AUD_ERR_INVALIDSTATE);

    for (auto* x : { a, b, c, d, e })
        dapi_component_delete (x);
}

TEST (DapiCore, DomainEventsPinningAndAccessPolicy)
{
    FakeApi api;
    dapi_component* follower = api.add ("follower");
    dapi_component* pinned = api.add ("pinned");
    EXPECT_EQ (dapi_component_get_dapi_environment (follower), 7u);
    EXPECT_EQ (dapi_component_get_domain_access_policy (follower), 3u);

    EXPECT_EQ (dapi_component_set_domain (pinned, &DANTE_DOMAIN_UUID_ADHOC), AUD_SUCCESS);
    EXPECT_TRUE (api.events.empty()) << "already in the ad-hoc domain";

    // The active domain moves: only the follower follows, told before and after.
    api.domain = { managedDomain(), 1 };
    api.eventAction = [] (dapi_component* c, const dapi_component_event* e)
    {
        EXPECT_EQ (dapi_component_is_domain_changing (c), e->type == DAPI_COMPONENT_EVENT_DOMAIN_CHANGING ? 1 : 0);
    };
    EXPECT_EQ (dapi_core_on_active_domain_changed (&api.core), AUD_SUCCESS);
    ASSERT_EQ (api.events.size(), 2u);
    EXPECT_EQ (api.events[0].type, DAPI_COMPONENT_EVENT_DOMAIN_CHANGING);
    EXPECT_EQ (api.events[1].type, DAPI_COMPONENT_EVENT_DOMAIN_CHANGED);
    EXPECT_EQ (api.events[1].component, "follower");
    EXPECT_EQ (dante_domain_uuid_cmp (*dapi_component_get_domain_uuid (follower), managedDomain()), 0);
    EXPECT_EQ (dante_domain_uuid_cmp (*dapi_component_get_domain_uuid (pinned), DANTE_DOMAIN_UUID_ADHOC), 0);

    // The same domain with another policy.
    api.events.clear();
    api.domain.access_policy = 2;
    dapi_core_on_active_domain_changed (&api.core);
    ASSERT_EQ (api.events.size(), 1u);
    EXPECT_EQ (api.events[0].type, DAPI_COMPONENT_EVENT_ACCESS_POLICY_CHANGED);
    EXPECT_EQ (dapi_component_get_domain_access_policy (follower), 2u);

    // Following again moves the pinned one over; disabled events stay silent.
    api.events.clear();
    EXPECT_EQ (dapi_component_set_domain (pinned, nullptr), AUD_SUCCESS);
    EXPECT_EQ (api.events.size(), 2u);
    dapi_component_set_events_enable (follower, 0);
    api.domain = k_default_domain_info;
    api.events.clear();
    dapi_core_on_active_domain_changed (&api.core);
    EXPECT_EQ (api.events.size(), 2u) << "the pinned one only";

    // A lone component has no core and hears nothing.
    dapi_component* lone = dapi_component_new (nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ (dapi_component_get_dapi_environment (lone), 3u);
    EXPECT_EQ (dapi_component_get_domain_access_policy (lone), 3u);
    EXPECT_EQ (dapi_component_get_ddp_component (lone), nullptr);
    EXPECT_EQ (dapi_component_set_domain (lone, &DANTE_DOMAIN_UUID_ADHOC), AUD_SUCCESS);
    dapi_component_delete (lone);

    dapi_component_delete (follower);
    dapi_component_delete (pinned);
}

TEST (DapiCore, ComponentDeletedInItsOwnEventGoesAfterTheDispatch)
{
    FakeApi api;
    dapi_component* a = api.add ("a");
    dapi_component* b = api.add ("b");
    const std::uint16_t idOfA = dapi_component_get_id (a);

    api.eventAction = [&] (dapi_component* c, const dapi_component_event*)
    {
        if (c == a)
            dapi_component_delete (a);

        EXPECT_NE (dapi_core_component_with_id (&api.core, idOfA), nullptr) << "still there during the dispatch";
    };

    api.ddmState = DAPI_DDM_CONNECTION_CONNECTED;
    EXPECT_EQ (dapi_core_on_ddm_connection_state_changed (&api.core), AUD_SUCCESS);
    ASSERT_EQ (api.events.size(), 2u);
    EXPECT_EQ (api.events[1].state, DAPI_DDM_CONNECTION_CONNECTED);
    EXPECT_EQ (dapi_core_component_with_id (&api.core, idOfA), nullptr);
    EXPECT_EQ (dapi_component_get_ddm_connection_state (b), DAPI_DDM_CONNECTION_CONNECTED);

    // No change, no event.
    api.events.clear();
    dapi_core_on_ddm_connection_state_changed (&api.core);
    EXPECT_TRUE (api.events.empty());
    dapi_component_delete (b);
}

//==============================================================================
TEST (DapiDdp, InboundPacketsReachOnlyTheirComponent)
{
    FakeApi api;
    dapi_component* a = api.add ("a");
    dapi_component* b = api.add ("b");
    const std::uint16_t idOfB = dapi_component_get_id (b);

    EXPECT_EQ (deliver (api, inboundPacket (idOfB, { 0x2003, 0x2011, 0x2013 })), AUD_SUCCESS);
    EXPECT_EQ (api.messages, (std::vector<std::pair<std::uint16_t, std::uint16_t>>
                                  { { idOfB, 0x2003 }, { idOfB, 0x2011 }, { idOfB, 0x2013 } }));

    api.messages.clear();
    EXPECT_EQ (deliver (api, inboundPacket (1, { 0x2003 })), AUD_SUCCESS) << "the API object's own id";
    EXPECT_EQ (deliver (api, inboundPacket (0, { 0x2003 })), AUD_ERR_INVALIDDATA);
    EXPECT_EQ (deliver (api, inboundPacket (0xFFFF, { 0x2003 })), AUD_ERR_INVALIDDATA);
    EXPECT_EQ (deliver (api, inboundPacket (77, { 0x2003 })), AUD_ERR_NOTFOUND);
    EXPECT_TRUE (api.messages.empty());

    // A component without a receive callback takes nothing.
    dapi_component* deaf = dapi_component_new (&api.core, &api, nullptr, nullptr);
    EXPECT_EQ (deliver (api, inboundPacket (dapi_component_get_id (deaf), { 0x2003 })), AUD_ERR_DONE);

    for (auto* x : { a, b, deaf })
        dapi_component_delete (x);
}

TEST (DapiDdp, OutboundRequestsCarryTheSendersId)
{
    FakeApi api;
    dapi_component* a = api.add ("a");
    dapi_ddp_component* endpoint = dapi_component_get_ddp_component (a);
    ddp_packet_writer w {};
    ddp_message_writer m {};

    ASSERT_EQ (dapi_ddp_component__init_packet_to_address (endpoint, &w, ddp_routing_address_make (0x0A000009, 4)),
               AUD_SUCCESS);
    ASSERT_EQ (ddp_packet_allocate_request_head (&w, &m, DDP_OP_ARCP, 5), AUD_SUCCESS);
    ASSERT_EQ (dapi_ddp_component__send_packet (endpoint, &w), AUD_SUCCESS);
    ASSERT_EQ (api.sent.size(), 1u);
    EXPECT_EQ (kitHex (api.sent[0]), "00 18 00 01 10 00 02 08 08 40 0A 00 00 09 00 04 08 41 00 00 00 00 00 02 "
                                     "00 0C 20 04 00 04 00 00 00 05 00 00");

    // A request that names another sender is refused; so is one without a route.
    ASSERT_EQ (dapi_ddp_demux__init_packet (api.demux, &w, nullptr), AUD_SUCCESS);
    ASSERT_EQ (ddp_packet_write_add_destination_with_source (&w, ddp_routing_address_make (0xFFFFFFFF, 0),
                                                             ddp_routing_address_make (0, 99)), AUD_SUCCESS);
    ASSERT_EQ (ddp_packet_allocate_request_head (&w, &m, DDP_OP_ARCP, 6), AUD_SUCCESS);
    EXPECT_EQ (dapi_ddp_component__send_packet (endpoint, &w), AUD_ERR_INVALIDDATA);

    ASSERT_EQ (ddp_packet_init_write (&w, api.buffer, sizeof (api.buffer)), AUD_SUCCESS);
    EXPECT_EQ (dapi_ddp_component__send_packet (endpoint, &w), AUD_ERR_INVALIDDATA);

    dapi_ddp_demux__set_on_send_packet (api.demux, nullptr, nullptr);
    EXPECT_EQ (dapi_ddp_component__send_packet (endpoint, &w), AUD_ERR_NOTINITIALISED);
    EXPECT_EQ (api.sent.size(), 1u);
    dapi_component_delete (a);
}

//==============================================================================
namespace
{
    struct LookupRecord
    {
        std::vector<std::string> devices;
        std::vector<std::uint32_t> closed;
        dapi_domain_lookup* lookup = nullptr;
        std::uint32_t key = 0;
        std::uint16_t statusInCallback = 0xFFFF;
    };

    void lookupDevice (void* context, const ddp_lookup_device* device)
    {
        static_cast<LookupRecord*> (context)->devices.push_back (device->name);
    }

    void lookupClosed (void* context, std::uint32_t reason)
    {
        auto* record = static_cast<LookupRecord*> (context);
        record->closed.push_back (reason);

        if (reason == DAPI_DOMAIN_LOOKUP_CLOSED_REFUSED)
        {
            EXPECT_EQ (dapi_domain_lookup_get_last_error_status (record->lookup, record->key, &record->statusInCallback),
                       AUD_SUCCESS);
        }
    }

    /** Hands every message of the component's endpoint to its lookups. */
    void feedLookups (FakeApi& api, dapi_domain_lookup* lookup, std::vector<aud_error_t>* results)
    {
        api.messageAction = [lookup, results] (const dapi_ddp_recv_msg* m)
        {
            results->push_back (dapi_domain_lookup_process_message (lookup, m));
        };
    }

    /** A lookup update from the manager: key, final flag, and a device record
        named name when name is given. */
    KitBytes lookupUpdate (std::uint16_t component, std::uint32_t key, bool final, const char* name,
                           std::uint16_t opcode = DDP_OP_LOOKUP_UPDATE, std::uint16_t status = 0)
    {
        MessageBuilder b (opcode, 24, 0x0044, status);
        ddp_put_u16 (b.buffer + 14, component);
        ddp_put_u32 (b.payload() + 16, key);
        b.put16 (b.payload() + 20, (std::uint16_t) ((final ? 1 : 0) | (name != nullptr ? 2 : 0)));

        if (name != nullptr)
        {
            const std::uint16_t device = b.reserve (8);
            b.put16 (b.payload() + 22, device);
            b.put16 (b.item (device), b.string (name));
        }

        return b.packet();
    }
}

TEST (DapiDomainLookup, RequestsMatchTheirLayoutsAndUpdatesReachTheirLookup)
{
    FakeApi api;
    dapi_core_set_base_component_id (&api.core, 6);
    dapi_component* owner = api.add ("owner");
    ASSERT_EQ (dapi_component_get_id (owner), 7);

    dapi_domain_lookup* lookup = nullptr;
    ASSERT_EQ (dapi_domain_lookup_new (api.env, owner, &lookup), AUD_SUCCESS);
    std::vector<aud_error_t> results;
    feedLookups (api, lookup, &results);

    LookupRecord first, second;
    first.lookup = second.lookup = lookup;
    ddp_lookup_query query {};
    query.domain = managedDomain();
    query.flags = DDP_LOOKUP_QUERY_DEVICE_NAME;
    std::strcpy (query.device_name, "amp-1");

    ASSERT_EQ (dapi_domain_lookup_register_lookup (lookup, &first, &lookupDevice, &lookupClosed, &query), AUD_SUCCESS);
    first.key = query.key;
    query.flags = 0;
    ASSERT_EQ (dapi_domain_lookup_register_lookup (lookup, &second, &lookupDevice, &lookupClosed, &query), AUD_SUCCESS);
    second.key = query.key;
    EXPECT_EQ (first.key, 0x00070000u);
    EXPECT_EQ (second.key, 0x00070001u);

    ASSERT_EQ (api.sent.size(), 2u);
    EXPECT_EQ (kitHex (api.sent[0]), kitHex (kitBytes (
        "00 18 00 01 10 00 02 08 08 40 FF FF FF FF 00 00 08 41 00 00 00 00 00 07 "
        "00 34 20 09 00 04 00 20 00 01 00 00 "
        "42 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 07 00 00 00 00 00 02 00 2C 00 00 00 00 00 00 "
        "61 6D 70 2D 31 00 00 00")));
    EXPECT_EQ (kitHex (api.sent[1].data() + 24, 12), "00 2C 20 09 00 04 00 20 00 02 00 00");

    // A device record, then a final update: device first, then closed with reason 0.
    EXPECT_EQ (deliver (api, lookupUpdate (7, first.key, false, "amp-1")), AUD_SUCCESS);
    EXPECT_EQ (deliver (api, lookupUpdate (7, first.key, true, "amp-1b")), AUD_SUCCESS);
    EXPECT_EQ (first.devices, (std::vector<std::string> { "amp-1", "amp-1b" }));
    EXPECT_EQ (first.closed, (std::vector<std::uint32_t> { DAPI_DOMAIN_LOOKUP_CLOSED_FINAL }));
    ASSERT_EQ (api.sent.size(), 4u);
    EXPECT_EQ (kitHex (api.sent[3]), "00 18 00 01 10 00 03 08 08 40 FF FF FF FF 00 00 08 41 0A 00 00 01 00 07 "
                                     "00 0C 20 0B 00 04 00 00 00 44 00 00");

    // An update for a key that is gone, and a request the lookups do not know.
    EXPECT_EQ (deliver (api, lookupUpdate (7, first.key, false, "late")), AUD_SUCCESS);
    EXPECT_EQ (kitHex (api.sent.back().data() + 24, 12), "00 0C 20 0B 00 04 00 00 00 44 00 05");
    EXPECT_EQ (deliver (api, lookupUpdate (7, second.key, false, nullptr, 0x2055)), AUD_SUCCESS);
    EXPECT_EQ (kitHex (api.sent.back().data() + 24, 12), "00 0C 20 55 00 04 00 00 00 44 00 02");
    EXPECT_TRUE (second.devices.empty());

    // The manager refuses the second registration (request 2) with status 4.
    MessageBuilder refusal (DDP_OP_REGISTER_LOOKUP, 0, 2, 4);
    ddp_put_u16 (refusal.buffer + 14, 7);
    refusal.buffer[6] = (std::uint8_t) ((refusal.buffer[6] & ~3) | DDP_DIRECTION_RESPONSE);
    const size_t before = api.sent.size();
    EXPECT_EQ (deliver (api, refusal.packet()), AUD_SUCCESS);
    EXPECT_EQ (second.closed, (std::vector<std::uint32_t> { DAPI_DOMAIN_LOOKUP_CLOSED_REFUSED }));
    EXPECT_EQ (second.statusInCallback, 4);
    std::uint16_t status = 0;
    EXPECT_EQ (dapi_domain_lookup_get_last_error_status (lookup, second.key, &status), AUD_ERR_NOTFOUND);
    EXPECT_EQ (api.sent.size(), before) << "responses are not answered";

    EXPECT_EQ (dapi_domain_lookup_deregister_lookup (lookup, 0x12345678), AUD_ERR_NOTFOUND);
    EXPECT_EQ (api.sent.size(), before);

    // Deregistering sends the key and tells the owner.
    LookupRecord third;
    third.lookup = lookup;
    ASSERT_EQ (dapi_domain_lookup_register_lookup (lookup, &third, &lookupDevice, &lookupClosed, &query), AUD_SUCCESS);
    EXPECT_EQ (dapi_domain_lookup_deregister_lookup (lookup, query.key), AUD_SUCCESS);
    EXPECT_EQ (third.closed, (std::vector<std::uint32_t> { DAPI_DOMAIN_LOOKUP_CLOSED_DEREGISTERED }));
    EXPECT_EQ (kitHex (api.sent.back().data() + 24, 16), "00 10 20 0A 00 04 00 04 00 04 00 00 00 07 00 02");

    for (const auto r : results)
        EXPECT_EQ (r, AUD_SUCCESS);

    dapi_domain_lookup_delete (lookup);
    dapi_component_delete (owner);
}

TEST (DapiDomainLookup, RequestsFailWhileTheLinkIsDown)
{
    dapi* api = nullptr;
    ASSERT_EQ (dapi_new (&api), AUD_SUCCESS);
    dapi_component* owner = dapi_component_new (aud_env_get_dapi_core (dapi_get_env (api)), nullptr, nullptr, nullptr);
    dapi_domain_lookup* lookup = nullptr;
    ASSERT_EQ (dapi_domain_lookup_new (dapi_get_env (api), owner, &lookup), AUD_SUCCESS);

    LookupRecord record;
    record.lookup = lookup;
    ddp_lookup_query query {};
    EXPECT_EQ (dapi_domain_lookup_register_lookup (lookup, &record, &lookupDevice, &lookupClosed, &query),
               AUD_ERR_INVALIDSTATE);
    std::uint16_t status = 0xFF;
    EXPECT_EQ (dapi_domain_lookup_get_last_error_status (lookup, query.key, &status), AUD_SUCCESS) << "still registered";
    EXPECT_EQ (status, 0);

    EXPECT_EQ (dapi_domain_lookup_deregister_lookup (lookup, query.key), AUD_ERR_INVALIDSTATE);
    EXPECT_EQ (record.closed, (std::vector<std::uint32_t> { DAPI_DOMAIN_LOOKUP_CLOSED_DEREGISTERED }));

    ASSERT_EQ (dapi_domain_lookup_register_lookup (lookup, &record, &lookupDevice, &lookupClosed, &query),
               AUD_ERR_INVALIDSTATE);
    ASSERT_EQ (dapi_domain_lookup_register_lookup (lookup, &record, &lookupDevice, &lookupClosed, &query),
               AUD_ERR_INVALIDSTATE);
    EXPECT_EQ (dapi_domain_lookup_deregister_all (lookup), AUD_ERR_INVALIDSTATE);
    EXPECT_EQ (dapi_domain_lookup_get_last_error_status (lookup, query.key, &status), AUD_SUCCESS)
        << "the rest stays after a failed send";

    dapi_domain_lookup_delete (lookup);
    dapi_component_delete (owner);
    dapi_delete (api);
}
