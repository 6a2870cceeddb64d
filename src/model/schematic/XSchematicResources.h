#pragma once

#include <model/schematic/XSchematicTypes.h>

#include <base/core/KavrelPropertyID.h>

class XDSPCompilableComponent;
class XPropertyDataList;
class XSchematicContainer;

//==============================================================================
/**
    What a schematic costs its processor: the capacities the device gives it,
    every module's cost added up with shared costs paid once per group and per
    core, the percentages per core, and the property sheet entries that show
    them and the sampling rate.

    Owned by the schematic, whose capacities, figures and stale mark it reads
    and writes; it may call the modules' cost calculation and their
    definitions' cost tables, and the device's IO-card property entries.

    Message thread only.
*/
class XSchematicResources
{
public:
    explicit XSchematicResources (XSchematicContainer& schematic);

    /** See XSchematicContainer::XsetDeviceResource. */
    void XsetDeviceResource (juce::uint32 mips, const juce::uint32* memory, juce::uint32 maxAudio,
                             juce::uint32 maxNetwork, const juce::Array<int>& rates);

    /** See XSchematicContainer::xreGenerateSchematicResource. */
    void xreGenerateSchematicResource (bool recalculate, int audio, int logic,
                                       juce::uint32& mipsUsed, juce::uint32* memoryUsed);

    /** See XSchematicContainer::xobtainComponentResource. */
    void xobtainComponentResource (XDSPCompilableComponent& module, bool recalculate, juce::uint32& mips,
                                   juce::uint32* memory, const XSchematicPaidGroups& mipsGroups,
                                   const XSchematicPaidGroups& memoryGroups);

    /** See XSchematicContainer::xassignObjectPerCoreLimit. */
    void xassignObjectPerCoreLimit (XDSPCompilableComponent& module, XSchematicPaidGroups& mipsGroups,
                                    XSchematicPaidGroups& memoryGroups, XSchematicPerCoreCounter& counter);

    /** The cost of module for this processor. */
    void XcalculateCost (XDSPCompilableComponent& module);

    /** Brings the figures up to date for the IO buffer counts of the last
        compile, as the file and the property sheet show them. */
    void XupdateFigures();

    //==============================================================================
    /** The schematic's entries after the document's: the figures per core
        (44 to 59), the phantom-power load (210), the sampling rate (43) and,
        on a card-based Pelmor device, its IO-card entries. */
    void XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop);

    /** The schematic's edits the document did not take: 43 changes the
        sampling rate and recalculates every module's cost; on a card-based
        Pelmor device its IO-card edits. True when one was taken. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value);

private:
    XSchematicContainer& schematic;

    JUCE_DECLARE_NON_COPYABLE (XSchematicResources)
};
