// What the schematic costs its processor: the capacities the device gives
// it, the modules' costs added up with shared costs paid once per group and
// per core, the percentages per core and the property sheet that shows them.

#include "XSchematicResources.h"
#include "XSchematicContainer.h"

#include <model/cards/XCardConnectivityComponent.h>

#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/settings/XSystemSetting.h>

namespace
{
    // These values serve both as the schematic's DSP type and as the index into the cost tables'
    // per-family arrays, so they must match the order of those arrays.
    constexpr int schematicResourcesOstrevinFamily = 0, schematicResourcesPelmorFamily = 1;
    constexpr int memoryKinds = XSchematicContainer::C_numMemoryKinds;

    /** The share of a processor's MIPS its firmware keeps, per family. They
        are single-precision constants: the base load is their exact value
        times the capacity, truncated (1000 x 0.13 gives 129, not 130). */
    constexpr float ostrevinBaseLoad = 0.13f, pelmorBaseLoad = 0.15f;

    /** Memory kind 1 units one IO buffer takes. */
    constexpr juce::uint32 audioBufferUnits = 64, logicBufferUnits = 1;

    /** The family index of the definition's cost tables, or -1 for a family
        that has none. */
    int familyIndex (int dspType)
    {
        // Callers must test for -1 before indexing a cost table. They then treat the module as
        // having no shared costs and no per-core limit.
        return dspType == schematicResourcesOstrevinFamily || dspType == schematicResourcesPelmorFamily ? dspType : -1;
    }

    // The result may be null; callers then use the module's own cost figures unchanged.
    const XDSPModuleDefinition* definitionOf (XDSPCompilableComponent& module)
    {
        return module.XgetDSPModuleDefinition();
    }
}

//==============================================================================
XSchematicResources::XSchematicResources (XSchematicContainer& schematicToUse)
    : schematic (schematicToUse)
{
}

// The cost depends on the capacities and the sampling rate, so these must be up to date on the
// schematic before a recalculation.
void XSchematicResources::XcalculateCost (XDSPCompilableComponent& module)
{
    module.XcalculateModuleResource (schematic.mipsCapacity, schematic.memoryCapacity, schematic.samplingRate);
}

// Brings the percentages up to date from the costs the modules already store, with the IO buffer
// counts last kept on the schematic. The totals land in locals and are dropped, as the result
// wanted here is the percentages. It does nothing when the figures are not stale.
void XSchematicResources::XupdateFigures()
{
    juce::uint32 mipsUsed = 0, memoryUsed[memoryKinds] {};
    xreGenerateSchematicResource (false, (int) schematic.audioIOBuffers, (int) schematic.logicIOBuffers,
                                  mipsUsed, memoryUsed);
}

//==============================================================================
void XSchematicResources::XsetDeviceResource (juce::uint32 mips, const juce::uint32* memory, juce::uint32 maxAudio,
                                              juce::uint32 maxNetwork, const juce::Array<int>& rates)
{
    auto& s = schematic;
    s.mipsCapacity = mips;

    // Without a memory table all capacities become 0, and the percentage step skips such kinds.
    for (int k = 0; k < memoryKinds; ++k)
        s.memoryCapacity[k] = memory != nullptr ? memory[k] : 0;

    // The caller may hand in the schematic's own list, which then needs no copy.
    if (&rates != &s.allowedSamplingRates)
        s.allowedSamplingRates = rates;

    // A rate the device does not offer falls back to the first one it does; an empty list leaves
    // the rate alone. This has to be settled before the modules' costs are worked out from it.
    if (! s.allowedSamplingRates.isEmpty() && ! s.allowedSamplingRates.contains (s.samplingRate))
        s.samplingRate = s.allowedSamplingRates.getFirst();

    // Both maxima must be stored before the call below, which passes 0 for the audio buffers and
    // so reserves memory for their sum.
    s.maxAudioIO = maxAudio;
    s.maxNetworkIO = maxNetwork;

    juce::uint32 mipsUsed = 0, memoryUsed[memoryKinds] {};
    xreGenerateSchematicResource (true, 0, 0, mipsUsed, memoryUsed);
}

//==============================================================================
void XSchematicResources::xreGenerateSchematicResource (bool recalculate, int audio, int logic,
                                                        juce::uint32& mipsUsed, juce::uint32* memoryUsed)
{
    auto& s = schematic;

    // With the flag clear the output arguments are left untouched, which is why the callers here
    // start them at zero. Anyone changing an input must set the flag first to get new figures.
    if (! s.resourcesStale)
        return;

    // A positive count comes from actual buffer use. Otherwise the audio side assumes the device's
    // maximum of audio plus network IO, and the logic side assumes none.
    const juce::uint32 audioBuffers = audio > 0 ? (juce::uint32) audio : s.maxAudioIO + s.maxNetworkIO;
    const juce::uint32 logicBuffers = logic > 0 ? (juce::uint32) logic : 0;

    const double baseLoad = s.dspType == schematicResourcesOstrevinFamily ? (double) ostrevinBaseLoad
                          : s.dspType == schematicResourcesPelmorFamily   ? (double) pelmorBaseLoad
                                                                          : 0.0;
    // The base load is taken on all cores together, because the total is divided by the core count
    // again below. Two cores of 1000 in the 0.13 family start at 259, which shows as 12.95 percent
    // on each.
    const juce::uint32 allCores = s.mipsCapacity * s.numCores;
    juce::uint32 mips = (juce::uint32) ((double) allCores * baseLoad);
    juce::uint32 memory[memoryKinds] {};

    // The groups already paid for and the room left per limited kind describe the core being
    // filled, and they live for this one pass.
    XSchematicPaidGroups mipsGroups, memoryGroups;
    XSchematicPerCoreCounter counter;
    const int family = familyIndex (s.dspType);

    for (auto* child : s.children)
    {
        auto* module = dynamic_cast<XDSPCompilableComponent*> (child);

        if (module == nullptr)
            continue;

        // A kind limited per core that has no room left starts a new core,
        // where the shared costs are paid again.
        if (const auto* kind = definitionOf (*module);
            kind != nullptr && family >= 0 && kind->XisLimitedObject()
            && kind->XgetResource().perCoreLimit[family] != 0)
        {
            // With a limit of 2, the first module leaves 1 and the second leaves 0; the third
            // finds that 0 and opens a new core. A kind not yet in the counter has its full room.
            // Everything is cleared, including the counters of other kinds, since a new core
            // starts empty.
            if (const auto found = counter.find (module->objectID); found != counter.end() && found->second == 0)
            {
                mipsGroups.clear();
                memoryGroups.clear();
                counter.clear();
            }
        }

        juce::uint32 moduleMips = 0, moduleMemory[memoryKinds] {};
        // The cost must be read before the module's groups are recorded below; the other way
        // round, the first module of a group would find its own group paid and count as free.
        xobtainComponentResource (*module, recalculate, moduleMips, moduleMemory, mipsGroups, memoryGroups);
        mips += moduleMips;

        for (int k = 0; k < memoryKinds; ++k)
            memory[k] += moduleMemory[k];

        xassignObjectPerCoreLimit (*module, mipsGroups, memoryGroups, counter);
        // This pass only adds up costs, so it leaves each module on core 0.
        module->coreNumber = 0;
    }

    if (s.numCores != 0)
    {
        const double cores = (double) s.numCores;
        // Beyond one core, the fixed number of figured cores is filled, and each gets the same
        // even share whatever the modules' real placement.
        const int figured = s.numCores == 1 ? 1 : XSchematicContainer::C_numFiguredCores;
        // Computed in 64 bits so that large buffer counts cannot wrap before the comparison with
        // the capacity. 100 audio and 20 logic buffers reserve 6420 units.
        const juce::uint64 reservation = (juce::uint64) audioBuffers * audioBufferUnits
                                       + (juce::uint64) logicBuffers * logicBufferUnits;

        for (int core = 0; core < figured; ++core)
        {
            // A total of 500 on two cores of 1000 gives 25 percent for each. A capacity of 0
            // leaves the earlier figure in place instead of dividing by it.
            if (s.mipsCapacity != 0)
                s.mipsPercentage[core] = (double) mips * 100.0 / cores / (double) s.mipsCapacity;

            for (int k = 0; k < memoryKinds; ++k)
            {
                const double capacity = (double) s.memoryCapacity[k];

                if (s.memoryCapacity[k] == 0)
                    continue;

                if (k != 0)
                {
                    s.memoryPercentage[core][k] = (double) memory[k] * 100.0 / cores / capacity;
                }
                else if (reservation < s.memoryCapacity[0])
                {
                    // Only kind 0 holds the IO buffers, so its usage is measured against what they
                    // leave. With a capacity of 10000, 6420 reserved and 1790 used on one core,
                    // 3580 remain and the figure is 50 percent. The strict comparison keeps the
                    // divisor above zero.
                    s.memoryPercentage[core][0] = (double) memory[0] * 100.0 / cores
                                                / (double) (s.memoryCapacity[0] - reservation);
                }
                else
                {
                    // The IO buffers alone fill the memory: what the core
                    // needs against what it has, which is 100 percent or more,
                    // and never the near-zero figure a wrapped difference gives.
                    s.memoryPercentage[core][0] = ((double) memory[0] / cores + (double) reservation) * 100.0 / capacity;
                }
            }
        }
    }

    // Cleared only after the percentages are written; later calls return early until something
    // sets it again.
    s.resourcesStale = false;
    mipsUsed = mips;

    if (memoryUsed != nullptr)
        for (int k = 0; k < memoryKinds; ++k)
            memoryUsed[k] = memory[k];
}

// Gives the module's cost as it counts on the current core. It only reads the paid groups;
// recording them is left to xassignObjectPerCoreLimit.
void XSchematicResources::xobtainComponentResource (XDSPCompilableComponent& module, bool recalculate,
                                                    juce::uint32& mips, juce::uint32* memory,
                                                    const XSchematicPaidGroups& mipsGroups,
                                                    const XSchematicPaidGroups& memoryGroups)
{
    if (recalculate)
        XcalculateCost (module);

    mips = module.mipsCost;

    for (int k = 0; k < memoryKinds; ++k)
        memory[k] = module.memoryCost[k];

    const auto* kind = definitionOf (module);
    const int family = familyIndex (schematic.dspType);

    if (kind == nullptr || family < 0)
        return;

    const auto& cost = kind->XgetResource();
    const auto mipsGroup = (juce::uint32) cost.singleMipsGroup[family];
    const auto memoryGroup = (juce::uint32) cost.singleMemoryGroup[family];

    // The first module of a MIPS group pays its full cost and the later ones on the same core pay
    // nothing. Group 0 means the cost is not shared.
    if (cost.singleMips[family] && mipsGroup != 0 && mipsGroups.contains (mipsGroup))
        mips = 0;

    if (memoryGroup == 0)
        return;

    const bool paid = memoryGroups.contains (memoryGroup);

    // For a shared kind of memory the table's base replaces the module's own figure instead of
    // adding to it. With a base of 200, the first module counts 200 and the next in the group 0,
    // until a new core starts. Kinds whose base is 0 keep the module's own cost.
    for (int k = 0; k < memoryKinds; ++k)
        if (const auto base = cost.singleMemoryBase[family][k]; base != 0)
            memory[k] = paid ? 0u : (juce::uint32) base;
}

// Call this once per module, after its cost has been read: it uses up one place on the core and
// marks the module's groups as paid for those that follow.
void XSchematicResources::xassignObjectPerCoreLimit (XDSPCompilableComponent& module, XSchematicPaidGroups& mipsGroups,
                                                     XSchematicPaidGroups& memoryGroups, XSchematicPerCoreCounter& counter)
{
    const auto* kind = definitionOf (module);
    const int family = familyIndex (schematic.dspType);

    if (kind == nullptr || family < 0)
        return;

    const auto& cost = kind->XgetResource();

    if (const int limit = cost.perCoreLimit[family]; kind->XisLimitedObject() && limit != 0)
    {
        // A kind seen for the first time on this core starts with its full limit. The resource
        // pass clears the counter before a kind at 0 gets here, so the error branch below is for
        // callers that skip that step.
        int left = limit;

        if (const auto found = counter.find (module.objectID); found != counter.end())
        {
            left = found->second;

            if (left == 0)
            {
                XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::xassignObjectPerCoreLimit: ***** Should not hit this case. Program error!");
                left = limit;
            }
        }

        counter[module.objectID] = left - 1;
    }

    // Groups are added once however many modules share them, and only when the tests that make the
    // cost shared hold.
    if (const auto group = (juce::uint32) cost.singleMipsGroup[family]; cost.singleMips[family] && group != 0)
        mipsGroups.addIfNotAlreadyThere (group);

    if (const auto group = (juce::uint32) cost.singleMemoryGroup[family]; cost.singleMemoryBase[family][0] != 0 && group != 0)
        memoryGroups.addIfNotAlreadyThere (group);
}

//==============================================================================
void XSchematicResources::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    auto& s = schematic;
    // The percentages must be refreshed before they are copied into the list, which receives plain
    // values.
    XupdateFigures();

    // Entries can be changed only when both flags are set and the schematic is not locked against
    // editing.
    const bool readOnly = ! (editing && dragAndDrop) || s.nonEditable;

    if (s.numCores != 0)
    {
        const int figured = s.numCores > 1 ? XSchematicContainer::C_numFiguredCores : 1;

        // The entries alternate core 1 and core 2: MIPS, then the memory kinds.
        for (int core = 0; core < figured; ++core)
        {
            list.XaddPropertyData ((KavrelPropertyID) (KPROP_MIPS_CORE1 + core), readOnly, s.mipsPercentage[core]);

            // The offset relies on the property ids being consecutive and alternating by core:
            // kind 1 on core 2 is 2 * 1 + 1 = 3 past the first. A third core would run into the
            // ids of the next kind.
            for (int k = 0; k < memoryKinds; ++k)
                list.XaddPropertyData ((KavrelPropertyID) (KPROP_DATA_MEM_A_CORE1 + 2 * k + core), readOnly,
                                       s.memoryPercentage[core][k]);
        }
    }

    // A negative load means there is no figure to show.
    if (s.phantomLoad >= 0.0)
        list.XaddPropertyData (KPROP_PHANTOM_POWER, readOnly, s.phantomLoad);

    if (! s.allowedSamplingRates.isEmpty())
    {
        // The sheet works with the rate index plus one, so index 0 appears as 1. The option values
        // below use the same shift, and XupdatePropertyAttributes takes it off again.
        list.XaddPropertyData (KPROP_SAMPLING_RATE, readOnly, s.samplingRate + 1);

        juce::StringArray names;
        juce::Array<int> values;

        for (auto rate : s.allowedSamplingRates)
        {
            // An index outside the name table gets an empty label but still adds an entry, so
            // names and values stay paired by position.
            names.add (rate >= 0 && rate < (int) juce::numElementsInArray (XSystemSetting::C_samplingRateName)
                           ? XSystemSetting::C_samplingRateName[rate] : juce::String());
            values.add (rate + 1);
        }

        list.XsetPropertyOptions (KPROP_SAMPLING_RATE, names, values);
    }

    // Only this family has IO card settings here, and only when the owner is a card connectivity
    // component.
    if (s.dspType == schematicResourcesPelmorFamily)
        if (auto* device = dynamic_cast<XCardConnectivityComponent*> (s.owner))
            device->XloadIOCardConfigPropertyAttributes (list, editing, dragAndDrop);
}

// Returns true only when the change was taken up, in which case the parent has been told it is
// modified. Choosing the rate already in use returns false and recalculates nothing.
bool XSchematicResources::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    auto& s = schematic;

    if (id == KPROP_SAMPLING_RATE)
    {
        const int rate = (int) value;

        if (rate == s.samplingRate + 1)
            return false;

        s.samplingRate = rate - 1;
        // The flag must be set before the call below, which would otherwise return at once. The
        // modules' costs are recalculated there because they depend on the rate.
        s.resourcesStale = true;

        juce::uint32 mipsUsed = 0, memoryUsed[memoryKinds] {};
        xreGenerateSchematicResource (true, (int) s.audioIOBuffers, (int) s.logicIOBuffers, mipsUsed, memoryUsed);
        s.XpropagateParentModifiedState (true);
        return true;
    }

    if (s.dspType == schematicResourcesPelmorFamily)
    {
        // Any other property is offered to the owner's IO cards, and the schematic is marked as
        // modified only if they accept it.
        if (auto* device = dynamic_cast<XCardConnectivityComponent*> (s.owner);
            device != nullptr && device->XupdateIOCardConfigPropertyAttributes (id, value))
        {
            s.XpropagateParentModifiedState (true);
            return true;
        }
    }

    return false;
}
