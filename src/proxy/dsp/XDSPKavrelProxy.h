#pragma once

#include "XDSPKavrelProxyListener.h"
#include "XDSPKavrelTransport.h"
#include "XDSPProxy.h"

#include <base/core/KavrelTypes.h>

#include <memory>

class XDSPKavrelParameterID;
class XDSPProxyManager;

//==============================================================================
/**
    The DSP proxy of a parameter of one of the maker's own processors (object
    id 310001). Its values go out through the transport of the parameter's
    product line (XDSPKavrelTransport), which the DSP proxy manager chose when
    it built the proxy; a proxy built without one sends nothing.

    The device is found through the manager's lines (XDSPKavrelLines) and
    cached until XclearDeviceIDCache. Control-logic and string values convert
    by the value data type that the DSP proxy manager's cache gives for the
    parameter. The I/O mutex keeps one proxy's exchanges from overlapping on
    the wire; it is never held with the state mutex.

    Threads: reads and writes on pool threads; the command strings and the
    subscription notices on the message thread.
*/
class XDSPKavrelProxy : public XDSPProxy
{
public:
    /** Built by manager, which owns it and outlives it, for the line of
        transport (null: a DSP type of neither line). */
    XDSPKavrelProxy (const XDSPProxyManager& manager, std::shared_ptr<XDSPKavrelTransport> transport);
    ~XDSPKavrelProxy() override;

    /** Copies a maker parameter (logged and kept otherwise), looks the device
        up and takes the value data type from the manager's cache. */
    void XinitializeDSPProxyObject (XDSPParameterID* id) override;

    /** The cached device identity, looked up when missing; not owned. */
    XDeviceID* XgetDeviceIDCache() override;
    void XclearDeviceIDCache() override;
    XDSPKavrelProxy* XasKavrelProxy() noexcept override   { return this; }

    /** The line's text of the message (XDSPKavrelTransport); the text stays
        as it was on a proxy without a line. */
    void XobtainDSPWriteCommandString (juce::var value, juce::String& text) override;
    void XobtainDSPReadCommandString (juce::String& text) override;

    bool XisKavrelProxy() const override                { return true; }

    /** Tells the subscription listeners, the last added first. */
    void XnotifySubscriptionStateChanged (juce::uint64 device, const juce::String& target, bool subscribed) override;

    /** Adds listener unless listed; not owned. */
    void XaddSubscriptionListener (XDSPKavrelProxyListener* listener);
    void XremoveSubscriptionListener (XDSPKavrelProxyListener* listener);

    KavrelValueDataType XgetValueDataType() const noexcept   { return valueDataType; }

    /** Whether the device's subscriptions carry this proxy's live value. */
    bool XfollowsBySubscription();

    /** The line this proxy talks through, or null. */
    const std::shared_ptr<XDSPKavrelTransport>& XgetTransport() const noexcept   { return transport; }

protected:
    bool xDSPWrite() override;
    bool xDSPRead() override;

private:
    XDSPKavrelParameterID* xparameter() const;

    const XDSPProxyManager& manager;
    const std::shared_ptr<XDSPKavrelTransport> transport;

    juce::CriticalSection ioMutex;
    juce::CriticalSection listenerLock;
    juce::Array<XDSPKavrelProxyListener*> listeners;
    KavrelValueDataType valueDataType = (KavrelValueDataType) 0;

    JUCE_DECLARE_NON_COPYABLE (XDSPKavrelProxy)
};
