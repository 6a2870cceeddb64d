#pragma once

class XDeviceProxy;

//==============================================================================
/** Told by a device-proxy manager of the proxies it adds, removes or updates,
    on the thread that changed the proxy (a service thread, or the message
    thread during the start-up restore). */
class XProxyListener
{
public:
    virtual ~XProxyListener() = default;

    virtual void XproxyAddedHandler (XDeviceProxy* proxy) = 0;
    virtual void XproxyRemovedHandler (XDeviceProxy* proxy) = 0;
    virtual void XproxyUpdatedHandler (XDeviceProxy* proxy) = 0;
};
