#include "XSystemDrawing.h"

#include <definitions/library/BinaryData.h>

XDxfDocWriter::ImageInfo& XSystemDrawing::XregisterImage (const juce::String& name, unsigned int& handle)
{
    auto& image = *XDxfDocWriter::C_SingletonDXF.XaddImage (name, handle);

    if (image.pixelWidth <= 0 && name.isNotEmpty())
    {
        int size = 0;

        if (const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size); data != nullptr)
        {
            // Only the header is needed, but the decoder is the one place that
            // knows every format the store may hold.
            const auto picture = juce::ImageFileFormat::loadFrom (data, (size_t) size);
            image.pixelWidth = picture.getWidth();
            image.pixelHeight = picture.getHeight();
        }
    }

    return image;
}

void XSystemDrawing::XwriteImage (juce::OutputStream* stream, unsigned int& handle, const juce::String& name,
                                  juce::Point<int> topLeft, int width)
{
    auto& image = XregisterImage (name, handle);
    XDxfDocWriter::XwriteImage (stream, handle, topLeft, width, image);
}
