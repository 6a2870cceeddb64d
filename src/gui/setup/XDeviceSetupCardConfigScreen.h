#pragma once

#include "XDeviceSetupScreen.h"

//==============================================================================
/** The setup page of the device's option cards and sampling rate: binds to the device like every page and shows
    nothing of its own yet. */
class XDeviceSetupCardConfigScreen : public XDeviceSetupScreen {};
