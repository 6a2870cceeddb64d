/*
 * Implements two per-channel blocks as templates over a kind of data, one that feeds values back a
 * pass later and one that hands changed values on to be stored. The feedback block works in two
 * halves that share carriedValues and carryPending: the post-process half takes inputs and marks
 * them, and the process half of the next pass writes the marked ones and clears the marks. The
 * storage block needs no such hand-over and compares each input with the last one taken. Both size
 * their vectors on initialisation and empty them on cleanup, and their loops run over those sizes,
 * so a pass between the two touches no channel.
 */
#include "XCTLFeedbackBlocks.h"

namespace
{
    // The loop index becomes the channel byte of the key, with aux fixed at 0. The count must not
    // be negative, since it is cast to size_t for the reservation.
    template <class Kind, class Read>
    std::vector<typename Kind::Value> readValues (XCTLCompilableComponent& block, int count, juce::uint8 type,
                                                  juce::uint8 parameter, Read read)
    {
        std::vector<typename Kind::Value> result;
        result.reserve ((size_t) count);

        for (int i = 0; i < count; ++i)
            result.push_back (read (XCTLValues::XreadCurrent (block, XCTLModuleComponent::XmakeParameterKey (type, (juce::uint8) i, 0, parameter))));

        return result;
    }
}

//==============================================================================
template <class Kind>
void XCTLFeedbackBlock<Kind>::XinitializeProcessControl()
{
    XcleanupProcessControl();
    const int channels = XCTLValues::XinputCount (*this);
    inputTargets.Xbuild (*this, 9, channels, 0);
    // Seeding with the current input values means a first input that does not differ from them is
    // carried but not reported.
    carriedValues = readValues<Kind> (*this, channels, 9, 0, Kind::XfromCurrent);
    initialValues = readValues<Kind> (*this, channels, 0, 2, Kind::XfromSetting);
    // Nothing is pending at the start, so the seeds above do not reach the outputs; the initial
    // values do.
    carryPending.assign ((size_t) channels, 0);
    XCTLFeedbackModuleComponent::XinitializeProcessControl();
}

template <class Kind>
void XCTLFeedbackBlock<Kind>::XcleanupProcessControl()
{
    inputTargets.Xclear();
    carriedValues.clear();
    initialValues.clear();
    carryPending.clear();
}

// A pending value takes precedence over whatever the output holds. If 5 was taken at the end of
// pass 1, pass 2 writes 5 and clears the mark; in pass 3 the output is left alone if still set,
// otherwise it gets the initial value.
template <class Kind>
void XCTLFeedbackBlock<Kind>::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                     int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);

    for (size_t i = 0; i < carryPending.size(); ++i)
    {
        const int o = XgetOutputBuffer ((int) i);

        if (carryPending[i] != 0)
        {
            pass.Xwrite (o, Kind::XtoVar (carriedValues[i]));
            carryPending[i] = 0;
        }
        else if (! pass.XisSet (o))
        {
            pass.Xwrite (o, Kind::XtoVar (initialValues[i]));
        }
    }

    XCTLFeedbackModuleComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

template <class Kind>
void XCTLFeedbackBlock<Kind>::XpostProcessControlModule (juce::var** values, juce::uint8* setFlags,
                                                         juce::uint8* changedFlags, int,
                                                         juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);

    for (size_t i = 0; i < carryPending.size(); ++i)
    {
        const int b = XgetInputBuffer ((int) i);
        Value v {};

        if (! pass.XisFresh (b) || ! Kind::Xtake (pass.Xread (b), v))
            continue;

        // The comparison governs the report alone. The mark below is set for a repeated value too,
        // so 5 taken in two passes is sent twice but reported once.
        if (Kind::Xdiffers (v, carriedValues[i]))
        {
            XCTLValues::XcopyInto (carriedValues[i], v);
            pass.Xreport (inputTargets[(int) i], Kind::Xtext (v));
        }

        carryPending[i] = 1;
    }
}

template <class Kind>
void XCTLFeedbackBlock<Kind>::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                             juce::String value)
{
    if (parameter != 2 || ! XCTLValues::XtakesChannel (channel, XCTLValues::XoutputCount (*this)))
        return;

    const juce::ScopedLock sl (XgetBlockLock());

    // Channel 255 can pass the check above without having an entry, so the size test keeps it from
    // indexing the vector.
    if (channel < initialValues.size())
        initialValues[channel] = Kind::XparseSetting (value);

    XCTLFeedbackModuleComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}

// The member templates are defined in this source file, so a further kind of data needs its own
// instantiation here to link.
template class XCTLFeedbackBlock<XCTLLogicKind>;
template class XCTLFeedbackBlock<XCTLNumberKind>;
template class XCTLFeedbackBlock<XCTLBytesKind>;

//==============================================================================
template <class Kind>
void XCTLStorageBlock<Kind>::XinitializeProcessControl()
{
    XcleanupProcessControl();
    const int channels = XCTLValues::XinputCount (*this);
    inputTargets.Xbuild (*this, 9, channels, 0);
    storedTargets.Xbuild (*this, 5, channels, 2);
    // An input that does not differ from this seed is dropped like any repeat.
    lastInputValues = readValues<Kind> (*this, channels, 9, 0, Kind::XfromCurrent);
    XCTLCompilableComponent::XinitializeProcessControl();
}

template <class Kind>
void XCTLStorageBlock<Kind>::XcleanupProcessControl()
{
    inputTargets.Xclear();
    storedTargets.Xclear();
    lastInputValues.clear();
}

template <class Kind>
void XCTLStorageBlock<Kind>::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                    int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);

    for (size_t i = 0; i < lastInputValues.size(); ++i)
    {
        const int b = XgetInputBuffer ((int) i);
        Value v {};

        // The order matters: Xtake fills v before Xdiffers reads it. Inputs of 3, 3 and 4 after a
        // seed of 0 go on as 3 and 4.
        if (! pass.XisFresh (b) || ! Kind::Xtake (pass.Xread (b), v) || ! Kind::Xdiffers (v, lastInputValues[i]))
            continue;

        // The text is made once for both reports, and v is moved from last because the text and
        // the output write still need it.
        const auto text = Kind::Xtext (v);
        pass.Xreport (inputTargets[(int) i], text);
        pass.Xreport (storedTargets[(int) i], text);
        pass.Xwrite (XgetOutputBuffer ((int) i), Kind::XtoVar (v));
        lastInputValues[i] = std::move (v);
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

// No member of this class is read or written here, so unlike the feedback block it does not take
// the block lock itself.
template <class Kind>
void XCTLStorageBlock<Kind>::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                            juce::String value)
{
    if (parameter == 2 && XCTLValues::XtakesChannel (channel, XCTLValues::XoutputCount (*this)))
        XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}

template class XCTLStorageBlock<XCTLLogicKind>;
template class XCTLStorageBlock<XCTLNumberKind>;
template class XCTLStorageBlock<XCTLBytesKind>;
