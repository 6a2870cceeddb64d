/*
 * Converts pictures and text to a one-bit label bitmap and back. XfromPicture and XrenderText
 * differ only in where their pixels come from: both end in the same packing helper, which uses
 * XisInk to choose the bits to set. XtoImage reverses that bit layout, so the two must change
 * together.
 */
#include "XGUIDravoLabelBitmap.h"

const char* const XGUIDravoLabelBitmap::C_typefaceName = "DejaVu Sans";

bool XGUIDravoLabelBitmap::XisInk (juce::Colour colour) noexcept
{
    // A grey of 127 gives 0.498 and is ink; 128 gives 0.502 and is light. Pure blue is light, as
    // its largest channel is 255.
    const auto brightest = juce::jmax (colour.getRed(), colour.getGreen(), colour.getBlue());
    return (float) brightest / 255.0f < 0.5f;
}

namespace
{
    /** Packs the pixels of picture at (left, top) into a light bitmap. */
    juce::MemoryBlock xDravoLabelBitmapPack (const juce::Image& picture, int left, int top)
    {
        // Zero-filled, so only ink needs writing. The write below has no bounds check: callers
        // must pass an offset and picture that stay within the bitmap.
        juce::MemoryBlock bits ((size_t) XGUIDravoLabelBitmap::C_size, true);
        auto* bytes = static_cast<juce::uint8*> (bits.getData());
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < picture.getHeight(); ++y)
        {
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                if (! XGUIDravoLabelBitmap::XisInk (pixels.getPixelColour (x, y)))
                    continue;

                const int bx = left + x, by = top + y;
                // Pixel (10, 2) lands in byte 2 * 16 + 1 = 33 with mask 0x80 >> 2 = 0x20.
                bytes[by * XGUIDravoLabelBitmap::C_bytesPerRow + bx / 8] |= (juce::uint8) (0x80 >> (bx % 8));
            }
        }

        return bits;
    }
}

juce::MemoryBlock XGUIDravoLabelBitmap::XfromPicture (const juce::Image& picture)
{
    if (! picture.isValid() || picture.getWidth() > C_width || picture.getHeight() > C_height)
        return {};

    // Integer halves put an odd spare pixel right or below: a width of 125 leaves 1 column on the
    // left and 2 on the right.
    return xDravoLabelBitmapPack (picture, (C_width - picture.getWidth()) / 2, (C_height - picture.getHeight()) / 2);
}

juce::MemoryBlock XGUIDravoLabelBitmap::XrenderText (const juce::String& text)
{
    juce::Image canvas (juce::Image::ARGB, C_width, C_height, false, juce::SoftwareImageType());

    {
        // The scope ends the drawing context before the pixels are read.
        juce::Graphics g (canvas);
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::black);
        g.setFont (juce::Font (C_typefaceName, 24.0f, juce::Font::plain));
        g.drawFittedText (text, 0, 0, C_width, C_height, juce::Justification::centred, 1);
    }

    return xDravoLabelBitmapPack (canvas, 0, 0);
}

juce::Image XGUIDravoLabelBitmap::XtoImage (const juce::MemoryBlock& bits, juce::Colour ink)
{
    juce::Image image (juce::Image::ARGB, C_width, C_height, true, juce::SoftwareImageType());
    const auto* bytes = static_cast<const juce::uint8*> (bits.getData());
    const int available = (int) juce::jmin (bits.getSize(), (size_t) C_size);

    for (int i = 0; i < available; ++i)
        for (int bit = 0; bit < 8; ++bit)
            if ((bytes[i] & (0x80 >> bit)) != 0)
                image.setPixelAt ((i % C_bytesPerRow) * 8 + bit, i / C_bytesPerRow, ink);

    return image;
}
