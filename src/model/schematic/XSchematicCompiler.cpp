// The schematic compile as a whole: the IO buffer pools of the processor's
// family, the two compile halves, the preset and third-party images, the
// netlist's size and hash, and the debug dump a setting asks for.

#include "XSchematicCompiler.h"
#include "XSchematicBufferPools.h"
#include "XSchematicContainer.h"
#include "XSchematicNetlistWriter.h"
#include "XSchematicPreCompiler.h"

#include <model/container/XProjectContainer.h>
#include <model/devices/XBaseDevice.h>

#include <base/core/XLogger.h>
#include <base/images/XDSPKavrelNetlist.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
    // Looked up through XUtility::XgetMessage for the text appended to message; the log lines are
    // fixed strings instead.
    constexpr int schematicCompileMessageInternalError = 71;
    constexpr int messagePresetFailed = 94;
    constexpr int messageConfigFailed = 157;

    /** Preset slots a processor of the family holds. */
    constexpr int ostrevinPresetSlots = 70, pelmorPresetSlots = 200;

    /** The fixed buffers of the main family: unconnected input and output. */
    constexpr juce::int16 pelmorEmptyInput = 4096, pelmorEmptyOutput = 4097;

    /** Writes one line per 4-byte word of a core, "0x" and the bytes in memory
        order, each line ended by CR LF. */
    bool writeCoreDump (const juce::File& file, const juce::uint8* data, size_t size)
    {
        // JUCE appends when it opens an existing file, so the old dump has to go first. If it
        // cannot be deleted, nothing is written.
        if (file.exists() && ! file.deleteFile())
            return false;

        juce::FileOutputStream out (file);

        if (! out.openedOk())
            return false;

        // Room for the 13 characters of a line and its terminating zero.
        char line[16];

        // Bytes left over after the last whole word are dropped, so 4099 bytes give 1024 lines. A
        // size below 4 gives an empty file and still counts as success.
        for (size_t i = 0; i + 4 <= size; i += 4)
        {
            const int length = std::snprintf (line, sizeof (line), "0x%02x%02x%02x%02x,\r\n",
                                              data[i], data[i + 1], data[i + 2], data[i + 3]);

            // A failed write ends the dump, and the lines written so far stay in the file.
            if (! out.write (line, (size_t) length))
                return false;
        }

        // Flushed before the status is read, because buffered data can still fail to reach the
        // disk.
        out.flush();
        return out.getStatus().wasOk();
    }
}

//==============================================================================
XSchematicCompiler::XSchematicCompiler (XSchematicContainer& schematicToUse, XSchematicPreCompiler& preCompilerToUse,
                                        const XSchematicNetlistWriter& netlistWriterToUse)
    : schematic (schematicToUse), preCompiler (preCompilerToUse), netlistWriter (netlistWriterToUse)
{
}

//==============================================================================
bool XSchematicCompiler::XcompileSchematic (XBaseDevice* device, XDSPKavrelNetlist* netlist,
                                            XDSPKavrelPreset* presetImage,
                                            XDSPKavrel3rdPartyControlConfig* configImage,
                                            KavrelResultStatus& status, juce::String& message)
{
    // Shared by the failure paths that arise in this method itself. The text is added to message,
    // so earlier messages survive, and the false it returns becomes the result of the compile.
    const auto failWith = [&status, &message] (const char* logLine, const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, logLine);
        message << text;
        status = XRESULT_ERROR;
        return false;
    };

    // Both are needed before anything is asked of either.
    if (device == nullptr || netlist == nullptr)
        return failWith ("XSchematicContainer::XcompileSchematic: Null device or netlist passed in. Abort!",
                         XUtility::XgetMessage (schematicCompileMessageInternalError, "Internal Error. Code=") + "SCH0003\n");

    // Has to outlive all the steps below, since the modules see the published pools only while
    // this object exists.
    XSchematicBufferPools pools (device);
    // Done before the pre-compile, so that it finds the ioBufferBase of the cards already set.
    preCompiler.xupdatePhysicalIOCardIOBufferPosition();

    // Xopen fills these with the largest IDs of the family's pools, and both halves receive them.
    juce::uint16 audioMax = 0, logicMax = 0;
    XSchematicBufferMap audioMap, logicMap;
    pools.Xopen (schematic.dspType, audioMax, logicMax);

    if (schematic.dspType == XSchematicBufferPools::C_pelmorFamily)
    {
        // Maps each fixed buffer to itself, for audio and logic alike, so these two numbers come
        // out of a lookup unchanged. The other family gets no such entries.
        for (auto* map : { &audioMap, &logicMap })
        {
            (*map)[pelmorEmptyInput] = pelmorEmptyInput;
            (*map)[pelmorEmptyOutput] = pelmorEmptyOutput;
        }
    }

    XSchematicModuleSequence sequence;
    // Handed to the pre-compile. The inter-core values and multiCore then go on to the netlist
    // writer, so the two calls must stay in this order.
    juce::uint16 moduleCount = 0, pinCount = 0, lastInterCoreAudio = 0, lastInterCoreLogic = 0;
    bool multiCore = false;

    // The pre-compiler receives status and message itself, so its failure is passed on without
    // adding to either.
    if (! preCompiler.xpreCompileSchematic (device, sequence, netlist, moduleCount, pinCount, audioMax, logicMax,
                                            lastInterCoreAudio, lastInterCoreLogic, multiCore, audioMap, logicMap, true,
                                            status, message))
        return false;

    // Both orders are needed from here on: the netlist writer takes sequence and sorted, while the
    // preset and config loops use sorted. Only pointers are copied, so both lists refer to the
    // same modules.
    auto sorted = sequence;
    // Modules that share a componentID stay in the order of sequence: IDs 7, 3, 7 become 3, 7, 7
    // with the first 7 still ahead of the second.
    std::stable_sort (sorted.begin(), sorted.end(), [] (const XDSPCompilableComponent* a, const XDSPCompilableComponent* b)
    {
        return a->componentID < b->componentID;
    });

    if (! netlistWriter.xgenerateSchematicNetlist (device, sequence, sorted, netlist, schematic.numCores, audioMax,
                                                   logicMax, lastInterCoreAudio, lastInterCoreLogic, multiCore, audioMap,
                                                   logicMap, status, message))
        return false;

    // The schematic holds these outside its module sequence, so they need loops of their own. Any
    // of them may be null.
    XDSPCompilableComponent* const systemLevel[] = { schematic.cpuModule.get(), schematic.hardwareModule.get(),
                                                     schematic.systemModule.get(), schematic.secondCoreSystemModule.get() };

    // A schematic outside a project (an exported design) has no presets.
    auto* project = dynamic_cast<XProjectContainer*> (schematic.XgetContainerProject());

    // Both the project and its preset container must exist. If either is missing, the compile goes
    // on with the third-party data.
    if (project != nullptr && project->presetContainer != nullptr)
    {
        // The limit is exclusive: the last slot looked at is 69 or 199.
        const int slots = schematic.dspType == XSchematicBufferPools::C_ostrevinFamily ? ostrevinPresetSlots : pelmorPresetSlots;
        const auto presetFailed = [&] (const char* logLine)
        {
            return failWith (logLine, XUtility::XgetMessage (messagePresetFailed, "Error Generating DSP module preset data"));
        };

        std::vector<juce::uint16> named;

        for (int preset = 0; preset < slots; ++preset)
        {
            // A missing entry and an empty name both mean an unused slot, and no module writes
            // data for it.
            const auto* name = project->presetContainer->XgetPresetNameEntry ((uint16_t) preset);

            if (name != nullptr && ! name->isEmpty())
                named.push_back ((juce::uint16) preset);
        }

        // Each slot's text is its own, so the named presets are written module
        // by module: one module's places, targets and values, found once by
        // the walk, stay at hand for all its presets, and one walk serves all.
        XDSPCompilableComponent::XPresetWalk walk;
        // Only the address is stored. named is declared before the walk and no longer changes, so
        // the pointer stays valid for the walk's whole life.
        walk.named = &named;

        const auto writeModule = [&] (XDSPCompilableComponent& module)
        {
            // The walk is shared by all modules, so its image is reset before each one starts.
            walk.image = nullptr;

            // The presets of one module are written in rising slot order, and the first failure
            // ends the whole preset step.
            for (const auto preset : named)
                if (! module.XwritePresetData (preset, presetImage, walk))
                    return false;

            return true;
        };

        // System-level modules come first, then the schematic's modules by componentID. The config
        // loops below keep the same order.
        for (auto* module : systemLevel)
            if (module != nullptr && ! writeModule (*module))
                return presetFailed ("XSchematicContainer::xgeneratePresetData: Error generating system module preset");

        for (auto* module : sorted)
            if (! writeModule (*module))
                return presetFailed ("XSchematicContainer::xgeneratePresetData: Error generating DSP  module preset");
    }

    const auto configFailed = [&] (const char* logLine)
    {
        return failWith (logLine, XUtility::XgetMessage (messageConfigFailed, "Error Generating DSP module 3rd party config data"));
    };

    // Runs with or without a project, as this data does not depend on named presets.
    for (auto* module : systemLevel)
        if (module != nullptr && ! module->Xwrite3rdPartyControlConfigData (configImage))
            return configFailed ("XSchematicContainer::xgenerate3rdPartyConfigData: Error generating system module config");

    for (auto* module : sorted)
        if (! module->Xwrite3rdPartyControlConfigData (configImage))
            return configFailed ("XSchematicContainer::xgenerate3rdPartyConfigData: Error generating DSP  module config");

    // Reached only when each module has written its data. The hash follows the size update, so it
    // is not made while the size is out of date.
    netlist->XupdateNetlistSize();
    netlist->XgenerateHash();

    // At least one core is required, as the count is the divisor below.
    if (XSystemSetting::XgetSettings().logDSPDebug && netlist->XgetCoreCount() >= 1)
    {
        const juce::File folder (XSystemSetting::XgetSettings().dataFolder);
        const auto cores = netlist->XgetCoreCount();
        // coreBytes is the step from one core to the next, dumpedBytes the part of it worth
        // showing. An area of 12000 with 9000 used and 3 cores starts the cores at 0, 4000 and
        // 8000, with up to 3000 bytes dumped for each.
        const auto coreBytes = netlist->XgetCoreAreaSize() / cores;
        const auto dumpedBytes = netlist->XgetUsedSize() / cores;

        // Bounded by the schematic's and the netlist's core counts, so the smaller one decides how
        // many files are written.
        for (juce::uint32 core = 0; core < schematic.numCores && core < cores; ++core)
        {
            const auto start = core * coreBytes;
            const auto size = juce::jmin (dumpedBytes, netlist->XgetTotalSize() - start);
            const auto file = folder.getChildFile ("DSP_debug_" + juce::String (core) + ".txt");

            // The null test comes first, so no address is formed from a missing buffer. A failure
            // here is logged and does not change the result.
            if (netlist->XgetBuffer() == nullptr || ! writeCoreDump (file, netlist->XgetBuffer() + start, size))
                XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XcompileSchematic: Cannot write " + file.getFullPathName());
        }

        netlist->XdumpParamSection();
    }

    // status is set in this method only on failure. On success it stays as the caller and the two
    // halves left it.
    return true;
}
