// The parameter records of a compilable DSP module in the netlist: the value
// each parameter has when the processor loads the design, the module's entry
// in the netlist's module lists and, on the older family, its name; and the
// records of its third-party control configurations.

#include "XModuleParameterRecords.h"
#include "XDSPCompilableComponent.h"
#include "XParameterPlaces.h"

#include <base/core/XLogger.h>
#include <base/images/XDSPKavrel3rdPartyControlConfig.h>
#include <base/images/XDSPOstrevinNetlist.h>
#include <base/images/XDSPPelmorNetlist.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/utilities/XUtility.h>

#include <charconv>
#include <string>

namespace
{
    /** The limits of one netlist, by the family's processor. */
    struct DspCompilableComponentParamsXNetlistLimits
    {
        juce::uint32 parameters;
        juce::uint32 meters;
    };

    DspCompilableComponentParamsXNetlistLimits dspCompilableComponentParamsLimitsOf (int dspType) noexcept
    {
        return dspType == 1 ? DspCompilableComponentParamsXNetlistLimits { 0x4000, 0x800 } : DspCompilableComponentParamsXNetlistLimits { 0xFFE, 0x400 };
    }

    /** Parameters of these module types report a level, which the processor
        counts against its meter capacity. */
    bool dspCompilableComponentParamsIsMeter (juce::uint8 moduleType) noexcept
    {
        return moduleType == 1 || moduleType == 5 || moduleType == 9;
    }

    /** Counts one more and tells whether it still fits: the count before it
        must be below the limit, so a netlist holds at most limit of them and
        the refused one shows in the count the caller reports. */
    bool dspCompilableComponentParamsCountWithin (juce::uint32& count, juce::uint32 limit) noexcept
    {
        return count++ < limit;
    }

    const char* const dspCompilableComponentParamsDefinitionMissing = "XDSPCompilableComponent::XwriteNetlistParam: Cannot obtain Module Definition. Netlist build failed";
    const char* const dspCompilableComponentParamsParameterMissing = "XDSPCompilableComponent::XwriteNetlistParam: Not able to locate parameter Definition for ID:";
    const char* const unknownNetlist = "XDSPCompilableComponent::XwriteNetlistParam: Cannot determine what netlist to write to";
    const char* const configDefinitionMissing = "XDSPCompilableComponent::Xwrite3rdPartyControlConfigData: Cannot obtain Module Definition. 3rd party control config build failed";
    const char* const moduleListFull = "XDSPCompilableComponent::XwriteNetlistParam: Cannot write module ID or name. Netlist build failed";
}

//==============================================================================
bool XModuleParameterRecords::XwriteNetlistParameters (XDSPCompilableComponent& module, juce::uint32& parameterCount,
                                                       juce::uint32& meterCount, XDSPKavrelNetlist* netlist)
{
    auto* def = module.xcurrentDefinition();

    if (def == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, dspCompilableComponentParamsDefinitionMissing);
        return false;
    }

    if (netlist == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, unknownNetlist);
        return false;
    }

    const auto dspType = module.XgetDSPDeviceType();
    const auto limits = dspCompilableComponentParamsLimitsOf (dspType);
    auto* ostrevin = dspType == 0 ? dynamic_cast<XDSPOstrevinNetlist*> (netlist) : nullptr;
    auto* pelmor = dspType == 1 ? dynamic_cast<XDSPPelmorNetlist*> (netlist) : nullptr;
    const auto id = (juce::uint16) module.componentID;
    const auto& name = def->XgetName();

    int channels = 0, aux = 0;
    module.xparameterWalkShape (channels, aux);
    std::string target;

    for (int i = 0; ! def->XgetParameterIDs().isEmpty() && i <= channels; ++i)
    {
        for (int j = 0; j < aux; ++j)
        {
            for (auto p : def->XgetParameterIDs())
            {
                auto* parameter = dynamic_cast<XDSPParameterDefinition*> (def->XgetParameter (p));

                if (parameter == nullptr)
                {
                    XLogger::Xlog (XLOG_ERROR, dspCompilableComponentParamsParameterMissing + juce::String ((int) p));
                    continue;
                }

                if (parameter->XisNonCurrentValue())
                    continue;

                if (XParameterPlaces::XoutsideChannelLimits (*parameter, i, module.firstChannelLimit, module.secondChannelLimit))
                    continue;

                juce::uint8 channel = 0;

                if (! XParameterPlaces::XpolicySelects (parameter->XgetDuplicatePolicy(), i, j, channels, channel))
                    continue;

                if (! dspCompilableComponentParamsCountWithin (parameterCount, limits.parameters))
                    return false;

                const auto moduleType = parameter->XgetModuleType();
                const auto auxByte = (juce::uint8) j;
                const auto parameterByte = (juce::uint8) p;
                const auto key = XModuleValue::XmakeKey (moduleType, channel, auxByte, parameterByte);
                const auto& value = XModulePreset::XvalueOr (module.currentValues.get(), key, parameter->XgetDefaultValue());

                if (ostrevin != nullptr)
                {
                    if (! (ostrevin->XwriteNextModuleNumber (id)
                           && ostrevin->XwriteNextModType (moduleType)
                           && ostrevin->XwriteNextChannel (channel)
                           && ostrevin->XwriteNextAux (auxByte)
                           && ostrevin->XwriteNextParameterNumber (parameterByte)
                           && ostrevin->XwriteNextDefaultValue (XModuleValue::XtoInt (value))))
                        return false;
                }
                else if (pelmor != nullptr)
                {
                    const auto valueType = parameter->XgetValueType();
                    XDSPKavrelParameterID::XwriteProtocolTarget (target, (XPelmorProcessType) module.XdeterminePelmorProcessType (valueType),
                                                                 name, id, moduleType, channel, auxByte, parameterByte);
                    bool written = false;

                    if (valueType == XVALUE_TYPE_INT)
                    {
                        char digits[12];
                        const auto end = std::to_chars (digits, digits + sizeof (digits), XModuleValue::XtoInt (value)).ptr;
                        written = pelmor->XwriteNumericParameter (target.data(), target.size(), digits, (size_t) (end - digits));
                    }
                    else
                    {
                        const auto text = XUtility::XconvertVarDataValueToString (value, valueType);
                        written = pelmor->XwriteParameterTarget (juce::String::fromUTF8 (target.data(), (int) target.size()),
                                                                 text.isEmpty() ? XCompilableComponent::C_spaceString : text);
                    }

                    if (! written)
                        return false;
                }
                else
                {
                    XLogger::Xlog (XLOG_ERROR, unknownNetlist);
                    return false;
                }

                if (dspCompilableComponentParamsIsMeter (moduleType) && ! dspCompilableComponentParamsCountWithin (meterCount, limits.meters))
                    return false;
            }
        }
    }

    if (netlist->XgetCoreCount() > 0)
    {
        if (! netlist->XwriteNextPermID (id) || ! netlist->XwriteNextDynamicID (module.sequenceNumber))
        {
            XLogger::Xlog (XLOG_ERROR, moduleListFull);
            return false;
        }
    }

    if (ostrevin != nullptr && ! ostrevin->XwriteNextModuleName (name))
    {
        XLogger::Xlog (XLOG_ERROR, moduleListFull);
        return false;
    }

    return true;
}

//==============================================================================
bool XModuleParameterRecords::XwriteThirdPartyConfigurations (XDSPCompilableComponent& module,
                                                              XDSPKavrel3rdPartyControlConfig* configImage)
{
    if (module.thirdPartyList == nullptr || module.thirdPartyList->configurations.empty())
        return true;

    auto* def = module.xcurrentDefinition();

    if (def == nullptr || configImage == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, configDefinitionMissing);
        return false;
    }

    auto* ostrevin = dynamic_cast<XDSPOstrevin3rdPartyControlConfig*> (configImage);
    auto* pelmor = dynamic_cast<XDSPPelmor3rdPartyControlConfig*> (configImage);
    const auto id = (juce::uint16) module.componentID;

    for (const auto& entry : module.thirdPartyList->configurations)
    {
        const auto& config = *entry.second;
        const auto& address = config.description;
        // Parameter ids are signed bytes in the definition.
        auto* parameter = dynamic_cast<XDSPParameterDefinition*> (def->XgetParameter ((int) (juce::int8) address.dspParamID));

        if (parameter == nullptr)
            return false;

        const auto moduleType = parameter->XgetModuleType();
        const auto flags = XDSPKavrel3rdPartyControlConfig::XcomputeControlFlags (parameter->XisThirdPartyToggle(),
                                                                                   parameter->XisThirdPartyIncrement(),
                                                                                   parameter->XgetThirdPartyType(),
                                                                                   moduleType);
        const auto stringType = parameter->XgetThirdPartyStringType();
        const auto decimals = (juce::uint8) parameter->XgetDisplayDecimals();
        const auto scale = XDSPKavrel3rdPartyControlConfig::XcomputeScale (parameter->XgetPrecision());

        if (ostrevin != nullptr)
        {
            if (! ostrevin->XwriteOstrevinNextConfigValue (config.name, flags, stringType, decimals, scale,
                                                           parameter->XgetMinimum(), parameter->XgetMaximum(), id,
                                                           address.dspChannelID, address.dspAuxID, address.dspParamID))
                return false;
        }
        else if (pelmor != nullptr)
        {
            const auto target = XDSPKavrel3rdPartyControlConfig::XcomputeProtocolTarget (parameter->XgetValueType(),
                                                                                         def->XgetName(), id, moduleType,
                                                                                         address.dspChannelID,
                                                                                         address.dspAuxID,
                                                                                         address.dspParamID);

            if (! pelmor->XwritePelmorNextConfigValue (config.name, flags, stringType, decimals, scale,
                                                       parameter->XgetMinimum(), parameter->XgetMaximum(), target))
                return false;
        }
        else
        {
            return false;
        }
    }

    return true;
}
