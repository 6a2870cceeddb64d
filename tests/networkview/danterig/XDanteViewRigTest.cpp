// The Dante view on devsim's four simulated Dante devices, from their
// defaults: a route made from the application, its transmitter renamed from
// the application as the setup dialog renames it, and the name given back.

#include "XDanteViewTestSupport.h"

#include "DanteLocalProcess.h"
#include "XDanteLayerTestSupport.h"
#include "XDanteProxyTestRecorders.h"
#include "XDanteRigDevsim.h"
#include "XDanteRigLayerStart.h"

#include <dante/XDanteBase.h>
#include <dante/XDanteProcessDevice.h>
#include <gui/dante/XDanteViewEditors.h>
#include <gui/panels/XDanteConnectionViewPanel.h>
#include <model/system/XDanteConnectionDetailContainer.h>
#include <proxy/dante/XDanteDeviceProxy.h>
#include <proxy/dante/XDanteDeviceProxyManager.h>

#include <cstdlib>

namespace
{
    using XRoute = XDanteConnectionDetailContainer::XReceiveRoute;

    /** The Dante layer started against the rig's devices, its proxies
        followed by the physical device manager as in the application. */
    class XDanteViewRig : public XDanteDetailTest
    {
    protected:
        void SetUp() override
        {
            if (std::getenv ("KAVREL_DEVSIM_CONTROL") == nullptr)
                GTEST_SKIP() << "runs in the device rig only";

            XDanteDetailTest::SetUp();
            // Made before the layer's threads log, and ended after they stop:
            // the capture swaps the settings they read.
            log = std::make_unique<XLogCapture> (XLOG_DEBUG);
            XDanteDeviceProxyManager::XdeleteInstance();
            proxies = XDanteDeviceProxyManager::XgetInstance();
            auto* physical = XPhysicalDeviceManager::XgetInstance();
            proxies->XgetAddedProxyListeners().XaddListener (physical);
            proxies->XgetRemovedProxyListeners().XaddListener (physical);

            ASSERT_TRUE (XdanteRigStartLayer (standIn, proxies));
        }

        void TearDown() override
        {
            if (proxies == nullptr)
                return;

            // The layer first: its reports reach the managers by the message
            // loop, which runs once more before the devices go.
            XDanteBase::XdeleteInstance();
            pump (50);
            log.reset();
            XDanteDetailTest::TearDown();
            XDanteDeviceProxyManager::XdeleteInstance();
            standIn.reset();
        }

        template <typename Condition>
        static bool pumpUntil (Condition condition, double seconds)   { return XdanteProxyPumpUntil (condition, seconds); }

        static XDanteConnectionDetailDevice* listed (XDanteConnectionViewPanel& panel, const juce::String& name)
        {
            for (auto* device : panel.XgetListedDevices())
                if (device->compName == name)
                    return device;

            return nullptr;
        }

        /** How the view shows the receive channel of the device listed as name. */
        static XRoute route (XDanteConnectionViewPanel& panel, const juce::String& name, int channel)
        {
            auto* device = listed (panel, name);
            return device != nullptr ? panel.receiverEditor->XgetReceiveRoute (*device, channel) : XRoute::none;
        }

        /** Whether the layer has opened the routing of the device called name. */
        static bool routingOpen (const juce::String& name)
        {
            bool open = false;
            XdanteLayerOnDante ([&]
            {
                auto* record = XDanteProcessDeviceList::XgetInstance()->XfindByName (name);
                open = record != nullptr && record->routingReady;
            });
            return open;
        }

        /** The log's lines that hold fragment. */
        juce::String logLines (const juce::String& fragment) const
        {
            juce::StringArray lines;

            for (auto& line : juce::StringArray::fromLines (log->text()))
                if (line.contains (fragment))
                    lines.add (line);

            return lines.joinIntoString ("\n");
        }

        std::unique_ptr<XLogCapture> log;
        XDanteDeviceProxyManager* proxies = nullptr;
        std::unique_ptr<DanteLocalProcess> standIn;
    };
}

//==============================================================================
TEST_F (XDanteViewRig, ARouteToARenamedTransmitterIsUnresolvedUntilTheNameComesBack)
{
    XDanteConnectionViewPanel panel;
    panel.setSize (1400, 900);

    XDanteDeviceProxy* transmitter = nullptr;
    XDanteDeviceProxy* receiver = nullptr;
    ASSERT_TRUE (pumpUntil ([&]
    {
        transmitter = proxies->XfindDeviceProxy ("dante-01");
        receiver = proxies->XfindDeviceProxy ("dante-02");
        return transmitter != nullptr && receiver != nullptr && transmitter->XisOnline() && receiver->XisOnline()
            && transmitter->XgetDanteNumOfOutput() > 0 && transmitter->XgetDanteTransmitChannelName (0).isNotEmpty()
            && listed (panel, "dante-01") != nullptr && listed (panel, "dante-02") != nullptr;
    }, 120)) << panel.XgetListedDevices().size() << " listed";

    // dante-02's first receive channel from dante-01's first transmit channel.
    const auto source = transmitter->XgetDanteTransmitChannelName (0);
    const auto wanted = "ok " + (source + "@dante-01").toStdString();
    ASSERT_EQ (XdanteRigAskDevsim ("dante sub 2 1"), "ok -");
    receiver->XconfigConnectDeviceReceiveChannel (0, "dante-01", source);
    ASSERT_TRUE (pumpUntil ([&] { return XdanteRigAskDevsim ("dante sub 2 1") == wanted; }, 20)) << XdanteRigAskDevsim ("dante sub 2 1");
    ASSERT_TRUE (pumpUntil ([&] { return route (panel, "dante-02", 0) == XRoute::resolved; }, 30));
    EXPECT_EQ (route (panel, "dante-02", 1), XRoute::none);

    const auto rename = [&] (const juce::String& from, const juce::String& to)
    {
        auto* renamed = proxies->XfindDeviceProxy (from);
        ASSERT_NE (renamed, nullptr) << from;
        renamed->XconfigSetDeviceName (to);
        ASSERT_TRUE (pumpUntil ([&]
        {
            const auto names = juce::StringArray::fromTokens (juce::String (XdanteRigAskDevsim ("dante list")), " ", {});
            return names.contains (to) && ! names.contains (from);
        }, 20)) << XdanteRigAskDevsim ("dante list") << "\n" << logLines ("Name");
        ASSERT_TRUE (pumpUntil ([&] { return listed (panel, to) != nullptr && routingOpen (to); }, 60)) << to << " listed again";
    };

    // The receiver keeps a subscription to a name no device has now.
    rename ("dante-01", "Stage-Left");
    EXPECT_TRUE (pumpUntil ([&] { return route (panel, "dante-02", 0) == XRoute::unresolved; }, 30));
    EXPECT_EQ (XdanteRigAskDevsim ("dante sub 2 1"), wanted);

    rename ("Stage-Left", "dante-01");
    EXPECT_TRUE (pumpUntil ([&] { return route (panel, "dante-02", 0) == XRoute::resolved; }, 30));
    EXPECT_EQ (XdanteRigAskDevsim ("dante sub 2 1"), wanted);

    // A rename that worked is no error.
    EXPECT_FALSE (logLines ("Device Renamed to").contains ("ERROR")) << logLines ("Device Renamed to");
}
