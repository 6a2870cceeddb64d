#pragma once

#include "XControlSchematicContainer.h"
#include "XDocumentContainer.h"
#include "XProjectPresetContainer.h"

#include <model/devices/KavrelDeviceTypes.h>

#include <memory>

class XBaseDevice;
class XProjectScheduleContainer;

//==============================================================================
/**
    The project: the root document of a design. Its children are the project
    devices placed on the system canvas; beside them it owns, not as children,
    the project presets (PROJECT_PRESET_LIST), the schedule (SCHEDULER) and the
    control-logic schematic (CTL_SCHEMATIC). It carries the project's texts,
    identity, password key and power-on preset.

    The project file is the common header (XML type 4), one PROJECT element
    and the footer:

    @code
    <PROJECT DEF_ID="130001" ... PROJECT_TYPE="1" PROJECT_ID="1765700000000">
    <GENERIC_DEVICE .../> ... <PROJECT_PRESET_LIST .../> <SCHEDULER .../> <CTL_SCHEMATIC .../>
    </PROJECT>
    @endcode

    Saving validates the devices and the control logic (asking the user
    through the model's prompt seam when they report problems), rotates three
    backups of the target and writes through a temporary file, so a failing
    write leaves the target as it was.

    Message thread only. Every setting of the modified flag to true sends a
    change message.
*/
class XProjectContainer : public XDocumentContainer,
                          public XProjectPresetContainerListener
{
public:
    /** The presets, schedule and control schematic are made here; the
        schedule through the factory (its classes must be registered). */
    XProjectContainer();

    /** The three sub-containers, then the children with the document. */
    ~XProjectContainer() override;

    //==============================================================================
    /** @name The project file */
    /** @{ */
    /** Saves to file (see XProjectContainerSave.cpp). True when written. */
    bool XsaveProjectXML (juce::File file);

    /** Opens the project file at file: the path becomes the project's file
        path and the first child of the root named PROJECT (any case) is read.
        False, logged, for a missing file, one that does not parse or has no
        PROJECT element, and a failed read. */
    bool XloadProjectXML (const juce::File& file);

    /** Reads a PROJECT element: attributes, children, presets (the first
        PROJECT_PRESET_LIST, else the old PROJECT_PRESET children), the last
        SCHEDULER, each CTL_SCHEMATIC; then not modified. False at the first
        part that fails; what was read stays. */
    bool XloadXML (juce::XmlElement* element) override;

    /** The document's attributes, then the project's nine (absent: defaults). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** "\n<PROJECT", the attributes, ">", the children, the presets, the
        schedule, the control schematic, "\n</PROJECT>". */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** The document's attributes, then COMPANY_NAME, PROJECT_TYPE (always),
        PROJECT_ID, COMPANY_ADDRESS, AUTHOR, DESC, NOTE, KEY (texts when not
        empty, escaped) and POWERON_PRESET (when not 1000). */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** Sets the project id to the current time in milliseconds since 1970, as
        decimal text. */
    void XreGenerateProjectID();
    /** @} */

    //==============================================================================
    /** @name Children */
    /** @{ */
    /** The flag on the project (a change message when true), every component
        child, the presets, the schedule and the control schematic. True. */
    bool XpropagateChildModifiedState (bool modified) override;

    /** Bit 0 of the clipboard's kind mask. */
    bool XallowComponentPaste (unsigned int pasteKind) override;
    /** @} */

    //==============================================================================
    /** @name Queries and checks (XProjectQueries.cpp) */
    /** @{ */
    /** The power-on preset falls back to 1000 when its preset is gone. */
    void XpresetModified (XBaseObject* sender) override;

    /** Sets KEY and marks the project modified. */
    void XsetProjectKey (const juce::String& newKey);

    /** Whether the saved project file may go with a backup (see the .cpp);
        message says why. */
    bool XcheckProjectBackupFileSizeLimit (juce::String& message) const;

    /** Asks every device that supports control mapping whether it uses ip;
        true at the first that does (it writes message). */
    bool XpropagateParentCheckConfigIPUsedRequest (juce::String& ip, juce::String& message) override;

    /** The first device child whose component id is id, or null. */
    XBaseDevice* XfindDevice (uint16_t id) const;
    /** @} */

    //==============================================================================
    /** The four device maps, built from the device children in child order;
        each device adds its id, and DSP devices their DSP id and type. */
    void XbuildDeviceMaps (XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                           XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes) const;

    //==============================================================================
    juce::String filePath;          ///< not saved; empty until saved or opened
    juce::String projectID;         ///< PROJECT_ID
    int projectType = 0;            ///< PROJECT_TYPE; 1 for a project made empty
    juce::String key;               ///< KEY: String::hashCode64 of the password, signed decimal; empty for none
    juce::String companyName;       ///< COMPANY_NAME
    juce::String companyAddress;    ///< COMPANY_ADDRESS
    juce::String author;            ///< AUTHOR
    juce::String description;       ///< DESC
    juce::String note;              ///< NOTE
    uint16_t powerOnPreset = C_noPowerOnPreset;   ///< POWERON_PRESET

    std::unique_ptr<XProjectPresetContainer> presetContainer;
    std::unique_ptr<XProjectScheduleContainer> scheduleContainer;   ///< null when the factory has none
    std::unique_ptr<XControlSchematicContainer> controlSchematic;

    //==============================================================================
    static const juce::String C_allowedXMLNode[15];
    static const juce::String C_elementName;        ///< "PROJECT"
    static const juce::String C_oldPresetTag;       ///< "PROJECT_PRESET"
    static const juce::String C_companyNameTag;     ///< " COMPANY_NAME=\""
    static const juce::String C_projectTypeTag;     ///< " PROJECT_TYPE=\""
    static const juce::String C_projectIDTag;       ///< " PROJECT_ID=\""
    static const juce::String C_companyAddressTag;  ///< " COMPANY_ADDRESS=\""
    static const juce::String C_authorTag;          ///< " AUTHOR=\""
    static const juce::String C_descriptionTag;     ///< " DESC=\""
    static const juce::String C_noteTag;            ///< " NOTE=\""
    static const juce::String C_keyTag;             ///< " KEY=\""
    static const juce::String C_powerOnPresetTag;   ///< " POWERON_PRESET=\""

    static constexpr uint16_t C_noPowerOnPreset = 1000;
    static constexpr KavrelObjectID C_objectID = 130001;
    static constexpr KavrelObjectID C_scheduleObjectID = 130017;
    static constexpr KavrelObjectID C_presetObjectID = 78101;
    static constexpr unsigned int C_pasteMask = 1;
    static constexpr juce::int64 C_backupSizeLimit = 52480000;

    /** The key a password gives: the decimal text of its 64-bit hash. A lock
        of the user interface, the format's own; it protects nothing. */
    static juce::String XpasswordKey (const juce::String& password);

    /** Registers the project and the control schematic with the factory. */
    static void XregisterClasses();

private:
    JUCE_DECLARE_NON_COPYABLE (XProjectContainer)
};
