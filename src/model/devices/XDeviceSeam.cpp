#include "XDeviceSeam.h"

bool XPhysicalDevice::XqueueLoadCommand (int command, const juce::Array<juce::var>& values)
{
    return xqueueLoad ([&] { return XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, command, values); });
}

bool XPhysicalDevice::XqueueDesignPush (const XPelmorDesignPushRequest& request)
{
    return xqueueLoad ([&] { return XsubmitDesignPush (request); });
}

bool XPhysicalDevice::xqueueLoad (const std::function<bool()>& submit)
{
    const int ownBefore = XgetReadyStatus();
    const int proxyBefore = XgetProxyReadyStatus();
    const bool announce = proxyBefore != XDEVICE_LOADING;

    XsetReadyStatus (XDEVICE_LOADING);

    if (announce)
        XsetProxyReadyStatus (XDEVICE_LOADING);

    if (! submit())
    {
        XsetReadyStatus (ownBefore);

        if (announce)
            XsetProxyReadyStatus (proxyBefore);

        return false;
    }

    if (announce)
        XsendProxyReadyStatusMessage();

    return true;
}
