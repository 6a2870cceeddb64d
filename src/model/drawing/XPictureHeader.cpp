/*
 * Recognises PNG, GIF and JPEG data by its leading bytes and reads the pixel size from the header
 * without decoding the picture. XreadHeader picks the reader by signature, and each reader checks
 * the length before it touches a byte. A recognised file whose size cannot be read still reports
 * its format, with width and height left at their initial values.
 */
#include "XPictureHeader.h"

#include <cstring>

namespace
{
    using Bytes = const juce::uint8*;

    int bigEndian16 (Bytes p) noexcept       { return (p[0] << 8) | p[1]; }
    int littleEndian16 (Bytes p) noexcept    { return p[0] | (p[1] << 8); }

    juce::uint32 bigEndian32 (Bytes p) noexcept
    {
        // Each byte is widened to unsigned before the shift, since a first byte of 0x80 or more
        // would not fit a signed int. The bytes 00 00 02 80 give 640.
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
    }

    XPictureHeader readPng (Bytes p, size_t size) noexcept
    {
        XPictureHeader header;
        header.format = XPictureHeader::XPNG;

        // Signature, then the first chunk must be IHDR: length, type, width, height.
        if (size >= 24 && std::memcmp (p + 12, "IHDR", 4) == 0)
        {
            // The 24 bytes checked above are 8 of signature, 4 each of chunk length and type, then
            // width at 16 and height at 20.
            const auto w = bigEndian32 (p + 16), h = bigEndian32 (p + 20);

            // PNG allows at most 2^31 - 1 in each direction.
            if (w > 0 && h > 0 && w <= 0x7FFFFFFFu && h <= 0x7FFFFFFFu)
            {
                header.width = (int) w;
                header.height = (int) h;
            }
        }

        return header;
    }

    XPictureHeader readGif (Bytes p, size_t size) noexcept
    {
        XPictureHeader header;
        header.format = XPictureHeader::XGIF;

        // Width is at 6 and height at 8, low byte first: 40 01 is 0x0140, or 320.
        if (size >= 10 && littleEndian16 (p + 6) > 0 && littleEndian16 (p + 8) > 0)
        {
            header.width = littleEndian16 (p + 6);
            header.height = littleEndian16 (p + 8);
        }

        return header;
    }

    bool isStartOfFrame (int marker) noexcept
    {
        // C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding) share the range.
        return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    }

    XPictureHeader readJpeg (Bytes p, size_t size) noexcept
    {
        XPictureHeader header;
        header.format = XPictureHeader::XJPEG;
        // Starts behind the two-byte start-of-image marker that XreadHeader has matched.
        size_t pos = 2;

        // Walks the segments up to the first frame header; every step moves
        // forward, so a file of segments of length 2 still ends.
        while (pos + 4 <= size)
        {
            if (p[pos] != 0xFF)
                break;

            const int marker = p[pos + 1];

            if (marker == 0xFF)
            {
                ++pos;      // fill byte
                continue;
            }

            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            {
                pos += 2;   // markers without a segment
                continue;
            }

            if (marker == 0xD9 || marker == 0xDA)
                break;      // end of image or entropy-coded data: no frame header before it

            const auto length = (size_t) bigEndian16 (p + pos + 2);

            // The length counts its own two bytes, so a smaller value is malformed and ends the
            // walk.
            if (length < 2)
                break;

            if (isStartOfFrame (marker))
            {
                // Length, precision, height, width.
                if (length >= 7 && pos + 9 <= size)
                {
                    // Height comes before width here. The last byte read is pos + 8, which the
                    // test above covers.
                    const int h = bigEndian16 (p + pos + 5), w = bigEndian16 (p + pos + 7);

                    if (w > 0 && h > 0)
                    {
                        header.width = w;
                        header.height = h;
                    }
                }

                break;
            }

            // Two marker bytes plus the length: a segment of length 16 at position 2 leads to
            // position 20.
            pos += 2 + length;
        }

        return header;
    }
}

XPictureHeader XPictureHeader::XreadHeader (const void* data, size_t size) noexcept
{
    if (data == nullptr)
        return {};

    const auto p = static_cast<Bytes> (data);
    static const juce::uint8 pngSignature[] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };

    // The size test stands before each comparison so that short data is never read past its end.
    if (size >= sizeof (pngSignature) && std::memcmp (p, pngSignature, sizeof (pngSignature)) == 0)
        return readPng (p, size);

    if (size >= 6 && (std::memcmp (p, "GIF87a", 6) == 0 || std::memcmp (p, "GIF89a", 6) == 0))
        return readGif (p, size);

    if (size >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF)
        return readJpeg (p, size);

    return {};
}

const char* XPictureHeader::XextensionOf (Format format) noexcept
{
    switch (format)
    {
        case XJPEG:     return ".jpg";
        case XGIF:      return ".gif";
        case XPNG:
        case XUNKNOWN:
        // Data of unknown format also gets ".png", so the extension does not prove that the bytes
        // are a PNG.
        default:        return ".png";
    }
}
