// The shipped models of other makers that speak a published protocol (PJLink,
// VISCA, Pelco-D): the model is placed as the program places it, its panel
// pages come from its template, its control IP is set and it is pushed; then
// the panel's controls are operated as the views operate them, and a scripted
// device on the protocol's own port checks every byte the program sends.

#include "XGenericPeer.h"

#include <definitions/library/XDefinitionLibraryManager.h>
#include <model/container/XModelRegistration.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/devices/XBaseDevice.h>
#include <model/widgets/XControlButtonComponent.h>
#include <network/generic/XTCPGenericClient.h>
#include <network/services/XGenericDSPService.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/dsp/XProxyDSPSeam.h>
#include <proxy/core/XProxyDeviceSeam.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <functional>
#include <memory>

namespace
{
    /** The libraries as the program loads them at start-up, the generic
        service running with the DSP proxy manager as its listener and both
        seams in place; all undone at the end. */
    struct XShippedProtocolScope
    {
        XShippedProtocolScope()
        {
            XModelRegistration::XregisterClasses();
            XDefinitionLibraryManager::XcleanupLibraries();
            loaded = XDefinitionLibraryManager::XloadLibraryResources (XDefinitionLibraryManager::C_libraryResources,
                                                                       (int) std::size (XDefinitionLibraryManager::C_libraryResources));
            service->XstartService();
            service->dspListeners.XaddListener (XDSPProxyManager::XgetInstance());
            XProxyDSPSeam::XinstallSeam();
            XProxyDeviceSeam::XinstallSeam();
        }

        ~XShippedProtocolScope()
        {
            service->dspListeners.XremoveAllListeners();
            service->XstopService();
            XProxyProcessorPool::XdeleteInstance();
            XDSPProxyManager::XdeleteInstance();
            XDefinitionLibraryManager::XcleanupLibraries();
        }

        juce::ScopedJuceInitialiser_GUI messageManager;
        XGenericDSPService* service = XGenericDSPService::XgetInstance();
        bool loaded = false;
    };

    bool xThirdPartyPumpUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        for (int waited = 0; waited < timeoutMs && ! condition(); waited += 20)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        return condition();
    }

    /** What a user does to a control: a click of a push or toggle button, or
        the press and the release of a momentary one. */
    enum class XAction { click, toggle, press, release };

    struct XOperation
    {
        const char* control;    ///< its CTRL_DESC
        XAction action;
        const char* bytes;      ///< what the device must receive
    };

    struct XProtocolModel
    {
        juce::uint32 model;
        int port;
        bool connectionPerCommand;      ///< the protocol closes idle connections
        const char* greeting;           ///< what the device says on each connection
        std::vector<XOperation> operations;
    };

    /** The control of page children described as description; null when there is none. */
    XControlBaseComponent* xThirdPartyControl (XBaseDevice& device, const juce::String& description)
    {
        for (auto* page : device.children)
            if (auto* container = dynamic_cast<XBaseContainer*> (page))
                for (auto* child : container->children)
                    if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
                        if (control->description == description)
                            return control;

        return nullptr;
    }

    /** The value a button view writes for action. */
    int xThirdPartyValue (XControlBaseComponent& control, XAction action)
    {
        auto* button = dynamic_cast<XControlButtonComponent*> (&control);

        switch (action)
        {
            case XAction::click:    return button != nullptr ? button->actionValue : -1;
            case XAction::toggle:   return control.displayRawValue == control.uiMin ? control.uiMax : control.uiMin;
            case XAction::press:    return control.uiMax;
            case XAction::release:  return control.uiMin;
        }

        return -1;
    }
}

//==============================================================================
TEST_F (XNetworkTest, ThirdPartyPanelsSendTheirProtocolsCommands)
{
    XShippedProtocolScope scope;
    ASSERT_TRUE (scope.loaded);

    const std::vector<XProtocolModel> models = {
        { 950033, 4352, true, "50 4A 4C 49 4E 4B 20 30 0D", {                                   // PJLINK 0
            { "Power On",               XAction::click,   "25 31 50 4F 57 52 20 31 0D" },           // %1POWR 1
            { "Select Input Digital 1", XAction::click,   "25 31 49 4E 50 54 20 33 31 0D" },        // %1INPT 31
            { "Sound Mute",             XAction::toggle,  "25 31 41 56 4D 54 20 32 31 0D" },        // %1AVMT 21
            { "Volume Down",            XAction::click,   "25 32 53 56 4F 4C 20 30 0D" },           // %2SVOL 0
        } },
        { 950040, 5678, false, "", {
            { "Power On",               XAction::click,   "81 01 04 00 02 FF" },
            { "Move Up",                XAction::press,   "81 01 06 01 0C 0A 03 01 FF" },
            { "Move Up",                XAction::release, "81 01 06 01 0C 0A 03 03 FF" },
            { "Move Right",             XAction::press,   "81 01 06 01 0C 0A 02 03 FF" },
            { "Zoom Out",               XAction::press,   "81 01 04 07 03 FF" },
            { "Zoom Out",               XAction::release, "81 01 04 07 00 FF" },
            { "Recall Preset 3",        XAction::click,   "81 01 04 3F 02 02 FF" },
            { "Home Position",          XAction::click,   "81 01 06 04 FF" },
        } },
        { 950032, 4001, false, "", {
            { "Power On",               XAction::click,   "FF 01 88 00 00 00 89" },
            { "Move Left",              XAction::press,   "FF 01 00 04 20 20 45" },
            { "Move Left",              XAction::release, "FF 01 00 00 20 20 41" },
            { "Move Down",              XAction::press,   "FF 01 00 10 20 20 51" },
            { "Zoom In",                XAction::press,   "FF 01 00 20 00 00 21" },
            { "Zoom In",                XAction::release, "FF 01 00 00 00 00 01" },
            { "Recall Preset 8",        XAction::click,   "FF 01 00 07 00 08 10" },
            { "Power Off",              XAction::click,   "FF 01 08 00 00 00 09" },
        } },
    };

    for (size_t m = 0; m < models.size(); ++m)
    {
        const auto& model = models[m];
        const int peer = (int) m;
        SCOPED_TRACE (model.model);

        std::string script = "tcp " + std::to_string (model.port) + "\n";

        for (size_t i = 0; i < model.operations.size(); ++i)
        {
            if (i == 0 || model.connectionPerCommand)
                script += std::string ("accept\n") + (*model.greeting != 0 ? std::string ("send tcp ") + model.greeting + "\n" : "");

            script += std::string ("expect tcp ") + model.operations[i].bytes + "\n";
        }

        XGenericPeers::load (peer, script);

        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject ((KavrelObjectID) model.model, nullptr, nullptr));
        auto* device = dynamic_cast<XBaseDevice*> (made.get());
        ASSERT_NE (device, nullptr);
        ASSERT_NE (device->XcreateDefaultChild(), nullptr);
        ASSERT_TRUE (device->XsetControlDeviceID (XGenericPeers::address (peer)));

        juce::Array<XPhysicalDevice*> none;
        juce::String message;
        ASSERT_TRUE (device->XpushProjectToPhysicalDevice (none, false, true, message)) << message;

        // Operate mode: every control of the pages goes to the device's proxies.
        for (auto* page : device->children)
            if (auto* container = dynamic_cast<XBaseContainer*> (page))
                for (auto* child : container->children)
                    if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
                        ASSERT_TRUE (control->xremapAllDSPProxyToNewDevice ((juce::int64) device->controlDeviceID,
                                                                            device->XgetGenericControlDeviceParameter()));

        for (size_t i = 0; i < model.operations.size(); ++i)
        {
            const auto& operation = model.operations[i];
            auto* control = xThirdPartyControl (*device, operation.control);
            ASSERT_NE (control, nullptr) << operation.control;

            control->XupdateNetworkDSPValue (xThirdPartyValue (*control, operation.action));
            EXPECT_TRUE (xThirdPartyPumpUntil ([&] { return XGenericPeers::statusValue (peer, "matched") > (int) i; }))
                << operation.control << "\n" << XGenericPeers::status (peer) << "\n" << XGenericPeers::frameLog (peer);

            // A protocol that closes idle connections sends the next command on a
            // new one; the housekeeping of the network tick is run here at once.
            if (model.connectionPerCommand)
            {
                auto* client = scope.service->XgetTCPClient();
                EXPECT_TRUE (xThirdPartyPumpUntil ([client] { client->XtimerCallback(); return client->XgetConnectionCount() == 0; }));
            }
        }

        EXPECT_TRUE (XGenericPeers::waitForScriptEnd (peer));
        EXPECT_EQ (XGenericPeers::statusValue (peer, "mismatched"), 0) << XGenericPeers::frameLog (peer);
        EXPECT_EQ (XGenericPeers::statusValue (peer, "errors"), 0);
        made.reset();
    }

    EXPECT_FALSE (log.contains ("ERROR")) << log.text();
}
