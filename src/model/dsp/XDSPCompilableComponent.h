#pragma once

#include "XDSPModuleComponent.h"
#include "XModuleCostFormula.h"
#include "XModulePresetWalk.h"

#include <definitions/modules/XDSPModuleDefinition.h>

#include <map>

class XDSPKavrelNetlist;
class XDSPKavrelPreset;
class XDSPKavrel3rdPartyControlConfig;

//==============================================================================
/**
    A DSP module that runs on a processor: every processing module of the DSP
    module library, and the base of the IO, feedback and action-trigger
    modules. The factory builds it for every DSP module id without a class of
    its own.

    It adds the module's place on the processor (its DSP core, saved as CORE)
    and its cost (MIPS and seven memory kinds, raw and as percentages of the
    processor's capacities; the percentages are saved as MIPS and Memory), the
    per-compile reset, the sequence builder, the module's record and its
    parameter records in the netlist image, and its records in the preset and
    third-party control images.

    The module keeps the state and the methods callers name; the work is its
    collaborators': XModuleCostFormula (the cost), XModuleNetlistRecord (the
    netlist record), XModuleParameterRecords (parameter and third-party
    records), XModulePresetWalk (preset records) and XParameterPlaces (the
    places they all walk).

    @code
    <COMPONENT DEF_ID="5" ... NUM_FRQ="0" CORE="1" MIPS="12.5" Memory="1 0 0 0 0 0 0 ">
    @endcode

    Message thread only; the compile operations use the current IO-buffer
    pools (XCompilePoolScope).
*/
class XDSPCompilableComponent : public XDSPModuleComponent
{
public:
    XDSPCompilableComponent() = default;
    ~XDSPCompilableComponent() override = default;

    //==============================================================================
    /** Channel limits, core, costs and percentages 0; the DSP module's
        initialisation; then the definition. */
    void XobjectInitialize() override;

    /** The DSP module's clone; into a compilable DSP module (logged
        otherwise) the core number and the eight percentages. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The DSP module's attributes, then CORE (0), MIPS (0) and the up to seven
        numbers of Memory (those missing keep their value). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The DSP module's attributes, then CORE, MIPS and Memory (seven numbers,
        each followed by a blank). */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The DSP module's entries, then read-only: core (from 1), MIPS and
        memory percentages. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The rebuild; when it succeeds the resource listeners are asked for a
        resource update, last first. */
    bool XreConstructIOPointsFromDefinition() override;

    bool XisSource() override       { return moduleDefinition != nullptr && moduleDefinition->XisSignalSource(); }
    bool XisOutput() override       { return moduleDefinition != nullptr && moduleDefinition->XisSignalOutput(); }
    int XgetCoreNumber() override   { return (int) coreNumber; }

    //==============================================================================
    /** @name Compile
        Called by the schematic compile, in this order: reset, walk and
        sequence, renumbering (several cores), then per module of the sequence
        the counters and the record. */
    /** @{ */
    /** Resets the module for a compile and adds it and its pins to the
        totals. False, logged, without a definition or for a point list entry
        that is no compilable wire. */
    virtual bool XcompileInitialization (juce::uint16& moduleCount, juce::uint16& pinCount);

    /** Adds the module and its pins to the counters of its core. True. */
    virtual bool XupdateModuleCountAndIOPin (juce::Array<juce::uint16>& moduleCounts, juce::Array<juce::uint16>& pinCounts);

    /** For a module of hop count hopCount: appended to the sequence, marked
        ready and given its buffers. */
    virtual void XfillInSequenceArray (int hopCount, juce::Array<XDSPCompilableComponent*>& sequence, int& length,
                                       juce::uint16& highestAudio, juce::uint16& highestLogic);

    /** Appends the module's record (big-endian words) to the section of its
        core: definition id, inputs, outputs, bands, then one word per point of
        the definition's groups in order, physical words on IO modules, padded
        to four bytes. With remap the buffers go through the maps. Returns the
        section's length in bytes, or 0 (logged) for a missing netlist or a
        point that does not match the definition. A word that no longer fits
        leaves the length at the section's capacity. */
    virtual juce::uint16 XwriteNetlistData (XDSPKavrelNetlist* netlist, bool remap,
                                            std::map<juce::int16, juce::int16>& audioMap,
                                            std::map<juce::int16, juce::int16>& logicMap);

    /** Enters the buffers of outputs wired to a module on another core into
        the maps, numbering on from the counters. */
    virtual void XreMapInterCoreIOBuffers (std::map<juce::int16, juce::int16>& audioMap, juce::uint16& audioCounter,
                                           std::map<juce::int16, juce::int16>& logicMap, juce::uint16& logicCounter);

    /** Enters the buffers of every other connected output likewise. */
    virtual void XreMapOtherIOBuffers (std::map<juce::int16, juce::int16>& audioMap, juce::uint16& audioCounter,
                                       std::map<juce::int16, juce::int16>& logicMap, juce::uint16& logicCounter);

    /** (inputs or outputs) + (outputs or inputs) + 1, in 16 bits. */
    juce::uint16 XgetPinCount() const noexcept;

    /** Appends a parameter record for every parameter place of the module
        (channels, then aux positions, then the definition's parameters), with
        the value it has now, then the module's component id and sequence
        number to the netlist's module lists and, on the older family, its
        definition name.

        Older family (DSP type 0): one entry in each of the six parameter
        columns of an XDSPOstrevinNetlist. Newer family (type 1): one text
        entry "target:value" in the parameter text of an XDSPPelmorNetlist.

        The two counts run over every module of one netlist (the caller starts
        them at 0); a parameter or meter is refused once the count before it
        has reached the family's limit (16384 and 2048 on type 1, 4094 and
        1024 otherwise), and the refused one is counted too. False, logged, at
        the first record that cannot be written; records written before stay.
    */
    bool XwriteNetlistParam (juce::uint32& parameterCount, juce::uint32& meterCount, XDSPKavrelNetlist* netlist);

    /** Appends the module's values of stored preset presetNumber to the preset
        image, walking the parameter places as XwriteNetlistParam does.

        Older family: entry i of a preset is the value of the netlist's
        parameter i, so the entries are exactly the netlist's parameter
        records: one per place, written when the preset holds the value, else
        passed as disabled (a NO_PRESET parameter's places, all places of a
        module without that preset); a place the netlist's channel limits
        leave out takes none. Newer family: one "target:value" entry per value
        the preset holds, NO_PRESET parameters left out and the channel limits
        not applied. False, logged, without a definition or image, or when the
        preset is full.
    */
    bool XwritePresetData (juce::uint16 presetNumber, XDSPKavrelPreset* presetImage);

    /** The walk of a module's preset places kept across the presets of one
        compile (see XModulePresetWalk). */
    using XPresetWalk = XModulePresetWalk;

    /** XwritePresetData with the places taken from walk (walked first when it
        is still empty). */
    bool XwritePresetData (juce::uint16 presetNumber, XDSPKavrelPreset* presetImage, XPresetWalk& walk);

    /** Appends one record per entry of the module's third-party control list
        to the image; the image's class chooses the layout. True for a module
        without entries; false at an entry whose parameter the definition
        lacks, or when the image is full (logged with its capacity).
    */
    bool Xwrite3rdPartyControlConfigData (XDSPKavrel3rdPartyControlConfig* configImage);
    /** @} */

    //==============================================================================
    /** Computes the module's MIPS and memory costs from its definition's cost
        figures of its family, its shape and the sampling rate
        (KavrelDSPSamplingRate), and the percentages of the given capacities;
        a percentage of capacity 0 keeps its value. Beyond a hard-coded table
        its largest row is used, logged. Logged and nothing changed without a
        definition. The figures are XModuleCostFormula's. */
    void XcalculateModuleResource (juce::uint32 mipsCapacity, const juce::uint32* memoryCapacity, int samplingRate);

    static constexpr int C_roomCombinerRows = XModuleCostFormula::C_roomCombinerRows;
    static constexpr int C_firRows = XModuleCostFormula::C_firRows;
    /** Hard-coded costs per family, the formula's own tables: room combiner
        (id 125) by channel count 1-32, FIR (ids 65, 66) per channel by band
        selection 1-12. */
    static constexpr const juce::uint32 (&C_roomCombinerMIPs)[2][C_roomCombinerRows] = XModuleCostFormula::C_roomCombinerMIPs;
    static constexpr const juce::uint32 (&C_roomCombinerDM)[2][C_roomCombinerRows] = XModuleCostFormula::C_roomCombinerDM;
    static constexpr const juce::uint32 (&C_firMIPs)[2][C_firRows] = XModuleCostFormula::C_firMIPs;
    static constexpr const juce::uint32 (&C_firDM)[2][C_firRows] = XModuleCostFormula::C_firDM;
    static constexpr const juce::uint32 (&C_firPM)[2][C_firRows] = XModuleCostFormula::C_firPM;

    //==============================================================================
    XDSPModuleDefinition* moduleDefinition = nullptr;   ///< not owned; may be null
    juce::uint16 firstChannelLimit = 0;                 ///< hardware module: MAX_HW_MIC_PRE_CHNL
    juce::uint16 secondChannelLimit = 0;                ///< hardware module: MAX_HW_LOGIC_OUT_CHNL
    juce::uint32 coreNumber = 0;                        ///< CORE, from 0
    /** The module's place in the running order, or the fixed number of a
        system module; given by the schematic pre-compile. */
    juce::uint16 sequenceNumber = 0;
    juce::uint32 mipsCost = 0;
    juce::uint32 memoryCost[XDSPModuleResource::C_numMemoryKinds] {};
    double mipsPercentage = 0.0;                        ///< MIPS
    double memoryPercentage[XDSPModuleResource::C_numMemoryKinds] {};   ///< Memory

    static const juce::String C_compileCoreTag;         ///< " CORE=\""
    static const juce::String C_compileMIPSTag;         ///< " MIPS=\""
    static const juce::String C_compileMemoryTag;       ///< " Memory=\""

    /** The names of the seven memory kinds, "Data Mem A" to "External Mem". */
    static const juce::String C_memoryKindName[XDSPModuleResource::C_numMemoryKinds];

    //==============================================================================
    /** The channel count (C) and aux count (A) of the walk over the module's
        parameter places (XParameterPlaces). C: on DSP type 1 the input groups
        (at least 1); on type 0 the physical channels really connected when
        they differ from the points, else the input groups (at least 1); 0 on
        any other type. A: the output groups, else the bands (at least 1). */
    void xparameterWalkShape (int& channels, int& aux);

    /** The definition taken afresh from the module's definition; null when it
        is no DSP module definition. */
    XDSPModuleDefinition* xcurrentDefinition();

private:
    void xtakeDefinition();

    JUCE_DECLARE_NON_COPYABLE (XDSPCompilableComponent)
};
