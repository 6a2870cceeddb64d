#pragma once

#include <base/core/XInstalledSeam.h>

#include <juce_events/juce_events.h>

#include <atomic>

class XDSPParameterID;
class XDeviceID;

//==============================================================================
/**
    The control widgets' view of one DSP parameter proxy: the live counterpart
    of one parameter of one device. The proxy layer's proxies implement it;
    tests use a recording fake.

    The proxy posts a change message (delivered on the message thread)
    whenever its value or its online state changes; widgets register as its
    change and action listeners. The widget touches the listener lists, the
    user count and the subscription count on the message thread only; the
    proxy's value is written by its pool threads under the proxy's value lock,
    which XcopyProxyValue takes.

    The counts are atomic because the proxy manager reads them from its own
    thread when it disposes of unused proxies. The broadcasters are virtual
    bases, shared with the proxy layer's own base of every proxy.
*/
class XDSPProxyHandle : public virtual juce::ChangeBroadcaster,
                        public virtual juce::ActionBroadcaster
{
public:
    XDSPProxyHandle() = default;
    ~XDSPProxyHandle() override = default;

    //==============================================================================
    /** The device answers. */
    virtual bool XisProxyOnline() const = 0;

    /** A value arrived since the proxy last came online. */
    virtual bool XisValueReceived() const = 0;

    /** The last read of the value got no answer, and no value came since. */
    virtual bool XisValueReadFailed() const             { return false; }

    /** The device refused what was sent to it (a wrong or missing password),
        and no value came since. */
    virtual bool XisValueRefused() const                { return false; }

    /** A copy of the current value, taken and released under the value lock. */
    virtual juce::var XcopyProxyValue() = 0;

    /** Hands a user value over for writing on a pool thread. gap from 100 to
        2000 is this proxy's least spacing of writes in milliseconds; any other
        gap leaves the processor's pacing alone. An unchanged value is dropped
        unless force. The value is copied before the call returns. */
    virtual bool XupdateNetwork (juce::var& value, bool force, int gap) = 0;

    /** Starts a read of the value from the device on a pool thread. */
    virtual void XreadProxyDSPValueFromNetwork() = 0;

    /** The proxy's own copy of the parameter address (owned by the proxy). */
    virtual XDSPParameterID* XgetParameterID() = 0;

    //==============================================================================
    /** @name Pelmor live updates
        Only proxies of maker-DSP parameters take part in subscriptions. */
    /** @{ */
    /** True for a proxy of a maker-DSP parameter. */
    virtual bool XisKavrelProxy() const                 { return false; }

    /** The device identity the proxy cached, or null. */
    virtual XDeviceID* XgetDeviceIDCache()              { return nullptr; }

    /** Tells the proxy's own listeners (the proxy manager), last registered
        first, that the subscription of target on device started or ended. */
    virtual void XnotifySubscriptionStateChanged (juce::uint64 device, const juce::String& target, bool subscribed)
    {
        juce::ignoreUnused (device, target, subscribed);
    }
    /** @} */

    //==============================================================================
    std::atomic<int> userCount { 0 };           ///< widgets attached
    std::atomic<int> subscriptionCount { 0 };   ///< widgets subscribed to live updates

    /** Raised when a user count drops to 0; the proxy manager then disposes
        of unused proxies and lowers it. */
    static std::atomic<bool> C_needDSPProxyCleanup;

private:
    JUCE_DECLARE_NON_COPYABLE (XDSPProxyHandle)
};

//==============================================================================
/**
    Where the control widgets reach what lives above the model: the DSP proxy
    manager that hands out proxies, and the Pelmor service that carries live
    subscriptions. The proxy layer implements it and the application installs
    it at start-up; tests install a recording fake. Without a seam no proxy
    can be obtained.

    Message thread only.
*/
class XDSPProxySeam
{
public:
    virtual ~XDSPProxySeam() = default;

    /** The proxy of parameter id on the physical device, made and initialised
        on first request; null when it cannot be made. Owned by the manager. */
    virtual XDSPProxyHandle* XgetDSPProxyObject (juce::int64 device, XDSPParameterID* id) = 0;

    /** Sends "Subscribe" for the protocol targets to the device. */
    virtual void XsendDSPSubscriptionMessage (XDeviceID* device, const juce::StringArray& targets) = 0;

    /** Sends "Unsubscribe" for the protocol targets to the device. */
    virtual void XsendDSPUnsubscriptionMessage (XDeviceID* device, const juce::StringArray& targets) = 0;

    //==============================================================================
    /** Installs the seam (not owned; it must outlive its use); null removes it. */
    static void XsetSeam (XDSPProxySeam* seam) noexcept      { XInstalledSeam<XDSPProxySeam>::Xinstall (seam); }

    /** The installed seam, or null. */
    static XDSPProxySeam* XgetSeam() noexcept                { return XInstalledSeam<XDSPProxySeam>::Xget(); }
};
