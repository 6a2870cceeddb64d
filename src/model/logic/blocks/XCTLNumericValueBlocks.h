#pragma once

#include <model/logic/XCTLCompilableComponent.h>

#include "XCTLEvaluationPass.h"

//==============================================================================
/**
    NRCONV: per channel, a line through (R2, R4) and (R3, R5), held at R4 at
    or below R2 and at R5 at or above R3. Parameters 0 "In Value" and 1 "Out
    Value" per channel; 2 to 5 the range settings.
*/
class XCTLNRCONV_CComponent final : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

    /** The converted value of a on the range r2..r5. */
    static double Xconvert (double a, double r2, double r3, double r4, double r5) noexcept;

private:
    XCTLTargetList inputTargets, outputTargets;
    std::vector<double> lastInputs, lastOutputs;
    double range[4] {};     // R2 to R5
};

//==============================================================================
/**
    The arithmetic blocks: a result only in a pass in which every operand
    input holds a value and one of them changed, folded strictly in input
    order. Each operand is reported when it differs from the one taken last.

    - NADD, NMULT: channel inputs "Value" (9, c, 0, 0); "Result" (9, 255, 0, 1).
    - NSUB: "Value" (9, 255, 0, 0) minus each "Subtract" (9, c, 0, 1);
      "Result" (9, 255, 0, 2).
    - NDIV: "Dividend" (9, 255, 0, 0) over the product of the "Divisor"
      inputs (9, c, 0, 1): an integer "Result" (9, 255, 0, 2), truncated
      toward zero, and the "Remainder" (9, 255, 0, 3). A zero product gives
      nothing and leaves the needs-processing flag as it was.

    Only the first 64 input points have buffers; at 64 channels the last
    channel input of NSUB and NDIV is not read.
*/
class XCTLArithmeticBlock : public XCTLCompilableComponent
{
public:
    enum class Operation { add, multiply, subtract, divide };

    explicit XCTLArithmeticBlock (Operation o) noexcept : operation (o) {}

    XCTL_DECLARE_BLOCK_EVALUATION

private:
    bool xhasFirstOperand() const noexcept  { return operation == Operation::subtract || operation == Operation::divide; }

    const Operation operation;
    juce::String firstTarget, resultTarget, remainderTarget;
    XCTLTargetList operandTargets;
    double lastFirst = 0.0, lastResult = 0.0, lastRemainder = 0.0;
    std::vector<double> lastOperands;
};

class XCTLNADD___CComponent final : public XCTLArithmeticBlock
{
public:
    XCTLNADD___CComponent() noexcept : XCTLArithmeticBlock (Operation::add) {}
};

class XCTLNSUB___CComponent final : public XCTLArithmeticBlock
{
public:
    XCTLNSUB___CComponent() noexcept : XCTLArithmeticBlock (Operation::subtract) {}
};

class XCTLNMULT__CComponent final : public XCTLArithmeticBlock
{
public:
    XCTLNMULT__CComponent() noexcept : XCTLArithmeticBlock (Operation::multiply) {}
};

class XCTLNDIV___CComponent final : public XCTLArithmeticBlock
{
public:
    XCTLNDIV___CComponent() noexcept : XCTLArithmeticBlock (Operation::divide) {}
};

//==============================================================================
/**
    NINC: an up/down counter on the falling edges of three logic inputs:
    Reset to the init value, Inc up by the step (held at the upper limit),
    Dec down by it (held at the lower limit). The output starts at the init
    value when its buffer holds none.

    Parameters: 0 to 2 the input states, 3 "Result"; settings 4 "Inc Step",
    5 "Lower Limit", 6 "Upper Limit", 7 "Init Value".
*/
class XCTLNINC___CComponent final : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

private:
    juce::String stateTargets[3], resultTarget;
    bool states[3] {};
    double result = 0.0, step = 1.0, lower = 0.0, upper = 1.0, init = 0.0;
};
