#include "XControlWidgetRules.h"

#include <base/parameters/XPropertyDataList.h>
#include <base/utilities/XUtility.h>
#include <definitions/modules/XParameterDefinition.h>

bool XControlWidgetRules::XisLockedReadOnly (const XControlBaseComponent& control, bool editing, bool dragAndDrop) noexcept
{
    return ! (editing && dragAndDrop && ! control.nonEditable);
}

int XControlWidgetRules::XeffectiveMinimum (const XControlBaseComponent& control) noexcept
{
    if (control.parameterDefinition == nullptr)
        return control.uiMin;

    return juce::jmax (control.uiMin, control.parameterDefinition->XgetMinimum());
}

//==============================================================================
void XControlWidgetRules::XaddActionValueRows (XControlBaseComponent& control, XPropertyDataList& list, bool readOnly)
{
    const auto text = control.XgetDSPDisplayStirngFromDisplayRawValue (control.actionValue);
    const auto& names = control.XgetParameterStringList();

    if (names.isEmpty())
    {
        list.XaddPropertyData (KPROP_CONTROL_ACTION_VALUE, readOnly, text);
        return;
    }

    const auto& values = control.parameterDefinition != nullptr ? control.parameterDefinition->XgetValueNumbers()
                                                                : XControlBaseComponent::C_emptyValueArray;
    list.XsetPropertyOptions (KPROP_CONTROL_ACTION_VALUE_OPTION, names, values);
    list.XaddPropertyData (KPROP_CONTROL_ACTION_VALUE_OPTION, readOnly, text);
}

bool XControlWidgetRules::XeditActionValueText (XControlBaseComponent& control, const juce::var& value)
{
    const auto text = value.toString();

    if (! XUtility::XisDoubleNumberString (text))
        return false;

    const int raw = control.XconvertDisplayDoubleToDisplayRawValue (XUtility::XparseDouble (text));

    if (raw == control.actionValue)
        return false;

    control.actionValue = raw;
    return true;
}

bool XControlWidgetRules::XeditActionValueChoice (XControlBaseComponent& control, const juce::var& value)
{
    const int index = control.XgetParameterStringList().indexOf (value.toString());

    if (index < 0 || control.parameterDefinition == nullptr)
        return false;

    const auto& values = control.parameterDefinition->XgetValueNumbers();

    // The list holds each value plus one, so 0 and below name no value.
    if (index >= values.size() || values.getUnchecked (index) < 1)
        return false;

    const int chosen = values.getUnchecked (index) - 1;

    if (chosen == control.actionValue)
        return false;

    control.actionValue = chosen;
    return true;
}

//==============================================================================
juce::String XControlWidgetRules::XcolourOf (const juce::var& value)
{
    const auto text = value.toString();
    return text == XUtility::C_defaultColourName ? juce::String() : text;
}

int XControlWidgetRules::XkindOfOlderName (const juce::String& name, std::initializer_list<const char*> names) noexcept
{
    int kind = 1;

    for (auto* entry : names)
    {
        if (name == entry)
            return kind;

        ++kind;
    }

    return 0;
}
