// The shipped camera models of other makers that speak a published protocol
// (VISCA, Pelco-D): the model is placed as the program places it, its panel
// pages come from its template, its control IP is set and it is pushed; then
// the panel's controls are operated as the views operate them, and a scripted
// device on the protocol's own port checks every byte the program sends.
// The PJLink projectors, which answer, are played by a projector that keeps
// its state (XPJLinkProjectorTest).

#include "XThirdPartyTestSupport.h"

#include <model/widgets/XControlButtonComponent.h>

#include <memory>

namespace
{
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
        std::vector<XOperation> operations;
    };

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
        { 950040, 5678, {
            { "Power On",               XAction::click,   "81 01 04 00 02 FF" },
            { "Move Up",                XAction::press,   "81 01 06 01 0C 0A 03 01 FF" },
            { "Move Up",                XAction::release, "81 01 06 01 0C 0A 03 03 FF" },
            { "Move Right",             XAction::press,   "81 01 06 01 0C 0A 02 03 FF" },
            { "Zoom Out",               XAction::press,   "81 01 04 07 03 FF" },
            { "Zoom Out",               XAction::release, "81 01 04 07 00 FF" },
            { "Recall Preset 3",        XAction::click,   "81 01 04 3F 02 02 FF" },
            { "Home Position",          XAction::click,   "81 01 06 04 FF" },
        } },
        { 950032, 4001, {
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

        std::string script = "tcp " + std::to_string (model.port) + "\naccept\n";

        for (const auto& operation : model.operations)
            script += std::string ("expect tcp ") + operation.bytes + "\n";

        XGenericPeers::load (peer, script);

        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject ((KavrelObjectID) model.model, nullptr, nullptr));
        auto* device = dynamic_cast<XBaseDevice*> (made.get());
        ASSERT_NE (device, nullptr);
        ASSERT_NE (device->XcreateDefaultChild(), nullptr);
        ASSERT_TRUE (device->XsetControlDeviceID (XGenericPeers::address (peer)));

        juce::Array<XPhysicalDevice*> none;
        juce::String message;
        ASSERT_TRUE (device->XpushProjectToPhysicalDevice (none, false, true, message)) << message;

        ASSERT_TRUE (xThirdPartyOperate (*device));

        for (size_t i = 0; i < model.operations.size(); ++i)
        {
            const auto& operation = model.operations[i];
            auto* control = xThirdPartyControl (*device, operation.control);
            ASSERT_NE (control, nullptr) << operation.control;

            control->XupdateNetworkDSPValue (xThirdPartyValue (*control, operation.action));
            EXPECT_TRUE (xThirdPartyPumpUntil ([&] { return XGenericPeers::statusValue (peer, "matched") > (int) i; }))
                << operation.control << "\n" << XGenericPeers::status (peer) << "\n" << XGenericPeers::frameLog (peer);
        }

        EXPECT_TRUE (XGenericPeers::waitForScriptEnd (peer));
        EXPECT_EQ (XGenericPeers::statusValue (peer, "mismatched"), 0) << XGenericPeers::frameLog (peer);
        EXPECT_EQ (XGenericPeers::statusValue (peer, "errors"), 0);
        made.reset();
    }

    EXPECT_FALSE (log.contains ("ERROR")) << log.text();
}
