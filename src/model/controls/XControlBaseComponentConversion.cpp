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
        xsetDefinitionDisplayNumbers (v);
        displayString = XgetDisplayStringOfDisplayRawValue (v);
    }
    else if (controlKind == 2 && thirdPartyParameterCache != nullptr)
    {
        auto& binding = *thirdPartyParameterCache;
        dspValue = ControlBaseComponentConversionRules::XmapLinear (v, uiMin, uiMax, binding.dspMin, binding.dspMax);
        displayValue = roundedDisplayValue = ControlBaseComponentConversionRules::XscaleToDisplay (v, binding.dspDecimals);
        displayString = XgetDisplayStringOfDisplayRawValue (v);
    }
    else if (hasGenericKind (controlKind) && genericParameterCache != nullptr)
    {
        auto& binding = *genericParameterCache;
        dspValue = ControlBaseComponentConversionRules::XdisplayRawToDSP (binding.valueTable, v, uiMin, uiMax, binding.dspMin, binding.dspMax);
        displayValue = roundedDisplayValue = ControlBaseComponentConversionRules::XscaleToDisplay (v, binding.dspDecimals);
        displayString = XgetDisplayStringOfDisplayRawValue (v);
    }
    else
    {
        dspValue = v;
    }
}

juce::String XControlBaseComponent::XgetDisplayStringOfDisplayRawValue (int v)
{
    juce::String text, unitText;

    if (hasDefinitionKind (controlKind) && parameterDefinition != nullptr)
    {
        XDelayUnitRules::Unit unit;

        if (xdisplayUnit (unit))
        {
            text = XDelayUnitRules::Xtext (v, unit);
            unitText = XDelayUnitRules::XunitName (unit);
        }
        else
        {
            text = parameterDefinition->XconvertRawValueToDisplayString (v);
            unitText = parameterDefinition->XgetUnit();
        }
    }
    else if (controlKind == 2 && thirdPartyParameterCache != nullptr)
    {
        text = thirdPartyParameterCache->XconvertUIRawToUIString (v);
        unitText = thirdPartyParameterCache->dspUnit;
    }
    else if (hasGenericKind (controlKind) && genericParameterCache != nullptr)
    {
        text = genericParameterCache->XconvertUIRawToUIString (v);
        unitText = genericParameterCache->displayUnit;
    }
    else
    {
        return displayString;
    }

    return showUnit ? text + unitText : text;
}

void XControlBaseComponent::xsetDefinitionDisplayNumbers (int v)
{
    XDelayUnitRules::Unit unit;

    if (xdisplayUnit (unit))
    {
        displayValue = XDelayUnitRules::XtoUnit (v, unit);
        roundedDisplayValue = xdefinitionNumberOf (v);
        return;
    }

    displayValue = v / controlBaseComponentConversionPowerOfTen (parameterDefinition->XgetPrecision());
    roundedDisplayValue = parameterDefinition->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (v);
}

double XControlBaseComponent::xdefinitionNumberOf (int raw) const
{
    XDelayUnitRules::Unit unit;

    if (xdisplayUnit (unit))
        return XDelayUnitRules::Xtext (raw, unit).getDoubleValue();

    return parameterDefinition->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (raw);
}

int XControlBaseComponent::xdefinitionRawOf (double display) const
{
    XDelayUnitRules::Unit unit;

    if (xdisplayUnit (unit))
        return XDelayUnitRules::XtoSamples (display, unit);

    return ControlBaseComponentConversionRules::XroundHalfUp (display * controlBaseComponentConversionPowerOfTen (parameterDefinition->XgetPrecision()));
}

bool XControlBaseComponent::xupdateCacheFromDSPValue (const juce::var& value)
{
    const int w = XModuleValue::XtoInt (value);

    if (hasDefinitionKind (controlKind) && parameterDefinition != nullptr)
    {
        dspValue = value;
        displayRawValue = w;
        xsetDefinitionDisplayNumbers (w);
        displayString = XgetDisplayStringOfDisplayRawValue (w);
        return true;
    }

    if (controlKind == 2 && thirdPartyParameterCache != nullptr)
    {
        auto& binding = *thirdPartyParameterCache;
        dspValue = value;
        displayRawValue = ControlBaseComponentConversionRules::XmapLinear (w, binding.dspMin, binding.dspMax, uiMin, uiMax);
        displayValue = roundedDisplayValue = ControlBaseComponentConversionRules::XscaleToDisplay (displayRawValue, binding.dspDecimals);
        displayString = XgetDisplayStringOfDisplayRawValue (displayRawValue);
        return true;
    }

    if (hasGenericKind (controlKind) && genericParameterCache != nullptr)
    {
        auto& binding = *genericParameterCache;
        dspValue = value;
        displayRawValue = ControlBaseComponentConversionRules::XdspToDisplayRaw (binding.valueTable, w, uiMin, uiMax, binding.dspMin, binding.dspMax);
        displayValue = roundedDisplayValue = ControlBaseComponentConversionRules::XscaleToDisplay (displayRawValue, binding.dspDecimals);
        displayString = XgetDisplayStringOfDisplayRawValue (displayRawValue);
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

        XDelayUnitRules::Unit unit;

        if (xdisplayUnit (unit))
            return XDelayUnitRules::Xtext (r, unit) + XDelayUnitRules::XunitName (unit);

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
        const int r = xdefinitionRawOf (x);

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
        const int r = xdefinitionRawOf (x);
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
        return xdefinitionRawOf (x);

    if (controlKind == 2 && thirdPartyParameterCache != nullptr)
        return ControlBaseComponentConversionRules::XroundHalfUp (ControlBaseComponentConversionRules::XscaleFromDisplay (x, thirdPartyParameterCache->dspDecimals));

    if (hasGenericKind (controlKind) && genericParameterCache != nullptr)
        return genericParameterCache->XconvertUIDoubleToUIRaw (x);

    return displayRawValue;
}

double XControlBaseComponent::XconvertDisplayRawValueToDisplayDouble (int r)
{
    if (hasDefinitionKind (controlKind) && parameterDefinition != nullptr)
        return xdefinitionNumberOf (r);

    if (controlKind == 2 && thirdPartyParameterCache != nullptr)
        return ControlBaseComponentConversionRules::XscaleToDisplay (r, thirdPartyParameterCache->dspDecimals);

    if (hasGenericKind (controlKind) && genericParameterCache != nullptr)
        return ControlBaseComponentConversionRules::XscaleToDisplay (r, genericParameterCache->dspDecimals);

    return 0.0;
}

double XControlBaseComponent::XconvertDSPtoDoubleDisplayValue (int w)
{
    if (hasDefinitionKind (controlKind) && parameterDefinition != nullptr)
        return xdefinitionNumberOf (w);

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
