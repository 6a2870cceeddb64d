#pragma once

#include "XSizableComponent.h"

//==============================================================================
/**
    A sizable component with a name the user sees, unique within its container:
    the base of connectivity components, named containers, the project's
    schedule and third-party-control entries and the physical devices.

    The container keeps names unique through its name set, which ignores letter
    case; a rename goes through XreplaceName so the set stays in step. The
    name is saved as NAME (escaped, when not empty), heads the box in a DXF
    drawing and names the bill-of-materials row.

    Message thread only.
*/
class XNamedComponent : public XSizableComponent
{
public:
    XNamedComponent() = default;
    ~XNamedComponent() override = default;

    //==============================================================================
    /** "Name", then the sizable initialisation. */
    void XobjectInitialize() override;

    /** The sizable part, then the name when target is named (logged at ERROR
        otherwise). A pasted copy gets its unique name when its container adds it. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The sizable attributes, then NAME (empty when absent); true. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The sizable entries, then 1 (the name), read-only on the same rule. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The sizable edits, then the name (1): the same text is ignored; an
        empty name or one the container refuses is refused with a warning box;
        a rename marks the component modified. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    /** The sizable box, then the name bar: a filled bar in the fill colour
        with the name in the text colour (not for a container that draws its
        children). True. */
    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    /** Refers the row to the name, then numbers and files it as XComponent
        does. A null row is logged; added is left alone. */
    void XfillBOMList (XBOMData* bom, bool addToList, bool& added, juce::Array<XBOMData*>& list,
                       bool newItem, int& itemCounter, int& subCounter) override;

    /** The sizable lines, then the name as the object's label (line feeds
        become blanks). */
    bool XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                            XWebControlHash& map, int& pageIndex, int& objectIndex) override;

    //==============================================================================
    /** Sets the name without asking the container or marking the component. */
    void XsetName (const juce::String& name)     { compName = name; }

    /** Renames within the owner's name set: true when the component is now
        called name. Refused and logged when the owner is not a container, the
        set already holds name, or the set lacks the current name; a refusal
        leaves the set as it was. Does not mark the component modified. */
    bool XreplaceName (const juce::String& name);

    //==============================================================================
    juce::String compName;                          ///< NAME

    static const juce::String C_compNameTag;        ///< " NAME=\""
    static const juce::String C_initialName;        ///< "Name"

    static constexpr int C_nameBarHeight = 15;

private:
    JUCE_DECLARE_NON_COPYABLE (XNamedComponent)
};
