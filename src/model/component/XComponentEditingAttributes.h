#pragma once

#include <base/core/XBaseObject.h>

//==============================================================================
/**
    Where and how large an object's editing window was, and the scale it
    showed its content at: kept by a module or container and saved as its
    child element EDIT_ATTR, so the window opens again as the user left it.

    @code
    <EDIT_ATTR DEF_ID="231000" X="120" Y="80" WIDTH="400" HEIGHT="327" SCALE="0.75">
    </EDIT_ATTR>
    @endcode

    Not a component: never placed, cloned only as an XBaseObject (the window
    fields stay the target's). Each attribute is written only when it carries
    something: a coordinate or size above 0, a scale below 1.0.

    Message thread only.
*/
class XComponentEditingAttributes : public XBaseObject
{
public:
    XComponentEditingAttributes() = default;
    ~XComponentEditingAttributes() override = default;

    /** Reads X, Y, WIDTH and HEIGHT (C integers, 0 when absent) and SCALE (1.0
        when absent). A scale not above 0 would show nothing: it reads as 1.0
        and is logged at WARNING. DEF_ID is the factory's. True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The whole element: a line feed, "<EDIT_ATTR", the attributes, ">", a
        line feed and "</EDIT_ATTR>". False when a write failed; nothing is
        written after it. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** DEF_ID, then each field under its condition; false at the first failed
        write. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    //==============================================================================
    /** Registers this class and XContainerEditingAttributes with the object
        factory. Message thread, at start-up. */
    static void XregisterClasses();

    //==============================================================================
    int editorX = 0;            ///< left edge of the window
    int editorY = 0;            ///< top edge
    int editorWidth = 0;
    int editorHeight = 0;
    double editorScale = 1.0;   ///< 1.0 is full size

    static const juce::String C_elementName;     ///< "EDIT_ATTR"
    static const juce::String C_editorXTag;      ///< " X=\""
    static const juce::String C_editorXYTag;     ///< " Y=\""
    static const juce::String C_editorWidthTag;  ///< " WIDTH=\""
    static const juce::String C_editorHeightTag; ///< " HEIGHT=\""
    static const juce::String C_editorScaleTag;  ///< " SCALE=\""

    static constexpr KavrelObjectID C_objectID = 231000;

private:
    JUCE_DECLARE_NON_COPYABLE (XComponentEditingAttributes)
};

//==============================================================================
/** The editing window of a container: read and written exactly as a
    component's, after the container's children. Made with its own kind id,
    whoever makes it: a window's first save writes what a reopened project
    writes. */
class XContainerEditingAttributes : public XComponentEditingAttributes
{
public:
    XContainerEditingAttributes()  { objectID = C_objectID; }
    ~XContainerEditingAttributes() override = default;

    static constexpr KavrelObjectID C_objectID = 231001;
};
