#include "XGenericChecksum.h"

#include <definitions/thirdparty/XGenericMessageDescription.h>

#include <array>

namespace
{
    /** The CRC of each byte value, so that a byte costs one look-up. */
    const std::array<juce::uint16, 256>& xGenericChecksumTable()
    {
        static const auto table = []
        {
            std::array<juce::uint16, 256> t {};

            for (unsigned int i = 0; i < 256; ++i)
            {
                auto crc = (juce::uint16) i;

                for (int bit = 0; bit < 8; ++bit)
                    crc = (crc & 1u) != 0 ? (juce::uint16) ((crc >> 1) ^ 0xA001u) : (juce::uint16) (crc >> 1);

                t[i] = crc;
            }

            return t;
        }();

        return table;
    }

    /** The value kind writes, and whether it fills the whole width. */
    bool xGenericChecksumValue (const XGenericChecksum& state, bool littleEndian, juce::uint32& value, bool& wholeWidth) noexcept
    {
        switch (state.kind)
        {
            case X_CHECKSUM_SUM:
                value = state.sum;
                wholeWidth = true;
                return true;

            case X_CHECKSUM_PRINTABLE_SUM:
                value = ((state.sum % 256u) % 96u) + 32u;
                wholeWidth = false;
                return true;

            case X_CHECKSUM_CRC16:
                value = littleEndian ? (juce::uint32) (((state.crc & 0xFFu) << 8) | (state.crc >> 8)) : state.crc;
                wholeWidth = true;
                return true;

            case X_CHECKSUM_XOR:
                value = state.xorValue;
                wholeWidth = false;
                return true;

            default:
                return false;
        }
    }

    /** Byte i of width bytes holding value most significant first; bytes
        above the 32 bits of value are 0. */
    unsigned char xGenericChecksumByte (juce::uint32 value, int width, int i) noexcept
    {
        const int shift = 8 * (width - 1 - i);
        return shift >= 32 ? 0 : (unsigned char) ((value >> shift) & 0xFFu);
    }
}

juce::uint16 XGenericChecksum::Xcrc16 (juce::uint16 value, unsigned char byte) noexcept
{
    return (juce::uint16) ((value >> 8) ^ xGenericChecksumTable()[(value ^ byte) & 0xFFu]);
}

void XGenericChecksum::Xfeed (int feedKind, const unsigned char* bytes, size_t count) noexcept
{
    kind = feedKind;

    for (size_t i = 0; i < count; ++i)
    {
        switch (feedKind)
        {
            case X_CHECKSUM_SUM:
            case X_CHECKSUM_PRINTABLE_SUM:  sum += bytes[i]; break;
            case X_CHECKSUM_CRC16:          crc = Xcrc16 (crc, bytes[i]); break;
            case X_CHECKSUM_XOR:            xorValue ^= bytes[i]; break;
            default:                        return;
        }
    }
}

void XGenericChecksum::Xrender (unsigned char* out, int width, bool littleEndian) const noexcept
{
    juce::uint32 value = 0;
    bool wholeWidth = false;
    const bool writes = xGenericChecksumValue (*this, littleEndian, value, wholeWidth);

    for (int i = 0; i < width; ++i)
        out[i] = 0;

    if (! writes || width <= 0)
        return;

    if (! wholeWidth)
    {
        out[0] = (unsigned char) value;
        return;
    }

    for (int i = 0; i < width; ++i)
        out[i] = xGenericChecksumByte (value, width, i);
}

bool XGenericChecksum::Xverify (const unsigned char* bytes, int width, bool littleEndian) const noexcept
{
    juce::uint32 value = 0;
    bool wholeWidth = false;

    if (! xGenericChecksumValue (*this, littleEndian, value, wholeWidth) || width <= 0)
        return true;

    if (! wholeWidth)
        return bytes[0] == (unsigned char) value;

    for (int i = 0; i < width; ++i)
        if (bytes[i] != xGenericChecksumByte (value, width, i))
            return false;

    return true;
}
