#pragma once

#include <string>

//==============================================================================
/**
    The serial boot loader of a device of the older line, on a pseudo-terminal
    of its own, for USB recovery without a device:

        devsim --serial-bootloader [--record-length 34] [--seconds N]

    prints "devsim boot loader on /dev/pts/N", then answers as the boot
    loader does: the prompt 0x03 0x03 every half second until the start
    command (0x02, two start bytes, 0x03) arrives, the acknowledgement 0x06
    0x02 0x03 to it and to every record of record-length bytes after it. Two
    seconds without a byte end a load ("devsim boot loader: N records") and
    the prompt starts again. It runs until N seconds have passed (0: until
    interrupted).
*/
struct XDevsimOstrevinBootLoader
{
    /** Runs the boot loader; the process's exit status. */
    static int run (long long recordLength, long long seconds);
};
