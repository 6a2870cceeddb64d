/*
 * Checks how a schematic adds up the MIPS and memory of its modules and turns the sums into
 * percentages per core. Figures are recomputed only while the stale flag is up, so most tests
 * raise it through a helper, regenerate and compare. Modules of one group share certain costs, and
 * a limit per core makes a group pay again for each core it spreads to. The later tests cover what
 * the device hands down: capacities, sampling rates, physical I/O counts and point labels, which
 * go to I/O modules in family 0 and to cards in family 1.
 */
#include "XSchematicTestSupport.h"

#include <model/dsp/XDSPIOModuleComponent.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>

#include <base/parameters/XPropertyDataList.h>

namespace
{
    // Costs the sums below rely on: sharedMips has 100 MIPS paid once per group and 4 of memory 0
    // each; twoPerCore has 10 MIPS and 2 of memory 1 each, with 500 of memory 0 and 7 of memory 2
    // shared; resourcePlain has 30 MIPS and 40 of memory 0. Kind 1 in the comments is index 0 of
    // the arrays.
    constexpr KavrelObjectID sharedMips = 5, twoPerCore = 6, resourcePlain = 7, groupWithoutKind1 = 8;

    /** The figures regenerated from stale, with the stored buffer counts. */
    juce::uint32 schematicResourceRegenerate (XSchematicContainer& schematic, juce::uint32* memory = nullptr, bool recalculate = false)
    {
        // Zeroed here because the call leaves both untouched when it finds nothing to do.
        juce::uint32 mips = 0, sums[7] {};
        // Without the flag the call below returns at once and the figures stay as they were.
        schematic.resourcesStale = true;
        schematic.xreGenerateSchematicResource (recalculate, (int) schematic.audioIOBuffers,
                                                (int) schematic.logicIOBuffers, mips, sums);

        // Callers that only want the MIPS pass no array; one that is passed needs room for seven
        // entries.
        if (memory != nullptr)
            std::copy (std::begin (sums), std::end (sums), memory);

        return mips;
    }

    // Builds a module of the wanted type and hands it to the schematic. The returned pointer is
    // only for inspection. A wrong type gives null after the unique_ptr has destroyed the object,
    // so callers check before use.
    template <class T>
    T* addByFactory (XSchematicContainer& schematic, KavrelObjectID id, int channels)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, &schematic, nullptr));
        auto* typed = dynamic_cast<T*> (object.get());
        EXPECT_NE (typed, nullptr) << id;

        if (typed == nullptr)
            return nullptr;

        object.release();
        typed->dspDeviceType = schematic.dspType;
        typed->numInGroups = channels;
        typed->XreConstructIOPointsFromDefinition();
        schematic.XaddChild (typed);
        return typed;
    }

    XDSPPhysicalIOCardComponent* schematicResourceAddCard (XSchematicContainer& schematic, KavrelObjectID id, unsigned int slot,
                                          int points, int typeOrder)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, &schematic, nullptr));
        auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (object.release());
        EXPECT_NE (card, nullptr) << id;

        if (card == nullptr)
            return nullptr;

        card->XsetCardSlotNumber (slot, points);
        // Counts the cards of one kind. With 8 points each, order 0 covers the indices 0 to 7 and
        // order 1 covers 8 to 15.
        card->typeOrder = typeOrder;
        schematic.XaddChild (card);
        return card;
    }

    juce::String labelOf (juce::Array<XIO*>& points, int index)
    {
        return index < points.size() && points[index] != nullptr ? points[index]->ioLabel : juce::String ("<none>");
    }
}

//==============================================================================
TEST (XSchematicResource, BaseLoadOfEachFamily)
{
    XSchematicScope scope;

    // The load is spread evenly over the cores and set against the capacity of one core: 300 MIPS
    // on 2 cores are 150 each, or 15 percent of 1000. A core2 of -1 means that the figure must not
    // be written.
    struct Case { int family; juce::uint32 cores; juce::uint32 mips; double core1, core2; };
    const Case cases[] = {
        { 0, 1, 129, 12.9, -1.0 },      // 1000 x 0.13 in single precision, truncated
        { 1, 2, 300, 15.0, 15.0 },      // 2000 x 0.15
        { 1, 1, 150, 15.0, -1.0 },
        { 2, 1, 0,   0.0,  -1.0 },      // no family, no base load
        { 0, 3, 389, 389 / 30.0, 389 / 30.0 },    // 3000 x 0.13 truncated; only cores 1 and 2 are figured
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("family " + juce::String (c.family) + ", " + juce::String (c.cores) + " cores");
        auto schematic = XmakeSchematic (c.family, c.cores);
        // A mark that no calculation produces, so an untouched second core can be recognised.
        schematic->mipsPercentage[1] = -1.0;
        EXPECT_EQ (schematicResourceRegenerate (*schematic), 0u);      // no capacity: no base load, nothing figured
        EXPECT_EQ (schematic->mipsPercentage[0], 0.0);

        const juce::uint32 memory[7] {};
        // Raised again by hand, since regenerating lowers it.
        schematic->resourcesStale = true;
        schematic->XsetDeviceResource (1000, memory, 0, 0, {});
        EXPECT_EQ (schematicResourceRegenerate (*schematic), c.mips);
        EXPECT_DOUBLE_EQ (schematic->mipsPercentage[0], c.core1);
        EXPECT_DOUBLE_EQ (schematic->mipsPercentage[1], c.core2);
        EXPECT_FALSE (schematic->resourcesStale);
    }
}

TEST (XSchematicResource, FiguresAreOnlyRegeneratedWhenStale)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic (0);
    const juce::uint32 memory[7] {};
    schematic->XsetDeviceResource (1000, memory, 0, 0, {});
    // Setting the device's resources already brings the figures up to date, which is the state
    // this test starts from.
    ASSERT_FALSE (schematic->resourcesStale);

    // The 99 and the sevens are marks: they survive only if the call does nothing at all.
    schematic->mipsPercentage[0] = 99.0;
    juce::uint32 mips = 7, used[7] { 7, 7, 7, 7, 7, 7, 7 };
    // The request to recalculate is true here and still has no effect, so the stale flag decides
    // first.
    schematic->xreGenerateSchematicResource (true, 0, 0, mips, used);
    EXPECT_EQ (mips, 7u);
    EXPECT_EQ (used[6], 7u);
    EXPECT_EQ (schematic->mipsPercentage[0], 99.0);

    // Adding, asking and removing make them stale again.
    auto& module = XaddModule (*schematic, resourcePlain);
    EXPECT_TRUE (schematic->resourcesStale);
    // 129 is the base load for a capacity of 1000, and the module adds its 30.
    EXPECT_EQ (schematicResourceRegenerate (*schematic), 129u + 30u);

    // Lowered by hand, so that only the handler can have raised it.
    schematic->resourcesStale = false;
    schematic->XmoduleResourceUpdateRequestHandler (&module);
    EXPECT_TRUE (schematic->resourcesStale);
}

TEST (XSchematicResource, OnePaymentPerSharedMipsGroup)
{
    XSchematicScope scope;

    for (int family = 0; family < 2; ++family)
    {
        auto schematic = XmakeSchematic (family);

        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (XaddModule (*schematic, sharedMips).mipsCost, 100u);

        XaddModule (*schematic, resourcePlain);
        juce::uint32 memory[7] {};
        // The group of three pays 100 once and the plain module its own 30, giving 130 and not
        // 330.
        EXPECT_EQ (schematicResourceRegenerate (*schematic, memory), 100u + 30u) << family;     // no capacity: no base load
        EXPECT_EQ (memory[0], 3u * 4u + 40u) << "memory is not shared by the MIPS group";
    }
}

TEST (XSchematicResource, PerCoreLimitRestartsTheSharedCosts)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic (1);

    // With two modules allowed per core, five of them fill cores as 2, 2 and 1. The first on each
    // core pays the shared part, so the 500 is due three times.
    for (int i = 0; i < 5; ++i)
        XaddModule (*schematic, twoPerCore);

    juce::uint32 memory[7] {};
    EXPECT_EQ (schematicResourceRegenerate (*schematic, memory), 5u * 10u);
    EXPECT_EQ (memory[0], 500u + 0u + 500u + 0u + 500u);    // the group's base once per core
    EXPECT_EQ (memory[1], 5u * 2u);                         // not shared: each pays its own
    EXPECT_EQ (memory[2], 7u + 0u + 7u + 0u + 7u);

    // The cores are counted only for the sums; the modules themselves are not assigned to one.
    for (auto* child : schematic->children)
        EXPECT_EQ (dynamic_cast<XDSPCompilableComponent*> (child)->coreNumber, 0u);
}

TEST (XSchematicResource, SharingStepByStep)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic (1);
    auto& limited = XaddModule (*schematic, twoPerCore);
    auto& withoutKind1 = XaddModule (*schematic, groupWithoutKind1);

    // These carry the state from one module to the next: which groups have paid, and how many
    // modules of an object sit on the current core. The caller keeps them for the whole pass.
    XSchematicContainer::XPaidGroups mipsGroups, memoryGroups;
    XSchematicContainer::XPerCoreCounter counter;
    juce::uint32 mips = 0, memory[7] {};

    // Writes the cost of this one module into the array and doesn't add to it, which is why memory
    // 0 reads 500 here and 0 after the second call.
    schematic->xobtainComponentResource (limited, false, mips, memory, mipsGroups, memoryGroups);
    EXPECT_EQ (memory[0], 500u);
    // Comes after the cost has been read. Once both steps are done, group 4 counts as paid and one
    // of the two places on the core is taken.
    schematic->xassignObjectPerCoreLimit (limited, mipsGroups, memoryGroups, counter);
    EXPECT_EQ (memoryGroups, XSchematicContainer::XPaidGroups ({ 4u }));
    EXPECT_EQ (counter[twoPerCore], 1);

    schematic->xobtainComponentResource (limited, false, mips, memory, mipsGroups, memoryGroups);
    EXPECT_EQ (memory[0], 0u);
    EXPECT_EQ (memory[2], 0u);
    // This part isn't shared, so the second module pays its 2 although its group has already paid.
    EXPECT_EQ (memory[1], 2u);

    // A group whose kind-1 base is 0 is never recorded: each module pays again.
    for (int i = 0; i < 2; ++i)
    {
        schematic->xobtainComponentResource (withoutKind1, false, mips, memory, mipsGroups, memoryGroups);
        EXPECT_EQ (memory[1], 6u);
        schematic->xassignObjectPerCoreLimit (withoutKind1, mipsGroups, memoryGroups, counter);
    }

    // Still only group 4: neither of the two passes above has left an entry for the other group.
    EXPECT_EQ (memoryGroups, XSchematicContainer::XPaidGroups ({ 4u }));

    // A counter found at 0 is a caller's error: logged, and the core starts again.
    counter[twoPerCore] = 0;
    XLogCapture log;
    schematic->xassignObjectPerCoreLimit (limited, mipsGroups, memoryGroups, counter);
    // The count ends at 1, as after a first module, so the pass can go on despite the logged
    // error.
    EXPECT_EQ (counter[twoPerCore], 1);
    EXPECT_TRUE (log.contains ("XSchematicContainer::xassignObjectPerCoreLimit: ***** Should not hit this case. Program error!"));
}

TEST (XSchematicResource, IOBuffersReserveMemoryKind1)
{
    XSchematicScope scope;

    // Each audio buffer reserves 64 and each logic buffer 1, taken off the capacity before the
    // percentage is formed: 10000 - 16 x 64 - 10 = 8966. Without a stored audio count, the
    // device's audio and network maxima are added instead, here 8 + 8 = 16. If the reservation
    // reaches the capacity, nothing is left to divide by, so it is added to the usage: (40 + 1024)
    // of 1000 is 106.4 percent.
    struct Case { const char* name; juce::uint32 capacity; juce::uint32 audio, logic, maxAudio, maxNetwork; double percent; };
    const Case cases[] = {
        { "16 audio and 10 logic buffers",   10000, 16, 10, 0, 0,   40 * 100.0 / 8966.0 },
        { "no stored audio count",           10000, 0,  10, 8, 8,   40 * 100.0 / 8966.0 },
        { "no buffers at all",               10000, 0,  0,  0, 0,   40 * 100.0 / 10000.0 },
        { "reservation above the capacity",  1000,  16, 0,  0, 0,   (40 + 1024) * 100.0 / 1000.0 },
        { "reservation at the capacity",     1024,  16, 0,  0, 0,   (40 + 1024) * 100.0 / 1024.0 },
        { "beyond 32 bits",                  1000,  0x4000000, 0, 0, 0, (40.0 + 64.0 * 0x4000000) * 100.0 / 1000.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto schematic = XmakeSchematic (1);
        XaddModule (*schematic, resourcePlain);
        // Set before the resources, because the helper passes these stored counts on when it
        // regenerates.
        schematic->audioIOBuffers = c.audio;
        schematic->logicIOBuffers = c.logic;
        const juce::uint32 memory[7] = { c.capacity, 0, 0, 0, 0, 0, 0 };
        schematic->XsetDeviceResource (0, memory, c.maxAudio, c.maxNetwork, {});

        schematicResourceRegenerate (*schematic);
        EXPECT_DOUBLE_EQ (schematic->memoryPercentage[0][0], c.percent);

        if (c.capacity <= 64 * c.audio)
        {
            EXPECT_GT (schematic->memoryPercentage[0][0], 100.0);
        }
    }
}

TEST (XSchematicResource, MemoryPercentPerCoreAndZeroCapacityKeepsTheFigure)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic (1, 2);
    XaddModule (*schematic, twoPerCore);
    // Marks for a memory whose capacity is 0: its percentage can't be formed, so the old figure
    // must stay.
    schematic->memoryPercentage[0][3] = 3.5;
    schematic->memoryPercentage[1][3] = 4.5;
    const juce::uint32 memory[7] = { 0, 100, 0, 0, 0, 0, 0 };
    schematic->XsetDeviceResource (0, memory, 0, 0, {});

    // The module uses 2 of memory 1, which makes 1 on each of the two cores and 1 percent of 100.
    EXPECT_DOUBLE_EQ (schematic->memoryPercentage[0][1], 2 * 100.0 / 2 / 100);
    EXPECT_DOUBLE_EQ (schematic->memoryPercentage[1][1], 1.0);
    EXPECT_EQ (schematic->memoryPercentage[0][3], 3.5);
    EXPECT_EQ (schematic->memoryPercentage[1][3], 4.5);
}

//==============================================================================
TEST (XSchematicResource, DeviceResourceChoosesASupportedRate)
{
    XSchematicScope scope;

    struct Case { int rate; juce::Array<int> rates; int expected; };
    // Rate 2 isn't in { 0, 1 } and falls back to the first entry, 0, while a listed rate stays. An
    // empty list sets no restriction, so 2 is kept.
    const Case cases[] = { { 2, { 0, 1 }, 0 }, { 1, { 0, 1 }, 1 }, { 2, {}, 2 }, { 0, { 2 }, 2 } };

    for (const auto& c : cases)
    {
        auto schematic = XmakeSchematic();
        schematic->samplingRate = c.rate;
        const juce::uint32 memory[7] { 1, 2, 3, 4, 5, 6, 7 };
        schematic->XsetDeviceResource (500, memory, 32, 64, c.rates);
        EXPECT_EQ (schematic->samplingRate, c.expected);
        EXPECT_EQ (schematic->allowedSamplingRates, c.rates);
        EXPECT_EQ (schematic->mipsCapacity, 500u);
        // The last entry shows that all seven capacities were taken over.
        EXPECT_EQ (schematic->memoryCapacity[6], 7u);
        EXPECT_EQ (schematic->maxAudioIO, 32u);
        EXPECT_EQ (schematic->maxNetworkIO, 64u);
    }

    // Its own list is kept.
    auto schematic = XmakeSchematic();
    schematic->allowedSamplingRates = { 1, 2 };
    // The list handed in is the schematic's own member, so emptying the member before copying
    // could lose the entries. The null memory pointer is accepted as well.
    schematic->XsetDeviceResource (1, nullptr, 0, 0, schematic->allowedSamplingRates);
    EXPECT_EQ (schematic->allowedSamplingRates, juce::Array<int> ({ 1, 2 }));
    EXPECT_EQ (schematic->samplingRate, 1);
}

TEST (XSchematicResource, PropertySheetEntries)
{
    XSchematicScope scope;

    // Entries of a core appear only if the device has it, so 0 cores leave just the title of the
    // entries checked as present.
    for (juce::uint32 cores : { 0u, 1u, 2u })
    {
        SCOPED_TRACE (cores);
        auto schematic = XmakeSchematic (1, cores);
        schematic->mipsPercentage[0] = 11.0;
        schematic->mipsPercentage[1] = 22.0;
        // The first index is the core and the second the memory; index 6 of core 2 comes out as
        // its external memory entry.
        schematic->memoryPercentage[1][6] = 7.0;

        XPropertyDataList list;
        ASSERT_TRUE (schematic->XloadPropertyAttributes (list, true, true));
        EXPECT_TRUE (list.entries[KPROP_TITLE].present);
        EXPECT_EQ (list.entries[KPROP_MIPS_CORE1].present, cores > 0);
        EXPECT_EQ (list.entries[KPROP_DATA_MEM_A_CORE1].present, cores > 0);
        EXPECT_EQ (list.entries[KPROP_EXTERNAL_MEM_CORE1].present, cores > 0);
        EXPECT_EQ (list.entries[KPROP_MIPS_CORE2].present, cores > 1);
        EXPECT_EQ (list.entries[KPROP_EXTERNAL_MEM_CORE2].present, cores > 1);
        // Neither a phantom load nor a list of rates has been set here, and both entries stay
        // away.
        EXPECT_FALSE (list.entries[KPROP_PHANTOM_POWER].present);
        EXPECT_FALSE (list.entries[KPROP_SAMPLING_RATE].present);

        if (cores > 1)
        {
            EXPECT_EQ ((double) list.entries[KPROP_MIPS_CORE2].value, 22.0);
            EXPECT_EQ ((double) list.entries[KPROP_EXTERNAL_MEM_CORE2].value, 7.0);
            // Loading with the first flag true leaves the entries editable; the call with false
            // below makes them read-only.
            EXPECT_FALSE (list.entries[KPROP_MIPS_CORE2].readOnly);
        }
    }

    auto schematic = XmakeSchematic (1, 1);
    // A load of exactly 0 is still a figure and brings up the phantom power entry.
    schematic->phantomLoad = 0.0;
    schematic->samplingRate = 1;
    schematic->allowedSamplingRates = { 0, 1, 2 };

    XPropertyDataList list;
    ASSERT_TRUE (schematic->XloadPropertyAttributes (list, false, true));
    EXPECT_TRUE (list.entries[KPROP_PHANTOM_POWER].present);
    EXPECT_TRUE (list.entries[KPROP_PHANTOM_POWER].readOnly);
    EXPECT_TRUE (list.entries[KPROP_MIPS_CORE1].readOnly);
    // The sheet counts rates from 1 and the schematic from 0, so the stored rate 1 is shown as 2,
    // the 96 kHz option.
    EXPECT_EQ ((int) list.entries[KPROP_SAMPLING_RATE].value, 2);
    EXPECT_EQ (list.entries[KPROP_SAMPLING_RATE].optionNames, juce::StringArray ({ "48 kHz", "96 kHz", "192 kHz" }));
    EXPECT_EQ (list.entries[KPROP_SAMPLING_RATE].optionValues, juce::Array<int> ({ 1, 2, 3 }));
}

TEST (XSchematicResource, SamplingRateEditRecalculatesEveryCost)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic (0, 1);
    const juce::uint32 memory[7] {};
    schematic->XsetDeviceResource (1000, memory, 0, 0, { 0, 1 });
    auto& module = XaddModule (*schematic, resourcePlain);
    schematicResourceRegenerate (*schematic);
    // Clears the marks left by adding the module, so that only the edits below can set them.
    schematic->XpropagateChildModifiedState (false);

    // Sheet value 1 is the stored rate 0, so nothing changes: the edit answers false and leaves
    // the flags alone.
    juce::var same (1);
    EXPECT_FALSE (schematic->XupdatePropertyAttributes (KPROP_SAMPLING_RATE, same));
    EXPECT_FALSE (schematic->modified);
    EXPECT_FALSE (schematic->resourcesStale);

    juce::var doubled (2);
    EXPECT_TRUE (schematic->XupdatePropertyAttributes (KPROP_SAMPLING_RATE, doubled));
    EXPECT_EQ (schematic->samplingRate, 1);
    // At the higher rate the cost of the module doubles from 30 to 60.
    EXPECT_EQ (module.mipsCost, 60u);
    // The base load of 129 doesn't follow the rate: 129 + 60 = 189 MIPS are 18.9 percent of 1000.
    EXPECT_DOUBLE_EQ (schematic->mipsPercentage[0], (129 + 60) / 10.0);
    // The edit recalculates on the spot and doesn't leave the work to the next request.
    EXPECT_FALSE (schematic->resourcesStale);
    EXPECT_TRUE (schematic->modified);

    juce::var other (1);
    // A calculated figure can't be changed through the sheet.
    EXPECT_FALSE (schematic->XupdatePropertyAttributes (KPROP_MIPS_CORE1, other));
}

//==============================================================================
TEST (XSchematicResource, AvailablePhysicalIOReachesTheIOModulesOfItsKind)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic (0);
    auto* input = addByFactory<XDSPIOModuleComponent> (*schematic, 3, 8);
    auto* output = addByFactory<XDSPIOModuleComponent> (*schematic, 4, 8);
    auto* network = addByFactory<XDSPIOModuleComponent> (*schematic, 63, 8);
    ASSERT_TRUE (input != nullptr && output != nullptr && network != nullptr);

    // The arguments are I/O type, device inputs and device outputs. A device input feeds the
    // schematic, so the 6 show up on the output side of the input module, and the 2 on the input
    // side of the output module.
    schematic->XsetAvailablePhysicalIO (4, 6, 2);
    EXPECT_EQ (schematic->availablePhysicalInputs[4], 6u);
    EXPECT_EQ (schematic->availablePhysicalOutputs[4], 2u);
    EXPECT_EQ (input->XgetPhysicalOutputConnection(), 6);
    EXPECT_EQ (input->XgetPhysicalInputConnection(), 0);
    EXPECT_EQ (output->XgetPhysicalInputConnection(), 2);
    EXPECT_EQ (output->XgetPhysicalOutputConnection(), 0);
    // The network module belongs to type 2 and must ignore the counts for type 4.
    EXPECT_EQ (network->XgetPhysicalOutputConnection(), 0);

    schematic->XsetAvailablePhysicalIO (2, 16, 4);
    EXPECT_EQ (network->XgetPhysicalOutputConnection(), 16);
    // The counts for another type leave the earlier 6 in place.
    EXPECT_EQ (input->XgetPhysicalOutputConnection(), 6);
}

TEST (XSchematicResource, DeviceLabelsReachTheIOModules)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic (0);
    auto* input = addByFactory<XDSPIOModuleComponent> (*schematic, 3, 4);
    auto* output = addByFactory<XDSPIOModuleComponent> (*schematic, 4, 4);
    ASSERT_TRUE (input != nullptr && output != nullptr);

    juce::String mic ("Mic 2"), amp ("Amp 1"), other ("Other");
    // After the I/O type come the behaviour, 0 for input and 1 for output, and the index of the
    // point.
    schematic->XsetIOModulePointLabel (4, 0, 1, mic);
    schematic->XsetIOModulePointLabel (4, 1, 0, amp);
    // Behaviour 2 is neither input nor output, and type 5 below has no module here, so both labels
    // must go nowhere.
    schematic->XsetIOModulePointLabel (4, 2, 0, other);
    schematic->XsetIOModulePointLabel (5, 0, 0, other);

    EXPECT_EQ (labelOf (input->outputPoints, 1), "Mic 2");
    EXPECT_EQ (labelOf (output->inputPoints, 0), "Amp 1");
    // Point 0 is where a misdirected label would have landed.
    EXPECT_EQ (labelOf (input->outputPoints, 0), "");
    EXPECT_EQ (labelOf (output->inputPoints, 1), "");

    XLogCapture log;
    // Family 1 doesn't take labels by this route; its points sit on cards, which the next test
    // covers.
    auto pelmor = XmakeSchematic (1);
    pelmor->XsetIOModulePointLabel (4, 0, 1, mic);
    EXPECT_TRUE (log.contains ("XSchematicContainer::XsetIOModulePointLabel: Invalid Schematic type"));
}

TEST (XSchematicResource, DeviceLabelsReachTheCardCoveringThePoint)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic (1);

    auto* firstIn = schematicResourceAddCard (*schematic, 65527, 1, 8, 0);       // analog inputs 0-7
    auto* secondIn = schematicResourceAddCard (*schematic, 65527, 2, 8, 1);      // analog inputs 8-15
    auto* firstOut = schematicResourceAddCard (*schematic, 65526, 3, 8, 0);      // analog outputs 0-7
    // Shares slot 32 with the network card and comes before it, so a search by slot alone could
    // stop at the wrong card.
    auto* trigger = schematicResourceAddCard (*schematic, 65520, 32, 8, 0);
    auto* network = schematicResourceAddCard (*schematic, 65524, 32, 8, 3);      // a network output card in slot 32
    ASSERT_TRUE (firstIn != nullptr && secondIn != nullptr && firstOut != nullptr && trigger != nullptr && network != nullptr);

    // The position is the index less the points of the cards before it: index 9 on the second card
    // of 8 is position 1.
    struct Case { int ioType, behaviour, index; XDSPPhysicalIOCardComponent* card; bool outputSide; int position; };
    const Case cases[] = {
        { 4, 0, 9,  secondIn, true,  1 },       // a device input: the input card's output point
        { 4, 0, 3,  firstIn,  true,  3 },
        { 4, 1, 7,  firstOut, false, 7 },       // a device output: the output card's input point
        { 2, 1, 5,  network,  false, 5 },       // slot 32 covers every index, whatever its type order
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        // The index is part of the text, so a label left by an earlier case can't satisfy a later
        // one.
        juce::String label ("Label " + juce::String (c.index));
        schematic->XsetPhysicalIOCardModulePointLabel (c.ioType, c.behaviour, c.index, label);
        auto& points = c.outputSide ? c.card->outputPoints : c.card->inputPoints;
        EXPECT_EQ (labelOf (points, c.position), label);
    }

    // Nothing covers output 12 (the only output card holds 0-7).
    juce::String none ("None");
    // A label without a card to take it is dropped, and the loops below look for it on both sides
    // of the analog cards.
    schematic->XsetPhysicalIOCardModulePointLabel (4, 1, 12, none);

    for (auto* card : { firstIn, secondIn, firstOut })
        for (auto* points : { &card->inputPoints, &card->outputPoints })
            for (auto* point : *points)
                EXPECT_NE (point->ioLabel, "None");

    XLogCapture log;
    // The reverse of the I/O module route: family 0 refuses labels for cards and logs it.
    auto ostrevin = XmakeSchematic (0);
    ostrevin->XsetPhysicalIOCardModulePointLabel (4, 0, 1, none);
    EXPECT_TRUE (log.contains ("XSchematicContainer::XsetPhysicalIOCardModulePointLabel: Invalid Schematic type"));
}
