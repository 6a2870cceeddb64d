#include "XCTLLogicIOModuleComponent.h"

#include <model/controls/XControlBaseComponent.h>
#include <model/controls/XDSPProxySeam.h>

#include <base/utilities/XUtility.h>
#include <definitions/modules/XParameterDefinition.h>

namespace
{
    const juce::String& logicText (bool state)
    {
        return state ? XUtility::C_string1 : XUtility::C_string0;
    }
}

bool XCTLLogicIOModuleComponent::XcheckDSPRange (XControlBaseComponent* control)
{
    return control != nullptr && (juce::int64) control->XgetDSPMaxValue() - (juce::int64) control->XgetDSPMinValue() == 1;
}

bool XCTLLogicIOModuleComponent::XupdateDSPRange (XControlBaseComponent* control)
{
    if (control == nullptr)
        return false;

    if (auto* d = control->parameterDefinition)
    {
        if ((juce::int64) d->XgetMaximum() - (juce::int64) d->XgetMinimum() != 1)
            return false;

        uiMaximum = juce::jmin (control->uiMax, d->XgetMaximum());
        uiMinimum = juce::jmax (control->uiMin, d->XgetMinimum());
        uiStep = control->uiStep == 2147483647 ? d->XgetStep() : juce::jmax (control->uiStep, d->XgetStep());
        dspMaximum = d->XgetMaximum();
        dspMinimum = d->XgetMinimum();
        return true;
    }

    if (! XcheckDSPRange (control))
        return false;

    uiMaximum = control->uiMax;
    uiMinimum = control->uiMin;
    uiStep = control->uiStep;
    dspMaximum = control->XgetDSPMaxValue();
    dspMinimum = control->XgetDSPMinValue();
    return true;
}

void XCTLLogicIOModuleComponent::XinitializeProcessControl()
{
    outputTarget = XmakeTargetString (C_valueKey);
    juce::var holder;
    xreadCurrentValue (C_valueKey, holder);
    lastState = (bool) holder;
    XCTLIOModuleComponent::XinitializeProcessControl();
}

void XCTLLogicIOModuleComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags,
                                                        juce::uint8* changedFlags, int n,
                                                        juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    // The state goes to the device on every written input, a repeat included.
    xexchangeValue (values, setFlags, changedFlags, n, targets, texts, lastState, true, logicText,
                    [this] (bool state) { xforwardRaw (state ? dspMaximum : dspMinimum); },
                    [this] (bool& state)
                    {
                        // Only the DSP minimum reads off.
                        state = (juce::int64) parameterProxy->XcopyProxyValue() != (juce::int64) dspMinimum;
                        return true;
                    });
}
