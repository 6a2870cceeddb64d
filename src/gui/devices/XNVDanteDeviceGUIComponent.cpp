/*
 * Fills the gaps in the generic tile's identity text with what Dante reports and opens the Dante
 * setup dialog from its menu. The generic paint asks the virtual XgetIdentityLine for each row, so
 * changing the text there is enough to change the drawing, and menu ids not handled here go back
 * to the generic tile.
 */
#include "XNVDanteDeviceGUIComponent.h"

#include <base/core/XObjectFactory.h>
#include <base/identities/XDanteDeviceID.h>
#include <gui/dante/XDanteDeviceSetupDialog.h>
#include <gui/twins/XGUITwinMaker.h>
#include <proxy/core/XDeviceProxy.h>

void XNVDanteDeviceGUIComponent::XregisterClass()
{
    XObjectFactory::XgetInstance().XregisterClass ("XNVDanteDeviceGUIComponent", &XmakeGUITwin<XNVDanteDeviceGUIComponent>);
}

bool XNVDanteDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    return xprepareSetupPopup (menu);
}

void XNVDanteDeviceGUIComponent::XperformPopupAction (int id)
{
    if (id != XMENU_SETUP)
    {
        XNVDeviceGUIComponent::XperformPopupAction (id);
        return;
    }

    auto* device = XgetPhysicalDevice();
    auto* dialog = XDanteDeviceSetupDialog::XgetInstance();
    dialog->XsetupPhysicalDevice (device != nullptr && device->XisDantePhysicalDevice() ? device : nullptr);
    dialog->XshowDialog();
}

juce::StringArray XNVDanteDeviceGUIComponent::XgetIdentityLine (int index) const
{
    auto line = XNVDeviceGUIComponent::XgetIdentityLine (index);
    auto* device = XgetPhysicalDevice();
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    // The cast gives null when the proxy's identity is not a Dante one; the generic line is then
    // returned unchanged.
    auto* dante = proxy != nullptr ? dynamic_cast<const XDanteDeviceID*> (proxy->XgetDeviceID()) : nullptr;

    if (dante == nullptr || line.size() < 2)
        return line;

    // The first text that is not empty wins, so the order of the list is the order of preference:
    // "", "", "2.1" gives "2.1", and all empty gives an empty string.
    auto firstOf = [] (std::initializer_list<juce::String> texts)
    {
        for (const auto& text : texts)
            if (text.isNotEmpty())
                return text;

        return juce::String();
    };

    switch (index)
    {
        case 2:     line.set (1, firstOf ({ line[1], dante->danteModelName, dante->danteProductType })); break;
        // The maker Dante names beats the generic "Unknown".
        case 3:     line.set (1, firstOf ({ dante->danteVendor, line[1] })); break;
        case 4:     line.set (1, firstOf ({ line[1], dante->danteSWVersion, dante->danteFWVersion })); break;
        default:    break;
    }

    return line;
}

void XNVDanteDeviceGUIComponent::resized()
{
    XNVDeviceGUIComponent::resized();
}
