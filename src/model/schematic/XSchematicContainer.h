#pragma once

#include <model/container/XDocumentContainer.h>
#include <model/dsp/XDSPCompilableComponent.h>
#include <model/dsp/XModuleComponentListener.h>
#include <model/devices/KavrelDeviceTypes.h>
#include <model/schematic/XSchematicTypes.h>

#include <memory>

class XBaseDevice;
class XPhysicalDevice;
class XSchematicAWDesign;
class XSchematicCards;
class XSchematicCompiler;
class XSchematicNetlistWriter;
class XSchematicPhysicalIO;
class XSchematicPreCompiler;
class XSchematicPresets;
class XSchematicResources;
class XSchematicValidator;
class XSchematicXML;

//==============================================================================
/**
    The DSP schematic of one processor device: the document on which the user
    places the DSP modules and wires their points. Every processor device owns
    one, saves it inside its own element of the project file and compiles it
    into the device's images; the same schematic is written alone as the
    schematic file "Schematic.xml" for export, upload and the device cache.

    Besides what it is as a document it holds the description of its
    processor (family, cores, sampling rate, capacities; set by the device
    through XsetDeviceResource), four system-level modules that are not
    children (hardware, CPU, and the system modules of the two cores; the
    schematic owns them and numbers them 1 to 4, so children are numbered
    from 5), the resource figures in percent per core and the IO buffer counts
    of the last compile.

    @code
    <SCHEMATIC DEF_ID="130005" ... DSP_TYPE="1" NUM_DSP_CORE="2" SAMPLING_RATE="0"
               MIPS="12.5 30" Memory1="1 2" ... AUDIO_IO_BUFFER="0" LOGIC_IO_BUFFER="0"
               MODEL="Generic" FILE_HASH="                                ">
    <COMPONENT DEF_ID="5" ...>...</COMPONENT>
    <CPU_COMP><COMPONENT DEF_ID="65517" ...>...</COMPONENT></CPU_COMP>
    <HW_COMP>...</HW_COMP><SYS_COMP>...</SYS_COMP><SYS_COMP_CORE2>...</SYS_COMP_CORE2>
    </SCHEMATIC>
    @endcode

    The resource figures are computed lazily: every change that can alter
    them marks them stale, and the file writer and the property sheet bring
    them up to date before use (XSchematicResources).

    The schematic holds the state; each concern is a room it owns and
    forwards to, built with a reference to the schematic (and to the rooms it
    builds on): its element and file (XSchematicXML), the resource figures
    (XSchematicResources), the device's physical IO (XSchematicPhysicalIO),
    the module presets (XSchematicPresets), the IO cards (XSchematicCards),
    the Audio Weaver design (XSchematicAWDesign), the compile
    (XSchematicPreCompiler, XSchematicNetlistWriter, XSchematicCompiler) and
    the validation (XSchematicValidator).

    Message thread only.
*/
class XSchematicContainer : public XDocumentContainer,
                            public XModuleComponentListener
{
public:
    XSchematicContainer();

    /** Deletes the hardware, system, second-core system and CPU modules, in
        that order; the children go with the document. */
    ~XSchematicContainer() override;

    using XBaseContainer::XremoveChild;

    //==============================================================================
    /** The document's copy of the children; then into a schematic the DSP type
        and deep copies of the system modules, and the cards of the copy are
        pointed at the copy's system modules. */
    void XcontainerClone (XBaseContainer* destination) override;

    /** Reads a schematic file held as an embedded resource. False, logged,
        when it does not parse or holds no SCHEMATIC element. */
    bool XloadContainerXMLFromResource (const char* resourceName) override;

    /** Reads a schematic file held in memory (such as the image read back from
        a device). False, logged, for no data, text that does not parse or no
        SCHEMATIC element. */
    bool XloadContainerXMLFromDataBuffer (unsigned char* data, unsigned int size) override;

    /** Appends one schematic editor of this container, owned by owner; panel
        type single. False, logged, when the factory gives none. */
    bool XcreateObjectEditor (XBaseObject* owner, KavrelEditingPanelType& panelType,
                              juce::Array<XBaseObject*>& editors) override;

    /** A schematic editor for a child of this container; null, logged, for an
        object that is not one. */
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    /** Bit 1 (2) of the clipboard's kind mask. */
    bool XallowComponentPaste (unsigned int pasteKind) override;

    /** The child under id; without one, the system module of the fixed ids 1
        (CPU), 2 (hardware), 3 (system) and 4 (second-core system); else null. */
    XBaseObject* XgetChildComponent (uint16_t id) const override;

    /** The name of the child under id when it is named; otherwise the name of
        the system module XgetChildComponent finds; otherwise empty. */
    juce::String XgetChildComponentName (uint16_t id) const override;

    /** A DSP module takes the schematic's family, is added with undo and
        growth, is followed for resource requests and has its cost calculated
        for this processor. The figures become stale. A child carrying one of
        the system modules' ids keeps it, logged. */
    void XaddChild (XBaseObject* child) override;

    /** A DSP module's third-party configurations are dropped first and it is
        no longer followed; then the document's undoable removal. The figures
        become stale. */
    void XremoveChild (XBaseObject* child) override;

    /** The container and its children, then the hardware, system, second-core
        system and CPU modules. True. */
    bool XpropagateChildModifiedState (bool modified) override;

    //==============================================================================
    /** The document's attributes, then DSP_TYPE (0), NUM_DSP_CORE (1),
        SAMPLING_RATE (0), up to two numbers of MIPS and Memory1 to Memory7
        (missing numbers keep their value), Phatom (-1) and the two IO buffer
        counts (0). MODEL and FILE_HASH are not read. False, logged, when
        NUM_DSP_CORE or an IO buffer count lies outside the unsigned 32-bit
        range; true otherwise. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** A schematic holds modules, drawings and the like, never a container:
        one would be written under its own element, which no schematic reads
        back as a child. */
    bool XacceptsChild (XBaseObject* child) const override;

    /** The document's attributes, then the schematic's (XSchematicXML); the
        figures are brought up to date first. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The attributes and COMPONENT children with undo recording suspended,
        then the system modules from CPU_COMP, HW_COMP, SYS_COMP and
        SYS_COMP_CORE2 (made by the factory when missing); the cards are
        pointed at the system modules. False, logged, when a part fails; what
        was read before stays. */
    bool XloadXML (juce::XmlElement* element) override;

    /** "\n<SCHEMATIC", the attributes, ">", the children, each system module
        inside its tag (CPU, hardware, system, second core), "\n</SCHEMATIC>".
        False at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** The document's entries, then the figures per core (44 to 59), the
        phantom-power load (210), the sampling rate (43) and, on a card-based
        Pelmor device, its IO-card entries. True. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The document's edits; 43 changes the sampling rate and recalculates
        every module's cost; on a card-based Pelmor device its IO-card edits. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    //==============================================================================
    /** @name Schematic file */
    /** @{ */
    /** Reads a schematic file. False, logged, for a missing file, one that
        does not parse or holds no SCHEMATIC element, or a failed read. */
    bool XloadSchematicXML (const juce::File& file);

    /** Writes the schematic file to target through "temp_Schematic.xml",
        which takes target's place only when complete; the schematic is no
        longer marked modified. False, logged, on failure, target unchanged.
        With ownerOnly the file is created readable by the user only. */
    bool XsaveSchematicXML (const juce::File& target, bool full, bool ownerOnly = false);
    /** @} */

    //==============================================================================
    /** @name Module events (XModuleComponentListener) */
    /** @{ */
    void XcurrentValueUpdatedHandler (unsigned int, bool) override          {}
    void XnumOfFrequencyBandUpdatedHandler (unsigned int) override          {}

    /** A compilable DSP module has its cost recalculated; the figures become stale. */
    void XmoduleResourceUpdateRequestHandler (XBaseObject* module) override;
    /** @} */

    //==============================================================================
    /** @name Resources (XSchematicResources, XSchematicPhysicalIO) */
    /** @{ */
    /** Which kinds of a group have already paid a shared cost, in the order
        they paid. */
    using XPaidGroups = XSchematicPaidGroups;

    /** Per module object id, how many more modules of a per-core limited kind
        fit the current core. */
    using XPerCoreCounter = XSchematicPerCoreCounter;

    /** The processor's capacities, from the device's processor definition:
        MIPS of one core, the seven memory kinds of one core, the physical and
        network audio IO counts and the sampling rates it supports (a rate the
        list lacks is replaced by its first). The device sets the family, the
        cores and the panel name first. The figures are regenerated with the
        module costs recalculated, when they are stale. */
    void XsetDeviceResource (juce::uint32 mips, const juce::uint32* memory, juce::uint32 maxAudio,
                             juce::uint32 maxNetwork, const juce::Array<int>& rates);

    /** Brings the figures up to date when they are stale: the base load of
        the processor plus every compilable child's cost after sharing, as
        percentages of cores 1 and 2. audio and logic are the IO buffer counts
        to reserve in memory kind 1 (audio 0 or less: the processor's audio IO
        counts). With recalculate the children's costs are recalculated first.
        mipsUsed and memoryUsed (seven) receive the sums; untouched when the
        figures were not stale. */
    void xreGenerateSchematicResource (bool recalculate, int audio, int logic,
                                       juce::uint32& mipsUsed, juce::uint32* memoryUsed);

    /** One module's cost after sharing: a kind of a MIPS group already paid
        costs no MIPS; a kind of a memory group costs the group's base for
        each shared memory kind, or nothing when the group has paid. */
    void xobtainComponentResource (XDSPCompilableComponent& module, bool recalculate, juce::uint32& mips,
                                   juce::uint32* memory, const XPaidGroups& mipsGroups,
                                   const XPaidGroups& memoryGroups);

    /** Records what module took: one place of its kind on the current core
        and the groups it paid for. */
    void xassignObjectPerCoreLimit (XDSPCompilableComponent& module, XPaidGroups& mipsGroups,
                                    XPaidGroups& memoryGroups, XPerCoreCounter& counter);

    /** The processor's available physical inputs and outputs of an IO kind
        (KavrelIOType); every IO module of that kind takes the count of its
        side and sends its change message. */
    void XsetAvailablePhysicalIO (int ioType, juce::uint32 inputs, juce::uint32 outputs);

    /** Puts a device point's label on the IO module point that stands for it
        (Ostrevin schematics; logged otherwise): behaviour 0 (a device input)
        the output point index of the input module of that kind, behaviour 1
        the input point index of the output module. */
    void XsetIOModulePointLabel (int ioType, int behaviour, int index, juce::String& label);

    /** The same for the IO cards of Pelmor schematics (logged otherwise): the
        first card of that kind whose points cover index takes the label. */
    void XsetPhysicalIOCardModulePointLabel (int ioType, int behaviour, int index, juce::String& label);
    /** @} */

    //==============================================================================
    /** @name Presets and third-party configurations across modules (XSchematicPresets)
        The modules are visited in one order: hardware, system, second-core
        system and CPU module (each when present), then every DSP-module child
        in child order. A device with several schematics calls these on each
        in turn and passes its own configuration count and name set. */
    /** @{ */
    /** True at the first module holding preset presetID; false above 199. */
    bool XhasPresetDefined (juce::uint16 presetID);

    /** True at the first module with at least one third-party configuration. */
    bool Xhas3rdPartyConfigDefined();

    /** Every module's current values into its preset presetID; false at the
        first module that fails, later modules untouched. */
    bool XsetCurrentValueToPreset (juce::uint16 presetID);

    /** Every module reloads its current values from the live device. */
    void XsetCurrentValueFromPhysicalDevice (juce::uint64 physicalDeviceID);

    /** Every module copies preset source into destination; false at the first
        module that fails, later modules untouched. */
    bool XcopyPresetValues (juce::uint16 source, juce::uint16 destination);

    /** Deletes preset presetID of every module holding it. */
    void XremovePresetValues (juce::uint16 presetID);

    /** Applies preset presetID onto the current values of every module holding
        it while no device is online; only those modules' listeners are told
        and only they are marked modified. */
    void XapplyOfflinePreset (juce::uint16 presetID);

    /** Adds the number of configurations of every module to count (not reset). */
    void Xcheck3rdPartyControlConfigCount (unsigned int& count);

    /** Registers the name of every configuration of every module in names
        (not cleared). */
    void Xregenerate3rdPartyControlNameChecker (XUniqueName& names);

    /** Appends every module's configurations to list, numbering them on from
        position. */
    void XfillSchematic3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list, int& position,
                                                  juce::uint16 deviceProjectID, const juce::String& deviceName);

    /** Appends every module's listable values of preset presetID to list. */
    void XfillSchematicPresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID,
                                   const juce::String& deviceName);

    /** Stores value under the key of the four bytes in preset presetID of the
        module of moduleID, making the preset when it is missing. Nothing
        when no module has the id or presetID is above 199. */
    void XsetDataValueToPreset (juce::uint16 presetID, juce::uint16 moduleID, juce::uint8 moduleType,
                                juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter, const juce::var& value);

    /** The module of moduleID adds or renames the configuration of key;
        false when no module has the id. */
    bool Xset3rdPartyControlConfig (int key, juce::uint16 moduleID, const juce::String& name,
                                    XUniqueName& names, unsigned int& count);

    /** The module of moduleID removes the configuration of key (-1: all);
        false when no module has the id. moduleID 0 removes it from every
        module and answers true. */
    bool Xremove3rdPartyControlConfig (int key, juce::uint16 moduleID, XUniqueName& names, unsigned int& count);

    /** The module of moduleID in the visiting order, or null. */
    XDSPModuleComponent* XfindModuleByComponentID (juce::uint16 moduleID) const;
    /** @} */

    //==============================================================================
    /** @name IO-card modules (XSchematicCards)
        Main-family schematics only (logged and refused otherwise). Option
        cards live in slots 1 to 24, the trigger-action card in 32, the network
        cards in 31 (audio), 33 (logic) and 34 (control). Input-side cards
        stack in a column from (10, 40), output-side cards in one from
        (width - 150, 40). */
    /** @{ */
    /** Replaces the cards of slot by a card module of cardID with points
        points (C_noCardObjectID: only clears the slot). The new module takes
        the place of the old one of its side, or the next free place of its
        column; the serial input card brings its output companion. When the
        factory refuses cardID the slot keeps its cards, logged. */
    void XreplaceCardModuleToSchematic (KavrelObjectID cardID, unsigned int slot, int points);

    /** Puts a network card module of cardID (with its output companion)
        into network slot 31, 33 or 34; a slot holding cards keeps them and
        only takes the new point count. */
    void XreplaceNetworkCardModuleToSchematic (KavrelObjectID cardID, unsigned int slot, int points);

    /** Removes every card module of slot (0 to 24, 31 to 34); true when one was. */
    bool xclearCardModuleFromSchematic (unsigned int slot);

    /** Numbers the card modules of slots 1 to 24 within their kind and side
        in slot order (relay and logic outputs share one numbering). */
    void xreOrderCardModulesInSchematic();

    /** Clears slots 1 to 24, 31, 33, 34 and 32; the result of the last. */
    bool XclearAllCardModuleFromSchematic();

    static constexpr KavrelObjectID C_noCardObjectID = 9999999;
    static constexpr KavrelObjectID C_cardEditorObjectID = 500002;
    /** @} */

    //==============================================================================
    /** @name Audio Weaver design (XSchematicAWDesign) */
    /** @{ */
    /** Fills the schematic with one Audio Weaver module per element of the
        JSON design description in data (size bytes, up to the first zero
        byte; text from a device), placed in a column. False for text that is
        not JSON or an element whose kind cannot be made (the modules of
        earlier elements stay); true otherwise. */
    bool XloadContainerAWJsonFromDataBuffer (const unsigned char* data, unsigned int size);

    static constexpr int C_maxAWChannels = 256;
    /** @} */

    //==============================================================================
    /** @name Compile and validation
        (XSchematicCompiler, XSchematicPreCompiler, XSchematicNetlistWriter,
        XSchematicValidator). Message thread only; they install the
        process-wide IO-buffer pools, so one compile or validation at a time. */
    /** @{ */
    /** The modules of a compile, in compile or component-id order; not owned. */
    using XModuleSequence = XSchematicModuleSequence;

    /** Old IO buffer id to new id, filled by the renumbering on two cores. */
    using XBufferMap = XSchematicBufferMap;

    /** Compiles the schematic for device into netlist, the named presets of
        the project into presetImage and every module's third-party
        configurations into configImage; then the netlist's size and hash and,
        with LOG_DSP_DEBUG, the debug dump. False with status 2 (unless a step
        set another) and a text appended to message; what was written stays
        and the caller discards it. On success status and message are as the
        steps left them (1 and a warning after the phantom-power check). */
    bool XcompileSchematic (XBaseDevice* device, XDSPKavrelNetlist* netlist, XDSPKavrelPreset* presetImage,
                            XDSPKavrel3rdPartyControlConfig* configImage, KavrelResultStatus& status,
                            juce::String& message);

    /** Orders the modules into sequence (hop count, then child order; output
        and feedback modules last), gives them their IO buffers, spreads them
        over the cores, renumbers the buffers crossing cores first and checks
        the usage against the device. The current pools must be installed and
        audioMax / logicMax hold their first free ids; they come back as the
        highest ids used, raised to cover the device's physical IO. With
        showMessages the MIPS and memory limits are enforced through the
        prompt seam. False with status 2 and message set on failure. */
    bool xpreCompileSchematic (XBaseDevice* device, XModuleSequence& sequence, XDSPKavrelNetlist* netlist,
                               juce::uint16& moduleCount, juce::uint16& ioPinCount, juce::uint16& audioMax,
                               juce::uint16& logicMax, juce::uint16& lastInterCoreAudio,
                               juce::uint16& lastInterCoreLogic, bool& multiCore, XBufferMap& audioMap,
                               XBufferMap& logicMap, bool showMessages, KavrelResultStatus& status,
                               juce::String& message);

    /** Writes the program records of sequence, the parameter records of the
        system modules and of sortedModules (ascending component id), the
        action-trigger table of a main-family CPU module and one header per
        core into netlist. False with status 2 and a text appended to message
        at the first failure. */
    bool xgenerateSchematicNetlist (XBaseDevice* device, XModuleSequence& sequence, XModuleSequence& sortedModules,
                                    XDSPKavrelNetlist* netlist, juce::uint32 cores, juce::uint16 audioMax,
                                    juce::uint16 logicMax, juce::uint16& lastInterCoreAudio,
                                    juce::uint16& lastInterCoreLogic, bool multiCore, XBufferMap& audioMap,
                                    XBufferMap& logicMap, KavrelResultStatus& status, juce::String& message);

    /** The pre-compile as a dry run for device: no questions, no limits on
        MIPS and memory. Its result, status and message. */
    bool XvalidateSchematic (XBaseDevice* device, KavrelResultStatus& status, juce::String& message);

    /** Whether every DSP module runs on the device's processor and, on the
        main family, at the schematic's sampling rate; one line per failing
        module appended to message, in child order. */
    bool XvalidateDSPModules (XBaseDevice* device, XPhysicalDevice* physicalDevice, juce::String& message);

    /** The same checks against processorName, the sampling rate checked on
        every family. */
    bool XreValidateDSPModule (const juce::String& processorName, juce::String& message);

    /** Gives every physical IO card its first IO buffer by kind. */
    void xupdatePhysicalIOCardIOBufferPosition();

    static constexpr juce::uint32 C_maxIOPinsPerCore = 1536;
    /** @} */

    //==============================================================================
    /** The system module of a fixed id (1 CPU, 2 hardware, 3 system, 4 second
        core), or null. */
    XDSPCompilableComponent* XgetSystemModule (uint16_t id) const;

    /** Points every physical IO card child at the hardware, system and CPU modules. */
    void XupdateCardModuleReferences();

    //==============================================================================
    static constexpr int C_numMemoryKinds = XDSPModuleResource::C_numMemoryKinds;
    static constexpr int C_numFiguredCores = 2;
    static constexpr int C_numIOTypes = 21;

    int dspType = 0;                                    ///< DSP_TYPE, KavrelDSPType
    juce::uint32 numCores = 1;                          ///< NUM_DSP_CORE
    int samplingRate = 0;                               ///< SAMPLING_RATE, KavrelDSPSamplingRate
    juce::Array<int> allowedSamplingRates;              ///< the processor's rates, in its order
    juce::uint32 mipsCapacity = 0;                      ///< of one core
    juce::uint32 memoryCapacity[C_numMemoryKinds] {};   ///< of one core
    juce::uint32 maxAudioIO = 0;
    juce::uint32 maxNetworkIO = 0;
    juce::uint32 availablePhysicalInputs[C_numIOTypes] {};    ///< by KavrelIOType
    juce::uint32 availablePhysicalOutputs[C_numIOTypes] {};   ///< by KavrelIOType
    double mipsPercentage[C_numFiguredCores] {};                        ///< MIPS
    double memoryPercentage[C_numFiguredCores][C_numMemoryKinds] {};    ///< Memory1 to Memory7
    double phantomLoad = -1.0;                          ///< Phatom; negative: never computed
    juce::uint32 audioIOBuffers = 0;                    ///< AUDIO_IO_BUFFER of the last compile
    juce::uint32 logicIOBuffers = 0;                    ///< LOGIC_IO_BUFFER of the last compile
    juce::String hardwarePanelName;                     ///< from the device definition's HW_PANEL_NAME
    std::unique_ptr<XDSPCompilableComponent> hardwareModule;            ///< HW_COMP, id 2
    std::unique_ptr<XDSPCompilableComponent> cpuModule;                 ///< CPU_COMP, id 1
    std::unique_ptr<XDSPCompilableComponent> systemModule;              ///< SYS_COMP, id 3
    std::unique_ptr<XDSPCompilableComponent> secondCoreSystemModule;    ///< SYS_COMP_CORE2, id 4
    bool resourcesStale = true;

    static constexpr KavrelObjectID C_objectID = 130005;
    static constexpr KavrelObjectID C_editorObjectID = 220001;
    static constexpr unsigned int C_pasteMask = 2;

    static constexpr uint16_t C_cpuModuleID = 1;
    static constexpr uint16_t C_hardwareModuleID = 2;
    static constexpr uint16_t C_systemModuleID = 3;
    static constexpr uint16_t C_secondCoreSystemModuleID = 4;
    static constexpr uint16_t C_firstChildID = 5;

    static const juce::String C_allowedXMLNode[1];      ///< "COMPONENT"
    static const juce::String C_elementName;            ///< "SCHEMATIC"
    static const juce::String C_fileName;               ///< "Schematic.xml"
    /** The short general form of the saved figures: six significant digits. */
    static juce::String XformatFigure (double value);

private:
    // The rooms, built in the constructor in this order (each only refers to
    // those before it) and gone before the children are.
    std::unique_ptr<XSchematicXML> xml;
    std::unique_ptr<XSchematicResources> resources;
    std::unique_ptr<XSchematicPhysicalIO> physicalIO;
    std::unique_ptr<XSchematicPresets> presets;
    std::unique_ptr<XSchematicCards> cards;
    std::unique_ptr<XSchematicAWDesign> awDesign;
    std::unique_ptr<XSchematicPreCompiler> preCompiler;
    std::unique_ptr<XSchematicNetlistWriter> netlistWriter;
    std::unique_ptr<XSchematicCompiler> compiler;
    std::unique_ptr<XSchematicValidator> validator;

    JUCE_DECLARE_NON_COPYABLE (XSchematicContainer)
};
