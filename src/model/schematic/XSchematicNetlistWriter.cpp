// The second half of the schematic compile: the modules' program records per
// core, the parameter records of the system modules and of every module, the
// action-trigger table of the main family and the core headers.

#include "XSchematicNetlistWriter.h"
#include "XSchematicContainer.h"

#include <model/dsp/XDSPActionTriggerCompilableComponent.h>

#include <base/core/XLogger.h>
#include <base/images/XDSPPelmorNetlist.h>
#include <base/utilities/XUtility.h>

namespace
{
    // Message rows handed to XUtility::XgetMessage together with an English text. The log lines
    // below have their own wording and do not use these rows.
    constexpr int messageNetlistOverflow = 64;
    constexpr int schematicNetlistMessageParameterLimit = 65;
    constexpr int schematicNetlistMessageMeterLimit = 66;
    constexpr int schematicNetlistMessageInternalError = 71;
    constexpr int schematicNetlistMessageReachedMaximum = 164;
    constexpr int messagePinLimit = 399;

    /** What one family's netlist holds. */
    struct SchematicNetlistXNetlistLimits
    {
        // The check is "at or past", so with 4092 a returned position of 4091 still passes and
        // 4092 is refused.
        juce::uint16 position;      ///< write position of a core that overflows it
        juce::uint32 parameters;
        juce::uint32 meters;
        int bufferBase;             ///< the family's first buffer id, negated
    };

    // Families other than 0 and 1 share the position and parameter limits of family 0, but have
    // 2048 meters instead of 1024.
    SchematicNetlistXNetlistLimits schematicNetlistLimitsOf (int dspType)
    {
        switch (dspType)
        {
            case 0:     return { 4092, 4094, 1024, 0 };
            // Buffer ids of this family start at 4096, so the base takes 4096 off an id before it
            // becomes a count.
            case 1:     return { 8188, 16384, 2048, -4096 };
            default:    return { 4092, 4094, 2048, 0 };
        }
    }

    const char* const schematicNetlistLogPrefix = "XSchematicContainer::xgenerateSchematicNetlist: ";

    // Second line of a limit message. The caller has already written the count, and this adds the
    // limit it ran into and ends the line.
    juce::String reachedMaximum (juce::uint32 limit)
    {
        return XUtility::XgetMessage (schematicNetlistMessageReachedMaximum, " has reached the maximum: ") + juce::String (limit) + "\n";
    }
}

//==============================================================================
XSchematicNetlistWriter::XSchematicNetlistWriter (const XSchematicContainer& schematicToUse)
    : schematic (schematicToUse)
{
}

//==============================================================================
bool XSchematicNetlistWriter::xgenerateSchematicNetlist (XBaseDevice*, XSchematicModuleSequence& sequence,
                                                         XSchematicModuleSequence& sortedModules,
                                                         XDSPKavrelNetlist* netlist, juce::uint32 cores,
                                                         juce::uint16 audioMax, juce::uint16 logicMax,
                                                         juce::uint16& lastInterCoreAudio, juce::uint16&,
                                                         bool multiCore, XSchematicBufferMap& audioMap,
                                                         XSchematicBufferMap& logicMap, KavrelResultStatus& status,
                                                         juce::String& message) const
{
    const auto limits = schematicNetlistLimitsOf (schematic.dspType);
    juce::Array<juce::uint16> moduleCounts, pinCounts;
    // One zero entry per possible core has to exist before the first module adds to its core, and
    // the pin check and the headers later read the same entries.
    moduleCounts.insertMultiple (0, 0, XDSPKavrelNetlist::C_maxCores);
    pinCounts.insertMultiple (0, 0, XDSPKavrelNetlist::C_maxCores);
    juce::uint32 parameters = 0, meters = 0;

    // Logs, sets the error status and returns false, so that callers can write "return fail
    // (...)". It leaves the user's message alone, which is why each caller fills that first.
    const auto fail = [&status] (const juce::String& logLine)
    {
        XLogger::Xlog (XLOG_ERROR, schematicNetlistLogPrefix + logLine);
        status = XRESULT_ERROR;
        return false;
    };

    // The user sees only the code, while the log gets the readable reason. The code tells which
    // step failed: SCH0005 for the system modules, SCH0008 for the trigger table, SCH0006 for the
    // placed modules.
    const auto internalError = [&] (const char* code, const char* logLine)
    {
        message << XUtility::XgetMessage (schematicNetlistMessageInternalError, "Internal Error. Code=") << code << "\n";
        return fail (logLine);
    };

    // The counters as they stand tell a refused limit from any other failure.
    const auto parameterFailure = [&] (const char* code)
    {
        // Parameters are tested before meters, so when both are over their limits only the
        // parameter count is reported. A count equal to its limit is no overrun and falls through
        // to the internal error.
        if (parameters > limits.parameters)
        {
            message << XUtility::XgetMessage (schematicNetlistMessageParameterLimit, "Parameter count exceed system limit. Count is: ")
                    << juce::String (parameters) << "\n" << reachedMaximum (limits.parameters);
            return fail ("Parameter count exceed system limit. Count is:" + juce::String (parameters));
        }

        if (meters > limits.meters)
        {
            message << XUtility::XgetMessage (schematicNetlistMessageMeterLimit, "Meter count exceed system limit. Count is: ")
                    << juce::String (meters) << "\n" << reachedMaximum (limits.meters);
            return fail ("Meter count exceed system limit. Count is:" + juce::String (meters));
        }

        return internalError (code, "Unknown compile error!");
    };

    //==============================================================================
    for (auto* module : sequence)
    {
        // A module that returns false here gets no program record. It still gets its parameter
        // record further down if it is in sortedModules.
        if (! module->XupdateModuleCountAndIOPin (moduleCounts, pinCounts))
            continue;

        // The record is written first and the position checked afterwards, so after a refusal the
        // netlist already holds part of the design and must not be used.
        if (module->XwriteNetlistData (netlist, multiCore, audioMap, logicMap) >= limits.position)
        {
            message << XUtility::XgetMessage (messageNetlistOverflow, "Design is too large to fit into the device. "
                                                                      "Please reduce number of DSP modules.") << "\n";
            return fail ("Netlist overflow");
        }
    }

    // The system modules go before the placed ones, in this fixed order. An absent module is
    // skipped. The same two counters are handed on to the loop over sortedModules, so the limits
    // apply to system and placed modules together.
    for (auto* module : { schematic.cpuModule.get(), schematic.hardwareModule.get(), schematic.systemModule.get(),
                          schematic.secondCoreSystemModule.get() })
        if (module != nullptr && ! module->XwriteNetlistParam (parameters, meters, netlist))
            return parameterFailure ("SCH0005");

    // The table is written between the system modules' parameters and those of the placed modules,
    // and only in family 1 when the CPU module is an action-trigger component.
    if (schematic.dspType == 1 && dynamic_cast<XDSPActionTriggerCompilableComponent*> (schematic.cpuModule.get()) != nullptr)
    {
        // The netlist type is tested first, and a netlist of another type never reaches the table
        // writer. Both failures end in the same code.
        if (dynamic_cast<XDSPPelmorNetlist*> (netlist) == nullptr
            || ! XDSPActionTriggerCompilableComponent::XwriteActionTriggerTable (schematic.cpuModule.get(), schematic.dspType, netlist))
            return internalError ("SCH0008", "error generating action trigger parameter!");
    }

    // Parameter records follow the order of sortedModules, not the running order used for the
    // program records above.
    for (auto* module : sortedModules)
        if (! module->XwriteNetlistParam (parameters, meters, netlist))
            return parameterFailure ("SCH0006");

    for (int core = 0; core < moduleCounts.size(); ++core)
    {
        // A count equal to the maximum passes. The first core over it ends the compile, so later
        // cores are not reported in the same run.
        if (pinCounts[core] > XSchematicContainer::C_maxIOPinsPerCore)
        {
            message << XUtility::XgetMessage (messagePinLimit, "Number of IO pins exceed system limit. Count is: ")
                    << juce::String (pinCounts[core]) << "\n" << reachedMaximum (XSchematicContainer::C_maxIOPinsPerCore);
            return fail ("Maximum # of IO pin has reached per core limit!");
        }
    }

    //==============================================================================
    const auto audioBuffers = (juce::uint16) (audioMax + limits.bufferBase + 1);
    // Turns the highest id into a count. In family 1 a highest id of 4159 gives 4159 - 4096 + 1 =
    // 64, and in family 0 a highest id of 63 gives 64 as well.
    const auto logicBuffers = (juce::uint16) (logicMax + limits.bufferBase + 1);
    // When no buffer crosses cores, the last id lies one below the first and the count comes out
    // as 0: 4095 - 4096 + 1 in family 1. With a first id of 0 the last id has wrapped to 65535,
    // and the cast brings 65536 back to 0.
    const auto interCoreBuffers = (juce::uint16) (lastInterCoreAudio + limits.bufferBase + 1);
    // The header setter is given the rate as one byte, so values up to 255 pass unchanged.
    const auto rate = (juce::uint8) (schematic.samplingRate & 0xFF);

    // Cores the netlist lacks are logged by every header setter; past the
    // netlist's largest layout they are all the same case, so a damaged core
    // count in a file is not walked to its end.
    const auto headerCores = juce::jmin (cores, (juce::uint32) XDSPKavrelNetlist::C_maxCores + 1);

    // A netlist without cores has no headers to fill, and the compile still succeeds.
    if (netlist->XgetCoreCount() != 0)
    {
        for (juce::uint32 core = 0; core < headerCores; ++core)
        {
            const int index = (int) core;
            // headerCores can be one more than the arrays hold, so the index is checked and a core
            // beyond them gets 0.
            netlist->XsetHeaderNumOfModule (core, index < moduleCounts.size() ? moduleCounts[index] : 0);
            // Buffer counts are the same on every core; only the module and pin counts differ from
            // core to core.
            netlist->XsetHeaderNumOfAudioIOBuffer (core, audioBuffers);
            netlist->XsetHeaderNumOfLogicIOBuffer (core, logicBuffers);
            netlist->XsetHeaderNumOfIOPin (core, index < pinCounts.size() ? pinCounts[index] : 0);
            netlist->XsetHeaderNumOfEQ (core, 0);
            netlist->XsetHeaderNumOfBand (core, 0);
            netlist->XsetHeaderNumOfInterCoreAudioBuffer (core, interCoreBuffers);
            netlist->XsetHeaderNumOfIIR (core, 0);
            netlist->XsetHeaderNumOfFIR (core, 0);
            netlist->XsetHeaderSamplingRate (core, rate);
        }
    }

    return true;
}
