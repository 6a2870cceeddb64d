#pragma once

#include "XDeviceSetupScreen.h"

//==============================================================================
/** The setup page of a Bluetooth wall plate's radio, pairing and profiles: binds to the device like every page and shows
    nothing of its own yet. */
class XDeviceSetupBluetoothScreen : public XDeviceSetupScreen {};
