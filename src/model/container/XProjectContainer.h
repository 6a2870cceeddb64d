#pragma once

#include "XControlSchematicContainer.h"
#include "XDocumentContainer.h"
#include "XProjectPresetContainer.h"

#include <model/devices/KavrelDeviceTypes.h>

#include <atomic>
#include <memory>
#include <optional>

class XBaseDevice;
class XCompilableComponent;
class XDSPBaseDevice;
class XProjectScheduleContainer;
struct XDSP3rdPartyConfigData;

//==============================================================================
/** Told after a third-party control configuration of a project device was set
    or removed. Message thread. */
class XProject3rdPartyConfigListener
{
public:
    virtual ~XProject3rdPartyConfigListener() = default;
    virtual void X3rdPartyConfigModified() = 0;
};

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
    /** Gives a block about to be placed on the project sheet what a project
        opened from a file gives it: a device's points and default design, a
        block's points. A placed block is then saved the first time as every
        time after. Message thread. */
    static void XprepareToPlace (XSizableComponent& block);

    //==============================================================================
    /** @name The project file */
    /** @{ */
    /** Saves to file (see XProjectContainerSave.cpp). True when written. */
    bool XsaveProjectXML (juce::File file);

    /** Opens the project file at file: the path becomes the project's file
        path and the first child of the root named PROJECT (any case) is read,
        once the drivers of its Lua-driven devices passed their check
        (XLuaDriverCheck::XcheckProjectElement; the texts naming missing
        drivers are appended to driverMessages when given). False, logged,
        for a missing file, one that does not parse or has no PROJECT
        element, a missing driver and a failed read.

        progress, when given, receives the share of the file read so far
        (0 to 1) after each child of PROJECT, for a progress bar on another
        thread. The project may be read on any one thread while no other
        thread uses it. */
    bool XloadProjectXML (const juce::File& file, juce::String* driverMessages = nullptr,
                          std::atomic<double>* progress = nullptr);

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
    /** The undoable addition and the growth to fit; then a new Pelmor
        processor takes each project role that its model supports and no
        other device holds (the scheduler role not while a site manager of the
        older line is present), and an added site manager takes the scheduler
        role from every processor. */
    void XaddChild (XBaseObject* child) override;

    /** A Pelmor control device leaves every processor's associated control
        devices first; then the document's undoable removal. */
    void XremoveChild (XBaseObject* child) override;
    using XBaseContainer::XremoveChild;

    /** The project editor (through the factory) for one of the children;
        null, logged, for any other object. */
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    /** The flag on the project (a change message when true), every component
        child, the presets, the schedule and the control schematic. True. */
    bool XpropagateChildModifiedState (bool modified) override;

    /** True while no flag of the tree can be set: the whole tree was last
        cleared (XpropagateChildModifiedState (false)) and no component's flag
        was set anywhere since (XComponent::XgetModifiedMarks). Clearing it
        again would then change nothing. Message thread, or the thread that
        loads a project nobody else sees yet. */
    bool XisStillClear() const noexcept;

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
    /** The document's rows; for a project of type 1 also 113, the power-on
        preset, read-only unless editing and dragAndDrop are both set and the
        project is editable. True. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The document's edits; then 113: "Last Power Off Value" or a preset's
        name selects (no match: none). True when the power-on preset changed,
        which marks the project modified. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    //==============================================================================
    /** @name Third-party control configurations (XProjectQueries.cpp)
        The requests a DSP device passes up with its component id: the DSP
        device of that id answers; none answers false (count 0). A successful
        set or removal tells the listeners, the last registered first. */
    /** @{ */
    bool XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short deviceID, juce::String& name) override;
    int XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short deviceID) override;
    bool XpropagateParentSet3rdPartyControlConfigRequest (int key, unsigned short deviceID,
                                                         unsigned short moduleID, juce::String& name) override;
    bool XpropagateParentRemove3rdPartyControlConfigRequest (int key, unsigned short deviceID,
                                                            unsigned short moduleID) override;

    /** Appends the configurations of every DSP device, in child order. */
    void XfillProject3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list);

    void XaddProject3rdPartyConfigListener (XProject3rdPartyConfigListener* listener);
    void XremoveProject3rdPartyConfigListener (XProject3rdPartyConfigListener* listener);
    /** @} */

    //==============================================================================
    /** @name Module look-ups by device (XProjectQueries.cpp) */
    /** @{ */
    /** The name of module m of DSP device d; empty when either is missing. */
    juce::String XgetProjectDeviceModuleName (unsigned short d, unsigned short m);

    /** Module m of the first schematic of DSP device d, which holds the
        design values of its parameters; null when either is missing. */
    XCompilableComponent* XgetProjectDeviceModule (unsigned short d, unsigned short m) const;

    /** The name of parameter p of module m of DSP device d; empty when missing. */
    juce::String XgetProjectDeviceModuleParamName (unsigned short d, unsigned short m, juce::uint8 p);

    /** The range of parameter p of module m, from the Ostrevin processors and
        the console device only; otherwise the results stay as they were. */
    void XgetProjectDeviceModuleParamRange (unsigned short d, unsigned short m, juce::uint8 p, double& maximum,
                                            double& minimum, int& rawMaximum, int& rawMinimum, juce::String& unit);

    /** Adds "Preset n+1" for every number 0 to 199 that has no project preset
        but is defined by a DSP device's design. */
    void XregenerateMissingPresetEntry();

    /** The preset (0 to 199) the project's online processors say they run,
        when every one that tells names the same preset and the project has
        it; 200 (no preset) otherwise. */
    uint16_t XgetOnlineActivePreset() const;
    /** @} */

    //==============================================================================
    /** @name Project roles (XProjectQueries.cpp) */
    /** @{ */
    /** A site manager of the older line is among the children. */
    bool XcheckSiteManagerDeviceExists();

    /** Some Pelmor processor holds role; false for any other value. */
    bool XcheckProjectOptionComponentExists (int role);

    /** The first Pelmor processor holding the controller role, or null. */
    XBaseDevice* XgetProjectOptionComponentDevice (int role);
    /** @} */

    //==============================================================================
    /** @name Project compile (XProjectCompile.cpp) */
    /** @{ */
    /** Prepares the project for going online: compiles the control devices,
        then every other device; writes "systemScheduler.conf" and
        "ProjectControlSchematic.xml" into the data folder; compiles the
        control logic; checks the backup size; and compares each processor's
        roles with what its box reported. Entry i of each list describes the
        i-th compiled device. False when a device, a file or the control logic
        fails; what the lists got until then stays. */
    bool xcompileProject (juce::Array<XBaseDevice*>& devices, juce::StringArray& names, juce::Array<bool>& bound,
                          juce::StringArray& boundTexts, juce::Array<bool>& online, juce::Array<bool>& selected,
                          juce::Array<KavrelDSPNetlistModifiedType>& modifiedTypes, juce::Array<bool>& outOfDate,
                          juce::Array<bool>& backup, juce::String& backupMessage, bool& backupAllowed,
                          juce::String& message, KavrelResultStatus& status);

    /** MD5 (lower-case hex) of the files the last compile wrote; empty until written. */
    juce::String schedulerHash, controlSchematicHash;
    /** @} */

    /** The control-logic step of xcompileProject on its own: orders the
        blocks, gives them their dynamic ids and buffer tables, binds the IO
        blocks' parameters to their devices and stores MAX_IO_BUF and
        INSTALLED_DRIVERS in the control schematic. False, with status set and
        the reason appended to message, when the logic cannot be compiled
        (also when the project has no control schematic). */
    bool XcompileControlLogic (juce::String& message, KavrelResultStatus& status);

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
    static constexpr int C_numAllowedXMLNodes = 16;
    static const juce::String C_allowedXMLNode[C_numAllowedXMLNodes];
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
    static constexpr KavrelObjectID C_editorObjectID = 220000;
    static constexpr KavrelPropertyID C_powerOnPresetProperty = KPROP_POWER_ON_PRESET;

    static const juce::String C_schedulerFileName;           ///< "systemScheduler.conf"
    static const juce::String C_controlSchematicFileName;    ///< "ProjectControlSchematic.xml"

    /** The key a password gives: the decimal text of its 64-bit hash. A lock
        of the user interface, the format's own; it protects nothing. */
    static juce::String XpasswordKey (const juce::String& password);

    /** Registers the project and the control schematic with the factory. */
    static void XregisterClasses();

private:
    /** The first device child of component id d that is a DSP device, or null. */
    XDSPBaseDevice* xfindDSPDevice (unsigned short d) const;

    juce::Array<XProject3rdPartyConfigListener*> thirdPartyConfigListeners;   ///< not owned

    /** XComponent::XgetModifiedMarks() when the whole tree was last cleared;
        none while it has not been, or was last walked with true. */
    std::optional<juce::uint64> clearedAtMarks;

    JUCE_DECLARE_NON_COPYABLE (XProjectContainer)
};
