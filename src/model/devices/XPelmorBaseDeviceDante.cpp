#include "XPelmorBaseDevice.h"

#include <model/connectivity/XLink.h>
#include <model/system/XSystemIO.h>

#include <base/core/XLogger.h>

namespace
{
    /** The Dante device name of the box at the other end of point's link and
        the text of the point there; empty names when nothing is connected or
        the other end is bound to no box. */
    void connectedDanteSource (const XIO& point, juce::String& deviceName, juce::String& channel)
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

    juce::String blankToEmpty (const juce::String& text)
    {
        return text.trim().isEmpty() ? juce::String() : text;
    }
}

//==============================================================================
juce::Array<XSystemNetworkAudioIO*> XPelmorBaseDevice::XgetNetworkAudioPoints (const juce::Array<XIO*>& points)
{
    juce::Array<XSystemNetworkAudioIO*> found;

    for (auto* point : points)
        if (auto* dante = dynamic_cast<XSystemNetworkAudioIO*> (point))
            found.add (dante);

    return found;
}

void XPelmorBaseDevice::xsetTransmitMute (bool mute)
{
    if (! XisDanteCapable (mappedPhysicalDevice))
        return;

    const auto outputs = XgetNetworkAudioPoints (outputPoints);

    for (int i = 0; i < outputs.size(); ++i)
        mappedPhysicalDevice->XconfigSetDeviceTransmitChannelMute (i, mute);
}

bool XPelmorBaseDevice::XpushProjectPreProcessing (KavrelResultStatus&, juce::String&)
{
    xsetTransmitMute (true);
    return true;
}

bool XPelmorBaseDevice::XpushProjectPostProcessing (KavrelResultStatus&, juce::String&)
{
    xsetTransmitMute (false);
    return true;
}

bool XPelmorBaseDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>&, bool, bool skipDante,
                                                      juce::String&)
{
    auto* box = mappedPhysicalDevice;

    if (skipDante || ! XisDanteCapable (box))
        return true;

    const juce::StringArray noNames;
    const int transmitCount = box->XgetDanteNumOfOutput();
    const auto* transmitNames = box->XgetDanteTransmitChannelNames();
    const auto outputs = XgetNetworkAudioPoints (outputPoints);
    int channel = 0;

    for (; channel < outputs.size() && channel < transmitCount; ++channel)
    {
        const auto& text = outputs[channel]->XgetDisplayLabel();

        if (text != (transmitNames != nullptr ? (*transmitNames)[channel] : juce::String()))
            box->XconfigSetDeviceTransmitChannelLabel (channel, text);
    }

    for (; channel < transmitCount; ++channel)
        box->XconfigSetDeviceTransmitChannelLabel (channel, {});

    const int receiveCount = box->XgetDanteNumOfInput();
    const auto* receiveNames = box->XgetDanteReceiveChannelNames();
    const auto inputs = XgetNetworkAudioPoints (inputPoints);
    channel = 0;

    for (; channel < inputs.size() && channel < receiveCount; ++channel)
    {
        const auto* point = inputs[channel];
        const auto& text = point->XgetDisplayLabel();

        if (text != (receiveNames != nullptr ? (*receiveNames)[channel] : juce::String()))
            box->XconfigSetDeviceReceiveChannelName (channel, text);

        juce::String sourceDevice, sourceChannel;
        connectedDanteSource (*point, sourceDevice, sourceChannel);

        if (sourceDevice.isNotEmpty())
            box->XconfigConnectDeviceReceiveChannel ((juce::uint32) channel, sourceChannel, sourceDevice);
        else
            box->XconfigClearDeviceReceiveChannel (channel);
    }

    for (; channel < receiveCount; ++channel)
        box->XconfigClearDeviceReceiveChannel (channel);

    return true;
}

void XPelmorBaseDevice::XupdateDanteIONamesFromPhysicalDevice (int& inputs, int& outputs)
{
    auto* box = mappedPhysicalDevice;

    if (! XisDanteCapable (box))
    {
        XLogger::Xlog (XLOG_WARNING, "XPelmorBaseDevice::XupdateDanteIONamesFromPhysicalDevice: NON Dante device called. Ignored");
        return;
    }

    inputs = box->XgetDanteNumOfInput();

    if (const auto* names = box->XgetDanteReceiveChannelNames())
        for (auto* point : XgetNetworkAudioPoints (inputPoints))
            if (point->danteIndex < inputs)
                point->ioLabel = blankToEmpty ((*names)[point->danteIndex]);

    outputs = box->XgetDanteNumOfOutput();
    const auto* names = box->XgetDanteTransmitChannelNames();
    const auto* labels = box->XgetDanteTransmitChannelLabels();

    if (names != nullptr && labels != nullptr)
    {
        for (auto* point : XgetNetworkAudioPoints (outputPoints))
        {
            if (point->danteIndex >= outputs)
                continue;

            const auto& label = (*labels)[point->danteIndex];
            point->ioLabel = blankToEmpty (label.isNotEmpty() ? label : (*names)[point->danteIndex]);
        }
    }
}
