#pragma once

#include <base/core/XInstalledSeam.h>

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The seam through which modules take live parameter values from the device
    they are bound to: the model sits below the proxies and may not reach them
    itself. The proxy layer implements it over its DSP proxy manager and the
    application installs it; tests install a fake.

    Message thread.
*/
class XDSPLiveValueSource
{
public:
    virtual ~XDSPLiveValueSource() = default;

    /** The current value of the parameter proxy of the physical device under
        proxyKey, when such a proxy exists; false (value untouched) otherwise.
        No proxy is created. */
    virtual bool XgetLiveValue (juce::uint64 physicalDeviceID, juce::int64 proxyKey, juce::var& value) = 0;

    //==============================================================================
    /** Installs the source (not owned; it must outlive its use); null removes it. */
    static void XsetSource (XDSPLiveValueSource* source) noexcept     { XInstalledSeam<XDSPLiveValueSource>::Xinstall (source); }

    /** The installed source, or null. */
    static XDSPLiveValueSource* XgetSource() noexcept                 { return XInstalledSeam<XDSPLiveValueSource>::Xget(); }
};
