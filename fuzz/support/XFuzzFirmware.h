#pragma once

#include <cstddef>
#include <cstdint>

//==============================================================================
/** Reads the ends of a buffer that is to be sent, so that a size larger than
    its buffer shows up as an overread. Null with a size is itself such a
    mismatch. */
void XfuzzTouchBytes (const void* bytes, std::size_t numBytes);

/** The standard CRC-32 (as in zip) of the bytes, for targets that repair a
    checksum so that the fuzzer reaches what lies behind it. */
std::uint32_t XfuzzCRC32 (const void* bytes, std::size_t numBytes);

/** Stores value big-endian at bytes. */
void XfuzzPutBigEndian32 (std::uint8_t* bytes, std::uint32_t value);
