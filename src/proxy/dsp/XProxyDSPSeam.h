#pragma once

#include <model/controls/XDSPProxySeam.h>

//==============================================================================
/**
    The control widgets' way to the DSP proxies: the DSP proxy manager hands
    out the proxies (made on first request, one per device and parameter key)
    and sends the live subscriptions through its product lines.

    The application installs the one instance at start-up (XinstallSeam).
    Message thread only.
*/
class XProxyDSPSeam : public XDSPProxySeam
{
public:
    XProxyDSPSeam() = default;
    ~XProxyDSPSeam() override;

    XDSPProxyHandle* XgetDSPProxyObject (juce::int64 device, XDSPParameterID* id) override;
    void XsendDSPSubscriptionMessage (XDeviceID* device, const juce::StringArray& targets) override;
    void XsendDSPUnsubscriptionMessage (XDeviceID* device, const juce::StringArray& targets) override;

    /** Installs the one instance; calling it again is harmless. */
    static void XinstallSeam();
};
