// Checks of a schematic that produce no device data: the pre-compile as a dry
// run before a save, and whether the processor and sampling rate support
// every placed module.

#include "XSchematicValidator.h"
#include "XSchematicBufferPools.h"
#include "XSchematicContainer.h"
#include "XSchematicPreCompiler.h"

#include <model/devices/XBaseDevice.h>

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>

namespace
{
    // Three checks add their findings to the caller's message and return whether the schematic
    // passed. XvalidateSchematic opens buffer pools for the schematic's family, then hands the two
    // limits it got and a set of throwaway containers to the pre-compiler, whose verdict it
    // returns. XvalidateDSPModules and XreValidateDSPModule both end in checkModules, which asks
    // the modules' definitions about processor and rate and rewrites the modules' valid marks.
    // Those two differ in where the processor name comes from and in when the rate counts.
    constexpr int schematicValidationMessageInternalError = 71;
    constexpr int messageModuleType = 122;
    constexpr int messageNotSupportedByModel = 123;
    constexpr int messageNotSupportedAtRate = 373;

    // Accepts a null definition, because checkModules also reports modules that have none; the
    // line then ends in an empty pair of quotes instead of a description.
    juce::String moduleLine (const XDSPModuleComponent& module, const XDSPModuleDefinition* definition)
    {
        const auto description = definition != nullptr ? definition->XgetDescription() : juce::String();
        return "\"" + module.compName + "\" -- " + XUtility::XgetMessage (messageModuleType, "DSP module type ")
             + "\"" + description + "\"";
    }

    juce::String samplingRateName (int rate)
    {
        // The rate is an index into the name table, not a frequency. A negative index or one past
        // the end gives an empty name, so a bad value in the schematic cannot read outside the
        // table.
        return juce::isPositiveAndBelow (rate, (int) juce::numElementsInArray (XSystemSetting::C_samplingRateName))
                   ? juce::String (XSystemSetting::C_samplingRateName[rate]) : juce::String();
    }

    /** Marks every DSP module supported or not by processor and, with
        checkRate, by the sampling rate; a line per unsupported module, in
        child order, and none of them stops the others. */
    bool checkModules (const juce::Array<XBaseObject*>& children, const juce::String& processor, bool checkRate, int rate,
                       juce::String& message)
    {
        bool allSupported = true;

        for (auto* child : children)
        {
            auto* module = dynamic_cast<XDSPModuleComponent*> (child);

            if (module == nullptr)
                continue;

            // Reset first, so that a mark left by an earlier check for another processor or rate
            // does not survive. A module without a definition keeps this true mark, yet still
            // makes the whole check fail.
            module->valid = true;
            const auto* definition = module->XgetDSPModuleDefinition();

            if (definition == nullptr || ! definition->XisModuleSupportByProcessor (processor))
            {
                if (definition != nullptr)
                    module->valid = false;

                message << moduleLine (*module, definition)
                        << XUtility::XgetMessage (messageNotSupportedByModel, " is not supported by device model ") << "\n";
                allSupported = false;
                // Leaves before the rate check, which needs a definition, and keeps the report at
                // one line per module even when the rate would fail too.
                continue;
            }

            if (checkRate && ! definition->XisModuleSupportSamplingRate (rate))
            {
                module->valid = false;
                message << moduleLine (*module, definition)
                        << XUtility::XgetMessage (messageNotSupportedAtRate, " is not supported for device sampling rate : ")
                        << samplingRateName (rate) << "\n";
                allSupported = false;
            }
        }

        return allSupported;
    }
}

//==============================================================================
XSchematicValidator::XSchematicValidator (const XSchematicContainer& schematicToUse, XSchematicPreCompiler& preCompilerToUse)
    : schematic (schematicToUse), preCompiler (preCompilerToUse)
{
}

//==============================================================================
bool XSchematicValidator::XvalidateSchematic (XBaseDevice* device, KavrelResultStatus& status, juce::String& message)
{
    XSchematicBufferPools pools (device);
    preCompiler.xupdatePhysicalIOCardIOBufferPosition();

    // Both limits start at zero and go to Xopen first; the pre-compile below takes the same
    // variables, so the pools have to be opened before it.
    juce::uint16 audioMax = 0, logicMax = 0;

    if (! pools.Xopen (schematic.dspType, audioMax, logicMax))
    {
        // No family, no pools: the modules could hand out no buffers.
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XvalidateSchematic: Invalid DSP type :" + juce::String (schematic.dspType));
        message << XUtility::XgetMessage (schematicValidationMessageInternalError, "Internal Error. Code=") << "SCH0002\n";
        status = XRESULT_ERROR;
        return false;
    }

    // The pre-compiler needs somewhere to put its results. These locals are dropped on return,
    // which is what makes this a dry run; only the verdict, status and message reach the caller.
    XSchematicModuleSequence sequence;
    XSchematicBufferMap audioMap, logicMap;
    juce::uint16 moduleCount = 0, pinCount = 0, lastInterCoreAudio = 0, lastInterCoreLogic = 0;
    bool multiCore = false;

    return preCompiler.xpreCompileSchematic (device, sequence, nullptr, moduleCount, pinCount, audioMax, logicMax,
                                             lastInterCoreAudio, lastInterCoreLogic, multiCore, audioMap, logicMap, false,
                                             status, message);
}

//==============================================================================
bool XSchematicValidator::XvalidateDSPModules (XBaseDevice* device, XPhysicalDevice*, juce::String& message) const
{
    if (device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchematicContainer::XvalidateDSPModules: Null device passed in. Abort!");
        message << XUtility::XgetMessage (schematicValidationMessageInternalError, "Internal Error. Code=") << "SCH0007\n";
        return false;
    }

    // The sampling rate counts only for the Pelmor family here; on other families a module can
    // fail by processor alone. The physical device argument plays no part.
    return checkModules (schematic.children, device->XgetDevicePhysicalProcessorName(),
                         schematic.dspType == XSchematicBufferPools::C_pelmorFamily, schematic.samplingRate, message);
}

// Takes the processor by name, so no device is needed, and checks the rate whatever the family.
// Although const, it still changes the modules' valid marks, as they are reached through the
// pointers in children.
bool XSchematicValidator::XreValidateDSPModule (const juce::String& processorName, juce::String& message) const
{
    return checkModules (schematic.children, processorName, true, schematic.samplingRate, message);
}
