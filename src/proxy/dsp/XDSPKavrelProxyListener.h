#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** Told by the maker-DSP proxies, through the controls, when a parameter's
    live updates are subscribed to (the first control) or unsubscribed from
    (the last); the DSP proxy manager keeps the device's subscription list
    from it. Message thread. */
class XDSPKavrelProxyListener
{
public:
    virtual ~XDSPKavrelProxyListener() = default;

    virtual void XDSPSubscriptionStateChangedHandler (juce::uint64 device, const juce::String& target, bool subscribed) = 0;
};
