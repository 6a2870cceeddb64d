#pragma once

#include <model/logic/XCTLCompilableComponent.h>

#include "XCTLEvaluationPass.h"

//==============================================================================
/**
    The gates that fold every input into one output (AND, OR, XOR). Each
    evaluation reports the inputs whose state changed, and writes and reports
    the output whenever every input holds a value and one of them changed in
    this pass, whether or not the result differs from before.

    Parameters: 0 "In State" per input (9, i, 0, 0), 1 "Out State" (9, 255, 0, 1).
*/
class XCTLCombiningGate : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION

protected:
    /** The result before the first input, and one input folded in. */
    virtual bool xstart() const noexcept = 0;
    virtual bool xcombine (bool result, bool input) const noexcept = 0;

private:
    XCTLTargetList inputTargets;
    juce::String outputTarget;
    std::vector<juce::uint8> lastInputStates;
};

class XCTLAND____CComponent final : public XCTLCombiningGate
{
    bool xstart() const noexcept override                       { return true; }
    bool xcombine (bool r, bool v) const noexcept override      { return r && v; }
};

class XCTLOR_____CComponent final : public XCTLCombiningGate
{
    bool xstart() const noexcept override                       { return false; }
    bool xcombine (bool r, bool v) const noexcept override      { return r || v; }
};

class XCTLXOR____CComponent final : public XCTLCombiningGate
{
    bool xstart() const noexcept override                       { return false; }
    bool xcombine (bool r, bool v) const noexcept override      { return r != v; }
};

//==============================================================================
/**
    NOT: each channel inverts its own input. A channel whose input holds a
    value and changed in this pass rewrites and reports its output, even when
    the state is the same as before.

    Parameters: 0 "In State" and 1 "Out State", both per channel.
*/
class XCTLNOT____CComponent final : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION

private:
    XCTLTargetList inputTargets, outputTargets;
    std::vector<juce::uint8> lastInputStates;
};
