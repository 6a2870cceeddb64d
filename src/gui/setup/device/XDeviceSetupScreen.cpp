#include "XDeviceSetupScreen.h"

XDeviceSetupScreen::~XDeviceSetupScreen()
{
    xbind (nullptr);
}

void XDeviceSetupScreen::xbind (XProxyPhysicalDevice* newDevice)
{
    if (device != nullptr)
    {
        device->removeChangeListener (this);
        device->XremoveStatusListener (this);
    }

    device = newDevice;

    if (device != nullptr)
    {
        device->addChangeListener (this);
        // The device keeps its list free of duplicates.
        device->XaddStatusListener (this);
    }
}

void XDeviceSetupScreen::XactivateScreen (XProxyPhysicalDevice* newDevice)
{
    jassert (newDevice != nullptr);
    xbind (newDevice);
}

void XDeviceSetupScreen::XdeActivateScreen()
{
    xbind (nullptr);
}

void XDeviceSetupScreen::XdeviceDestroyedHandler (XPhysicalDevice* destroyed)
{
    if (device != nullptr && static_cast<XPhysicalDevice*> (device) == destroyed)
        XdeActivateScreen();
}
