#include "XNVPelmorZNBIODeviceGUIComponent.h"

#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/text/XTooltips.h>
#include <proxy/physical/XPelmorZNBIOPhysicalDevice.h>

//==============================================================================
bool XNVPelmorZNBIODeviceGUIComponent::xsettingsDiffer() const
{
    return lastLocalStatusWord != 0xFFFFFFFFu && (lastLocalStatusWord & C_settingsMismatchBit) != 0;
}

void XNVPelmorZNBIODeviceGUIComponent::xupdateUIButtonState()
{
    XNVPelmorDSPDeviceGUIComponent::xupdateUIButtonState();
    auto* device = dynamic_cast<XPelmorZNBIOPhysicalDevice*> (model);

    if (device == nullptr || openButton.getParentComponent() != this)
        return;

    auto* proxy = device->XgetDeviceProxy();
    const bool online = proxy != nullptr && proxy->XisDeviceOnline();
    const bool reload = xsettingsDiffer() && online;
    const auto text = XTextTables::XlookupLabel (reload ? 978 : 570);

    if (reload)
        openButton.setTooltip (XTooltips::XgetText (225));

    if (openButton.getButtonText() != text)
    {
        openButton.setButtonText (text);
        openButton.repaint();
    }
}

void XNVPelmorZNBIODeviceGUIComponent::buttonClicked (juce::Button* button)
{
    auto* device = dynamic_cast<XPelmorZNBIOPhysicalDevice*> (model);

    if (button != &openButton || device == nullptr)
    {
        XNVPelmorDSPDeviceGUIComponent::buttonClicked (button);
        return;
    }

    if (! xsettingsDiffer())
    {
        xrequestControlWindow (true);
        return;
    }

    // Reloading erases what the user stored on the device: the question says so.
    if (! XMessageBox::XshowOkCancelMessageCancelByDefault (XTextTables::XlookupMessage (489) + "\n"
                                             + XTextTables::XlookupMessage (73) + xgetDeviceName()
                                             + XTextTables::XlookupMessage (36)))
        return;

    if (auto* proxy = xgetOstrevinProxy())
        proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_CLEAR_USER_DATA);
}
