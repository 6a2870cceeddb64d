#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    Decodes pictures that come from outside (the preview images of downloaded
    design templates) with the system's PNG and JPEG libraries, through their
    own error handling.

    The framework's decoders cannot be given such bytes: with the system
    libraries, their PNG error handler returns where libpng requires it not to
    and a damaged file then crashes inside libpng, their JPEG error handler
    returns into libjpeg the same way, and their GIF decoder indexes before its
    own buffer on every image. Here a damaged, cut-off or foreign file simply
    gives a null image.

    Stateless; any thread.
*/
class XImageReader
{
public:
    XImageReader() = delete;

    /** The picture that size bytes at data hold, as a PNG or a JPEG file; a
        null image for any other bytes, for a file that does not decode whole,
        and for a picture with a side longer than maximumSide pixels (which
        would take more memory than any preview may). */
    static juce::Image XreadImage (const void* data, size_t size, int maximumSide = C_maximumSide);

    /** The longest side a picture may have by default. */
    static constexpr int C_maximumSide = 4096;
};
