#pragma once

#include <model/logic/XCTLFeedbackModuleComponent.h>

#include "XCTLValueKinds.h"

//==============================================================================
/**
    A feedback block of one kind of data: per channel, a value taken at the
    input at the end of a pass leaves at the output in the next pass, once;
    before any has come back the output carries the channel's initial value.

    Parameters per channel: 0 the input value (9, i, 0, 0), reported when it
    changes; 2 the initial value (0, i, 0, 2), settable from the network (on
    channel 255 it only raises the flag).
*/
template <class Kind>
class XCTLFeedbackBlock : public XCTLFeedbackModuleComponent
{
public:
    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;

    /** The output half, at the start of a pass. */
    XCTL_DECLARE_BLOCK_PASS

    /** The input half, after every other block of the pass. */
    void XpostProcessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags, int n,
                                    juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

private:
    using Value = typename Kind::Value;

    XCTLTargetList inputTargets;
    std::vector<Value> carriedValues, initialValues;
    std::vector<juce::uint8> carryPending;
};

class XCTLLFB____CComponent final : public XCTLFeedbackBlock<XCTLLogicKind> {};
class XCTLNFB____CComponent final : public XCTLFeedbackBlock<XCTLNumberKind> {};
class XCTLBFB____CComponent final : public XCTLFeedbackBlock<XCTLBytesKind> {};

//==============================================================================
/**
    A persistent-storage block of one kind of data: per channel, each new
    input value goes on to the output and is reported twice, as the input
    value (9, i, 0, 0) and as the stored value (5, i, 0, 2) that the
    controller keeps in flash. A value equal to the last one taken is
    dropped.
*/
template <class Kind>
class XCTLStorageBlock : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION

    /** Parameter 2 on channel 255 or an existing channel raises the flag; its
        value changes nothing here. */
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

private:
    using Value = typename Kind::Value;

    XCTLTargetList inputTargets, storedTargets;
    std::vector<Value> lastInputValues;
};

class XCTLLSTORE_CComponent final : public XCTLStorageBlock<XCTLLogicKind> {};
class XCTLNSTORE_CComponent final : public XCTLStorageBlock<XCTLNumberKind> {};
class XCTLBSTORE_CComponent final : public XCTLStorageBlock<XCTLBytesKind> {};
