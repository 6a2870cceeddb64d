#pragma once

#include <model/logic/XCTLCompilableComponent.h>

#include "XCTLValueKinds.h"

#include <deque>

//==============================================================================
/*
    Blocks that steer numbers or byte streams in time and between points:
    delay, holder, queue and the two selectors, one template per block over
    the kind of data (XCTLNumberKind, XCTLBytesKind). A byte-stream input that
    holds no bytes is skipped as an unset one is.

    Where the two kinds differ, the number kind follows its starting values
    from the current values and keeps its queue across a clean-up, while the
    byte kind starts empty and drops its queue.
*/

//==============================================================================
/**
    Delay: every change of an input (or every held input when the flag is
    raised) leaves at the output after "Delay" (0, 255, 0, 2) milliseconds,
    at most one value per channel and pass, oldest due first.

    Parameters per channel: 0 the input, 1 the output.
*/
template <class Kind>
class XCTLDelayBlock : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION
    bool XneedToProcessModule (const juce::uint8* changedFlags) override;
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

private:
    using Value = typename Kind::Value;
    struct Entry { juce::int64 due; Value value; };

    XCTLTargetList inputTargets, outputTargets;
    std::vector<Value> lastInputs, lastOutputs;
    std::vector<std::deque<Entry>> pending;
    int delay = 0;
};

//==============================================================================
/**
    Holder: the first input enables; the channel inputs pass to their outputs
    in a pass in which the enable is freshly written on (rising-edge mode) or
    in every pass while it reads on (level mode, "Trigger Mode" 1).

    Parameters: 0 the enable state; per channel 1 the input, 2 the output.
*/
template <class Kind>
class XCTLHolderBlock : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

private:
    using Value = typename Kind::Value;

    juce::String enableTarget;
    XCTLTargetList inputTargets, outputTargets;
    std::vector<Value> lastInputs, lastOutputs;
    bool enabled = false, level = false;
};

//==============================================================================
/**
    Queue: new input values join one first-in first-out queue in channel
    order; one leaves at the output per pass.

    Parameters: 0 the input per channel, 1 the output.
*/
template <class Kind>
class XCTLQueueBlock : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION
    bool XneedToProcessModule (const juce::uint8* changedFlags) override;

private:
    using Value = typename Kind::Value;

    XCTLTargetList inputTargets;
    juce::String outputTarget;
    std::vector<Value> lastInputs;
    Value lastOutput {};
    std::deque<Value> queue;
};

//==============================================================================
/**
    The selectors: a numeric select input picks channel k - 1 for k from 1 to
    the channel count (the select value truncated toward zero, its low 32
    bits unsigned; a negative one selects nothing). The input selector moves
    the selected input to its output, the output selector its data input to
    the selected output, when the selection or the moving input changed. A
    selection of no channel (or an unset selected input) leaves the flag
    raised.

    Parameters: 0 the selection; 1 the inputs (per channel for the input
    selector); 2 the outputs (per channel for the output selector).
*/
template <class Kind, bool selectsInput>
class XCTLSelectorBlock : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION

private:
    using Value = typename Kind::Value;

    int xchannels() const noexcept      { return (int) (selectsInput ? lastInputs.size() : lastOutputs.size()); }

    juce::String selectTarget, singleTarget;
    XCTLTargetList channelTargets;
    double selection = 0.0;
    std::vector<Value> lastInputs, lastOutputs;    // one entry on the single side
};

//==============================================================================
class XCTLNDELAY_CComponent final : public XCTLDelayBlock<XCTLNumberKind> {};
class XCTLNBUFFERCComponent final : public XCTLHolderBlock<XCTLNumberKind> {};
class XCTLNQUEUE_CComponent final : public XCTLQueueBlock<XCTLNumberKind> {};
class XCTLNINSEL_CComponent final : public XCTLSelectorBlock<XCTLNumberKind, true> {};
class XCTLNOUTSELCComponent final : public XCTLSelectorBlock<XCTLNumberKind, false> {};

class XCTLBDELAY_CComponent final : public XCTLDelayBlock<XCTLBytesKind> {};
class XCTLBBUFFERCComponent final : public XCTLHolderBlock<XCTLBytesKind> {};
class XCTLBQUEUE_CComponent final : public XCTLQueueBlock<XCTLBytesKind> {};
class XCTLBINSEL_CComponent final : public XCTLSelectorBlock<XCTLBytesKind, true> {};
class XCTLBOUTSELCComponent final : public XCTLSelectorBlock<XCTLBytesKind, false> {};

//==============================================================================
/**
    NIF: the input against one condition per channel ("Operator" 3: equal,
    not equal, greater, greater or equal, less, less or equal; against
    "Constant Value" 4), both sides in thousandths. Only the first true
    condition drives its logic output (output c + 1) on; "Condition #"
    (output 0) is its channel plus one, 0 for none. Every evaluation writes
    and reports every output.
*/
class XCTLNIF____CComponent final : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

private:
    juce::String inputTarget, matchedTarget;
    XCTLTargetList stateTargets;
    double lastInput = 0.0, lastMatched = 0.0;
    std::vector<int> operators;
    std::vector<double> constants;
    std::vector<juce::uint8> states;
};

/** The channel a select value names: truncated toward zero, the low 32 bits
    unsigned; a NaN names none (0). */
juce::uint32 XCTLselectionOf (double select) noexcept;
