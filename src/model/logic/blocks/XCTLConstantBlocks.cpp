/*
 * Holds a fixed number or byte stream for each output and puts it on the output buffers.
 * Initialisation loads the constants from the current values, a network update can replace one,
 * and a pass writes and reports them. Updates and passes share the list under the block lock.
 */
#include "XCTLConstantBlocks.h"

template <class Kind>
void XCTLConstantBlock<Kind>::XinitializeProcessControl()
{
    // The loop below appends, so without this a second initialisation would leave the old
    // constants in front of the new ones.
    XcleanupProcessControl();
    const int channels = XCTLValues::XoutputCount (*this);
    constantTargets.Xbuild (*this, 9, channels, 0);

    for (int c = 0; c < channels; ++c)
        constants.push_back (Kind::XfromCurrent (XCTLValues::XreadCurrent (*this, XmakeParameterKey (9, (juce::uint8) c, 0, 0))));

    XCTLCompilableComponent::XinitializeProcessControl();
}

template <class Kind>
void XCTLConstantBlock<Kind>::XcleanupProcessControl()
{
    constantTargets.Xclear();
    constants.clear();
}

template <class Kind>
void XCTLConstantBlock<Kind>::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                     int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    const bool flagged = XisProcessingNeeded();

    for (int c = 0; c < (int) constants.size(); ++c)
    {
        const int o = XgetOutputBuffer (c);

        if (pass.XisSet (o) && ! flagged)
            continue;

        pass.Xwrite (o, Kind::XtoVar (constants[(size_t) c]));
        pass.Xreport (constantTargets[c], Kind::Xtext (constants[(size_t) c]));
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

template <class Kind>
void XCTLConstantBlock<Kind>::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                             juce::String value)
{
    if (parameter != 0 || ! XCTLValues::XtakesChannel (channel, XCTLValues::XoutputCount (*this)))
        return;

    const juce::ScopedLock sl (XgetBlockLock());

    // The check above lets 255 through and the list may still be empty, so the index is tested
    // again here.
    if (channel < constants.size())
        constants[channel] = Kind::XparseSetting (value);

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}

// The template bodies live in this source file, so a further kind needs its own instantiation
// here.
template class XCTLConstantBlock<XCTLNumberKind>;
template class XCTLConstantBlock<XCTLBytesKind>;
