#include "XProxyDSPSeam.h"

#include "XDSPProxy.h"
#include "XDSPProxyManager.h"

XProxyDSPSeam::~XProxyDSPSeam()
{
    if (XDSPProxySeam::XgetSeam() == this)
        XDSPProxySeam::XsetSeam (nullptr);
}

// After the shut-down removed the manager, a control that asks finds no
// proxy and sends nothing.
XDSPProxyHandle* XProxyDSPSeam::XgetDSPProxyObject (juce::int64 device, XDSPParameterID* id)
{
    auto* manager = XDSPProxyManager::XgetInstance();
    return manager != nullptr ? manager->XgetDSPProxyObject (device, id) : nullptr;
}

void XProxyDSPSeam::XsendDSPSubscriptionMessage (XDeviceID* device, const juce::StringArray& targets)
{
    if (auto* manager = XDSPProxyManager::XgetInstance())
        manager->XsendSubscriptionMessage (device, targets, true);
}

void XProxyDSPSeam::XsendDSPUnsubscriptionMessage (XDeviceID* device, const juce::StringArray& targets)
{
    if (auto* manager = XDSPProxyManager::XgetInstance())
        manager->XsendSubscriptionMessage (device, targets, false);
}

void XProxyDSPSeam::XinstallSeam()
{
    static XProxyDSPSeam seam;
    XDSPProxySeam::XsetSeam (&seam);
}
