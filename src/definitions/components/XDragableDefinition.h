#pragma once

#include <definitions/devices/XManufacturerDefinition.h>

//==============================================================================
/** A definition shown in a palette and dragged into a design: image, drag cursor,
    drag type (which containers accept it), display order (palette sort) and the
    per-container instance limit. These fields are read but never written; a
    clone copies them. */
class XDragableDefinition : public XManufacturerDefinition
{
public:
    XDragableDefinition() = default;
    ~XDragableDefinition() override = default;

    /** Base fields, then "IMAGE", "DRAG_CUR", "DRAG_TYPE", "DISPLAY_ORDER",
        "LIMITED_OBJ", "TOTAL_LIMIT". */
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    /** Base fields; the six of this class when target is an XDragableDefinition. */
    void XcloneObject (XObjectDefinition* target) override;

    //==============================================================================
    const juce::String& XgetImage() const noexcept               { return image; }
    const juce::String& XgetDragCursor() const noexcept          { return dragCursor; }
    const juce::String& XgetDragType() const noexcept            { return dragType; }
    int XgetDisplayOrder() const noexcept                        { return displayOrder; }
    bool XisLimitedObject() const noexcept                       { return limitedObject; }
    int XgetTotalLimit() const noexcept                          { return totalLimit; }

    void XsetImage (const juce::String& text)                    { image = text; }
    void XsetDragCursor (const juce::String& text)               { dragCursor = text; }
    void XsetDragType (const juce::String& text)                 { dragType = text; }
    void XsetDisplayOrder (int order) noexcept                   { displayOrder = order; }
    void XsetLimitedObject (bool limited) noexcept               { limitedObject = limited; }
    void XsetTotalLimit (int limit) noexcept                     { totalLimit = limit; }

    static const juce::String C_imageTag;          ///< "IMAGE"
    static const juce::String C_dragCursorTag;     ///< "DRAG_CUR"
    static const juce::String C_dragTypeTag;       ///< "DRAG_TYPE"
    static const juce::String C_displayOrderTag;   ///< "DISPLAY_ORDER"
    static const juce::String C_limitedObjectTag;  ///< "LIMITED_OBJ"
    static const juce::String C_totalLimitTag;     ///< "TOTAL_LIMIT"

protected:
    juce::String image;
    juce::String dragCursor;
    juce::String dragType;
    int displayOrder = 0;
    bool limitedObject = false;
    int totalLimit = 0;
};
