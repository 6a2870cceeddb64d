#include "XDeviceSetupDialog.h"

#include "XDeviceSetupGeneralScreen.h"
#include <gui/setup/wallplate/XDeviceSetupBluetoothScreen.h>
#include "XDeviceSetupCardConfigScreen.h"
#include "XDeviceSetupNetworkScreen.h"
#include "XDeviceSetupResourceScreen.h"
#include <gui/setup/wallplate/XDeviceSetupTarpaAmpScreen.h>
#include <gui/setup/wallplate/XDeviceSetupUSBScreen.h>

#include <gui/windows/XComponentSingletonHolder.h>
#include <gui/text/XTextTables.h>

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
    XComponentSingletonHolder<XDeviceSetupDialog> xDeviceSetupDialogSingleton;
}

XDeviceSetupDialog::XDeviceSetupDialog()
{
    XmakePage (C_generalScreen, C_generalScroll);
    XmakePage (C_networkScreen, C_networkScroll);
    XmakePage (C_cardConfigScreen, C_cardConfigScroll);
    XmakePage (C_resourceScreen, C_resourceScroll);
    XmakePage (C_bluetoothScreen, C_bluetoothScroll);
    XmakePage (C_usbScreen, C_usbScroll);
    XmakePage (C_tarpaAmpScreen, C_tarpaAmpScroll);

    setBounds (0, 0, 600 + XgetCaptionAllowance(), 460);
    C_Singleton = this;
    building = false;
}

XDeviceSetupDialog::~XDeviceSetupDialog()
{
    XtearDownPages();

    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XDeviceSetupDialog* XDeviceSetupDialog::XgetInstance()     { return xDeviceSetupDialogSingleton.XgetInstance(); }
void XDeviceSetupDialog::XdeleteInstance()                  { xDeviceSetupDialogSingleton.XdeleteInstance(); }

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
    modelScreen = XaddDevicePages (device, { C_generalScroll.get(), C_networkScroll.get(), C_cardConfigScroll.get(),
                                             C_bluetoothScreen.get(), C_bluetoothScroll.get(), C_usbScreen.get(), C_usbScroll.get(),
                                             C_tarpaAmpScreen.get(), C_tarpaAmpScroll.get(), C_resourceScreen.get(),
                                             C_resourceScroll.get() });
    currentTab = getCurrentTabIndex();
    xactivatePage (currentTab);
    resized();
}
