#pragma once

#include "XNVDeviceGUIComponent.h"

#include <gui/modal/XModalDialog.h>

class XOstrevinPhysicalDevice;

//==============================================================================
/**
    The network-view tile of the main family's control devices and touch
    panels (object id 410009): the generic tile, with the lock of a device
    with a password as the processors' tiles show it, and a device menu that
    follows the model's features and the device's state: login and logout,
    setup, front-panel flashing, clearing user data, the firmware update
    (from a downloaded version or a file, dialog 3), reconnecting a
    wide-area device, and reboot.

    The tile is a result listener of the version selection from showing it
    until its first result, and leaves the list when it is destroyed.

    Message thread only.
*/
class XNVPelmorControlDeviceGUIComponent : public XNVDeviceGUIComponent,
                                           public XModalDialogResultListener
{
public:
    using XNVDeviceGUIComponent::XNVDeviceGUIComponent;

    /** A result must not reach a destroyed tile. */
    ~XNVPelmorControlDeviceGUIComponent() override;

    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int id) override;

    /** The base refresh, then the login tooltip. */
    void XobtainDataFromModel() override;

    /** The base handling, then the login tooltip. */
    void XdeviceOnlineStatusChangedHandler (XPhysicalDevice* device, bool online) override;

    /** The base tile, then the lock of a device with a password. */
    void paint (juce::Graphics& g) override;

    /** Dialog 3 with Ok: the chosen version or a file, then the upgrade; any
        result takes the tile out of the result listeners. */
    void XmodalDialogResultCallback (int dialogId, int result) override;

protected:
    /** True when the tile carries item id out; only those are offered. */
    virtual bool xcarriesOut (int id) const;

private:
    void xstartFirmwareUpdate (XOstrevinPhysicalDevice& device);

    short firmwareListKey = 0;

    JUCE_DECLARE_NON_COPYABLE (XNVPelmorControlDeviceGUIComponent)
};

//==============================================================================
/**
    The network-view tile of the wall controllers and the Quilo wall plate
    (object id 410011): the control tile with the recovery boot, a veil while
    the firmware is being updated, and, while the device runs its recovery
    firmware (status bit 11), the single "Firmware Recovery" from a "*.xfw"
    file.

    Message thread only.
*/
class XNVDravoDeviceGUIComponent : public XNVPelmorControlDeviceGUIComponent
{
public:
    using XNVPelmorControlDeviceGUIComponent::XNVPelmorControlDeviceGUIComponent;

    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int id) override;

    /** The firmware-upgrading copy, then the base refresh. */
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;

    bool XisFirmwareUpgrading() const noexcept     { return firmwareUpgrading; }

protected:
    bool xcarriesOut (int id) const override    { return id == XMENU_RECOVERY_BOOT || XNVPelmorControlDeviceGUIComponent::xcarriesOut (id); }

private:
    bool xisInRecovery() const;

    bool firmwareUpgrading = false;

    JUCE_DECLARE_NON_COPYABLE (XNVDravoDeviceGUIComponent)
};
