#pragma once

#include "XDeviceSetupScreen.h"

//==============================================================================
/** The setup page of a USB wall plate's port: binds to the device like every page and shows
    nothing of its own yet. */
class XDeviceSetupUSBScreen : public XDeviceSetupScreen {};
