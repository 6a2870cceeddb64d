#pragma once

#include "XDSPKavrelProxyListener.h"
#include "XDSPProxy.h"

#include <base/core/KavrelTypes.h>

class XDSPKavrelParameterID;

//==============================================================================
/**
    The DSP proxy of a parameter of one of the maker's own processors (object
    id 310001). By the parameter's DSP type a value goes out as the Pelmor
    line's text commands ("Set", "SetStr"; read with "Get", "GetStr") on the
    device's control connection, or as the Ostrevin line's binary DSP write
    and read frames over TCP.

    The device is found through the Ostrevin, then the Pelmor device proxy
    manager and cached until XclearDeviceIDCache. Control-logic and string
    values convert by the value data type that the DSP proxy manager's cache
    gives for the parameter. The I/O mutex keeps one proxy's exchanges from
    overlapping on the wire; it is never held with the state mutex.

    Threads: reads and writes on pool threads; the command strings and the
    subscription notices on the message thread.
*/
class XDSPKavrelProxy : public XDSPProxy
{
public:
    XDSPKavrelProxy();
    ~XDSPKavrelProxy() override;

    /** Copies a maker parameter (logged and kept otherwise), looks the device
        up and takes the value data type from the manager's cache. */
    void XinitializeDSPProxyObject (XDSPParameterID* id) override;

    /** The cached device identity, looked up when missing; not owned. */
    XDeviceID* XgetDeviceIDCache() override;
    void XclearDeviceIDCache() override;
    XDSPKavrelProxy* XasKavrelProxy() noexcept override   { return this; }

    /** The Pelmor text ("Set" or "Get" with the target) without its frame
        bytes, or the Ostrevin frame in hexadecimal pairs each followed by a
        blank. */
    void XobtainDSPWriteCommandString (juce::var value, juce::String& text) override;
    void XobtainDSPReadCommandString (juce::String& text) override;

    bool XisKavrelProxy() const override                { return true; }

    /** Tells the subscription listeners, the last added first. */
    void XnotifySubscriptionStateChanged (juce::uint64 device, const juce::String& target, bool subscribed) override;

    /** Adds listener unless listed; not owned. */
    void XaddSubscriptionListener (XDSPKavrelProxyListener* listener);
    void XremoveSubscriptionListener (XDSPKavrelProxyListener* listener);

    KavrelValueDataType XgetValueDataType() const noexcept   { return valueDataType; }

protected:
    bool xDSPWrite() override;
    bool xDSPRead() override;

private:
    XDSPKavrelParameterID* xparameter() const;
    bool xbuildOstrevinFrame (bool write, int intValue, XDeviceID& device, juce::MemoryBlock& frame) const;

    juce::CriticalSection ioMutex;
    juce::CriticalSection listenerLock;
    juce::Array<XDSPKavrelProxyListener*> listeners;
    KavrelValueDataType valueDataType = (KavrelValueDataType) 0;

    JUCE_DECLARE_NON_COPYABLE (XDSPKavrelProxy)
};
