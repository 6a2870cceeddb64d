// The conmon client's route through a domain manager, against a core whose
// domain is managed and whose DDP packets the test keeps and answers.
#include "../../DanteKitTestSupport.h"
#include "../../DdpMessageBuilder.h"

#include <dante/kit/aud/aud_event_loop.h>
#include <dante/kit/conmon/conmon_audinate.h>
#include <dante/kit/conmon/conmon_client_domain.h>
#include <dante/kit/dapi/dapi_ddp.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
    /** One sent DDP message: opcode, request id, destination node, payload
        and the bytes of its heap from the payload on. */
    struct DomainTestSent
    {
        std::uint16_t opcode = 0;
        std::uint16_t requestId = 0;
        std::uint32_t node = 0;
        KitBytes message;
        std::uint16_t payloadAt = 0;
    };

    class DomainTestRig
    {
    public:
        DomainTestRig()
        {
            EXPECT_EQ (aud_env_new (AUD_ENV_FLAG_OWN_LOOP, &env), AUD_SUCCESS);
            const dapi_core_callbacks callbacks { this, &environment, &getDemux, &activeDomain, &domainAddress, &connection };
            EXPECT_EQ (dapi_core_initialise (&core, env, &callbacks), AUD_SUCCESS);
            demux = dapi_ddp_demux__alloc();
            EXPECT_EQ (dapi_ddp_demux__init (demux, buffer, sizeof (buffer)), AUD_SUCCESS);
            dapi_core_set_base_component_id (&core, 1);
            dapi_ddp_demux__config_set_component_id (demux, 1);
            dapi_ddp_demux__set_get_component (demux, &componentById, this);
            dapi_ddp_demux__set_on_send_packet (demux, &send, this);
            aud_utime_set_clock (&clock, this);

            auto* config = conmon_client_config_new ("Kavrel Console");
            EXPECT_EQ (conmon_client_new_env (env, config, &client), AUD_SUCCESS);
            conmon_client_config_delete (config);
            conmon_client_set_context (client, this);
            domain = conmon_client_get_domain (client);
        }

        ~DomainTestRig()
        {
            conmon_client_delete (client);
            EXPECT_EQ (dapi_core_terminate (&core), AUD_SUCCESS);
            dapi_ddp_demux__free (demux);
            aud_utime_set_clock (nullptr, nullptr);
            aud_env_delete (env);
        }

        static DomainTestRig& of (conmon_client* c) { return *static_cast<DomainTestRig*> (conmon_client_get_context (c)); }

        /** Moves the clock on and runs what the loop has due. */
        void advance (std::int64_t milliseconds)
        {
            now = aud_utime_add (now, aud_utime { milliseconds / 1000, (std::int32_t) (milliseconds % 1000) * 1000 });
            aud_event_loop_process_timers_and_polls (env->eventLoop, &now);
            aud_event_loop_postprocess_now (env->eventLoop);
        }

        aud_error_t deliver (const KitBytes& packet)
        {
            ddp_packet_reader r {};
            const aud_error_t result = ddp_packet_init_read (&r, packet.data(), packet.size());
            return result != AUD_SUCCESS ? result : dapi_ddp_demux__process_inbound_packet (demux, &r);
        }

        std::uint16_t componentId() const { return dapi_component_get_id (conmon_client_get_component (client)); }

        /** A message from the manager to the client's component. */
        MessageBuilder fromManager (std::uint16_t opcode, size_t payload, std::uint16_t requestId, bool response,
                                    std::uint16_t status = 0) const
        {
            MessageBuilder b (opcode, payload, requestId, status);
            ddp_put_u16 (b.buffer + 14, componentId());

            if (response)
                b.buffer[6] = (std::uint8_t) ((b.buffer[6] & ~3) | DDP_DIRECTION_RESPONSE);

            return b;
        }

        /** The manager's lookup update: a device record of name at node. */
        KitBytes lookupUpdate (std::uint32_t key, const char* name, std::uint32_t node) const
        {
            MessageBuilder b = fromManager (DDP_OP_LOOKUP_UPDATE, 24, 0x0044, false);
            ddp_put_u32 (b.payload() + 16, key);
            b.put16 (b.payload() + 20, 2);
            const std::uint16_t device = b.reserve (8);
            const std::uint16_t info = b.reserve (12);
            const std::uint16_t routing = b.reserve (8);
            b.put16 (b.payload() + 22, device);
            b.put16 (b.item (device), b.string (name));
            b.put16 (b.item (device) + 2, 1);
            b.put16 (b.item (device) + 4, info);
            b.put16 (b.item (info), 0x8);
            b.put16 (b.item (info) + 8, routing);
            ddp_put_u32 (b.item (routing), node);
            return b.packet();
        }

        std::vector<DomainTestSent> sentOf (std::uint16_t opcode) const
        {
            std::vector<DomainTestSent> found;

            for (const auto& s : sent)
                if (s.opcode == opcode)
                    found.push_back (s);

            return found;
        }

        aud_env* env = nullptr;
        dapi_core core {};
        dapi_ddp_demux* demux = nullptr;
        std::uint8_t buffer[1500] {};
        conmon_client* client = nullptr;
        conmon_client_domain* domain = nullptr;
        aud_utime now { 1000, 0 };
        dapi_domain_info domainInfo { managedUuid(), 0 };
        std::uint32_t ddmState = DAPI_DDM_CONNECTION_CONNECTED;
        aud_error_t sendResult = AUD_SUCCESS;
        std::vector<DomainTestSent> sent;
        std::vector<std::pair<int, aud_error_t>> results;   ///< (tag, result)

        static dante_domain_uuid managedUuid()
        {
            dante_domain_uuid uuid {};
            uuid.data[0] = 0x42;
            return uuid;
        }

    private:
        static DomainTestRig* self (void* context) { return static_cast<DomainTestRig*> (context); }
        static std::uint32_t environment (void*) { return 1; }
        static dapi_ddp_demux* getDemux (void* context) { return self (context)->demux; }
        static void activeDomain (void* context, dapi_domain_info* out) { *out = self (context)->domainInfo; }
        static std::uint32_t connection (void* context) { return self (context)->ddmState; }

        static aud_error_t domainAddress (void*, int remote, aud_sockaddr* out)
        {
            return aud_sockaddr_init (out, AUD_AF_INET, remote ? "10.0.0.1" : "10.0.0.5", 0);
        }

        static aud_error_t clock (void* context, aud_utime* out)
        {
            *out = self (context)->now;
            return AUD_SUCCESS;
        }

        static dapi_ddp_component* componentById (void* context, std::uint16_t id)
        {
            return dapi_component_get_ddp_component (dapi_core_component_with_id (&self (context)->core, id));
        }

        static aud_error_t send (void* context, const std::uint8_t* data, std::uint16_t length)
        {
            DomainTestSent s;
            ddp_packet_reader reader {};
            ddp_message_reader message {};
            ddp_routing_headers route {};

            if (ddp_packet_init_read_first_message (&reader, &message, data, length) == AUD_SUCCESS)
            {
                s.opcode = message.opcode;
                s.requestId = ddp_get_u16 (message.head);
                s.message.assign (message.message, message.message + message.length);
                s.payloadAt = (std::uint16_t) (message.payload != nullptr ? message.payload - message.message : 0);

                if (ddp_domain_packet_read_routing_headers (&reader, &route) == AUD_SUCCESS)
                    s.node = ddp_routing_address_node (route.destination_address);
            }

            self (context)->sent.push_back (s);
            return self (context)->sendResult;
        }
    };

    /** A result callback that records (tag, result); the tag is the rig's count of requests made. */
    void domainTestResult (conmon_client* c, conmon_client_request_id_t, aud_error_t result)
    {
        DomainTestRig::of (c).results.push_back ({ (int) DomainTestRig::of (c).results.size(), result });
    }

    aud_error_t domainTestQuery (DomainTestRig& rig, const char* name, conmon_client_request_id_t* id,
                                 const aud_utime* timeout = nullptr, std::uint16_t type = 193)
    {
        conmon_message_body_t body;
        conmon_audinate_init_query_message (&body, type, 1000000);
        return conmon_client_send_control_message (rig.client, domainTestResult, id, name, CONMON_HEAD_CODE_DEFAULT,
                                                   CONMON_VENDOR_ID_AUDINATE, &body, 8, timeout);
    }

    /** The conmon message a control request carries (payload: length, heap offset). */
    KitBytes domainTestCarried (const DomainTestSent& s)
    {
        const std::uint16_t length = ddp_get_u16 (s.message.data() + s.payloadAt);
        const std::uint16_t at = ddp_get_u16 (s.message.data() + s.payloadAt + 2);
        return at + length <= s.message.size() ? KitBytes (s.message.begin() + at, s.message.begin() + at + length) : KitBytes();
    }

    /** The lookup key of the register request (payload offset 16 of 0x2009). */
    std::uint32_t domainTestKey (const DomainTestSent& s)
    {
        return s.payloadAt + 20 <= s.message.size() ? ddp_get_u32 (s.message.data() + s.payloadAt + 16) : 0;
    }
}

TEST (ConmonClientDomain, MessagesWaitForTheLookupAndLeaveOnceTheDeviceIsKnown)
{
    DomainTestRig rig;
    ASSERT_NE (rig.domain, nullptr);

    // Two names that differ in letter case share one lookup.
    conmon_client_request_id_t first = nullptr, second = nullptr;
    ASSERT_EQ (domainTestQuery (rig, "Amp-1", &first), AUD_SUCCESS);
    ASSERT_EQ (domainTestQuery (rig, "AMP-1", &second), AUD_SUCCESS);
    ASSERT_EQ (domainTestQuery (rig, "amp-1", nullptr), AUD_SUCCESS);
    EXPECT_EQ (conmon_client_domain_num_lookups (rig.domain), 1u);
    EXPECT_EQ (conmon_client_domain_num_pending (rig.domain), 3u);
    ASSERT_EQ (rig.sentOf (DDP_OP_REGISTER_LOOKUP).size(), 1u);
    EXPECT_TRUE (rig.sentOf (DDP_OP_CONMON_CONTROL).empty()) << "nothing leaves before the lookup answers";
    const std::uint32_t key = domainTestKey (rig.sentOf (DDP_OP_REGISTER_LOOKUP)[0]);
    ASSERT_NE (key, 0u);

    // The device record: the three leave as one part each, to its node.
    ASSERT_EQ (rig.deliver (rig.lookupUpdate (key, "amp-1", 0x0A000009)), AUD_SUCCESS);
    rig.advance (0);
    auto controls = rig.sentOf (DDP_OP_CONMON_CONTROL);
    ASSERT_EQ (controls.size(), 3u);
    EXPECT_EQ (conmon_client_domain_num_pending (rig.domain), 0u);

    for (const auto& c : controls)
    {
        EXPECT_EQ (c.node, 0x0A000009u);
        const KitBytes carried = domainTestCarried (c);
        ASSERT_EQ (carried.size(), 32u);
        EXPECT_EQ (ddp_get_u16 (carried.data() + 2), 32) << "head's total size";
        EXPECT_EQ (std::memcmp (carried.data() + 16, "Audinate", 8), 0);
        EXPECT_EQ (ddp_get_u16 (carried.data() + 26), 193) << "the query type in the body";
    }

    // A message to the known device goes at once, head and body in two parts
    // that read back as one message.
    const size_t before = rig.sent.size();
    ASSERT_EQ (domainTestQuery (rig, "Amp-1", nullptr, nullptr, 97), AUD_SUCCESS);
    ASSERT_EQ (rig.sent.size(), before + 1);
    const KitBytes direct = domainTestCarried (rig.sent.back());
    ASSERT_EQ (direct.size(), 32u);
    EXPECT_EQ (ddp_get_u16 (direct.data() + 26), 97);

    // The manager's responses: the request of the first message succeeds, the
    // second is refused by policy (status 6); the third asked for no result.
    MessageBuilder ok = rig.fromManager (DDP_OP_CONMON_CONTROL, 0, controls[0].requestId, true, 0);
    MessageBuilder refused = rig.fromManager (DDP_OP_CONMON_CONTROL, 0, controls[1].requestId, true, 6);
    MessageBuilder none = rig.fromManager (DDP_OP_CONMON_CONTROL, 0, controls[2].requestId, true, 0);
    EXPECT_EQ (rig.deliver (ok.packet()), AUD_SUCCESS);
    EXPECT_EQ (rig.deliver (refused.packet()), AUD_SUCCESS);
    EXPECT_EQ (rig.deliver (none.packet()), AUD_SUCCESS);
    ASSERT_EQ (rig.results.size(), 2u);
    EXPECT_EQ (rig.results[0].second, AUD_SUCCESS);
    EXPECT_EQ (rig.results[1].second, AUD_ERR_POLICY);
}

TEST (ConmonClientDomain, UnresolvedDevicesFailAtTheirDeadlinesAndRefusedLookupsWithTheirStatus)
{
    DomainTestRig rig;
    conmon_client_request_id_t id = nullptr;
    const aud_utime zero { 0, 0 }, five { 5, 0 };
    ASSERT_EQ (domainTestQuery (rig, "Stage-Box", &id, &zero), AUD_SUCCESS);
    ASSERT_EQ (domainTestQuery (rig, "Stage-Box", &id, &five), AUD_SUCCESS);
    rig.advance (1900);
    EXPECT_TRUE (rig.results.empty());
    rig.advance (200);
    ASSERT_EQ (rig.results.size(), 1u) << "a time-out of 0 s waits 2 seconds";
    EXPECT_EQ (rig.results[0].second, AUD_ERR_NOTFOUND);
    rig.advance (2800);
    EXPECT_EQ (rig.results.size(), 1u);
    rig.advance (200);
    ASSERT_EQ (rig.results.size(), 2u) << "a time-out of 5 s waits 5 seconds";
    EXPECT_EQ (rig.results[1].second, AUD_ERR_NOTFOUND);

    // The manager refuses the lookup of another device with status 4.
    ASSERT_EQ (domainTestQuery (rig, "Desk", &id), AUD_SUCCESS);
    const auto registers = rig.sentOf (DDP_OP_REGISTER_LOOKUP);
    MessageBuilder refusal = rig.fromManager (DDP_OP_REGISTER_LOOKUP, 0, registers.back().requestId, true, 4);
    EXPECT_EQ (rig.deliver (refusal.packet()), AUD_SUCCESS);
    ASSERT_EQ (rig.results.size(), 3u);
    EXPECT_EQ (rig.results[2].second, AUD_ERR_SYSTEM);
    EXPECT_EQ (conmon_client_domain_num_lookups (rig.domain), 1u) << "only Stage-Box's lookup stands";

    // A domain change fails what waits with NOTFOUND.
    ASSERT_EQ (domainTestQuery (rig, "Desk", &id), AUD_SUCCESS);
    conmon_client_domain_on_domain_changing (rig.domain);
    ASSERT_EQ (rig.results.size(), 4u);
    EXPECT_EQ (rig.results[3].second, AUD_ERR_NOTFOUND);
    EXPECT_EQ (conmon_client_domain_num_lookups (rig.domain), 0u);

    // A lookup whose request cannot be sent is refused at once and leaves
    // nothing behind: a late update for its key changes nothing.
    rig.sendResult = AUD_ERR_INVALIDSTATE;
    EXPECT_EQ (domainTestQuery (rig, "Amp-2", &id), AUD_ERR_INVALIDSTATE);
    EXPECT_EQ (conmon_client_domain_num_lookups (rig.domain), 0u);
    rig.sendResult = AUD_SUCCESS;
    const std::uint32_t lostKey = domainTestKey (rig.sentOf (DDP_OP_REGISTER_LOOKUP).back());
    EXPECT_EQ (rig.deliver (rig.lookupUpdate (lostKey, "Amp-2", 0x0A000002)), AUD_SUCCESS);
    rig.advance (0);
    EXPECT_TRUE (rig.sentOf (DDP_OP_CONMON_CONTROL).empty());
}

TEST (ConmonClientDomain, RegistrationsSubscriptionsAndWhatTheManagerSends)
{
    DomainTestRig rig;
    std::vector<std::string> heard;
    conmon_client_set_context (rig.client, &rig);

    // Vendor broadcast without a group: refused, nothing sent.
    const size_t before = rig.sent.size();
    EXPECT_EQ (conmon_client_domain_register_monitoring_messages (rig.domain, domainTestResult, nullptr,
                                                                 CONMON_CHANNEL_TYPE_VENDOR_BROADCAST, 1, 0, 1),
               AUD_ERR_NOTSUPPORTED);
    EXPECT_EQ (rig.sent.size(), before);

    // A remote status registration goes to the manager: flag, type, selector, domain.
    static std::vector<std::string>* heardOf = nullptr;
    heardOf = &heard;
    ASSERT_EQ (conmon_client_register_monitoring_messages (rig.client, domainTestResult, nullptr, CONMON_CHANNEL_TYPE_STATUS,
                                                          CONMON_HANDLER_REMOTE,
        [] (conmon_client* c, conmon_channel_type, std::uint16_t, const conmon_message_head* head, const conmon_message_body_t*)
        {
            conmon_instance_id sender;
            conmon_message_head_get_instance_id (head, &sender);
            const char* name = conmon_client_device_name_for_instance_id (c, &sender);
            heardOf->push_back ((name != nullptr ? name : "?") + std::string (" ") + std::to_string (conmon_message_head_get_seqnum (head)));
        }), AUD_SUCCESS);
    const auto registrations = rig.sentOf (DDP_OP_CONMON_REGISTER_MONITORING);
    ASSERT_EQ (registrations.size(), 1u);
    EXPECT_EQ (kitHex (registrations[0].message.data() + registrations[0].payloadAt, 10), "00 01 00 02 00 01 00 00 42 00");
    MessageBuilder registered = rig.fromManager (DDP_OP_CONMON_REGISTER_MONITORING, 0, registrations[0].requestId, true, 0);
    EXPECT_EQ (rig.deliver (registered.packet()), AUD_SUCCESS);
    ASSERT_EQ (rig.results.size(), 1u);
    EXPECT_EQ (rig.results[0].second, AUD_SUCCESS);

    // A subscription carries the local end of the domain link.
    ASSERT_EQ (conmon_client_subscribe (rig.client, domainTestResult, nullptr, CONMON_CHANNEL_TYPE_KEEPALIVE, "Amp-1"), AUD_SUCCESS);
    const auto subscriptions = rig.sentOf (DDP_OP_CONMON_SUBSCRIBE);
    ASSERT_EQ (subscriptions.size(), 1u);
    EXPECT_EQ (kitHex (subscriptions[0].message.data() + subscriptions[0].payloadAt + 28, 4), "0A 00 00 05");

    // Monitoring events from the manager reach the remote callback with the
    // sender's name; one whose head disagrees with its length does not.
    const auto monitoring = [&rig] (std::uint16_t seqnum, std::uint16_t claimed) {
        MessageBuilder b = rig.fromManager (DDP_OP_CONMON_MONITORING, 8, 0, true);
        KitBytes conmon (32, 0);
        ddp_put_u16 (conmon.data() + 2, claimed);
        ddp_put_u16 (conmon.data() + 4, seqnum);
        conmon[15] = 7;
        std::memcpy (conmon.data() + 16, "Audinate", 8);
        b.put16 (b.payload(), 32);
        b.put16 (b.payload() + 2, b.data (conmon));
        b.put16 (b.payload() + 4, CONMON_CHANNEL_TYPE_STATUS);
        b.put16 (b.payload() + 6, b.string ("Amp-1"));
        return b.packet();
    };
    EXPECT_EQ (rig.deliver (monitoring (11, 32)), AUD_SUCCESS);
    EXPECT_EQ (rig.deliver (monitoring (12, 40)), AUD_SUCCESS);
    EXPECT_EQ (heard, (std::vector<std::string> { "Amp-1 11" }));

    // The manager's subscription status: stored in its slot, told to the
    // application, answered with an empty response.
    int changes = 0;
    static int* changesOf = nullptr;
    changesOf = &changes;
    conmon_client_set_subscriptions_changed_callback (rig.client, [] (conmon_client*, std::uint32_t count, const conmon_client_subscription* const* list)
    {
        *changesOf += (int) count;
        EXPECT_STREQ (conmon_client_subscription_get_device_name (list[0]), "Amp-1");
        EXPECT_EQ (conmon_client_subscription_get_rxstatus (list[0]), 16);
    });
    MessageBuilder status = rig.fromManager (DDP_OP_CONMON_SUBSCRIPTION_STATUS, 48, 0x0077, false);
    {
        std::uint8_t* p = status.payload();
        ddp_put_u16 (p, 5);
        ddp_put_u16 (p + 2, CONMON_CHANNEL_TYPE_KEEPALIVE);
        ddp_put_u16 (p + 6, status.string ("Amp-1"));
        ddp_put_u16 (p + 24, 16);
        p[35] = 9;
    }
    EXPECT_EQ (rig.deliver (status.packet()), AUD_SUCCESS);
    EXPECT_EQ (changes, 1);
    const conmon_client_subscription* slot = conmon_client_get_subscription (rig.client, CONMON_CHANNEL_TYPE_KEEPALIVE, "amp-1");
    ASSERT_NE (slot, nullptr);
    EXPECT_EQ (conmon_client_subscription_get_rxstatus (slot), 16);
    const auto answers = rig.sentOf (DDP_OP_CONMON_SUBSCRIPTION_STATUS);
    ASSERT_EQ (answers.size(), 1u);
    EXPECT_EQ (answers[0].requestId, 0x0077);
    EXPECT_EQ (rig.deliver (status.packet()), AUD_SUCCESS);
    EXPECT_EQ (changes, 1) << "the same status again changes nothing";
}

TEST (ConmonClientDomain, RequestIdsStartAtOneAndSkipZero)
{
    DomainTestRig rig;
    EXPECT_EQ (conmon_client_domain_next_request_id (rig.domain), 1);

    for (int i = 2; i < 65535; ++i)
        conmon_client_domain_next_request_id (rig.domain);

    EXPECT_EQ (conmon_client_domain_next_request_id (rig.domain), 65535);
    EXPECT_EQ (conmon_client_domain_next_request_id (rig.domain), 1);
}

TEST (ConmonClientDomain, TheDomainIsAnnouncedAndALostManagerEndsTheLookups)
{
    DomainTestRig rig;
    conmon_client_domain_on_domain_changed (rig.domain);
    const auto announced = rig.sentOf (DDP_OP_CONMON_SET_DOMAIN);
    ASSERT_EQ (announced.size(), 1u);
    EXPECT_EQ (kitHex (announced[0].message.data() + announced[0].payloadAt, 2), "42 00");
    MessageBuilder answered = rig.fromManager (DDP_OP_CONMON_SET_DOMAIN, 0, announced[0].requestId, true, 0);
    EXPECT_EQ (rig.deliver (answered.packet()), AUD_SUCCESS);
    EXPECT_TRUE (rig.results.empty()) << "the answer to the domain is no request's";

    // The manager goes away: waiting messages fail, lookups end and are deregistered.
    conmon_client_request_id_t id = nullptr;
    ASSERT_EQ (domainTestQuery (rig, "Amp-1", &id), AUD_SUCCESS);
    ASSERT_EQ (domainTestQuery (rig, "Amp-2", &id), AUD_SUCCESS);
    conmon_client_domain_on_ddm_connection (rig.domain, 0);
    ASSERT_EQ (rig.results.size(), 2u);
    EXPECT_EQ (rig.results[0].second, AUD_ERR_NOTFOUND);
    EXPECT_EQ (rig.results[1].second, AUD_ERR_NOTFOUND);
    EXPECT_EQ (conmon_client_domain_num_lookups (rig.domain), 0u);
    EXPECT_EQ (rig.sentOf (DDP_OP_DEREGISTER_LOOKUP).size(), 2u);
}
