#include "XControlBaseComponent.h"
#include "XControlValueRules.h"

#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <definitions/modules/XParameterDefinition.h>
#include <model/dsp/XModulePreset.h>

using ControlBaseComponentConversionRules = XControlValueRules;

namespace
{
    double controlBaseComponentConversionPowerOfTen (int exponent) noexcept
    {
        double p = 1.0;

        for (int i = 0; i < exponent; ++i)
            p *= 10.0;

        return p;
    }

    bool hasDefinitionKind (int kind) noexcept    { return kind == 1 || kind == 5; }
    bool hasGenericKind (int kind) noexcept       { return kind == 3 || kind == 4; }
}

//==============================================================================
void XControlBaseComponent::xupdateCacheFromDisplayRaw (int v)
{
    displayRawValue = v;

    if (hasDefinitionKind (controlKind) && parameterDefinition != nullptr)
    {
        dspValue = v;
        displayValue = v / controlBaseComponentConversionPowerOfTen (parameterDefinition->XgetPrecision());
        roundedDisplayValue = parameterDefinition->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (v);
        displayString = parameterDefinition->XconvertRawValueToDisplayString (v);

        if (showUnit)
            displayString << parameterDefinition->XgetUnit();
    }
    else if (controlKind == 2 && thirdPartyParameterCache != nullptr)
    {
        auto& binding = *thirdPartyParameterCache;
        dspValue = ControlBaseComponentConversionRules::XmapLinear (v, uiMin, uiMax, binding.dspMin, binding.dspMax);
        displayValue = roundedDisplayValue = ControlBaseComponentConversionRules::XscaleToDisplay (v, binding.dspDecimals);
        displayString = binding.XconvertUIRawToUIString (v);

        if (showUnit)
            displayString << binding.dspUnit;
    }
    else if (hasGenericKind (controlKind) && genericParameterCache != nullptr)
    {
        auto& binding = *genericParameterCache;
        dspValue = ControlBaseComponentConversionRules::XdisplayRawToDSP (binding.valueTable, v, uiMin, uiMax, binding.dspMin, binding.dspMax);
        displayValue = roundedDisplayValue = ControlBaseComponentConversionRules::XscaleToDisplay (v, binding.dspDecimals);
        displayString = binding.XconvertUIRawToUIString (v);

        if (showUnit)
            displayString << binding.displayUnit;
    }
    else
    {
        dspValue = v;
    }
}

bool XControlBaseComponent::xupdateCacheFromDSPValue (const juce::var& value)
{
    const int w = XModuleValue::XtoInt (value);

    if (hasDefinitionKind (controlKind) && parameterDefinition != nullptr)
    {
        dspValue = value;
        displayRawValue = w;
        displayValue = w / controlBaseComponentConversionPowerOfTen (parameterDefinition->XgetPrecision());
        roundedDisplayValue = parameterDefinition->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (w);
        displayString = parameterDefinition->XconvertRawValueToDisplayString (w);

        if (showUnit)
            displayString << parameterDefinition->XgetUnit();

        return true;
    }

    if (controlKind == 2 && thirdPartyParameterCache != nullptr)
    {
        auto& binding = *thirdPartyParameterCache;
        dspValue = value;
        displayRawValue = ControlBaseComponentConversionRules::XmapLinear (w, binding.dspMin, binding.dspMax, uiMin, uiMax);
        displayValue = roundedDisplayValue = ControlBaseComponentConversionRules::XscaleToDisplay (displayRawValue, binding.dspDecimals);
        displayString = binding.XconvertUIRawToUIString (displayRawValue);

        if (showUnit)
            displayString << binding.dspUnit;

        return true;
    }

    if (hasGenericKind (controlKind) && genericParameterCache != nullptr)
    {
        auto& binding = *genericParameterCache;
        dspValue = value;
        displayRawValue = ControlBaseComponentConversionRules::XdspToDisplayRaw (binding.valueTable, w, uiMin, uiMax, binding.dspMin, binding.dspMax);
        displayValue = roundedDisplayValue = ControlBaseComponentConversionRules::XscaleToDisplay (displayRawValue, binding.dspDecimals);
        displayString = binding.XconvertUIRawToUIString (displayRawValue);

        if (showUnit)
            displayString << binding.displayUnit;

        return true;
    }

    return false;
}

void XControlBaseComponent::XforceUpdateDisplayString()
{
    const auto current = dspValue;
    xupdateCacheFromDSPValue (current);
    xnotifyValueChanged();
}

//==============================================================================
juce::String XControlBaseComponent::XgetDSPDisplayStirngFromDisplayRawValue (int r)
{
    if (hasDefinitionKind (controlKind) && parameterDefinition != nullptr)
    {
        if (hasDynName && r >= 0 && r < dynDisplayNames.size() && dynDisplayNames[r].isNotEmpty())
            return dynDisplayNames[r];

        return parameterDefinition->XconvertRawValueToDisplayString (r) + parameterDefinition->XgetUnit();
    }

    if (controlKind == 2 && thirdPartyParameterCache != nullptr)
        return thirdPartyParameterCache->XconvertUIRawToUIString (r);

    if (hasGenericKind (controlKind) && genericParameterCache != nullptr)
        return genericParameterCache->XconvertUIRawToUIString (r);

    return {};
}

juce::String XControlBaseComponent::xnumberTextOfDisplayRawValue (int r)
{
    if (hasDefinitionKind (controlKind) && parameterDefinition != nullptr)
        return parameterDefinition->XconvertRawValueToNumberString (r) + parameterDefinition->XgetUnit();

    if (hasGenericKind (controlKind) && genericParameterCache != nullptr)
        return genericParameterCache->XconvertUIRawToNumberString (r);

    return XgetDSPDisplayStirngFromDisplayRawValue (r);
}

juce::String XControlBaseComponent::XgetDSPDisplayStringFromDSPValue (int w)
{
    if (hasDefinitionKind (controlKind) && parameterDefinition != nullptr)
        return XgetDSPDisplayStirngFromDisplayRawValue (w);

    if (controlKind == 2 && thirdPartyParameterCache != nullptr)
    {
        const auto& binding = *thirdPartyParameterCache;
        const int u = ControlBaseComponentConversionRules::XmapLinear (w, binding.dspMin, binding.dspMax, uiMin, uiMax);

        if (binding.valueFormat != THIRD_PARTY_VALUE_DECIMAL)
            return juce::String (u);

        switch (binding.dspDecimals)
        {
            case 1:  return juce::String (u / 10.0, 1);
            case 2:  return juce::String (u / 100.0, 2);
            case 3:  return juce::String (u / 1000.0, 3);
            default: return juce::String (u);
        }
    }

    if (hasGenericKind (controlKind) && genericParameterCache != nullptr)
        return genericParameterCache->XconvertDSPRawToUIString (uiMax, uiMin, w);

    return {};
}

//==============================================================================
juce::var& XControlBaseComponent::XconvertDisplayDoubleToDSPRawValue (double x)
{
    if (hasDefinitionKind (controlKind) && parameterDefinition != nullptr)
    {
        const int r = ControlBaseComponentConversionRules::XroundHalfUp (x * controlBaseComponentConversionPowerOfTen (parameterDefinition->XgetPrecision()));

        if (xeffectiveMinimum() <= r && r <= xeffectiveMaximum())
            dspValue = r;
    }
    else if (controlKind == 2 && thirdPartyParameterCache != nullptr)
    {
        const auto& binding = *thirdPartyParameterCache;
        const int u = ControlBaseComponentConversionRules::XroundHalfUp (ControlBaseComponentConversionRules::XscaleFromDisplay (x, binding.dspDecimals));
        dspValue = ControlBaseComponentConversionRules::XmapLinear (u, uiMin, uiMax, binding.dspMin, binding.dspMax);
    }
    else if (hasGenericKind (controlKind) && genericParameterCache != nullptr)
    {
        const auto& binding = *genericParameterCache;
        const int u = ControlBaseComponentConversionRules::XroundHalfUp (ControlBaseComponentConversionRules::XscaleFromDisplay (x, binding.dspDecimals));
        dspValue = ControlBaseComponentConversionRules::XdisplayRawToDSP (binding.valueTable, u, uiMin, uiMax, binding.dspMin, binding.dspMax);
    }

    return dspValue;
}

int XControlBaseComponent::XconvertDisplayDoubleToDisplayRawValue (double x)
{
    if (hasDefinitionKind (controlKind) && parameterDefinition != nullptr)
    {
        const int r = ControlBaseComponentConversionRules::XroundHalfUp (x * controlBaseComponentConversionPowerOfTen (parameterDefinition->XgetPrecision()));
        return xeffectiveMinimum() <= r && r <= xeffectiveMaximum() ? r : displayRawValue;
    }

    if (controlKind == 2 && thirdPartyParameterCache != nullptr)
    {
        const int u = ControlBaseComponentConversionRules::XroundHalfUp (ControlBaseComponentConversionRules::XscaleFromDisplay (x, thirdPartyParameterCache->dspDecimals));
        return uiMin <= u && u <= uiMax ? u : displayRawValue;
    }

    if (hasGenericKind (controlKind) && genericParameterCache != nullptr)
    {
        const int u = genericParameterCache->XconvertUIDoubleToUIRaw (x);
        return uiMin <= u && u <= uiMax ? u : displayRawValue;
    }

    return displayRawValue;
}

int XControlBaseComponent::XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (double x)
{
    if (hasDefinitionKind (controlKind) && parameterDefinition != nullptr)
        return ControlBaseComponentConversionRules::XroundHalfUp (x * controlBaseComponentConversionPowerOfTen (parameterDefinition->XgetPrecision()));

    if (controlKind == 2 && thirdPartyParameterCache != nullptr)
        return ControlBaseComponentConversionRules::XroundHalfUp (ControlBaseComponentConversionRules::XscaleFromDisplay (x, thirdPartyParameterCache->dspDecimals));

    if (hasGenericKind (controlKind) && genericParameterCache != nullptr)
        return genericParameterCache->XconvertUIDoubleToUIRaw (x);

    return displayRawValue;
}

double XControlBaseComponent::XconvertDisplayRawValueToDisplayDouble (int r)
{
    if (hasDefinitionKind (controlKind) && parameterDefinition != nullptr)
        return parameterDefinition->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (r);

    if (controlKind == 2 && thirdPartyParameterCache != nullptr)
        return ControlBaseComponentConversionRules::XscaleToDisplay (r, thirdPartyParameterCache->dspDecimals);

    if (hasGenericKind (controlKind) && genericParameterCache != nullptr)
        return ControlBaseComponentConversionRules::XscaleToDisplay (r, genericParameterCache->dspDecimals);

    return 0.0;
}

double XControlBaseComponent::XconvertDSPtoDoubleDisplayValue (int w)
{
    if (hasDefinitionKind (controlKind) && parameterDefinition != nullptr)
        return parameterDefinition->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (w);

    if (controlKind == 2 && thirdPartyParameterCache != nullptr)
    {
        const auto& binding = *thirdPartyParameterCache;
        return ControlBaseComponentConversionRules::XscaleToDisplay (ControlBaseComponentConversionRules::XmapLinear (w, binding.dspMin, binding.dspMax, uiMin, uiMax), binding.dspDecimals);
    }

    if (hasGenericKind (controlKind) && genericParameterCache != nullptr)
    {
        const auto& binding = *genericParameterCache;
        return ControlBaseComponentConversionRules::XscaleToDisplay (ControlBaseComponentConversionRules::XdspToDisplayRaw (binding.valueTable, w, uiMin, uiMax, binding.dspMin, binding.dspMax),
                                       binding.dspDecimals);
    }

    return displayValue;
}
