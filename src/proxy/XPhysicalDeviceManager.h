#pragma once

#include "XProxyListener.h"

#include <base/core/XSingletonHolder.h>

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>

//==============================================================================
/**
    The devices of the network view, one per proxy the four proxy managers
    hold, keyed by 64-bit device id.

    The per-family physical-device classes are not part of this build, so the
    map holds the proxy each device stands on (not owned; the proxy managers
    own their proxies).

    The device-list saving flag is kept, but the writer of "Devices.xml" is not
    part of this build either: while the flag is set a handled change would
    rewrite that file; here nothing is written, so the file a user already has
    stays as it is for the start-up restore of a later run.

    Any thread: the proxy managers call the handlers on their service threads;
    every access takes the recursive device lock.
*/
class XPhysicalDeviceManager : public XProxyListener
{
public:
    static XPhysicalDeviceManager* XgetInstance();
    static void XdeleteInstance();

    ~XPhysicalDeviceManager() override = default;

    void XproxyAddedHandler (XDeviceProxy* proxy) override;
    void XproxyRemovedHandler (XDeviceProxy* proxy) override;
    void XproxyUpdatedHandler (XDeviceProxy* proxy) override;

    /** The proxy of the device with this id, or null. */
    XDeviceProxy* XgetDevice (juce::uint64 deviceId) const;
    int XgetNumDevices() const;

    /** Guards the device map; recursive, so the restore can hold it while the
        proxy managers call back in on the same thread. */
    mutable juce::CriticalSection deviceLock;

    /** Set by the constructor and by the start-up. */
    std::atomic<bool> deviceListSaving { true };

private:
    friend class XSingletonHolder<XPhysicalDeviceManager>;
    XPhysicalDeviceManager() = default;

    std::map<juce::uint64, XDeviceProxy*> devices;   // guarded by deviceLock
};
