/*
 * Shows a device's setup in four tabs: three common pages and a fourth chosen by the model name.
 * All seven pages are made once in the constructor, but XsetupDevice rebuilds the tabs for each
 * device and keeps the fourth page in modelScreen. After that currentTabChanged releases the page
 * being left and binds the one being entered. boundDevice is the device the pages serve and
 * currentTab the bound page, with -1 for none; Done and the device's destruction reset both.
 */
#include "XDeviceSetupDialog.h"

#include "XDeviceSetupGeneralScreen.h"
#include "XDeviceSetupBluetoothScreen.h"
#include "XDeviceSetupCardConfigScreen.h"
#include "XDeviceSetupNetworkScreen.h"
#include "XDeviceSetupResourceScreen.h"
#include "XDeviceSetupTarpaAmpScreen.h"
#include "XDeviceSetupUSBScreen.h"

#include <base/core/XSingletonHolder.h>
#include <gui/text/XTextTables.h>

// These pointers own the pages; the tabs and modelScreen only borrow from them, so the tabs are
// emptied before a page is deleted.
XDeviceSetupDialog* XDeviceSetupDialog::C_Singleton = nullptr;
std::unique_ptr<XDeviceSetupGeneralScreen> XDeviceSetupDialog::C_generalScreen;
std::unique_ptr<XScrollWindow> XDeviceSetupDialog::C_generalScroll;
std::unique_ptr<XDeviceSetupNetworkScreen> XDeviceSetupDialog::C_networkScreen;
std::unique_ptr<XScrollWindow> XDeviceSetupDialog::C_networkScroll;
std::unique_ptr<XDeviceSetupCardConfigScreen> XDeviceSetupDialog::C_cardConfigScreen;
std::unique_ptr<XScrollWindow> XDeviceSetupDialog::C_cardConfigScroll;
std::unique_ptr<XDeviceSetupResourceScreen> XDeviceSetupDialog::C_resourceScreen;
std::unique_ptr<XScrollWindow> XDeviceSetupDialog::C_resourceScroll;
std::unique_ptr<XDeviceSetupBluetoothScreen> XDeviceSetupDialog::C_bluetoothScreen;
std::unique_ptr<XScrollWindow> XDeviceSetupDialog::C_bluetoothScroll;
std::unique_ptr<XDeviceSetupUSBScreen> XDeviceSetupDialog::C_usbScreen;
std::unique_ptr<XScrollWindow> XDeviceSetupDialog::C_usbScroll;
std::unique_ptr<XDeviceSetupTarpaAmpScreen> XDeviceSetupDialog::C_tarpaAmpScreen;
std::unique_ptr<XScrollWindow> XDeviceSetupDialog::C_tarpaAmpScroll;

namespace
{
    XSingletonHolder<XDeviceSetupDialog> xDeviceSetupDialogSingleton;
}

// No tab is added here, since the fourth depends on the device. The pages come before setBounds so
// that the resized call it causes already sizes them.
XDeviceSetupDialog::XDeviceSetupDialog() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    XDeviceSetupDialogFrame::XmakePage (C_generalScreen, C_generalScroll);
    XDeviceSetupDialogFrame::XmakePage (C_networkScreen, C_networkScroll);
    XDeviceSetupDialogFrame::XmakePage (C_cardConfigScreen, C_cardConfigScroll);
    XDeviceSetupDialogFrame::XmakePage (C_resourceScreen, C_resourceScroll);
    XDeviceSetupDialogFrame::XmakePage (C_bluetoothScreen, C_bluetoothScroll);
    XDeviceSetupDialogFrame::XmakePage (C_usbScreen, C_usbScroll);
    XDeviceSetupDialogFrame::XmakePage (C_tarpaAmpScreen, C_tarpaAmpScroll);

    doneButton.setButtonText (XTextTables::XlookupLabel (219));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);

    setTabBarDepth (25);
    setBounds (0, 0, 600, 460);
    C_Singleton = this;
    building = false;
}

XDeviceSetupDialog::~XDeviceSetupDialog()
{
    // With building set, the tab change sent by clearTabs leaves the pages alone, and XdropPage
    // does the unbinding page by page.
    building = true;
    xfollow (nullptr);
    clearTabs();

    XDeviceSetupDialogFrame::XdropPage (C_generalScreen, C_generalScroll);
    XDeviceSetupDialogFrame::XdropPage (C_networkScreen, C_networkScroll);
    XDeviceSetupDialogFrame::XdropPage (C_cardConfigScreen, C_cardConfigScroll);
    XDeviceSetupDialogFrame::XdropPage (C_resourceScreen, C_resourceScroll);
    XDeviceSetupDialogFrame::XdropPage (C_bluetoothScreen, C_bluetoothScroll);
    XDeviceSetupDialogFrame::XdropPage (C_usbScreen, C_usbScroll);
    XDeviceSetupDialogFrame::XdropPage (C_tarpaAmpScreen, C_tarpaAmpScroll);

    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XDeviceSetupDialog* XDeviceSetupDialog::XgetInstance()     { return xDeviceSetupDialogSingleton.XgetInstance(); }
void XDeviceSetupDialog::XdeleteInstance()                  { xDeviceSetupDialogSingleton.XdeleteInstance(); }

// Removes the status listener from the old device before boundDevice is overwritten, as the old
// pointer is needed for that.
void XDeviceSetupDialog::xfollow (XProxyPhysicalDevice* device)
{
    if (boundDevice != nullptr)
        boundDevice->XremoveStatusListener (this);

    boundDevice = device;

    if (boundDevice != nullptr)
        boundDevice->XaddStatusListener (this);
}

XDeviceSetupScreen* XDeviceSetupDialog::XgetScreen (int tabIndex) const
{
    switch (tabIndex)
    {
        case 0:     return C_generalScreen.get();
        case 1:     return C_networkScreen.get();
        case 2:     return C_cardConfigScreen.get();
        // The fourth page differs by model but its index does not, so the lookup returns whatever
        // XaddDevicePages last chose.
        case 3:     return modelScreen;
        default:    return nullptr;
    }
}

void XDeviceSetupDialog::XsetupDevice (XProxyPhysicalDevice* device)
{
    jassert (device != nullptr);
    // Comes before the tabs are rebuilt, because the tab changes below bind pages to boundDevice
    // and do nothing while it is null.
    xfollow (device);

    // Clearing the tabs deactivates the page bound to an earlier device, and
    // the first tab added activates the General page.
    clearTabs();
    // During clearTabs modelScreen still held the previous fourth page, so a dialog left on tab 3
    // could release the right one. Only now may it be replaced.
    modelScreen = XDeviceSetupDialogFrame::XaddDevicePages (*this, device, XgetDevicePages());

    // Read back from the tab bar, so that currentTab names the visible page before that page is
    // bound.
    currentTab = getCurrentTabIndex();

    if (auto* screen = XgetScreen (currentTab); screen != nullptr && boundDevice != nullptr)
        screen->XactivateScreen (boundDevice);

    resized();
}

void XDeviceSetupDialog::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    // Without a bound device, as after Done, a tab change is ignored and currentTab keeps its
    // value.
    if (building || boundDevice == nullptr)
        return;

    if (auto* screen = XgetScreen (currentTab))
        screen->XdeActivateScreen();

    // Updated between the two calls: the first lookup needs the old index, the second the new one.
    currentTab = newCurrentTabIndex;

    if (auto* screen = XgetScreen (currentTab))
        screen->XactivateScreen (boundDevice);
}

void XDeviceSetupDialog::buttonClicked (juce::Button* button)
{
    if (button != &doneButton)
        return;

    // The page in front is released before boundDevice is cleared and the dialog ends.
    if (auto* screen = XgetScreen (getCurrentTabIndex()))
        screen->XdeActivateScreen();

    currentTab = -1;
    xfollow (nullptr);
    XendDialog (*this, 0);
}

void XDeviceSetupDialog::XdeviceDestroyedHandler (XPhysicalDevice* device)
{
    // A notice about a device other than the bound one, or one that arrives when none is bound,
    // changes nothing.
    if (boundDevice == nullptr || static_cast<XPhysicalDevice*> (boundDevice) != device)
        return;

    // The pages unbind themselves; the dialog forgets the device and closes,
    // as its window's close button would.
    if (auto* screen = XgetScreen (currentTab))
        screen->XdeActivateScreen();

    currentTab = -1;
    xfollow (nullptr);

    // Ends the dialog only if it sits in a dialog window, with -1 where Done gives 0.
    if (findParentComponentOfClass<juce::DialogWindow>() != nullptr)
        XendDialog (*this, -1);
}

void XDeviceSetupDialog::paint (juce::Graphics& g)
{
    // The base class paints first, so the outline is drawn over its background.
    juce::TabbedComponent::paint (g);
    XDeviceSetupDialogFrame::XpaintOutline (g, *this);
}

void XDeviceSetupDialog::resized()
{
    // All seven pages are laid out, not just the four in tabs, so a model page already has its
    // size when a later device brings its tab in. XlayOut follows the base class, which sets the
    // tab contents to its own size.
    juce::TabbedComponent::resized();
    XDeviceSetupDialogFrame::XlayOut (*this, doneButton,
                                      { C_generalScroll.get(), C_networkScroll.get(), C_cardConfigScroll.get(), C_resourceScroll.get(),
                                        C_bluetoothScroll.get(), C_usbScroll.get(), C_tarpaAmpScroll.get() },
                                      { C_generalScreen.get(), C_networkScreen.get(), C_cardConfigScreen.get(), C_resourceScreen.get(),
                                        C_bluetoothScreen.get(), C_usbScreen.get(), C_tarpaAmpScreen.get() });
}

// The values fill XDevicePages by position, so their order must follow the struct's fields, each
// model page right before its scroll window. The common pages are passed as scroll windows alone,
// because only the fourth tab's screen is returned to the dialog.
XDeviceSetupDialogFrame::XDevicePages XDeviceSetupDialog::XgetDevicePages()
{
    return { C_generalScroll.get(), C_networkScroll.get(), C_cardConfigScroll.get(), C_bluetoothScreen.get(), C_bluetoothScroll.get(), C_usbScreen.get(), C_usbScroll.get(),
             C_tarpaAmpScreen.get(), C_tarpaAmpScroll.get(), C_resourceScreen.get(), C_resourceScroll.get() };
}
