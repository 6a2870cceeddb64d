#pragma once

#include "XControlBaseComponent.h"

//==============================================================================
/**
    A control's online value path: one DSP parameter proxy per binding
    (reached through XDSPProxySeam), the online-ready state computed from
    them, why a control is greyed out, the values handed to the proxies and
    the live subscriptions of Pelmor meters.

    Holds the proxies it has asked for a missing value and what the views
    were last told; works on the control's proxy list and online fields. The
    control stays the proxies' listener, and the steps a widget may override
    (leaving the proxies, taking the first proxy's value, the change
    callback) go through the control's own virtuals. Message thread only.
*/
class XControlOnlinePath
{
public:
    explicit XControlOnlinePath (XControlBaseComponent& control) noexcept   : owner (control) {}

    /** Attaches to the proxy of every binding, re-targeted to device with
        the given attributes when retarget; false when the seam gave no
        proxy for one (logged; those attached so far stay). */
    bool XattachAll (bool retarget, juce::int64 device, XDeviceGenericParameterID* attributes);

    /** Leaves every proxy (and its subscription share). */
    void XdetachAll();

    /** A proxy's change message: readiness and value. */
    void XproxyChanged (juce::ChangeBroadcaster* source);

    void XsynchronizeWithProxyValue();
    void XsynchronizeWithRemoteValue();

    /** Hands the control's device value to every attached proxy. */
    void XsendValue();

    /** Starts or ends live updates of Pelmor meters. */
    void Xsubscribe (bool subscribe);

    bool XawaitsDeviceValue() const;
    XControlBaseComponent::XUnavailability XgetUnavailability() const;

    /** Tells the views the online state, last registered first. */
    void XnotifyOnlineStatus (bool enabled);

private:
    bool xisProxySettled (XDSPProxyHandle* proxy) const;
    void xaskForMissingValues();
    bool xattachProxy (XDSPProxyHandle* proxy);
    void xreleaseSubscriptions();
    void xwalkSubscriptions (bool subscribe);

    XControlBaseComponent& owner;
    juce::Array<XDSPProxyHandle*> valueAsked;       ///< proxies asked for their value while online
    XControlBaseComponent::XUnavailability reportedUnavailability = XControlBaseComponent::XCONTROL_AVAILABLE;   ///< what the views were last told

    JUCE_DECLARE_NON_COPYABLE (XControlOnlinePath)
};
