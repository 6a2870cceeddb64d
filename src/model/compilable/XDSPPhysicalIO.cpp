#include "XDSPPhysicalIO.h"

#include <export/XDxfDocWriter.h>

bool XDSPPhysicalIO::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* position,
                                         juce::Point<int>* extent, unsigned int& handle, unsigned int colour)
{
    XIO::XprintDXFAttribute (stream, position, extent, handle, colour);

    if (stream == nullptr || position == nullptr)
        return true;

    const auto symbolColour = ioConnected ? C_linkedColour : C_unlinkedColour;
    const auto at = *position;
    const bool output = ioInOut == XIO_OUTPUT;
    const bool input = ioInOut == XIO_INPUT;

    switch (ioPointType)
    {
        case XIOTYPE_PHYSICAL_AUDIO:
            XDxfDocWriter::XwriteFillRectangle (stream, handle, at, 13, 6, 0, symbolColour);
            break;

        case XIOTYPE_PHYSICAL_LOGIC:
            if (output || input)
                XDxfDocWriter::XwriteFillTriangle (stream, handle, at, 13, 6, output, symbolColour);
            break;

        case XIOTYPE_PHYSICAL_CONTROL:
            if (output)
            {
                XDxfDocWriter::XwriteFillTriangle (stream, handle, at, 4, 6, true, symbolColour);
                XDxfDocWriter::XwriteFillRectangle (stream, handle, at.translated (4, 0), 9, 6, 0, symbolColour);
            }
            else if (input)
            {
                XDxfDocWriter::XwriteFillRectangle (stream, handle, at, 9, 6, 0, symbolColour);
                XDxfDocWriter::XwriteFillTriangle (stream, handle, at.translated (9, 0), 4, 6, false, symbolColour);
            }
            break;

        default:
            break;
    }

    return true;
}
