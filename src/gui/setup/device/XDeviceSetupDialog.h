#pragma once

#include "XDeviceSetupDialogFrame.h"

#include <memory>


//==============================================================================
/**
    The tabbed setup dialog of one ordinary device: "General", "Network",
    "Device Option Configuration", then one tab chosen by the device's model
    text (Bluetooth, USB, amplifier, or resource usage for any other model).

    One per process, with its seven pages built once and reused for every
    device. Only the page of the visible tab is bound to the device; a tab
    change moves the binding and Done drops it. The dialog follows its device
    too: when the device is destroyed it forgets it and closes.

    Opened by the network view's tiles:
    @code
    auto* dialog = XDeviceSetupDialog::XgetInstance();
    dialog->XsetupDevice (device);
    XModalDialog::XdisplayModalDialog (dialog, XTextTables::XlookupLabel (216), true, true, 0);
    @endcode

    Message thread only.
*/
class XDeviceSetupDialog : public XDeviceSetupDialogFrame
{
public:
    /** Use XgetInstance; public for the singleton holder. */
    XDeviceSetupDialog();
    ~XDeviceSetupDialog() override;

    /** The dialog, made on first use. */
    static XDeviceSetupDialog* XgetInstance();

    /** Deletes the dialog and its pages (shut-down); the next XgetInstance
        makes a new one. */
    static void XdeleteInstance();

    /** Binds the dialog to device (not null), rebuilds the tabs for its model
        and activates the visible tab's page. */
    void XsetupDevice (XProxyPhysicalDevice* device);

    /** The page of a tab index (3: the model's page), or null. */
    XDeviceSetupScreen* XgetScreen (int tabIndex) const override;

    static XDeviceSetupDialog* C_Singleton;
    XDEVICE_SETUP_DECLARE_COMMON_PAGES
    XDEVICE_SETUP_DECLARE_MODEL_PAGES

private:
    XDEVICE_SETUP_OWN_COMMON_PAGES
    XDEVICE_SETUP_OWN_MODEL_PAGES
    XDeviceSetupScreen* modelScreen = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupDialog)
};
