/*
 * Shows one device's setup in five fixed tabs and keeps at most one page bound to that device. The
 * constructor builds pages and tabs once; XsetupDevice then binds a device, currentTabChanged
 * moves the binding from page to page, and Done or the device's destruction releases it. Pages are
 * reached by tab index through XgetScreen, so the order in which the tabs are added must match
 * that switch. The flag building and the pointer boundDevice decide whether a tab change touches a
 * page at all.
 */
#include "XDeviceForceDanteSetupDialog.h"

#include "XDeviceSetupCardConfigScreen.h"
#include "XDeviceSetupForceDanteNetworkScreen.h"
#include "XDeviceSetupGeneralScreen.h"
#include "XDeviceSetupNetworkScreen.h"
#include "XDeviceSetupResourceScreen.h"

#include <base/core/XSingletonHolder.h>
#include <gui/text/XTextTables.h>

// The pages belong to the class, not to an instance: constructing a second dialog while one exists
// would replace the screens that the first one's tabs show.
XDeviceForceDanteSetupDialog* XDeviceForceDanteSetupDialog::C_Singleton = nullptr;
std::unique_ptr<XDeviceSetupGeneralScreen> XDeviceForceDanteSetupDialog::C_generalScreen;
std::unique_ptr<XScrollWindow> XDeviceForceDanteSetupDialog::C_generalScroll;
std::unique_ptr<XDeviceSetupNetworkScreen> XDeviceForceDanteSetupDialog::C_networkScreen;
std::unique_ptr<XScrollWindow> XDeviceForceDanteSetupDialog::C_networkScroll;
std::unique_ptr<XDeviceSetupCardConfigScreen> XDeviceForceDanteSetupDialog::C_cardConfigScreen;
std::unique_ptr<XScrollWindow> XDeviceForceDanteSetupDialog::C_cardConfigScroll;
std::unique_ptr<XDeviceSetupResourceScreen> XDeviceForceDanteSetupDialog::C_resourceScreen;
std::unique_ptr<XScrollWindow> XDeviceForceDanteSetupDialog::C_resourceScroll;
std::unique_ptr<XDeviceSetupForceDanteNetworkScreen> XDeviceForceDanteSetupDialog::C_danteNetworkScreen;
std::unique_ptr<XScrollWindow> XDeviceForceDanteSetupDialog::C_danteNetworkScroll;

namespace
{
    XSingletonHolder<XDeviceForceDanteSetupDialog> xDeviceForceDanteSetupDialogSingleton;
}

// The pages are made first, because the tabs take their scroll windows as content and setBounds
// leads to resized, which sizes them all.
XDeviceForceDanteSetupDialog::XDeviceForceDanteSetupDialog() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    XDeviceSetupDialogFrame::XmakePage (C_generalScreen, C_generalScroll);
    XDeviceSetupDialogFrame::XmakePage (C_networkScreen, C_networkScroll);
    XDeviceSetupDialogFrame::XmakePage (C_cardConfigScreen, C_cardConfigScroll);
    XDeviceSetupDialogFrame::XmakePage (C_resourceScreen, C_resourceScroll);
    XDeviceSetupDialogFrame::XmakePage (C_danteNetworkScreen, C_danteNetworkScroll);

    doneButton.setButtonText (XTextTables::XlookupLabel (219));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);

    // Built once: the dialog reopens on the tab last shown.
    XDeviceSetupDialogFrame::XaddPage (*this, XTextTables::XlookupLabel (214), C_generalScroll.get());
    XDeviceSetupDialogFrame::XaddPage (*this, XTextTables::XlookupLabel (215), C_networkScroll.get());
    XDeviceSetupDialogFrame::XaddPage (*this, XTextTables::XlookupLabel (674), C_cardConfigScroll.get());
    XDeviceSetupDialogFrame::XaddPage (*this, XTextTables::XlookupLabel (102), C_resourceScroll.get());
    XDeviceSetupDialogFrame::XaddPage (*this, XTextTables::XlookupLabel (187), C_danteNetworkScroll.get());

    setTabBarDepth (25);
    setBounds (0, 0, 600, 460);
    C_Singleton = this;
    // From here on currentTabChanged acts on tab changes, provided a device is bound.
    building = false;
}

// Lets go of the device first, then empties the tabs, and only then deletes the pages whose scroll
// windows the tabs were showing.
XDeviceForceDanteSetupDialog::~XDeviceForceDanteSetupDialog()
{
    // Keeps the tab change caused by clearTabs from reaching a page; XdropPage unbinds each page
    // itself.
    building = true;
    xfollow (nullptr);
    clearTabs();

    XDeviceSetupDialogFrame::XdropPage (C_generalScreen, C_generalScroll);
    XDeviceSetupDialogFrame::XdropPage (C_networkScreen, C_networkScroll);
    XDeviceSetupDialogFrame::XdropPage (C_cardConfigScreen, C_cardConfigScroll);
    XDeviceSetupDialogFrame::XdropPage (C_resourceScreen, C_resourceScroll);
    XDeviceSetupDialogFrame::XdropPage (C_danteNetworkScreen, C_danteNetworkScroll);

    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XDeviceForceDanteSetupDialog* XDeviceForceDanteSetupDialog::XgetInstance()  { return xDeviceForceDanteSetupDialogSingleton.XgetInstance(); }
void XDeviceForceDanteSetupDialog::XdeleteInstance()                         { xDeviceForceDanteSetupDialogSingleton.XdeleteInstance(); }

// Moves the dialog's status listener from the old device to the new one, so the old one stops
// notifying it. Passing nullptr only lets go.
void XDeviceForceDanteSetupDialog::xfollow (XProxyPhysicalDevice* device)
{
    if (boundDevice != nullptr)
        boundDevice->XremoveStatusListener (this);

    boundDevice = device;

    if (boundDevice != nullptr)
        boundDevice->XaddStatusListener (this);
}

// An index of -1, which currentTab holds while no page is bound, gives nullptr, so callers test
// the result.
XDeviceSetupScreen* XDeviceForceDanteSetupDialog::XgetScreen (int tabIndex) const
{
    switch (tabIndex)
    {
        case 0:     return C_generalScreen.get();
        case 1:     return C_networkScreen.get();
        case 2:     return C_cardConfigScreen.get();
        case 3:     return C_resourceScreen.get();
        case 4:     return C_danteNetworkScreen.get();
        default:    return nullptr;
    }
}

void XDeviceForceDanteSetupDialog::XsetupDevice (XProxyPhysicalDevice* device)
{
    jassert (device != nullptr);

    // The page of an earlier device that was closed with the window's close
    // button still holds it; it lets go before the new device is bound.
    if (auto* screen = XgetScreen (currentTab))
        screen->XdeActivateScreen();

    // The tabs are not rebuilt here, so no tab change binds the visible page and it is activated
    // by hand. After Done on tab 3, currentTab is -1 while the tab bar still stands at 3, and 3 is
    // picked up again.
    xfollow (device);
    currentTab = getCurrentTabIndex();

    if (auto* screen = XgetScreen (currentTab); screen != nullptr && boundDevice != nullptr)
        screen->XactivateScreen (boundDevice);

    resized();
}

void XDeviceForceDanteSetupDialog::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    if (building || boundDevice == nullptr)
        return;

    // currentTab still names the page being left: going from 1 to 4 releases the network page,
    // then binds the Dante network page.
    if (auto* screen = XgetScreen (currentTab))
        screen->XdeActivateScreen();

    currentTab = newCurrentTabIndex;

    if (auto* screen = XgetScreen (currentTab))
        screen->XactivateScreen (boundDevice);
}

void XDeviceForceDanteSetupDialog::buttonClicked (juce::Button* button)
{
    if (button != &doneButton)
        return;

    if (auto* screen = XgetScreen (getCurrentTabIndex()))
        screen->XdeActivateScreen();

    // Marks that no page is bound, so the next XsetupDevice finds none to deactivate.
    currentTab = -1;
    xfollow (nullptr);
    XendDialog (*this, 0);
}

void XDeviceForceDanteSetupDialog::XdeviceDestroyedHandler (XPhysicalDevice* device)
{
    // The notice carries the base type, so the bound pointer is converted before comparing. A
    // notice about another device is ignored.
    if (boundDevice == nullptr || static_cast<XPhysicalDevice*> (boundDevice) != device)
        return;

    if (auto* screen = XgetScreen (currentTab))
        screen->XdeActivateScreen();

    currentTab = -1;
    xfollow (nullptr);

    // The result -1 tells this close from Done's 0. Outside a dialog window there is nothing to
    // end.
    if (findParentComponentOfClass<juce::DialogWindow>() != nullptr)
        XendDialog (*this, -1);
}

void XDeviceForceDanteSetupDialog::paint (juce::Graphics& g)
{
    juce::TabbedComponent::paint (g);
    XDeviceSetupDialogFrame::XpaintOutline (g, *this);
}

void XDeviceForceDanteSetupDialog::resized()
{
    // The base class sizes the tab contents itself, so XlayOut has to come second for its sizes to
    // stay. At 600 x 460 the scroll windows become 596 x 381 and the pages 576 wide.
    juce::TabbedComponent::resized();
    XDeviceSetupDialogFrame::XlayOut (*this, doneButton,
                                      { C_generalScroll.get(), C_networkScroll.get(), C_cardConfigScroll.get(), C_resourceScroll.get(),
                                        C_danteNetworkScroll.get() },
                                      { C_generalScreen.get(), C_networkScreen.get(), C_cardConfigScreen.get(), C_resourceScreen.get(),
                                        C_danteNetworkScreen.get() });
}
