/*
 * Evaluates the logic gates: one fold of all inputs into a single output, and one inverter per
 * channel. Initialising clears the old state, seeds the remembered input states from the stored
 * parameters and builds the report targets. A pass then reads the buffers, reports input states
 * that differ from the remembered ones, and writes and reports outputs. The remembered states also
 * set the loop length, so a pass after a clean-up handles no inputs. Both evaluations end in the
 * base class's.
 */
#include "XCTLGateBlocks.h"

//==============================================================================
void XCTLCombiningGate::XinitializeProcessControl()
{
    XcleanupProcessControl();
    const int inputs = XCTLValues::XinputCount (*this);
    // Seeded from the stored states, so the first pass reports just the inputs that differ from
    // them.
    lastInputStates = XCTLValues::XreadStates (*this, 9, inputs, 0);
    inputTargets.Xbuild (*this, 9, inputs, 0);
    outputTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 1));
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLCombiningGate::XcleanupProcessControl()
{
    inputTargets.Xclear();
    outputTarget = {};
    lastInputStates.clear();
}

void XCTLCombiningGate::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                               int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    bool allSet = true, anyChanged = false, result = xstart();

    for (int i = 0; i < (int) lastInputStates.size(); ++i)
    {
        const int b = XgetInputBuffer (i);

        if (! pass.XisSet (b))
        {
            // An unset input holds back the output, but the loop goes on so that changes on the
            // remaining inputs are still reported.
            allSet = false;
            continue;
        }

        anyChanged = anyChanged || pass.XisChanged (b);
        const bool v = pass.XreadBool (b);
        // For XOR, three inputs that are on give true, false, true in turn: the result is on for
        // an odd number of them.
        result = xcombine (result, v);

        // The input report compares states while the output follows the changed flag, so an input
        // written on again triggers the output without an input report.
        if (v != (lastInputStates[(size_t) i] != 0))
        {
            lastInputStates[(size_t) i] = v ? 1 : 0;
            pass.XreportBool (inputTargets[i], v);
        }
    }

    if (allSet && anyChanged && ! lastInputStates.empty())
    {
        pass.Xwrite (XgetOutputBuffer (0), result);
        pass.XreportBool (outputTarget, result);
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

//==============================================================================
void XCTLNOT____CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    const int channels = XCTLValues::XinputCount (*this);
    lastInputStates = XCTLValues::XreadStates (*this, 9, channels, 0);
    inputTargets.Xbuild (*this, 9, channels, 0);
    outputTargets.Xbuild (*this, 9, channels, 1);
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLNOT____CComponent::XcleanupProcessControl()
{
    inputTargets.Xclear();
    outputTargets.Xclear();
    lastInputStates.clear();
}

void XCTLNOT____CComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);

    for (int i = 0; i < (int) lastInputStates.size(); ++i)
    {
        const int b = XgetInputBuffer (i);

        // Channels are independent: one that is skipped here does not hold back the others.
        if (! pass.XisFresh (b))
            continue;

        const bool v = pass.XreadBool (b);

        if (v != (lastInputStates[(size_t) i] != 0))
        {
            lastInputStates[(size_t) i] = v ? 1 : 0;
            pass.XreportBool (inputTargets[i], v);
        }

        pass.Xwrite (XgetOutputBuffer (i), ! v);
        pass.XreportBool (outputTargets[i], ! v);
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}
