/*
 * Drives outputs from stored due times or from remembered input states, for five separate blocks.
 * Initialising clears a block's fields, reloads states and settings from the current parameter
 * values, and then calls the base class. An evaluation compares the input buffers with the
 * remembered states, works out which events are due, writes and reports the outputs, and ends in
 * the base class. The timed blocks answer true from XneedToProcessModule while something is
 * pending, because no input change need arrive when a wait runs out. Network updates change the
 * same fields under the block lock.
 */
#include "XCTLTimingBlocks.h"

#include <model/logic/XCTLClock.h>

namespace
{
    using XCTLValues::XreadCurrent;

    // The key uses channel 255 because such a setting belongs to the whole block, not to one
    // channel. The cast to int drops a fraction.
    int readInt (XCTLCompilableComponent& block, juce::uint8 type, juce::uint8 parameter)
    {
        return (int) XreadCurrent (block, XCTLModuleComponent::XmakeParameterKey (type, 255, 0, parameter));
    }

    bool anyPending (const std::vector<std::vector<juce::int64>>& queues)
    {
        for (const auto& q : queues)
            if (! q.empty())
                return true;

        return false;
    }
}

//==============================================================================
void XCTLLDELAY_CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    const int channels = XCTLValues::XinputCount (*this);
    lastInputStates = XCTLValues::XreadStates (*this, 9, channels, 0);
    // Outputs are taken as 0, not read back like the inputs. Nothing is written here either, so
    // this block first writes a channel's output when one of its events fires.
    lastOutputStates.assign ((size_t) channels, 0);
    inputTargets.Xbuild (*this, 9, channels, 0);
    outputTargets.Xbuild (*this, 9, channels, 1);
    onTime = readInt (*this, 0, 2);
    offTime = readInt (*this, 0, 3);
    onQueues.assign ((size_t) channels, {});
    offQueues.assign ((size_t) channels, {});
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLLDELAY_CComponent::XcleanupProcessControl()
{
    inputTargets.Xclear();
    outputTargets.Xclear();
    lastInputStates.clear();
    lastOutputStates.clear();
    onQueues.clear();
    offQueues.clear();
}

bool XCTLLDELAY_CComponent::XneedToProcessModule (const juce::uint8* changedFlags)
{
    // A queued event must be served even if the inputs stay still, so either queue holding an
    // entry is reason enough to run.
    return anyPending (onQueues) || anyPending (offQueues) || XCTLCompilableComponent::XneedToProcessModule (changedFlags);
}

void XCTLLDELAY_CComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    const auto now = XCTLClock::XgetMilliseconds();
    const bool flagged = XisProcessingNeeded();

    for (int i = 0; i < (int) lastInputStates.size(); ++i)
    {
        const auto c = (size_t) i;
        const int b = XgetInputBuffer (i), o = XgetOutputBuffer (i);

        // An unset input schedules nothing, but the queues are still served further down, so a
        // delay already under way runs out without it.
        if (pass.XisSet (b))
        {
            const bool v = pass.XreadBool (b);

            if (v != (lastInputStates[c] != 0))
            {
                lastInputStates[c] = v ? 1 : 0;
                pass.XreportBool (inputTargets[i], v);
            }

            // This test stands apart from the comparison above: a changed or flagged buffer queues
            // an event even if its value equals the last state. With onTime 100 and offTime 500, a
            // 1 at 1000 is due at 1100 and a 0 at 1010 is due at 1510, so the output stays 1 for
            // about 410 ms.
            if (pass.XisChanged (b) || flagged)
            {
                if (v)
                    onQueues[c].push_back (now + onTime);
                else
                    offQueues[c].push_back (now + offTime);
            }
        }

        juce::int64 latest = 0;
        bool fired = false;

        // Both calls work on the same latest, so their order matters: the switch-on goes first and
        // thereby keeps a tie, and a switch-off that fires afterwards overrides it.
        if (XCTLValues::XserveQueue (onQueues[c], now, latest))
        {
            lastOutputStates[c] = 1;
            fired = true;
        }

        if (XCTLValues::XserveQueue (offQueues[c], now, latest))
        {
            lastOutputStates[c] = 0;
            fired = true;
        }

        // Writes and reports follow every fired event, even one that leaves the state as it was,
        // such as a second 1 in a row.
        if (fired)
        {
            pass.Xwrite (o, lastOutputStates[c] != 0);
            pass.XreportBool (outputTargets[i], lastOutputStates[c] != 0);
        }
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

void XCTLLDELAY_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                           juce::String value)
{
    if (! XCTLValues::XtakesChannel (channel, (int) lastInputStates.size()) || parameter > 3)
        return;

    const juce::ScopedLock sl (XgetBlockLock());

    // Channel 255 passes the check above, so the index is tested again before use. The two times
    // are accepted on any such channel and count for events queued from now on: a 1 seen at 1000
    // with onTime 500 stays due at 1500 even if onTime then becomes 200. Parameter 1 alters no
    // field here but still reaches the base class.
    if (parameter == 0 && channel < lastInputStates.size())
        lastInputStates[channel] = value == "1" ? 1 : 0;
    else if (parameter == 2)
        onTime = XCTLValues::XparseInt (value);
    else if (parameter == 3)
        offTime = XCTLValues::XparseInt (value);

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}

//==============================================================================
void XCTLLTIMER_CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    outputTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 0));
    running = readInt (*this, 0, 1) == 1;
    period = readInt (*this, 0, 2);
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLLTIMER_CComponent::XcleanupProcessControl()
{
    outputTarget = {};
    running = pulseActive = false;
    period = 0;
    deadline = 0;
}

bool XCTLLTIMER_CComponent::XneedToProcessModule (const juce::uint8* changedFlags)
{
    // A running timer must be evaluated even when idle, since its deadline is armed inside an
    // evaluation. The other two conditions cover a timer that has just been stopped: one more
    // evaluation has to end its pulse or clear its deadline.
    return running || pulseActive || deadline != 0 || XCTLCompilableComponent::XneedToProcessModule (changedFlags);
}

// Moves through three states: not armed (deadline 0), waiting (deadline set) and pulsing
// (pulseActive). With period 1000 and arming at 5000, the deadline is 6000; an evaluation at 6003
// raises the output, and the next one, say at 6010, lowers it and arms 7010. The cycle is thus the
// period plus the evaluation gaps.
void XCTLLTIMER_CComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    const auto now = XCTLClock::XgetMilliseconds();
    const int o = XgetOutputBuffer (0);

    // Ending the pulse comes before the running test, so a timer stopped in mid-pulse still brings
    // its output back to 0. Clearing the deadline lets the code below arm the next wait in this
    // same evaluation.
    if (pulseActive)
    {
        pulseActive = false;
        deadline = 0;
        pass.Xwrite (o, false);
        pass.XreportBool (outputTarget, false);
    }

    if (running)
    {
        // The comparison is strict: a deadline of 6000 is not yet met at 6000, but is at 6001.
        if (deadline != 0 && deadline < now)
        {
            pulseActive = true;
            deadline = 0;
            pass.Xwrite (o, true);
            pass.XreportBool (outputTarget, true);
        }
        else if (deadline == 0 && period > 0)
        {
            // Arming happens only with a positive period, and the period is read here, so a new
            // one leaves a wait already under way unchanged.
            deadline = now + period;
        }
    }
    else
    {
        // Forgetting the deadline makes a restarted timer wait a full period again.
        deadline = 0;
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

void XCTLLTIMER_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                           juce::String value)
{
    if (channel != 255 || parameter > 2)
        return;

    const juce::ScopedLock sl (XgetBlockLock());

    if (parameter == 1)
        running = value == "1";
    else if (parameter == 2)
        period = XCTLValues::XparseInt (value);

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}

//==============================================================================
void XCTLLTRIG__CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    const int inputs = XCTLValues::XinputCount (*this);
    lastInputStates = XCTLValues::XreadStates (*this, 9, inputs, 0);
    inputTargets.Xbuild (*this, 9, inputs, 0);
    outputTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 1));
    // The stored output is kept for comparison, so the first pulse edge is written only if it
    // differs from this state.
    lastOutputState = (bool) XreadCurrent (*this, XmakeParameterKey (9, 255, 0, 1));
    pulseWidth = readInt (*this, 0, 2);
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLLTRIG__CComponent::XcleanupProcessControl()
{
    inputTargets.Xclear();
    lastInputStates.clear();
    outputTarget = {};
    onTimes.clear();
    offTimes.clear();
    lastOffTime = 0;
}

bool XCTLLTRIG__CComponent::XneedToProcessModule (const juce::uint8* changedFlags)
{
    return ! onTimes.empty() || ! offTimes.empty() || XCTLCompilableComponent::XneedToProcessModule (changedFlags);
}

void XCTLLTRIG__CComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    const auto now = XCTLClock::XgetMilliseconds();
    const juce::int64 w = pulseWidth;

    // Edges are queued before the queues are served, so a pulse starting now can fire in this same
    // evaluation. Two inputs rising together give two pulses, as each one sees the entry queued
    // before it.
    for (int i = 0; i < (int) lastInputStates.size(); ++i)
    {
        const int b = XgetInputBuffer (i);

        if (! pass.XisSet (b))
            continue;

        const bool v = pass.XreadBool (b);

        if (v == (lastInputStates[(size_t) i] != 0))
            continue;

        lastInputStates[(size_t) i] = v ? 1 : 0;
        pass.XreportBool (inputTargets[i], v);

        if (! v)
            continue;

        // Pulses queue up behind the last one, a width apart.
        juce::int64 start = now;

        // With a width of 200, an edge at 1000 on an idle block gives a pulse from 1000 to 1200.
        // Another at 1050 finds that end still queued and gets 1400 to 1600. If instead it comes
        // at 1300, with the queue empty and lastOffTime 1200, the second test moves it to 1400,
        // which keeps a gap of one width.
        if (! offTimes.empty())
            start = offTimes.back() + w;
        else if (now < lastOffTime + w)
            start = lastOffTime + w;

        onTimes.push_back (start);
        offTimes.push_back (start + w);
    }

    juce::int64 latest = 0;
    bool newState = false;
    bool fired = XCTLValues::XserveQueue (onTimes, now, latest, true);
    newState = fired;

    // A switch-off that fires in the same evaluation as a switch-on decides the state. If the
    // output was 0 before, the comparison below then finds no difference and writes nothing.
    if (XCTLValues::XserveQueue (offTimes, now, latest))
    {
        fired = true;
        newState = false;
    }

    if (fired)
    {
        // Remembering the end of the last pulse keeps the gap to the next one once offTimes has
        // run empty.
        if (! newState)
            lastOffTime = latest;

        if (newState != lastOutputState)
        {
            lastOutputState = newState;
            pass.Xwrite (XgetOutputBuffer (0), newState);
            pass.XreportBool (outputTarget, newState);
        }
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

void XCTLLTRIG__CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                           juce::String value)
{
    if (! XCTLValues::XtakesChannel (channel, (int) lastInputStates.size()) || parameter != 2)
        return;

    const juce::ScopedLock sl (XgetBlockLock());
    // Pulses already queued keep their times; the new width shapes later pulses and their distance
    // from the ones before. Other parameters have been turned away above and do not reach the base
    // class.
    pulseWidth = XCTLValues::XparseInt (value);
    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}

//==============================================================================
void XCTLLFLICK_CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    const int channels = XCTLValues::XinputCount (*this);
    lastInputStates = XCTLValues::XreadStates (*this, 9, channels, 0);
    // Unlike the plain delay, this block reads its outputs back, so an input that already agrees
    // with the stored output starts no wait.
    lastOutputStates = XCTLValues::XreadStates (*this, 9, channels, 1);
    candidateStates.assign ((size_t) channels, 0);
    pendingDue.assign ((size_t) channels, 0);
    inputTargets.Xbuild (*this, 9, channels, 0);
    outputTargets.Xbuild (*this, 9, channels, 1);
    filterDelay = readInt (*this, 0, 2);
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLLFLICK_CComponent::XcleanupProcessControl()
{
    inputTargets.Xclear();
    outputTargets.Xclear();
    lastInputStates.clear();
    lastOutputStates.clear();
    candidateStates.clear();
    pendingDue.clear();
    filterDelay = 0;
}

bool XCTLLFLICK_CComponent::XneedToProcessModule (const juce::uint8* changedFlags)
{
    for (auto d : pendingDue)
        if (d > 0)
            return true;

    return XCTLCompilableComponent::XneedToProcessModule (changedFlags);
}

void XCTLLFLICK_CComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    const auto now = XCTLClock::XgetMilliseconds();

    for (int i = 0; i < (int) lastInputStates.size(); ++i)
    {
        const auto c = (size_t) i;
        const int b = XgetInputBuffer (i);
        auto& d = pendingDue[c];

        if (pass.XisSet (b))
        {
            const auto v = (juce::uint8) (pass.XreadBool (b) ? 1 : 0);

            if (v != lastInputStates[c])
            {
                lastInputStates[c] = v;
                pass.XreportBool (inputTargets[i], v != 0);
            }

            // A change must hold for the whole delay; any other change starts
            // the wait again.
            if ((d > 0 && v != candidateStates[c]) || (d == 0 && v != lastOutputStates[c]))
            {
                candidateStates[c] = v;
                d = now + filterDelay;
            }
        }

        // A pendingDue of 0 means no wait. With a delay of 100 and output 0, a 1 at 1000 is due at
        // 1100; if the input falls back at 1050, the candidate becomes 0 and is due at 1150, when
        // 0 is written again. The test lies outside the input branch, so a wait ends even if the
        // input is no longer set, and a delay of 0 takes effect at once.
        if (d > 0 && d <= now)
        {
            lastOutputStates[c] = candidateStates[c];
            pass.Xwrite (XgetOutputBuffer (i), candidateStates[c] != 0);
            pass.XreportBool (outputTargets[i], candidateStates[c] != 0);
            d = 0;
        }
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

void XCTLLFLICK_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                           juce::String value)
{
    if (! XCTLValues::XtakesChannel (channel, (int) lastInputStates.size()) || parameter != 2)
        return;

    const juce::ScopedLock sl (XgetBlockLock());
    filterDelay = XCTLValues::XparseInt (value);
    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}

//==============================================================================
void XCTLLFLIPF_CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();

    for (juce::uint8 k = 0; k < 3; ++k)
    {
        inputTargets[k] = XmakeTargetString (XmakeParameterKey (9, 255, 0, k));
        lastStates[k] = (bool) XreadCurrent (*this, XmakeParameterKey (9, 255, 0, k)) ? 1 : 0;
    }

    stateTarget = XmakeTargetString (XmakeParameterKey (5, 255, 0, 4));
    // The restored state is not written to the output here; that waits for the next rising edge.
    // Until then it is the value a trigger would invert.
    state = (bool) XreadCurrent (*this, XmakeParameterKey (5, 255, 0, 4));
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLLFLIPF_CComponent::XcleanupProcessControl()
{
    for (int k = 0; k < 3; ++k)
    {
        inputTargets[k] = {};
        lastStates[k] = 0;
    }

    stateTarget = {};
    state = false;
}

void XCTLLFLIPF_CComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    // The state arrays hold three entries, so further inputs are ignored, and a block with fewer
    // inputs does not read buffers it lacks.
    const int inputs = juce::jmin (3, XCTLValues::XinputCount (*this));

    for (int k = 0; k < inputs; ++k)
    {
        const int b = XgetInputBuffer (k);
        const bool v = pass.XreadBool (b);

        if (! pass.XisFresh (b) || v == (lastStates[k] != 0))
            continue;

        if (v)
        {
            // Each input acts on the state left by the one before. If Set and Trigger rise
            // together from state 0, Set makes it 1 and Trigger turns it back to 0; both steps are
            // reported, and the last write to the output stands.
            state = k == 0 ? true : k == 1 ? false : ! state;
            pass.XreportBool (stateTarget, state);
            pass.Xwrite (XgetOutputBuffer (0), state);
        }

        // Falling edges are remembered too, since the next rise could not be told from a steady 1
        // otherwise.
        lastStates[k] = v ? 1 : 0;
        pass.XreportBool (inputTargets[k], v);
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

void XCTLLFLIPF_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                           juce::String value)
{
    if (! XCTLValues::XtakesChannel (channel, XCTLValues::XinputCount (*this)) || parameter != 4)
        return;

    const juce::ScopedLock sl (XgetBlockLock());
    // Changes the stored state without writing the output. After a 1 received here, the next
    // trigger edge gives 0.
    state = XCTLValues::XparseInt (value) == 1;
    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}
