#pragma once

#include <cstdint>
#include <cstring>

//==============================================================================
// Big-endian access to DDP bytes, for the codec's source files. Every caller
// has checked that the bytes lie inside its buffer.

inline std::uint16_t ddp_get_u16 (const std::uint8_t* p)
{
    return (std::uint16_t) ((p[0] << 8) | p[1]);
}

inline std::uint32_t ddp_get_u32 (const std::uint8_t* p)
{
    return ((std::uint32_t) p[0] << 24) | ((std::uint32_t) p[1] << 16) | ((std::uint32_t) p[2] << 8) | p[3];
}

inline void ddp_put_u16 (std::uint8_t* p, std::uint16_t value)
{
    p[0] = (std::uint8_t) (value >> 8);
    p[1] = (std::uint8_t) value;
}

inline void ddp_put_u32 (std::uint8_t* p, std::uint32_t value)
{
    p[0] = (std::uint8_t) (value >> 24);
    p[1] = (std::uint8_t) (value >> 16);
    p[2] = (std::uint8_t) (value >> 8);
    p[3] = (std::uint8_t) value;
}

/** A 16-bit value whose bytes, as stored in memory, are big-endian: a heap
    offset ready to be copied into a payload field, or read from one. */
inline std::uint16_t ddp_u16_as_stored (std::uint16_t hostValue)
{
    std::uint8_t bytes[2];
    ddp_put_u16 (bytes, hostValue);
    std::uint16_t stored;
    std::memcpy (&stored, bytes, sizeof (stored));
    return stored;
}

inline std::uint16_t ddp_u16_from_stored (std::uint16_t stored)
{
    std::uint8_t bytes[2];
    std::memcpy (bytes, &stored, sizeof (bytes));
    return ddp_get_u16 (bytes);
}

inline std::uint32_t ddp_round4 (std::uint32_t size)
{
    return (size + 3u) & ~3u;
}
