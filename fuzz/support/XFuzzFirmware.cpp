#include "XFuzzFirmware.h"
#include "XFuzzTarget.h"

#include <array>

namespace
{
    // Where the sum goes, so that the reads cannot be optimised away.
    volatile std::uint8_t touchedSum = 0;
}

void XfuzzTouchBytes (const void* bytes, std::size_t numBytes)
{
    if (numBytes == 0)
        return;

    XfuzzCheck (bytes != nullptr, "a buffer with a size has no bytes");

    // The first and the last byte: a buffer shorter than its size is read past its end.
    const auto* b = static_cast<const volatile std::uint8_t*> (bytes);
    touchedSum = (std::uint8_t) (b[0] + b[numBytes - 1]);
}

std::uint32_t XfuzzCRC32 (const void* bytes, std::size_t numBytes)
{
    // A table of its own, so that a fault in the program's CRC cannot hide
    // behind the target's repair of a checksum.
    static const auto table = []
    {
        std::array<std::uint32_t, 256> t {};

        for (std::uint32_t n = 0; n < 256; ++n)
        {
            auto c = n;

            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));

            t[n] = c;
        }

        return t;
    }();

    const auto* b = static_cast<const std::uint8_t*> (bytes);
    std::uint32_t crc = 0xFFFFFFFFu;

    for (std::size_t i = 0; i < numBytes; ++i)
        crc = table[(crc ^ b[i]) & 0xFFu] ^ (crc >> 8);

    return ~crc;
}

void XfuzzPutBigEndian32 (std::uint8_t* bytes, std::uint32_t value)
{
    bytes[0] = (std::uint8_t) (value >> 24);
    bytes[1] = (std::uint8_t) (value >> 16);
    bytes[2] = (std::uint8_t) (value >> 8);
    bytes[3] = (std::uint8_t) value;
}
