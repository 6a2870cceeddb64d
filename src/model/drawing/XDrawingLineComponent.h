#pragma once

#include <model/component/XDrawingComponent.h>

//==============================================================================
/**
    A straight line across its box, in the border colour: horizontal through
    the middle (types 1 to 4), vertical through the middle (5 to 8), rising
    from the bottom-left corner (9 to 12) or falling from the top-left corner
    (13 to 16); within each group no arrow, one head, the other head, heads
    at both ends. The single head of 2, 10 and 14 is at the right-hand end,
    that of 3, 11 and 15 at the left-hand end, and the type names say so.

    Object ids 70016 (sheets and schematics) and 112103 (panels); 60 x 20 when
    new. Attributes after the base: LINE_THICKNESS and LINE_TYPE, always. Rows
    71 "Line Thickness" and 89 "Line Type" (with the sixteen type names).

    In a DXF drawing only horizontal lines carry their arrow heads, 15 units
    long and thickness + 10 high; any type outside 1 to 16 draws a line of no
    length at (0, 0).

    Message thread only.
*/
class XDrawingLineComponent : public XDrawingComponent
{
public:
    XDrawingLineComponent() = default;
    /** The object's object-list entry, then its HTML fragment. */
    bool XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                            XWebControlHash& map, int& pageIndex, int& objectIndex) override;
    ~XDrawingLineComponent() override = default;

    void XobjectInitialize() override;

    /** The expandable part, then lineType and lineThickness when target is a
        line (logged at ERROR otherwise). */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The base attributes, then LINE_THICKNESS and LINE_TYPE (each absent:
        1, read as atoi does). Never fails. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** Takes 71 and 89, marking the owners modified. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    //==============================================================================
    int lineType = 1;           ///< 1 to 16, see the class comment
    int lineThickness = 1;      ///< in DXF only the size of the arrow heads

    static const juce::String C_lineThicknessTag;   ///< " LINE_THICKNESS=\""
    static const juce::String C_lineTypeTag;        ///< " LINE_TYPE=\""

    /** The names the property sheet shows for types 1 to 16, in order. */
    static const juce::StringArray C_lineTypeNames;

    static constexpr int C_arrowLength = 15;

private:
    JUCE_DECLARE_NON_COPYABLE (XDrawingLineComponent)
};
