// The schematic compile as a whole: the IO buffer pools of the processor's
// family, the two compile halves, the preset and third-party images, the
// netlist's size and hash, and the debug dump a setting asks for.

#include "XSchematicContainer.h"
#include "XSchematicBufferPools.h"

#include <model/container/XProjectContainer.h>
#include <model/devices/XBaseDevice.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>

#include <base/core/XLogger.h>
#include <base/images/XDSPKavrelNetlist.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
    // Message numbers for XUtility::XgetMessage, each passed together with an English text.
    constexpr int schematicCompileMessageInternalError = 71;
    constexpr int messagePresetFailed = 94;
    constexpr int messageConfigFailed = 157;

    /** Preset slots a processor of the family holds. */
    constexpr int ostrevinPresetSlots = 70, pelmorPresetSlots = 200;

    /** The fixed buffers of the main family: unconnected input and output. */
    constexpr juce::int16 pelmorEmptyInput = 4096, pelmorEmptyOutput = 4097;

    /** The first IO buffer of each card kind in the device's buffer space. */
    juce::uint16 cardBufferBase (const XDSPPhysicalIOCardComponent& card)
    {
        // The tests run from top to bottom and the first match wins. A cast to a base class also
        // succeeds, so a derived card class has to be tested before its base to get its own value.
        if (dynamic_cast<const XDSPNetworkControlPhysicalIOCardComponent*> (&card) != nullptr)   return 320;
        if (dynamic_cast<const XDSPNetworkLogicPhysicalIOCardComponent*> (&card) != nullptr)     return 64;
        if (dynamic_cast<const XDSPNetworkPhysicalIOCardComponent*> (&card) != nullptr)          return 64;
        if (dynamic_cast<const XDSPTriggerActionIOCardComponent*> (&card) != nullptr)            return 128;
        if (dynamic_cast<const XDSPControlPhysicalIOCardComponent*> (&card) != nullptr)          return 256;
        return 0;   // audio, logic, relay output and serial cards
    }

    /** Writes one line per 4-byte word of a core, "0x" and the bytes in memory
        order, each line ended by CR LF. */
    bool writeCoreDump (const juce::File& file, const juce::uint8* data, size_t size)
    {
        // A JUCE FileOutputStream opens an existing file at its end, so without this the new dump
        // would follow the old one.
        if (file.exists() && ! file.deleteFile())
            return false;

        juce::FileOutputStream out (file);

        if (! out.openedOk())
            return false;

        // A line is 13 characters: "0x", eight hex digits, a comma, CR and LF. With the
        // terminating zero that makes 14, which fits.
        char line[16];

        // Only whole words are written: a size of 10 gives two lines and leaves out the last two
        // bytes. Adding 4 to i, rather than subtracting it from size, avoids unsigned wrap-around
        // for sizes below 4.
        for (size_t i = 0; i + 4 <= size; i += 4)
        {
            const int length = std::snprintf (line, sizeof (line), "0x%02x%02x%02x%02x,\r\n",
                                              data[i], data[i + 1], data[i + 2], data[i + 3]);

            if (! out.write (line, (size_t) length))
                return false;
        }

        // The stream buffers its output, so a write error may show only at the flush. The status
        // is therefore read after it.
        out.flush();
        return out.getStatus().wasOk();
    }
}

//==============================================================================
void XSchematicContainer::xupdatePhysicalIOCardIOBufferPosition()
{
    // Visits the schematic's direct children and sets ioBufferBase by card class alone; the slot
    // plays no part.
    for (auto* child : children)
        if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child))
            card->ioBufferBase = cardBufferBase (*card);
}

//==============================================================================
bool XSchematicContainer::XcompileSchematic (XBaseDevice* device, XDSPKavrelNetlist* netlist,
                                             XDSPKavrelPreset* presetImage,
                                             XDSPKavrel3rdPartyControlConfig* configImage,
                                             KavrelResultStatus& status, juce::String& message)
{
    // Logs the fixed line, appends the text to message without erasing what is there, and sets
    // status. It returns false so that a caller can leave with one return statement.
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

    // A local of the whole run, so the pools stay published through both halves and the image
    // writes, and are withdrawn at every return.
    XSchematicBufferPools pools (device);
    // The cards get their buffer bases before the first half runs.
    xupdatePhysicalIOCardIOBufferPosition();

    juce::uint16 audioMax = 0, logicMax = 0;
    XBufferMap audioMap, logicMap;
    pools.Xopen (dspType, audioMax, logicMax);

    if (dspType == XSchematicBufferPools::C_pelmorFamily)
    {
        // Enters the two fixed buffers in both maps under their own numbers, 4096 to 4096 and 4097
        // to 4097, so looking one up gives it back unchanged. This has to precede the two halves,
        // which receive the maps.
        for (auto* map : { &audioMap, &logicMap })
        {
            (*map)[pelmorEmptyInput] = pelmorEmptyInput;
            (*map)[pelmorEmptyOutput] = pelmorEmptyOutput;
        }
    }

    XModuleSequence sequence;
    juce::uint16 moduleCount = 0, pinCount = 0, lastInterCoreAudio = 0, lastInterCoreLogic = 0;
    bool multiCore = false;

    // status and message are passed down, so a failure in this half returns as it is, without a
    // further text.
    if (! xpreCompileSchematic (device, sequence, netlist, moduleCount, pinCount, audioMax, logicMax,
                                lastInterCoreAudio, lastInterCoreLogic, multiCore, audioMap, logicMap, true,
                                status, message))
        return false;

    // The copy holds the same module pointers in componentID order, while sequence keeps its own
    // order; the netlist step needs both. The stable sort leaves modules with equal IDs in
    // sequence order, which keeps the result repeatable.
    auto sorted = sequence;
    std::stable_sort (sorted.begin(), sorted.end(), [] (const XDSPCompilableComponent* a, const XDSPCompilableComponent* b)
    {
        return a->componentID < b->componentID;
    });

    if (! xgenerateSchematicNetlist (device, sequence, sorted, netlist, numCores, audioMax, logicMax,
                                     lastInterCoreAudio, lastInterCoreLogic, multiCore, audioMap, logicMap,
                                     status, message))
        return false;

    // These modules are held apart from the sequence and are written before it. An entry may be
    // null, so each loop tests for that.
    XDSPCompilableComponent* const systemLevel[] = { cpuModule.get(), hardwareModule.get(), systemModule.get(),
                                                     secondCoreSystemModule.get() };

    // A schematic outside a project (an exported design) has no presets.
    auto* project = dynamic_cast<XProjectContainer*> (XgetContainerProject());

    // Without presets only this block is skipped. The third-party data, size and hash below are
    // still produced.
    if (project != nullptr && project->presetContainer != nullptr)
    {
        // Slots are numbered from 0, so the loop covers 0 to 69 or 0 to 199.
        const int slots = dspType == XSchematicBufferPools::C_ostrevinFamily ? ostrevinPresetSlots : pelmorPresetSlots;
        const auto presetFailed = [&] (const char* logLine)
        {
            return failWith (logLine, XUtility::XgetMessage (messagePresetFailed, "Error Generating DSP module preset data"));
        };

        std::vector<juce::uint16> named;

        for (int preset = 0; preset < slots; ++preset)
        {
            // A slot with no name is left out of the preset image. If only slots 0 and 5 have
            // names, named is { 0, 5 }, in rising order.
            const auto* name = project->presetContainer->XgetPresetNameEntry ((uint16_t) preset);

            if (name != nullptr && ! name->isEmpty())
                named.push_back ((juce::uint16) preset);
        }

        // Each slot's text is its own, so the named presets are written module
        // by module: one module's places, targets and values, found once by
        // the walk, stay at hand for all its presets, and one walk serves all.
        XDSPCompilableComponent::XPresetWalk walk;
        // The walk keeps a pointer to named, so the list must stay complete and in place while the
        // walk is used.
        walk.named = &named;

        const auto writeModule = [&] (XDSPCompilableComponent& module)
        {
            // Cleared for each module, so that its first preset does not start from what the walk
            // held for the module before.
            walk.image = nullptr;

            // Stops at the first preset that fails. With no named presets it writes nothing and
            // counts as success.
            for (const auto preset : named)
                if (! module.XwritePresetData (preset, presetImage, walk))
                    return false;

            return true;
        };

        for (auto* module : systemLevel)
            if (module != nullptr && ! writeModule (*module))
                return presetFailed ("XSchematicContainer::xgeneratePresetData: Error generating system module preset");

        for (auto* module : sorted)
            if (! writeModule (*module))
                return presetFailed ("XSchematicContainer::xgeneratePresetData: Error generating DSP  module preset");
    }

    // Gives both config loops the same user text, with a log line that tells which of them failed.
    const auto configFailed = [&] (const char* logLine)
    {
        return failWith (logLine, XUtility::XgetMessage (messageConfigFailed, "Error Generating DSP module 3rd party config data"));
    };

    for (auto* module : systemLevel)
        if (module != nullptr && ! module->Xwrite3rdPartyControlConfigData (configImage))
            return configFailed ("XSchematicContainer::xgenerate3rdPartyConfigData: Error generating system module config");

    for (auto* module : sorted)
        if (! module->Xwrite3rdPartyControlConfigData (configImage))
            return configFailed ("XSchematicContainer::xgenerate3rdPartyConfigData: Error generating DSP  module config");

    // Nothing after this point makes the compile fail. The size is updated first, so the hash is
    // made from a netlist whose size is current.
    netlist->XupdateNetlistSize();
    netlist->XgenerateHash();

    // The core count is checked because the sizes below are divided by it.
    if (XSystemSetting::XgetSettings().logDSPDebug && netlist->XgetCoreCount() >= 1)
    {
        const juce::File folder (XSystemSetting::XgetSettings().dataFolder);
        const auto cores = netlist->XgetCoreCount();
        // The distance between cores comes from the whole core area, the dumped length from the
        // used part. With an area of 8192, 6000 bytes used and 2 cores, core 1 starts at 4096 and
        // 3000 bytes are dumped for each.
        const auto coreBytes = netlist->XgetCoreAreaSize() / cores;
        const auto dumpedBytes = netlist->XgetUsedSize() / cores;

        for (juce::uint32 core = 0; core < numCores && core < cores; ++core)
        {
            const auto start = core * coreBytes;
            // Cut to what remains of the netlist after start, so the dump does not read past its
            // total size.
            const auto size = juce::jmin (dumpedBytes, netlist->XgetTotalSize() - start);
            const auto file = folder.getChildFile ("DSP_debug_" + juce::String (core) + ".txt");

            // A dump that cannot be written is only logged. The other cores are still tried and
            // the compile still succeeds.
            if (netlist->XgetBuffer() == nullptr || ! writeCoreDump (file, netlist->XgetBuffer() + start, size))
                XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XcompileSchematic: Cannot write " + file.getFullPathName());
        }

        netlist->XdumpParamSection();
    }

    return true;
}
