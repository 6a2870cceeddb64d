#include "../../DanteKitTestSupport.h"
#include "../../DanteLocalProcess.h"

#include <dante/kit/dgcp/cmm_client.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    struct CmmClientRig
    {
        explicit CmmClientRig (std::uint16_t port)
        {
            EXPECT_EQ (dapi_new (&api), AUD_SUCCESS);
            client = cmm_client_new_dapi (api);
            EXPECT_NE (client, nullptr);
            cmm_client_set_port (client, port);
            EXPECT_EQ (cmm_client_init (client, "Conmon Manager Client"), AUD_SUCCESS);
            cmm_client_set_context (client, this);
            cmm_client_set_event_cb (client, event);
        }

        ~CmmClientRig()
        {
            cmm_client_delete (client);
            dapi_delete (api);
        }

        static void event (cmm_client* c, const cmm_client_event_info_t* info)
        {
            static_cast<CmmClientRig*> (cmm_client_get_context (c))->events.push_back (*info);
        }

        std::uint32_t allFlags() const
        {
            std::uint32_t flags = 0;

            for (const auto& e : events)
                flags |= e.flags;

            return flags;
        }

        dapi* api = nullptr;
        cmm_client* client = nullptr;
        std::vector<cmm_client_event_info_t> events;
    };

    dgcp2_message cmmTestMessage()
    {
        dgcp2_message m {};
        dgcp2_message_prepare (&m, DGCP2_HEAD_KIND_INSTANCE);
        dgcp2_message_init_request (&m, CMM_PROTOCOL_VERSION, CMM_OPCODE_STATE);
        return m;
    }

    cmm_interface cmmTestInterface (const char* name, std::uint8_t last)
    {
        cmm_interface iface {};

        for (std::size_t i = 0; name[i] != 0; ++i)
            iface.name[i] = (unsigned char) name[i];

        const std::uint8_t mac[6] = { 0x02, 0, 0, 0, 0, last };
        std::memcpy (iface.mac, mac, 6);
        return iface;
    }
}

TEST (CmmClient, CodecsRoundTripAndHoldTheLimits)
{
    cmm_system_options options {};
    auto m = cmmTestMessage();
    options.num_interfaces = 16;

    for (std::uint8_t i = 0; i < 16; ++i)
        options.interfaces[i] = cmmTestInterface ("eth", i);

    // Twenty interfaces on the wire: the copy keeps sixteen.
    cmm_interface twenty[20];

    for (std::uint8_t i = 0; i < 20; ++i)
        twenty[i] = cmmTestInterface ("en", i);

    dgcp2_array16 root {};
    ASSERT_EQ (dgcp2_heap_alloc_array16 (&m, 1, &root), AUD_SUCCESS);
    std::uint16_t list = 0;
    ASSERT_EQ (cmmp_write_interfaces (&m, 20, twenty, &list), AUD_SUCCESS);
    dgcp2_array16_set (&root, 0, list);
    cmm_system_options read {};
    ASSERT_EQ (cmmp_read_options (&m, &read), AUD_SUCCESS);
    EXPECT_EQ (read.num_interfaces, 16);
    EXPECT_EQ (read.interfaces[15].mac[5], 15);
    EXPECT_EQ (read.interfaces[0].name[1], (std::uint32_t) 'n');

    cmm_system_state state {};
    state.system_status = CMM_SYSTEM_STATUS_READY;
    std::strcpy (state.dante_device_name, "Studio-PC");
    state.current.num_interfaces = 1;
    state.current.interfaces[0] = twenty[3];
    state.num_processes = 1;
    std::strcpy (state.processes[0].name, "Conmon Manager Client");
    state.processes[0].process_id = 4242;
    state.processes[0].flag = 1;
    auto s = cmmTestMessage();
    ASSERT_EQ (cmmp_write_state (&s, &state), AUD_SUCCESS);
    cmm_system_state back {};
    ASSERT_EQ (cmmp_read_state (&s, &back), AUD_SUCCESS);
    EXPECT_EQ (std::memcmp (&back, &state, sizeof (state)), 0);
    ASSERT_NE (cmm_state_get_current_config (&back), nullptr);
    back.system_status = CMM_SYSTEM_STATUS_UNKNOWN;
    EXPECT_EQ (cmm_state_get_current_config (&back), nullptr);

    // A state whose root array holds four elements.
    auto four = cmmTestMessage();
    dgcp2_array16 short4 {};
    ASSERT_EQ (dgcp2_heap_alloc_array16 (&four, 4, &short4), AUD_SUCCESS);
    EXPECT_EQ (cmmp_read_state (&four, &back), AUD_ERR_NODATA);

    cmm_config config {};
    EXPECT_EQ (cmm_config_add_interface (&config, &read, twenty[0].mac), AUD_SUCCESS);
    const std::uint8_t absent[6] = { 9, 9, 9, 9, 9, 9 };
    EXPECT_EQ (cmm_config_add_interface (&config, &read, absent), AUD_ERR_INVALIDDATA);
    EXPECT_EQ (cmm_config_add_null_interface (&config), AUD_SUCCESS);
    EXPECT_EQ (cmm_config_add_null_interface (&config), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (cmm_config_add_interface (&config, &read, twenty[0].mac), AUD_ERR_INVALIDPARAMETER);
    const std::uint32_t name[] = { 'e', 'n', 0 };
    EXPECT_EQ (cmm_options_interface_with_name (&read, name), &read.interfaces[0]);

    EXPECT_STREQ (cmmp_status_to_string (258), "Invalid State");
    EXPECT_EQ (cmmp_status_to_error (259), AUD_ERR_SYSTEM);
    EXPECT_EQ (cmmp_status_to_error (0x81), AUD_ERR_NOTCONN);
}

TEST (CmmClient, ConnectsReadsOptionsAndState)
{
    DanteLocalProcess local ({ "--conmon-port", "0", "--config-port", "0", "--name", "Studio-PC" });
    ASSERT_TRUE (local.running());
    CmmClientRig rig (local.configPort);

    cmm_system_config early { CMM_SYSTEM_CONFIG_FLAG_LOCK, nullptr, 0 };
    EXPECT_EQ (cmm_client_set_system_config (rig.client, &early), AUD_ERR_INVALIDSTATE) << "before the connect";

    ASSERT_EQ (cmm_client_connect (rig.client), AUD_SUCCESS);
    EXPECT_EQ (cmm_client_connect (rig.client), AUD_ERR_INVALIDSTATE) << "one request at a time";
    ASSERT_TRUE (danteLocalPump (rig.api, [&] {
        return cmm_client_get_system_options (rig.client) != nullptr && cmm_client_get_system_state (rig.client) != nullptr;
    }));
    EXPECT_EQ (cmm_client_get_connection_state (rig.client), 2u);
    EXPECT_EQ (cmm_info_max_dante_networks (cmm_client_get_system_info (rig.client)), 2);
    const auto* state = cmm_client_get_system_state (rig.client);
    EXPECT_STREQ (state->dante_device_name, "Studio-PC");
    EXPECT_NE (rig.allFlags() & (CMM_CLIENT_EVENT_CONNECTION | CMM_CLIENT_EVENT_OPTIONS | CMM_CLIENT_EVENT_STATE), 0u);
    EXPECT_NE (rig.allFlags() & CMM_CLIENT_EVENT_OWN_PROCESS_FLAG, 0u) << "the service lists this process";

    const auto* options = cmm_client_get_system_options (rig.client);
    ASSERT_GT (cmm_options_num_interfaces (options), 0);
    auto* scratch = cmm_client_get_temp_config (rig.client);
    cmm_config_reset (scratch);
    const auto* last = cmm_options_interface_at_index (options, (std::uint16_t) (options->num_interfaces - 1));
    ASSERT_EQ (cmm_config_add_interface (scratch, options, cmm_interface_get_mac_address (last)), AUD_SUCCESS);
    cmm_config_add_null_interface (scratch);
    rig.events.clear();
    const cmm_system_config wanted { CMM_SYSTEM_CONFIG_FLAG_CONFIG, scratch, 0 };
    ASSERT_EQ (cmm_client_set_system_config (rig.client, &wanted), AUD_SUCCESS);
    ASSERT_TRUE (danteLocalPump (rig.api, [&] { return (rig.allFlags() & CMM_CLIENT_EVENT_REQUEST_DONE) != 0; }));
    EXPECT_EQ (rig.events.back().error, AUD_SUCCESS);
    const auto* current = cmm_state_get_current_config (cmm_client_get_system_state (rig.client));
    ASSERT_NE (current, nullptr);
    ASSERT_EQ (cmm_config_num_interfaces (current), 2);
    EXPECT_EQ (std::memcmp (cmm_interface_get_mac_address (cmm_config_interface_at_index (current, 0)), last->mac, 6), 0);
}

TEST (CmmClient, SilenceIsALossAfterThirtyOneSeconds)
{
    FakeKitClock clock;
    DanteLocalProcess local ({ "--conmon-port", "0", "--config-port", "0" });
    ASSERT_TRUE (local.running());
    CmmClientRig rig (local.configPort);
    ASSERT_EQ (cmm_client_connect (rig.client), AUD_SUCCESS);
    ASSERT_TRUE (danteLocalPump (rig.api, [&] { return cmm_client_get_system_state (rig.client) != nullptr; }));

    local.command ("silent 1");
    danteLocalPump (rig.api, [] { return false; }, 0.2);
    rig.events.clear();
    clock.advanceMicroseconds (30 * 1000000LL);
    danteLocalPump (rig.api, [] { return false; }, 0.2);
    EXPECT_EQ (cmm_client_get_connection_state (rig.client), 2u) << "30 s of silence are not yet a loss";

    clock.advanceMicroseconds (2 * 1000000LL);
    ASSERT_TRUE (danteLocalPump (rig.api, [&] { return cmm_client_get_connection_state (rig.client) == 0; }));
    EXPECT_EQ (rig.allFlags() & (CMM_CLIENT_EVENT_CONNECTION | CMM_CLIENT_EVENT_OPTIONS | CMM_CLIENT_EVENT_STATE),
               CMM_CLIENT_EVENT_CONNECTION | CMM_CLIENT_EVENT_OPTIONS | CMM_CLIENT_EVENT_STATE);
    EXPECT_EQ (rig.events.back().error, AUD_ERR_TIMEDOUT);
    EXPECT_EQ (cmm_client_get_system_state (rig.client), nullptr);
}
