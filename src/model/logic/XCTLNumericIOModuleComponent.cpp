#include "XCTLNumericIOModuleComponent.h"

#include <model/controls/XControlBaseComponent.h>
#include <model/controls/XDSPProxySeam.h>

#include <definitions/modules/XParameterDefinition.h>

#include <cmath>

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
    const juce::ScopedLock sl (XgetBlockLock());

    if (parameterProxy != nullptr)
    {
        const int input = XgetInputBuffer (0), output = XgetOutputBuffer (0);

        if (input > 0 && setFlags[input] != 0 && changedFlags[input] != 0)
        {
            const double x = (double) *values[input];

            // NaN differs from everything, itself included.
            if (! (x == lastValue))
            {
                lastValue = x;
                *values[output] = x;
                setFlags[output] = changedFlags[output] = 1;
                xreport (targets, texts, outputTarget, juce::String (x));

                juce::int64 raw = 0;

                if (xrawFromDisplay (lastValue, raw))
                    xforwardRaw (raw);
            }
        }

        const double dspWidth = (double) dspMaximum - (double) dspMinimum;

        if (parameterProxy->XisValueReceived() && dspWidth != 0.0)
        {
            const double remembered = lastValue;
            const auto a = (juce::int64) parameterProxy->XcopyProxyValue();
            const double v = uiMinimum + (uiMaximum - uiMinimum) * ((double) a - (double) dspMinimum) / dspWidth;
            lastValue = v;
            *values[output] = v;

            if (setFlags[output] == 0 || ! (v == remembered))
            {
                changedFlags[output] = 1;
                xreport (targets, texts, outputTarget, juce::String (v));
            }

            setFlags[output] = 1;
            juce::int64 raw = 0;

            if (xrawFromDisplay (lastValue, raw))
                xforwardRaw (raw);
        }
    }

    XCTLIOModuleComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}
