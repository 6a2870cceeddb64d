/*
 * Brings the outputs of two button blocks and a slider block into line with a current state that
 * the network can set and, in two of them, an input can replace. Each evaluation compares the
 * current state with the last output; a difference is written to the output buffer and reported.
 * If there is none, the blocks with an input pass its value on and make it the current state.
 * Network updates change only the fields, under the block lock, so their effect on the output
 * comes with a later evaluation.
 */
#include "XCTLUserInterfaceBlocks.h"

#include <cmath>

namespace
{
    // Reads a value under key type 9, used here for states that are also reported; setting() reads
    // type 0, the block's options.
    juce::var live (XCTLCompilableComponent& block, juce::uint8 parameter)
    {
        return XCTLValues::XreadCurrent (block, XCTLModuleComponent::XmakeParameterKey (9, 255, 0, parameter));
    }

    juce::var setting (XCTLCompilableComponent& block, juce::uint8 parameter)
    {
        return XCTLValues::XreadCurrent (block, XCTLModuleComponent::XmakeParameterKey (0, 255, 0, parameter));
    }

    /*  A button's output takes its current state, which is reported. */
    void showCurrent (XCTLEvaluationPass& pass, int output, bool current, bool& outState, juce::String& outTarget)
    {
        pass.Xwrite (output, current);
        // Storing the state ends the mismatch that led here, so the next evaluation does not write
        // it again.
        outState = current;
        pass.XreportBool (outTarget, outState);
    }

}

//==============================================================================
void XCTLUIMBTN_CComponent::XinitializeProcessControl()
{
    outTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 0));
    currentTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 1));
    outState = (bool) live (*this, 0);
    currentState = (bool) live (*this, 1);
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLUIMBTN_CComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);

    // Either field can cause the mismatch, as the network sets both. If current is 1 and an out
    // state of "0" arrives, the next evaluation writes and reports 1 again.
    if (currentState != outState)
        showCurrent (pass, XgetOutputBuffer (0), currentState, outState, outTarget);

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

void XCTLUIMBTN_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                           juce::String value)
{
    if (channel != 255 || parameter > 1)
        return;

    const juce::ScopedLock sl (XgetBlockLock());
    (parameter == 0 ? outState : currentState) = value == "1";
    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}

//==============================================================================
void XCTLUIBTN__CComponent::XinitializeProcessControl()
{
    inTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 0));
    outTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 1));
    currentTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 3));
    inState = (bool) live (*this, 0);
    outState = (bool) live (*this, 1);
    buttonType = (int) setting (*this, 2);
    currentState = (bool) live (*this, 3);
    uiOnly = (int) setting (*this, 4) == 1;
    // Replaces the value read above, so a stored mismatch does not count as a button press at the
    // first evaluation.
    outState = currentState;
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLUIBTN__CComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    const int b = XgetInputBuffer (0), o = XgetOutputBuffer (0);
    const bool inputSet = pass.XisSet (b);
    const bool in = inputSet && pass.XreadBool (b);

    if (inputSet)
    {
        inState = in;
        pass.XreportBool (inTarget, in);
    }

    // A differing current state goes before the input, whose value has by now been recorded and
    // reported but is not passed on this time. If the input is still set at the next evaluation,
    // it takes over the output and the current state.
    if (currentState != outState && ! uiOnly)
    {
        showCurrent (pass, o, currentState, outState, outTarget);
    }
    else if (! inputSet)
    {
        // With uiOnly on, this is the one path that writes the output: it needs a flagged block
        // and an unset input.
        if (XisProcessingNeeded())
            showCurrent (pass, o, currentState, outState, outTarget);
    }
    else
    {
        if (! uiOnly)
        {
            pass.Xwrite (o, in);

            if (outState != in)
            {
                outState = in;
                pass.XreportBool (outTarget, in);
            }
        }

        // Following the input keeps the current state equal to the output; an old value left here
        // would look like a new press next time and push the input's value out again.
        currentState = in;
        pass.XreportBool (currentTarget, in);
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

void XCTLUIBTN__CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                           juce::String value)
{
    if (channel != 255 || parameter > 4)
        return;

    const juce::ScopedLock sl (XgetBlockLock());
    const bool on = value == "1";

    switch (parameter)
    {
        case 0:     inState = on; break;
        case 1:     outState = on; break;
        case 2:     buttonType = XCTLValues::XparseInt (value); break;
        case 3:     currentState = on; break;
        default:    uiOnly = on; break;
    }

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}

//==============================================================================
double XCTLSliderBlock::XvalueAt (int p, double low, double high) noexcept
{
    return (double) p * (high - low) / 1000.0 + low;
}

// Gives the position for a value, cut off at 0 and 1000, or -1 for NaN. The fraction is dropped:
// with limits 0 and 10, 3.337 gives 333. Testing both ends first means that equal limits do not
// lead to a division by zero, as one of the tests has then returned.
int XCTLSliderBlock::XpositionOf (double v, double low, double high) noexcept
{
    if (std::isnan (v))
        return -1;

    if (low >= v)
        return 0;

    if (v >= high)
        return 1000;

    return (int) ((v - low) / (high - low) * 1000.0);
}

void XCTLSliderBlock::XinitializeProcessControl()
{
    inTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 0));
    outTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 1));
    currentTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 4));
    inValue = (double) live (*this, 0);
    outValue = (double) live (*this, 1);
    a = (double) setting (*this, 2);
    b = (double) setting (*this, 3);
    current = (int) XCTLValues::XreadCurrent (*this, XmakeParameterKey (9, 255, 0, 4));
    uiOnly = (int) setting (*this, 5) == 1;
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLSliderBlock::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                             int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    const int input = XgetInputBuffer (0), o = XgetOutputBuffer (0);
    const bool inputSet = pass.XisSet (input);
    const double h = XvalueAt (current, a, b);

    if (inputSet)
    {
        inValue = pass.XreadDouble (input);
        pass.XreportNumber (inTarget, inValue);
    }

    // Positions, not values, are compared: an input between two positions
    // would otherwise alternate with the position's value on every pass.
    const bool moved = XpositionOf (outValue, a, b) != current;

    // A moved slider goes before the input. After an input of 3.337 with limits 0 and 10, the
    // output value and current both stand for position 333, so the exact 3.337 stays in place and
    // is not replaced by 3.33.
    if (moved && ! uiOnly)
    {
        outValue = h;
        pass.Xwrite (o, h);
        pass.XreportNumber (outTarget, outValue);
    }
    else if (inputSet)
    {
        if (! uiOnly)
        {
            outValue = inValue;
            pass.Xwrite (o, inValue);
            pass.XreportNumber (outTarget, inValue);
        }

        const int m = XpositionOf (inValue, a, b);

        // The -1 for NaN is not a position, so the slider stays where it was.
        if (m >= 0)
        {
            current = m;
            pass.Xreport (currentTarget, juce::String (m));
        }
    }
    else if (XisProcessingNeeded() && moved)
    {
        outValue = h;
        pass.Xwrite (o, h);
        pass.XreportNumber (outTarget, h);
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

void XCTLSliderBlock::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                     juce::String value)
{
    if (channel != 255 || parameter > 5)
        return;

    const juce::ScopedLock sl (XgetBlockLock());

    // New limits leave the position and the output value alone, which can itself count as a move.
    // With limits 0 and 10, output 5 and position 500, raising b to 20 puts 5 at position 250, so
    // the next evaluation writes 10 unless uiOnly is on.
    switch (parameter)
    {
        case 0:     inValue = XCTLValues::XparseDouble (value); break;
        case 1:     outValue = XCTLValues::XparseDouble (value); break;
        case 2:     a = XCTLValues::XparseDouble (value); break;
        case 3:     b = XCTLValues::XparseDouble (value); break;
        case 4:     current = XCTLValues::XparseInt (value); break;
        default:    uiOnly = value == "1"; break;
    }

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}
