#pragma once

#include "XComponent.h"
#include "XDxfModuleStyle.h"
#include "XWebExport.h"

//==============================================================================
/**
    A component drawn as a box: its rectangle on the page, three colour names
    and a font size. The base of named, expandable and draggable components and
    through them of modules, devices, containers, widgets and drawing objects.

    Attributes after those of XComponent: X, Y, WIDTH, HEIGHT (when not 0),
    COMP_COLOR, BORDER_COLOR, TEXT_COLOR (when not empty, escaped), F_SIZE (when
    not 15) and, for a component that is also a container, CONTAINER_WIDTH and
    CONTAINER_HEIGHT always. A container component also loads and saves its
    children here and draws them in a DXF drawing.

    Geometry edits from the property sheet snap to 10 units and keep the box
    inside its container component; without one they are refused.

    Colour names are texts such as "black" or "darkslategrey"; "DEFAULT" entered
    in the property sheet stands for the field's own default.

    Message thread only.
*/
class XSizableComponent : public XComponent
{
public:
    XSizableComponent() = default;
    ~XSizableComponent() override = default;

    //==============================================================================
    /** The box at (0, 0), black on dark slate grey with white text, font size
        15, paste mask 0; then XComponent's initialisation. A width or height
        that the subclass's constructor set (a device block's 250 x 120) is
        kept; one still 0 from construction becomes 10. */
    void XobjectInitialize() override;

    /** XComponent's part, then the nine fields of this class when target is
        sizable (logged at ERROR otherwise). */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The attributes, then for a container its children; undo recording of an
        undoable container is suspended meanwhile. */
    bool XloadXML (juce::XmlElement* element) override;

    /** XComponent's attributes, this class's (absent WIDTH and HEIGHT read 0,
        not 10) and a container's size; true. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The attributes and ">", then for a container its children and editing
        attributes; false at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** XComponent's entries, then 3 x, 4 y, 5 width, 6 height, 9 text colour,
        8 border colour, 7 fill colour and 22 font size, read-only unless the
        editor is editing with drag and drop and the component is editable. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** XComponent's edits, then geometry (3 to 6), colours (7 to 9) and font
        size (22); true when taken, and the component is marked modified. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    /** The box, then for a container that draws its children, the children. */
    bool XprintDXF (juce::OutputStream* stream, juce::Point<int>* origin,
                    juce::Point<int>* extent, unsigned int& handle) override;

    /** The box of this component at *origin (drawing y grows upwards): grey
        for plain components and containers, by kind for DSP modules and
        cards, nothing for drawing objects and containers that draw their
        children. True. */
    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    /** Sends a change message of this component; the owner is not told. */
    void XtriggerSizableComponentDataModelUpdatedCallback() override;

    /** The owner as a component, or null. */
    XComponent* XgetContainerComponent() override;

    //==============================================================================
    /** @name Web control-panel export */
    /** @{ */
    /** Writes the position, size, font and colour lines of the object's
        object-list entry; nothing to the HTML page. False (logged, nothing
        written) when a stream or the object definition is missing. */
    virtual bool XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                                    XWebControlHash& map, int& pageIndex, int& objectIndex);
    /** Writes nothing; the controls write their parameter lines. True. */
    virtual bool XgenerateWebConfigFiles (juce::OutputStream* stream, XWebControlHash& map);
    /** @} */

    /** How the component's DXF box is coloured and labelled when it is a DSP
        module or a physical IO card; the module classes answer for themselves,
        every other component is not a module. */
    virtual XDxfModuleStyle XgetDxfModuleStyle() const     { return {}; }

    //==============================================================================
    /** Copies the three colour names (for the views). */
    void XgetComponentColourName (juce::String& fill, juce::String& border, juce::String& text) const;

    //==============================================================================
    int compX = 0;
    int compY = 0;
    int compWidth = 0;
    int compHeight = 0;
    juce::String compColourName;          ///< fill, COMP_COLOR
    juce::String compTextColourName;      ///< TEXT_COLOR
    juce::String compBorderColourName;    ///< BORDER_COLOR
    int compFontSize = 0;                 ///< F_SIZE
    juce::uint32 allowedPasteTargets = 0; ///< one bit per container kind that takes a paste

    static const juce::String C_compXTag;            ///< " X=\""
    static const juce::String C_compYTag;            ///< " Y=\""
    static const juce::String C_compWidthTag;        ///< " WIDTH=\""
    static const juce::String C_compHeightTag;       ///< " HEIGHT=\""
    static const juce::String C_compColorTag;        ///< " COMP_COLOR=\""
    static const juce::String C_compBorderColorTag;  ///< " BORDER_COLOR=\""
    static const juce::String C_compTextColorTag;    ///< " TEXT_COLOR=\""
    static const juce::String C_compFontSizeTag;     ///< " F_SIZE=\""

    static constexpr int C_defaultFontSize = 15;
    static constexpr int C_minimumSize = 10;
    static constexpr int C_maximumSize = 3000;

private:
    bool xupdateGeometry (KavrelPropertyID id, int value);

    JUCE_DECLARE_NON_COPYABLE (XSizableComponent)
};
