/*
 * Runs a tabbed setup dialog whose tabs hold two kinds of page, device pages and Dante pages.
 * XsetupDevice binds the dialog to a device, wraps it in a detail device and rebuilds the tabs;
 * after that, currentTabChanged deactivates the page left behind before it activates the new one.
 * Device pages work on boundDevice, which the dialog listens to but does not own, and Dante pages
 * on detailDevice, which it owns. When the dialog is done or the device goes, the active page is
 * deactivated before the listener and the wrapper are dropped.
 */
#include "XDeviceWithDanteSetupDialog.h"

#include "XDeviceSetupBluetoothScreen.h"
#include "XDeviceSetupCardConfigScreen.h"
#include "XDeviceSetupGeneralScreen.h"
#include "XDeviceSetupNetworkScreen.h"
#include "XDeviceSetupResourceScreen.h"
#include "XDeviceSetupTarpaAmpScreen.h"
#include "XDeviceSetupUSBScreen.h"

#include <base/core/XSingletonHolder.h>
#include <gui/dante/XDanteDeviceSetupChannelScreen.h>
#include <gui/dante/XDanteDeviceSetupConfigScreen.h>
#include <gui/dante/XDanteDeviceSetupGeneralScreen.h>
#include <gui/dante/XDanteDeviceSetupNetworkScreen.h>
#include <gui/text/XTextTables.h>

XDeviceWithDanteSetupDialog* XDeviceWithDanteSetupDialog::C_Singleton = nullptr;
// The pages are static, so they belong to the class and not to one dialog object: the constructor
// makes them and the destructor drops them. Two dialogs alive together would share them, so the
// code relies on one at a time.
std::unique_ptr<XDeviceSetupGeneralScreen> XDeviceWithDanteSetupDialog::C_generalScreen;
std::unique_ptr<XScrollWindow> XDeviceWithDanteSetupDialog::C_generalScroll;
std::unique_ptr<XDeviceSetupNetworkScreen> XDeviceWithDanteSetupDialog::C_networkScreen;
std::unique_ptr<XScrollWindow> XDeviceWithDanteSetupDialog::C_networkScroll;
std::unique_ptr<XDeviceSetupCardConfigScreen> XDeviceWithDanteSetupDialog::C_cardConfigScreen;
std::unique_ptr<XScrollWindow> XDeviceWithDanteSetupDialog::C_cardConfigScroll;
std::unique_ptr<XDeviceSetupResourceScreen> XDeviceWithDanteSetupDialog::C_resourceScreen;
std::unique_ptr<XScrollWindow> XDeviceWithDanteSetupDialog::C_resourceScroll;
std::unique_ptr<XDeviceSetupBluetoothScreen> XDeviceWithDanteSetupDialog::C_bluetoothScreen;
std::unique_ptr<XScrollWindow> XDeviceWithDanteSetupDialog::C_bluetoothScroll;
std::unique_ptr<XDeviceSetupUSBScreen> XDeviceWithDanteSetupDialog::C_usbScreen;
std::unique_ptr<XScrollWindow> XDeviceWithDanteSetupDialog::C_usbScroll;
std::unique_ptr<XDeviceSetupTarpaAmpScreen> XDeviceWithDanteSetupDialog::C_tarpaAmpScreen;
std::unique_ptr<XScrollWindow> XDeviceWithDanteSetupDialog::C_tarpaAmpScroll;
std::unique_ptr<XDanteDeviceSetupGeneralScreen> XDeviceWithDanteSetupDialog::C_danteGeneralScreen;
std::unique_ptr<XScrollWindow> XDeviceWithDanteSetupDialog::C_danteGeneralScroll;
std::unique_ptr<XDanteDeviceSetupNetworkScreen> XDeviceWithDanteSetupDialog::C_danteNetworkScreen;
std::unique_ptr<XScrollWindow> XDeviceWithDanteSetupDialog::C_danteNetworkScroll;
std::unique_ptr<XDanteDeviceSetupConfigScreen> XDeviceWithDanteSetupDialog::C_danteConfigScreen;
std::unique_ptr<XScrollWindow> XDeviceWithDanteSetupDialog::C_danteConfigScroll;
std::unique_ptr<XDanteDeviceSetupChannelScreen> XDeviceWithDanteSetupDialog::C_danteChannelScreen;
std::unique_ptr<XScrollWindow> XDeviceWithDanteSetupDialog::C_danteChannelScroll;

namespace
{
    XSingletonHolder<XDeviceWithDanteSetupDialog> xDeviceWithDanteSetupDialogSingleton;
}

XDeviceWithDanteSetupDialog::XDeviceWithDanteSetupDialog() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    // The pages are made before the depth and size are set below, because those calls reach
    // resized, which hands the pages to XlayOut.
    XDeviceSetupDialogFrame::XmakePage (C_generalScreen, C_generalScroll);
    XDeviceSetupDialogFrame::XmakePage (C_networkScreen, C_networkScroll);
    XDeviceSetupDialogFrame::XmakePage (C_cardConfigScreen, C_cardConfigScroll);
    XDeviceSetupDialogFrame::XmakePage (C_resourceScreen, C_resourceScroll);
    XDeviceSetupDialogFrame::XmakePage (C_bluetoothScreen, C_bluetoothScroll);
    XDeviceSetupDialogFrame::XmakePage (C_usbScreen, C_usbScroll);
    XDeviceSetupDialogFrame::XmakePage (C_tarpaAmpScreen, C_tarpaAmpScroll);
    XDeviceSetupDialogFrame::XmakePage (C_danteGeneralScreen, C_danteGeneralScroll);
    XDeviceSetupDialogFrame::XmakePage (C_danteNetworkScreen, C_danteNetworkScroll);
    XDeviceSetupDialogFrame::XmakePage (C_danteConfigScreen, C_danteConfigScroll);
    XDeviceSetupDialogFrame::XmakePage (C_danteChannelScreen, C_danteChannelScroll);

    doneButton.setButtonText (XTextTables::XlookupLabel (219));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);

    setTabBarDepth (25);
    setBounds (0, 0, 600, 460);
    C_Singleton = this;
    // Opens currentTabChanged for work, which returns at once while building is true.
    building = false;
}

XDeviceWithDanteSetupDialog::~XDeviceWithDanteSetupDialog()
{
    // Set first, so that the tab change caused by clearTabs does not activate or deactivate a page
    // during the teardown.
    building = true;
    xfollow (nullptr);
    // The tabs let go of the scroll windows before XdropPage takes them.
    clearTabs();

    XDeviceSetupDialogFrame::XdropPage (C_generalScreen, C_generalScroll);
    XDeviceSetupDialogFrame::XdropPage (C_networkScreen, C_networkScroll);
    XDeviceSetupDialogFrame::XdropPage (C_cardConfigScreen, C_cardConfigScroll);
    XDeviceSetupDialogFrame::XdropPage (C_resourceScreen, C_resourceScroll);
    XDeviceSetupDialogFrame::XdropPage (C_bluetoothScreen, C_bluetoothScroll);
    XDeviceSetupDialogFrame::XdropPage (C_usbScreen, C_usbScroll);
    XDeviceSetupDialogFrame::XdropPage (C_tarpaAmpScreen, C_tarpaAmpScroll);
    XDeviceSetupDialogFrame::XdropPage (C_danteGeneralScreen, C_danteGeneralScroll);
    XDeviceSetupDialogFrame::XdropPage (C_danteNetworkScreen, C_danteNetworkScroll);
    XDeviceSetupDialogFrame::XdropPage (C_danteConfigScreen, C_danteConfigScroll);
    XDeviceSetupDialogFrame::XdropPage (C_danteChannelScreen, C_danteChannelScroll);
    // Dropped after the Dante pages, since one of them may still be bound to the wrapper until it
    // goes.
    detailDevice.reset();

    // If another dialog has set the pointer meanwhile, it is left alone.
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XDeviceWithDanteSetupDialog* XDeviceWithDanteSetupDialog::XgetInstance()  { return xDeviceWithDanteSetupDialogSingleton.XgetInstance(); }
void XDeviceWithDanteSetupDialog::XdeleteInstance()                        { xDeviceWithDanteSetupDialogSingleton.XdeleteInstance(); }

void XDeviceWithDanteSetupDialog::xfollow (XProxyPhysicalDevice* device)
{
    // The old device is left before the new one is taken, so the dialog listens to one device at
    // most. Passing the same device again removes the listener and adds it back, and nullptr just
    // stops the listening.
    if (boundDevice != nullptr)
        boundDevice->XremoveStatusListener (this);

    boundDevice = device;

    if (boundDevice != nullptr)
        boundDevice->XaddStatusListener (this);
}

XDeviceSetupScreen* XDeviceWithDanteSetupDialog::XgetScreen (int tabIndex) const
{
    switch (tabIndex)
    {
        case 0:     return C_generalScreen.get();
        case 1:     return C_networkScreen.get();
        case 2:     return C_cardConfigScreen.get();
        // This tab can differ from device to device: modelScreen is the page that XaddDevicePages
        // returned in XsetupDevice.
        case 3:     return modelScreen;
        default:    return nullptr;
    }
}

XDanteDeviceSetupScreen* XDeviceWithDanteSetupDialog::XgetDanteScreen (int tabIndex) const
{
    switch (tabIndex)
    {
        // These indexes follow the order in which XsetupDevice adds the Dante pages.
        // C_firstDanteTab has to equal the number of tabs added before them, or a tab would
        // activate the wrong page.
        case C_firstDanteTab:       return C_danteGeneralScreen.get();
        case C_firstDanteTab + 1:   return C_danteNetworkScreen.get();
        case C_firstDanteTab + 2:   return C_danteConfigScreen.get();
        case C_firstDanteTab + 3:   return C_danteChannelScreen.get();
        default:                    return nullptr;
    }
}

void XDeviceWithDanteSetupDialog::xactivate (int tabIndex)
{
    // An index unknown to XgetScreen is passed on to the Dante lookup, and -1 is found by neither.
    // A page is not activated while the device it works on is missing.
    if (auto* screen = XgetScreen (tabIndex); screen != nullptr && boundDevice != nullptr)
        screen->XactivateScreen (boundDevice);
    else if (auto* dante = XgetDanteScreen (tabIndex); dante != nullptr && detailDevice != nullptr)
        dante->XactivateScreen (detailDevice.get(), false);
}

void XDeviceWithDanteSetupDialog::xdeactivate (int tabIndex)
{
    // Unlike xactivate this does not test the devices, so a page can be let go whatever is bound
    // at the time.
    if (auto* screen = XgetScreen (tabIndex))
        screen->XdeActivateScreen();
    else if (auto* dante = XgetDanteScreen (tabIndex))
        dante->XdeActivateScreen();
}

void XDeviceWithDanteSetupDialog::XsetupDevice (XProxyPhysicalDevice* device)
{
    jassert (device != nullptr);
    xfollow (device);

    // The wrapper is fully set up before it replaces detailDevice, so no page is handed a
    // half-prepared one.
    auto wrapper = std::make_unique<XDanteConnectionDetailDevice> (device);
    wrapper->objectID = XDanteConnectionDetailDevice::C_objectID;
    wrapper->owner = nullptr;
    wrapper->XobjectInitialize();
    wrapper->guiObjectID = XDanteConnectionDetailDevice::C_guiObjectID;

    // A Dante page still bound to the old wrapper unbinds itself as it goes,
    // so the tab reset below finds nothing left to deactivate there.
    detailDevice = std::move (wrapper);

    if (boundDevice == nullptr || detailDevice == nullptr)
        return;

    // Clearing the tabs deactivates the page bound to an earlier device, and
    // the first tab added activates the General page.
    clearTabs();
    // modelScreen keeps the earlier device's page until this call returns, and clearTabs above
    // needs that to deactivate the right one. The first tab added reaches xactivate with index 0,
    // which does not depend on modelScreen.
    modelScreen = XDeviceSetupDialogFrame::XaddDevicePages (*this, device,
        { C_generalScroll.get(), C_networkScroll.get(), C_cardConfigScroll.get(), C_bluetoothScreen.get(), C_bluetoothScroll.get(),
          C_usbScreen.get(), C_usbScroll.get(), C_tarpaAmpScreen.get(), C_tarpaAmpScroll.get(), C_resourceScreen.get(),
          C_resourceScroll.get() });
    XDeviceSetupDialogFrame::XaddPage (*this, XTextTables::XlookupLabel (186), C_danteGeneralScroll.get());
    XDeviceSetupDialogFrame::XaddPage (*this, XTextTables::XlookupLabel (187), C_danteNetworkScroll.get());
    XDeviceSetupDialogFrame::XaddPage (*this, XTextTables::XlookupLabel (354), C_danteConfigScroll.get());
    XDeviceSetupDialogFrame::XaddPage (*this, XTextTables::XlookupLabel (190), C_danteChannelScroll.get());

    // Takes over the tab bar's own index and activates that page again, now that modelScreen and
    // the tabs are complete.
    currentTab = getCurrentTabIndex();
    xactivate (currentTab);
    resized();
}

void XDeviceWithDanteSetupDialog::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    // clearTabs reports a change to -1 and the first tab added reports one to 0, so this also runs
    // from inside XsetupDevice.
    if (building || boundDevice == nullptr || detailDevice == nullptr)
        return;

    // The old index has to be used before it is overwritten: going from 0 to 1 deactivates General
    // and then activates Network.
    xdeactivate (currentTab);
    currentTab = newCurrentTabIndex;
    xactivate (currentTab);
}

void XDeviceWithDanteSetupDialog::buttonClicked (juce::Button* button)
{
    if (button != &doneButton)
        return;

    // The Dante page lets go of the detail device before it is deleted.
    xdeactivate (getCurrentTabIndex());
    // From here no tab counts as active, so a later xdeactivate (currentTab) finds no page to
    // deactivate a second time.
    currentTab = -1;
    xfollow (nullptr);
    detailDevice.reset();
    XendDialog (*this, 0);
}

void XDeviceWithDanteSetupDialog::XdeviceDestroyedHandler (XPhysicalDevice* device)
{
    // News of a device the dialog has already left is ignored. The cast brings both pointers to
    // the same base type before they are compared.
    if (boundDevice == nullptr || static_cast<XPhysicalDevice*> (boundDevice) != device)
        return;

    // The wrapper would outlive the device it wraps: both go, and the dialog
    // closes as its window's close button would.
    xdeactivate (currentTab);
    currentTab = -1;
    // The listener is removed while the device can still be called; kept beyond this handler,
    // boundDevice would dangle.
    xfollow (nullptr);
    detailDevice.reset();

    // Outside a DialogWindow there is nothing to close, and the release above is all that happens.
    // The result is -1 here, against 0 from the Done button.
    if (findParentComponentOfClass<juce::DialogWindow>() != nullptr)
        XendDialog (*this, -1);
}

void XDeviceWithDanteSetupDialog::paint (juce::Graphics& g)
{
    // The base class paints first, so the outline lies on top of it.
    juce::TabbedComponent::paint (g);
    XDeviceSetupDialogFrame::XpaintOutline (g, *this);
}

void XDeviceWithDanteSetupDialog::resized()
{
    juce::TabbedComponent::resized();
    // Both lists name the pages in the same order, so a scroll window and its screen share a
    // position. A new page has to go to the same place in each.
    XDeviceSetupDialogFrame::XlayOut (*this, doneButton,
                                      { C_generalScroll.get(), C_networkScroll.get(), C_cardConfigScroll.get(), C_resourceScroll.get(),
                                        C_bluetoothScroll.get(), C_usbScroll.get(), C_tarpaAmpScroll.get(), C_danteGeneralScroll.get(),
                                        C_danteNetworkScroll.get(), C_danteConfigScroll.get(), C_danteChannelScroll.get() },
                                      { C_generalScreen.get(), C_networkScreen.get(), C_cardConfigScreen.get(), C_resourceScreen.get(),
                                        C_bluetoothScreen.get(), C_usbScreen.get(), C_tarpaAmpScreen.get(), C_danteGeneralScreen.get(),
                                        C_danteNetworkScreen.get(), C_danteConfigScreen.get(), C_danteChannelScreen.get() });
}
