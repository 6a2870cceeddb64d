#pragma once

#include "XDeviceSetupDialogFrame.h"

#include <memory>

class XDeviceSetupForceDanteNetworkScreen;

//==============================================================================
/**
    The setup dialog of a processor that carries a Dante module the
    application cannot see on the Dante network (typically its Dante
    interface's own address puts it out of reach): "General", "Network",
    "Device Option Configuration", "Resource Usage" and "Dante Network
    Setup", where the user forces an address onto the primary Dante interface
    through the device itself.

    The tabs are built once, so the dialog reopens on the tab last shown.
    One per process; only the page of the visible tab is bound to the device;
    a tab change moves the binding, Done drops it, and the device's
    destruction closes the dialog. Opened as XDeviceSetupDialog is (title
    label 216, resizable, Escape closes, dialog id 0). Message thread only.
*/
class XDeviceForceDanteSetupDialog : public XDeviceSetupDialogFrame
{
public:
    /** Use XgetInstance; public for the singleton holder. */
    XDeviceForceDanteSetupDialog();
    ~XDeviceForceDanteSetupDialog() override;

    /** The dialog, made on first use. */
    static XDeviceForceDanteSetupDialog* XgetInstance();

    /** Deletes the dialog and its pages (shut-down). */
    static void XdeleteInstance();

    /** Binds the dialog to device (not null) and activates the visible tab's page. */
    void XsetupDevice (XProxyPhysicalDevice* device);

    /** The page of a tab index 0 to 4, or null. */
    XDeviceSetupScreen* XgetScreen (int tabIndex) const override;

    static XDeviceForceDanteSetupDialog* C_Singleton;
    XDEVICE_SETUP_DECLARE_COMMON_PAGES
    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XDeviceSetupForceDanteNetworkScreen* C_danteNetworkScreen;
    static XScrollWindow* C_danteNetworkScroll;

private:
    XDEVICE_SETUP_OWN_COMMON_PAGES
    std::unique_ptr<XDeviceSetupForceDanteNetworkScreen> danteNetworkScreen;
    std::unique_ptr<XScrollWindow> danteNetworkScroll;

    JUCE_DECLARE_NON_COPYABLE (XDeviceForceDanteSetupDialog)
};
