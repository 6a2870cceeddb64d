#pragma once

// The control device lives with the rest of its family.
#include <model/devices/pelmor/XPelmorControlDevice.h>
