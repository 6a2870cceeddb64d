#pragma once

#include <base/core/KavrelTypes.h>

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The catalogue entry of one kind of object (a DSP module, a control, a device
    model, a parameter...): its identity and its place in the palettes.

    A library creates a definition with the default constructor, calls XloadXML
    once with the DEFINITION element and keeps it only when the result is not 0.
    Definitions then belong to their library until shut-down and are read without
    locks; only user-made kinds (generic protocols, Lua drivers and the devices
    they drive) are changed later, on the message thread.

    Persistence shape of every subclass:
    - XloadXML calls the base's XloadXML first; a 0 result is returned at once
      and none of the subclass's own attributes are read.
    - XupdateXML writes the base's attributes first (the caller has already
      written "\n<" and the tag); false at the first failed write.
    - XcloneObject copies the base's fields first, then its own when the target
      is of the same class (dynamic_cast), so a clone saves what the original saves.

    Writers take a juce::OutputStream so that file streams and test streams both fit.
*/
class XObjectDefinition
{
public:
    XObjectDefinition() = default;
    virtual ~XObjectDefinition() = default;

    XObjectDefinition (const XObjectDefinition&) = delete;
    XObjectDefinition& operator= (const XObjectDefinition&) = delete;

    //==============================================================================
    /** Reads "ID", then, when the id is usable, "HIDDEN", "NAME", "DESC", "CAT1",
        "CAT2". Returns the id; 0 means not usable (null element, or id 0 on a
        definition whose id is not optional; both logged at ERROR). An id-optional
        definition reads its fields even when the id is 0 and then returns 0. */
    virtual juce::uint32 XloadXML (juce::XmlElement* element);

    /** Writes " ID", " NAME", " DESC", " CAT1", " CAT2" in this order, each value
        escaped, the id in unsigned decimal. Flags are never written. */
    virtual bool XupdateXML (juce::OutputStream* stream);

    /** Copies id, name, description, id-optional, hidden and both categories into
        target (null: nothing). The removed flag stays with the original. */
    virtual void XcloneObject (XObjectDefinition* target);

    /** Prepares a freshly made user-defined kind: "Custom Defined" / "Others", visible. */
    virtual void XinitDefinitionForLuaDriver();

    /** Prepares a user-defined kind for saving; nothing at this level. */
    virtual void XupdateDefinitionForLuaDriverSave();

    //==============================================================================
    juce::uint32 XgetDefinitionID() const noexcept               { return definitionID; }
    const juce::String& XgetName() const noexcept                { return name; }
    const juce::String& XgetDescription() const noexcept         { return description; }
    bool XisIDOptional() const noexcept                          { return idOptional; }
    bool XisRemoved() const noexcept                             { return removed; }
    bool XisHidden() const noexcept                              { return hidden; }
    const juce::String& XgetCategory1() const noexcept           { return category1; }
    const juce::String& XgetCategory2() const noexcept           { return category2; }

    /** Setters for the editors of user-made kinds (message thread). Changing the
        id or name of a definition held by a library does not re-index it: take it
        out with xremoveDefinition first. */
    void XsetDefinitionID (juce::uint32 id) noexcept             { definitionID = id; }
    void XsetName (const juce::String& newName)                  { name = newName; }
    void XsetDescription (const juce::String& text)              { description = text; }
    void XsetIDOptional (bool optional) noexcept                 { idOptional = optional; }
    void XsetRemoved (bool isRemoved) noexcept                   { removed = isRemoved; }
    void XsetHidden (bool isHidden) noexcept                     { hidden = isHidden; }
    void XsetCategory1 (const juce::String& text)                { category1 = text; }
    void XsetCategory2 (const juce::String& text)                { category2 = text; }

    //==============================================================================
    static const juce::String C_idTag;          ///< "ID"
    static const juce::String C_nameTag;        ///< "NAME"
    static const juce::String C_descTag;        ///< "DESC"
    static const juce::String C_hiddenTag;      ///< "HIDDEN"
    static const juce::String C_cat1Tag;        ///< "CAT1"
    static const juce::String C_cat2Tag;        ///< "CAT2"
    static const juce::String C_customDefinedCategory;   ///< "Custom Defined"
    static const juce::String C_othersCategory;          ///< "Others"

protected:
    juce::uint32 definitionID = 0;
    juce::String name;
    juce::String description;
    bool idOptional = false;
    bool removed = false;
    bool hidden = false;
    juce::String category1;
    juce::String category2;
};
