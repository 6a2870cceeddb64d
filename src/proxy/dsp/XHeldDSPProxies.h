#pragma once

#include <juce_core/juce_core.h>

class XDSPProxy;

//==============================================================================
/**
    The DSP proxies a device proxy made while reading its device's values:
    each is held with one use, so the DSP proxy manager keeps it while the
    device proxy lives; the uses are given back on release (a DSP proxy left
    without use is marked for the manager's clean-up).

    Any thread; the list has its own lock.
*/
class XHeldDSPProxies
{
public:
    XHeldDSPProxies() = default;
    ~XHeldDSPProxies()              { XreleaseAll(); }

    /** Holds proxy with one use, once. */
    void Xhold (XDSPProxy* proxy);

    /** Gives back every use held and empties the list. */
    void XreleaseAll();

    int XgetNumHeld() const;

private:
    mutable juce::CriticalSection lock;
    juce::Array<XDSPProxy*> proxies;   // guarded by lock

    JUCE_DECLARE_NON_COPYABLE (XHeldDSPProxies)
};
