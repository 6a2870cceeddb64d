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
std::unique_ptr<XDeviceSetupForceDanteNetworkScreen> XDeviceForceDanteSetupDialog::C_danteNetworkScreen;
std::unique_ptr<XScrollWindow> XDeviceForceDanteSetupDialog::C_danteNetworkScroll;

namespace
{
    XComponentSingletonHolder<XDeviceForceDanteSetupDialog> xDeviceForceDanteSetupDialogSingleton;
}

XDeviceForceDanteSetupDialog::XDeviceForceDanteSetupDialog()
{
    XmakeCommonPages<XDeviceForceDanteSetupDialog>();
    XmakePage (C_danteNetworkScreen, C_danteNetworkScroll);

    // Built once: the dialog reopens on the tab last shown.
    XaddPage (XTextTables::XlookupLabel (214), C_generalScroll.get());
    XaddPage (XTextTables::XlookupLabel (215), C_networkScroll.get());
    XaddPage (XTextTables::XlookupLabel (674), C_cardConfigScroll.get());
    XaddPage (XTextTables::XlookupLabel (102), C_resourceScroll.get());
    XaddPage (XTextTables::XlookupLabel (187), C_danteNetworkScroll.get());

    setBounds (0, 0, 600 + XgetCaptionAllowance(), 460);
    C_Singleton = this;
    building = false;
}

XDeviceForceDanteSetupDialog::~XDeviceForceDanteSetupDialog()
{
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
        case 3:     return C_resourceScreen.get();
        case 4:     return C_danteNetworkScreen.get();
        default:    return XgetDeviceScreen<XDeviceForceDanteSetupDialog> (tabIndex, nullptr);
    }
}

void XDeviceForceDanteSetupDialog::XsetupDevice (XProxyPhysicalDevice* device)
{
    jassert (device != nullptr);

    // The page of an earlier device closed with the window's close button
    // still holds it; it lets go before the new device is bound.
    xdeactivatePage (currentTab);
    xfollow (device);
    currentTab = getCurrentTabIndex();
    xactivatePage (currentTab);
    resized();
}
