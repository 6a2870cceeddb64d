/*
 * Shows one device in four tabs, the last of which depends on the device's model. The constructor
 * makes all the pages but adds no tab; XsetupDevice rebuilds the tabs for each device and
 * remembers the model's page, which XgetScreen returns for tab 3.
 */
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
XDEVICE_SETUP_DEFINE_COMMON_PAGES (XDeviceSetupDialog)
XDEVICE_SETUP_DEFINE_MODEL_PAGES (XDeviceSetupDialog)

namespace
{
    XComponentSingletonHolder<XDeviceSetupDialog> xDeviceSetupDialogSingleton;
}

XDeviceSetupDialog::XDeviceSetupDialog()
{
    XmakeCommonPages (*this);
    XmakeModelPages (*this);

    setBounds (0, 0, 600 + XgetCaptionAllowance(), 460);
    C_Singleton = this;
    building = false;
}

XDeviceSetupDialog::~XDeviceSetupDialog()
{
    // Drops the pages while the members that the droppers refer to still exist.
    XtearDownPages();

    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XDeviceSetupDialog* XDeviceSetupDialog::XgetInstance()     { return xDeviceSetupDialogSingleton.XgetInstance(); }
void XDeviceSetupDialog::XdeleteInstance()                  { xDeviceSetupDialogSingleton.XdeleteInstance(); }

XDeviceSetupScreen* XDeviceSetupDialog::XgetScreen (int tabIndex) const
{
    return XgetDeviceScreen (*this, tabIndex, modelScreen);
}

void XDeviceSetupDialog::XsetupDevice (XProxyPhysicalDevice* device)
{
    jassert (device != nullptr);
    xfollow (device);

    // Clearing the tabs deactivates the page bound to an earlier device, and
    // the first tab added activates the General page.
    clearTabs();
    // Replaced only after clearTabs, which may still need the old page to deactivate tab 3, and
    // before xfitTallestPage, which measures the new one through XgetScreen.
    modelScreen = XaddDevicePagesOf (*this, device);
    xfitTallestPage();
    currentTab = getCurrentTabIndex();
    xactivatePage (currentTab);
    resized();
}
