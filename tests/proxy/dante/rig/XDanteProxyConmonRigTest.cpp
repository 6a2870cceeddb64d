// The Dante device proxies' conmon commands from the message thread to
// devsim's simulated devices in the avahi rig: each proxy command goes
// through the Dante thread, the conmon client and the stand-in for the local
// Dante services to the device, which keeps the body it was sent and obeys it.

#include "XDanteLayerTestSupport.h"

#include "DanteLocalProcess.h"
#include "XDanteRigDevsim.h"
#include "XDanteRigLayerStart.h"
#include "XDanteProxyTestRecorders.h"

#include <KavrelTestSupport.h>
#include <proxy/core/XDeviceProxyManager.h>

#include <dante/kit/conmon/conmon_audinate.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace
{
    std::string xDanteProxyConmonRigHex (const conmon_message_body_t& body, int size)
    {
        static const char* const digits = "0123456789abcdef";
        std::string hex;

        for (int i = 0; i < size; ++i)
        {
            hex += digits[body.data[i] >> 4];
            hex += digits[body.data[i] & 15];
        }

        return hex;
    }

    class XDanteProxyConmonRig : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (std::getenv ("KAVREL_DEVSIM_CONTROL") == nullptr)
                GTEST_SKIP() << "runs in the device rig only";

            initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
            XDanteDeviceProxyManager::XdeleteInstance();
            manager = XDanteDeviceProxyManager::XgetInstance();

            ASSERT_TRUE (XdanteRigStartLayer (standIn, manager));
        }

        void TearDown() override
        {
            if (initialiser == nullptr)
                return;

            // The layer first: its reports reach the manager by the message
            // loop, which runs once more before the proxies go.
            XDanteBase::XdeleteInstance();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            XDanteDeviceProxyManager::XdeleteInstance();
            standIn.reset();
            initialiser.reset();
        }

        /** Waits while the message loop runs. */
        template <typename Condition>
        static bool pumpUntil (Condition condition, double seconds)   { return XdanteProxyPumpUntil (condition, seconds); }

        /** "N HEX": the Audinate bodies of type devsim's device 1 was sent. */
        static std::string received (int type)
        {
            const auto answer = XdanteRigAskDevsim ("dante conmon 1 received " + std::to_string (type));
            return answer.rfind ("ok ", 0) == 0 ? answer.substr (3) : answer;
        }

        static std::string state()   { return XdanteRigAskDevsim ("dante conmon 1 state"); }

        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
        std::unique_ptr<DanteLocalProcess> standIn;
        XDanteDeviceProxyManager* manager = nullptr;
    };
}

//==============================================================================
TEST_F (XDanteProxyConmonRig, ConmonCommandsReachTheDeviceAsTheirBodies)
{
    XDanteDeviceProxy* desk = nullptr;
    ASSERT_TRUE (pumpUntil ([&]
    {
        desk = manager->XfindDeviceProxy ("dante-01");
        return desk != nullptr && desk->XisAnnounced() && desk->XisOnline()
            && XdanteRigAskDevsim ("dante conmon 1 peers") != "ok 0";
    }, 120)) << (desk == nullptr ? juce::String ("no proxy")
                                 : "announced " + juce::String ((int) desk->XisAnnounced()) + " online " + juce::String ((int) desk->XisOnline())
                                       + " rate " + juce::String ((juce::int64) desk->XgetDanteIdentity()->danteSRate) + " "
                                       + XdanteRigAskDevsim ("dante conmon 1 peers"));

    // The layer's own format requests of a newly read device settle first.
    pumpUntil ([] { return false; }, 3.0);

    const auto reset = [] (int n) { return state().find (" resets " + std::to_string (n) + " ") != std::string::npos; };
    ASSERT_TRUE (reset (0)) << state();

    // The kit's bodies, as the commands are meant to build them; the short
    // ones also as the bytes the protocol gives.
    conmon_message_body_t body {};
    conmon_audinate_init_clocking_control (&body, 0);
    conmon_audinate_clocking_control_set_preferred (&body, 1);
    const auto preferred = xDanteProxyConmonRigHex (body, 40);
    body = {};
    conmon_audinate_init_clocking_control (&body, 0);
    conmon_audinate_clocking_control_set_slave_only_enabled (&body, 1);
    const auto slaveOnly = xDanteProxyConmonRigHex (body, 40);
    body = {};
    conmon_audinate_init_interface_control (&body, 0);
    conmon_audinate_interface_control_set_interface_address_dynamic (&body, 0);
    const auto dynamic = xDanteProxyConmonRigHex (body, conmon_audinate_interface_control_get_size (&body));

    struct Case
    {
        const char* what;
        std::function<void (XDanteDeviceProxy&)> command;
        int type;
        std::string body, state;
    };

    const Case cases[] = {
        { "identify", [] (XDanteDeviceProxy& p) { p.XsendDeviceIdentify(); }, 0x0063, "07260063000f4240", "identified 1" },
        { "reset", [] (XDanteDeviceProxy& p) { p.XsendDeviceSoftReset(); }, 0x0090, "07260090000f424000010000", "resets 1 " },
        { "clear errors", [] (XDanteDeviceProxy& p) { p.XsendDeviceIfstatClearError(); }, 0x0041,
          "0726004100000000" "000000000100000001000000", "txerrors 0 rxerrors 0" },
        { "preferred master", [] (XDanteDeviceProxy& p) { p.XconfigDeviceClockingPerferredMaster (true); }, 0x0021, preferred, "preferred 1 slaveonly 0" },
        { "slave only", [] (XDanteDeviceProxy& p) { p.XconfigDeviceClockingSlaveOnly (true); }, 0x0021, slaveOnly, "preferred 1 slaveonly 1" },
        { "sample rate", [] (XDanteDeviceProxy& p) { p.XconfigDeviceSamplingRate (96000); }, 0x0081,
          "0726008100000000" "0000000100017700", "rate 96000 " },
        { "encoding", [] (XDanteDeviceProxy& p) { p.XconfigDeviceEncodingFormat (32); }, 0x0083,
          "0726008300000000" "0000000100000020", "encoding 32 " },
        { "dynamic address", [] (XDanteDeviceProxy& p) { p.XconfigDeviceInterfaceDynamic (0); }, 0x0013, dynamic, "resets 2 " },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto before = received (c.type);
        const int count = std::atoi (before.c_str());
        c.command (*desk);
        const auto wanted = std::to_string (count + 1) + " " + c.body;
        EXPECT_TRUE (pumpUntil ([&] { return received (c.type) == wanted; }, 10)) << received (c.type) << " wanted " << wanted;
        EXPECT_TRUE (pumpUntil ([&] { return state().find (c.state) != std::string::npos; }, 10)) << state();
    }

    // The device's answers come back to the proxy.
    EXPECT_TRUE (pumpUntil ([&] { return desk->XgetDanteIdentity()->danteSRate == 96000 && desk->XgetDanteIdentity()->danteEnc == 32; }, 10))
        << desk->XgetDanteIdentity()->danteSRate << " " << desk->XgetDanteIdentity()->danteEnc;

    // A static address: the record carries the four addresses first octet
    // first, and the reset follows.
    const auto sent = std::to_string (std::atoi (received (0x0013).c_str()) + 1) + " ";
    desk->XconfigDeviceInterfaceStatic (0, (int) 0xC612000Au, (int) 0xFFFFFF00u, (int) 0xC6120001u, (int) 0xC6120001u);
    EXPECT_TRUE (pumpUntil ([&] { return received (0x0013).rfind (sent, 0) == 0; }, 10)) << received (0x0013);
    const auto staticBody = received (0x0013).substr (sent.size());
    EXPECT_EQ (staticBody.size(), 88u) << staticBody;
    EXPECT_EQ (staticBody.substr (16, 8), "011c0f10");
    EXPECT_NE (staticBody.find ("c612000affffff00c6120001c6120001"), std::string::npos) << staticBody;
    EXPECT_TRUE (pumpUntil ([&] { return reset (3); }, 10)) << state();

    // An address the device would vanish behind is refused before sending.
    XLogCapture log (XLOG_DEBUG);
    desk->XconfigDeviceInterfaceStatic (0, (int) 0xE0000005u, (int) 0xFFFFFF00u, 0, 0);
    desk->XconfigDeviceInterfaceStatic (0, (int) 0xC612000Au, (int) 0xFF00FF00u, 0, 0);
    EXPECT_TRUE (log.contains ("Address 224.0.0.5 with mask 255.255.255.0 is not a unicast host address"));
    EXPECT_TRUE (log.contains ("Address 198.18.0.10 with mask 255.0.255.0 is not a unicast host address"));
    pumpUntil ([] { return false; }, 1.5);
    EXPECT_EQ (received (0x0013).substr (0, sent.size()), sent);
    EXPECT_TRUE (reset (3)) << state();
}
