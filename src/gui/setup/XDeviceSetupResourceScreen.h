#pragma once

#include "XDeviceSetupScreen.h"

//==============================================================================
/** The setup page of the device's CPU, memory and temperature figures: binds to the device like every page and shows
    nothing of its own yet. */
class XDeviceSetupResourceScreen : public XDeviceSetupScreen {};
