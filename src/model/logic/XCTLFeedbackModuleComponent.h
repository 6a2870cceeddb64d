#pragma once

#include "XCTLCompilableComponent.h"

//==============================================================================
/**
    The base of the feedback blocks (logic, numeric and binary feedback): the
    one way to close a loop in the control logic. Being both a source and an
    output, a feedback block is ordered first; the driver runs its
    XprocessControlModule at the start of every pass and its
    XpostProcessControlModule after the last block of the pass.
*/
class XCTLFeedbackModuleComponent : public XCTLCompilableComponent
{
public:
    XCTLFeedbackModuleComponent() = default;

    /** Always true: a loop through a feedback block is allowed. */
    bool XcheckLinkLoop (XComponent* origin, bool flag, unsigned int pass) override;

    /** Always false: the driver runs feedback blocks at fixed points of the
        pass instead. */
    bool XneedToProcessModule (const juce::uint8* changedFlags) override;

    /** The second half of the evaluation, after every other block of the
        pass; the same arguments as XprocessControlModule. Nothing here.
        Driver thread. */
    virtual void XpostProcessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                            int n, juce::Array<juce::String*>& targets, juce::StringArray& texts);

private:
    JUCE_DECLARE_NON_COPYABLE (XCTLFeedbackModuleComponent)
};
