#include "XDanteDeviceSetupScreen.h"

void XDanteDeviceSetupScreen::xbind (XDanteConnectionDetailDevice* newDevice)
{
    xunbind();
    device = newDevice;

    if (device != nullptr)
    {
        device->XaddDestroyedListener (this);
        device->addChangeListener (this);
    }
}

void XDanteDeviceSetupScreen::xfinishBinding()
{
    if (auto* listener = dynamic_cast<XDanteDetailListener*> (this); listener != nullptr && device != nullptr)
        device->XaddDetailListener (listener);
}

void XDanteDeviceSetupScreen::xunbind()
{
    if (device == nullptr)
        return;

    if (auto* listener = dynamic_cast<XDanteDetailListener*> (this))
        device->XremoveDetailListener (listener);

    device->removeChangeListener (this);
    device->XremoveDestroyedListener (this);
    device = nullptr;
}
