#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    What the DXF writer needs of a drawing page: its size and its own print
    method. The document containers of the model implement it, so the writer
    never sees the model.
*/
class XDxfDrawing
{
public:
    virtual ~XDxfDrawing() = default;

    /** The drawing's width and height in drawing units. */
    virtual juce::Point<int> XgetDxfDrawingSize() const = 0;

    /** Writes the drawing's frame, title block and objects as entities, the
        frame's lower-left corner at *origin; moves origin->y up by the
        drawing's height. Takes every handle from handle. False when a part
        of it failed. Message thread, during XDxfDocWriter::XsaveDXF. */
    virtual bool XprintDXF (juce::OutputStream* stream, juce::Point<int>* origin,
                            juce::Point<int>* extent, unsigned int& handle) = 0;
};
