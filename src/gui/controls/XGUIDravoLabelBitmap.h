#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    The label bitmap of a wall-controller item: 128 x 24 pixels, one bit a
    pixel, 384 bytes. Rows from the top, 16 bytes a row, the most significant
    bit the leftmost pixel; 1 is ink (dark), 0 is light. A source pixel is
    ink when the largest of its red, green and blue, over 255, is below 0.5.

    Pure functions; message thread (the text rendering uses the font system).
*/
struct XGUIDravoLabelBitmap
{
    static constexpr int C_width = 128;
    static constexpr int C_height = 24;
    static constexpr int C_bytesPerRow = C_width / 8;
    static constexpr int C_size = C_bytesPerRow * C_height;      ///< 384

    /** Whether a pixel of this colour is ink. */
    static bool XisInk (juce::Colour colour) noexcept;

    /** picture (at most 128 x 24) centred in a light bitmap: left offset
        (128 - width) / 2, top offset (24 - height) / 2. Empty for a larger
        or invalid picture. */
    static juce::MemoryBlock XfromPicture (const juce::Image& picture);

    /** text drawn in black on white, 24 pixels high, fitted on one line into
        the bitmap and centred, in the pinned typeface C_typefaceName. */
    static juce::MemoryBlock XrenderText (const juce::String& text);

    /** The bitmap as a picture: ink pixels in ink, the rest transparent.
        Only the given bytes are read; pixels beyond a short bitmap stay
        transparent. */
    static juce::Image XtoImage (const juce::MemoryBlock& bits, juce::Colour ink);

    /** The typeface the label texts are rendered in (fonts-dejavu-core), so
        the device shows the same bits wherever the design was made. */
    static const char* const C_typefaceName;
};
