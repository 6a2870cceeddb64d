#pragma once

#include <base/core/XBaseObject.h>

#include <juce_events/juce_events.h>

//==============================================================================
/**
    The project: the root container of a design, its devices, presets and
    control schematic.

    This build holds only the project's own fields; the devices, presets and
    schematics arrive with the containers that hold them. So a project is
    written as the common header and an empty PROJECT element carrying its
    name, company, type, id, author, description, note, password key and
    power-on preset, and a file whose PROJECT element holds any child is
    refused on loading rather than opened with parts silently dropped. The
    documents of the project draw its company, address and author in their
    title blocks.

    Message thread only. The modified flag's change message goes out through
    the juce::ChangeBroadcaster base.
*/
class XProjectContainer : public XBaseObject,
                          public juce::ChangeBroadcaster
{
public:
    XProjectContainer() = default;
    ~XProjectContainer() override = default;

    //==============================================================================
    /** Sets the project ID to the current time in milliseconds since 1970, as
        decimal text. */
    void XreGenerateProjectID();

    /** Writes the project to file through a temporary file; an existing file is
        first backed up. True when written; each failure is logged at ERROR. */
    bool XsaveProjectXML (juce::File file);

    /** Loads the project file at file: the path becomes the project's file
        path, and the first child of the root named PROJECT (any case) is
        loaded. False, logged at ERROR, for a missing file, a folder, a file
        that does not parse or has no PROJECT element, and a refused load. */
    bool XloadProjectXML (const juce::File& file);

    /** Loads the attributes of a PROJECT element. False, and logged, when the
        element holds children this build cannot build, or is null. */
    bool XloadXML (juce::XmlElement* project) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** Writes DEF_ID, NAME, COMPANY_NAME when not empty, PROJECT_TYPE, then
        PROJECT_ID, COMPANY_ADDRESS, AUTHOR, DESC, NOTE and KEY when not empty
        (texts escaped), and POWERON_PRESET when not 1000. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** Sets the modified flag of the project tree; a change message goes out
        when it becomes true. */
    void XpropagateChildModifiedState (bool modified);

    /** Sets the modified flag; a change message goes out when it is set. */
    void XpropagateParentModifiedState (bool modified);

    void XsetName (const juce::String& newName)     { name = newName; }

    //==============================================================================
    /** Registers the class with the object factory. */
    static void XregisterClasses();

    //==============================================================================
    juce::String name;
    juce::String filePath;          ///< empty until saved or opened
    juce::String projectID;
    int projectType = 0;            ///< PROJECT_TYPE
    juce::String key;               ///< KEY: String::hashCode64 of the password, signed decimal; empty for none
    juce::String companyName;       ///< COMPANY_NAME
    juce::String companyAddress;    ///< COMPANY_ADDRESS
    juce::String author;            ///< AUTHOR
    juce::String description;       ///< DESC
    juce::String note;              ///< NOTE
    uint16_t powerOnPreset = C_noPowerOnPreset;   ///< POWERON_PRESET: the preset recalled at power-on
    bool modified = false;

    static const juce::String C_projectTag;         ///< "PROJECT"
    static const juce::String C_nameTag;            ///< "NAME"
    static const juce::String C_projectTypeTag;     ///< "PROJECT_TYPE"
    static const juce::String C_projectIDTag;       ///< "PROJECT_ID"
    static const juce::String C_keyTag;             ///< "KEY"
    static const juce::String C_companyNameTag;     ///< "COMPANY_NAME"
    static const juce::String C_companyAddressTag;  ///< "COMPANY_ADDRESS"
    static const juce::String C_authorTag;          ///< "AUTHOR"
    static const juce::String C_descriptionTag;     ///< "DESC"
    static const juce::String C_noteTag;            ///< "NOTE"
    static const juce::String C_powerOnPresetTag;   ///< " POWERON_PRESET=\""
    static constexpr uint16_t C_noPowerOnPreset = 1000;   ///< the value last set before power-off
    static constexpr KavrelObjectID C_objectID = 130001;

    /** The key a password gives: the decimal text of its 64-bit hash. This is
        a lock of the user interface, the format's own; it protects nothing. */
    static juce::String XpasswordKey (const juce::String& password);

    JUCE_DECLARE_NON_COPYABLE (XProjectContainer)
};
