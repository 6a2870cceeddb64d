#pragma once

// The dialogs a control view opens for one of its bound parameters: the
// third-party name, the string and generic-protocol bindings and the native
// control strings.

#include "XConsole3rdPartyControlConfigDialog.h"
#include "XConsole3rdPartyDialog.h"
#include "XConsoleGenericControlDialog.h"
#include "XConsoleNativeControlStringDialog.h"
