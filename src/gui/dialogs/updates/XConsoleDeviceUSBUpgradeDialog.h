#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <base/firmware/KavrelFirmwareTypes.h>
#include <proxy/physical/XProxyPhysicalDevice.h>

class XOstrevinPhysicalDevice;

//==============================================================================
/**
    Follows one operation over a device's USB serial console (firmware
    recovery, a board's BIOS update, a boot into recovery or diagnostic mode):
    it names the operation, shows the proxy's status text and progress, lets
    the user ask for an abort, and reports the outcome in an information box.

    Callers start the operation on the physical device first and open the
    dialog only when it was accepted:

    @code
    if (device->XperformDeviceUSBFirmwareRecovery (kind, port, file, error))
    {
        auto* dialog = XConsoleDeviceUSBUpgradeDialog::XgetInstance();
        dialog->XsetupDialog (device, kind);
        XModalDialog::XdisplayModalDialog (dialog, title, true, false, 2);
    }
    @endcode

    The dialog never owns the device; it is in the device's status listeners
    while it follows it. One per process; message thread only.
*/
class XConsoleDeviceUSBUpgradeDialog : public XBaseDialog,
                                       public XPhysicalDeviceStatusDetailListener,
                                       public juce::Component,
                                       public juce::Button::Listener,
                                       public XDialogCloseGuard
{
public:
    XConsoleDeviceUSBUpgradeDialog();
    ~XConsoleDeviceUSBUpgradeDialog() override;

    static XConsoleDeviceUSBUpgradeDialog* XgetInstance();
    static void XdeleteInstance();

    /** Leaves the device followed so far, follows device (may be null) and
        brings status, progress and button up to date; the title line names
        the operation of type. */
    void XsetupDialog (XOstrevinPhysicalDevice* device, KavrelPelmorRecoveryType type);

    /** Copies the proxy's USB progress and text; finished or failed end the
        operation: the button becomes "Ok" and an information box reports the
        outcome. A failure keeps the progress last shown. While the box stands the button is hidden, and the box's Ok
        ends the dialog as the button would. */
    void XdeviceUSBStatusChangedHandler (XPhysicalDevice*, bool finished, bool failed) override;

    /** The device is going away: it is no longer followed. */
    void XdeviceDestroyedHandler (XPhysicalDevice* device) override;

    /** The title line of type, and the message its success shows. */
    static juce::String XgetTitleText (int type);
    static juce::String XgetSuccessText (int type);

    XOstrevinPhysicalDevice* XgetDevice() const noexcept      { return device; }
    double progress = 0.0;

    juce::Label titleLabel, statusLabel;
    juce::ProgressBar progressBar { progress };
    juce::TextButton button;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button*) override;

    /** While the operation runs the close button acts as the Cancel button
        (it asks, and the dialog stays open); afterwards it closes the dialog
        and forgets the device. */
    bool XcloseRequested() override;

private:
    void xforgetDevice();

    XOstrevinPhysicalDevice* device = nullptr;
    KavrelPelmorRecoveryType recoveryType = XRECOVERY_OSTREVIN_FIRMWARE;
    bool succeeded = false;   // the operation set up last has reported its success
    int setups = 0;           // how often the dialog was set up: an outcome box ends only its own operation
};
