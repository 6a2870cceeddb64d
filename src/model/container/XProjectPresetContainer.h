#pragma once

#include "XNamedContainer.h"

class XProjectPreset;

//==============================================================================
/** Told when a preset was added to or removed from the project. Message thread. */
class XProjectPresetContainerListener
{
public:
    virtual ~XProjectPresetContainerListener() = default;

    /** sender is the preset container. */
    virtual void XpresetModified (XBaseObject* sender) = 0;
};

//==============================================================================
/**
    The project's presets: XProjectPreset children with numbers 0 to 199 and
    unique names, the choices offered wherever a preset is picked, and the
    presets last recalled online and offline. Not undoable.

    Preset numbers 200 and 1000 are no presets: they stand for the values last
    set before power-off. A preset numbered above 199 (200 added through
    XaddProjectPresetData, or any from a file) is a child without an entry in
    the name table.

    Saved inside the project as PROJECT_PRESET_LIST with LAST_ONLINE and
    LAST_OFFLINE (always written; 200 when absent on reading) and one
    PROJECT_PRESET per preset.

    Message thread only.
*/
class XProjectPresetContainer : public XNamedContainer
{
public:
    /** Only XProjectPreset children. */
    bool XacceptsChild (XBaseObject* child) const override;

    XProjectPresetContainer();
    ~XProjectPresetContainer() override = default;

    using XBaseContainer::XremoveChild;

    /** The named initialisation, then position and size 0 and the drawing
        area 0 by 0: the list is never drawn. */
    void XobjectInitialize() override;

    /** Bit 2 of the paste mask. */
    bool XallowComponentPaste (unsigned int pasteKind) override;

    /** The core's addition, modified, then the preset's name-table entry
        (logged and left out for a number above 199 or an empty name). */
    void XaddChild (XBaseObject* child) override;

    /** The entry of a preset cleared, the core's removal, modified. */
    void XremoveChild (XBaseObject* child) override;

    /** The attributes, the presets, then the choices rebuilt. */
    bool XloadXML (juce::XmlElement* element) override;

    /** The named attributes, LAST_ONLINE and LAST_OFFLINE (absent: 200). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** "\n<PROJECT_PRESET_LIST", the attributes, the presets, the end tag. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    //==============================================================================
    /** "Last Power Off Value" for 200 and 1000; else the name of the first
        preset of that number, or "Invalid Preset" (logged). Current language. */
    juce::String XgetPresetName (uint16_t id) const;

    /** Adds a preset: refused, logged, for a number above 200, an empty name
        or a number or name (exact) in use. Rebuilds the choices and tells the
        listeners, last first. */
    bool XaddProjectPresetData (uint16_t id, const juce::String& name, bool noMute);

    /** Gives the first preset of number id the name: refused (false) when
        there is none or the name is empty. The choices are rebuilt and the
        listeners told, also when the name did not change. */
    bool XmodifyProjectPresetName (uint16_t id, const juce::String& name);

    /** Removes (and deletes) the first preset of number id; false, logged,
        when there is none. */
    bool XremoveProjectPresetData (uint16_t id);

    /** The first preset of that number, or null. */
    XProjectPreset* XgetProjectPreset (uint16_t id) const;

    /** The name-table entry of a number 0 to 199, or null. */
    const juce::String* XgetPresetNameEntry (uint16_t id) const noexcept;

    /** "Last Power Off Value" with value 201, then each preset in child order
        with its number plus 1. */
    void xregeneratePresetOptionNameIDList();
    void xnotifyPresetListeners();

    void XaddPresetListener (XProjectPresetContainerListener* listener);
    void XremovePresetListener (XProjectPresetContainerListener* listener);

    //==============================================================================
    static constexpr int C_numPresetEntries = 200;
    static constexpr uint16_t C_maximumPresetID = 200;
    static constexpr uint16_t C_noPresetID = 1000;
    static constexpr uint16_t C_powerOffPresetID = 200;
    static constexpr int C_powerOffOptionValue = 201;
    static constexpr KavrelObjectID C_objectID = 78100;

    uint16_t lastOnlinePreset = C_noPresetID;       ///< LAST_ONLINE
    uint16_t lastOfflinePreset = C_noPresetID;      ///< LAST_OFFLINE
    uint16_t currentPreset = C_noPresetID;          ///< the preset the design shows now; 1000: none. Not saved
    juce::StringArray optionNames;                  ///< the choices shown
    juce::Array<int> optionValues;                  ///< parallel to optionNames
    juce::Array<XProjectPresetContainerListener*> presetListeners;   ///< not owned

    static const juce::String C_allowedXMLNode[1];      ///< "PROJECT_PRESET"
    static const juce::String C_elementName;            ///< "PROJECT_PRESET_LIST"
    static const juce::String C_lastOnlineTag;          ///< " LAST_ONLINE=\""
    static const juce::String C_lastOfflineTag;         ///< " LAST_OFFLINE=\""

private:
    const juce::String* presetNames[C_numPresetEntries] {};

    JUCE_DECLARE_NON_COPYABLE (XProjectPresetContainer)
};
