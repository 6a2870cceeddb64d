#pragma once

//==============================================================================
/** The outcome of a received request in the device role, also the reply's
    result code; and of a received UDP frame. */
enum XOstrevinServiceStatus : unsigned char
{
    XOSTREVIN_STATUS_DONE                 = 0,
    XOSTREVIN_STATUS_CPU_RESULT_NOT_ZERO  = 128,   ///< UDP: a CPU frame carried a failure result
    XOSTREVIN_STATUS_INVALID_DEVICE_INFO  = 129,   ///< UDP: device information of another device or address
    XOSTREVIN_STATUS_UNEXPECTED_PAYLOAD   = 130,
    XOSTREVIN_STATUS_UNEXPECTED_COMMAND   = 131,
    XOSTREVIN_STATUS_ALREADY_RECEIVING    = 133,
    XOSTREVIN_STATUS_NOT_RECEIVING        = 134,
    XOSTREVIN_STATUS_FILE_NOT_PREPARED    = 135,
    XOSTREVIN_STATUS_OUT_OF_SEQUENCE      = 136,
    XOSTREVIN_STATUS_OLD_FILE_NOT_REMOVED = 137
};
