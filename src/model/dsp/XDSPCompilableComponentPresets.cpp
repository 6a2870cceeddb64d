// The records a compilable DSP module adds to a processor's preset image and
// to its third-party control configuration.

#include "XDSPCompilableComponent.h"

#include <base/core/XLogger.h>
#include <base/images/XDSPKavrel3rdPartyControlConfig.h>
#include <base/images/XDSPOstrevinPreset.h>
#include <base/images/XDSPPelmorPreset.h>
#include <base/parameters/XDSPKavrelParameterID.h>

#include <string>

namespace
{
    const char* const presetDefinitionMissing = "XDSPCompilableComponent::XwritePresetData: Cannot obtain Module Definition. Preset build failed";
    const char* const presetParameterMissing = "XDSPCompilableComponent::XwritePresetData: Not able to locate parameter Definition for ID:";
    const char* const configDefinitionMissing = "XDSPCompilableComponent::Xwrite3rdPartyControlConfigData: Cannot obtain Module Definition. 3rd party control config build failed";
}

//==============================================================================
bool XDSPCompilableComponent::XwritePresetData (juce::uint16 presetNumber, XDSPKavrelPreset* presetImage)
{
    auto* def = xcurrentDefinition();

    if (def == nullptr || presetImage == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, presetDefinitionMissing);
        return false;
    }

    const auto dspType = XgetDSPDeviceType();
    auto* ostrevin = dspType == 0 ? dynamic_cast<XDSPOstrevinPreset*> (presetImage) : nullptr;
    auto* pelmor = dspType == 1 ? dynamic_cast<XDSPPelmorPreset*> (presetImage) : nullptr;
    const auto* preset = XgetPreset ((int) presetNumber);
    const auto id = (juce::uint16) componentID;

    int channels = 0, aux = 0;
    xparameterWalkShape (channels, aux);

    if (def->XgetParameterIDs().isEmpty())
        return true;

    // One buffer for every target of the module: a compile writes one value
    // per parameter of every named preset.
    std::string target;

    for (int i = 0; i <= channels; ++i)
    {
        for (int j = 0; j < aux; ++j)
        {
            for (auto p : def->XgetParameterIDs())
            {
                auto* parameter = dynamic_cast<XDSPParameterDefinition*> (def->XgetParameter (p));

                if (parameter == nullptr)
                {
                    XLogger::Xlog (XLOG_ERROR, presetParameterMissing + juce::String ((int) p));
                    continue;
                }

                juce::uint8 channel = 0;

                // An older-family processor applies entry i of a preset to the
                // netlist's parameter i, and the application reads its values
                // back by that index: the entries follow the netlist's records
                // one for one, a NO_PRESET parameter or a value the preset
                // lacks keeping its place as a disabled entry.
                if (parameter->XisNonCurrentValue()
                    || (ostrevin == nullptr && parameter->XisNoPreset())
                    || (ostrevin != nullptr && xoutsideChannelLimits (*parameter, i))
                    || ! xpolicySelects (parameter->XgetDuplicatePolicy(), i, j, channels, channel))
                    continue;

                const auto moduleType = parameter->XgetModuleType();
                const auto key = XModuleValue::XmakeKey (moduleType, channel, (juce::uint8) j, (juce::uint8) p);
                const auto* value = preset != nullptr && ! parameter->XisNoPreset() ? preset->XgetValue (key) : nullptr;
                bool written = true;

                if (value != nullptr && ostrevin != nullptr)
                {
                    written = ostrevin->XwriteNextPresetValue (presetNumber, XModuleValue::XtoInt (value->value));
                }
                else if (value != nullptr && pelmor != nullptr)
                {
                    XDSPKavrelParameterID::XwriteProtocolTarget (target, XPELMOR_PROCESS_DSP, def->XgetName(), id,
                                                                 moduleType, channel, (juce::uint8) j, (juce::uint8) p);
                    written = pelmor->XwriteNextPresetValue (presetNumber, target.data(), target.size(),
                                                             XModuleValue::XtoInt (value->value));
                }
                else if (value == nullptr && ostrevin != nullptr)
                {
                    written = ostrevin->XwriteNextDisabledPresetValue (presetNumber);
                }

                if (! written)
                    return false;
            }
        }
    }

    return true;
}

//==============================================================================
bool XDSPCompilableComponent::Xwrite3rdPartyControlConfigData (XDSPKavrel3rdPartyControlConfig* configImage)
{
    if (thirdPartyList == nullptr || thirdPartyList->configurations.empty())
        return true;

    auto* def = xcurrentDefinition();

    if (def == nullptr || configImage == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, configDefinitionMissing);
        return false;
    }

    auto* ostrevin = dynamic_cast<XDSPOstrevin3rdPartyControlConfig*> (configImage);
    auto* pelmor = dynamic_cast<XDSPPelmor3rdPartyControlConfig*> (configImage);
    const auto id = (juce::uint16) componentID;

    for (const auto& entry : thirdPartyList->configurations)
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
