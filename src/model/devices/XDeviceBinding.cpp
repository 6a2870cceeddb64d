/*
 * Carries a placed device's binding between the project file, the device object and the physical
 * box. The attribute functions fill and save the mapped id and control IP, while the Dante
 * functions translate between the canvas points and the box's numbered channels. A push numbers
 * channels by a point's position among the network audio points, whereas reading back uses the
 * index stored in the point. No state is held here: results go into the device, the points, the
 * box or the caller's arguments.
 */
#include "XDeviceBinding.h"
#include "XBaseDevice.h"

#include <model/component/XComponentPrompt.h>
#include <model/component/XComponentXML.h>
#include <model/connectivity/XConnectivityComponent.h>
#include <model/system/XSystemIO.h>

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

// Each tag includes the leading space and the opening quote, so the value follows it directly.
const juce::String XDeviceBinding::C_mappedDeviceIDTag (" MAPPED_DEVICE_ID=\"");
const juce::String XDeviceBinding::C_mappedControlIPTag (" MAPPED_CONTROL_IP=\"");

namespace
{
    constexpr int literalConfigIPUsed = 233, literalConfigIPUsedBy = 234, literalConfigIPUsedEnd = 235;

    // Only a text that is blank throughout is changed; " Mic 1 " keeps its outer spaces.
    juce::String blankToEmpty (const juce::String& text)
    {
        return text.trim().isEmpty() ? juce::String() : text;
    }

    /** Entry i of names, empty when there is no list or no such entry. */
    juce::String nameAt (const juce::StringArray* names, int i)
    {
        // juce::StringArray returns an empty string for an index out of range, so a list shorter
        // than the channel count needs no check here.
        return names != nullptr ? (*names)[i] : juce::String();
    }
}

//==============================================================================
void XDeviceBinding::XreadAttributes (XBaseDevice& device, const juce::XmlElement* element, const char* logName)
{
    const auto* idText = XComponentXML::XfindValue (element, C_mappedDeviceIDTag);
    device.mappedDeviceID = idText != nullptr ? XUtility::XparseInteger64 (*idText) : 0;

    // Cleared before the early return, so an element without a control IP also removes one set
    // earlier.
    device.controlDeviceIP.clear();
    device.controlDeviceID = 0;
    const auto ip = XComponentXML::XreadText (element, C_mappedControlIPTag, {});

    if (ip.isEmpty())
        return;

    // Text and id are set together, so after reading either both are set or the text is empty and
    // the id 0.
    if (const auto id = XBaseDevice::XcontrolDeviceIDOf (ip); id != 0)
    {
        device.controlDeviceIP = ip;
        device.controlDeviceID = id;
    }
    else
    {
        XLogger::Xlog (XLOG_WARNING, juce::String (logName) + ": Control IP dropped, no IPv4 address: \"" + ip + "\"");
    }
}

bool XDeviceBinding::XwriteAttributes (const XBaseDevice& device, juce::OutputStream* stream)
{
    // An unset value counts as written. The id can go out raw because it consists of digits and
    // perhaps a minus sign, with nothing to escape.
    return (device.mappedDeviceID == 0
            || XComponentXML::XwriteRaw (stream, C_mappedDeviceIDTag, juce::String (device.mappedDeviceID)))
        && (device.controlDeviceIP.isEmpty()
            || XComponentXML::XwriteText (stream, C_mappedControlIPTag, device.controlDeviceIP));
}

bool XDeviceBinding::XcheckControlIPUsed (const XBaseDevice& device, const juce::String& ip, const juce::String& name,
                                          juce::String& message)
{
    // An exact text comparison; message is left alone when the two differ.
    if (ip != device.controlDeviceIP)
        return false;

    message = XComponentPrompt::XmessageText (literalConfigIPUsed) + ip
            + XComponentPrompt::XmessageText (literalConfigIPUsedBy) + name
            + XComponentPrompt::XmessageText (literalConfigIPUsedEnd);
    return true;
}

//==============================================================================
bool XDeviceBinding::XrefusesDanteOutputLabel (const juce::Array<XIO*>& outputs, XComponent* source,
                                               const juce::String& newLabel, juce::String& message)
{
    auto* point = dynamic_cast<XIO*> (source);

    // The label check runs last, so message can change only for a network audio output. It returns
    // true for an acceptable label, hence the negation.
    return point != nullptr && point->ioPointType == XIOTYPE_NETWORK_AUDIO && point->XisOutput()
        && ! XConnectivityComponent::XcheckDanteChannelLabel (outputs, point, XIOTYPE_NETWORK_AUDIO, newLabel, message);
}

juce::Array<XSystemNetworkAudioIO*> XDeviceBinding::XgetNetworkAudioPoints (const juce::Array<XIO*>& points)
{
    juce::Array<XSystemNetworkAudioIO*> found;

    // The cast drops points of other types and closes the gaps: a list of one analogue and two
    // network audio points gives positions 0 and 1, which the push uses as channel numbers.
    for (auto* point : points)
        if (auto* dante = dynamic_cast<XSystemNetworkAudioIO*> (point))
            found.add (dante);

    return found;
}

void XDeviceBinding::XsetTransmitMute (XPhysicalDevice* box, const juce::Array<XIO*>& outputs, bool mute)
{
    if (! XBaseDevice::XisDanteCapable (box))
        return;

    const auto points = XgetNetworkAudioPoints (outputs);

    for (int i = 0; i < points.size(); ++i)
        box->XconfigSetDeviceTransmitChannelMute (i, mute);
}

void XDeviceBinding::XpushDanteChannels (XPhysicalDevice* box, const juce::Array<XIO*>& inputs,
                                         const juce::Array<XIO*>& outputs, bool keepNameOfEmptyText,
                                         SourceOf sourceOf)
{
    if (! XBaseDevice::XisDanteCapable (box))
        return;

    // With keepNameOfEmptyText, an empty text against "Mic" gives false and the box keeps "Mic";
    // without it the result is true and the empty text is written.
    const auto differs = [keepNameOfEmptyText] (const juce::String& text, const juce::String& boxName)
    {
        return (text.isNotEmpty() || ! keepNameOfEmptyText) && text != boxName;
    };

    const int transmitCount = box->XgetDanteNumOfOutput();
    const auto* transmitNames = box->XgetDanteTransmitChannelNames();
    const auto transmitPoints = XgetNetworkAudioPoints (outputs);
    // Declared outside the loops because the second continues where the first stops. With two
    // points and four channels, 0 and 1 are compared and 2 and 3 cleared; points beyond the box's
    // channels are ignored.
    int channel = 0;

    for (; channel < transmitPoints.size() && channel < transmitCount; ++channel)
    {
        const auto& text = transmitPoints[channel]->XgetDisplayLabel();

        if (differs (text, nameAt (transmitNames, channel)))
            box->XconfigSetDeviceTransmitChannelLabel (channel, text);
    }

    // These channels have no point, so keepNameOfEmptyText does not apply and they are emptied
    // regardless.
    for (; channel < transmitCount; ++channel)
        box->XconfigSetDeviceTransmitChannelLabel (channel, {});

    const int receiveCount = box->XgetDanteNumOfInput();
    const auto* receiveNames = box->XgetDanteReceiveChannelNames();
    const auto receivePoints = XgetNetworkAudioPoints (inputs);
    channel = 0;

    for (; channel < receivePoints.size() && channel < receiveCount; ++channel)
    {
        auto* point = receivePoints[channel];
        const auto& text = point->XgetDisplayLabel();

        if (differs (text, nameAt (receiveNames, channel)))
            box->XconfigSetDeviceReceiveChannelName (channel, text);

        // Fresh for each point, so a sourceOf that sets nothing clears the subscription and cannot
        // repeat the previous point's source.
        juce::String sourceDevice, sourceChannel;
        sourceOf (*point, sourceDevice, sourceChannel);

        // The device name alone decides. Unlike the names, subscriptions are sent on every push
        // without comparing them to the box.
        if (sourceDevice.isNotEmpty())
            box->XconfigConnectDeviceReceiveChannel ((juce::uint32) channel, sourceChannel, sourceDevice);
        else
            box->XconfigClearDeviceReceiveChannel (channel);
    }

    // Surplus receive channels lose their subscription, but their names are not touched.
    for (; channel < receiveCount; ++channel)
        box->XconfigClearDeviceReceiveChannel (channel);
}

void XDeviceBinding::XreadDanteChannelNames (XPhysicalDevice* box, const juce::Array<XIO*>& inputs,
                                             const juce::Array<XIO*>& outputs, int& inputCount, int& outputCount,
                                             const char* logName)
{
    if (! XBaseDevice::XisDanteCapable (box))
    {
        XLogger::Xlog (XLOG_WARNING, juce::String (logName) + ": NON Dante device called. Ignored");
        return;
    }

    inputCount = box->XgetDanteNumOfInput();

    // Without a name list the input labels stay as they are, though the count is already updated.
    // With a count of 2, a point of index 2 is skipped.
    if (const auto* names = box->XgetDanteReceiveChannelNames())
        for (auto* point : XgetNetworkAudioPoints (inputs))
            if (point->danteIndex < inputCount)
                point->ioLabel = blankToEmpty ((*names)[point->danteIndex]);

    outputCount = box->XgetDanteNumOfOutput();
    const auto* names = box->XgetDanteTransmitChannelNames();
    const auto* labels = box->XgetDanteTransmitChannelLabels();

    // Both lists are needed for the choice below; if either is missing the output labels stay,
    // while outputCount is already set.
    if (names == nullptr || labels == nullptr)
        return;

    for (auto* point : XgetNetworkAudioPoints (outputs))
    {
        if (point->danteIndex >= outputCount)
            continue;

        // An empty label with the name "01" gives "01". A label of spaces is not empty, so it wins
        // over the name and then becomes an empty text.
        const auto& label = (*labels)[point->danteIndex];
        point->ioLabel = blankToEmpty (label.isNotEmpty() ? label : (*names)[point->danteIndex]);
    }
}
