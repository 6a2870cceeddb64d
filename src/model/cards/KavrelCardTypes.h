#pragma once

//==============================================================================
/** The kinds of IO an IO card carries. XDeviceIOCard::C_IOTypeMapping gives
    the IO point kind (KavrelIOType) each one becomes. */
enum KavrelIOCardAvailableType : int
{
    XCARD_IO_AUDIO           = 0,
    XCARD_IO_DANTE           = 1,
    XCARD_IO_LOGIC           = 2,
    XCARD_IO_NETWORK_LOGIC   = 3,
    XCARD_IO_CONTROL         = 4,
    XCARD_IO_NETWORK_CONTROL = 5,
    XCARD_IO_ETHERNET        = 6,
    XCARD_IO_RS232           = 7,
    XCARD_IO_RS485           = 8,
    XCARD_IO_POT             = 9,
    XCARD_IO_DANTE_DETAIL    = 10,
    XCARD_IO_USB             = 11
};

/** The sampling rate of a DSP device. Card choices are held per rate index:
    the rate itself for 0 to 2, index 0 for anything else. */
enum KavrelDSPSamplingRate : int
{
    XSAMPLING_48KHZ  = 0,
    XSAMPLING_96KHZ  = 1,
    XSAMPLING_192KHZ = 2
};
