/*
 * Runs one tabbed window in which the first four tabs edit a physical device and the next four
 * edit the same device through a Dante wrapper. The pages are built once in the constructor
 * without any device; XsetupDevice makes the wrapper, fills the tabs again from those pages and
 * activates the current one. Activation and deactivation look the tab index up among the device
 * pages first, then among the Dante pages, so the order in which tabs are added must match both
 * lookups. The wrapper has to outlive the binding of any Dante page, which decides the order of
 * steps in both XsetupDevice and the destructor.
 */
#include "XDeviceWithDanteSetupDialog.h"

#include <gui/setup/wallplate/XDeviceSetupBluetoothScreen.h>
#include "XDeviceSetupCardConfigScreen.h"
#include "XDeviceSetupGeneralScreen.h"
#include "XDeviceSetupNetworkScreen.h"
#include "XDeviceSetupResourceScreen.h"
#include <gui/setup/wallplate/XDeviceSetupTarpaAmpScreen.h>
#include <gui/setup/wallplate/XDeviceSetupUSBScreen.h>

#include <gui/windows/XComponentSingletonHolder.h>
#include <gui/dante/XDanteDeviceSetupChannelScreen.h>
#include <gui/dante/XDanteDeviceSetupConfigScreen.h>
#include <gui/dante/XDanteDeviceSetupGeneralScreen.h>
#include <gui/dante/XDanteDeviceSetupNetworkScreen.h>
#include <gui/text/XTextTables.h>

XDeviceWithDanteSetupDialog* XDeviceWithDanteSetupDialog::C_Singleton = nullptr;
XDEVICE_SETUP_DEFINE_COMMON_PAGES (XDeviceWithDanteSetupDialog)
XDEVICE_SETUP_DEFINE_MODEL_PAGES (XDeviceWithDanteSetupDialog)
XDanteDeviceSetupGeneralScreen* XDeviceWithDanteSetupDialog::C_danteGeneralScreen = nullptr;
XScrollWindow* XDeviceWithDanteSetupDialog::C_danteGeneralScroll = nullptr;
XDanteDeviceSetupNetworkScreen* XDeviceWithDanteSetupDialog::C_danteNetworkScreen = nullptr;
XScrollWindow* XDeviceWithDanteSetupDialog::C_danteNetworkScroll = nullptr;
XDanteDeviceSetupConfigScreen* XDeviceWithDanteSetupDialog::C_danteConfigScreen = nullptr;
XScrollWindow* XDeviceWithDanteSetupDialog::C_danteConfigScroll = nullptr;
XDanteDeviceSetupChannelScreen* XDeviceWithDanteSetupDialog::C_danteChannelScreen = nullptr;
XScrollWindow* XDeviceWithDanteSetupDialog::C_danteChannelScroll = nullptr;

namespace
{
    XComponentSingletonHolder<XDeviceWithDanteSetupDialog> xDeviceWithDanteSetupDialogSingleton;
}

XDeviceWithDanteSetupDialog::XDeviceWithDanteSetupDialog()
{
    XmakeCommonPages (*this);
    XmakeModelPages (*this);
    // The Dante pages have neither a device nor a tab yet; XsetupDevice adds their scroll windows
    // as tabs and passes the wrapper to the visible one.
    XmakePage (danteGeneralScreen, danteGeneralScroll, C_danteGeneralScreen, C_danteGeneralScroll);
    XmakePage (danteNetworkScreen, danteNetworkScroll, C_danteNetworkScreen, C_danteNetworkScroll);
    XmakePage (danteConfigScreen, danteConfigScroll, C_danteConfigScreen, C_danteConfigScroll);
    XmakePage (danteChannelScreen, danteChannelScroll, C_danteChannelScreen, C_danteChannelScroll);

    setBounds (0, 0, 600 + XgetCaptionAllowance(), 460);
    C_Singleton = this;
    // Cleared last: setBounds can call resized() at once, so that first layout still runs with
    // building set.
    building = false;
}

XDeviceWithDanteSetupDialog::~XDeviceWithDanteSetupDialog()
{
    // The pages go while the wrapper still exists. Members are destroyed in reverse order of
    // declaration, so without these two lines detailDevice, declared last, would go before the
    // Dante pages that may be bound to it.
    XtearDownPages();
    detailDevice.reset();

    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XDeviceWithDanteSetupDialog* XDeviceWithDanteSetupDialog::XgetInstance()  { return xDeviceWithDanteSetupDialogSingleton.XgetInstance(); }
void XDeviceWithDanteSetupDialog::XdeleteInstance()                        { xDeviceWithDanteSetupDialogSingleton.XdeleteInstance(); }

XDeviceSetupScreen* XDeviceWithDanteSetupDialog::XgetScreen (int tabIndex) const
{
    // modelScreen is the page the latest XsetupDevice chose for tab 3; it is null until the first
    // one.
    return XgetDeviceScreen (*this, tabIndex, modelScreen);
}

XDanteDeviceSetupScreen* XDeviceWithDanteSetupDialog::XgetDanteScreen (int tabIndex) const
{
    // Follows the order in which XsetupDevice adds the Dante tabs: index 6 is 4 + 2, the config
    // page. Device tabs, and the -1 that stands for no current tab, give null.
    switch (tabIndex)
    {
        case C_firstDanteTab:       return danteGeneralScreen.get();
        case C_firstDanteTab + 1:   return danteNetworkScreen.get();
        case C_firstDanteTab + 2:   return danteConfigScreen.get();
        case C_firstDanteTab + 3:   return danteChannelScreen.get();
        default:                    return nullptr;
    }
}

bool XDeviceWithDanteSetupDialog::xisBound() const
{
    return boundDevice != nullptr && detailDevice != nullptr;
}

void XDeviceWithDanteSetupDialog::xactivatePage (int tabIndex)
{
    // The device pages work on the physical device, the Dante pages on its
    // wrapper, told they are not in the stand-alone Dante dialog.
    if (auto* screen = XgetScreen (tabIndex); screen != nullptr && boundDevice != nullptr)
    {
        screen->XactivateScreen (boundDevice);
        // Comes after activation, because a page may take its height from the device it is bound
        // to.
        xgrowToShow (*screen);
    }
    else if (auto* dante = XgetDanteScreen (tabIndex); dante != nullptr && detailDevice != nullptr)
    {
        dante->XactivateScreen (detailDevice.get(), false);
        xgrowToShow (*dante);
    }
}

void XDeviceWithDanteSetupDialog::xdeactivatePage (int tabIndex)
{
    // Unlike activation, this does not ask for a device or wrapper, so a page can still be unbound
    // once either is gone.
    if (auto* screen = XgetScreen (tabIndex))
        screen->XdeActivateScreen();
    else if (auto* dante = XgetDanteScreen (tabIndex))
        dante->XdeActivateScreen();
}

void XDeviceWithDanteSetupDialog::xreleaseDevice()
{
    // From here xisBound() is false and xactivatePage passes over the Dante pages, until
    // XsetupDevice stores a new wrapper.
    detailDevice.reset();
}

void XDeviceWithDanteSetupDialog::XsetupDevice (XProxyPhysicalDevice* device)
{
    jassert (device != nullptr);
    xfollow (device);

    // Held in a local at first, so that detailDevice keeps the previous wrapper alive until the
    // visible Dante page has left it; the move into detailDevice further down then deletes the old
    // one.
    auto wrapper = std::make_unique<XDanteConnectionDetailDevice> (device);
    wrapper->objectID = XDanteConnectionDetailDevice::C_objectID;
    wrapper->owner = nullptr;
    wrapper->XobjectInitialize();
    wrapper->guiObjectID = XDanteConnectionDetailDevice::C_guiObjectID;

    // The visible Dante page (the window may have been closed by its close
    // button) is deactivated while its old wrapper is still there: unbinding
    // only as the wrapper goes would leave what the page started on the
    // device running, such as the interface statistics polling. The tab reset
    // below then finds nothing left to deactivate there.
    if (auto* dante = XgetDanteScreen (currentTab))
        dante->XdeActivateScreen();

    detailDevice = std::move (wrapper);

    if (! xisBound())
        return;

    // Clearing the tabs deactivates the page bound to an earlier device, and
    // the first tab added activates the General page.
    clearTabs();
    // The device tabs go in first and must number four, since the Dante lookup starts at
    // C_firstDanteTab. The model's page can differ from device to device, so modelScreen is taken
    // anew each time.
    modelScreen = XaddDevicePagesOf (*this, device);
    XaddPage (XTextTables::XlookupLabel (186), danteGeneralScroll.get());
    XaddPage (XTextTables::XlookupLabel (187), danteNetworkScroll.get());
    XaddPage (XTextTables::XlookupLabel (354), danteConfigScroll.get());
    XaddPage (XTextTables::XlookupLabel (190), danteChannelScroll.get());
    xfitTallestPage();

    // currentTab also tells the next XsetupDevice which Dante page to deactivate. The General page
    // may already be bound by its tab being added; binding it again adds no second registration.
    // resized() is called directly because a window that keeps its size gets no layout of its own.
    currentTab = getCurrentTabIndex();
    xactivatePage (currentTab);
    resized();
}
