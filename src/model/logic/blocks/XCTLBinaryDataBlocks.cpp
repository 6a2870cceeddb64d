#include "XCTLBinaryDataBlocks.h"

namespace
{
    juce::var ctlBinaryDataBlocksCurrent (XCTLCompilableComponent& block, juce::uint8 type, juce::uint8 channel, juce::uint8 parameter)
    {
        return XCTLValues::XreadCurrent (block, XCTLModuleComponent::XmakeParameterKey (type, channel, 0, parameter));
    }

    juce::MemoryBlock parseBytes (const juce::String& text)
    {
        return XCTLValues::XbytesOf (XCTLValues::XparseText (XVALUE_TYPE_BINARY, text));
    }

    /** The input's stream when it is set and holds bytes. */
    const juce::MemoryBlock* streamOf (const XCTLEvaluationPass& pass, int buffer)
    {
        return pass.XisSet (buffer) ? pass.Xread (buffer).getBinaryData() : nullptr;
    }

    /** count bytes of x from position at, or none when count is not positive. */
    juce::MemoryBlock slice (const juce::MemoryBlock& x, int at, int count)
    {
        if (count <= 0 || at < 0 || at >= (int) x.getSize())
            return {};

        return juce::MemoryBlock (static_cast<const char*> (x.getData()) + at,
                                  (size_t) juce::jmin (count, (int) x.getSize() - at));
    }
}

//==============================================================================
void XCTLExtractorBlock::XinitializeProcessControl()
{
    XcleanupProcessControl();
    const int channels = XCTLValues::XoutputCount (*this);
    inputTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 0));
    fieldTargets.Xbuild (*this, 9, channels, 1);
    fields.assign ((size_t) channels, {});
    xreadSettings (channels);
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLExtractorBlock::XcleanupProcessControl()
{
    inputTarget = {};
    fieldTargets.Xclear();
    lastInput.reset();
    fields.clear();
}

void XCTLExtractorBlock::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    const int b = XgetInputBuffer (0);

    if (auto* x = streamOf (pass, b))
    {
        const bool fresh = pass.XisChanged (b) || ! XCTLValues::XsameBytes (*x, lastInput);

        if (fresh)
        {
            XCTLValues::XcopyInto (lastInput, *x);
            pass.XreportBytes (inputTarget, lastInput);
        }

        if (fresh || XisProcessingNeeded())
        {
            xsplit (lastInput, fields);

            for (int c = 0; c < xchannels(); ++c)
            {
                pass.Xwrite (XgetOutputBuffer (c), juce::var (fields[(size_t) c]));
                pass.XreportBytes (fieldTargets[c], fields[(size_t) c]);
            }
        }
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

//==============================================================================
juce::MemoryBlock XCTLBEXTRA_CComponent::Xextract (const juce::MemoryBlock& x, int from, int to)
{
    if (to < from)
        return {};

    const auto size = (juce::int64) x.getSize();
    const auto end = (juce::int64) to < size ? (juce::int64) to + 1 : size;
    const auto start = juce::jmax ((juce::int64) 0, (juce::int64) from);
    return slice (x, (int) juce::jmin (start, size), (int) (end - start));
}

void XCTLBEXTRA_CComponent::xreadSettings (int channels)
{
    from.clear();
    to.clear();

    for (int c = 0; c < channels; ++c)
    {
        from.push_back ((int) ctlBinaryDataBlocksCurrent (*this, 0, (juce::uint8) c, 2));
        to.push_back ((int) ctlBinaryDataBlocksCurrent (*this, 0, (juce::uint8) c, 3));
    }
}

void XCTLBEXTRA_CComponent::xsplit (const juce::MemoryBlock& x, std::vector<juce::MemoryBlock>& result) const
{
    for (size_t c = 0; c < result.size(); ++c)
        result[c] = Xextract (x, from[c], to[c]);
}

void XCTLBEXTRA_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                           juce::String value)
{
    if ((parameter != 2 && parameter != 3) || ! XCTLValues::XtakesChannel (channel, XCTLValues::XoutputCount (*this)))
        return;

    const juce::ScopedLock sl (XgetBlockLock());

    if (channel < from.size())
        (parameter == 2 ? from : to)[channel] = XCTLValues::XparseInt (value);

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}

//==============================================================================
void XCTLBEXVAR_CComponent::xreadSettings (int channels)
{
    variable.clear();
    widths.clear();
    terminators.clear();

    for (int c = 0; c < channels; ++c)
    {
        variable.push_back ((bool) ctlBinaryDataBlocksCurrent (*this, 0, (juce::uint8) c, 2) ? 1 : 0);
        widths.push_back ((int) ctlBinaryDataBlocksCurrent (*this, 0, (juce::uint8) c, 3));
        terminators.push_back ((juce::uint8) (int) ctlBinaryDataBlocksCurrent (*this, 0, (juce::uint8) c, 4));
    }
}

void XCTLBEXVAR_CComponent::xsplit (const juce::MemoryBlock& x, std::vector<juce::MemoryBlock>& result) const
{
    const int size = (int) x.getSize();
    const auto* bytes = static_cast<const juce::uint8*> (x.getData());
    int p = 0;

    for (size_t c = 0; c < result.size(); ++c)
    {
        int length = 0;

        if (variable[c] != 0)
        {
            int e = p;

            while (e < size && bytes[e] != terminators[c])
                ++e;

            length = p < size ? e - p : 0;
        }
        else
        {
            // A negative width (only from the network) makes an empty field.
            length = juce::jmax (0, (juce::int64) p + widths[c] <= size ? widths[c] : size - p);
        }

        result[c] = slice (x, p, length);
        p += juce::jmax (0, length);
    }
}

void XCTLBEXVAR_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                           juce::String value)
{
    if (parameter < 2 || parameter > 4 || ! XCTLValues::XtakesChannel (channel, XCTLValues::XoutputCount (*this)))
        return;

    const juce::ScopedLock sl (XgetBlockLock());

    if (channel < widths.size())
    {
        const int v = XCTLValues::XparseInt (value);

        if (parameter == 2)
            variable[channel] = v == 1 ? 1 : 0;
        else if (parameter == 3)
            widths[channel] = v;
        else
            terminators[channel] = (juce::uint8) v;
    }

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}

//==============================================================================
void XCTLBCOMB__CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    const int channels = XCTLValues::XinputCount (*this);
    inputTargets.Xbuild (*this, 9, channels, 0);
    outputTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 1));
    lastInputs.assign ((size_t) channels, {});
    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLBCOMB__CComponent::XcleanupProcessControl()
{
    inputTargets.Xclear();
    outputTarget = {};
    lastInputs.clear();
    joined.reset();
}

void XCTLBCOMB__CComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    bool complete = true, touched = false;
    juce::MemoryBlock join;

    for (int c = 0; c < (int) lastInputs.size(); ++c)
    {
        const int b = XgetInputBuffer (c);

        if (! pass.XisSet (b))
        {
            complete = false;
            continue;
        }

        auto* x = streamOf (pass, b);

        if (x == nullptr)
            continue;

        if (pass.XisChanged (b) || ! XCTLValues::XsameBytes (*x, lastInputs[(size_t) c]))
        {
            XCTLValues::XcopyInto (lastInputs[(size_t) c], *x);
            pass.XreportBytes (inputTargets[c], *x);
            touched = true;
        }

        join.append (x->getData(), x->getSize());
    }

    if (complete && touched)
    {
        joined = std::move (join);
        pass.Xwrite (XgetOutputBuffer (0), juce::var (joined));
        pass.XreportBytes (outputTarget, joined);
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

//==============================================================================
void XCTLBIF____CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    const int channels = juce::jmax (0, XCTLValues::XoutputCount (*this) - 1);
    inputTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 0));
    matchedTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 1));
    stateTargets.Xbuild (*this, 9, channels, 2);
    states.assign ((size_t) channels, 0);

    for (int c = 0; c < channels; ++c)
        constants.push_back (XCTLValues::XbytesOf (ctlBinaryDataBlocksCurrent (*this, 0, (juce::uint8) c, 3)));

    XCTLCompilableComponent::XinitializeProcessControl();
}

void XCTLBIF____CComponent::XcleanupProcessControl()
{
    inputTarget = matchedTarget = {};
    stateTargets.Xclear();
    lastInput.reset();
    matched = 0.0;
    states.clear();
    constants.clear();
}

void XCTLBIF____CComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    const int b = XgetInputBuffer (0);

    if (auto* x = streamOf (pass, b))
    {
        XCTLValues::XcopyInto (lastInput, *x);
        pass.XreportBytes (inputTarget, lastInput);

        if (pass.XisChanged (b) || XisProcessingNeeded())
            matched = XCTLValues::XwriteFirstMatch (pass, *this, states, stateTargets, matchedTarget, [this] (int c)
                                                    {
                                                        return XCTLValues::XsameBytes (lastInput, constants[(size_t) c]);
                                                    });
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

void XCTLBIF____CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                           juce::String value)
{
    if (parameter > 3 || ! XCTLValues::XtakesChannel (channel, XCTLValues::XoutputCount (*this)))
        return;

    const juce::ScopedLock sl (XgetBlockLock());
    const bool perChannel = channel < states.size();

    if (parameter == 0)
        lastInput = parseBytes (value);
    else if (parameter == 1)
        matched = XCTLValues::XparseDouble (value);
    else if (parameter == 2 && perChannel)
        states[channel] = value == "1" ? 1 : 0;
    else if (parameter == 3 && perChannel)
        constants[channel] = parseBytes (value);

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}
