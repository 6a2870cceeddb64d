#pragma once

#include "XDeviceSetupScreen.h"

//==============================================================================
/*  The setup pages still to come (network, option cards, resource usage,
    Bluetooth, USB, amplifier): each binds to the device like every page and
    shows nothing of its own yet.
*/
class XDeviceSetupNetworkScreen : public XDeviceSetupScreen {};
class XDeviceSetupCardConfigScreen : public XDeviceSetupScreen {};
class XDeviceSetupResourceScreen : public XDeviceSetupScreen {};
class XDeviceSetupBluetoothScreen : public XDeviceSetupScreen {};
class XDeviceSetupUSBScreen : public XDeviceSetupScreen {};
class XDeviceSetupTarpaAmpScreen : public XDeviceSetupScreen {};
