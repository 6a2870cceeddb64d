#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The running checksums of one generic message, as the encoder builds them
    and the decoder checks them: the unsigned 32-bit sum, the CRC-16/ARC
    (reflected polynomial 0xA001, initial value 0, no final XOR) and the XOR
    of the covered bytes, and the checksum kind in force (the CS_TYPE of the
    checksum field or of the last covered field).

    Kinds: 0 the sum's low bytes, most significant first; 1 one byte,
    ((sum mod 256) mod 96) + 32; 2 the CRC, most significant byte first, its
    two bytes swapped first for a little-endian field; 3 one byte, the XOR;
    any other kind writes and checks nothing.

    A plain value; any thread.
*/
struct XGenericChecksum
{
    /** Adds bytes to the accumulator of kind, which becomes the kind in force. */
    void Xfeed (int kind, const unsigned char* bytes, size_t count) noexcept;

    /** Fills the width bytes at out with the checksum of the kind in force
        (zeros where it writes nothing). */
    void Xrender (unsigned char* out, int width, bool littleEndian) const noexcept;

    /** True when the width bytes at bytes carry the checksum of the kind in
        force: all of them for kinds 0 and 2, the first for kinds 1 and 3. */
    bool Xverify (const unsigned char* bytes, int width, bool littleEndian) const noexcept;

    /** One byte through the CRC-16/ARC. */
    static juce::uint16 Xcrc16 (juce::uint16 crc, unsigned char byte) noexcept;

    juce::uint32 sum = 0;
    juce::uint16 crc = 0;
    juce::uint8 xorValue = 0;
    int kind = 0;
};
