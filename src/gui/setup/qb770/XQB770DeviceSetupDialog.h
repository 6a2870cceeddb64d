#pragma once

#include "XQB770ConfigurationWatch.h"

#include <gui/dialogs/common/XBaseDialog.h>
#include <gui/modal/XModalDialog.h>
#include <gui/windows/XScrollWindow.h>

#include <memory>

class XDeviceSetupScreen;
class XQB770DeviceSetupGeneralScreen;
class XQB770DeviceSetupNetworkScreen;
class XQB770DeviceSetupSerialScreen;

//==============================================================================
/**
    The setup dialog of a QB770 network-to-serial bridge, 600 by 500, in
    three tabs: "General" (name and identity), "Network" (address, port, mask,
    gateway) and "Serial Interface" (operating mode, serial line, target).

    One per process, its screens built once and reused for every bridge.
    Only the screen of the visible tab is bound to the bridge; a tab change
    deactivates the old screen before activating the new one, and Done (or
    the window's close button, or Escape) deactivates it and unbinds. The dialog keeps the tab it was closed on,
    so the next opening starts there. It follows its bridge: when the device
    is destroyed it forgets it and closes.

    Opened by the bridge's network-view tile:
    @code
    auto* dialog = XQB770DeviceSetupDialog::XgetInstance();
    dialog->XsetupDevice (dynamic_cast<XQB770PhysicalDevice*> (device));
    XModalDialog::XdisplayModalDialog (dialog, XTextTables::XlookupLabel (216), true, true, 0);
    @endcode

    Message thread only.
*/
class XQB770DeviceSetupDialog : public XBaseDialog,
                                public juce::TabbedComponent,
                                public juce::Button::Listener,
                                public XDialogCloseGuard,
                                private XPhysicalDeviceStatusListener
{
public:
    /** Use XgetInstance; public for the singleton holder. */
    XQB770DeviceSetupDialog();
    ~XQB770DeviceSetupDialog() override;

    /** The dialog, made on first use. */
    static XQB770DeviceSetupDialog* XgetInstance();

    /** Deletes the dialog and its screens (shut-down). */
    static void XdeleteInstance();

    /** Binds the dialog to device and activates the current tab's screen
        for it. Null (the opener's device is no bridge) leaves every screen
        inactive; the dialog shows all the same. */
    void XsetupDevice (XQB770PhysicalDevice* device);

    /** The bound bridge; null when unbound. */
    XQB770PhysicalDevice* XgetDevice() const noexcept       { return boundDevice; }

    /** The screen of a tab index (0 General, 1 Network, 2 Serial Interface), or null. */
    XDeviceSetupScreen* XgetScreen (int tabIndex) const;

    /** The index of the screen activated last; -1 when none is. */
    int XgetActiveScreenIndex() const noexcept              { return activeScreen; }

    juce::TextButton doneButton;

    static XQB770DeviceSetupDialog* C_Singleton;
    /** The open dialog's pages and the scroll windows that show them, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XQB770DeviceSetupGeneralScreen* C_generalScreen;
    static XScrollWindow* C_generalScroll;
    static XQB770DeviceSetupNetworkScreen* C_networkScreen;
    static XScrollWindow* C_networkScroll;
    static XQB770DeviceSetupSerialScreen* C_serialScreen;
    static XScrollWindow* C_serialScroll;

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    /** Unbinds as Done does; the window then closes. */
    bool XcloseRequested() override;

    /** Waits for the bridge to report what the screens send. */
    XQB770ConfigurationWatch configurationWatch;

private:
    std::unique_ptr<XQB770DeviceSetupGeneralScreen> generalScreen;
    std::unique_ptr<XScrollWindow> generalScroll;
    std::unique_ptr<XQB770DeviceSetupNetworkScreen> networkScreen;
    std::unique_ptr<XScrollWindow> networkScroll;
    std::unique_ptr<XQB770DeviceSetupSerialScreen> serialScreen;
    std::unique_ptr<XScrollWindow> serialScroll;

    void XdeviceDestroyedHandler (XPhysicalDevice* device) override;
    void xfollow (XQB770PhysicalDevice* device);
    void xdeactivate();

    XQB770PhysicalDevice* boundDevice = nullptr;     ///< not owned
    int activeScreen = -1;

    JUCE_DECLARE_NON_COPYABLE (XQB770DeviceSetupDialog)
};
