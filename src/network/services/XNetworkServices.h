#pragma once

#include "X3rdPartyService.h"
#include "XGenericDSPService.h"
#include "XServiceListeners.h"

#include <network/ostrevin/XOstrevinService.h>
