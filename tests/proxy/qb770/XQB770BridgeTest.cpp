#include "XOstrevinProxyFixture.h"

#include <base/identities/XQB770DeviceID.h>
#include <proxy/qb770/XQB770DeviceProxy.h>
#include <proxy/qb770/XQB770DeviceProxyManager.h>
#include <proxy/qb770/XQB770Service.h>

#include <cstring>

namespace
{
    /** A reply of bridge 00:11:22:33:44:55 at 192.168.1.10/24, version 1.10,
        115200 baud. */
    const juce::uint8 xQB770TestReply[35] = {
        0x00, 0x11, 0x22, 0x33, 0x44, 0x55,     // MAC
        0x1A,                                   // version 1.10
        0x0A, 0x01, 0xA8, 0xC0,                 // target 192.168.1.10
        0xB8, 0x0B,                             // target port 3000
        0x0A, 0x01, 0xA8, 0xC0,                 // device 192.168.1.10
        0x34, 0x12,                             // device port 4660
        0x01, 0x01, 0xA8, 0xC0,                 // gateway 192.168.1.1
        0x03,                                   // mode
        0x00, 0xC2, 0x01,                       // 115200
        0x03,                                   // serial parameter code
        0x07, 0x00,                             // bridge id 7
        0x01,                                   // id type
        0x00, 0xFF, 0xFF, 0xFF                  // 255.255.255.0
    };

    class XQB770BridgeTest : public XNetworkTest
    {
    protected:
        void SetUp() override
        {
            XSystemSetting::XgetSettings().offlineTolerance = 3;
            manager = XQB770DeviceProxyManager::XgetInstance();
            manager->XgetAddedProxyListeners().XaddListener (&listener);
            service->XgetDeviceListeners().XaddListener (manager);
        }

        void TearDown() override
        {
            service->XgetDeviceListeners().XremoveListener (manager);
            XQB770DeviceProxyManager::XdeleteInstance();
            XNetworkTest::TearDown();
        }

        void deliver (const juce::uint8* bytes, size_t size, const juce::String& from = "192.168.1.10")
        {
            service->XdeliverReply (bytes, size, from);
        }

        XQB770Service* service = XQB770Service::XgetInstance();
        XQB770DeviceProxyManager* manager = nullptr;
        XRecordingProxyListener listener;
    };
}

//==============================================================================
TEST_F (XQB770BridgeTest, AReplyReadsAsItsBridgeAndConfiguresBackTheSameBytes)
{
    XQB770DeviceID identity;
    ASSERT_TRUE (XQB770Service::XparseDiscoveryReply (xQB770TestReply, sizeof (xQB770TestReply), identity));
    EXPECT_EQ (identity.deviceID, 73588229205ull);
    EXPECT_EQ (identity.qb770VersionText, juce::String ("1.10"));
    EXPECT_EQ (identity.deviceIPText, juce::String ("192.168.1.10"));
    EXPECT_EQ (identity.deviceBroadcastText, juce::String ("192.168.1.255"));
    EXPECT_EQ (identity.targetPort, 3000);
    EXPECT_EQ (identity.devicePort, 4660);
    EXPECT_EQ (identity.baudRate, 115200u);
    EXPECT_EQ (identity.qb770ID, 7);

    juce::uint8 configuration[40];
    XQB770Service::XbuildConfiguration (identity, configuration);
    EXPECT_EQ (std::memcmp (configuration, xQB770TestReply, 6), 0);
    EXPECT_EQ (std::memcmp (configuration + 12, xQB770TestReply + 7, 28), 0);
    EXPECT_EQ (configuration[29], 0x00);
    EXPECT_EQ (configuration[30], 0xC2);
    EXPECT_EQ (configuration[31], 0x01);
    EXPECT_EQ (configuration[32], 0x03);

    for (int i = 6; i < 12; ++i)
        EXPECT_TRUE (configuration[i] >= '0' && configuration[i] <= '9') << i;

    EXPECT_EQ (juce::String (XQB770Service::C_discoverRequest), juce::String::repeatedString ("0123456789", 4));
}

TEST_F (XQB770BridgeTest, OnlyWholeRepliesFromTheirOwnAddressMakeOneProxyPerBridge)
{
    juce::uint8 request[40];
    std::memcpy (request, XQB770Service::C_discoverRequest, 40);
    deliver (request, 40);
    deliver (xQB770TestReply, 34);
    deliver (xQB770TestReply, 35, "192.168.1.99");
    EXPECT_EQ (manager->XgetNumDeviceProxies(), 0);

    deliver (xQB770TestReply, 35);
    deliver (xQB770TestReply, 35);
    EXPECT_EQ (manager->XgetNumDeviceProxies(), 1);
    EXPECT_EQ (listener.added.size(), 1u);

    auto* proxy = manager->XgetDeviceProxy (73588229205ull);
    ASSERT_NE (dynamic_cast<XQB770DeviceProxy*> (proxy), nullptr);
    EXPECT_TRUE (proxy->XisOnline());
    EXPECT_EQ (proxy->XgetReadyStatus(), 1);
    EXPECT_EQ (proxy->XgetDeviceImageName(), juce::String ("device_qb770_png"));

    // A changed setting updates the same proxy.
    juce::uint8 changed[35];
    std::memcpy (changed, xQB770TestReply, 35);
    changed[24] = 0x80;
    changed[25] = 0x25;
    changed[26] = 0x00;   // 9600 baud
    deliver (changed, 35);
    EXPECT_EQ (manager->XgetDeviceProxy (73588229205ull), proxy);
    EXPECT_EQ (static_cast<XQB770DeviceID*> (proxy->XgetDeviceID())->baudRate, 9600u);

    // Silent, it is offline at the fourteenth tick.
    for (int tick = 1; tick <= 13; ++tick)
    {
        proxy->XtimerCallback();
        EXPECT_TRUE (proxy->XisOnline()) << tick;
    }

    proxy->XtimerCallback();
    EXPECT_FALSE (proxy->XisOnline());
}

TEST_F (XQB770BridgeTest, ARestoredBridgeIsAnnouncedOfflineAndComesOnlineWithItsFirstReply)
{
    XQB770DeviceID saved;
    ASSERT_TRUE (XQB770Service::XparseDiscoveryReply (xQB770TestReply, 35, saved));
    manager->XQB770DeviceInfoReceived (saved.deviceID, &saved, false);
    auto* proxy = manager->XgetDeviceProxy (saved.deviceID);
    ASSERT_NE (proxy, nullptr);
    EXPECT_FALSE (proxy->XisOnline());
    EXPECT_EQ (proxy->XgetReadyStatus(), 0);

    XActionCounter actions;
    proxy->addActionListener (&actions);
    deliver (xQB770TestReply, 35);
    XpumpMessages();
    EXPECT_EQ (actions.count ("O"), 1);
    EXPECT_EQ (actions.count ("b"), 1);
    EXPECT_EQ (listener.added.size(), 1u);
    proxy->removeActionListener (&actions);

    EXPECT_FALSE (manager->XremoveOfflineProxy (saved.deviceID));
    EXPECT_TRUE (log.contains ("XQB770DeviceProxyManager::XremoveOfflineProxy: Device is ONLINE! Device ID:73588229205"));
}

TEST_F (XQB770BridgeTest, ConfigurationNeedsABridgeIdentity)
{
    XQB770DeviceID saved;
    XQB770Service::XparseDiscoveryReply (xQB770TestReply, 35, saved);
    manager->XQB770DeviceInfoReceived (saved.deviceID, &saved, false);
    auto* proxy = manager->XgetDeviceProxy (saved.deviceID);

    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_CONFIG_QB770, juce::var ("not a bridge")));
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_SET_NAME, juce::var ("x")));

    // Without the service's client the configuration is refused and logged.
    XQB770DeviceID::Ptr bridge (new XQB770DeviceID());
    bridge->XcopyFromIDObject (&saved, false);
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_CONFIG_QB770, juce::var (bridge.get())));
    EXPECT_TRUE (log.contains ("XQB770Service->XsendQB770Config: Error sending UDP message to remote"));
}

TEST_F (XQB770BridgeTest, TheServiceRunsItsDiscoveryThreadUntilStopped)
{
    ASSERT_TRUE (service->XstartService());
    EXPECT_TRUE (service->XisServiceRunning());

    // The first request goes out at once; the countdown then restarts.
    ASSERT_TRUE (XwaitUntil ([&] { return service->XgetDiscoveryCountdown() < XQB770Service::C_discoveryPeriodMs; }));

    service->XstopService();
    EXPECT_FALSE (service->XisServiceRunning());
    EXPECT_FALSE (service->xsendDiscoveryMessage());
    EXPECT_TRUE (log.contains ("XQB770Service->xsendDiscoveryMessage: UDP Client not available. Send Aborted!"));
}
