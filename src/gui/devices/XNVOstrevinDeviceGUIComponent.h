#pragma once

#include "XNVDeviceGUIComponent.h"

#include <gui/modal/XModalDialog.h>


//==============================================================================
/**
    The network-view tile of a second-family processor (object id 410001)
    and the base of the family's other tiles: the generic tile with the
    family's device menu (login and logout, mute, front-panel flashing,
    clearing user data, clock synchronisation, re-synchronisation, wide-area
    reconnection, reboot), a lock badge showing the login state, the login
    tooltip, and an overlay while the device's firmware is being updated.

    The menu also starts the network firmware update (a cached version or a
    chosen file) and the USB recovery of an offline device through a serial
    port; the tile follows the results of its selection dialogs (ids 1 and
    3) and shows the clock and firmware-compatibility icons.

    Every operation is queued on the device's proxy (pool thread); its
    outcome reaches the tile through the device's next status report.
    Passwords are sent in upper case, as the devices compare them.

    Message thread only.
*/
class XNVOstrevinDeviceGUIComponent : public XNVDeviceGUIComponent,
                                      public XModalDialogResultListener
{
public:
    explicit XNVOstrevinDeviceGUIComponent (XComponent* model);

    /** Leaves the dialog-result listeners: a result must not reach a
        destroyed tile. */
    ~XNVOstrevinDeviceGUIComponent() override;

    /** Dialog 1 (serial port) with 0 goes on with the recovery, dialog 3
        (firmware version) with 0 with the update; the tile leaves the result
        listeners at the first result of any dialog. */
    void XmodalDialogResultCallback (int dialogId, int result) override;

    /** The base's handling, then the clock and firmware icons. */
    void xupdateDeviceLocalStatusFlag (unsigned int word) override;

    /** The firmware-upgrading copy, then the base refresh. */
    void XobtainDataFromModel() override;

    /** The family's items, then the base tile's. */
    bool XpreparePopup (juce::PopupMenu* menu) override;

    /** Carries out the family's items; hands the others to the base tile. */
    void XperformPopupAction (int id) override;

    /** The base tile, then the lock badge and the firmware-update overlay. */
    void paint (juce::Graphics& g) override;

    /** The tile's tooltip from the login state; the tiles with a foot
        button also recompute it here. Called after login and logout, after
        every selection, online, ready and local status change. */
    virtual void xupdateUIButtonState();

    /** @name State changes that recompute the foot button (message thread) */
    void XsetSelectState (bool state) override;
    void XdeviceOnlineStatusChangedHandler (XPhysicalDevice* device, bool online) override;
    void XdeviceReadyStatusChangedHandler (XPhysicalDevice* device, int status) override;

    bool XisFirmwareUpgrading() const noexcept     { return firmwareUpgrading; }

    /** Registers the tile classes of both processor lines, the control
        devices, the wall controllers, the wall plates and the Halvercott
        DSP. */
    static void XregisterClass();

protected:

    /** The processor rule of the foot button: enabled when the device is
        online, ready, runs a firmware this application supports (local
        status bit 3 clear) and is logged in; the tooltip names the first
        condition that fails. Nothing while the button is not installed. */
    void xupdateOpenButton();

    /** Confirms and queues mute (true) or unmute; a main-family or
        older-line processor. */
    void xmuteDevice (bool mute);

    /** True when the tile carries item id out; the menu leaves out the
        others. This tile leaves mute, the I/O-card and front-panel
        firmware and the recovery boot to the tiles that have them. */
    virtual bool xcarriesOut (int id) const;

    /** The model definition's firmware type and boot id; 0 without one. */
    int xgetFirmwareType() const;
    juce::uint16 xgetBootID() const;

private:
    /** The message row that says no serial port was found for a USB recovery. */
    static constexpr int C_noSerialPortRow = 567;

    void xstartFirmwareUpdate();
    void xcontinueFirmwareUpdate (int result);
    void xstartUSBRecovery();
    void xcontinueUSBRecovery();

    juce::String recoveryFirmwarePath;
    short firmwareListKey = 0;
    bool firmwareUpgrading = false;

    JUCE_DECLARE_NON_COPYABLE (XNVOstrevinDeviceGUIComponent)
};
