#pragma once

#include <export/XDxfDocWriter.h>

//==============================================================================
/**
    The pictures the system view puts in a DXF drawing: port marks and
    accessory images, all embedded resources.
*/
struct XSystemDrawing
{
    /** The drawing's record of the embedded picture called name, registered
        on first use (its definition handle from handle) with its pixel size
        read from the store; a name the store does not have keeps size 0, and
        the writer then draws it square. Message thread, during an export. */
    static XDxfDocWriter::ImageInfo& XregisterImage (const juce::String& name, unsigned int& handle);

    /** Registers the picture and writes it at topLeft, width units wide. */
    static void XwriteImage (juce::OutputStream* stream, unsigned int& handle, const juce::String& name,
                             juce::Point<int> topLeft, int width);

    XSystemDrawing() = delete;
};
