#pragma once

#include "XDeviceSetupScreen.h"

//==============================================================================
/** The setup page of the device's address, DNS, time zone and clock, its connectivity tests and UDP statistic: binds to the device like every page and shows
    nothing of its own yet. */
class XDeviceSetupNetworkScreen : public XDeviceSetupScreen {};
