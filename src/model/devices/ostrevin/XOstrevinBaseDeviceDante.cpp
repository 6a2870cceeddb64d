// The Dante share of the device: channel names read from the box, and the
// labels, names and subscriptions a push writes to it.

#include "XOstrevinBaseDevice.h"

#include <model/devices/XDeviceBinding.h>
#include <model/system/XSystemIO.h>

namespace
{
    void subscribedSource (XSystemNetworkAudioIO& point, juce::String& deviceName, juce::String& channel)
    {
        point.XgetConnectedDanteSourceInfo (deviceName, channel);
    }
}

bool XOstrevinBaseDevice::XpushProjectPreProcessing (KavrelResultStatus&, juce::String&)
{
    XDeviceBinding::XsetTransmitMute (mappedPhysicalDevice, outputPoints, true);
    return true;
}

bool XOstrevinBaseDevice::XpushProjectPostProcessing (KavrelResultStatus&, juce::String&)
{
    XDeviceBinding::XsetTransmitMute (mappedPhysicalDevice, outputPoints, false);
    return true;
}

bool XOstrevinBaseDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>&, bool, bool, juce::String&)
{
    // A point without a text of its own leaves the box's name alone.
    XDeviceBinding::XpushDanteChannels (mappedPhysicalDevice, inputPoints, outputPoints, true, subscribedSource);
    return true;
}

void XOstrevinBaseDevice::XupdateDanteIONamesFromPhysicalDevice (int& inputs, int& outputs)
{
    XDeviceBinding::XreadDanteChannelNames (mappedPhysicalDevice, inputPoints, outputPoints, inputs, outputs,
                                            "XOstrevinBaseDevice::XupdateDanteIONamesFromPhysicalDevice");
}
