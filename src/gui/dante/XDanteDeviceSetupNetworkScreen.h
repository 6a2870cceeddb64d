#pragma once

#include "XDanteDeviceSetupScreen.h"

//==============================================================================
/** The Dante setup page of the device's Dante interfaces' addresses: binds to the device like every page and
    shows nothing of its own yet. */
class XDanteDeviceSetupNetworkScreen : public XDanteDeviceSetupScreen
{
public:
    void XactivateScreen (XDanteConnectionDetailDevice* newDevice, bool) override
    {
        xbind (newDevice);
        xfinishBinding();
    }
};
