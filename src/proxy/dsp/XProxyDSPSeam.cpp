#include "XProxyDSPSeam.h"

#include "XDSPProxy.h"
#include "XDSPProxyManager.h"

XProxyDSPSeam::~XProxyDSPSeam()
{
    if (XDSPProxySeam::XgetSeam() == this)
        XDSPProxySeam::XsetSeam (nullptr);
}

XDSPProxyHandle* XProxyDSPSeam::XgetDSPProxyObject (juce::int64 device, XDSPParameterID* id)
{
    return XDSPProxyManager::XgetInstance()->XgetDSPProxyObject (device, id);
}

void XProxyDSPSeam::XsendDSPSubscriptionMessage (XDeviceID* device, const juce::StringArray& targets)
{
    XDSPProxyManager::XgetInstance()->XsendSubscriptionMessage (device, targets, true);
}

void XProxyDSPSeam::XsendDSPUnsubscriptionMessage (XDeviceID* device, const juce::StringArray& targets)
{
    XDSPProxyManager::XgetInstance()->XsendSubscriptionMessage (device, targets, false);
}

void XProxyDSPSeam::XinstallSeam()
{
    static XProxyDSPSeam seam;
    XDSPProxySeam::XsetSeam (&seam);
}
