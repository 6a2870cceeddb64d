#pragma once

#include "XDragableComponent.h"

//==============================================================================
/**
    The base of the drawing objects placed on control panels, system sheets
    and schematics (ellipse, image, label, line, page buttons, rectangle, web
    browser): passive graphics with geometry, colours and a few fields of their
    own, no points, no binding and no network traffic.

    It writes the whole "COMPONENT" element of every drawing object; the kinds
    (src/model/drawing) add their attributes, rows and DXF entities. The
    component box of XSizableComponent is left out for drawing objects: those
    that appear in a DXF drawing draw themselves.

    Message thread only.
*/
class XDrawingComponent : public XDragableComponent
{
public:
    XDrawingComponent() = default;
    ~XDrawingComponent() override = default;

    /** A line feed and "<COMPONENT", the attributes and ">", a container's
        children (no drawing object is one), then a line feed and the end
        tag. False at the first failed write, which ends the element there. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    //==============================================================================
    static const juce::String C_elementName;     ///< "COMPONENT"

    /** Paste targets of the shapes and the label: everywhere but project
        presets, mini and CAN pages and wall-controller pages. */
    static constexpr juce::uint32 C_shapePasteTargets = 0x1db;

    /** Paste targets of images, page buttons and web browsers: the project
        and the touch, computer, web, Lua and main-family pages. */
    static constexpr juce::uint32 C_panelPasteTargets = 0xd9;

    /** The largest coordinate or size a drawing object is drawn with. */
    static constexpr juce::int64 C_dxfCoordinateLimit = 1 << 28;

protected:
    /** The expandable initialisation (the base defaults), then the kind's
        default size and exactly its paste targets. Kinds set their own
        fields first. */
    void xinitializeDrawing (int width, int height, juce::uint32 pasteTargets);

    /** The top-left corner in a DXF drawing whose container stands at origin:
        the drawing's y axis points up, the sheet's down. */
    juce::Point<int> xgetDxfTopLeft (const juce::Point<int>& origin) const noexcept
    {
        return { origin.x + compX, origin.y - compY };
    }

    /** Whether the box, placed at origin, lies inside the range a DXF
        drawing's integer coordinates can hold with room for the writers'
        sums. A file can give any geometry; an object outside is logged and
        not drawn. */
    bool xisInDxfRange (const juce::Point<int>& origin) const;

    /** The read-only flag of every own property row: editable only while the
        editor edits with drag and drop and the object is editable. */
    bool xisReadOnlyRow (bool editing, bool dragAndDrop) const noexcept
    {
        return ! (editing && dragAndDrop) || nonEditable;
    }

private:
    JUCE_DECLARE_NON_COPYABLE (XDrawingComponent)
};
