#pragma once

#include <cstddef>

//==============================================================================
/**
    The byte stuffing of binary Pelmor data: Consistent Overhead Byte Stuffing
    (blocks of at most 254 non-zero bytes, code byte = block length + 1, code
    0xFF = 254 bytes without an implied zero), then every output byte XORed with
    0x0D. The stuffed bytes never hold 0x0D, so the CR that ends a frame cannot
    occur inside them. The final code byte is always written, so 254 non-zero
    bytes at the end of the data are followed by 0x0C.

    @code
    raw 11 22 00 33   ->  0E 1C 2F 0F 3E
    raw 00            ->  0C 0C
    raw (empty)       ->  (no byte)
    @endcode

    Pure functions on caller-owned buffers; any thread.
*/
struct XPelmorByteStuffing
{
    /** The most bytes Xstuff writes for length raw bytes. */
    static constexpr std::size_t XmaximumStuffedSize (std::size_t length) noexcept
    {
        return length + length / 254 + 1;
    }

    /** Stuffs length raw bytes into out, which holds at least
        XmaximumStuffedSize (length) bytes; returns the bytes written, 0 for
        empty data. */
    static std::size_t Xstuff (const unsigned char* raw, std::size_t length, unsigned char* out) noexcept;

    /** What Xunstuff made of its input. */
    struct XUnstuffed
    {
        std::size_t length = 0;   ///< raw bytes written to out
        bool complete = true;     ///< false when a block did not fit the input and decoding stopped before it
    };

    /** Unstuffs length stuffed bytes into out, which holds at least length
        bytes. A block is taken only when all its bytes are in the input; a
        block that runs past the end, or a code byte of 0 (a 0x0D on the wire),
        stops decoding there and the result holds the bytes decoded before it.
        A complete decode drops the zero that the last block implies. */
    static XUnstuffed Xunstuff (const unsigned char* stuffed, std::size_t length, unsigned char* out) noexcept;

    static constexpr unsigned char C_mask = 0x0D;    ///< XORed into every stuffed byte
    static constexpr int C_maximumBlock = 254;       ///< data bytes of a full block (code 0xFF)
};
