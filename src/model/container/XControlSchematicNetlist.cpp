#include "XControlSchematicContainer.h"

#include <model/dsp/XModulePreset.h>
#include <model/dsp/XParameterPlaces.h>
#include <model/logic/XCTLCompilableComponent.h>

#include <base/core/XLogger.h>
#include <base/images/XDSPPelmorNetlist.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/utilities/XUtility.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <definitions/modules/XParameterDefinition.h>

namespace
{
    // The controller's parameter and meter tables end here.
    constexpr juce::uint32 maximumParameters = 16384;
    constexpr juce::uint32 maximumMeters = 2048;

    constexpr int controlSchematicNetlistMessageParameterLimit = 65;
    constexpr int controlSchematicNetlistMessageMeterLimit = 66;
    constexpr int controlSchematicNetlistMessageInternalError = 71;
    constexpr int controlSchematicNetlistMessageReachedMaximum = 164;

    const char* const controlSchematicNetlistDefinitionMissing
        = "XCTLCompilableComponent::XwriteNetlistParam: Cannot obtain Module Definition. Netlist build failed";

    bool controlSchematicNetlistIsMeter (juce::uint8 moduleType) noexcept
    {
        return moduleType == 1 || moduleType == 5 || moduleType == 9;
    }

    /** Adds one to counter; false when it had already reached limit. */
    bool controlSchematicNetlistCountWithin (juce::uint32& counter, juce::uint32 limit) noexcept
    {
        return counter++ < limit;
    }

    /** Writes every parameter of one block; false at the first that fails. */
    bool writeBlock (XCTLCompilableComponent& block, XDSPPelmorNetlist* netlist,
                     juce::uint32& parameterCount, juce::uint32& meterCount)
    {
        auto* definition = block.XgetDSPModuleDefinition();

        if (netlist == nullptr || definition == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, controlSchematicNetlistDefinitionMissing);
            return false;
        }

        const auto& name = definition->XgetName();
        const auto id = (juce::uint16) block.componentID;
        const int inputs = block.numInGroups >= 2 ? block.numInGroups : 1;
        const int outputs = block.numOutGroups >= 2 ? block.numOutGroups : 1;
        const auto& parameterIDs = definition->XgetParameterIDs();

        if (parameterIDs.isEmpty())
            return true;

        for (int c = 0; c <= inputs; ++c)
        {
            for (int a = 0; a < outputs; ++a)
            {
                for (auto p : parameterIDs)
                {
                    auto* parameter = dynamic_cast<XCTLParameterDefinition*> (definition->XgetParameter (p));

                    if (parameter == nullptr)
                    {
                        XLogger::Xlog (XLOG_ERROR, "XCTLCompilableComponent::XwriteNetlistParam: Not able to locate parameter Definition for ID:"
                                                       + juce::String ((int) p));
                        continue;
                    }

                    if (parameter->XisNonCurrentValue())
                        continue;

                    juce::uint8 channel = 0;

                    if (! XParameterPlaces::XpolicySelects (parameter->XgetDuplicatePolicy(), c, a, inputs, channel))
                        continue;

                    if (! controlSchematicNetlistCountWithin (parameterCount, maximumParameters))
                        return false;

                    const auto moduleType = parameter->XgetModuleType();
                    const auto aux = (juce::uint8) a;
                    const auto parameterByte = (juce::uint8) p;
                    const auto key = XModuleValue::XmakeKey (moduleType, channel, aux, parameterByte);
                    const auto& value = XModulePreset::XvalueOr (block.currentValues.get(), key, parameter->XgetDefaultValue());
                    const auto text = XUtility::XconvertVarDataValueToString (value, parameter->XgetValueType());

                    const auto target = XDSPKavrelParameterID::XgenerateProtocolTargetString (
                                            XPELMOR_PROCESS_CTL, name, id, moduleType, channel, aux, parameterByte);

                    // The device reads an empty value as a missing one.
                    if (! netlist->XwriteParameterTarget (target, text.isEmpty() ? XCompilableComponent::C_spaceString : text))
                        return false;

                    if (controlSchematicNetlistIsMeter (moduleType) && ! controlSchematicNetlistCountWithin (meterCount, maximumMeters))
                        return false;
                }
            }
        }

        return true;
    }
}

//==============================================================================
bool XControlSchematicContainer::XgenerateNetlistParam (juce::uint32& parameterCount, juce::uint32& meterCount, int, int,
                                                        XDSPKavrelNetlist* netlist, KavrelResultStatus& status,
                                                        juce::String& message)
{
    // Only the Pelmor controller runs control logic; another netlist has no
    // place for its parameters and fails like a refused target.
    auto* pelmor = dynamic_cast<XDSPPelmorNetlist*> (netlist);

    for (auto* child : children)
    {
        auto* block = dynamic_cast<XCTLCompilableComponent*> (child);

        if (block == nullptr || writeBlock (*block, pelmor, parameterCount, meterCount))
            continue;

        status = XRESULT_ERROR;

        if (parameterCount > maximumParameters)
        {
            XLogger::Xlog (XLOG_ERROR, "XControlSchematicContainer::XgenerateNetlistParam: Parameter count exceed system limit. Count is:"
                                           + juce::String (parameterCount));
            message << XUtility::XgetMessage (controlSchematicNetlistMessageParameterLimit, "Parameter count exceed system limit. Count is: ")
                    << juce::String (parameterCount) << "\n"
                    << XUtility::XgetMessage (controlSchematicNetlistMessageReachedMaximum, " has reached the maximum: ")
                    << juce::String (maximumParameters) << "\n";
        }
        else if (meterCount > maximumMeters)
        {
            XLogger::Xlog (XLOG_ERROR, "XControlSchematicContainer::XgenerateNetlistParam: Meter count exceed system limit. Count is:"
                                           + juce::String (meterCount));
            message << XUtility::XgetMessage (controlSchematicNetlistMessageMeterLimit, "Meter count exceed system limit. Count is: ")
                    << juce::String (meterCount) << "\n"
                    << XUtility::XgetMessage (controlSchematicNetlistMessageReachedMaximum, " has reached the maximum: ")
                    << juce::String (maximumMeters) << "\n";
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XControlSchematicContainer::XgenerateNetlistParam: Unknown compile error!");
            message << XUtility::XgetMessage (controlSchematicNetlistMessageInternalError, "Internal Error. Code=") << "SCH0006" << "\n";
        }

        return false;
    }

    return true;
}
