#include "../../DanteDnsSdFake.h"
#include "../../DanteKitTestSupport.h"
#include "../../DanteRoutingSim.h"
#include "../../DanteTxtRecord.h"

#include <dante/kit/common/dante_runtime.h>
#include <dante/kit/dapi/dapi.h>
#include <dante/kit/routing/dr_device.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <net/if.h>
#include <netinet/in.h>

namespace
{
    struct DrDeviceTestRecord
    {
        std::map<dr_request_id, aud_error_t> done;
        std::uint32_t changes = 0;
        int stateChanges = 0;
    };

    DrDeviceTestRecord* drDeviceTestRecord = nullptr;

    void drDeviceTestDone (dr_device*, dr_request_id request, aud_error_t result)
    {
        drDeviceTestRecord->done[request] = result;
    }

    void drDeviceTestChanged (dr_device*, std::uint32_t changes)
    {
        drDeviceTestRecord->changes |= changes;
        drDeviceTestRecord->stateChanges += (changes & DR_DEVICE_CHANGE_STATE) != 0 ? 1 : 0;
    }

    class DrDeviceTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            drDeviceTestRecord = &record;
            ASSERT_EQ (dapi_new (&api), AUD_SUCCESS);
            ASSERT_EQ (dr_devices_new_dapi (api, &devices), AUD_SUCCESS);
            ASSERT_EQ (dr_devices_set_request_limit (devices, 100), AUD_SUCCESS);
        }

        void TearDown() override
        {
            for (dr_device* d : opened)
                dr_device_close (d);

            pump (2);
            EXPECT_EQ (dr_devices_delete (devices), AUD_SUCCESS);
            dapi_delete (api);
            EXPECT_EQ (dns.openOperations(), 0) << "resolutions end with their devices";
            drDeviceTestRecord = nullptr;
        }

        void pump (int turns = 1, int waitMs = 0)
        {
            dante_runtime* runtime = dapi_get_runtime (api);

            for (int i = 0; i < turns; ++i)
            {
                dante_sockets sockets;
                dante_sockets_clear (&sockets);
                dante_runtime_get_sockets_and_timeout (runtime, &sockets, nullptr);
                timeval wait { 0, waitMs * 1000 };
                select (sockets.count, &sockets.read_fds, &sockets.write_fds, nullptr, &wait);
                dante_runtime_process_with_sockets (runtime, &sockets);
            }
        }

        template <typename Condition>
        bool pumpUntil (Condition condition, int limitMs = 3000)
        {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (limitMs);

            while (! condition())
            {
                if (std::chrono::steady_clock::now() > end)
                    return false;

                pump (1, 5);
            }

            return true;
        }

        /** Waits for request's completion and returns its result (TIMEDOUT when none came). */
        aud_error_t finish (dr_request_id request, int limitMs = 3000)
        {
            if (request == nullptr)
                return AUD_SUCCESS;

            if (! pumpUntil ([&] { return record.done.count (request) != 0; }, limitMs))
                return AUD_ERR_TIMEDOUT;

            const aud_error_t result = record.done[request];
            record.done.erase (request);
            return result;
        }

        void publish (const std::string& name, const DanteRoutingSim& sim, const std::string& version = "2.7.41")
        {
            DanteDnsSdFake::Instance instance;
            instance.type = "_netaudio-arc._udp.";
            instance.name = name;
            instance.interfaceIndex = if_nametoindex ("lo");
            instance.port = sim.port();
            instance.txt = danteTxtRecord ({ "arcp_vers=" + version, "arcp_min=2.7.0", "router_vers=4.1.0" });
            dns.publish (instance);
        }

        dr_device* open (const std::string& name)
        {
            dr_device* device = nullptr;
            EXPECT_EQ (dr_device_open_remote (devices, name.c_str(), &device), AUD_SUCCESS);

            if (device == nullptr)
                return nullptr;

            opened.push_back (device);
            dr_device_set_changed_callback (device, drDeviceTestChanged);
            EXPECT_TRUE (pumpUntil ([&] { return dr_device_get_state (device) == DR_DEVICE_STATE_RESOLVED; }))
                << dr_device_state_to_string (dr_device_get_state (device));
            return device;
        }

        dr_device* openActive (const std::string& name)
        {
            dr_device* device = open (name);
            dr_request_id request = nullptr;

            if (device == nullptr || dr_device_query_capabilities (device, drDeviceTestDone, &request) != AUD_SUCCESS)
                return nullptr;

            EXPECT_EQ (finish (request), AUD_SUCCESS);
            EXPECT_EQ (dr_device_get_state (device), DR_DEVICE_STATE_ACTIVE);
            return device;
        }

        /** Reads every stale component until nothing is stale. */
        aud_error_t readAll (dr_device* device)
        {
            for (int pass = 0; pass < 4; ++pass)
                for (unsigned c = 0; c < DR_DEVICE_COMPONENT_COUNT; ++c)
                {
                    dr_request_id request = nullptr;
                    aud_error_t result = dr_device_update_component (device, drDeviceTestDone, &request, c);

                    if (result == AUD_SUCCESS)
                        result = finish (request);

                    if (result != AUD_SUCCESS)
                        return result;
                }

            return AUD_SUCCESS;
        }

        void removeClosed (dr_device* device)
        {
            opened.erase (std::remove (opened.begin(), opened.end(), device), opened.end());
        }

        DrDeviceTestRecord record;
        DanteDnsSdFake dns;
        dapi* api = nullptr;
        dr_devices* devices = nullptr;
        std::vector<dr_device*> opened;
    };
}

//==============================================================================
TEST_F (DrDeviceTest, RequestSlotsAndSequenceNumbers)
{
    std::vector<dr_request_id> slots;

    for (int i = 0; i < 100; ++i)
    {
        dr_request_id request = nullptr;
        ASSERT_EQ (dr_devices_allocate_request (devices, nullptr, drDeviceTestDone, &request), AUD_SUCCESS);
        slots.push_back (request);
    }

    dr_request_id extra = nullptr;
    EXPECT_EQ (dr_devices_allocate_request (devices, nullptr, drDeviceTestDone, &extra), AUD_ERR_NOBUFS);
    EXPECT_EQ (dr_devices_set_request_limit (devices, 50), AUD_ERR_INVALIDSTATE) << "the old table stays";

    for (auto* slot : slots)
        dr_devices_cancel_request (devices, slot);

    EXPECT_EQ (dr_devices_num_outstanding (devices), 0u);
    ASSERT_EQ (dr_devices_set_request_limit (devices, 16), AUD_SUCCESS);

    std::vector<dr_request_id> five;

    for (int i = 0; i < 5; ++i)
    {
        dr_request_id request = nullptr;
        ASSERT_EQ (dr_devices_allocate_request (devices, nullptr, drDeviceTestDone, &request), AUD_SUCCESS);
        five.push_back (request);
    }

    ASSERT_EQ (dr_devices_complete_request (devices, five[1], AUD_ERR_TIMEDOUT), AUD_SUCCESS);
    EXPECT_EQ (record.done[five[1]], AUD_ERR_TIMEDOUT) << "the callback runs with the result";
    dr_request_id next = nullptr;
    ASSERT_EQ (dr_devices_allocate_request (devices, nullptr, drDeviceTestDone, &next), AUD_SUCCESS);
    EXPECT_NE (next, five[1]) << "the search goes on after the last slot taken";
    EXPECT_EQ (std::count (five.begin(), five.end(), next), 0);

    // One counter numbers every message, from 0, wrapping at 16 bits.
    dr_device_addresses* none = nullptr;
    dgcp_packet* packet = dr_devices_get_request_packet (devices, next);
    ASSERT_NE (packet, nullptr);
    dgcp_init (packet->message, 0x2729, 0xAAAA, 0);
    EXPECT_EQ (dr_devices_send_message (devices, next, packet, none), AUD_ERR_INVALIDSTATE);
    EXPECT_EQ (dgcp_seqnum (packet->message), 0);

    for (int i = 1; i < 0x10000; ++i)
        dr_devices_send_message (devices, nullptr, packet, none);

    dr_devices_send_message (devices, next, packet, none);
    EXPECT_EQ (dgcp_seqnum (packet->message), 0) << "wrapped from 0xFFFF";

    EXPECT_EQ (dr_devices_cancel_request (devices, nullptr), AUD_ERR_INVALIDPARAMETER);
    char text[AUD_ERROR_MESSAGE_SIZE];
    EXPECT_STREQ (dr_error_message (0x152, text), "label error: the label exists on another channel");
    EXPECT_STREQ (dr_error_message (0x140, text), "capabilities changed");
    EXPECT_STRNE (dr_error_message (AUD_ERR_NOTFOUND, text), "");
    EXPECT_STREQ (dr_device_state_to_string (9), "UNKNOWN");
    EXPECT_EQ (dr_device_get_state (nullptr), DR_DEVICE_STATE_ERROR);
}

TEST_F (DrDeviceTest, OpensByNameAndReadsEverythingAsTheProfileSays)
{
    for (const int split : { 0, 3 })
    {
        SCOPED_TRACE (split);
        const std::string name = "stagebox-" + std::to_string (split);
        DanteRoutingSim sim (name, 16);
        sim.with ([split] (XDevsimDanteRouter& r) { r.knobs.split = split; return 0; });
        publish (name, sim);

        dr_device* device = openActive (name);
        ASSERT_NE (device, nullptr);
        EXPECT_STREQ (dr_device_get_name (device), name.c_str());
        EXPECT_EQ (dr_device_get_request_version (device), 0x2729);
        ASSERT_EQ (readAll (device), AUD_SUCCESS);

        const auto profile = DanteRoutingSim::profiles().at (0);
        std::uint16_t count = 0;
        dr_txchannel* const* tx = nullptr;
        dr_rxchannel* const* rx = nullptr;
        ASSERT_EQ (dr_device_get_txchannels (device, &count, &tx), AUD_SUCCESS);
        ASSERT_EQ (count, 16);
        EXPECT_STREQ (dr_txchannel_get_canonical_name (tx[0]), "01");
        EXPECT_STREQ (dr_txchannel_get_canonical_name (tx[15]), "16");
        EXPECT_TRUE (dr_txchannel_is_enabled (tx[3]));
        EXPECT_EQ (dr_txchannel_get_sample_rate (tx[3]), profile.rate);
        ASSERT_EQ (dr_device_get_rxchannels (device, &count, &rx), AUD_SUCCESS);
        ASSERT_EQ (count, 16);
        EXPECT_STREQ (dr_rxchannel_get_name (rx[8]), "Input 09");
        EXPECT_EQ (dr_rxchannel_get_subscription (rx[8]), nullptr);

        const dr_device_properties* props = dr_device_get_properties (device);
        EXPECT_EQ (props->p8205, profile.txLatencyNs);
        EXPECT_EQ (dr_device_get_rx_latency_min_us (device), profile.rxLatencyNs / 1000);
        EXPECT_EQ (dr_device_get_tx_fpp (device), profile.fpp);
        EXPECT_STREQ (props->p8021, profile.model.substr (0, 15).c_str());
        EXPECT_EQ (props->rx_port_first, 14336);
        EXPECT_EQ (dr_device_get_writable_properties (device), profile.writable);
        EXPECT_EQ (dr_device_max_txlabels (device), profile.maxLabels);

        ASSERT_EQ (dr_device_num_txflows (device), 1);
        dr_txflow_info flow {};
        ASSERT_TRUE (dr_device_txflow_at_index (device, 0, &flow));
        EXPECT_STREQ (flow.name, "tx-flow-1");
        EXPECT_EQ (flow.num_slots, profile.txSlots);
        EXPECT_EQ (dr_device_txflow_slot_channel (device, 0, 1), 2);
        EXPECT_EQ (dr_device_num_rxflows (device), 0);
        EXPECT_FALSE (dr_device_is_component_stale (device, DR_DEVICE_COMPONENT_RXCHANNELS));
    }
}

TEST_F (DrDeviceTest, ChangesReachTheDeviceAndReadBack)
{
    DanteRoutingSim sim ("desk", 8);
    sim.with ([] (XDevsimDanteRouter& r) { r.knobs.split = 2; return 0; });
    publish ("desk", sim);
    dr_device* device = openActive ("desk");
    ASSERT_NE (device, nullptr);
    ASSERT_EQ (readAll (device), AUD_SUCCESS);

    dr_rxchannel* rx3 = dr_device_rxchannel_with_id (device, 3);
    dr_txchannel* tx2 = dr_device_txchannel_with_id (device, 2);
    dr_request_id request = nullptr;

    // Subscribe, then read back.
    ASSERT_EQ (dr_rxchannel_subscribe (rx3, drDeviceTestDone, &request, "stagebox", "05"), AUD_SUCCESS);
    EXPECT_TRUE (dr_rxchannel_is_stale (rx3));
    EXPECT_TRUE (dr_device_is_component_stale (device, DR_DEVICE_COMPONENT_RXFLOWS));
    ASSERT_EQ (finish (request), AUD_SUCCESS);
    EXPECT_EQ (sim.with ([] (XDevsimDanteRouter& r) { return r.subscription (3); }), "05@stagebox");
    ASSERT_EQ (readAll (device), AUD_SUCCESS);
    EXPECT_STREQ (dr_rxchannel_get_subscription (rx3), "05@stagebox");
    EXPECT_EQ (dr_rxchannel_get_status (rx3), 9);
    ASSERT_EQ (dr_device_num_rxflows (device), 1);
    EXPECT_EQ (dr_device_rxflow_slot_channel (device, 0, 0, 0), 3);

    // Clear it.
    ASSERT_EQ (dr_rxchannel_subscribe (rx3, drDeviceTestDone, &request, nullptr, nullptr), AUD_SUCCESS);
    ASSERT_EQ (finish (request), AUD_SUCCESS);
    ASSERT_EQ (readAll (device), AUD_SUCCESS);
    EXPECT_EQ (dr_rxchannel_get_subscription (rx3), nullptr);
    EXPECT_EQ (dr_device_num_rxflows (device), 0);

    // Rename a receive channel, then restore its default name.
    ASSERT_EQ (dr_rxchannel_set_name (rx3, drDeviceTestDone, &request, "Vox"), AUD_SUCCESS);
    ASSERT_EQ (finish (request), AUD_SUCCESS);
    ASSERT_EQ (readAll (device), AUD_SUCCESS);
    EXPECT_STREQ (dr_rxchannel_get_name (rx3), "Vox");
    ASSERT_EQ (dr_rxchannel_set_name (rx3, drDeviceTestDone, &request, nullptr), AUD_SUCCESS);
    ASSERT_EQ (finish (request), AUD_SUCCESS);
    ASSERT_EQ (readAll (device), AUD_SUCCESS);
    EXPECT_STREQ (dr_rxchannel_get_name (rx3), "Input 03");

    // Mutes and enable.
    ASSERT_EQ (dr_rxchannel_set_muted (rx3, drDeviceTestDone, &request, true), AUD_SUCCESS);
    ASSERT_EQ (finish (request), AUD_SUCCESS);
    ASSERT_EQ (dr_txchannel_set_muted (tx2, drDeviceTestDone, &request, true), AUD_SUCCESS);
    ASSERT_EQ (finish (request), AUD_SUCCESS);
    ASSERT_EQ (dr_txchannel_set_enabled (tx2, drDeviceTestDone, &request, false), AUD_SUCCESS);
    ASSERT_EQ (finish (request), AUD_SUCCESS);
    ASSERT_EQ (readAll (device), AUD_SUCCESS);
    EXPECT_TRUE (dr_rxchannel_is_muted (rx3));
    EXPECT_TRUE (dr_txchannel_is_muted (tx2));
    EXPECT_FALSE (dr_txchannel_is_enabled (tx2));
    EXPECT_TRUE (sim.with ([] (XDevsimDanteRouter& r) { return r.rxMuted (3) && r.txMuted (2) && ! r.txEnabled (2); }));

    // Labels: add two, read back (the list answer comes in parts), move one, remove one.
    ASSERT_EQ (dr_txchannel_add_txlabel (tx2, drDeviceTestDone, &request, "Kick", 0), AUD_SUCCESS);
    ASSERT_EQ (finish (request), AUD_SUCCESS);
    dr_txchannel* tx5 = dr_device_txchannel_with_id (device, 5);
    ASSERT_EQ (dr_txchannel_add_txlabel (tx5, drDeviceTestDone, &request, "Snare", 0), AUD_SUCCESS);
    ASSERT_EQ (finish (request), AUD_SUCCESS);
    ASSERT_EQ (dr_txchannel_add_txlabel (tx5, drDeviceTestDone, &request, "Hat", 0), AUD_SUCCESS);
    ASSERT_EQ (finish (request), AUD_SUCCESS);
    dr_device_mark_component_stale (device, DR_DEVICE_COMPONENT_TXLABELS);
    ASSERT_EQ (readAll (device), AUD_SUCCESS);
    dr_txlabel_copy copies[4] {};
    std::uint16_t labelCount = 4;
    ASSERT_EQ (dr_txchannel_get_txlabels (tx5, &labelCount, copies), AUD_SUCCESS);
    ASSERT_EQ (labelCount, 2);
    EXPECT_STREQ (copies[0].label, "Snare");
    EXPECT_STREQ (copies[1].label, "Hat");
    EXPECT_EQ (dr_device_txchannel_with_name (device, "kick", DR_TXCHANNEL_MATCH_LABEL), tx2);

    EXPECT_EQ (dr_txchannel_add_txlabel (tx2, drDeviceTestDone, &request, "SNARE", 0), (aud_error_t) 0x152);
    EXPECT_EQ (dr_txchannel_add_txlabel (tx2, drDeviceTestDone, &request, "05", 0), (aud_error_t) 0x151);
    EXPECT_EQ (dr_txchannel_add_txlabel (tx2, drDeviceTestDone, &request, "02", 0), (aud_error_t) 0x150);
    EXPECT_EQ (dr_txchannel_remove_txlabel (tx2, drDeviceTestDone, &request, "Tom"), (aud_error_t) 0x153);
    EXPECT_EQ (dr_txchannel_remove_txlabel (tx2, drDeviceTestDone, &request, "Hat"), (aud_error_t) 0x152);
    EXPECT_EQ (dr_txchannel_add_txlabel (tx2, drDeviceTestDone, &request, "kick", 0), AUD_SUCCESS);
    EXPECT_EQ (request, nullptr) << "already this channel's: nothing to send";

    ASSERT_EQ (dr_txchannel_add_txlabel (tx2, drDeviceTestDone, &request, "Snare", DR_TXLABEL_MOVE), AUD_SUCCESS);
    ASSERT_EQ (finish (request), AUD_SUCCESS);
    ASSERT_EQ (dr_txchannel_remove_txlabel (tx5, drDeviceTestDone, &request, "Hat"), AUD_SUCCESS);
    ASSERT_EQ (finish (request), AUD_SUCCESS);
    ASSERT_EQ (readAll (device), AUD_SUCCESS);
    EXPECT_EQ (sim.with ([] (XDevsimDanteRouter& r) { return r.txLabels (2) + "/" + r.txLabels (5); }), "Kick,Snare/-");
    labelCount = 4;
    ASSERT_EQ (dr_txchannel_get_txlabels (tx2, &labelCount, copies), AUD_SUCCESS);
    EXPECT_EQ (labelCount, 2);
    labelCount = 4;
    ASSERT_EQ (dr_txchannel_get_txlabels (tx5, &labelCount, copies), AUD_SUCCESS);
    EXPECT_EQ (labelCount, 0);

    // Rename the device, then restore its default name.
    ASSERT_EQ (dr_device_set_name (device, drDeviceTestDone, &request, "desk-two"), AUD_SUCCESS);
    ASSERT_EQ (finish (request), AUD_SUCCESS);
    EXPECT_EQ (sim.with ([] (XDevsimDanteRouter& r) { return r.name(); }), "desk-two");
    ASSERT_EQ (dr_device_set_name (device, drDeviceTestDone, &request, nullptr), AUD_SUCCESS);
    ASSERT_EQ (finish (request), AUD_SUCCESS);
    EXPECT_EQ (sim.with ([] (XDevsimDanteRouter& r) { return r.name(); }), "desk");
    EXPECT_EQ (dr_device_set_name (device, drDeviceTestDone, &request, "bad.name"), AUD_ERR_INVALIDDATA);

    // A request the device refuses comes back with its status as the result.
    const std::string longName (32, 'n');
    ASSERT_EQ (dr_rxchannel_set_name (rx3, drDeviceTestDone, &request, longName.c_str()), AUD_SUCCESS);
    EXPECT_EQ (finish (request), AUD_ERR_INVALIDDATA);

    // Bad names are refused before anything is sent.
    const int before = sim.requests();
    const struct { const char* name; } bad[] = { { "a.b" }, { "a=b" }, { "a@b" }, { "" } };

    for (const auto& b : bad)
    {
        EXPECT_EQ (dr_rxchannel_set_name (rx3, drDeviceTestDone, &request, b.name), AUD_ERR_INVALIDPARAMETER) << b.name;
        EXPECT_EQ (dr_rxchannel_subscribe (rx3, drDeviceTestDone, &request, "dev", b.name[0] != 0 ? b.name : "x.y"),
                   AUD_ERR_INVALIDPARAMETER);
    }

    EXPECT_EQ (dr_rxchannel_set_name (rx3, drDeviceTestDone, &request, std::string (33, 'n').c_str()),
               AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (dr_rxchannel_subscribe (rx3, drDeviceTestDone, &request, "dev", std::string (33, 'c').c_str()),
               AUD_ERR_INVALIDPARAMETER);
    pump (3, 5);
    EXPECT_EQ (sim.requests(), before);
    EXPECT_EQ (dr_devices_num_outstanding (devices), 0u);
}

TEST_F (DrDeviceTest, AnAnswerFromAnotherPortPutsTheDeviceInError)
{
    DanteRoutingSim sim ("amp", 4);
    publish ("amp", sim);
    dr_device* device = openActive ("amp");
    ASSERT_NE (device, nullptr);

    sim.with ([] (XDevsimDanteRouter& r) { r.knobs.otherPort = true; return 0; });
    dr_request_id request = nullptr;
    ASSERT_EQ (dr_device_ping (device, drDeviceTestDone, &request), AUD_SUCCESS);
    EXPECT_EQ (finish (request), AUD_ERR_ADDRNOTAVAIL);
    EXPECT_EQ (dr_device_get_state (device), DR_DEVICE_STATE_ERROR);
    EXPECT_STREQ (dr_device_get_error_state_action (device), "Invalid source port in recved message");
    EXPECT_EQ (dr_device_get_error_state_error (device), AUD_ERR_INVALIDDATA);

    dr_device_close (device);
    removeClosed (device);
    sim.with ([] (XDevsimDanteRouter& r) { r.knobs.otherPort = false; return 0; });
    device = openActive ("amp");
    ASSERT_NE (device, nullptr);
    ASSERT_EQ (dr_device_ping (device, drDeviceTestDone, &request), AUD_SUCCESS);
    EXPECT_EQ (finish (request), AUD_SUCCESS);
    EXPECT_EQ (readAll (device), AUD_SUCCESS);
}

TEST_F (DrDeviceTest, CapabilityChangeDroppedRequestsAndOldVersions)
{
    DanteRoutingSim sim ("rack", 4);
    publish ("rack", sim);
    dr_device* device = openActive ("rack");
    ASSERT_NE (device, nullptr);
    ASSERT_EQ (readAll (device), AUD_SUCCESS);

    // The same capabilities again: everything is stale and read again.
    dr_request_id request = nullptr;
    ASSERT_EQ (dr_device_query_capabilities (device, drDeviceTestDone, &request), AUD_SUCCESS);
    ASSERT_EQ (finish (request), AUD_SUCCESS);
    EXPECT_EQ (dr_device_get_state (device), DR_DEVICE_STATE_ACTIVE);
    EXPECT_TRUE (dr_device_is_component_stale (device, DR_DEVICE_COMPONENT_RXCHANNELS));
    ASSERT_EQ (readAll (device), AUD_SUCCESS);

    // One receive channel more: capabilities changed.
    sim.with ([] (XDevsimDanteRouter& r) { r.changeCapabilities(); return 0; });
    ASSERT_EQ (dr_device_query_capabilities (device, drDeviceTestDone, &request), AUD_SUCCESS);
    EXPECT_EQ (finish (request), (aud_error_t) DR_ERR_CAPABILITIES_CHANGED);
    EXPECT_EQ (dr_device_get_state (device), DR_DEVICE_STATE_ERROR);
    EXPECT_STREQ (dr_device_get_error_state_action (device), "Querying capabilities");
    dr_device_close (device);
    removeClosed (device);
    device = openActive ("rack");
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (dr_device_get_num_rxchannels (device), 5);

    // A dropped request gets no answer; the owner's time-out frees its slot.
    sim.with ([] (XDevsimDanteRouter& r) { r.knobs.drop = 1; return 0; });
    ASSERT_EQ (dr_device_ping (device, drDeviceTestDone, &request), AUD_SUCCESS);
    EXPECT_EQ (finish (request, 300), AUD_ERR_TIMEDOUT);
    EXPECT_EQ (dr_devices_num_outstanding (devices), 1u);
    EXPECT_EQ (dr_devices_cancel_request (devices, request), AUD_SUCCESS);
    EXPECT_EQ (dr_devices_num_outstanding (devices), 0u);
    ASSERT_EQ (dr_device_ping (device, drDeviceTestDone, &request), AUD_SUCCESS);
    EXPECT_EQ (finish (request), AUD_SUCCESS);

    // A device of ARCP 2.5.0 is addressed with its own version (it refuses newer ones).
    DanteRoutingSim old ("vintage", 4, "2.5.0");
    publish ("vintage", old, "2.5.0");
    dr_device* vintage = openActive ("vintage");
    ASSERT_NE (vintage, nullptr);
    EXPECT_EQ (dr_device_get_request_version (vintage), 0x2500);
    ASSERT_EQ (readAll (vintage), AUD_SUCCESS);
    EXPECT_EQ (dr_device_num_interfaces (vintage), 1);
    EXPECT_EQ (dr_device_max_txlabels (vintage), 0) << "no label maximum below 2.6.0";
    dr_txflow_info flow {};
    ASSERT_TRUE (dr_device_txflow_at_index (vintage, 0, &flow));
    EXPECT_STREQ (flow.name, "1") << "named by its id without a status block";
    EXPECT_EQ (dr_device_get_properties (vintage)->rx_port_first, 0) << "no port range query below 2.6.0";
}

TEST_F (DrDeviceTest, TruncatedAndCorruptedAnswersFailCleanly)
{
    DanteRoutingSim sim ("noisy", 8);
    publish ("noisy", sim);

    // Each case damages every answer one way; the device ends ACTIVE or in
    // ERROR and every request either completes or is released at close.
    const struct { const char* what; std::function<void (std::vector<std::uint8_t>&)> damage; } cases[] = {
        { "cut to the head",       [] (std::vector<std::uint8_t>& m) { m.resize (std::min<std::size_t> (m.size(), 10)); } },
        { "cut to 11 bytes",       [] (std::vector<std::uint8_t>& m) { m.resize (std::min<std::size_t> (m.size(), 11)); } },
        { "cut in half",           [] (std::vector<std::uint8_t>& m) { m.resize (std::max<std::size_t> (10, m.size() / 2)); } },
        { "size field too large",  [] (std::vector<std::uint8_t>& m) { m[2] = 0x05; m[3] = 0x78; } },
        { "count 255",             [] (std::vector<std::uint8_t>& m) { if (m.size() > 11) m[11] = 0xFF; } },
        { "offsets point high",    [] (std::vector<std::uint8_t>& m) { for (std::size_t i = 12; i + 1 < m.size(); i += 2) m[i] |= 0x80; } },
        { "offsets into the head", [] (std::vector<std::uint8_t>& m) { for (std::size_t i = 16; i + 1 < m.size() && i < 60; i += 8) { m[i] = 0; m[i + 1] = 4; } } },
        { "strings unterminated",  [] (std::vector<std::uint8_t>& m) { for (auto& b : m) if (b == 0 && &b > &m[12]) b = 'x'; } },
        { "bit flips",             [] (std::vector<std::uint8_t>& m) { for (std::size_t i = 10; i < m.size(); i += 7) m[i] ^= (std::uint8_t) (1u << (i % 8)); } },
        { "status zero",           [] (std::vector<std::uint8_t>& m) { m[8] = 0; m[9] = 0; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        sim.mutate (nullptr);
        dr_device* device = open ("noisy");
        ASSERT_NE (device, nullptr);
        sim.mutate (c.damage);
        dr_request_id request = nullptr;

        if (dr_device_query_capabilities (device, drDeviceTestDone, &request) == AUD_SUCCESS)
            finish (request, 400);

        if (dr_device_get_state (device) == DR_DEVICE_STATE_ACTIVE)
            for (unsigned component = 0; component < DR_DEVICE_COMPONENT_COUNT; ++component)
                if (dr_device_update_component (device, drDeviceTestDone, &request, component) == AUD_SUCCESS)
                    finish (request, 400);

        const std::uint32_t state = dr_device_get_state (device);
        EXPECT_TRUE (state == DR_DEVICE_STATE_ACTIVE || state == DR_DEVICE_STATE_ERROR || state == DR_DEVICE_STATE_QUERYING)
            << dr_device_state_to_string (state);
        dr_device_close (device);
        removeClosed (device);
        pump (2);
        EXPECT_EQ (dr_devices_num_outstanding (devices), 0u);
    }
}

TEST_F (DrDeviceTest, OpeningWithAddressesAndVersionsFromTheTxtRecord)
{
    DanteRoutingSim sim ("direct", 2, "2.8.0");

    // Two explicit addresses, one of them 0: one valid address, port 4440 when 0.
    dr_device_open_config config {};
    config.name = nullptr;
    config.num_interfaces = 2;
    config.flags = DR_DEVICE_OPEN_ADDRESSES;
    config.addresses[0] = { htonl (INADDR_LOOPBACK), 0 };
    config.addresses[1] = { 0, 0 };
    dr_device* device = nullptr;
    ASSERT_EQ (dr_device_open_with_config (devices, &config, &device), AUD_SUCCESS);
    opened.push_back (device);
    EXPECT_EQ (dr_device_get_state (device), DR_DEVICE_STATE_RESOLVED);
    aud_sockaddr address {};
    ASSERT_TRUE (dr_device_get_address (device, &address));
    EXPECT_EQ (aud_sockaddr_port (&address), 4440);

    config.addresses[0] = { 0, 0 };
    dr_device* none = nullptr;
    EXPECT_EQ (dr_device_open_with_config (devices, &config, &none), AUD_ERR_NOTFOUND);
    EXPECT_EQ (none, nullptr);
    config.flags = 0;
    EXPECT_EQ (dr_device_open_with_config (devices, &config, &none), AUD_ERR_INVALIDPARAMETER) << "no name, no addresses";

    // By name with n = 0: the caller's configuration is rewritten to one interface.
    publish ("direct", sim, "2.8.0");
    dr_device_open_config byName {};
    byName.name = "direct";
    ASSERT_EQ (dr_device_open_with_config (devices, &byName, &device), AUD_SUCCESS);
    opened.push_back (device);
    EXPECT_EQ (byName.num_interfaces, 1u);
    ASSERT_TRUE (pumpUntil ([&] { return dr_device_get_state (device) == DR_DEVICE_STATE_RESOLVED; }));
    EXPECT_EQ (dr_device_get_arcp_version (device), 0x2800);
    EXPECT_EQ (dr_device_get_request_version (device), 0x2729) << "requests carry the lower of the two";

    // A TXT record without "router_vers" does not resolve.
    DanteDnsSdFake::Instance broken;
    broken.type = "_netaudio-arc._udp.";
    broken.name = "broken";
    broken.interfaceIndex = if_nametoindex ("lo");
    broken.port = sim.port();
    broken.txt = danteTxtRecord ({ "arcp_vers=2.7.41" });
    dns.publish (broken);
    dr_device* unresolved = nullptr;
    ASSERT_EQ (dr_device_open_remote (devices, "broken", &unresolved), AUD_SUCCESS);
    opened.push_back (unresolved);
    pump (20, 5);
    EXPECT_EQ (dr_device_get_state (unresolved), DR_DEVICE_STATE_RESOLVING);
}

TEST_F (DrDeviceTest, UnicastPerformanceIsWrittenAsNanoseconds)
{
    DanteRoutingSim sim ("perf", 4);
    publish ("perf", sim);
    dr_device* device = openActive ("perf");
    ASSERT_NE (device, nullptr);
    ASSERT_EQ (readAll (device), AUD_SUCCESS);

    dr_request_id request = nullptr;
    ASSERT_EQ (dr_device_set_unicast_performance_us (device, 2000, 32, drDeviceTestDone, &request), AUD_SUCCESS);
    ASSERT_EQ (finish (request), AUD_SUCCESS);
    EXPECT_EQ (dr_device_get_properties (device)->p8301, 2000000u);
    EXPECT_EQ (dr_device_get_properties (device)->p0310, 32);
    pump (5, 5);
    EXPECT_EQ (dr_devices_num_outstanding (devices), 0u) << "the follow-ups' answers find no request";

    dr_device_mark_component_stale (device, DR_DEVICE_COMPONENT_PROPERTIES);
    ASSERT_EQ (readAll (device), AUD_SUCCESS);
    EXPECT_EQ (dr_device_get_properties (device)->p8205, 2000000u);
    EXPECT_EQ (dr_device_get_tx_latency_min_us (device), 2000u);
}

TEST_F (DrDeviceTest, ANodeWithoutChannelsEndsActiveWithoutFurtherExchanges)
{
    DanteRoutingSim sim ("bare", 4);
    publish ("bare", sim);
    dr_device* device = open ("bare");
    ASSERT_NE (device, nullptr);

    // The node query answered "policy" with no body: a device without channels.
    sim.mutate ([] (std::vector<std::uint8_t>& m) {
        if (m[6] == 0x10 && m[7] == 0x00)
        {
            m.resize (10);
            m[3] = 10;
            m[8] = 0x06;
            m[9] = 0x01;
        }
    });
    const int before = sim.requests();
    dr_request_id request = nullptr;
    ASSERT_EQ (dr_device_query_capabilities (device, drDeviceTestDone, &request), AUD_SUCCESS);
    ASSERT_EQ (finish (request), AUD_SUCCESS);
    EXPECT_EQ (sim.requests() - before, 1) << "no PROP_AVAIL or names exchange";
    EXPECT_EQ (dr_device_get_state (device), DR_DEVICE_STATE_ACTIVE);
    EXPECT_EQ (dr_device_get_status_flags (device), (std::uint32_t) DR_DEVICE_STATUS_NODE_BIT16);
    EXPECT_EQ (dr_device_get_num_rxchannels (device), 0);
    dr_device_mark_component_stale (device, DR_DEVICE_COMPONENT_TXLABELS);
    EXPECT_FALSE (dr_device_is_component_stale (device, DR_DEVICE_COMPONENT_TXLABELS)) << "no transmit channels";
}
