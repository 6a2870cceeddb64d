#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The live counterpart of one DSP parameter of one device: the value the
    device last reported. The proxy threads write it and the message thread
    reads it, each under lock.

    Owned by XDSPProxyManager, which files it under its physical device and
    its proxy key.
*/
class XDSPProxy
{
public:
    XDSPProxy() = default;

    juce::CriticalSection lock;     ///< guards currentValue
    juce::var currentValue;         ///< as the device reported it

private:
    JUCE_DECLARE_NON_COPYABLE (XDSPProxy)
};
