#include "../../DanteBrowseRecorder.h"
#include "../../DanteTxtRecord.h"

#include <dante/kit/browse/db_browse_network.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

namespace
{
    using DbBrowseNetworkTestEvents = std::vector<std::string>;

    struct NetworkDeleter { void operator() (db_browse_network* n) const { db_browse_network_delete (n); } };

    class DbBrowseNetworkTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            db_browse_config_init_defaults (&config);
            network.reset (db_browse_network_new (&config, DB_BROWSE_TYPES_ALL));
            ASSERT_NE (network, nullptr);
            recorder.attach (network.get());
        }

        dante_txt_arcp arcp (std::vector<std::string> entries)
        {
            const auto txt = danteTxtRecord (entries);
            dante_txt_arcp record;
            EXPECT_EQ (dante_txt_arcp_read (&record, txt.data(), txt.size()), AUD_SUCCESS);
            return record;
        }

        aud_error_t addMedia (const char* name, std::uint32_t net = 0, const char* info = "a", int* changed = nullptr)
        {
            const auto record = arcp ({ "arcp_vers=2.7.41", std::string ("router_info=") + info });
            return db_browse_network_add_media_device_on_network (network.get(), net, name, "dante-01", 4440, &record, changed);
        }

        static dante_formats formats (std::uint32_t rate)
        {
            dante_formats f {};
            f.samplerate = rate;
            dante_formats_add_encoding (&f, 24);
            return f;
        }

        db_browse_config config {};
        std::unique_ptr<db_browse_network, NetworkDeleter> network;
        DanteBrowseRecorder recorder;
    };
}

//==============================================================================
TEST_F (DbBrowseNetworkTest, DeviceKindsReportAddedModifiedRemoved)
{
    int changed = 0;
    ASSERT_EQ (addMedia ("Stage-Box", 0, "a", &changed), AUD_SUCCESS);
    EXPECT_EQ (changed, 1);
    changed = 0;
    ASSERT_EQ (addMedia ("Stage-Box", 0, "a", &changed), AUD_SUCCESS);
    EXPECT_EQ (changed, 0) << "identical data reports nothing";
    ASSERT_EQ (addMedia ("Stage-Box", 0, "b", &changed), AUD_SUCCESS);

    const auto txt = danteTxtRecord ({ "id=001dc1fffe123456", "process=1" });
    dante_txt_cmcp cmcp;
    dante_txt_cmcp_read (&cmcp, txt.data(), txt.size());
    ASSERT_EQ (db_browse_network_add_conmon_device_on_network (network.get(), 0, "Stage-Box", "dante-01", 8800, &cmcp, nullptr), AUD_SUCCESS);

    auto* device = db_browse_network_device_with_name (network.get(), "stage-box");
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (db_browse_device_get_browse_types (device), DB_BROWSE_TYPE_MEDIA_DEVICE | DB_BROWSE_TYPE_CONMON_DEVICE);
    EXPECT_EQ (device->conmon.instance_id.process_id, 1);
    EXPECT_STREQ (device->media.router_info, "b");

    ASSERT_EQ (db_browse_network_remove_media_device_on_network (network.get(), 0, "Stage-Box", nullptr), AUD_SUCCESS);
    EXPECT_STREQ (device->media.router_info, "") << "a kind gone from every slot is zeroed";
    ASSERT_EQ (db_browse_network_remove_conmon_device_on_network (network.get(), 0, "Stage-Box", nullptr), AUD_SUCCESS);
    EXPECT_EQ (db_browse_network_remove_conmon_device_on_network (network.get(), 0, "Stage-Box", nullptr),
               (aud_error_t) DB_BROWSE_NETWORK_NO_DEVICE);

    EXPECT_EQ (recorder.take(), (DbBrowseNetworkTestEvents { "+device Stage-Box", "~device Stage-Box", "~device Stage-Box",
                                          "~device Stage-Box", "-device Stage-Box" }));
}

TEST_F (DbBrowseNetworkTest, RemovalIgnoresLetterCaseLikeTheAdd)
{
    ASSERT_EQ (addMedia ("Stage-Box"), AUD_SUCCESS);
    ASSERT_EQ (addMedia ("STAGE-BOX"), AUD_SUCCESS) << "the same device";
    EXPECT_EQ (db_browse_network_get_num_devices (network.get()), 1u);
    ASSERT_EQ (db_browse_network_remove_device_on_network (network.get(), 0, "stage-box", nullptr), AUD_SUCCESS);
    EXPECT_EQ (db_browse_network_get_num_devices (network.get()), 0u);
    EXPECT_EQ (recorder.take(), (DbBrowseNetworkTestEvents { "+device Stage-Box", "-device Stage-Box" }));
}

TEST_F (DbBrowseNetworkTest, SlotsKeepALoopbackCopyApart)
{
    ASSERT_EQ (addMedia ("Amp", 0), AUD_SUCCESS);
    ASSERT_EQ (addMedia ("Amp", 1), AUD_SUCCESS) << "index 1 is the loopback slot with one interface";
    auto* device = db_browse_network_device_with_name (network.get(), "Amp");
    EXPECT_EQ (device->slot_types[0], DB_BROWSE_TYPE_MEDIA_DEVICE);
    EXPECT_EQ (device->slot_types[2], DB_BROWSE_TYPE_MEDIA_DEVICE);
    ASSERT_EQ (db_browse_network_remove_media_device_on_network (network.get(), 0, "Amp", nullptr), AUD_SUCCESS);
    ASSERT_EQ (db_browse_network_remove_media_device_on_network (network.get(), 7, "Amp", nullptr), AUD_SUCCESS);
    EXPECT_EQ (recorder.take(), (DbBrowseNetworkTestEvents { "+device Amp", "~device Amp", "~device Amp", "-device Amp" }));
}

TEST_F (DbBrowseNetworkTest, SafeModeDataOutlivesItsBit)
{
    ASSERT_EQ (addMedia ("Amp"), AUD_SUCCESS);
    dante_instance_id id {};
    id.process_id = 9;
    ASSERT_EQ (db_browse_network_add_safe_mode_device_on_network (network.get(), 0, "Amp", "dante-01", &id, 2, nullptr), AUD_SUCCESS);
    ASSERT_EQ (db_browse_network_remove_safe_mode_device_on_network (network.get(), 0, "Amp", nullptr), AUD_SUCCESS);
    auto* device = db_browse_network_device_with_name (network.get(), "Amp");
    EXPECT_EQ (device->safe_mode.value, 2);
    EXPECT_EQ (device->safe_mode.instance_id.process_id, 9);
    ASSERT_EQ (db_browse_network_add_safe_mode_device_on_network (network.get(), 0, "Amp", "dante-01", &id, 2, nullptr), AUD_SUCCESS);
    EXPECT_EQ (recorder.take(), (DbBrowseNetworkTestEvents { "+device Amp", "~device Amp", "~device Amp", "~device Amp" }));
}

TEST_F (DbBrowseNetworkTest, NamesTooLongAreRefused)
{
    const std::string name31 (31, 'n'), name32 (32, 'n');
    EXPECT_EQ (addMedia (name31.c_str()), AUD_SUCCESS);
    EXPECT_EQ (addMedia (name32.c_str()), AUD_ERR_INVALIDPARAMETER);

    const auto f = formats (48000);
    EXPECT_EQ (db_browse_network_add_media_label_on_network (network.get(), 0, "Box", name32.c_str(), 3, &f, nullptr),
               AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (recorder.take(), (DbBrowseNetworkTestEvents { "+device " + name31, "+device Box", "+channel 3:@Box", "-channel 3:@Box", "-device Box" }));
}

//==============================================================================
TEST_F (DbBrowseNetworkTest, ChannelsAndLabelsLiveAndDieTogether)
{
    const auto f48 = formats (48000), f96 = formats (96000);
    auto* n = network.get();
    ASSERT_EQ (db_browse_network_add_media_channel_on_network (n, 0, "Box", "In-1", 1, &f48, nullptr), AUD_SUCCESS);
    ASSERT_EQ (db_browse_network_add_media_label_on_network (n, 0, "Box", "Vocal", 1, &f48, nullptr), AUD_SUCCESS);
    ASSERT_EQ (db_browse_network_add_media_label_on_network (n, 0, "Box", "Vocal", 1, &f48, nullptr), AUD_SUCCESS);
    ASSERT_EQ (db_browse_network_add_media_channel_on_network (n, 0, "Box", "Input-1", 1, &f96, nullptr), AUD_SUCCESS);
    ASSERT_EQ (db_browse_network_add_media_channel_on_network (n, 1, "Box", "Input-1", 1, &f96, nullptr), AUD_SUCCESS);

    auto* device = db_browse_network_device_with_name (n, "Box");
    EXPECT_EQ (db_browse_device_get_browse_types (device), 0u) << "no device advertisement yet";
    EXPECT_EQ (db_browse_device_channel_at_index (device, 0)->formats.samplerate, 48000u) << "formats of the first advertisement";

    EXPECT_EQ (db_browse_network_remove_media_channel_or_label_on_network (n, 0, "Box", "Nothing", nullptr),
               (aud_error_t) DB_BROWSE_NETWORK_NO_CHANNEL);
    ASSERT_EQ (db_browse_network_remove_media_channel_or_label_on_network (n, 0, "Box", "In-1", nullptr),
               (aud_error_t) DB_BROWSE_NETWORK_NO_CHANNEL) << "the canonical name is now Input-1";
    ASSERT_EQ (db_browse_network_remove_media_channel_or_label_on_network (n, 0, "Box", "Input-1", nullptr), AUD_SUCCESS);
    ASSERT_EQ (db_browse_network_remove_media_channel_or_label_on_network (n, 1, "Box", "Input-1", nullptr), AUD_SUCCESS);
    ASSERT_EQ (db_browse_network_remove_media_channel_or_label_on_network (n, 0, "Box", "Vocal", nullptr), AUD_SUCCESS);

    EXPECT_EQ (recorder.take(), (DbBrowseNetworkTestEvents { "+device Box", "+channel 1:In-1@Box", "+label Vocal@1@Box", "~channel 1:Input-1@Box",
                                          "~channel 1:Input-1@Box", "~channel 1:Input-1@Box",
                                          "-label Vocal@1@Box", "-channel 1:Input-1@Box", "-device Box" }));
}

TEST_F (DbBrowseNetworkTest, TenThousandChannelAddsKeepTheOrder)
{
    std::vector<std::uint16_t> ids (10000);

    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = (std::uint16_t) (i * 3 + 1);

    std::mt19937 random (55);
    std::shuffle (ids.begin(), ids.end(), random);
    const auto f = formats (48000);

    for (auto id : ids)
    {
        const std::string name = "ch" + std::to_string (id);
        ASSERT_EQ (db_browse_network_add_media_channel_on_network (network.get(), 0, "Big", name.c_str(), id, &f, nullptr), AUD_SUCCESS);
    }

    auto* device = db_browse_network_device_with_name (network.get(), "Big");
    ASSERT_EQ (db_browse_device_get_num_channels (device), 10000u);

    for (std::uint32_t i = 0; i < 10000; ++i)
        ASSERT_EQ (db_browse_channel_get_id (db_browse_device_channel_at_index (device, i)), i * 3 + 1);

    EXPECT_EQ (recorder.events.size(), 10001u);
}

TEST_F (DbBrowseNetworkTest, DevicesStaySortedAndClearReportsDevicesOnly)
{
    const auto f = formats (48000);

    for (const char* name : { "mid", "Alpha", "zulu", "beta" })
        ASSERT_EQ (addMedia (name), AUD_SUCCESS);

    ASSERT_EQ (db_browse_network_add_media_channel_on_network (network.get(), 0, "mid", "c", 1, &f, nullptr), AUD_SUCCESS);
    std::string order;

    for (std::uint32_t i = 0; i < db_browse_network_get_num_devices (network.get()); ++i)
        order += std::string (db_browse_device_get_name (db_browse_network_device_at_index (network.get(), i))) + " ";

    EXPECT_EQ (order, "Alpha beta mid zulu ");
    recorder.take();
    db_browse_network_clear (network.get(), 1);
    EXPECT_EQ (recorder.take(), (DbBrowseNetworkTestEvents { "-device Alpha", "-device beta", "-device mid", "-device zulu" }));
    db_browse_network_fire_network_changed (network.get());
    EXPECT_EQ (recorder.networkChanges, 1);
}

TEST_F (DbBrowseNetworkTest, FloodsStopAtTheDeviceLimit)
{
    for (std::uint32_t i = 0; i < DB_BROWSE_NETWORK_MAX_DEVICES; ++i)
        ASSERT_EQ (addMedia (("d" + std::to_string (i)).c_str()), AUD_SUCCESS);

    EXPECT_EQ (addMedia ("one-more"), AUD_ERR_RANGE);
    EXPECT_EQ (addMedia ("d7"), AUD_SUCCESS) << "known devices still update";
}
