#pragma once

#include <juce_core/juce_core.h>

class XBaseDevice;
class XComponent;
class XIO;
class XPhysicalDevice;
class XSystemNetworkAudioIO;

namespace juce { class XmlElement; }

//==============================================================================
/**
    What the devices placed on the system canvas with ports share about their
    binding: the binding attributes of the project file, the control-IP check
    and the Dante share of a push (the transmit mute around it, the channel
    labels, names and subscriptions it writes, the names read back).

    @code
    <XYZ_DEVICE ... MAPPED_DEVICE_ID="-5" MAPPED_CONTROL_IP="10.0.0.1">
    @endcode

    MAPPED_CONTROL_IP is written escaped and taken on reading only when it is a
    dotted IPv4 address: the text goes back out inside an attribute, so
    anything else is logged and dropped.

    Static functions only; message thread.
*/
struct XDeviceBinding
{
    static const juce::String C_mappedDeviceIDTag;      ///< " MAPPED_DEVICE_ID=\""
    static const juce::String C_mappedControlIPTag;     ///< " MAPPED_CONTROL_IP=\""

    //==============================================================================
    /** @name Attributes of the project file */
    /** @{ */
    /** MAPPED_DEVICE_ID (0 when absent) and MAPPED_CONTROL_IP of element into
        device; a control IP that is no IPv4 address is logged as
        logName ": Control IP dropped ..." and leaves control id 0. */
    static void XreadAttributes (XBaseDevice& device, const juce::XmlElement* element, const char* logName);

    /** MAPPED_DEVICE_ID (signed, only when not 0), then MAPPED_CONTROL_IP
        (escaped, only when set). False at the first failed write. */
    static bool XwriteAttributes (const XBaseDevice& device, juce::OutputStream* stream);
    /** @} */

    /** Whether ip is device's control IP; then message is rows 233, ip, 234,
        name and 235. */
    static bool XcheckControlIPUsed (const XBaseDevice& device, const juce::String& ip, const juce::String& name,
                                     juce::String& message);

    //==============================================================================
    /** @name Dante share of a push
        Each does nothing for a box that is null or not Dante-capable. */
    /** @{ */
    /** Whether newLabel is refused for source, a network audio output among
        outputs: it is empty or another output shows it; then message says
        why (rows 224 and 225). False for any other source. */
    static bool XrefusesDanteOutputLabel (const juce::Array<XIO*>& outputs, XComponent* source,
                                          const juce::String& newLabel, juce::String& message);

    /** The network audio points of a list, in list order. */
    static juce::Array<XSystemNetworkAudioIO*> XgetNetworkAudioPoints (const juce::Array<XIO*>& points);

    /** Mutes or unmutes box's transmit channels, one per network audio output. */
    static void XsetTransmitMute (XPhysicalDevice* box, const juce::Array<XIO*>& outputs, bool mute);

    /** Where an input's subscription comes from: the Dante device name and the
        channel text of the source, both empty when there is none. */
    using SourceOf = void (*) (XSystemNetworkAudioIO& input, juce::String& deviceName, juce::String& channel);

    /** Writes each network audio output's text as the transmit label and each
        input's as the receive name where they differ from the box's, and
        subscribes each input to sourceOf's answer (cleared when empty); the
        box's channels beyond the points are cleared. With keepNameOfEmptyText
        a point without a text leaves the box's label or name alone. */
    static void XpushDanteChannels (XPhysicalDevice* box, const juce::Array<XIO*>& inputs,
                                    const juce::Array<XIO*>& outputs, bool keepNameOfEmptyText, SourceOf sourceOf);

    /** The point labels from the box's receive names and transmit labels
        (the name where the label is empty; blank texts give empty labels),
        and the box's channel counts; a box that is not Dante-capable is
        logged as logName ": NON Dante device called. Ignored". */
    static void XreadDanteChannelNames (XPhysicalDevice* box, const juce::Array<XIO*>& inputs,
                                        const juce::Array<XIO*>& outputs, int& inputCount, int& outputCount,
                                        const char* logName);
    /** @} */
};
