// The picture bytes a project file carries for image elements, image page
// buttons and image control buttons, decoded by the page views, and the label bitmap of a
// wall-controller item, drawn by its view whatever its stored length.

#include "XFuzzTarget.h"

#include <gui/controls/XGUIControlButtonComponent.h>
#include <gui/controls/XGUIDravoLabelBitmap.h>
#include <gui/drawing/XGUIDrawingPicture.h>

KAVREL_FUZZ_TARGET (DrawingPictureBytes)
{
    XFuzzScope scope;

    const auto picture = XGUIDrawingPicture::Xdecode (data, size);

    if (picture.isValid())
    {
        XfuzzCheck ((juce::int64) picture.getWidth() * picture.getHeight() <= XGUIDrawingPicture::C_maximumPixels,
                    "a picture above the pixel limit was decoded");
        picture.getPixelAt (picture.getWidth() - 1, picture.getHeight() - 1);

        // A small enough picture becomes a label bitmap of exactly 384 bytes.
        const auto bits = XGUIDravoLabelBitmap::XfromPicture (picture);
        XfuzzCheck (bits.isEmpty() || bits.getSize() == (size_t) XGUIDravoLabelBitmap::C_size, "a label bitmap of the wrong size");
    }

    // Whatever the bytes, a button falls back to its blank picture.
    const auto buttonPicture = XGUIControlButtonComponent::XdecodeButtonPicture (juce::MemoryBlock (data, size), {});
    XfuzzCheck (buttonPicture.isValid(), "a button has no picture");

    const auto preview = XGUIDravoLabelBitmap::XtoImage (juce::MemoryBlock (data, size), juce::Colours::black);
    XfuzzCheck (preview.getWidth() == XGUIDravoLabelBitmap::C_width && preview.getHeight() == XGUIDravoLabelBitmap::C_height,
                "the label preview has the wrong size");
    return 0;
}
