/*
 * Converts a control's value between its display and device forms and keeps the control's cached
 * copies of them in step. With a parameter bound, XupdateFromDisplayRaw works out the device value
 * from a display-raw value and XupdateFromDSPValue goes the other way; both then take the numbers
 * and the text from display-raw. The other public methods answer a question without storing,
 * except XdisplayDoubleToDSPRaw, which writes dspValue. The public methods choose their arithmetic
 * by control kind and by whether the matching binding exists. All state lives in the control; the
 * converter holds references only.
 */
#include "XControlValueConverter.h"
#include "XControlBaseComponent.h"
#include "XControlDisplayUnitLink.h"
#include "XControlValueRules.h"

#include <base/parameters/XDisplayDecimals.h>
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <definitions/modules/XParameterDefinition.h>
#include <model/dsp/XModulePreset.h>

using ControlBaseComponentConversionRules = XControlValueRules;

namespace
{
    // The kind alone does not prove that a parameter is bound, so callers test the matching
    // pointer as well. A control of kind 1 or 5 with a null definition drops through to the
    // fallback at the end of the method.
    bool hasDefinitionKind (int kind) noexcept    { return kind == 1 || kind == 5; }
    bool hasGenericKind (int kind) noexcept       { return kind == 3 || kind == 4; }
}

//==============================================================================
void XControlValueConverter::XupdateFromDisplayRaw (int v)
{
    // Stored before any branch, so the display-raw value is kept even when nothing is bound.
    owner.displayRawValue = v;

    if (hasDefinitionKind (owner.controlKind) && owner.parameterDefinition != nullptr)
    {
        // For definition kinds the device value and the display-raw value are the same integer, so
        // no mapping is needed.
        owner.dspValue = v;
        xsetDefinitionDisplayNumbers (v);
        owner.displayString = XdisplayStringOf (v);
    }
    else if (owner.controlKind == 2 && owner.thirdPartyParameterCache != nullptr)
    {
        auto& binding = *owner.thirdPartyParameterCache;
        // Maps from the widget's range to the device range. With a widget range of 0 to 100 and a
        // device range of 0 to 255, v = 50 gives 12750 / 100, which truncates to 127.
        owner.dspValue = ControlBaseComponentConversionRules::XmapLinear (v, owner.uiMin, owner.uiMax, binding.dspMin, binding.dspMax);
        // Scaling an integer by a power of ten loses no shown digit, so the exact and the rounded
        // number are the same here. The definition kinds set the two separately.
        owner.displayValue = owner.roundedDisplayValue = ControlBaseComponentConversionRules::XscaleToDisplay (v, binding.dspDecimals);
        owner.displayString = XdisplayStringOf (v);
    }
    else if (hasGenericKind (owner.controlKind) && owner.genericParameterCache != nullptr)
    {
        auto& binding = *owner.genericParameterCache;
        // The value table is asked first and the linear map is used for values it does not hold,
        // so neighbouring display values need not give evenly spaced device values.
        owner.dspValue = ControlBaseComponentConversionRules::XdisplayRawToDSP (binding.valueTable, v, owner.uiMin, owner.uiMax, binding.dspMin, binding.dspMax);
        owner.displayValue = owner.roundedDisplayValue = ControlBaseComponentConversionRules::XscaleToDisplay (v, binding.dspDecimals);
        owner.displayString = XdisplayStringOf (v);
    }
    else
    {
        // Without a binding the value passes through unchanged; displayValue, roundedDisplayValue
        // and displayString keep what they held before.
        owner.dspValue = v;
    }
}

// Builds the text for the value cache, where showUnit decides whether the unit is added.
// XdisplayStringFromDisplayRaw is the separate form that ignores showUnit.
juce::String XControlValueConverter::XdisplayStringOf (int v) const
{
    juce::String text, unitText;

    if (hasDefinitionKind (owner.controlKind) && owner.parameterDefinition != nullptr)
    {
        // Left uninitialised on purpose of the call below: it may be read only after XunitOf has
        // returned true. The same holds for the other unit variables in these methods.
        XDelayUnitRules::Unit unit;

        if (unitLink.XunitOf (unit))
        {
            text = XDelayUnitRules::Xtext (v, unit);
            unitText = XDelayUnitRules::XunitName (unit);
        }
        else
        {
            text = owner.parameterDefinition->XconvertRawValueToDisplayString (v);
            unitText = owner.parameterDefinition->XgetUnit();
        }
    }
    else if (owner.controlKind == 2 && owner.thirdPartyParameterCache != nullptr)
    {
        text = owner.thirdPartyParameterCache->XconvertUIRawToUIString (v);
        unitText = owner.thirdPartyParameterCache->dspUnit;
    }
    else if (hasGenericKind (owner.controlKind) && owner.genericParameterCache != nullptr)
    {
        text = owner.genericParameterCache->XconvertUIRawToUIString (v);
        unitText = owner.genericParameterCache->displayUnit;
    }
    else
    {
        // Nothing is bound, so the cached text is handed back as it is and an update that assigns
        // this result changes nothing.
        return owner.displayString;
    }

    return owner.showUnit ? text + unitText : text;
}

// Sets the exact and the rounded display number for a definition kind. Falls back to
// parameterDefinition without a null test, so callers must have checked it.
void XControlValueConverter::xsetDefinitionDisplayNumbers (int v)
{
    XDelayUnitRules::Unit unit;

    if (unitLink.XunitOf (unit))
    {
        owner.displayValue = XDelayUnitRules::XtoUnit (v, unit);
        // The rounded number is read back from the unit text, while displayValue above keeps the
        // full conversion; the two can differ by the digits the text leaves out.
        owner.roundedDisplayValue = xdefinitionNumberOf (v);
        return;
    }

    owner.displayValue = v / XDisplayDecimals::XpowerOfTen (owner.parameterDefinition->XgetPrecision());
    owner.roundedDisplayValue = owner.parameterDefinition->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (v);
}

// Gives the number as the user sees it, rounded to the shown decimals. A linked unit takes
// precedence over the definition's own precision. The definition must not be null unless a unit is
// linked.
double XControlValueConverter::xdefinitionNumberOf (int raw) const
{
    XDelayUnitRules::Unit unit;

    if (unitLink.XunitOf (unit))
        return XDelayUnitRules::Xtext (raw, unit).getDoubleValue();

    return owner.parameterDefinition->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (raw);
}

// The way back from a typed number to a raw value, with no range check; callers compare the result
// with the limits themselves.
int XControlValueConverter::xdefinitionRawOf (double display) const
{
    XDelayUnitRules::Unit unit;

    if (unitLink.XunitOf (unit))
        return XDelayUnitRules::XtoSamples (display, unit);

    const double scale = XDisplayDecimals::XpowerOfTen (owner.parameterDefinition->XgetPrecision());
    // Halves go upward, also below zero: at one decimal 1.25 becomes 12.5 and then 13, while -1.25
    // becomes -12.5 and then -12.
    return ControlBaseComponentConversionRules::XroundHalfUp (display * scale);
}

// Writes nothing at all when no parameter is bound, so a false result leaves every cached form as
// it was. This differs from XupdateFromDisplayRaw, which stores the value in that case too.
bool XControlValueConverter::XupdateFromDSPValue (const juce::var& value)
{
    const int w = XModuleValue::XtoInt (value);

    if (hasDefinitionKind (owner.controlKind) && owner.parameterDefinition != nullptr)
    {
        owner.dspValue = value;
        owner.displayRawValue = w;
        xsetDefinitionDisplayNumbers (w);
        owner.displayString = XdisplayStringOf (w);
        return true;
    }

    if (owner.controlKind == 2 && owner.thirdPartyParameterCache != nullptr)
    {
        auto& binding = *owner.thirdPartyParameterCache;
        // Keeps the device value as received instead of mapping it back from display-raw, because
        // the round trip loses steps. With a device range of 0 to 255 shown as 0 to 100, 128 is
        // shown as 50, and 50 would map back to 127.
        owner.dspValue = value;
        owner.displayRawValue = ControlBaseComponentConversionRules::XmapLinear (w, binding.dspMin, binding.dspMax, owner.uiMin, owner.uiMax);
        // The number and the text come from the mapped display-raw value, so displayRawValue has
        // to be set first.
        owner.displayValue = owner.roundedDisplayValue = ControlBaseComponentConversionRules::XscaleToDisplay (owner.displayRawValue, binding.dspDecimals);
        owner.displayString = XdisplayStringOf (owner.displayRawValue);
        return true;
    }

    if (hasGenericKind (owner.controlKind) && owner.genericParameterCache != nullptr)
    {
        auto& binding = *owner.genericParameterCache;
        owner.dspValue = value;
        // Uses the same table and ranges as the way out in XupdateFromDisplayRaw; the two calls
        // must stay a matching pair.
        owner.displayRawValue = ControlBaseComponentConversionRules::XdspToDisplayRaw (binding.valueTable, w, owner.uiMin, owner.uiMax, binding.dspMin, binding.dspMax);
        owner.displayValue = owner.roundedDisplayValue = ControlBaseComponentConversionRules::XscaleToDisplay (owner.displayRawValue, binding.dspDecimals);
        owner.displayString = XdisplayStringOf (owner.displayRawValue);
        return true;
    }

    return false;
}

//==============================================================================
juce::String XControlValueConverter::XdisplayStringFromDisplayRaw (int r) const
{
    if (hasDefinitionKind (owner.controlKind) && owner.parameterDefinition != nullptr)
    {
        // A dynamic name replaces both number and unit. The display-raw value is the index into
        // the names, so negative values, values past the end and empty names go on to the normal
        // text.
        if (owner.hasDynName && r >= 0 && r < owner.dynDisplayNames.size() && owner.dynDisplayNames[r].isNotEmpty())
            return owner.dynDisplayNames[r];

        XDelayUnitRules::Unit unit;

        if (unitLink.XunitOf (unit))
            return XDelayUnitRules::Xtext (r, unit) + XDelayUnitRules::XunitName (unit);

        return owner.parameterDefinition->XconvertRawValueToDisplayString (r) + owner.parameterDefinition->XgetUnit();
    }

    if (owner.controlKind == 2 && owner.thirdPartyParameterCache != nullptr)
        return owner.thirdPartyParameterCache->XconvertUIRawToUIString (r);

    if (hasGenericKind (owner.controlKind) && owner.genericParameterCache != nullptr)
        return owner.genericParameterCache->XconvertUIRawToUIString (r);

    return {};
}

// Kind 2 has no branch of its own here and ends in the control's own conversion, as does a control
// without a binding.
juce::String XControlValueConverter::XnumberTextOf (int r) const
{
    if (hasDefinitionKind (owner.controlKind) && owner.parameterDefinition != nullptr)
        return owner.parameterDefinition->XconvertRawValueToNumberString (r) + owner.parameterDefinition->XgetUnit();

    if (hasGenericKind (owner.controlKind) && owner.genericParameterCache != nullptr)
        return owner.genericParameterCache->XconvertUIRawToNumberString (r);

    return owner.XgetDSPDisplayStirngFromDisplayRawValue (r);
}

juce::String XControlValueConverter::XdisplayStringFromDSPValue (int w) const
{
    if (hasDefinitionKind (owner.controlKind) && owner.parameterDefinition != nullptr)
        return owner.XgetDSPDisplayStirngFromDisplayRawValue (w);

    if (owner.controlKind == 2 && owner.thirdPartyParameterCache != nullptr)
    {
        const auto& binding = *owner.thirdPartyParameterCache;
        // The text shows the widget's scale, so the device value is mapped back to display-raw
        // before it is formatted.
        const int u = ControlBaseComponentConversionRules::XmapLinear (w, binding.dspMin, binding.dspMax, owner.uiMin, owner.uiMax);

        if (binding.valueFormat != THIRD_PARTY_VALUE_DECIMAL)
            return juce::String (u);

        // The second argument fixes the number of decimals, so trailing zeros stay: 120 with two
        // decimals gives 1.20.
        switch (binding.dspDecimals)
        {
            case 1:  return juce::String (u / 10.0, 1);
            case 2:  return juce::String (u / 100.0, 2);
            case 3:  return juce::String (u / 1000.0, 3);
            default: return juce::String (u);
        }
    }

    if (hasGenericKind (owner.controlKind) && owner.genericParameterCache != nullptr)
        return owner.genericParameterCache->XconvertDSPRawToUIString (owner.uiMax, owner.uiMin, w);

    return {};
}

//==============================================================================
juce::var& XControlValueConverter::XdisplayDoubleToDSPRaw (double x)
{
    if (hasDefinitionKind (owner.controlKind) && owner.parameterDefinition != nullptr)
    {
        const int r = xdefinitionRawOf (x);

        // A number outside the effective limits is dropped and the caller gets the previous device
        // value back.
        if (owner.xeffectiveMinimum() <= r && r <= owner.xeffectiveMaximum())
            owner.dspValue = r;
    }
    else if (owner.controlKind == 2 && owner.thirdPartyParameterCache != nullptr)
    {
        const auto& binding = *owner.thirdPartyParameterCache;
        const int u = ControlBaseComponentConversionRules::XroundHalfUp (ControlBaseComponentConversionRules::XscaleFromDisplay (x, binding.dspDecimals));
        owner.dspValue = ControlBaseComponentConversionRules::XmapLinear (u, owner.uiMin, owner.uiMax, binding.dspMin, binding.dspMax);
    }
    else if (hasGenericKind (owner.controlKind) && owner.genericParameterCache != nullptr)
    {
        const auto& binding = *owner.genericParameterCache;
        const int u = ControlBaseComponentConversionRules::XroundHalfUp (ControlBaseComponentConversionRules::XscaleFromDisplay (x, binding.dspDecimals));
        owner.dspValue = ControlBaseComponentConversionRules::XdisplayRawToDSP (binding.valueTable, u, owner.uiMin, owner.uiMax, binding.dspMin, binding.dspMax);
    }

    return owner.dspValue;
}

// A number outside the range gives the control's current display-raw value, so the result alone
// does not tell a refused entry from one equal to the current value.
// XdisplayDoubleToDisplayRawUnchecked returns the converted value itself.
int XControlValueConverter::XdisplayDoubleToDisplayRaw (double x) const
{
    if (hasDefinitionKind (owner.controlKind) && owner.parameterDefinition != nullptr)
    {
        const int r = xdefinitionRawOf (x);
        return owner.xeffectiveMinimum() <= r && r <= owner.xeffectiveMaximum() ? r : owner.displayRawValue;
    }

    if (owner.controlKind == 2 && owner.thirdPartyParameterCache != nullptr)
    {
        const int u = ControlBaseComponentConversionRules::XroundHalfUp (ControlBaseComponentConversionRules::XscaleFromDisplay (x, owner.thirdPartyParameterCache->dspDecimals));
        return owner.uiMin <= u && u <= owner.uiMax ? u : owner.displayRawValue;
    }

    if (hasGenericKind (owner.controlKind) && owner.genericParameterCache != nullptr)
    {
        const int u = owner.genericParameterCache->XconvertUIDoubleToUIRaw (x);
        return owner.uiMin <= u && u <= owner.uiMax ? u : owner.displayRawValue;
    }

    return owner.displayRawValue;
}

// Same conversion without the range test, so the result may lie outside the control's limits and a
// caller can compare it with them.
int XControlValueConverter::XdisplayDoubleToDisplayRawUnchecked (double x) const
{
    if (hasDefinitionKind (owner.controlKind) && owner.parameterDefinition != nullptr)
        return xdefinitionRawOf (x);

    if (owner.controlKind == 2 && owner.thirdPartyParameterCache != nullptr)
        return ControlBaseComponentConversionRules::XroundHalfUp (ControlBaseComponentConversionRules::XscaleFromDisplay (x, owner.thirdPartyParameterCache->dspDecimals));

    if (hasGenericKind (owner.controlKind) && owner.genericParameterCache != nullptr)
        return owner.genericParameterCache->XconvertUIDoubleToUIRaw (x);

    return owner.displayRawValue;
}

double XControlValueConverter::XdisplayRawToDisplayDouble (int r) const
{
    if (hasDefinitionKind (owner.controlKind) && owner.parameterDefinition != nullptr)
        return xdefinitionNumberOf (r);

    if (owner.controlKind == 2 && owner.thirdPartyParameterCache != nullptr)
        return ControlBaseComponentConversionRules::XscaleToDisplay (r, owner.thirdPartyParameterCache->dspDecimals);

    if (hasGenericKind (owner.controlKind) && owner.genericParameterCache != nullptr)
        return ControlBaseComponentConversionRules::XscaleToDisplay (r, owner.genericParameterCache->dspDecimals);

    // Without a binding the result is zero, whereas XdspToDisplayDouble answers with the cached
    // display number.
    return 0.0;
}

double XControlValueConverter::XdspToDisplayDouble (int w) const
{
    if (hasDefinitionKind (owner.controlKind) && owner.parameterDefinition != nullptr)
        return xdefinitionNumberOf (w);

    if (owner.controlKind == 2 && owner.thirdPartyParameterCache != nullptr)
    {
        const auto& binding = *owner.thirdPartyParameterCache;
        // Two steps in a fixed order: the device value is first mapped to the widget's range, then
        // scaled, because the decimals belong to the display-raw value.
        return ControlBaseComponentConversionRules::XscaleToDisplay (ControlBaseComponentConversionRules::XmapLinear (w, binding.dspMin, binding.dspMax, owner.uiMin, owner.uiMax), binding.dspDecimals);
    }

    if (hasGenericKind (owner.controlKind) && owner.genericParameterCache != nullptr)
    {
        const auto& binding = *owner.genericParameterCache;
        return ControlBaseComponentConversionRules::XscaleToDisplay (ControlBaseComponentConversionRules::XdspToDisplayRaw (binding.valueTable, w, owner.uiMin, owner.uiMax, binding.dspMin, binding.dspMax),
                                       binding.dspDecimals);
    }

    return owner.displayValue;
}
