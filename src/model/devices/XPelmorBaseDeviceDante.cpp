#include "XPelmorBaseDevice.h"
#include "XDeviceBinding.h"

#include <model/connectivity/XLink.h>
#include <model/system/XSystemIO.h>

namespace
{
    /** The Dante device name of the box at the other end of point's link and
        the text of the point there; empty names when nothing is connected or
        the other end is bound to no box. */
    void connectedDanteSource (XSystemNetworkAudioIO& point, juce::String& deviceName, juce::String& channel)
    {
        deviceName.clear();
        channel.clear();
        auto* link = dynamic_cast<XLink*> (point.ioInputLink);

        if (link == nullptr)
            return;

        const auto* source = link->XgetSourcePoint();
        const auto* device = dynamic_cast<XBaseDevice*> (link->sourceComponent);

        if (source == nullptr || device == nullptr || device->mappedPhysicalDevice == nullptr)
            return;

        deviceName = device->mappedPhysicalDevice->XgetDanteDeviceName();
        channel = source->XgetDisplayLabel();
    }
}

//==============================================================================
bool XPelmorBaseDevice::XpushProjectPreProcessing (KavrelResultStatus&, juce::String&)
{
    XDeviceBinding::XsetTransmitMute (mappedPhysicalDevice, outputPoints, true);
    return true;
}

bool XPelmorBaseDevice::XpushProjectPostProcessing (KavrelResultStatus&, juce::String&)
{
    XDeviceBinding::XsetTransmitMute (mappedPhysicalDevice, outputPoints, false);
    return true;
}

bool XPelmorBaseDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>&, bool, bool skipDante,
                                                      juce::String&)
{
    if (! skipDante)
        XDeviceBinding::XpushDanteChannels (mappedPhysicalDevice, inputPoints, outputPoints, false, connectedDanteSource);

    return true;
}

void XPelmorBaseDevice::XupdateDanteIONamesFromPhysicalDevice (int& inputs, int& outputs)
{
    XDeviceBinding::XreadDanteChannelNames (mappedPhysicalDevice, inputPoints, outputPoints, inputs, outputs,
                                            "XPelmorBaseDevice::XupdateDanteIONamesFromPhysicalDevice");
}
