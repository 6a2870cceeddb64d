#include "XProxyDSPSeam.h"

#include "XDSPProxy.h"
#include "XDSPProxyManager.h"

#include <network/pelmor/service/XPelmorService.h>

namespace
{
    juce::Array<juce::String*> xProxyDSPSeamPointers (juce::StringArray& targets)
    {
        juce::Array<juce::String*> list;

        for (auto& target : targets)
            list.add (&target);

        return list;
    }
}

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
    juce::StringArray copy (targets);
    XPelmorService::XgetInstance()->XsendDSPSubscriptionMessage (device, xProxyDSPSeamPointers (copy));
}

void XProxyDSPSeam::XsendDSPUnsubscriptionMessage (XDeviceID* device, const juce::StringArray& targets)
{
    juce::StringArray copy (targets);
    XPelmorService::XgetInstance()->XsendDSPUnsubscriptionMessage (device, xProxyDSPSeamPointers (copy));
}

void XProxyDSPSeam::XinstallSeam()
{
    static XProxyDSPSeam seam;
    XDSPProxySeam::XsetSeam (&seam);
}
