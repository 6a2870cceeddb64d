#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The format and pixel size of a picture file, read from its first bytes
    alone: the picture itself is never decoded, so a small file claiming a
    huge picture costs nothing.

    Knows PNG (the IHDR chunk), GIF (the logical screen) and JPEG (the first
    start-of-frame segment). Anything else, or a header cut short, is an
    unknown format of size 0 x 0.

    Pure function; any thread.
*/
struct XPictureHeader
{
    enum Format
    {
        XUNKNOWN = 0,
        XPNG,
        XJPEG,
        XGIF
    };

    Format format = XUNKNOWN;
    int width = 0;      ///< pixels; 0 when unknown
    int height = 0;     ///< pixels; 0 when unknown

    /** Reads size bytes at data (null for none); never reads past them. */
    static XPictureHeader XreadHeader (const void* data, size_t size) noexcept;

    /** The file extension of a format with its dot: ".png", ".jpg", ".gif";
        ".png" for an unknown one. */
    static const char* XextensionOf (Format format) noexcept;

    bool XhasSize() const noexcept    { return width > 0 && height > 0; }
};
