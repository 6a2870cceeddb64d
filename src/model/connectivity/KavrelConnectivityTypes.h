#pragma once

//==============================================================================
/** The kind of an IO point. Kind n is object kind 280000 + n (XIO::C_IOTypeToObjectID). */
enum KavrelIOType : int
{
    XIOTYPE_LOCAL_AUDIO        = 0,   ///< "LA", a DSP module's audio
    XIOTYPE_LOCAL_LOGIC        = 1,   ///< "LL"
    XIOTYPE_NETWORK_AUDIO      = 2,   ///< "NA", Dante
    XIOTYPE_NETWORK_LOGIC      = 3,   ///< "NL"
    XIOTYPE_SYSTEM_AUDIO       = 4,   ///< "SA"
    XIOTYPE_SYSTEM_LOGIC       = 5,   ///< "SL"
    XIOTYPE_LOCAL_CONTROL      = 6,   ///< "LC"
    XIOTYPE_NETWORK_CONTROL    = 7,   ///< "NC"
    XIOTYPE_SYSTEM_CONTROL     = 8,   ///< "SC"
    XIOTYPE_ETHERNET           = 9,   ///< "SE"
    XIOTYPE_RS232              = 10,  ///< "S232"
    XIOTYPE_RS485              = 11,  ///< "S485"
    XIOTYPE_POT                = 12,  ///< "SPOT"
    XIOTYPE_DANTE_DETAIL       = 13,  ///< "DD"
    XIOTYPE_PHYSICAL_AUDIO     = 14,  ///< "PA"
    XIOTYPE_PHYSICAL_LOGIC     = 15,  ///< "PL"
    XIOTYPE_PHYSICAL_CONTROL   = 16,  ///< "PC"
    XIOTYPE_CTL_LOGIC          = 17,  ///< "CL"
    XIOTYPE_CTL_NUMERIC        = 18,  ///< "CN"
    XIOTYPE_CTL_BYTE_STREAM    = 19,  ///< "CB"
    XIOTYPE_USB                = 20   ///< "SUSB"
};

/** The direction of an IO point. A file may hold any number; everything but 0
    and 1 is written as an in-out point, but only 2 takes in-out links. */
enum KavrelIOBehavior : int
{
    XIO_INPUT  = 0,
    XIO_OUTPUT = 1,
    XIO_INOUT  = 2
};

/** What a link joins: an output to an input (0), or two in-out points (any
    other value counts as in-out). */
enum KavrelLinkBehavior : int
{
    XLINK_OUTPUT_TO_INPUT = 0,
    XLINK_INOUT           = 1
};
