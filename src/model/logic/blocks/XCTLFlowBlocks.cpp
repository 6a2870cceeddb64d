/*
 * Implements blocks that steer values over time or between channels: delay, hold, queue, select
 * and compare. Each follows the same cycle: initialisation cleans up, builds report targets and
 * seeds the last known values, and a pass then reports what differs from those values and writes
 * outputs. Delay and queue keep values across passes and therefore ask to be processed while any
 * are waiting. Network updates change settings under the block lock and then go on to the base
 * class. The templates serve numbers and byte streams, which differ mainly in how their starting
 * values are found.
 */
#include "XCTLFlowBlocks.h"

#include <model/logic/XCTLClock.h>

#include <type_traits>

namespace
{
    using XCTLValues::XreadCurrent;

    // Lets the templates pick number-specific code at compile time, so a byte-stream instantiation
    // does not compile the discarded branches that depend on Kind.
    template <class Kind>
    constexpr bool isNumber = std::is_same_v<Kind, XCTLNumberKind>;

    /** The value of an input that is set and holds a value of the kind. */
    template <class Kind>
    bool take (const XCTLEvaluationPass& pass, int buffer, typename Kind::Value& v)
    {
        // The buffer is read only once it is known to be set. When the result is false, callers
        // must not rely on v.
        return pass.XisSet (buffer) && Kind::Xtake (pass.Xread (buffer), v);
    }

    // Fixes aux at 0. Callers pass channel 255 for values that belong to the block as a whole
    // rather than to one channel.
    juce::var ctlFlowBlocksCurrent (XCTLCompilableComponent& block, juce::uint8 type, juce::uint8 channel, juce::uint8 parameter)
    {
        return XreadCurrent (block, XCTLModuleComponent::XmakeParameterKey (type, channel, 0, parameter));
    }

    /** Per-channel starting values: numbers from the current values of
        (9, c, 0, parameter), byte streams empty. */
    template <class Kind>
    std::vector<typename Kind::Value> startValues (XCTLCompilableComponent& block, int count, juce::uint8 parameter)
    {
        // A negative count gives an empty vector, and the loop below then does nothing.
        std::vector<typename Kind::Value> result ((size_t) juce::jmax (0, count));

        if constexpr (isNumber<Kind>)
            for (int c = 0; c < count; ++c)
                result[(size_t) c] = Kind::XfromCurrent (ctlFlowBlocksCurrent (block, 9, (juce::uint8) c, parameter));

        return result;
    }

    // The counterpart of startValues for a block's single input or output, read under channel 255.
    template <class Kind>
    typename Kind::Value startValue (XCTLCompilableComponent& block, juce::uint8 parameter)
    {
        if constexpr (isNumber<Kind>)
            return Kind::XfromCurrent (ctlFlowBlocksCurrent (block, 9, 255, parameter));
        else
            return {};
    }

    bool inputChanged (XCTLCompilableComponent& block, const juce::uint8* changedFlags)
    {
        // The qualified name calls the base version directly. A virtual call would come back to
        // the overrides that use this helper and recurse without end.
        return block.XCTLCompilableComponent::XneedToProcessModule (changedFlags);
    }
}

// Reduces a select value to 32 bits, wrapping modulo 2^32: 4294967297 becomes 1, and -1 becomes
// 4294967295, far above any real channel number. A value that cannot be converted becomes 0, which
// addresses no channel because selections count from 1.
juce::uint32 XCTLselectionOf (double select) noexcept
{
    juce::int64 whole = 0;
    return XCTLValues::XtoInt64 (select, whole) ? (juce::uint32) (juce::uint64) whole : 0;
}

//==============================================================================
template <class Kind>
void XCTLDelayBlock<Kind>::XinitializeProcessControl()
{
    XcleanupProcessControl();
    const int channels = XCTLValues::XinputCount (*this);
    inputTargets.Xbuild (*this, 9, channels, 0);
    outputTargets.Xbuild (*this, 9, channels, 1);

    // A number delay has no starting input: NaN differs from the first value,
    // which is therefore reported.
    if constexpr (isNumber<Kind>)
        lastInputs.assign ((size_t) channels, std::numeric_limits<double>::quiet_NaN());
    else
        lastInputs.assign ((size_t) channels, {});

    lastOutputs.assign ((size_t) channels, {});
    pending.assign ((size_t) channels, {});
    // One delay in milliseconds serves all channels.
    delay = (int) ctlFlowBlocksCurrent (*this, 0, 255, 2);
    XCTLCompilableComponent::XinitializeProcessControl();
}

template <class Kind>
void XCTLDelayBlock<Kind>::XcleanupProcessControl()
{
    inputTargets.Xclear();
    outputTargets.Xclear();
    lastInputs.clear();
    lastOutputs.clear();
    pending.clear();
}

// A waiting value falls due by the clock and not by an input change, so the block must keep
// running while any channel has one pending.
template <class Kind>
bool XCTLDelayBlock<Kind>::XneedToProcessModule (const juce::uint8* changedFlags)
{
    for (const auto& q : pending)
        if (! q.empty())
            return true;

    return inputChanged (*this, changedFlags);
}

// Each channel queues its input with a due time and releases at most one due value per pass. With
// a delay of 500, a value taken at 1000 is due at 1500 and leaves in the first pass at or after
// that time.
template <class Kind>
void XCTLDelayBlock<Kind>::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                  int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    // The clock is read once, so all channels of a pass are judged against the same moment.
    const auto now = XCTLClock::XgetMilliseconds();
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    const bool flagged = XisProcessingNeeded();

    for (int c = 0; c < (int) pending.size(); ++c)
    {
        const auto i = (size_t) c;
        const int b = XgetInputBuffer (c);
        Value v {};

        if (take<Kind> (pass, b, v))
        {
            // Reporting depends on the value, queueing on the changed flag or a flagged block. A
            // repeated value that arrives as a change is therefore delayed and sent again without
            // a new input report.
            if (Kind::Xdiffers (v, lastInputs[i]))
            {
                XCTLValues::XcopyInto (lastInputs[i], v);
                pass.Xreport (inputTargets[c], Kind::Xtext (v));
            }

            // The move has to come after the copy and the report above, which still read v.
            if (pass.XisChanged (b) || flagged)
                pending[i].push_back ({ now + delay, std::move (v) });
        }

        auto& q = pending[i];

        // The scan starts after the push, so with a delay of 0 a value can leave in the pass that
        // brought it. It looks past the front because the delay can change between entries: one
        // queued at 0 with delay 1000 is due at 1000, while one queued at 10 with delay 100 is due
        // at 110 and leaves first.
        for (auto e = q.begin(); e != q.end(); ++e)
        {
            if (e->due > now)
                continue;

            lastOutputs[i] = std::move (e->value);
            // Erasing invalidates the iterator, so the loop must end here. A second value that is
            // already due waits for the next pass, which the non-empty queue asks for.
            q.erase (e);
            pass.Xwrite (XgetOutputBuffer (c), Kind::XtoVar (lastOutputs[i]));
            pass.Xreport (outputTargets[c], Kind::Xtext (lastOutputs[i]));
            break;
        }
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

template <class Kind>
void XCTLDelayBlock<Kind>::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                          juce::String value)
{
    if (parameter != 2 || ! XCTLValues::XtakesChannel (channel, XCTLValues::XinputCount (*this)))
        return;

    const juce::ScopedLock sl (XgetBlockLock());
    // Values already queued keep the due time they were given; the new delay applies to later
    // ones. Whichever accepted channel is addressed, the one shared delay changes.
    delay = XCTLValues::XparseInt (value);
    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}

//==============================================================================
template <class Kind>
void XCTLHolderBlock<Kind>::XinitializeProcessControl()
{
    XcleanupProcessControl();
    // Input 0 is the enable, so data channel c sits at input c + 1. The lower bound keeps a block
    // without inputs at zero channels.
    const int channels = juce::jmax (0, XCTLValues::XinputCount (*this) - 1);
    enableTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 0));
    inputTargets.Xbuild (*this, 9, channels, 1);
    outputTargets.Xbuild (*this, 9, channels, 2);
    lastInputs = startValues<Kind> (*this, channels, 1);
    lastOutputs = startValues<Kind> (*this, channels, 2);
    const auto enable = ctlFlowBlocksCurrent (*this, 9, 255, 0);
    // The kinds read the stored enable differently: an integer 2 counts as enabled for numbers,
    // but byte streams require exactly 1.
    enabled = isNumber<Kind> ? (bool) enable : (int) enable == 1;
    level = (int) ctlFlowBlocksCurrent (*this, 0, 255, 3) == 1;
    XCTLCompilableComponent::XinitializeProcessControl();
}

template <class Kind>
void XCTLHolderBlock<Kind>::XcleanupProcessControl()
{
    enableTarget = {};
    inputTargets.Xclear();
    outputTargets.Xclear();
    lastInputs.clear();
    lastOutputs.clear();
}

// Data inputs are tracked and reported whether or not the holder lets them through, so the input
// reports stay current while the outputs hold.
template <class Kind>
void XCTLHolderBlock<Kind>::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    const int enableBuffer = XgetInputBuffer (0);
    const bool enableSet = pass.XisSet (enableBuffer);
    // An enable input that is not set counts as off, so losing it is reported as a change to
    // false.
    const bool e = enableSet && pass.XreadBool (enableBuffer);

    if (e != enabled)
    {
        enabled = e;
        pass.XreportBool (enableTarget, e);
    }

    // Without level mode, data passes only in a pass where the enable is both true and marked as
    // changed. If it turns to 1 and then stays there unchanged, the first pass lets data through
    // and later ones do not; with level mode they do as well.
    const bool passes = enableSet && e && (pass.XisChanged (enableBuffer) || level);

    for (int c = 0; c < (int) lastInputs.size(); ++c)
    {
        const auto i = (size_t) c;
        Value v {};

        if (! take<Kind> (pass, XgetInputBuffer (c + 1), v))
            continue;

        if (Kind::Xdiffers (v, lastInputs[i]))
        {
            XCTLValues::XcopyInto (lastInputs[i], v);
            pass.Xreport (inputTargets[c], Kind::Xtext (v));
        }

        // No comparison with the last output is made, so an unchanged input is written and
        // reported again in each pass that lets it through.
        if (passes)
        {
            XCTLValues::XcopyInto (lastOutputs[i], v);
            pass.Xreport (outputTargets[c], Kind::Xtext (v));
            pass.Xwrite (XgetOutputBuffer (c), Kind::XtoVar (v));
        }
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

template <class Kind>
void XCTLHolderBlock<Kind>::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                           juce::String value)
{
    if (parameter != 3 || ! XCTLValues::XtakesChannel (channel, XCTLValues::XinputCount (*this)))
        return;

    const juce::ScopedLock sl (XgetBlockLock());
    // The text must be exactly "1" to turn level mode on; anything else, such as "true", turns it
    // off.
    level = value == "1";
    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}

//==============================================================================
template <class Kind>
void XCTLQueueBlock<Kind>::XinitializeProcessControl()
{
    XcleanupProcessControl();
    const int channels = XCTLValues::XinputCount (*this);
    inputTargets.Xbuild (*this, 9, channels, 0);
    outputTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 1));
    // For numbers these seeds keep a first input equal to the current value from queueing unless
    // it is marked as changed.
    lastInputs = startValues<Kind> (*this, channels, 0);
    lastOutput = startValue<Kind> (*this, 1);
    XCTLCompilableComponent::XinitializeProcessControl();
}

template <class Kind>
void XCTLQueueBlock<Kind>::XcleanupProcessControl()
{
    inputTargets.Xclear();
    outputTarget = {};
    lastInputs.clear();

    // Numbers still queued are delivered after the next initialisation.
    if constexpr (! isNumber<Kind>)
    {
        queue.clear();
        lastOutput = {};
    }
}

// One value leaves per pass, so the block must run again until the queue is empty, even if no
// input changes meanwhile.
template <class Kind>
bool XCTLQueueBlock<Kind>::XneedToProcessModule (const juce::uint8* changedFlags)
{
    return ! queue.empty() || inputChanged (*this, changedFlags);
}

// All inputs share one first-in, first-out queue, and those arriving in the same pass join in
// channel order. If three channels bring 7, 8 and 9 to an empty queue, 7 leaves in this pass and 8
// and 9 in the next two.
template <class Kind>
void XCTLQueueBlock<Kind>::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                  int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);

    for (int c = 0; c < (int) lastInputs.size(); ++c)
    {
        const int b = XgetInputBuffer (c);
        Value v {};

        // Either reason is enough: a value that differs, or a changed flag on an equal one.
        // Repeats marked as changed are thus queued and reported again.
        if (! take<Kind> (pass, b, v) || ! (Kind::Xdiffers (v, lastInputs[(size_t) c]) || pass.XisChanged (b)))
            continue;

        XCTLValues::XcopyInto (lastInputs[(size_t) c], v);
        pass.Xreport (inputTargets[c], Kind::Xtext (v));
        queue.push_back (std::move (v));
    }

    // Taking the front after the inputs have been queued lets a lone value pass through an empty
    // queue without losing a pass.
    if (! queue.empty())
    {
        lastOutput = std::move (queue.front());
        queue.pop_front();
        pass.Xwrite (XgetOutputBuffer (0), Kind::XtoVar (lastOutput));
        pass.Xreport (outputTarget, Kind::Xtext (lastOutput));
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

//==============================================================================
template <class Kind, bool selectsInput>
void XCTLSelectorBlock<Kind, selectsInput>::XinitializeProcessControl()
{
    XcleanupProcessControl();
    const int channels = selectsInput ? juce::jmax (0, XCTLValues::XinputCount (*this) - 1)
                                      : XCTLValues::XoutputCount (*this);
    selectTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 0));
    selection = (double) ctlFlowBlocksCurrent (*this, 9, 255, 0);

    // The two forms mirror each other: the many-sided end has one entry per channel and the other
    // end exactly one. Parameter 1 is the input side and parameter 2 the output side, so the
    // channel and single targets swap parameters.
    if (selectsInput)
    {
        channelTargets.Xbuild (*this, 9, channels, 1);
        singleTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 2));
        lastInputs = startValues<Kind> (*this, channels, 1);
        lastOutputs = { startValue<Kind> (*this, 2) };
    }
    else
    {
        singleTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 1));
        channelTargets.Xbuild (*this, 9, channels, 2);
        lastInputs = { startValue<Kind> (*this, 1) };
        lastOutputs = startValues<Kind> (*this, channels, 2);
    }

    XCTLCompilableComponent::XinitializeProcessControl();
}

template <class Kind, bool selectsInput>
void XCTLSelectorBlock<Kind, selectsInput>::XcleanupProcessControl()
{
    selectTarget = singleTarget = {};
    channelTargets.Xclear();
    lastInputs.clear();
    lastOutputs.clear();
}

template <class Kind, bool selectsInput>
void XCTLSelectorBlock<Kind, selectsInput>::XprocessControlModule (juce::var** values, juce::uint8* setFlags,
                                                                   juce::uint8* changedFlags, int n,
                                                                   juce::Array<juce::String*>& targets,
                                                                   juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    const int selectBuffer = XgetInputBuffer (0);
    const bool selectSet = pass.XisSet (selectBuffer);
    // Stays 0 when the select input is not set, so no channel is addressed in that case.
    juce::uint32 k = 0;
    bool selectionChanged = false;

    if (selectSet)
    {
        const double s = pass.XreadDouble (selectBuffer);
        k = XCTLselectionOf (s);

        // The reduced selections are compared rather than the raw numbers, so two select values
        // that lead to the same channel cause neither a report nor a new transfer.
        if (k != XCTLselectionOf (selection))
        {
            selection = s;
            pass.Xreport (selectTarget, juce::String (k));
            selectionChanged = true;
        }
    }

    // Selections count from 1 while the vectors count from 0, hence the k - 1 below. Checking the
    // range here keeps those accesses within bounds.
    const bool addressed = k >= 1 && k <= (juce::uint32) xchannels();

    if constexpr (selectsInput)
    {
        // Unselected inputs are tracked too, so their reports stay current and lastInputs already
        // holds the value when the selection moves. This has to run before the copy to the output
        // below.
        for (int c = 0; c < (int) lastInputs.size(); ++c)
        {
            Value v {};

            if (take<Kind> (pass, XgetInputBuffer (c + 1), v) && Kind::Xdiffers (v, lastInputs[(size_t) c]))
            {
                XCTLValues::XcopyInto (lastInputs[(size_t) c], v);
                pass.Xreport (channelTargets[c], Kind::Xtext (v));
            }
        }

        // No offset is needed: the select value occupies input 0, so data channel k - 1 is input
        // k.
        const int selected = XgetInputBuffer ((int) k);

        // Nothing to move yet: the block keeps asking until it can.
        if (! addressed || ! pass.XisSet (selected))
            return;

        // A new selection sends the chosen input even if that input has not changed; otherwise a
        // change on it is needed.
        if (selectionChanged || pass.XisChanged (selected))
        {
            XCTLValues::XcopyInto (lastOutputs[0], lastInputs[k - 1]);
            pass.Xwrite (XgetOutputBuffer (0), Kind::XtoVar (lastOutputs[0]));
            pass.Xreport (singleTarget, Kind::Xtext (lastOutputs[0]));
        }
    }
    else
    {
        const int dataBuffer = XgetInputBuffer (1);
        // A transfer needs both a set select input and a data value of the right kind; the else
        // branch below withdraws the second condition.
        bool valid = selectSet;
        Value x {};

        if (take<Kind> (pass, dataBuffer, x))
        {
            if (Kind::Xdiffers (x, lastInputs[0]))
            {
                XCTLValues::XcopyInto (lastInputs[0], x);
                pass.Xreport (singleTarget, Kind::Xtext (x));
            }
        }
        else
        {
            valid = false;
        }

        // Leaves before the base call, but after the data input has been tracked and reported.
        if (! addressed)
            return;

        if (valid && (selectionChanged || pass.XisChanged (dataBuffer)))
        {
            // Selection 3 writes output 2; the other outputs are not written and their last values
            // stay as they are.
            XCTLValues::XcopyInto (lastOutputs[k - 1], x);
            pass.Xwrite (XgetOutputBuffer ((int) k - 1), Kind::XtoVar (x));
            pass.Xreport (channelTargets[(int) k - 1], Kind::Xtext (x));
        }
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

// Definitions in this source file are linked through these instantiations, so another kind or
// selector form needs its own line.
template class XCTLDelayBlock<XCTLNumberKind>;
template class XCTLDelayBlock<XCTLBytesKind>;
template class XCTLHolderBlock<XCTLNumberKind>;
template class XCTLHolderBlock<XCTLBytesKind>;
template class XCTLQueueBlock<XCTLNumberKind>;
template class XCTLQueueBlock<XCTLBytesKind>;
template class XCTLSelectorBlock<XCTLNumberKind, true>;
template class XCTLSelectorBlock<XCTLNumberKind, false>;
template class XCTLSelectorBlock<XCTLBytesKind, true>;
template class XCTLSelectorBlock<XCTLBytesKind, false>;

//==============================================================================
void XCTLNIF____CComponent::XinitializeProcessControl()
{
    // Required before the push_back calls below: operators and constants are appended to, and old
    // entries left in front would be the ones found by channel index.
    XcleanupProcessControl();
    // There is one condition fewer than there are outputs, and operators, constants and states all
    // have this length.
    const int channels = juce::jmax (0, XCTLValues::XoutputCount (*this) - 1);
    inputTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 0));
    matchedTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 1));
    stateTargets.Xbuild (*this, 9, channels, 2);
    states.assign ((size_t) channels, 0);

    for (int c = 0; c < channels; ++c)
    {
        operators.push_back ((int) ctlFlowBlocksCurrent (*this, 0, (juce::uint8) c, 3));
        constants.push_back ((double) ctlFlowBlocksCurrent (*this, 0, (juce::uint8) c, 4));
    }

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLNIF____CComponent::XcleanupProcessControl()
{
    inputTarget = matchedTarget = {};
    stateTargets.Xclear();
    lastInput = lastMatched = 0.0;
    operators.clear();
    constants.clear();
    states.clear();
}

// Reports the input when it differs, then evaluates the conditions if the input changed or the
// block was flagged. The comparison works on integers: an input of 2.5 becomes 2500 and is matched
// against constants scaled the same way.
void XCTLNIF____CComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    const int b = XgetInputBuffer (0);
    juce::int64 x = 0;

    if (pass.XisSet (b))
    {
        const double v = pass.XreadDouble (b);

        // NaN is unequal even to itself, so a NaN input is reported in each pass that sees it, and
        // the next ordinary number is reported as well.
        if (! (v == lastInput))
        {
            lastInput = v;
            pass.XreportNumber (inputTarget, v);
        }

        // Both sides compare in thousandths; a NaN input evaluates nothing.
        if ((pass.XisChanged (b) || XisProcessingNeeded()) && XCTLValues::XtoInt64 (v * 1000.0, x))
        {
            // The lambda only answers whether the condition of channel c holds for x; the helper
            // receives the states and targets to act on the answers.
            lastMatched = XCTLValues::XwriteFirstMatch (pass, *this, states, stateTargets, matchedTarget, [this, x] (int c)
            {
                juce::int64 k = 0;

                // A constant that cannot be converted matches nothing, not even under the "not
                // equal" operator.
                if (! XCTLValues::XtoInt64 (constants[(size_t) c] * 1000.0, k))
                    return false;

                switch (operators[(size_t) c])
                {
                    case 0:     return x == k;
                    case 1:     return x != k;
                    case 2:     return x > k;
                    case 3:     return x >= k;
                    case 4:     return x < k;
                    case 5:     return x <= k;
                    // An operator code outside 0 to 5 leaves its condition unmet.
                    default:    return false;
                }
            });
        }
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

void XCTLNIF____CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                           juce::String value)
{
    if (parameter > 4 || ! XCTLValues::XtakesChannel (channel, XCTLValues::XoutputCount (*this)))
        return;

    const juce::ScopedLock sl (XgetBlockLock());
    // The states are one fewer than the outputs. With four outputs there are three conditions, so
    // channel 3 or 255 must not index the vectors.
    const bool perChannel = channel < states.size();

    switch (parameter)
    {
        // Parameters 0 and 1 belong to the whole block, so the channel is not consulted. After
        // this, an input equal to the value set here is not reported as new.
        case 0:     lastInput = XCTLValues::XparseDouble (value); break;
        case 1:     lastMatched = XCTLValues::XparseDouble (value); break;
        case 2:     if (perChannel) states[channel] = value == "1" ? 1 : 0; break;
        case 3:     if (perChannel) operators[channel] = XCTLValues::XparseInt (value); break;
        // Larger parameters have already been turned away, so this case is parameter 4.
        default:    if (perChannel) constants[channel] = XCTLValues::XparseDouble (value); break;
    }

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}
