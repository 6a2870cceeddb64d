/*
 * Builds a setup dialog with five fixed tabs and shows one device at a time in it. The constructor
 * makes the pages and adds their tabs once; XsetupDevice then only moves the binding of the
 * visible page from one device to the next. XgetScreen must map indexes in the order the tabs are
 * added, since the frame activates and deactivates pages through it.
 */
#include "XDeviceForceDanteSetupDialog.h"

#include "XDeviceSetupCardConfigScreen.h"
#include "XDeviceSetupForceDanteNetworkScreen.h"
#include "XDeviceSetupGeneralScreen.h"
#include "XDeviceSetupNetworkScreen.h"
#include "XDeviceSetupResourceScreen.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <gui/text/XTextTables.h>

XDeviceForceDanteSetupDialog* XDeviceForceDanteSetupDialog::C_Singleton = nullptr;
XDEVICE_SETUP_DEFINE_COMMON_PAGES (XDeviceForceDanteSetupDialog)
XDeviceSetupForceDanteNetworkScreen* XDeviceForceDanteSetupDialog::C_danteNetworkScreen = nullptr;
XScrollWindow* XDeviceForceDanteSetupDialog::C_danteNetworkScroll = nullptr;

namespace
{
    XComponentSingletonHolder<XDeviceForceDanteSetupDialog> xDeviceForceDanteSetupDialogSingleton;
}

XDeviceForceDanteSetupDialog::XDeviceForceDanteSetupDialog()
{
    XmakeCommonPages (*this);
    XmakePage (danteNetworkScreen, danteNetworkScroll, C_danteNetworkScreen, C_danteNetworkScroll);

    // Built once: the dialog reopens on the tab last shown.
    XaddPage (XTextTables::XlookupLabel (214), generalScroll.get());
    XaddPage (XTextTables::XlookupLabel (215), networkScroll.get());
    XaddPage (XTextTables::XlookupLabel (674), cardConfigScroll.get());
    XaddPage (XTextTables::XlookupLabel (102), resourceScroll.get());
    XaddPage (XTextTables::XlookupLabel (187), danteNetworkScroll.get());

    // Comes after the pages are made, because XgetCaptionAllowance takes the widest caption among
    // them: an allowance of 30 gives a width of 630.
    setBounds (0, 0, 600 + XgetCaptionAllowance(), 460);
    C_Singleton = this;
    building = false;
}

XDeviceForceDanteSetupDialog::~XDeviceForceDanteSetupDialog()
{
    // Must run here and not in the base destructor: the droppers hold references to this class's
    // page pointers, which are gone by then.
    XtearDownPages();

    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XDeviceForceDanteSetupDialog* XDeviceForceDanteSetupDialog::XgetInstance()  { return xDeviceForceDanteSetupDialogSingleton.XgetInstance(); }
void XDeviceForceDanteSetupDialog::XdeleteInstance()                         { xDeviceForceDanteSetupDialogSingleton.XdeleteInstance(); }

XDeviceSetupScreen* XDeviceForceDanteSetupDialog::XgetScreen (int tabIndex) const
{
    switch (tabIndex)
    {
        case 3:     return resourceScreen.get();
        case 4:     return danteNetworkScreen.get();
        default:    return XgetDeviceScreen (*this, tabIndex, nullptr);
    }
}

void XDeviceForceDanteSetupDialog::XsetupDevice (XProxyPhysicalDevice* device)
{
    jassert (device != nullptr);

    // The page of an earlier device closed with the window's close button
    // still holds it; it lets go before the new device is bound.
    xdeactivatePage (currentTab);
    xfollow (device);
    // Done leaves currentTab at -1 while the tab bar keeps its tab, so the index is read again.
    currentTab = getCurrentTabIndex();
    xactivatePage (currentTab);
    resized();
}
