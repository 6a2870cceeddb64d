// The first half of the schematic compile: the modules in running order with
// their IO buffers, their places on the processor's cores, the buffers that
// cross cores numbered first, and the usage checked against the device.

#include "XSchematicPreCompiler.h"
#include "XSchematicContainer.h"
#include "XSchematicResources.h"

#include <model/devices/XBaseDevice.h>
#include <model/devices/XPelmorBaseDevice.h>
#include <model/compilable/XCompilableIO.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

namespace
{
    constexpr int schematicPreCompileOstrevinFamily = 0, schematicPreCompilePelmorFamily = 1;

    constexpr int schematicPreCompileMessageInternalError = 71;
    constexpr int messageMipsReport = 264;
    constexpr int messageMipsQuestion = 265;
    constexpr int messageMemoryReport = 266;
    constexpr int messageDesignTooLarge = 267;
    constexpr int messageCannotLoad = 268;
    constexpr int messageTooManyModules = 356;
    constexpr int messageReduceModules = 357;
    constexpr int messagePhantomPower = 495;

    /** The firmware's share of every core, as the single-precision constants
        the resource figures use too. */
    constexpr float ostrevinReserve = 0.13f, pelmorReserve = 0.15f;

    /** MIPS one audio buffer crossing cores costs on every core. */
    constexpr double interCoreBufferMips = 300.0;

    /** Memory kind 1 words per IO buffer. */
    constexpr juce::int64 audioBufferWords = 64, logicBufferWords = 1;

    // Each core numbers its modules in a range of its own: core 0 from 0, core 1 from 4096. The
    // ranges stay apart as long as no core holds more than 4096 modules.
    constexpr juce::uint16 coreNumberStep = 4096;

    /** Fixed netlist numbers of the system modules. */
    constexpr juce::uint16 ostrevinHardware = 513, ostrevinSystem = 511, ostrevinCPU = 514;
    // The second core's system module has the first one's number moved up by one core step: 1023 +
    // 4096 = 5119.
    constexpr juce::uint16 pelmorHardware = 1025, pelmorSystem = 1023, pelmorSecondCore = 5119, pelmorCPU = 1026;

    constexpr int numKinds = XSchematicContainer::C_numMemoryKinds;

    // A result over 100 is not cut off, because the limit checks rely on seeing it. A negative
    // capacity gives 0 as well, so a caller must handle that case itself if it means an overrun.
    double percentOf (double used, double capacity)
    {
        // A processor without a figure for a kind gives no percentage rather
        // than an infinite one.
        return capacity > 0.0 ? used * 100.0 / capacity : 0.0;
    }

    // One connected input is enough. A module with no inputs, or with none connected, gives false
    // and is used as a starting point for the compile.
    bool hasConnectedInput (XDSPCompilableComponent& module)
    {
        for (auto* point : module.inputPoints)
            if (auto* compilable = XCompilableIO::XcompilableOf (point); compilable != nullptr && compilable->ioConnected)
                return true;

        return false;
    }

    juce::String message (int row, const char* english)
    {
        return XUtility::XgetMessage (row, english);
    }

    /** The first IO buffer of each card kind in the device's buffer space. */
    juce::uint16 cardBufferBase (const XDSPPhysicalIOCardComponent& card)
    {
        if (dynamic_cast<const XDSPNetworkControlPhysicalIOCardComponent*> (&card) != nullptr)   return 320;
        if (dynamic_cast<const XDSPNetworkLogicPhysicalIOCardComponent*> (&card) != nullptr)     return 64;
        if (dynamic_cast<const XDSPNetworkPhysicalIOCardComponent*> (&card) != nullptr)          return 64;
        if (dynamic_cast<const XDSPTriggerActionIOCardComponent*> (&card) != nullptr)            return 128;
        if (dynamic_cast<const XDSPControlPhysicalIOCardComponent*> (&card) != nullptr)          return 256;
        return 0;   // audio, logic, relay output and serial cards
    }
}

//==============================================================================
XSchematicPreCompiler::XSchematicPreCompiler (XSchematicContainer& schematicToUse, XSchematicResources& resourcesToUse)
    : schematic (schematicToUse), resources (resourcesToUse)
{
}

// Sets the base of every card from its class alone; slot and order play no part, and children that
// are not cards are left as they are.
void XSchematicPreCompiler::xupdatePhysicalIOCardIOBufferPosition()
{
    for (auto* child : schematic.children)
        if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child))
            card->ioBufferBase = cardBufferBase (*card);
}

//==============================================================================
bool XSchematicPreCompiler::xpreCompileSchematic (XBaseDevice* device, XSchematicModuleSequence& sequence,
                                                  XDSPKavrelNetlist*, juce::uint16& moduleCount, juce::uint16& ioPinCount,
                                                  juce::uint16& audioMax, juce::uint16& logicMax,
                                                  juce::uint16& lastInterCoreAudio, juce::uint16& lastInterCoreLogic,
                                                  bool& multiCore, XSchematicBufferMap& audioMap,
                                                  XSchematicBufferMap& logicMap, bool showMessages,
                                                  KavrelResultStatus& status, juce::String& text)
{
    // Adds to the text instead of replacing it, sets the error status and returns false. Unlike
    // its namesake in the netlist writer it does not log, so callers log first.
    const auto internalError = [&text, &status] (const char* code)
    {
        text << message (schematicPreCompileMessageInternalError, "Internal Error. Code=") << code << "\n";
        status = XRESULT_ERROR;
        return false;
    };

    // Tested before anything in the schematic is changed, because the device's IO counts are
    // needed further down.
    if (device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::xpreCompileSchematic: Null device passed in. Abort!");
        return internalError ("SCH0001");
    }

    // Collected once, so that all passes below see the same modules in the same child order. The
    // list holds plain pointers and owns nothing.
    juce::Array<XDSPCompilableComponent*> modules;

    for (auto* child : schematic.children)
        if (auto* module = dynamic_cast<XDSPCompilableComponent*> (child))
            modules.add (module);

    // Ids 1 to 4 address the system modules' parameters in the device; a
    // placed module holding one (a damaged or hand-edited file) would take
    // their place there.
    for (auto* module : modules)
    {
        if (module->componentID >= XSchematicContainer::C_cpuModuleID && module->componentID < XSchematicContainer::C_firstChildID)
        {
            XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::xpreCompileSchematic: Module " + module->compName
                                           + " holds the reserved component id " + juce::String (module->componentID));
            text << "DSP module \"" << module->compName << "\" holds the reserved component id "
                 << juce::String (module->componentID) << ". Please delete it and place it again.\n";
            status = XRESULT_ERROR;
            return false;
        }
    }

    // Highest load in percent that may still be loaded. It is compared only in the message part
    // near the end, and for families other than 0 and 1 it equals the 100 percent at which the
    // question would begin.
    const double mipsLimit = schematic.dspType == schematicPreCompileOstrevinFamily ? 120.0
                           : schematic.dspType == schematicPreCompilePelmorFamily   ? (XSystemSetting::XgetSettings().superUser ? 300.0 : 130.0)
                                                       : 100.0;

    //==============================================================================
    const juce::uint16 entryAudio = audioMax, entryLogic = logicMax;
    // The incoming buffer maxima were copied just above because the passes below move them on; the
    // renumbering of buffers that cross cores has to start again from the original values.
    moduleCount = 0;
    ioPinCount = 0;

    // All modules are initialised before the first one is compiled, and the final moduleCount is
    // needed as the highest hop below.
    for (auto* module : modules)
        module->XcompileInitialization (moduleCount, ioPinCount);

    // Compiling is started only at sources and at modules that wait for no connected input.
    for (auto* module : modules)
        if (module->XisSource() || ! hasConnectedInput (*module))
            module->XcompileObject();

    // Feedback and output modules are put on the last hop, so they come at the end of the
    // sequence. With 12 modules they get hop 12. This must follow the compile pass, which could
    // otherwise change the value again.
    for (auto* module : modules)
        if (module->XisFeedback() || module->XisOutput())
            module->outputHopCount = moduleCount;

    int placed = 0;

    // Goes through the hops in rising order and asks every module on each one, so modules on the
    // same hop keep their child order. It stops early once all are placed.
    for (int hop = 1; hop <= (int) moduleCount && placed < (int) moduleCount; ++hop)
        for (auto* module : modules)
            module->XfillInSequenceArray (hop, sequence, placed, audioMax, logicMax);

    const juce::uint32 physicalAudio = (juce::uint32) device->XgetDeviceMaxAudioIO() + device->XgetDeviceMaxNetworkAudioIO();
    const juce::uint32 physicalLogic = (juce::uint32) device->XgetDeviceMaxLogicIO() + device->XgetDeviceMaxControlIO()
                                     + device->XgetDeviceMaxTriggerIO();

    // Keeps the maximum above the device's own channels. With 96 physical channels, a maximum of
    // 40 or 96 becomes 97, while 97 stays.
    if (physicalAudio >= audioMax)
        audioMax = (juce::uint16) (physicalAudio + 1);

    if (physicalLogic >= logicMax)
        logicMax = (juce::uint16) (physicalLogic + 1);

    // A module without a reachable hop leaves placed short of moduleCount, and the second test
    // catches a sequence whose length differs from the number placed.
    if (placed != (int) moduleCount || sequence.size() != placed)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::xpreCompileSchematic: Invalid Sequence!");
        // These pointers are static and outlive this call, so they are reset before giving up.
        XCompilableComponent::C_audioIOBufferSequencePtr = nullptr;
        XCompilableComponent::C_logicIOBufferSequencePtr = nullptr;
        return internalError ("SCH0002");
    }

    //==============================================================================
    const bool ostrevin = schematic.dspType == schematicPreCompileOstrevinFamily;

    // System modules are not in the sequence and get no running number, so they are given their
    // fixed ones here. Each may be absent. Every family other than 0 takes the second set.
    if (schematic.hardwareModule != nullptr)          schematic.hardwareModule->sequenceNumber = ostrevin ? ostrevinHardware : pelmorHardware;
    if (schematic.systemModule != nullptr)            schematic.systemModule->sequenceNumber = ostrevin ? ostrevinSystem : pelmorSystem;
    if (schematic.cpuModule != nullptr)               schematic.cpuModule->sequenceNumber = ostrevin ? ostrevinCPU : pelmorCPU;
    if (schematic.secondCoreSystemModule != nullptr && ! ostrevin)
        schematic.secondCoreSystemModule->sequenceNumber = pelmorSecondCore;

    // Turns the highest id into a count. Ids start at 0 in family 0 and at 4096 otherwise, so 97
    // gives 98 in the one case and 4193 gives 98 in the other.
    const int audioCount = ostrevin ? (int) audioMax + 1 : (int) audioMax - 4095;
    const int logicCount = ostrevin ? (int) logicMax + 1 : (int) logicMax - 4095;
    // A highest id below 4095 makes the count negative in the second case; it is stored as 0,
    // since the field is unsigned.
    schematic.audioIOBuffers = (juce::uint32) juce::jmax (0, audioCount);
    schematic.logicIOBuffers = (juce::uint32) juce::jmax (0, logicCount);

    // Works out the totals for the whole design. The core loop below needs totalMemory as the
    // amount still to be placed, and mipsPercentage[0] as the basis for each core's share.
    juce::uint32 totalMips = 0, totalMemory[numKinds] {};
    schematic.resourcesStale = true;
    resources.xreGenerateSchematicResource (true, audioCount, logicCount, totalMips, totalMemory);

    // Without a usable audio count, the schematic's audio and network maxima are taken instead, so
    // the buffers are never counted as costing nothing merely because the count is missing.
    const juce::int64 checkedAudio = audioCount <= 0 ? (juce::int64) schematic.maxAudioIO + schematic.maxNetworkIO : audioCount;
    // For 98 audio and 10 logic buffers this is 98 * 64 + 10 = 6282 words.
    const juce::int64 bufferMemory = checkedAudio * audioBufferWords + juce::jmax (0, logicCount) * logicBufferWords;

    // Memory kind 1 also holds the IO buffers; buffers that fill it leave
    // no room at all, which the checks treat as an overrun.
    const bool buffersFillMemory = schematic.memoryCapacity[0] != 0 && bufferMemory >= (juce::int64) schematic.memoryCapacity[0];

    // Only the first kind gives up room to the IO buffers: of 100000 words, 93718 remain after
    // 6282 for buffers. The result can be zero or negative, which buffersFillMemory stands for.
    const auto usableCapacity = [this, bufferMemory] (int kind) -> juce::int64
    {
        return kind == 0 ? (juce::int64) schematic.memoryCapacity[0] - bufferMemory : (juce::int64) schematic.memoryCapacity[kind];
    };

    //==============================================================================
    const double reserve = schematic.dspType == schematicPreCompilePelmorFamily ? (double) pelmorReserve
                         : ostrevin               ? (double) ostrevinReserve
                                                  : 0.0;
    // Rounded down after widening the single-precision constant. As 0.13f lies slightly below
    // 0.13, a capacity of 1000 reserves 129, not 130.
    const auto reservedMips = (juce::int64) (reserve * (double) schematic.mipsCapacity);
    // Must be read before the loop below overwrites mipsPercentage[0]. At 60 percent of a capacity
    // of 1000, a core counts as having its share once it is past 600.
    const auto averageMips = (juce::int64) (schematic.mipsPercentage[0] * (double) schematic.mipsCapacity / 100.0);
    const int figuredCores = schematic.numCores == 1 ? 1 : XSchematicContainer::C_numFiguredCores;
    const int lastCore = figuredCores - 1;
    bool finished[XSchematicContainer::C_numFiguredCores] {};

    for (int core = 0; core < figuredCores; ++core)
    {
        // Every core starts with the reserve alone and no memory. A core the placement never
        // reaches keeps these figures.
        schematic.mipsPercentage[core] = percentOf ((double) reservedMips, (double) schematic.mipsCapacity);

        for (int k = 0; k < numKinds; ++k)
            schematic.memoryPercentage[core][k] = 0.0;
    }

    // From here on the text holds only the outcome of the placement and the limit checks.
    text.clear();

    // The reserve counts as used from the start, so the comparisons with the capacity need not add
    // it again.
    juce::int64 usedMips = reservedMips, usedMemory[numKinds] {}, toPlace[numKinds] {};

    for (int k = 0; k < numKinds; ++k)
        toPlace[k] = totalMemory[k];

    // Writes a core's final percentages. It is called when the placement leaves a core and once
    // more after the loop for the core it ended on.
    const auto finishCore = [&] (int core, juce::int64 mips, const juce::int64* memory)
    {
        schematic.mipsPercentage[core] = percentOf ((double) mips, (double) schematic.mipsCapacity);

        for (int k = 0; k < numKinds; ++k)
        {
            // A kind the processor has no figure for keeps the 0 set above.
            if (schematic.memoryCapacity[k] == 0)
                continue;

            // With no room left beside the buffers, the usable capacity would be zero or negative
            // and give 0 percent. Buffers and modules are therefore set against the full capacity:
            // 6282 + 500 of 6000 words gives 113 percent.
            if (k == 0 && buffersFillMemory)
                schematic.memoryPercentage[core][0] = percentOf ((double) (memory[0] + bufferMemory), (double) schematic.memoryCapacity[0]);
            else
                schematic.memoryPercentage[core][k] = percentOf ((double) memory[k], (double) usableCapacity (k));
        }

        finished[core] = true;
    };

    // These three belong to the current core. They carry over from module to module and are
    // cleared together when a new core begins.
    XSchematicPaidGroups mipsGroups, memoryGroups;
    XSchematicPerCoreCounter instancesLeft;
    int core = 0;
    juce::uint16 number = 0;
    bool tooManyOfAKind = false;
    // An unknown family becomes -1, which turns off the lookup in perCoreLimit and keeps the index
    // within its range.
    const int family = ostrevin ? schematicPreCompileOstrevinFamily : schematic.dspType == schematicPreCompilePelmorFamily ? schematicPreCompilePelmorFamily : -1;

    // Fills the cores one after another in running order. The core index only rises, so no module
    // lands on an earlier core than the one before it in the sequence.
    for (auto* module : sequence)
    {
        bool fits = true;

        if (const auto* kind = module->XgetDSPModuleDefinition();
            kind != nullptr && family >= 0 && kind->XisLimitedObject() && kind->XgetResource().perCoreLimit[family] != 0)
        {
            // No entry means that none of this type has been placed on the core yet; an entry of 0
            // means the limit is used up.
            if (const auto found = instancesLeft.find (module->objectID); found != instancesLeft.end() && found->second == 0)
            {
                // Cleared before the cost is worked out below, so that the module is charged as
                // the first one on a fresh core.
                mipsGroups.clear();
                memoryGroups.clear();
                instancesLeft.clear();
                fits = false;

                if (core == lastCore)
                {
                    text = message (messageTooManyModules, "Too Many DSP module of type :") + kind->XgetDescription()
                         + message (messageReduceModules, ". Please reduce the number of DSP module of this type.");
                    // No further core is left to take the module. The loop still runs on, so that
                    // the figures cover the whole design, and the refusal comes after the limit
                    // checks.
                    tooManyOfAKind = true;
                }
            }
        }

        juce::uint32 mips = 0, memory[numKinds] {};
        // The groups already paid on this core are passed in, so the cost depends on what was
        // placed before and has to be taken in sequence order.
        resources.xobtainComponentResource (*module, false, mips, memory, mipsGroups, memoryGroups);

        if (fits)
        {
            // A module that costs no MIPS is not moved for the sake of balance.
            if (mips != 0 && usedMips > averageMips)
            {
                // Past its share of the load: the module goes to the next core
                // when what is left fits the remaining cores with a margin.
                const double remainingCores = (double) (figuredCores - core - 1);
                bool restFits = true;

                // toPlace still includes this module, and 10 percent is added as a margin. With
                // one core left and 10000 words usable, 9000 words give 9900 and may move, while
                // 9200 give 10120 and stay.
                for (int k = 0; k < numKinds; ++k)
                    if ((double) toPlace[k] * 1.1 > (double) usableCapacity (k) * remainingCores)
                        restFits = false;

                if (restFits)
                    fits = false;
            }
            else if ((juce::int64) schematic.mipsCapacity > averageMips && usedMips + mips > (juce::int64) schematic.mipsCapacity)
            {
                // The core is still within its share, but this module would take it over capacity:
                // with a capacity of 1000 and a share of 600, 550 used plus 500 moves on.
                fits = false;
            }
        }

        // Filling a kind exactly already counts as not fitting. Kinds without a capacity figure
        // are not tested.
        if (fits)
            for (int k = 0; k < numKinds; ++k)
                if (schematic.memoryCapacity[k] != 0 && usedMemory[k] + memory[k] >= usableCapacity (k))
                    fits = false;

        const bool output = module->XisOutput();

        // An output module always leaves for the last core, even if it would fit here. Feedback
        // modules never cause a change of core, and on the last core everything stays, whether it
        // fits or not.
        if ((output || ! fits) && ! module->XisFeedback() && core < lastCore)
        {
            finishCore (core, usedMips, usedMemory);
            ++core;

            // An output skips the cores in between. Each is closed with just the reserve, so its
            // percentages are still valid.
            while (output && core < lastCore)
            {
                const juce::int64 nothing[numKinds] {};
                finishCore (core, reservedMips, nothing);
                ++core;
            }

            // The module that caused the change is the first load on the new core, on top of the
            // reserve.
            usedMips = (juce::int64) mips + reservedMips;

            for (int k = 0; k < numKinds; ++k)
                usedMemory[k] = memory[k];

            mipsGroups.clear();
            memoryGroups.clear();
            instancesLeft.clear();
            // Numbering restarts at the core's own range, for example at 4096 for core 1.
            number = (juce::uint16) (core * coreNumberStep);
        }
        else
        {
            // This branch also takes modules that do not fit but cannot move. Their load is added
            // all the same, which lets a percentage rise above 100 and be caught by the checks
            // below.
            usedMips += mips;

            for (int k = 0; k < numKinds; ++k)
                usedMemory[k] += memory[k];
        }

        for (int k = 0; k < numKinds; ++k)
            toPlace[k] -= memory[k];

        // Called only once the core is settled, so that the groups and the remaining instances are
        // booked on the core the module really runs on.
        resources.xassignObjectPerCoreLimit (*module, mipsGroups, memoryGroups, instancesLeft);
        module->coreNumber = (juce::uint32) core;
        module->sequenceNumber = number++;
    }

    // The core the loop ended on has not been closed yet. With an empty sequence this closes core
    // 0 with the reserve alone.
    if (core < figuredCores && ! finished[core])
        finishCore (core, usedMips, usedMemory);

    schematic.resourcesStale = false;

    //==============================================================================
    multiCore = false;
    // On a single core these stay at the maxima, as nothing is renumbered.
    lastInterCoreAudio = audioMax;
    lastInterCoreLogic = logicMax;

    if (schematic.numCores >= 2)
    {
        multiCore = true;
        juce::uint16 audioCounter = entryAudio, logicCounter = entryLogic;

        // The first pass gives numbers only to buffers that cross cores and must finish for all
        // modules before the second one starts. The second continues with the same counters, so
        // the crossing buffers form one unbroken block at the front.
        for (auto* module : sequence)
            module->XreMapInterCoreIOBuffers (audioMap, audioCounter, logicMap, logicCounter);

        // The counter points to the next free id, so the last one used is one less. From 4096 with
        // 8 crossing buffers it ends at 4104, and the last id is 4103.
        lastInterCoreAudio = (juce::uint16) (audioCounter - 1);
        lastInterCoreLogic = (juce::uint16) (logicCounter - 1);

        for (auto* module : sequence)
            module->XreMapOtherIOBuffers (audioMap, audioCounter, logicMap, logicCounter);

        const int crossing = (int) lastInterCoreAudio - (int) entryAudio + 1;
        // Eight crossing buffers cost 8 * 300 = 2400 MIPS, which is 0.8 percent of a capacity of
        // 300000. The same amount is added to every core, including those without modules.
        const double extra = schematic.mipsCapacity != 0 ? crossing * interCoreBufferMips / (double) schematic.mipsCapacity * 100.0 : 0.0;

        for (int c = 0; c < figuredCores; ++c)
            schematic.mipsPercentage[c] += extra;
    }

    // The limits are judged by the fullest core, separately for MIPS and for each kind of memory.
    double mipsMaximum = 0.0, memoryMaximum[numKinds] {};

    for (int c = 0; c < figuredCores; ++c)
    {
        mipsMaximum = juce::jmax (mipsMaximum, schematic.mipsPercentage[c]);

        for (int k = 0; k < numKinds; ++k)
            memoryMaximum[k] = juce::jmax (memoryMaximum[k], schematic.memoryPercentage[c][k]);
    }

    //==============================================================================
    if (showMessages)
    {
        // Replaces whatever the text held, including a note about too many modules of one type.
        const auto refuse = [&text, &status]
        {
            text = message (messageDesignTooLarge, "Design exceed device limit. Please reduce design and try again.");
            status = XRESULT_ERROR;
            return false;
        };

        const auto cannotLoad = message (messageCannotLoad, "The MIPs required by this design is above the maximum "
                                                            "recommended limit. Cannot load design into device.");

        // Above this limit there is no choice. In family 0, 125 percent is refused outright, 110
        // leads to the question below, and exactly 100 passes without one.
        if (mipsMaximum > mipsLimit)
        {
            XComponent::xshowWarningMessage (message (messageMipsReport, "\nCalculated design required MIPs is over the device "
                                                             "maximum MIPs\n\nDesign MIPs is ")
                                 + XSchematicContainer::XformatFigure (mipsMaximum) + "%\n\n" + cannotLoad);
            return refuse();
        }

        if (mipsMaximum > 100.0
            && ! XComponent::xshowYesNoMessage (message (messageMipsQuestion, "The MIPs required by this design is above the maximum "
                                                                  "recommended limit and may result in unexpected "
                                                                  "performance.\n\n\nDo you still want to proceed?")))
            return refuse();

        // The flag is needed besides the percentages: buffers that fill the memory exactly, with
        // no module using any, give 100 percent, which the test for more than 100 would let
        // through.
        bool memoryOver = buffersFillMemory;

        for (int k = 0; k < numKinds; ++k)
            memoryOver = memoryOver || memoryMaximum[k] > 100.0;

        if (memoryOver)
        {
            auto report = message (messageMemoryReport, "Design memory requirement is higher than device maximum.\n\n"
                                                        "Design memory : ");

            // The percent sign is written in front of the next kind's name, so the last figure
            // gets its sign from the warning call below.
            for (int k = 0; k < numKinds; ++k)
                report << (k == 0 ? "" : "% : ") << XDSPCompilableComponent::C_memoryKindName[k] << " "
                       << XSchematicContainer::XformatFigure (memoryMaximum[k]);

            XComponent::xshowWarningMessage (report + "%\n\n" + cannotLoad);
            return refuse();
        }
    }

    // The text was set in the placement loop. It survives to this point only if none of the checks
    // above refused the design.
    if (tooManyOfAKind)
    {
        status = XRESULT_ERROR;
        return false;
    }

    //==============================================================================
    schematic.phantomLoad = -1.0;

    // Other devices have no phantom limit here and keep the -1 set above, which stands for no
    // figure.
    if (auto* pelmorDevice = dynamic_cast<XPelmorBaseDevice*> (device))
    {
        const int switchedOn = schematic.hardwareModule != nullptr ? schematic.hardwareModule->XcheckNumberOfLimitedPowerDSPParameter() : 0;
        const auto* deviceDefinition = pelmorDevice->XgetDeviceDefinition();
        const int limit = deviceDefinition != nullptr ? deviceDefinition->XgetCount (XPelmorDeviceDefinition::XCOUNT_MAX_PHANTOM) : 0;

        // A missing definition or a count of 0 leaves the load at -1 and avoids a division by
        // zero. With 13 switched on and a limit of 12 the load is 108.3 percent.
        if (limit != 0)
            schematic.phantomLoad = switchedOn * 100.0 / limit;

        // This is only a warning: the status changes, but the compile goes on and returns true. A
        // caller that needs to know must look at the status as well as the result.
        if (schematic.phantomLoad > 100.0)
        {
            status = XRESULT_WARNING;
            XComponent::xshowWarningMessage ("Device " + pelmorDevice->XgetDeviceListName() + "\n"
                                 + message (messagePhantomPower,
                                            "Note that the maximum phantom power made available is 100mA for the "
                                            "Pelmor Tolk1, and 75 mA for the Brask1. Please calculate the total current "
                                            "draw across all phantom power microphones using the microphone "
                                            "specifications and ensure it is below this limitation to prevent power "
                                            "shutdown and possible hardware damage."));
        }
    }

    return true;
}
