// The application's own broadcasts come back to its UDP port: the kernel
// delivers a copy of every datagram sent to a broadcast address to the
// sender's host too. What the application sent itself must not become a
// device, nor reset the station.

#include "XRigSupport.h"
#include <XScopedShippedCatalogue.h>

#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <proxy/core/XProxyProcessorPool.h>
#include <proxy/core/XProxyShutdown.h>

#include <XPelmorProxyTestSupport.h>

#include <atomic>
#include <cstring>
#include <optional>

namespace
{
    /** The Pelmor proxy manager and the physical devices over the service. */
    class XPelmorOwnBroadcastRigTest : public XPelmorRigTest
    {
    protected:
        /** The embedded libraries, loaded once for the suite. */
        std::optional<XScopedShippedCatalogue> catalogue;

        void SetUp() override
        {
            XPelmorRigTest::SetUp();
            XPelmorDSPDeviceProxy::C_onlineRetryPauseMs = 20;
            catalogue.emplace (XScopedShippedCatalogue::everyEmbeddedDocument());
            ASSERT_TRUE (catalogue->loaded);
            XPelmorProxyRegistration::XregisterClasses();
            XPhysicalDeviceManager::XgetInstance()->XlistenToProxyManagers (true);
            service->deviceListeners.XaddListener (XPelmorDeviceProxyManager::XgetInstance());
            service->controlCommandListeners.XaddListener (&station);
        }

        void TearDown() override
        {
            service->controlCommandListeners.XremoveListener (&station);
            service->deviceListeners.XremoveListener (XPelmorDeviceProxyManager::XgetInstance());

            // The pool's jobs use the service's clients and the service's
            // threads call into the managers: the pool ends first, then the
            // service's threads, then the managers with their proxies (whose
            // timer can still queue jobs until then: each gets a new pool,
            // ended again), and only then the clients those jobs use.
            XProxyProcessorPool::XdeleteInstance();
            service->XstopService();

            XPhysicalDeviceManager::XgetInstance()->XlistenToProxyManagers (false);
            XProxyShutdown::XdeleteManagers();
            XProxyProcessorPool::XdeleteInstance();
            service->XstopClient();
            catalogue.reset();
            XPelmorRigTest::TearDown();
        }

        /** Counts what the service asks of this station. */
        struct XStation : public XPelmorControlCommandListener
        {
            void XprojectGroupCleared() override {}
            void XprojectGroupSet (const juce::Array<juce::uint64>&) override {}
            void XupdateConnectionCreated (unsigned int) override {}
            void XupdateConnectionRemoved (unsigned int) override {}
            void XresetRequested() override                                         { ++resets; }
            void XnetworkSetupRequested (juce::uint64, const XPelmorDeviceID&) override {}
            void XinternalCommandSegment (KavrelPelmorCommandID, const unsigned char*, juce::uint32,
                                          const unsigned char*, juce::uint32, XPelmorMessage&) override {}
            void XcommandSegment (KavrelPelmorCommandID, const unsigned char*, juce::uint32,
                                  const unsigned char*, juce::uint32, XPelmorMessage&) override {}
            void XfileCommand (KavrelPelmorCommandID, const unsigned char*, juce::uint32, XPelmorMessage&) override {}

            std::atomic<int> resets { 0 };
        };

        /** A frame of command with the given segments, broadcast through the
            service's own UDP client as the application sends its requests. */
        bool broadcast (KavrelPelmorCommandID command, std::initializer_list<std::pair<const char*, juce::String>> segments)
        {
            XPelmorStringMessage message;
            message.XinitializeMessage (command);

            for (const auto& [target, value] : segments)
                message.XaddSegment (command, (const unsigned char*) target, (juce::uint32) std::strlen (target),
                                     (const unsigned char*) value.toRawUTF8(), (juce::uint32) value.getNumBytesAsUTF8());

            return service->xudpSendBroadcastCommandToAllInterfaces (&message);
        }

        /** A heartbeat of a Brask processor at this station's own address. */
        bool heartBeat (const juce::String& sourceMac)
        {
            return broadcast (PELMOR_COMMAND_HEART_BEAT, { { "/Int/SrcMac", sourceMac },
                                                           { "/Int/DestMac", XPelmorMessage::C_systemBroadcastMacString },
                                                           { "/Sys/Status", "0" },
                                                           { "/Sys/CtrlPort", "19150" },
                                                           { "/Sys/Ip", "198.18.0.1" },
                                                           { "/Dev/Model", "PELMOR_BRASK" } });
        }

        bool reset (const juce::String& sourceMac)
        {
            return broadcast (PELMOR_COMMAND_RESET, { { "/Int/SrcMac", sourceMac }, { "/Int/DestMac", C_applicationMac } });
        }

        static juce::uint64 idOf (const juce::String& mac)
        {
            juce::uint8 bytes[6] = {};
            XUtility::XconvertStringToMacAddress (mac, bytes);
            juce::uint64 id = 0;

            for (auto b : bytes)
                id = (id << 8) | b;

            return id;
        }

        XStation station;
        XScopedObjectFactory factory;
    };
}

//==============================================================================
TEST_F (XPelmorOwnBroadcastRigTest, TheApplicationsOwnHeartBeatAndResetComeBackAndAreIgnored)
{
    // The same frames from a MAC that is not this station's show that they do
    // come back: that heartbeat makes a device, that reset reaches the station.
    const juce::String stranger ("02-AA-00-00-00-7F");
    auto* proxies = XPelmorDeviceProxyManager::XgetInstance();
    auto* physical = XPhysicalDeviceManager::XgetInstance();

    ASSERT_TRUE (heartBeat (C_applicationMac));
    ASSERT_TRUE (reset (C_applicationMac));
    ASSERT_TRUE (heartBeat (stranger));
    ASSERT_TRUE (reset (stranger));

    ASSERT_TRUE (XpumpMessagesUntil ([&] { return physical->XgetDevice (idOf (stranger)) != nullptr && station.resets.load() > 0; }))
        << "the broadcasts did not come back";

    // Datagrams arrive in order on the one port: the own frames were handled
    // before the stranger's.
    EXPECT_EQ (proxies->XgetDeviceProxy (idOf (C_applicationMac)), nullptr);
    EXPECT_EQ (physical->XgetDevice (idOf (C_applicationMac)), nullptr);
    EXPECT_TRUE (devices.events ("heartbeat", idOf (C_applicationMac)).empty());
    EXPECT_EQ (station.resets.load(), 1);
    EXPECT_FALSE (juce::File (XSystemSetting::XgetSettings().dataFolder).getChildFile ("Devices.xml").loadFileAsString()
                      .contains ("ID=\"" + juce::String (idOf (C_applicationMac)) + "\""));
}
