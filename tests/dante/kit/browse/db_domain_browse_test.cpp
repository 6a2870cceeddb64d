#include "../../DanteBrowseRecorder.h"
#include "../../DanteTxtRecord.h"

#include <dante/kit/browse/db_domain_browse.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    struct DbDomainTestDevice
    {
        explicit DbDomainTestDevice (const char* name, const char* second = "dante-07")
        {
            std::strncpy (device.name, name, sizeof (device.name) - 1);
            std::strncpy (device.second_name, second, sizeof (device.second_name) - 1);
            device.info_present = 1;
            txts.reserve (3);   // the slots point into these
        }

        void service (ddp_lookup_service& slot, std::uint16_t flag, const std::vector<std::uint8_t>& bytes, std::uint16_t port = 0)
        {
            txts.push_back (bytes);
            device.service_flags |= flag;
            slot.txt = txts.back().empty() ? nullptr : txts.back().data();
            slot.txt_length = (std::uint16_t) txts.back().size();
            slot.port = port;
        }

        ddp_lookup_device device {};
        std::vector<std::vector<std::uint8_t>> txts;
    };
}

TEST (DbDomainBrowse, DeviceRecordsBecomeAddsAndRemoves)
{
    db_browse_config config;
    db_browse_config_init_defaults (&config);
    db_browse_network* network = db_browse_network_new (&config, DB_BROWSE_TYPES_ALL);
    DanteBrowseRecorder recorder;
    recorder.attach (network);

    db_domain_browse* browser = nullptr;
    ASSERT_EQ (db_domain_browse_new (nullptr, DB_BROWSE_TYPES_ALL, network, nullptr, &browser), AUD_SUCCESS);

    // Outside a managed domain it waits, and a second start is refused.
    ASSERT_EQ (db_domain_browse_start_config (browser, &config), AUD_SUCCESS);
    EXPECT_EQ (db_domain_browse_get_state (browser), (std::uint32_t) DB_DOMAIN_BROWSE_WAITING);
    EXPECT_EQ (db_domain_browse_start_config (browser, &config), AUD_ERR_INVALIDSTATE);
    EXPECT_EQ (db_domain_browse_on_ddm_connection_state_changed (browser), AUD_SUCCESS);
    EXPECT_EQ (db_domain_browse_get_state (browser), (std::uint32_t) DB_DOMAIN_BROWSE_WAITING);

    DbDomainTestDevice record ("Amp-Rack");
    record.service (record.device.arc, DDP_LOOKUP_SERVICE_ARC, danteTxtRecord ({ "arcp_vers=2.7.41" }));
    record.service (record.device.cmc, DDP_LOOKUP_SERVICE_CMC, danteTxtRecord ({ "id=001dc1fffe123456", "process=0" }));
    record.service (record.device.via, DDP_LOOKUP_SERVICE_VIA,
                    danteTxtRecord ({ "id=001dc1fffe123456", "process=3", "vers_min=1.0.0", "vers_curr=1" }), 4455);
    db_domain_browse_device_updated (browser, &record.device);
    EXPECT_EQ (recorder.take(), (std::vector<std::string> { "+device Amp-Rack", "~device Amp-Rack", "~device Amp-Rack" }));
    EXPECT_EQ (recorder.networkChanges, 1);

    auto* device = db_browse_network_device_with_name (network, "Amp-Rack");
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->media.port, 0) << "the manager gives no port";
    EXPECT_EQ (device->via.port, 4455);
    EXPECT_EQ (device->via.current_version.major, 1);
    EXPECT_STREQ (db_browse_device_get_target_name (device), "dante-07");

    db_domain_browse_device_updated (browser, &record.device);
    EXPECT_TRUE (recorder.take().empty()) << "the same record again reports nothing";

    // A CMC service without TXT data removes the conmon kind only.
    DbDomainTestDevice noConmon ("Amp-Rack");
    noConmon.service (noConmon.device.cmc, DDP_LOOKUP_SERVICE_CMC, {});
    db_domain_browse_device_updated (browser, &noConmon.device);
    EXPECT_EQ (db_browse_device_get_browse_types (device), DB_BROWSE_TYPE_MEDIA_DEVICE | DB_BROWSE_TYPE_VIA_DEVICE);

    // An empty second name changes nothing; no info and no services removes the device.
    DbDomainTestDevice unnamed ("Other", "");
    unnamed.service (unnamed.device.arc, DDP_LOOKUP_SERVICE_ARC, danteTxtRecord ({ "arcp_vers=2.7.41" }));
    db_domain_browse_device_updated (browser, &unnamed.device);
    recorder.take();
    EXPECT_EQ (db_browse_network_get_num_devices (network), 1u);

    DbDomainTestDevice gone ("amp-rack");
    gone.device.info_present = 0;
    db_domain_browse_device_updated (browser, &gone.device);
    EXPECT_EQ (recorder.take(), (std::vector<std::string> { "-device Amp-Rack" }));

    EXPECT_EQ (db_domain_browse_stop (browser, 1), AUD_SUCCESS);
    EXPECT_EQ (db_domain_browse_stop (browser, 1), AUD_ERR_INVALIDSTATE);
    db_domain_browse_delete (browser, 0);
    db_browse_network_delete (network);
}
