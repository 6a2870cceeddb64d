#pragma once

#include <base/core/XBaseObject.h>

#include <map>

class XDeviceGenericParameterID;

/** How a device compile's new design relates to what the box holds. */
enum KavrelDSPNetlistModifiedType
{
    XNETLIST_NOT_COMPARED = 0,
    XNETLIST_SAME         = 1,
    XNETLIST_DIFFERENT    = 2,
    XNETLIST_CONTROL_IP   = 3,    ///< addressed through a control IP, not a bound box
    XNETLIST_RATE_DIFFERENT = 4   ///< the box runs at another sampling rate
};

/** The outcome of a compile, validation or push step. */
enum KavrelResultStatus
{
    XRESULT_OK      = 0,
    XRESULT_WARNING = 1,
    XRESULT_ERROR   = 2
};

/** The project roles a processor of the Pelmor family may hold; at most one
    device of a project holds each. */
enum KavrelProjectOptionComponent
{
    XPROJECT_OPTION_SCHEDULER  = 0,   ///< SCHEDULE_OPTION: runs the project schedule
    XPROJECT_OPTION_CONTROLLER = 1    ///< CONTROLLER_OPTION: runs the project's control logic
};

/** The four maps of save and compile, keyed by the device's component id. */
using XDeviceIDMap = std::map<uint16_t, juce::int64>;
using XDeviceParameterMap = std::map<uint16_t, XDeviceGenericParameterID*>;
using XDeviceDSPTypeMap = std::map<uint16_t, int>;
