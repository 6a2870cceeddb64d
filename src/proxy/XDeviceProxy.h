#pragma once

#include <base/identities/XDeviceID.h>

#include <juce_core/juce_core.h>

#include <memory>

//==============================================================================
/**
    The live counterpart of one device: its identity, its online state and the
    addresses it answers on.

    This build has no device protocols, so nothing here talks to a device; a
    proxy only keeps the state its discoverer or owner gives it and reports its
    online changes to the heartbeat monitor.

    The online flag and the addresses are written on the thread that owns the
    proxy; readers that walk a manager's map hold the manager's lock.
*/
class XDeviceProxy
{
public:
    /** Takes ownership of identity, which may be null. */
    explicit XDeviceProxy (XDeviceID* identity);
    virtual ~XDeviceProxy();

    /** The held identity, or null; owned by the proxy. */
    XDeviceID* XgetDeviceID() const noexcept                         { return identity.get(); }

    /** The identity's name, or the empty text without an identity. */
    juce::String XgetDeviceName() const;

    bool XisDeviceOnline() const noexcept                            { return online; }

    /** Stores the online state; a change writes an ONLINE or OFFLINE line to
        the heartbeat monitor. */
    void XsetDeviceOnlineStatus (bool isOnline);

    /** The six bytes of the MAC address and the four of the IPv4 address. */
    const juce::uint8* XgetDeviceMacAddress() const noexcept         { return macAddress; }
    const juce::uint8* XgetDeviceIPAddress() const noexcept          { return ipAddress; }

    /** Sets the addresses: six MAC bytes, four IPv4 bytes; a null pointer
        leaves that address as it was. */
    void XsetDeviceAddresses (const juce::uint8* mac, const juce::uint8* ip) noexcept;

private:
    std::unique_ptr<XDeviceID> identity;
    bool online = false;
    juce::uint8 macAddress[6] = {};
    juce::uint8 ipAddress[4] = {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceProxy)
};
