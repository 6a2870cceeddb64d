#pragma once

#include <model/component/XDrawingComponent.h>

//==============================================================================
/**
    What the closed shapes (ellipse and rectangle) share: an outline in the
    border colour and, when fillArea is set, a fill in the object colour.

    Attributes after the base: LINE_THICKNESS always, FILL_AREA "TRUE" only
    when filled. Rows 71 "Line Thickness" and 72 "Fill Area". Each shape gives
    its class name, its size when new and its DXF entities.

    Message thread only.
*/
class XDrawingShapeComponent : public XDrawingComponent
{
public:
    ~XDrawingShapeComponent() override = default;

    void XobjectInitialize() override;

    /** The expandable part, then lineThickness and fillArea when target is a
        shape of the same class (logged at ERROR, with the class name, otherwise). */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The base attributes, then LINE_THICKNESS (absent: 1, read as atoi
        does) and FILL_AREA (true only for "TRUE"). Never fails. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** Takes 71 and 72; every edit taken marks the owners modified, even one
        that stores the value already held. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    //==============================================================================
    int lineThickness = 1;      ///< outline thickness of the views and web export; not used in DXF
    bool fillArea = false;      ///< the inside is filled with the object colour

    static const juce::String C_shapeLineThicknessTag;  ///< " LINE_THICKNESS=\""
    static const juce::String C_shapeFillTag;           ///< " FILL_AREA=\""

protected:
    /** @param className    the name the clone's error line starts with
        @param newWidth     size of a new shape, pixels
        @param newHeight    likewise */
    XDrawingShapeComponent (const char* className, int newWidth, int newHeight) noexcept
        : shapeClassName (className), defaultWidth (newWidth), defaultHeight (newHeight) {}

private:
    const char* const shapeClassName;
    const int defaultWidth, defaultHeight;

    JUCE_DECLARE_NON_COPYABLE (XDrawingShapeComponent)
};
