#pragma once

#include <model/component/XDrawingComponent.h>

//==============================================================================
/**
    A square-cornered box outlined in the border colour and, when fillArea is
    set, filled with the object colour.

    Object ids 70011 (sheets and schematics) and 112102 (panels); 60 x 60 when
    new. Attributes after the base: LINE_THICKNESS always, FILL_AREA "TRUE"
    only when filled. Rows 71 "Line Thickness" and 72 "Fill Area". In a DXF
    drawing: the fill (when set), then the outline.

    Message thread only.
*/
class XDrawingRectangleComponent : public XDrawingComponent
{
public:
    XDrawingRectangleComponent() = default;
    ~XDrawingRectangleComponent() override = default;

    void XobjectInitialize() override;

    /** The expandable part, then lineThickness and fillArea when target is a
        rectangle (logged at ERROR otherwise). */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The base attributes, then LINE_THICKNESS (absent: 1, read as atoi
        does) and FILL_AREA (true only for "TRUE"). Never fails. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** Takes 71 and 72; every edit taken marks the owners modified, even one
        that stores the value already held. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    //==============================================================================
    int lineThickness = 1;      ///< outline thickness of the views and web export; not used in DXF
    bool fillArea = false;      ///< the inside is filled with the object colour

    static const juce::String C_rectLineThicknessTag;   ///< " LINE_THICKNESS=\""
    static const juce::String C_rectFillTag;            ///< " FILL_AREA=\""

private:
    JUCE_DECLARE_NON_COPYABLE (XDrawingRectangleComponent)
};
