// What the schematic costs its processor: the capacities the device gives
// it, the modules' costs added up with shared costs paid once per group and
// per core, the percentages per core, the property sheet that shows them,
// and the device's physical IO counts and labels passed on to the IO modules
// and cards.

#include "XSchematicContainer.h"

#include <model/cards/XCardConnectivityComponent.h>
#include <model/dsp/XDSPIOModuleComponent.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>

#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/settings/XSystemSetting.h>

namespace
{
    // These numbers serve both as values of dspType and as indexes into the cost tables of a
    // module definition, so they cannot be renumbered on their own.
    constexpr int schematicContainerResourceOstrevinFamily = 0, schematicContainerResourcePelmorFamily = 1;

    /** The share of a processor's MIPS its firmware keeps, per family. They
        are single-precision constants: the base load is their exact value
        times the capacity, truncated (1000 x 0.13 gives 129, not 130). */
    constexpr float ostrevinBaseLoad = 0.13f, pelmorBaseLoad = 0.15f;

    /** Memory kind 1 units one IO buffer takes. */
    constexpr juce::uint32 audioBufferUnits = 64, logicBufferUnits = 1;

    // Both ends are included. Cards in these slots take a point index as it is, without the
    // conversion that other slots need.
    constexpr int firstNetworkSlot = 31, lastNetworkSlot = 34;

    /** The family index of the definition's cost tables, or -1 for a family
        that has none. */
    int familyIndex (int dspType)
    {
        // The type is returned unchanged because it is already the table index. Callers test for a
        // negative result before they index with it.
        return dspType == schematicContainerResourceOstrevinFamily || dspType == schematicContainerResourcePelmorFamily ? dspType : -1;
    }

    const XDSPModuleDefinition* definitionOf (XDSPCompilableComponent& module)
    {
        // The result can be null, and the callers in this file check for that before they read any
        // cost.
        return module.XgetDSPModuleDefinition();
    }
}

//==============================================================================
void XSchematicContainer::XsetDeviceResource (juce::uint32 mips, const juce::uint32* memory, juce::uint32 maxAudio,
                                              juce::uint32 maxNetwork, const juce::Array<int>& rates)
{
    mipsCapacity = mips;

    // Without a memory table each capacity becomes 0, and a kind with capacity 0 gets no new
    // percentage later on.
    for (int k = 0; k < C_numMemoryKinds; ++k)
        memoryCapacity[k] = memory != nullptr ? memory[k] : 0;

    if (&rates != &allowedSamplingRates)
        allowedSamplingRates = rates;

    // A rate the device allows is kept; any other gives way to the first in the list. With rates 2
    // and 3 allowed, a current rate of 1 becomes 2. An empty list sets no restriction and leaves
    // the rate alone.
    if (! allowedSamplingRates.isEmpty() && ! allowedSamplingRates.contains (samplingRate))
        samplingRate = allowedSamplingRates.getFirst();

    maxAudioIO = maxAudio;
    maxNetworkIO = maxNetwork;

    juce::uint32 mipsUsed = 0, memoryUsed[C_numMemoryKinds] {};
    xreGenerateSchematicResource (true, 0, 0, mipsUsed, memoryUsed);
}

//==============================================================================
void XSchematicContainer::xreGenerateSchematicResource (bool recalculate, int audio, int logic,
                                                        juce::uint32& mipsUsed, juce::uint32* memoryUsed)
{
    // Leaves both results untouched when the figures are current, even with recalculate set.
    // Callers therefore start them at zero and must not read zero as proof that nothing is used.
    if (! resourcesStale)
        return;

    // Without a compiled audio count the device's full IO is assumed: 64 audio and 32 network
    // channels reserve 96 buffers. Logic has no such fallback and counts as 0.
    const juce::uint32 audioBuffers = audio > 0 ? (juce::uint32) audio : maxAudioIO + maxNetworkIO;
    const juce::uint32 logicBuffers = logic > 0 ? (juce::uint32) logic : 0;

    const double baseLoad = dspType == schematicContainerResourceOstrevinFamily ? (double) ostrevinBaseLoad
                          : dspType == schematicContainerResourcePelmorFamily   ? (double) pelmorBaseLoad
                                                      : 0.0;
    const juce::uint32 allCores = mipsCapacity * numCores;
    // Truncated once over all cores, not core by core: two cores of 1000 at 0.13 give 259, while
    // twice 129 would be 258.
    juce::uint32 mips = (juce::uint32) ((double) allCores * baseLoad);
    juce::uint32 memory[C_numMemoryKinds] {};

    // Empty at the start of each run. The first module of a group pays and later ones do not, so
    // the order of the children decides which module carries a shared cost.
    XPaidGroups mipsGroups, memoryGroups;
    XPerCoreCounter counter;
    const int family = familyIndex (dspType);

    for (auto* child : children)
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
            // Tested before the module is charged, so that the one opening the new core pays the
            // shared costs itself. With a limit of 2, the first module leaves 1, the second leaves
            // 0, and the third gets here and clears the state.
            if (const auto found = counter.find (module->objectID); found != counter.end() && found->second == 0)
            {
                mipsGroups.clear();
                memoryGroups.clear();
                // Clears the counts of all kinds, not just the exhausted one, as the new core has
                // full room for each of them.
                counter.clear();
            }
        }

        juce::uint32 moduleMips = 0, moduleMemory[C_numMemoryKinds] {};
        // Must come before xassignObjectPerCoreLimit, which marks the module's groups as paid. In
        // the reverse order the first module of a group would find its own mark and the shared
        // cost would never be counted.
        xobtainComponentResource (*module, recalculate, moduleMips, moduleMemory, mipsGroups, memoryGroups);
        mips += moduleMips;

        for (int k = 0; k < C_numMemoryKinds; ++k)
            memory[k] += moduleMemory[k];

        xassignObjectPerCoreLimit (*module, mipsGroups, memoryGroups, counter);
        module->coreNumber = 0;
    }

    // Avoids a division by zero; without cores the earlier percentages stay as they are.
    if (numCores != 0)
    {
        const double cores = (double) numCores;
        // The totals are spread evenly, so each figured core shows the same value: 400 MIPS on two
        // cores of 1000 give 20 percent on each.
        const int figured = numCores == 1 ? 1 : C_numFiguredCores;
        // Worked out in 64 bits so that large buffer counts cannot wrap before the comparison with
        // the capacity.
        const juce::uint64 reservation = (juce::uint64) audioBuffers * audioBufferUnits
                                       + (juce::uint64) logicBuffers * logicBufferUnits;

        for (int core = 0; core < figured; ++core)
        {
            if (mipsCapacity != 0)
                mipsPercentage[core] = (double) mips * 100.0 / cores / (double) mipsCapacity;

            for (int k = 0; k < C_numMemoryKinds; ++k)
            {
                const double capacity = (double) memoryCapacity[k];

                if (memoryCapacity[k] == 0)
                    continue;

                if (k != 0)
                {
                    // Only kind 0 holds IO buffers, so the other kinds are measured against their
                    // full capacity.
                    memoryPercentage[core][k] = (double) memory[k] * 100.0 / cores / capacity;
                }
                else if (reservation < memoryCapacity[0])
                {
                    // The buffers are taken off the capacity first. With 10000 units, 6144 of them
                    // reserved, and 1928 used on a single core, the figure is 1928 of 3856, or 50
                    // percent. The strict comparison above keeps the divisor from being zero.
                    memoryPercentage[core][0] = (double) memory[0] * 100.0 / cores
                                              / (double) (memoryCapacity[0] - reservation);
                }
                else
                {
                    // The IO buffers alone fill the memory: what the core
                    // needs against what it has, which is 100 percent or more,
                    // and never the near-zero figure a wrapped difference gives.
                    memoryPercentage[core][0] = ((double) memory[0] / cores + (double) reservation) * 100.0 / capacity;
                }
            }
        }
    }

    // From here on calls return at the top until something marks the figures stale again, as a
    // change of sampling rate does.
    resourcesStale = false;
    mipsUsed = mips;

    // The memory totals are optional: a caller that passes null still gets the MIPS and the
    // percentages.
    if (memoryUsed != nullptr)
        for (int k = 0; k < C_numMemoryKinds; ++k)
            memoryUsed[k] = memory[k];
}

// Answers what the module adds to the running totals, given the groups already paid. It marks
// nothing as paid itself, so the caller has to follow up with xassignObjectPerCoreLimit.
void XSchematicContainer::xobtainComponentResource (XDSPCompilableComponent& module, bool recalculate,
                                                    juce::uint32& mips, juce::uint32* memory,
                                                    const XPaidGroups& mipsGroups, const XPaidGroups& memoryGroups)
{
    if (recalculate)
        xcalculateCost (module);

    // The module's own costs are the starting point and remain the answer when it has no
    // definition or its family has no tables.
    mips = module.mipsCost;

    for (int k = 0; k < C_numMemoryKinds; ++k)
        memory[k] = module.memoryCost[k];

    const auto* kind = definitionOf (module);
    const int family = familyIndex (dspType);

    if (kind == nullptr || family < 0)
        return;

    const auto& cost = kind->XgetResource();
    const auto mipsGroup = (juce::uint32) cost.singleMipsGroup[family];
    const auto memoryGroup = (juce::uint32) cost.singleMemoryGroup[family];

    // Group 0 means no sharing. The first module of a group pays its full MIPS and later ones on
    // the same core pay none.
    if (cost.singleMips[family] && mipsGroup != 0 && mipsGroups.contains (mipsGroup))
        mips = 0;

    if (memoryGroup == 0)
        return;

    const bool paid = memoryGroups.contains (memoryGroup);

    // A non-zero base replaces the module's own figure instead of adding to it. With a cost of 300
    // and a base of 200, the first module counts 200 and the next one 0. Kinds with a base of 0
    // keep the module's own cost.
    for (int k = 0; k < C_numMemoryKinds; ++k)
        if (const auto base = cost.singleMemoryBase[family][k]; base != 0)
            memory[k] = paid ? 0u : (juce::uint32) base;
}

void XSchematicContainer::xassignObjectPerCoreLimit (XDSPCompilableComponent& module, XPaidGroups& mipsGroups,
                                                     XPaidGroups& memoryGroups, XPerCoreCounter& counter)
{
    const auto* kind = definitionOf (module);
    const int family = familyIndex (dspType);

    if (kind == nullptr || family < 0)
        return;

    const auto& cost = kind->XgetResource();

    if (const int limit = cost.perCoreLimit[family]; kind->XisLimitedObject() && limit != 0)
    {
        // A kind not yet counted on this core starts with its full limit.
        int left = limit;

        if (const auto found = counter.find (module.objectID); found != counter.end())
        {
            left = found->second;

            // The total run clears the counter before it charges a module with no room left, so
            // this is reached only if a caller skips that step. The count then restarts as on a
            // new core instead of going below zero.
            if (left == 0)
            {
                XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::xassignObjectPerCoreLimit: ***** Should not hit this case. Program error!");
                left = limit;
            }
        }

        // Holds the room left after this module. A limit of 1 stores 0 at once, which makes the
        // next module with the same ID open a new core.
        counter[module.objectID] = left - 1;
    }

    if (const auto group = (juce::uint32) cost.singleMipsGroup[family]; cost.singleMips[family] && group != 0)
        mipsGroups.addIfNotAlreadyThere (group);

    if (const auto group = (juce::uint32) cost.singleMemoryGroup[family]; cost.singleMemoryBase[family][0] != 0 && group != 0)
        memoryGroups.addIfNotAlreadyThere (group);
}

//==============================================================================
void XSchematicContainer::XsetAvailablePhysicalIO (int ioType, juce::uint32 inputs, juce::uint32 outputs)
{
    // The type indexes both arrays below, so a value outside them is ignored.
    if (ioType < 0 || ioType >= C_numIOTypes)
        return;

    availablePhysicalInputs[ioType] = inputs;
    availablePhysicalOutputs[ioType] = outputs;

    // Each module of this IO type is told, unlike the label methods, which stop at the first
    // match. The counts are also kept in the schematic, whether or not such a module exists.
    for (auto* child : children)
        if (auto* module = dynamic_cast<XDSPIOModuleComponent*> (child);
            module != nullptr && module->XgetIOType() == ioType && module->XgetDSPModuleDefinition() != nullptr)
            module->XsetAvailablePhysicalIO ((int) inputs, (int) outputs);
}

void XSchematicContainer::XsetIOModulePointLabel (int ioType, int behaviour, int index, juce::String& label)
{
    if (dspType != schematicContainerResourceOstrevinFamily)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XsetIOModulePointLabel: Invalid Schematic type");
        return;
    }

    if (behaviour != XIO_INPUT && behaviour != XIO_OUTPUT)
        return;

    // A device input comes into the schematic out of the input module, a
    // device output leaves it through the output module.
    const bool deviceInput = behaviour == XIO_INPUT;

    // Only the first module with the right type and direction gets the label. If there is none,
    // the call ends without any change.
    for (auto* child : children)
    {
        auto* module = dynamic_cast<XDSPIOModuleComponent*> (child);

        if (module == nullptr || module->XgetIOType() != ioType)
            continue;

        const auto* kind = module->XgetDSPModuleDefinition();

        // For a device input the module must be a signal source, for a device output it must not
        // be one.
        if (kind == nullptr || kind->XisSignalSource() != deviceInput)
            continue;

        if (deviceInput)
            module->XsetOutputPointLabel (index, label);
        else
            module->XsetInputPointLabel (index, label);

        return;
    }
}

void XSchematicContainer::XsetPhysicalIOCardModulePointLabel (int ioType, int behaviour, int index, juce::String& label)
{
    if (dspType != schematicContainerResourcePelmorFamily)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XsetPhysicalIOCardModulePointLabel: Invalid Schematic type");
        return;
    }

    for (auto* child : children)
    {
        auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child);

        // Trigger action cards are passed over even when their IO type matches.
        if (card == nullptr || card->ioType != ioType || dynamic_cast<XDSPTriggerActionIOCardComponent*> (card) != nullptr)
            continue;

        // 1 for a card whose points feed the schematic, 0 for one fed by it.
        const int source = XDSPPhysicalIOCardComponent::XgetIOBehaviour (card->definition);
        // Stays the plain index for cards in the network slots; the other cards replace it with a
        // position on the card itself.
        int position = index;

        if (card->slot < (unsigned int) firstNetworkSlot || card->slot > (unsigned int) lastNetworkSlot)
        {
            // The index counts through all cards of one type in their order. With 8 points per
            // card, the card with order 1 covers 8 to 15, so index 10 is its point 2.
            const int first = card->typeOrder * card->pointsPerCard;

            if (source == behaviour || index < first || index >= first + card->pointsPerCard)
                continue;

            position = index - first;
        }

        // The directions cross over: a device output is an input point of the card, because the
        // schematic feeds it, and a device input is an output point.
        if (behaviour == XIO_OUTPUT && source == XIO_INPUT)
        {
            card->XsetInputPointLabel (position, label);
            return;
        }

        if (behaviour == XIO_INPUT && source == XIO_OUTPUT)
        {
            card->XsetOutputPointLabel (position, label);
            return;
        }
    }
}

//==============================================================================
bool XSchematicContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XDocumentContainer::XloadPropertyAttributes (list, editing, dragAndDrop);

    juce::uint32 mipsUsed = 0, memoryUsed[C_numMemoryKinds] {};
    // Brings the percentages up to date before they are listed. The totals are not needed here,
    // and the modules' stored costs are used as they are.
    xreGenerateSchematicResource (false, (int) audioIOBuffers, (int) logicIOBuffers, mipsUsed, memoryUsed);

    // Values can be edited only when both flags are set and the schematic is not marked as
    // non-editable.
    const bool readOnly = ! (editing && dragAndDrop) || nonEditable;

    if (numCores != 0)
    {
        const int figured = numCores > 1 ? C_numFiguredCores : 1;

        // The entries alternate core 1 and core 2: MIPS, then the memory kinds.
        for (int core = 0; core < figured; ++core)
        {
            list.XaddPropertyData ((KavrelPropertyID) (KPROP_MIPS_CORE1 + core), readOnly, mipsPercentage[core]);

            // The ID is computed, so the property IDs must stay consecutive: kind 1 on the second
            // core is the first ID plus 3.
            for (int k = 0; k < C_numMemoryKinds; ++k)
                list.XaddPropertyData ((KavrelPropertyID) (KPROP_DATA_MEM_A_CORE1 + 2 * k + core), readOnly,
                                       memoryPercentage[core][k]);
        }
    }

    // A negative load means there is no figure to show, while 0 is listed as a real value.
    if (phantomLoad >= 0.0)
        list.XaddPropertyData (KPROP_PHANTOM_POWER, readOnly, phantomLoad);

    if (! allowedSamplingRates.isEmpty())
    {
        // The sheet counts rates from 1 and the schematic from 0. XupdatePropertyAttributes takes
        // the 1 off again, so the two must change together.
        list.XaddPropertyData (KPROP_SAMPLING_RATE, readOnly, samplingRate + 1);

        juce::StringArray names;
        juce::Array<int> values;

        for (auto rate : allowedSamplingRates)
        {
            // A rate without a known name still gets an empty entry, which keeps names and values
            // paired by position.
            names.add (rate >= 0 && rate < (int) juce::numElementsInArray (XSystemSetting::C_samplingRateName)
                           ? XSystemSetting::C_samplingRateName[rate] : juce::String());
            values.add (rate + 1);
        }

        list.XsetPropertyOptions (KPROP_SAMPLING_RATE, names, values);
    }

    // The card settings belong to the owning device. If the owner is of another kind, the sheet
    // simply goes without them.
    if (dspType == schematicContainerResourcePelmorFamily)
        if (auto* device = dynamic_cast<XCardConnectivityComponent*> (owner))
            device->XloadIOCardConfigPropertyAttributes (list, editing, dragAndDrop);

    return true;
}

bool XSchematicContainer::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // The base class goes first, and a property it accepts is not looked at again here.
    if (XDocumentContainer::XupdatePropertyAttributes (id, value))
        return true;

    if (id == KPROP_SAMPLING_RATE)
    {
        const int rate = (int) value;

        // Choosing the current rate again is reported as no change, so the document is not marked
        // as modified.
        if (rate == samplingRate + 1)
            return false;

        samplingRate = rate - 1;
        // Has to be set before the call below, which would otherwise return at once and keep the
        // figures of the old rate.
        resourcesStale = true;

        juce::uint32 mipsUsed = 0, memoryUsed[C_numMemoryKinds] {};
        // Recalculates each module's own cost as well, not just the sum, with the new rate already
        // in place.
        xreGenerateSchematicResource (true, (int) audioIOBuffers, (int) logicIOBuffers, mipsUsed, memoryUsed);
        XpropagateParentModifiedState (true);
        return true;
    }

    if (dspType == schematicContainerResourcePelmorFamily)
    {
        if (auto* device = dynamic_cast<XCardConnectivityComponent*> (owner);
            device != nullptr && device->XupdateIOCardConfigPropertyAttributes (id, value))
        {
            // Reached only when the device accepted the value, so a refused property leaves the
            // modified state alone.
            XpropagateParentModifiedState (true);
            return true;
        }
    }

    // Tells the caller that no one took the property or that its value did not change.
    return false;
}
