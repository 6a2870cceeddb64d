#pragma once

#include <cstdint>

//==============================================================================
/** The kind of every object the factory builds; the DEF_ID of every saved
    element. Laid out in families by range (see XObjectIDTable). */
using KavrelObjectID = int32_t;

/** The object id and GUI object id of "no kind". */
constexpr KavrelObjectID XOBJECT_ID_NONE = 9999999;

//==============================================================================
/** The XML_TYPE written in the header of a saved file. */
using KavrelXMLType = int;

enum : KavrelXMLType
{
    XML_TYPE_UNKNOWN        = 0,    ///< never written: unreadable file, wrong root, no header
    XML_TYPE_SCHEMATIC      = 1,
    XML_TYPE_CONTROL_PANEL  = 3,
    XML_TYPE_PROJECT        = 4,    ///< project, settings, system device, device list, protocol export
    XML_TYPE_MINI_PANEL     = 6,
    XML_TYPE_MODULE_VALUES  = 12,
    XML_TYPE_WALL_PANEL     = 13,
    XML_TYPE_LUA_DRIVER     = 15,
    XML_TYPE_FOREIGN_APP    = 99    ///< never written: the file came from another application
};

//==============================================================================
/** The edition row of the XOem tables. */
enum KavrelOemID : int
{
    OEM_KAVREL  = 0,
    OEM_MUREK   = 1,
    OEM_TESSALY = 2,
    OEM_MOVRI   = 3,
    OEM_CALNOR  = 4,
    OEM_DUNMERE = 5,
    OEM_PRAVIK  = 6,
    OEM_ORVANE  = 7
};

constexpr int XOEM_COUNT = 8;

//==============================================================================
/** The level of a log line and of the logger. */
enum XLogLevel : int
{
    XLOG_NONE    = 0,
    XLOG_ERROR   = 1,
    XLOG_WARNING = 2,
    XLOG_INFO    = 3,
    XLOG_DEBUG   = 4,
    XLOG_TUNING  = 5
};

/** The kind of a message in the network capture. */
enum XNetworkCaptureType : int
{
    XCAPTURE_SEND    = 0,
    XCAPTURE_RESEND  = 1,
    XCAPTURE_RECEIVE = 2,
    XCAPTURE_IGNORE  = 3
};

/** The kind of a heartbeat-monitor event. */
enum XHeartBeatMonitorType : int
{
    XHEARTBEAT_ONLINE  = 0,
    XHEARTBEAT_OFFLINE = 1,
    XHEARTBEAT_MISSED  = 2
};

/** Number of user-interface languages, and of sales regions. */
constexpr int XLANGUAGE_COUNT = 7;
constexpr int XREGION_COUNT   = 8;

//==============================================================================
/** The type of a value kept as text beside its type number in module presets
    and parameter definitions; the numbers are saved, so they never change. */
enum KavrelValueDataType : int
{
    XVALUE_TYPE_INT    = 0,
    XVALUE_TYPE_BOOL   = 1,
    XVALUE_TYPE_DOUBLE = 2,
    XVALUE_TYPE_TEXT   = 3,
    XVALUE_TYPE_BINARY = 4     ///< a byte block, saved as lower-case hexadecimal
};
