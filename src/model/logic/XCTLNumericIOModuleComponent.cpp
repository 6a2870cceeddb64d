#include "XCTLNumericIOModuleComponent.h"

#include <model/controls/XControlBaseComponent.h>
#include <model/controls/XDSPProxySeam.h>

#include <definitions/modules/XParameterDefinition.h>

bool XCTLNumericIOModuleComponent::XcheckDSPRange (XControlBaseComponent* control)
{
    return control != nullptr;
}

bool XCTLNumericIOModuleComponent::XupdateDSPRange (XControlBaseComponent* control)
{
    if (control == nullptr)
        return false;

    auto* d = control->parameterDefinition;
    const int maximum = d != nullptr ? juce::jmin (control->uiMax, d->XgetMaximum()) : control->uiMax;
    const int minimum = d != nullptr ? juce::jmax (control->uiMin, d->XgetMinimum()) : control->uiMin;
    const int step = d == nullptr ? control->uiStep
                   : control->uiStep == 2147483647 ? d->XgetStep()
                   : juce::jmax (control->uiStep, d->XgetStep());

    uiMaximum = control->XconvertDisplayRawValueToDisplayDouble (maximum);
    uiMinimum = control->XconvertDisplayRawValueToDisplayDouble (minimum);
    uiStep = control->XconvertDisplayRawValueToDisplayDouble (step);
    dspMaximum = control->dynInputMax || control->dynOutputMax ? (int) uiMaximum : control->XgetDSPMaxValue();
    dspMinimum = control->XgetDSPMinValue();
    return true;
}

void XCTLNumericIOModuleComponent::XinitializeProcessControl()
{
    outputTarget = XmakeTargetString (C_valueKey);
    juce::var holder;
    xreadCurrentValue (C_valueKey, holder);
    lastValue = (double) holder;
    XCTLIOModuleComponent::XinitializeProcessControl();
}

void XCTLNumericIOModuleComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags,
                                                          juce::uint8* changedFlags, int n,
                                                          juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    xexchangeValue (values, setFlags, changedFlags, n, targets, texts, lastValue, false,
                    [] (double x) { return juce::String (x); },
                    [this] (double x)
                    {
                        juce::int64 raw = 0;

                        if (xrawFromDisplay (x, raw))
                            xforwardRaw (raw);
                    },
                    [this] (double& x)
                    {
                        // A zero-width DSP range has nothing to map back.
                        const double dspWidth = (double) dspMaximum - (double) dspMinimum;

                        if (dspWidth == 0.0)
                            return false;

                        const auto a = (juce::int64) parameterProxy->XcopyProxyValue();
                        x = uiMinimum + (uiMaximum - uiMinimum) * ((double) a - (double) dspMinimum) / dspWidth;
                        return true;
                    });
}
