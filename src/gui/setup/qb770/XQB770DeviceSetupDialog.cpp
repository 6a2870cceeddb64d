/*
 * Keeps one screen active for one bound device and moves that binding as tabs change, the dialog
 * closes or the device goes away. XsetupDevice follows the device and activates the current tab's
 * screen; currentTabChanged then hands the same device from screen to screen. boundDevice and
 * activeScreen carry this state, and activeScreen is -1 while no screen is active. Each way out
 * deactivates the screen first and stops following the device after, so no screen stays active for
 * a device the dialog has let go.
 */
#include "XQB770DeviceSetupDialog.h"

#include "XQB770DeviceSetupGeneralScreen.h"
#include "XQB770DeviceSetupNetworkScreen.h"
#include "XQB770DeviceSetupSerialScreen.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>

XQB770DeviceSetupDialog* XQB770DeviceSetupDialog::C_Singleton = nullptr;
XQB770DeviceSetupGeneralScreen* XQB770DeviceSetupDialog::C_generalScreen = nullptr;
XScrollWindow* XQB770DeviceSetupDialog::C_generalScroll = nullptr;
XQB770DeviceSetupNetworkScreen* XQB770DeviceSetupDialog::C_networkScreen = nullptr;
XScrollWindow* XQB770DeviceSetupDialog::C_networkScroll = nullptr;
XQB770DeviceSetupSerialScreen* XQB770DeviceSetupDialog::C_serialScreen = nullptr;
XScrollWindow* XQB770DeviceSetupDialog::C_serialScroll = nullptr;

namespace
{
    XComponentSingletonHolder<XQB770DeviceSetupDialog> xQB770DeviceSetupDialogSingleton;
}

XQB770DeviceSetupDialog::XQB770DeviceSetupDialog() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    // The network and serial screens are given the shared configurationWatch; the general screen
    // sends nothing and gets none. The watch is declared before the screens in the class, so it
    // outlives them.
    XDeviceSetupScreen::XmakeInScroll (generalScreen, generalScroll);
    XDeviceSetupScreen::XmakeInScroll (networkScreen, networkScroll, configurationWatch);
    XDeviceSetupScreen::XmakeInScroll (serialScreen, serialScroll, configurationWatch);
    XnameAsCurrent (C_generalScreen, generalScreen);
    XnameAsCurrent (C_generalScroll, generalScroll);
    XnameAsCurrent (C_networkScreen, networkScreen);
    XnameAsCurrent (C_networkScroll, networkScroll);
    XnameAsCurrent (C_serialScreen, serialScreen);
    XnameAsCurrent (C_serialScroll, serialScroll);

    doneButton.setButtonText (XTextTables::XlookupLabel (219));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);

    const auto background = XGUIConstant::C_dialogScreenBackgroundColour;
    // The false tells the tab component not to delete its content: the scroll windows belong to
    // the unique_ptr members. Adding the first tab can already call currentTabChanged, which
    // returns at once because no device is bound yet.
    addTab (XTextTables::XlookupLabel (214), background, generalScroll.get(), false);
    addTab (XTextTables::XlookupLabel (215), background, networkScroll.get(), false);
    addTab (XTextTables::XlookupLabel (605), background, serialScroll.get(), false);

    setTabBarDepth (25);
    setBounds (0, 0, 600, 500);
    C_Singleton = this;
}

XQB770DeviceSetupDialog::~XQB770DeviceSetupDialog()
{
    // Order matters here. The watch is cancelled while the screens still exist, and the device is
    // dropped before clearTabs, so a tab change reported during the clearing finds no bound device
    // and activates nothing.
    configurationWatch.Xcancel();
    xfollow (nullptr);
    activeScreen = -1;
    clearTabs();

    // The screens go after clearTabs, because the tabs hold plain pointers to the scroll windows.
    XDeviceSetupScreen::XdropFromScroll (generalScreen, generalScroll, C_generalScreen, C_generalScroll);
    XDeviceSetupScreen::XdropFromScroll (networkScreen, networkScroll, C_networkScreen, C_networkScroll);
    XDeviceSetupScreen::XdropFromScroll (serialScreen, serialScroll, C_serialScreen, C_serialScroll);

    // Cleared only if it still points here, so a dialog that registered itself later keeps its
    // entry.
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XQB770DeviceSetupDialog* XQB770DeviceSetupDialog::XgetInstance()    { return xQB770DeviceSetupDialogSingleton.XgetInstance(); }
void XQB770DeviceSetupDialog::XdeleteInstance()                     { xQB770DeviceSetupDialogSingleton.XdeleteInstance(); }

// An index outside 0 to 2 gives null, so callers can pass activeScreen without first testing it
// for -1.
XDeviceSetupScreen* XQB770DeviceSetupDialog::XgetScreen (int tabIndex) const
{
    switch (tabIndex)
    {
        case 0:     return generalScreen.get();
        case 1:     return networkScreen.get();
        case 2:     return serialScreen.get();
        default:    return nullptr;
    }
}

// Moves the status listener from the old device to the new one; null just unregisters. Following
// the same device again removes and re-adds the listener. Screens are not touched, so callers
// deactivate them separately.
void XQB770DeviceSetupDialog::xfollow (XQB770PhysicalDevice* device)
{
    if (boundDevice != nullptr)
        boundDevice->XremoveStatusListener (this);

    boundDevice = device;

    if (boundDevice != nullptr)
        boundDevice->XaddStatusListener (this);
}

// Goes by activeScreen, not by the current tab: when currentTabChanged runs, the tab bar is
// already on the new tab. The reset to -1 makes a second call do nothing.
void XQB770DeviceSetupDialog::xdeactivate()
{
    if (auto* screen = XgetScreen (activeScreen))
        screen->XdeActivateScreen();

    activeScreen = -1;
}

void XQB770DeviceSetupDialog::XsetupDevice (XQB770PhysicalDevice* device)
{
    // A screen left active by a window closed without Done belongs to the
    // device it was opened for.
    xdeactivate();
    xfollow (device);

    if (boundDevice == nullptr)
        return;

    activeScreen = getCurrentTabIndex();

    if (auto* screen = XgetScreen (activeScreen))
        screen->XactivateScreen (boundDevice);

    // Activation sets a screen's height; this pass then sets the widths and keeps that height.
    resized();
}

void XQB770DeviceSetupDialog::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    if (boundDevice == nullptr)
        return;

    xdeactivate();
    activeScreen = newCurrentTabIndex;

    if (auto* screen = XgetScreen (activeScreen))
        screen->XactivateScreen (boundDevice);
}

void XQB770DeviceSetupDialog::buttonClicked (juce::Button* button)
{
    if (button != &doneButton)
        return;

    // Unbinds before the dialog ends with result 0, the same steps as closing the window.
    XcloseRequested();
    XendDialog (*this, 0);
}

bool XQB770DeviceSetupDialog::XcloseRequested()
{
    // The tab stays: the next opening starts on it.
    if (auto* screen = XgetScreen (getCurrentTabIndex()))
        screen->XdeActivateScreen();

    activeScreen = -1;
    xfollow (nullptr);
    return true;
}

// Closes with -1, where Done gives 0, and only when the dialog sits in a dialog window. A device
// other than the bound one is ignored.
void XQB770DeviceSetupDialog::XdeviceDestroyedHandler (XPhysicalDevice* device)
{
    if (boundDevice == nullptr || static_cast<XPhysicalDevice*> (boundDevice) != device)
        return;

    xdeactivate();
    xfollow (nullptr);

    if (findParentComponentOfClass<juce::DialogWindow>() != nullptr)
        XendDialog (*this, -1);
}

void XQB770DeviceSetupDialog::paint (juce::Graphics& g)
{
    juce::TabbedComponent::paint (g);
    g.setColour (juce::Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}

void XQB770DeviceSetupDialog::resized()
{
    juce::TabbedComponent::resized();
    const int w = getWidth(), h = getHeight();
    // At 600 by 500 the button lands at x 263, y 456, and the scroll windows become 596 by 421.
    // The jmax keeps their height from going negative in a very low window.
    doneButton.setBounds ((w - 74) / 2, h - 44, 70, 30);

    for (auto* scroll : { generalScroll.get(), networkScroll.get(), serialScroll.get() })
        if (scroll != nullptr)
            scroll->setSize (w - 4, juce::jmax (0, h - 79));

    // Screens never get narrower than 480; below that the scroll window has to scroll. Both
    // branches meet at w = 504, and w = 600 gives 576.
    for (int i = 0; i < 3; ++i)
        if (auto* screen = XgetScreen (i))
            screen->setSize (w < 504 ? 480 : w - 24, screen->getHeight());
}
