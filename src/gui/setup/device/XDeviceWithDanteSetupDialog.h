#pragma once

#include "XDeviceSetupDialogFrame.h"

#include <memory>

class XDanteDeviceSetupScreen;
class XDanteDeviceSetupGeneralScreen;
class XDanteDeviceSetupNetworkScreen;
class XDanteDeviceSetupConfigScreen;
class XDanteDeviceSetupChannelScreen;
class XDanteConnectionDetailDevice;

//==============================================================================
/**
    The setup dialog of a processor whose built-in Dante interface is paired
    with a Dante device: the four device tabs of XDeviceSetupDialog, then
    "Dante", "Dante Network Setup", "Dante Config" and "Dante Channel Setup",
    so the device and its Dante side are set up in one window.

    The Dante pages work on a connection-detail device wrapping the physical
    device; the dialog makes a fresh one at every XsetupDevice and deletes it
    at Done, at the next XsetupDevice, when the physical device is destroyed
    and with itself. A Dante page still bound to a detail device that goes
    unbinds itself.

    One per process, with its eleven pages built once. Only the page of the
    visible tab is bound; a tab change moves the binding, Done drops it.
    Opened as XDeviceSetupDialog is (title label 216, resizable, Escape
    closes, dialog id 0). Message thread only.
*/
class XDeviceWithDanteSetupDialog : public XDeviceSetupDialogFrame
{
public:
    /** Use XgetInstance; public for the singleton holder. */
    XDeviceWithDanteSetupDialog();
    ~XDeviceWithDanteSetupDialog() override;

    /** The dialog, made on first use. */
    static XDeviceWithDanteSetupDialog* XgetInstance();

    /** Deletes the dialog and its pages (shut-down). */
    static void XdeleteInstance();

    /** Binds the dialog to device (not null), wraps it in a new detail
        device, rebuilds the eight tabs and activates the visible tab's page. */
    void XsetupDevice (XProxyPhysicalDevice* device);

    /** The detail device the Dante pages work on; null after Done. */
    XDanteConnectionDetailDevice* XgetDetailDevice() const noexcept { return detailDevice.get(); }

    /** The device page of a tab index 0 to 3 (3: the model's page), or null. */
    XDeviceSetupScreen* XgetScreen (int tabIndex) const override;

    /** The Dante page of a tab index 4 to 7, or null. */
    XDanteDeviceSetupScreen* XgetDanteScreen (int tabIndex) const;

    static XDeviceWithDanteSetupDialog* C_Singleton;
    XDEVICE_SETUP_DECLARE_COMMON_PAGES
    XDEVICE_SETUP_DECLARE_MODEL_PAGES
    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XDanteDeviceSetupGeneralScreen* C_danteGeneralScreen;
    static XScrollWindow* C_danteGeneralScroll;
    static XDanteDeviceSetupNetworkScreen* C_danteNetworkScreen;
    static XScrollWindow* C_danteNetworkScroll;
    static XDanteDeviceSetupConfigScreen* C_danteConfigScreen;
    static XScrollWindow* C_danteConfigScroll;
    static XDanteDeviceSetupChannelScreen* C_danteChannelScreen;
    static XScrollWindow* C_danteChannelScroll;

    /** The Dante pages' tab index: 4 to 7 follow the four device tabs. */
    static constexpr int C_firstDanteTab = 4;

private:
    XDEVICE_SETUP_OWN_COMMON_PAGES
    XDEVICE_SETUP_OWN_MODEL_PAGES
    std::unique_ptr<XDanteDeviceSetupGeneralScreen> danteGeneralScreen;
    std::unique_ptr<XScrollWindow> danteGeneralScroll;
    std::unique_ptr<XDanteDeviceSetupNetworkScreen> danteNetworkScreen;
    std::unique_ptr<XScrollWindow> danteNetworkScroll;
    std::unique_ptr<XDanteDeviceSetupConfigScreen> danteConfigScreen;
    std::unique_ptr<XScrollWindow> danteConfigScroll;
    std::unique_ptr<XDanteDeviceSetupChannelScreen> danteChannelScreen;
    std::unique_ptr<XScrollWindow> danteChannelScroll;

    void xactivatePage (int tabIndex) override;
    void xdeactivatePage (int tabIndex) override;

    /** Both the device and its wrapper are needed to move a binding. */
    bool xisBound() const override;

    /** The wrapper goes with the device: at Done and at its destruction. */
    void xreleaseDevice() override;

    XDeviceSetupScreen* modelScreen = nullptr;
    std::unique_ptr<XDanteConnectionDetailDevice> detailDevice;

    JUCE_DECLARE_NON_COPYABLE (XDeviceWithDanteSetupDialog)
};
