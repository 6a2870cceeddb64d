#pragma once

#include <model/container/XDocumentContainer.h>
#include <model/dsp/XDSPCompilableComponent.h>
#include <model/dsp/XModuleComponentListener.h>

#include <map>
#include <memory>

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
    them up to date before use (XSchematicContainerResource.cpp).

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
        counts (0). MODEL and FILE_HASH are not read. True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The document's attributes, then the schematic's (see the .cpp); the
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
        longer marked modified. False, logged, on failure, target unchanged. */
    bool XsaveSchematicXML (const juce::File& target, bool full);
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
    /** @name Resources (XSchematicContainerResource.cpp) */
    /** @{ */
    /** Which kinds of a group have already paid a shared cost, in the order
        they paid. */
    using XPaidGroups = juce::Array<juce::uint32>;

    /** Per module object id, how many more modules of a per-core limited kind
        fit the current core. */
    using XPerCoreCounter = std::map<KavrelObjectID, int>;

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
    static const juce::String C_cpuModuleTag;           ///< "CPU_COMP"
    static const juce::String C_hardwareModuleTag;      ///< "HW_COMP"
    static const juce::String C_systemModuleTag;        ///< "SYS_COMP"
    static const juce::String C_secondCoreModuleTag;    ///< "SYS_COMP_CORE2"
    static const juce::String C_dspTypeTag;             ///< " DSP_TYPE=\""
    static const juce::String C_numCoresTag;            ///< " NUM_DSP_CORE=\""
    static const juce::String C_samplingRateTag;        ///< " SAMPLING_RATE=\""
    static const juce::String C_mipsTag;                ///< " MIPS=\""
    static const juce::String C_memoryTag[C_numMemoryKinds];    ///< " Memory1=\"" to " Memory7=\""
    static const juce::String C_audioIOBufferTag;       ///< " AUDIO_IO_BUFFER=\""
    static const juce::String C_logicIOBufferTag;       ///< " LOGIC_IO_BUFFER=\""
    static const juce::String C_phantomTag;             ///< " Phatom=\""
    static const juce::String C_modelTag;               ///< " MODEL=\""
    static const juce::String C_fileHashTag;            ///< " FILE_HASH=\""
    static const juce::String C_modelName;              ///< "Generic"
    static const juce::String C_fileHashPlaceholder;    ///< 32 blanks

    /** The short general form of the saved figures: six significant digits. */
    static juce::String XformatFigure (double value);

private:
    /** Reads the SCHEMATIC element of a parsed schematic file; source and
        what name the caller in the logs. */
    bool xloadParsedSchematic (std::unique_ptr<juce::XmlElement> root, const juce::String& error,
                               const juce::String& parseFailure, const juce::String& notFound);

    /** The slot of the system module a tag names (any letter case), or null. */
    std::unique_ptr<XDSPCompilableComponent>* xsystemModuleSlot (const juce::String& tag);

    /** The system module slots in the order they are written: CPU, hardware,
        system, second core. */
    std::unique_ptr<XDSPCompilableComponent>* xsystemModuleSlotAt (int index);

    /** The cost of module for this processor. */
    void xcalculateCost (XDSPCompilableComponent& module);

    JUCE_DECLARE_NON_COPYABLE (XSchematicContainer)
};
