/*
 * Evaluates the numeric blocks: a clamped range conversion per channel, the four arithmetic folds
 * and an up/down counter. Initialising loads settings and last values from the stored parameters
 * and builds the report targets. Each pass compares the buffers with those last values, reports
 * what differs, and writes and reports new results. Network updates change the same members under
 * the block lock, so a setting cannot move in the middle of a pass. The evaluations end in the
 * base class's, except that a division by a zero product returns before it.
 */
#include "XCTLNumericValueBlocks.h"

namespace
{
    using XCTLValues::XreadCurrent;

    double ctlNumericValueBlocksReadDouble (XCTLCompilableComponent& block, juce::uint8 type, juce::uint8 channel, juce::uint8 parameter)
    {
        return (double) XreadCurrent (block, XCTLModuleComponent::XmakeParameterKey (type, channel, 0, parameter));
    }

    // Reads one parameter for channels 0 to count - 1; a count of zero or less gives an empty
    // list, which makes the evaluation loops do nothing.
    std::vector<double> readDoubles (XCTLCompilableComponent& block, int count, juce::uint8 parameter)
    {
        std::vector<double> result ((size_t) juce::jmax (0, count));

        for (int c = 0; c < count; ++c)
            result[(size_t) c] = ctlNumericValueBlocksReadDouble (block, 9, (juce::uint8) c, parameter);

        return result;
    }

    // NaN differs from everything, itself included, so a NaN input is reported in every pass that
    // reads it.
    bool differs (double a, double b) noexcept    { return ! (a == b); }
}

//==============================================================================
double XCTLNRCONV_CComponent::Xconvert (double a, double r2, double r3, double r4, double r5) noexcept
{
    // The two limit tests must come before the division below: past them r2 < a < r3 holds for
    // ordinary numbers, so r3 - r2 is not zero. With r2 = r3 = 5, an input of 5 gives r4 and one
    // of 6 gives r5.
    if (r2 >= a)
        return r4;

    if (a >= r3)
        return r5;

    // With the range 0 to 10 mapped to 100 to 200, an input of 5 gives 100 + 100 * 5 / 10 = 150.
    // An r5 below r4 gives a falling line.
    return r4 + (r5 - r4) * (a - r2) / (r3 - r2);
}

void XCTLNRCONV_CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    const int channels = XCTLValues::XinputCount (*this);
    inputTargets.Xbuild (*this, 9, channels, 0);
    outputTargets.Xbuild (*this, 9, channels, 1);
    lastInputs = readDoubles (*this, channels, 0);
    lastOutputs = readDoubles (*this, channels, 1);

    // Parameters 2 to 5 land in range[0] to range[3], the order in which Xconvert takes them.
    for (juce::uint8 p = 2; p <= 5; ++p)
        range[p - 2] = ctlNumericValueBlocksReadDouble (*this, 0, 255, p);

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLNRCONV_CComponent::XcleanupProcessControl()
{
    inputTargets.Xclear();
    outputTargets.Xclear();
    lastInputs.clear();
    lastOutputs.clear();
    std::fill (std::begin (range), std::end (range), 0.0);
}

void XCTLNRCONV_CComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    // A raised flag converts every set channel, even one whose input did not change, so results
    // can follow new range settings.
    const bool flagged = XisProcessingNeeded();

    for (int c = 0; c < (int) lastInputs.size(); ++c)
    {
        const auto i = (size_t) c;
        const int b = XgetInputBuffer (c);

        if (! pass.XisSet (b))
            continue;

        const double a = pass.XreadDouble (b);

        // Reporting the input depends on its value, converting it on the changed flag: the same
        // number written again is converted and sent out without a new input report.
        if (differs (a, lastInputs[i]))
        {
            lastInputs[i] = a;
            pass.XreportNumber (inputTargets[c], a);
        }

        if (pass.XisChanged (b) || flagged)
        {
            lastOutputs[i] = Xconvert (a, range[0], range[1], range[2], range[3]);
            pass.Xwrite (XgetOutputBuffer (c), lastOutputs[i]);
            pass.XreportNumber (outputTargets[c], lastOutputs[i]);
        }
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

void XCTLNRCONV_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                           juce::String value)
{
    // Parameters above 5 would index past range, so they are turned away before anything is
    // stored.
    if (parameter > 5 || ! XCTLValues::XtakesChannel (channel, XCTLValues::XinputCount (*this)))
        return;

    const juce::ScopedLock sl (XgetBlockLock());
    const double v = XCTLValues::XparseDouble (value);

    // Parameter 3 sets range[1]. For parameters 0 and 1 the remembered value is replaced, so an
    // input that then reads the same number is not reported again; the size check covers a channel
    // the lists do not hold.
    if (parameter >= 2)
        range[parameter - 2] = v;
    else if (channel < lastInputs.size())
        (parameter == 0 ? lastInputs : lastOutputs)[channel] = v;

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}

//==============================================================================
void XCTLArithmeticBlock::XinitializeProcessControl()
{
    XcleanupProcessControl();
    const bool first = xhasFirstOperand();
    // The first operand takes one input of its own: with three inputs, subtract and divide have
    // two channel operands, read from inputs 1 and 2.
    const int channels = juce::jmax (0, XCTLValues::XinputCount (*this) - (first ? 1 : 0));
    // Having a first operand at parameter 0 moves the channel operands and the result up by one
    // parameter.
    const juce::uint8 operandParameter = first ? 1 : 0;
    const juce::uint8 resultParameter = first ? 2 : 1;
    operandTargets.Xbuild (*this, 9, channels, operandParameter);
    lastOperands = readDoubles (*this, channels, operandParameter);
    resultTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, resultParameter));

    if (first)
    {
        firstTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 0));
        lastFirst = ctlNumericValueBlocksReadDouble (*this, 9, 255, 0);
    }

    // Division has two results, so it alone needs the remainder target; its quotient is an integer
    // and is loaded as one.
    if (operation == Operation::divide)
    {
        remainderTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 3));
        lastResult = (int) XreadCurrent (*this, XmakeParameterKey (9, 255, 0, 2));
        lastRemainder = ctlNumericValueBlocksReadDouble (*this, 9, 255, 3);
    }
    else
    {
        lastResult = ctlNumericValueBlocksReadDouble (*this, 9, 255, resultParameter);
    }

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLArithmeticBlock::XcleanupProcessControl()
{
    operandTargets.Xclear();
    lastOperands.clear();
    firstTarget = resultTarget = remainderTarget = {};
    lastFirst = lastResult = lastRemainder = 0.0;
}

void XCTLArithmeticBlock::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                 int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    const int offset = xhasFirstOperand() ? 1 : 0;
    bool complete = true, touched = false;
    double a = 0.0;

    if (offset != 0)
    {
        const int b = XgetInputBuffer (0);

        if (pass.XisSet (b))
        {
            // A change counts only from an input that holds a value.
            touched = pass.XisChanged (b);
            a = pass.XreadDouble (b);

            if (differs (a, lastFirst))
            {
                lastFirst = a;
                pass.XreportNumber (firstTarget, a);
            }
        }
        else
        {
            complete = false;
        }
    }

    // Start values of the fold: 10 minus 3 and 2 runs 10, 7, 5. For division acc collects the
    // product of the divisors from 1, and the dividend stays in a.
    double acc = operation == Operation::add ? 0.0 : operation == Operation::subtract ? a : 1.0;

    for (int c = 0; c < (int) lastOperands.size(); ++c)
    {
        const int b = XgetInputBuffer (c + offset);

        if (! pass.XisSet (b))
        {
            // The result is off for this pass, but later operands are still read so that their
            // changes are reported.
            complete = false;
            continue;
        }

        touched = touched || pass.XisChanged (b);
        const double v = pass.XreadDouble (b);

        switch (operation)
        {
            case Operation::add:        acc += v; break;
            case Operation::subtract:   acc -= v; break;
            case Operation::multiply:
            case Operation::divide:     acc *= v; break;
        }

        if (differs (v, lastOperands[(size_t) c]))
        {
            lastOperands[(size_t) c] = v;
            pass.XreportNumber (operandTargets[c], v);
        }
    }

    if (complete && touched)
    {
        if (operation != Operation::divide)
        {
            lastResult = acc;
            pass.Xwrite (XgetOutputBuffer (0), acc);
            pass.XreportNumber (resultTarget, acc);
        }
        else
        {
            // A zero divisor product leaves the flag as it was: the block
            // keeps asking until the divisors allow a result.
            if (acc == 0.0)
                return;

            juce::int64 whole = 0;

            // If the quotient does not convert to an integer, no output is written, yet the base
            // evaluation below still runs, unlike after a zero product.
            if (XCTLValues::XtoInt64 (a / acc, whole))
            {
                const auto r = (juce::int32) (juce::uint32) (juce::uint64) whole;
                lastResult = r;
                // The remainder takes the sign of the dividend: -7 over 2 gives -3.5, truncated to
                // -3, and -7 - (-3 * 2) = -1.
                lastRemainder = a - (double) r * acc;
                pass.Xwrite (XgetOutputBuffer (0), (int) r);
                pass.Xwrite (XgetOutputBuffer (1), lastRemainder);
                pass.Xreport (resultTarget, juce::String (r));
                pass.XreportNumber (remainderTarget, lastRemainder);
            }
        }
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

//==============================================================================
void XCTLNINC___CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();

    for (juce::uint8 k = 0; k < 3; ++k)
    {
        stateTargets[k] = XmakeTargetString (XmakeParameterKey (9, 255, 0, k));
        // The edge detection starts from the stored states: an input stored as on that first reads
        // off counts as a falling edge.
        states[k] = (bool) XreadCurrent (*this, XmakeParameterKey (9, 255, 0, k));
    }

    resultTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 3));
    result = ctlNumericValueBlocksReadDouble (*this, 9, 255, 3);
    step = ctlNumericValueBlocksReadDouble (*this, 0, 255, 4);
    lower = ctlNumericValueBlocksReadDouble (*this, 0, 255, 5);
    upper = ctlNumericValueBlocksReadDouble (*this, 0, 255, 6);
    init = ctlNumericValueBlocksReadDouble (*this, 0, 255, 7);
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLNINC___CComponent::XcleanupProcessControl()
{
    for (int k = 0; k < 3; ++k)
    {
        stateTargets[k] = {};
        states[k] = false;
    }

    resultTarget = {};
    result = 0.0;
    // Step and upper limit go back to 1 rather than 0, the same defaults as in the class.
    step = 1.0;
    lower = 0.0;
    upper = 1.0;
    init = 0.0;
}

void XCTLNINC___CComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    const int o = XgetOutputBuffer (0);

    const auto publish = [&] {
        pass.XreportNumber (resultTarget, result);
        pass.Xwrite (o, result);
    };

    // Runs before the edges, so an edge in the same pass counts from the init value.
    if (! pass.XisSet (o))
    {
        result = init;
        publish();
    }

    const int inputs = juce::jmin (3, XCTLValues::XinputCount (*this));

    for (int k = 0; k < inputs; ++k)
    {
        const bool s = pass.XreadBool (XgetInputBuffer (k));

        // States are compared, not changed flags, so an input rewritten with the same state counts
        // nothing.
        if (s == states[k])
            continue;

        states[k] = s;
        pass.XreportBool (stateTargets[k], s);

        // A rising edge is stored and reported but leaves the count alone.
        if (s)
            continue;

        // Inputs are handled in order, so Reset and Inc falling together give init plus the step.
        // With upper limit 10 and step 4, a count of 8 goes to 10, not 12; with lower limit 0, Dec
        // takes 2 to 0.
        if (k == 0)
            result = init;
        else if (k == 1)
            result = result + step > upper ? upper : result + step;
        else
            result = result - step < lower ? lower : result - step;

        publish();
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

void XCTLNINC___CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                           juce::String value)
{
    if (parameter < 4 || parameter > 7 || ! XCTLValues::XtakesChannel (channel, 3))
        return;

    const juce::ScopedLock sl (XgetBlockLock());
    // The order must match parameters 4 to 7: parameter 6 picks index 2, the upper limit. The
    // count is not adjusted here; a new limit acts at the next Inc or Dec, a new init value at the
    // next Reset or when the output buffer is unset.
    double* settings[] = { &step, &lower, &upper, &init };
    *settings[parameter - 4] = XCTLValues::XparseDouble (value);
    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}
