#pragma once

#include <model/dsp/XDSPLiveValueSource.h>

//==============================================================================
/**
    The modules' live values taken from the DSP proxy manager: the proxy of
    the device and key is looked up and held (none is made), and its value
    copied under the proxy's state mutex.

    A proxy that holds no value from the device (none reported, read or
    written yet, or its last exchange failed) gives none either.

    The application installs the one instance for its run (XinstallSource).
    Message thread; the proxy threads meet it only at the manager's and the
    proxy's locks, never both at once.
*/
class XDSPProxyLiveValues : public XDSPLiveValueSource
{
public:
    bool XgetLiveValue (juce::uint64 physicalDeviceID, juce::int64 proxyKey, juce::var& value) override;

    /** Installs the one instance as the modules' source; calling it again is
        harmless. XsetSource (nullptr) removes it. */
    static void XinstallSource();
};
