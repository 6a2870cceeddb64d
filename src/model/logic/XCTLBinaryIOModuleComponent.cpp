#include "XCTLBinaryIOModuleComponent.h"

#include <model/controls/XDSPProxySeam.h>

#include <base/utilities/XUtility.h>

XCTLBinaryIOModuleComponent::~XCTLBinaryIOModuleComponent()
{
    XcleanupProcessControl();
}

bool XCTLBinaryIOModuleComponent::XcheckDSPRange (XControlBaseComponent* control)
{
    return control != nullptr;
}

bool XCTLBinaryIOModuleComponent::XupdateDSPRange (XControlBaseComponent* control)
{
    return XcheckDSPRange (control);
}

void XCTLBinaryIOModuleComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    outputTarget = XmakeTargetString (C_valueKey);
    XCTLIOModuleComponent::XinitializeProcessControl();
}

void XCTLBinaryIOModuleComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (XgetBlockLock());
    lastData.reset();
}

void XCTLBinaryIOModuleComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags,
                                                         juce::uint8* changedFlags, int n,
                                                         juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (XgetBlockLock());

    if (parameterProxy != nullptr)
    {
        const int input = XgetInputBuffer (0), output = XgetOutputBuffer (0);

        if (input > 0 && setFlags[input] != 0 && changedFlags[input] != 0)
        {
            if (auto* bytes = values[input]->getBinaryData())
            {
                lastData = *bytes;
                xreport (targets, texts, outputTarget, XUtility::XconvertVarDataValueToString (*values[input], XVALUE_TYPE_BINARY));
                *values[output] = juce::var (lastData);
                setFlags[output] = changedFlags[output] = 1;

                if (parameterProxy->XisProxyOnline())
                {
                    juce::var data (lastData);
                    parameterProxy->XupdateNetwork (data, false, 0);
                }
            }
        }

        if (parameterProxy->XisValueReceived())
        {
            const auto device = parameterProxy->XcopyProxyValue();

            if (auto* bytes = device.getBinaryData())
            {
                lastData = *bytes;
                *values[output] = juce::var (lastData);
                setFlags[output] = changedFlags[output] = 1;
                xreport (targets, texts, outputTarget, XUtility::XconvertVarDataValueToString (*values[output], XVALUE_TYPE_BINARY));
            }
        }
    }

    XCTLIOModuleComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}
