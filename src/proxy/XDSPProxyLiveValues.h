#pragma once

#include <model/dsp/XDSPLiveValueSource.h>

//==============================================================================
/**
    The modules' live values taken from the DSP proxy manager: under the
    manager's proxy lock the proxy of the device and key is looked up (none is
    made), and its value copied under the proxy's own lock.

    The application installs one (XDSPLiveValueSource::XsetSource) for its run.
    Message thread; the proxy threads meet it only at the two locks.
*/
class XDSPProxyLiveValues : public XDSPLiveValueSource
{
public:
    bool XgetLiveValue (juce::uint64 physicalDeviceID, juce::int64 proxyKey, juce::var& value) override;
};
