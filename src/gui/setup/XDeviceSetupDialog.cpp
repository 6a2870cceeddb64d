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
#include <gui/twins/XGUIConstant.h>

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

XDeviceSetupDialog::XDeviceSetupDialog() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    XDeviceSetupScreen::XmakeInScroll (C_generalScreen, C_generalScroll);
    XDeviceSetupScreen::XmakeInScroll (C_networkScreen, C_networkScroll);
    XDeviceSetupScreen::XmakeInScroll (C_cardConfigScreen, C_cardConfigScroll);
    XDeviceSetupScreen::XmakeInScroll (C_resourceScreen, C_resourceScroll);
    XDeviceSetupScreen::XmakeInScroll (C_bluetoothScreen, C_bluetoothScroll);
    XDeviceSetupScreen::XmakeInScroll (C_usbScreen, C_usbScroll);
    XDeviceSetupScreen::XmakeInScroll (C_tarpaAmpScreen, C_tarpaAmpScroll);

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
    building = true;
    xfollow (nullptr);
    clearTabs();

    XDeviceSetupScreen::XdropFromScroll (C_generalScreen, C_generalScroll);
    XDeviceSetupScreen::XdropFromScroll (C_networkScreen, C_networkScroll);
    XDeviceSetupScreen::XdropFromScroll (C_cardConfigScreen, C_cardConfigScroll);
    XDeviceSetupScreen::XdropFromScroll (C_resourceScreen, C_resourceScroll);
    XDeviceSetupScreen::XdropFromScroll (C_bluetoothScreen, C_bluetoothScroll);
    XDeviceSetupScreen::XdropFromScroll (C_usbScreen, C_usbScroll);
    XDeviceSetupScreen::XdropFromScroll (C_tarpaAmpScreen, C_tarpaAmpScroll);

    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XDeviceSetupDialog* XDeviceSetupDialog::XgetInstance()     { return xDeviceSetupDialogSingleton.XgetInstance(); }
void XDeviceSetupDialog::XdeleteInstance()                  { xDeviceSetupDialogSingleton.XdeleteInstance(); }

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
        case 3:     return modelScreen;
        default:    return nullptr;
    }
}

void XDeviceSetupDialog::XsetupDevice (XProxyPhysicalDevice* device)
{
    jassert (device != nullptr);
    xfollow (device);

    // Clearing the tabs deactivates the page bound to an earlier device, and
    // the first tab added activates the General page.
    clearTabs();
    const auto background = XGUIConstant::C_dialogScreenBackgroundColour;
    addTab (XTextTables::XlookupLabel (214), background, C_generalScroll.get(), false);
    addTab (XTextTables::XlookupLabel (215), background, C_networkScroll.get(), false);
    addTab (XTextTables::XlookupLabel (674), background, C_cardConfigScroll.get(), false);

    // The model's name as the device reports it ("ZNB-IO-BT"), compared
    // exactly; the proxy's description is the definition's prose
    // ("ZNB Bluetooth Wall Plate") and would never match.
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;
    const auto model = identity != nullptr ? identity->deviceModelName : juce::String();

    if (model == "ZNB-IO-BT")
    {
        modelScreen = C_bluetoothScreen.get();
        addTab (XTextTables::XlookupLabel (962), background, C_bluetoothScroll.get(), false);
    }
    else if (model == "ZNB-IO-USB")
    {
        modelScreen = C_usbScreen.get();
        addTab ("USB Config", background, C_usbScroll.get(), false);
    }
    else if (model == "TARPA-AMP")
    {
        modelScreen = C_tarpaAmpScreen.get();
        addTab ("Amp Config", background, C_tarpaAmpScroll.get(), false);
    }
    else
    {
        modelScreen = C_resourceScreen.get();
        addTab (XTextTables::XlookupLabel (102), background, C_resourceScroll.get(), false);
    }

    currentTab = getCurrentTabIndex();

    if (auto* screen = XgetScreen (currentTab); screen != nullptr && boundDevice != nullptr)
        screen->XactivateScreen (boundDevice);

    resized();
}

void XDeviceSetupDialog::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    if (building || boundDevice == nullptr)
        return;

    if (auto* screen = XgetScreen (currentTab))
        screen->XdeActivateScreen();

    currentTab = newCurrentTabIndex;

    if (auto* screen = XgetScreen (currentTab))
        screen->XactivateScreen (boundDevice);
}

void XDeviceSetupDialog::buttonClicked (juce::Button* button)
{
    if (button != &doneButton)
        return;

    if (auto* screen = XgetScreen (getCurrentTabIndex()))
        screen->XdeActivateScreen();

    currentTab = -1;
    xfollow (nullptr);
    XendDialog (*this, 0);
}

void XDeviceSetupDialog::XdeviceDestroyedHandler (XPhysicalDevice* device)
{
    if (boundDevice == nullptr || static_cast<XPhysicalDevice*> (boundDevice) != device)
        return;

    // The pages unbind themselves; the dialog forgets the device and closes,
    // as its window's close button would.
    if (auto* screen = XgetScreen (currentTab))
        screen->XdeActivateScreen();

    currentTab = -1;
    xfollow (nullptr);

    if (findParentComponentOfClass<juce::DialogWindow>() != nullptr)
        XendDialog (*this, -1);
}

void XDeviceSetupDialog::paint (juce::Graphics& g)
{
    juce::TabbedComponent::paint (g);
    g.setColour (juce::Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}

void XDeviceSetupDialog::resized()
{
    juce::TabbedComponent::resized();
    const int w = getWidth(), h = getHeight();
    doneButton.setBounds ((w - 74) / 2, h - 44, 70, 30);

    for (auto* scroll : { C_generalScroll.get(), C_networkScroll.get(), C_cardConfigScroll.get(), C_resourceScroll.get(),
                          C_bluetoothScroll.get(), C_usbScroll.get(), C_tarpaAmpScroll.get() })
        if (scroll != nullptr)
            scroll->setSize (w - 4, juce::jmax (0, h - 79));

    for (auto* screen : { (XDeviceSetupScreen*) C_generalScreen.get(), (XDeviceSetupScreen*) C_networkScreen.get(),
                          (XDeviceSetupScreen*) C_cardConfigScreen.get(), (XDeviceSetupScreen*) C_resourceScreen.get(),
                          (XDeviceSetupScreen*) C_bluetoothScreen.get(), (XDeviceSetupScreen*) C_usbScreen.get(),
                          (XDeviceSetupScreen*) C_tarpaAmpScreen.get() })
        if (screen != nullptr)
            screen->setSize (w < 504 ? 480 : w - 24, screen->getHeight());
}
