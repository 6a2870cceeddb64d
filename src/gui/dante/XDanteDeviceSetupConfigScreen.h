#pragma once

#include "XDanteDeviceSetupScreen.h"

//==============================================================================
/** The Dante setup page of the device's Dante sample rate, encoding, latency and clock: binds to the device like every page and
    shows nothing of its own yet. */
class XDanteDeviceSetupConfigScreen : public XDanteDeviceSetupScreen
{
public:
    void XactivateScreen (XDanteConnectionDetailDevice* newDevice, bool) override
    {
        xbind (newDevice);
        xfinishBinding();
    }
};
