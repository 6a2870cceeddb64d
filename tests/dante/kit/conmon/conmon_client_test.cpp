#include "../../DanteKitTestSupport.h"
#include "../../DanteLocalProcess.h"

#include <dante/kit/conmon/conmon_audinate.h>
#include <dante/kit/conmon/conmon_client.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
    /** One API object with one conmon client and what its callbacks saw. */
    struct ConmonClientRig
    {
        explicit ConmonClientRig (std::uint16_t port, const char* name = "Kavrel Console", std::uint16_t meteringPort = 0)
        {
            EXPECT_EQ (dapi_new (&api), AUD_SUCCESS);
            auto* config = conmon_client_config_new (name);
            conmon_client_config_set_server_port (config, port);

            if (meteringPort != 0)
            {
                config->channel_mask |= 1u << CONMON_CHANNEL_TYPE_METERING;
                config->metering_port = meteringPort;
            }

            EXPECT_EQ (conmon_client_new_dapi (api, config, &client), AUD_SUCCESS);
            conmon_client_config_delete (config);
            conmon_client_set_context (client, this);
            conmon_client_set_subscriptions_changed_callback (client, subscriptionsChanged);
        }

        ~ConmonClientRig()
        {
            conmon_client_delete (client);
            dapi_delete (api);
        }

        static ConmonClientRig& of (conmon_client* c) { return *static_cast<ConmonClientRig*> (conmon_client_get_context (c)); }

        static void result (conmon_client* c, conmon_client_request_id_t id, aud_error_t r)
        {
            of (c).results.push_back ({ id, r });
        }

        static void monitoring (conmon_client* c, conmon_channel_type type, std::uint16_t selector,
                                const conmon_message_head* head, const conmon_message_body_t* body)
        {
            auto& rig = of (c);
            const auto size = conmon_message_head_get_body_size (head);
            rig.messages.push_back ({ type, selector, conmon_audinate_message_get_type (body, size),
                                      conmon_message_head_get_seqnum (head) });
        }

        static void subscriptionsChanged (conmon_client* c, std::uint32_t count, const conmon_client_subscription* const* list)
        {
            for (std::uint32_t i = 0; i < count; ++i)
                of (c).changes.push_back (*list[i]);
        }

        bool connect()
        {
            results.clear();
            EXPECT_EQ (conmon_client_connect (client, result, nullptr), AUD_SUCCESS);
            return danteLocalPump (api, [this] { return ! results.empty(); }) && results.back().second == AUD_SUCCESS;
        }

        /** Waits for the result of the request just made. */
        aud_error_t await (conmon_client_request_id_t id)
        {
            danteLocalPump (api, [this, id] { for (auto& r : results) if (r.first == id) return true; return false; });

            for (auto& r : results)
                if (r.first == id)
                    return r.second;

            return AUD_ERR_TIMEDOUT;
        }

        struct Message { conmon_channel_type type; std::uint16_t selector; std::uint16_t bodyType; std::uint16_t seqnum; };

        dapi* api = nullptr;
        conmon_client* client = nullptr;
        std::vector<std::pair<conmon_client_request_id_t, aud_error_t>> results;
        std::vector<Message> messages;
        std::vector<conmon_client_subscription> changes;
    };

    /** A versions status from a device, as hex for the stand-in's control socket. */
    std::string statusMessageHex (std::uint16_t seqnum, std::uint8_t device)
    {
        char head[64];
        std::snprintf (head, sizeof (head), "FFFF0020%04X0007001DC1FFFE0100%02X", seqnum, device);
        return std::string (head) + "417564696E617465" + "0726006000000000";
    }
}

TEST (ConmonClient, ConnectsAndLearnsTheLocalDevice)
{
    DanteLocalProcess local ({ "--conmon-port", "0", "--config-port", "0", "--name", "Studio-PC" });
    ASSERT_TRUE (local.running());
    ConmonClientRig rig (local.conmonPort);

    EXPECT_EQ (conmon_client_get_dante_device_name (rig.client), nullptr) << "nothing before the connect response";
    ASSERT_TRUE (rig.connect());
    EXPECT_EQ (conmon_client_get_state (rig.client), CONMON_CLIENT_STATE_CONNECTED);
    EXPECT_STREQ (conmon_client_get_dante_device_name (rig.client), "Studio-PC");
    ASSERT_NE (conmon_client_get_instance_id (rig.client), nullptr);
    EXPECT_EQ (conmon_client_get_instance_id (rig.client)->process_id, 1);
    EXPECT_EQ (conmon_client_get_config_ipc_version (rig.client), 0x1503);
    EXPECT_EQ (conmon_client_connect (rig.client, ConmonClientRig::result, nullptr), AUD_ERR_INVALIDSTATE);
    EXPECT_EQ (conmon_client_set_request_limit (rig.client, 100), 10u) << "fixed after the first connect";

    conmon_client_disconnect (rig.client);
    EXPECT_EQ (conmon_client_get_dante_device_name (rig.client), nullptr);
}

TEST (ConmonClient, FallsBackToAnOlderServer)
{
    DanteLocalProcess local ({ "--conmon-port", "0", "--config-port", "0", "--server-version", "0x1300" });
    ASSERT_TRUE (local.running());
    ConmonClientRig rig (local.conmonPort);
    ASSERT_TRUE (rig.connect());
    EXPECT_EQ (conmon_client_get_config_ipc_version (rig.client), 0x1300);
    EXPECT_EQ (rig.results.size(), 1u) << "the renegotiation is not reported";
}

TEST (ConmonClient, MonitoringReachesTheRightDirection)
{
    DanteLocalProcess local ({ "--conmon-port", "0", "--config-port", "0" });
    ASSERT_TRUE (local.running());
    ConmonClientRig rig (local.conmonPort);
    ASSERT_TRUE (rig.connect());

    EXPECT_EQ (conmon_client_register_monitoring_messages (rig.client, ConmonClientRig::result, nullptr, 1, 1,
                                                           ConmonClientRig::monitoring), AUD_ERR_NOTINITIALISED)
        << "metering is not in the default mask";

    conmon_client_request_id_t remote = nullptr, localId = nullptr;
    ASSERT_EQ (conmon_client_register_monitoring_messages (rig.client, ConmonClientRig::result, &remote, 2, 1,
                                                           ConmonClientRig::monitoring), AUD_SUCCESS);
    ASSERT_EQ (conmon_client_register_monitoring_messages (rig.client, ConmonClientRig::result, &localId, 2, 0,
                                                           ConmonClientRig::monitoring), AUD_SUCCESS);
    EXPECT_EQ (rig.await (remote), AUD_SUCCESS);
    EXPECT_EQ (rig.await (localId), AUD_SUCCESS);

    local.command ("message 2 1 Stage-Box " + statusMessageHex (7, 1));
    local.command ("message 2 0 - " + statusMessageHex (8, 2));
    ASSERT_TRUE (danteLocalPump (rig.api, [&] { return rig.messages.size() >= 2; }));
    EXPECT_EQ (rig.messages[0].selector, 1) << "0x0511 from a remote device";
    EXPECT_EQ (rig.messages[0].bodyType, 0x0060);
    EXPECT_EQ (rig.messages[0].seqnum, 7);
    EXPECT_EQ (rig.messages[1].selector, 0) << "0x0510 from the local device";

    // A control message to a device the server knows, and to one it does not.
    conmon_message_body_t body {};
    conmon_audinate_init_query_message (&body, CONMON_AUDINATE_MESSAGE_TYPE_VERSIONS_STATUS, 1000000);
    const aud_utime timeout { 1, 3000000 };
    conmon_client_request_id_t known = nullptr, unknown = nullptr;
    ASSERT_EQ (conmon_client_send_control_message (rig.client, ConmonClientRig::result, &known, "Stage-Box", 0xFFFF,
                                                   CONMON_VENDOR_ID_AUDINATE, &body, 8, &timeout), AUD_SUCCESS);
    ASSERT_EQ (conmon_client_send_control_message (rig.client, ConmonClientRig::result, &unknown, "Nobody", 0xFFFF,
                                                   CONMON_VENDOR_ID_AUDINATE, &body, 8, &timeout), AUD_SUCCESS);
    EXPECT_EQ (rig.await (known), AUD_SUCCESS);
    EXPECT_EQ (rig.await (unknown), AUD_ERR_NOTFOUND);
    EXPECT_EQ (conmon_client_send_control_message (rig.client, nullptr, nullptr, "Stage-Box", 0xFFFF, CONMON_VENDOR_ID_AUDINATE,
                                                   &body, 7, nullptr), AUD_ERR_MSGSIZE);
    EXPECT_EQ (conmon_client_send_control_message (rig.client, nullptr, nullptr, "Stage-Box", 0xFFFF, CONMON_VENDOR_ID_AUDINATE,
                                                   &body, 1449, nullptr), AUD_ERR_TRUNCATED);
}

TEST (ConmonClient, SubscriptionsReportTheirStatus)
{
    DanteLocalProcess local ({ "--conmon-port", "0", "--config-port", "0" });
    ASSERT_TRUE (local.running());
    ConmonClientRig rig (local.conmonPort);
    ASSERT_TRUE (rig.connect());

    conmon_client_request_id_t device = nullptr, global = nullptr;
    ASSERT_EQ (conmon_client_subscribe (rig.client, ConmonClientRig::result, &device, 2, "Stage-Box"), AUD_SUCCESS);
    ASSERT_EQ (conmon_client_subscribe_global (rig.client, ConmonClientRig::result, &global, 6), AUD_SUCCESS);
    EXPECT_EQ (rig.await (device), AUD_SUCCESS);
    EXPECT_EQ (rig.await (global), AUD_SUCCESS);
    ASSERT_EQ (rig.changes.size(), 1u) << "the subscribe response holds the device's record";
    EXPECT_STREQ (rig.changes[0].device_name, "Stage-Box");
    ASSERT_NE (conmon_client_get_subscription (rig.client, 2, "stage-box"), nullptr);

    local.command ("subscription 6 Amp-4 9");
    ASSERT_TRUE (danteLocalPump (rig.api, [&] { return rig.changes.size() >= 2; }));
    EXPECT_EQ (rig.changes[1].channel_type, 6);
    EXPECT_STREQ (rig.changes[1].device_name, "Amp-4");
    EXPECT_EQ (rig.changes[1].rxstatus, 9);

    local.command ("subscription 6 Amp-4 9");
    danteLocalPump (rig.api, [] { return false; }, 0.3);
    EXPECT_EQ (rig.changes.size(), 2u) << "an unchanged record is not reported again";

    conmon_client_request_id_t gone = nullptr;
    conmon_client_unsubscribe (rig.client, ConmonClientRig::result, &gone, 2, "Stage-Box");
    EXPECT_EQ (conmon_client_get_subscription (rig.client, 2, "Stage-Box"), nullptr);
    EXPECT_EQ (rig.await (gone), AUD_SUCCESS);
}

TEST (ConmonClient, RefusalIsReportedOnceAndTheClientComesBack)
{
    DanteLocalProcess other ({ "--conmon-port", "0", "--config-port", "0" });
    ASSERT_TRUE (other.running());
    ConmonClientRig neighbour (other.conmonPort);
    ASSERT_TRUE (neighbour.connect());

    const std::uint16_t port = danteLocalFreePort();
    ConmonClientRig rig (port);
    ASSERT_EQ (conmon_client_connect (rig.client, ConmonClientRig::result, nullptr), AUD_SUCCESS);
    danteLocalPump (rig.api, [] { return false; }, 2.5);
    ASSERT_EQ (rig.results.size(), 1u) << "one report, however often the retry is refused";
    EXPECT_EQ (rig.results[0].second, AUD_ERR_CONNREFUSED);

    danteLocalPump (neighbour.api, [] { return false; }, 0.1);
    EXPECT_EQ (conmon_client_get_state (neighbour.client), CONMON_CLIENT_STATE_CONNECTED) << "other clients keep running";

    DanteLocalProcess local ({ "--conmon-port", std::to_string (port), "--config-port", "0" });
    ASSERT_TRUE (local.running());
    ASSERT_TRUE (danteLocalPump (rig.api, [&] { return rig.results.size() >= 2; }, 8.0));
    EXPECT_EQ (rig.results[1].second, AUD_SUCCESS);
    EXPECT_EQ (conmon_client_get_state (rig.client), CONMON_CLIENT_STATE_CONNECTED);
}

TEST (ConmonClient, MeteringComesOnItsOwnSocketWhenTheMaskAsks)
{
    DanteLocalProcess local ({ "--conmon-port", "0", "--config-port", "0" });
    ASSERT_TRUE (local.running());
    const std::uint16_t meteringPort = danteLocalFreePort();
    ConmonClientRig rig (local.conmonPort, "Kavrel Console", meteringPort);
    ASSERT_TRUE (rig.connect());

    conmon_client_request_id_t id = nullptr;
    ASSERT_EQ (conmon_client_register_monitoring_messages (rig.client, ConmonClientRig::result, &id, 1, 1,
                                                           ConmonClientRig::monitoring), AUD_SUCCESS);
    EXPECT_EQ (rig.await (id), AUD_SUCCESS);

    const auto bytes = kitBytes (statusMessageHex (31, 4));
    const int sender = socket (AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons (meteringPort);
    to.sin_addr.s_addr = htonl (INADDR_LOOPBACK);

    for (int copy = 0; copy < 2; ++copy)
        sendto (sender, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*> (&to), sizeof (to));

    close (sender);
    ASSERT_TRUE (danteLocalPump (rig.api, [&] { return ! rig.messages.empty(); }));
    danteLocalPump (rig.api, [] { return false; }, 0.2);
    ASSERT_EQ (rig.messages.size(), 1u) << "the second copy is a duplicate";
    EXPECT_EQ (rig.messages[0].type, 1);
    EXPECT_EQ (rig.messages[0].selector, 1);
    EXPECT_EQ (rig.messages[0].seqnum, 31);
}
