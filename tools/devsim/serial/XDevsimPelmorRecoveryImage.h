#pragma once

#include "XDevsimPelmorBootLoader.h"

#include <cstdint>
#include <string>
#include <vector>

//==============================================================================
/**
    A recovery file (".xfw") the application's USB recovery takes for the
    procedure a simulated boot loader plays, so the road can be tried without
    a firmware release: its big-endian CRC-32 over the rest, the board's boot ID
    (high byte first), then the body the procedure sends.

    - mainIO: the image's 256-byte header, then blocks of 4098 bytes, as many
      as asked; the boot ID the loader's options give.
    - cpuBoard: the recovery program's length (big-endian), the program
      (the options' length, a multiple of 4), the 32 MiB flash image, and the
      lengths of the two optional parts, both 0.
    - wallPlate: the 32 MiB flash image, the plate's boot ID 0x6120 in it at
      byte 270336 (low byte first).

    The content is a pattern with most of the flash erased (0xFF), as a real
    image has. Pure: bytes out, nothing written.
*/
struct XDevsimPelmorRecoveryImage
{
    /** The file's bytes; empty, with why, for a procedure without an image
        (the boot into recovery or diagnostic mode) or a program length the
        loader refuses. */
    static std::vector<std::uint8_t> make (const XDevsimPelmorBootLoader::Options& options, int blocks, std::string& why);

    static constexpr std::uint32_t C_flashImageSize = 33554432;
    static constexpr std::uint32_t C_mainIOHeaderSize = 256;
    static constexpr std::uint32_t C_mainIOBlockSize = 4098;
    static constexpr std::uint32_t C_wallPlateBootIDOffset = 270336;
    static constexpr std::uint16_t C_wallPlateBootID = 0x6120;
};
