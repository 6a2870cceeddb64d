#pragma once

#include "XDeviceSetupScreen.h"

//==============================================================================
/** The setup page of an amplifier plate's channels and status: binds to the device like every page and shows
    nothing of its own yet. */
class XDeviceSetupTarpaAmpScreen : public XDeviceSetupScreen {};
