#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

class XDrawingPicture;

//==============================================================================
/**
    How the picture views (image elements, image page buttons) turn a model's
    picture into something to paint.

    The project carries each picture's file bytes; a view decodes those. A
    file is read only when the user has just named it in the property sheet
    (the model's reload flag), never because a project file names it: a
    project opened elsewhere must not pull local files into itself. Without
    bytes the picture comes from the embedded resource named after the image
    name, else the blank placeholder.

    Message thread only.
*/
struct XGUIDrawingPicture
{
    /** Decodes picture file bytes (PNG or JPEG) with XImageReader, after a
        look at the header: an unknown format, a picture of more than
        C_maximumPixels, or bytes that do not decode give an invalid image
        and a logged error. GIF pictures are refused: the framework's GIF
        decoder reads outside its buffer. */
    static juce::Image Xdecode (const void* data, size_t size);

    /** The embedded resource of that name, decoded; invalid when missing. */
    static juce::Image XdecodeResource (const juce::String& resourceName);

    /** Brings picture's bytes up to date and decodes them into image. With
        no bytes or a pending reload, new bytes are fetched: a pending reload
        reads the named file (at most 2,097,152 bytes, and only one that
        decodes; a relative name from the working directory, then from the
        data folder), else the resource named after the image name is copied
        in. A found source lowers the reload flag; with none, the placeholder
        "BlankImage_png" is shown and the model is left as it was (image keeps
        its old picture when even the placeholder is missing).

        decodedFrom is the caller's note of the bytes image was decoded from:
        the model replaces its bytes rather than changing them, so the same
        block is never decoded twice. */
    static void Xrefresh (XDrawingPicture& picture, juce::Image& image,
                          std::shared_ptr<const juce::MemoryBlock>& decodedFrom);

    /** Reads file into bytes when it is a file of at most 2,097,152 bytes
        holding a picture Xdecode accepts. */
    static bool XreadPictureFile (const juce::File& file, juce::MemoryBlock& bytes);

    /** The most pixels a decoded picture may have (4096 x 4096). */
    static constexpr juce::int64 C_maximumPixels = 16777216;

    /** The placeholder's resource name. */
    static const char* const C_blankImageName;
};
