/*
 * Binds four tab screens to one Dante device at a time and keeps the window title in step with
 * that device. XgetDevice yields the borrowed device, or else the dialog's own wrapper; a
 * rebinding stops following the old device, deactivates the active screen before a wrapper it may
 * show is destroyed, and then activates the screen of the current tab. When a borrowed device is
 * destroyed the dialog keeps its identity id, and XdeviceListedAgain matches that id to bind to
 * the new listing. Done releases the device before it ends the dialog, while the singleton stays
 * for the next use.
 */
#include "XDanteDeviceSetupDialog.h"

#include <gui/modal/XModalDialog.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XScrollWindow.h>

XDanteDeviceSetupDialog* XDanteDeviceSetupDialog::C_Singleton = nullptr;

XDanteDeviceSetupDialog* XDanteDeviceSetupDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XDanteDeviceSetupDialog();

    return C_Singleton;
}

void XDanteDeviceSetupDialog::XdeleteInstance()
{
    delete C_Singleton;
    // Cleared so that the next XgetInstance builds a new dialog instead of returning the deleted
    // one.
    C_Singleton = nullptr;
}

XDanteDeviceSetupDialog::XDanteDeviceSetupDialog()
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    doneButton.setButtonText (XTextTables::XlookupLabel (219));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);

    // Return is Done from anywhere in the dialog but a field that takes it;
    // Escape stays the window's.
    XsetDialogKeys (*this, &doneButton, nullptr, XDEFAULT_TAKES_KEYBOARD);

    // The scroll windows and the tabs are both told not to delete what they show (the false
    // arguments), so the unique_ptr members remain the sole owners of screens and scrolls.
    generalScreen = std::make_unique<XDanteDeviceSetupGeneralScreen>();
    generalScroll = std::make_unique<XScrollWindow>();
    generalScroll->setViewedComponent (generalScreen.get(), false);

    networkScreen = std::make_unique<XDanteDeviceSetupNetworkScreen>();
    networkScroll = std::make_unique<XScrollWindow>();
    networkScroll->setViewedComponent (networkScreen.get(), false);

    configScreen = std::make_unique<XDanteDeviceSetupConfigScreen>();
    configScroll = std::make_unique<XScrollWindow>();
    configScroll->setViewedComponent (configScreen.get(), false);

    channelScreen = std::make_unique<XDanteDeviceSetupChannelScreen>();
    channelScroll = std::make_unique<XScrollWindow>();
    channelScroll->setViewedComponent (channelScreen.get(), false);

    // The order of these tabs must match the switch in XgetScreen, which maps a tab index to its
    // screen.
    addTab (XTextTables::XlookupLabel (186), XGUIConstant::C_dialogScreenBackgroundColour, generalScroll.get(), false);
    addTab (XTextTables::XlookupLabel (187), XGUIConstant::C_dialogScreenBackgroundColour, networkScroll.get(), false);
    addTab (XTextTables::XlookupLabel (354), XGUIConstant::C_dialogScreenBackgroundColour, configScroll.get(), false);
    addTab (XTextTables::XlookupLabel (190), XGUIConstant::C_dialogScreenBackgroundColour, channelScroll.get(), false);
    setTabBarDepth (25);
    setBounds (0, 0, 600, 460);
}

XDanteDeviceSetupDialog::~XDanteDeviceSetupDialog()
{
    // Teardown goes from users to used: the title listener and the active screen let go while the
    // device still exists, then the destroyed listener is removed, and then the own wrapper goes.
    // The tabs are cleared before the scroll windows they show, and each scroll window goes before
    // the screen it views.
    xfollowForTitle (nullptr);
    xdeactivateActive();
    xsetBorrowed (nullptr);
    ownDevice.reset();
    clearTabs();
    generalScroll.reset();
    generalScreen.reset();
    networkScroll.reset();
    networkScreen.reset();
    configScroll.reset();
    configScreen.reset();
    channelScroll.reset();
    channelScreen.reset();
}

void XDanteDeviceSetupDialog::XshowDialog()
{
    XModalDialog::XdisplayModalDialog (this, XgetTitle(), true, true, 0);
}

juce::String XDanteDeviceSetupDialog::XgetTitle() const
{
    const auto title = XTextTables::XlookupLabel (185);
    auto* device = XgetDevice();

    if (device == nullptr)
        return title;

    // The physical device has the name the device reports now; the detail
    // device keeps the one it was made with.
    auto* physical = device->mappedPhysicalDevice;
    auto name = physical != nullptr ? physical->XgetDanteDeviceName() : juce::String();

    if (name.isEmpty())
        name = device->danteDeviceName;

    return name.isEmpty() ? title : title + " - " + name;
}

void XDanteDeviceSetupDialog::xfollowForTitle (XDanteConnectionDetailDevice* device)
{
    if (titleDevice == device)
        return;

    if (titleDevice != nullptr)
        titleDevice->removeChangeListener (this);

    titleDevice = device;

    if (titleDevice != nullptr)
        titleDevice->addChangeListener (this);

    // Called directly so that the title changes at once; the callback ignores its argument, so
    // null will do.
    changeListenerCallback (nullptr);
}

void XDanteDeviceSetupDialog::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Outside a window there is nothing to rename; XshowDialog passes the title itself.
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->setName (XgetTitle());
}

XDanteDeviceSetupScreen* XDanteDeviceSetupDialog::XgetScreen (int index) const
{
    switch (index)
    {
        case 0:     return generalScreen.get();
        case 1:     return networkScreen.get();
        case 2:     return configScreen.get();
        case 3:     return channelScreen.get();
        default:    return nullptr;
    }
}

void XDanteDeviceSetupDialog::xdeactivateActive()
{
    if (auto* screen = XgetScreen (activeScreenIndex))
        screen->XdeActivateScreen();
}

void XDanteDeviceSetupDialog::xactivateCurrent (bool returned)
{
    // Recorded even without a device, so that xdeactivateActive later reaches the very screen
    // activated here.
    activeScreenIndex = getCurrentTabIndex();
    xfollowForTitle (XgetDevice());

    if (auto* screen = XgetScreen (activeScreenIndex))
    {
        if (returned)
            screen->XdeviceReturned (XgetDevice());
        else
            screen->XactivateScreen (XgetDevice(), true);
    }
}

void XDanteDeviceSetupDialog::xsetBorrowed (XDanteConnectionDetailDevice* device)
{
    // Any explicit change of the borrowed device ends the wait for a lost one; 0 means that
    // nothing is awaited.
    awaitedIdentity = 0;
    borrowedIdentity = 0;

    if (borrowedDevice != nullptr)
        borrowedDevice->XremoveDestroyedListener (this);

    borrowedDevice = device;

    if (borrowedDevice != nullptr)
    {
        borrowedDevice->XaddDestroyedListener (this);

        // Without a proxy the identity stays 0, and the dialog will then not wait for this device
        // should it be destroyed.
        if (auto* physical = borrowedDevice->mappedPhysicalDevice; physical != nullptr && physical->XhasProxy())
            borrowedIdentity = physical->XgetIdentityID();
    }
}

void XDanteDeviceSetupDialog::XcomponentDestroyedHandler (XBaseObject* destroyed)
{
    // The Dante view let go of the device while the dialog held it; its
    // screen, told first, has already forgotten it.
    if (destroyed != borrowedDevice)
        return;

    // Going offline drops the listing, a rename among the reasons; the
    // dialog waits for the device to be listed again. The device is half
    // destroyed here: its identity was taken when it was borrowed.
    awaitedIdentity = borrowedIdentity;
    // Cleared directly, since xsetBorrowed would zero the awaited identity again. It must also
    // come before the title is refreshed: XgetTitle then finds no device and reads nothing from
    // the one being destroyed.
    borrowedDevice = nullptr;
    xfollowForTitle (nullptr);
}

void XDanteDeviceSetupDialog::XdeviceListedAgain (XDanteConnectionDetailDevice* listed)
{
    auto* dialog = C_Singleton;

    // A dialog closed meanwhile (its window let go of it) stays unbound: a
    // bound screen asks the device for its statistics.
    if (dialog == nullptr || listed == nullptr || dialog->awaitedIdentity == 0 || dialog->XgetDevice() != nullptr
         || dialog->getParentComponent() == nullptr)
        return;

    auto* physical = listed->mappedPhysicalDevice;

    if (physical == nullptr || ! physical->XhasProxy() || physical->XgetIdentityID() != dialog->awaitedIdentity)
        return;

    // Borrowing resets the awaited identity, so a further listing of the same device does not bind
    // again. The true makes the open tab get XdeviceReturned instead of a fresh activation.
    dialog->xborrow (listed, true);
}

void XDanteDeviceSetupDialog::XsetupPhysicalDevice (XPhysicalDevice* physical)
{
    // Let go before the own wrapper it may follow is replaced.
    xfollowForTitle (nullptr);
    xsetBorrowed (nullptr);
    physicalDevice = physical;

    // The wrapper is made for a null physical device too, so XgetDevice is not null afterwards and
    // the tabs still switch screens.
    auto wrapper = std::make_unique<XDanteConnectionDetailDevice> (physical);
    wrapper->objectID = XDanteConnectionDetailDevice::C_objectID;
    wrapper->owner = nullptr;
    wrapper->XobjectInitialize();
    wrapper->guiObjectID = XDanteConnectionDetailDevice::C_guiObjectID;

    // The screen lets go of the old wrapper before it goes, so that what it
    // switched on at the device (the statistics query) is switched off.
    xdeactivateActive();
    ownDevice = std::move (wrapper);
    xactivateCurrent();
}

void XDanteDeviceSetupDialog::XsetupConnectionDetailDevice (XDanteConnectionDetailDevice* device)
{
    xborrow (device, false);
}

void XDanteDeviceSetupDialog::xborrow (XDanteConnectionDetailDevice* device, bool returned)
{
    xfollowForTitle (nullptr);
    // The screen must be deactivated while its old device still exists; only then are the borrowed
    // pointer exchanged and the own wrapper destroyed.
    xdeactivateActive();
    xsetBorrowed (device);
    physicalDevice = nullptr;
    ownDevice.reset();
    xactivateCurrent (returned);
}

void XDanteDeviceSetupDialog::currentTabChanged (int index, const juce::String&)
{
    // Nothing is bound, so nothing is switched; xactivateCurrent asks for the current tab when a
    // device is set.
    if (XgetDevice() == nullptr)
        return;

    xdeactivateActive();
    activeScreenIndex = index;

    if (auto* screen = XgetScreen (index))
        screen->XactivateScreen (XgetDevice(), true);
}

void XDanteDeviceSetupDialog::buttonClicked (juce::Button* button)
{
    if (button != &doneButton)
        return;

    if (auto* screen = XgetScreen (getCurrentTabIndex()))
        screen->XdeActivateScreen();

    // With -1 XgetScreen returns null, so the next binding does not deactivate this screen a
    // second time.
    activeScreenIndex = -1;
    xfollowForTitle (nullptr);
    xsetBorrowed (nullptr);
    physicalDevice = nullptr;
    ownDevice.reset();
    XendDialog (*this, 0);
}

void XDanteDeviceSetupDialog::resized()
{
    // Runs first because the base class lays out the tab contents itself and would undo the scroll
    // sizes set below. At 600 by 460 the scrolls become 596 by 381 and Done sits at 263, 416.
    juce::TabbedComponent::resized();
    const int W = getWidth(), H = getHeight();
    doneButton.setBounds ((W - 74) / 2, H - 44, 70, 30);

    for (auto* scroll : { generalScroll.get(), networkScroll.get(), configScroll.get(), channelScroll.get() })
        if (scroll != nullptr)
            scroll->setSize (W - 4, H - 79);

    // Screens follow the dialog's width down to 480 (504 - 24) and then stay there, leaving the
    // rest to scrolling. The height is kept, as it depends on what a screen shows.
    for (int i = 0; i < getNumTabs(); ++i)
        if (auto* screen = XgetScreen (i))
            screen->setSize (W < 504 ? 480 : W - 24, screen->getHeight());
}

void XDanteDeviceSetupDialog::paint (juce::Graphics& g)
{
    juce::TabbedComponent::paint (g);
    g.setColour (juce::Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}
