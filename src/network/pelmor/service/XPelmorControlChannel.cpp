#include "XPelmorControlChannel.h"
#include "XPelmorAddressing.h"
#include "XPelmorSegments.h"

#include <base/core/XLogger.h>
#include <base/firmware/KavrelFirmwareTypes.h>
#include <base/identities/XPelmorDeviceID.h>
#include <network/tcp/XTCPRemotePortCheck.h>

namespace
{
    constexpr size_t PelmorServiceCommandsC_replyBlockSize = 1024;
    const juce::String placeholder ("0");

    XPelmorDeviceID* pelmorServiceCommandsPelmorDevice (XDeviceID* device)
    {
        return dynamic_cast<XPelmorDeviceID*> (device);
    }

    const KavrelSystemTargetID configTargets[] = { PELMOR_TARGET_DEV_PROJECT_ID, PELMOR_TARGET_DEV_NETLIST_HASH,
                                                   PELMOR_TARGET_DEV_NETLIST_SIZE, PELMOR_TARGET_DEV_SCHEMATIC_HASH,
                                                   PELMOR_TARGET_DEV_SCHEMATIC_SIZE };
}

//==============================================================================
int XPelmorControlChannel::Xexchange (XPelmorDeviceID& device, XPelmorMessage& message, juce::MemoryBlock& reply, unsigned int& replyLength)
{
    replyLength = 0;

    if (controlClient == nullptr)
        return -1;

    auto to = device.XgetAddress();
    return controlClient->XsendMessageAndGetReply (to.id, to.ip, to.controlPort,
                                                   message.XgetMessageBuffer(), message.XgetMessageLength(), reply, replyLength);
}

int XPelmorControlChannel::Xrequest (XDeviceID* device, XPelmorMessage& message, juce::MemoryBlock& reply, const char* operation,
                                     XLogLevel refusalLevel)
{
    auto* pelmor = pelmorServiceCommandsPelmorDevice (device);

    if (pelmor == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XPelmorService::") + operation + ": Null device to send to! Operation aborted!");
        return -1;
    }

    unsigned int replyLength = 0;
    const int length = Xexchange (*pelmor, message, reply, replyLength);

    if (XPelmorMessage::XisOkReply (reply, length))
        return length;

    // Only an exchange without an answer is a fault of the link; an answer
    // other than OK is the device's own word on the request.
    if (length <= 0 || reply.getSize() == 0)
    {
        // Nothing was sent to a device that has not told its port yet: the
        // client's port check said so once, and the next check asks again.
        if (! XTCPRemotePortCheck::XisUsablePort (pelmor->XgetAddress().controlPort))
            return -1;

        XLogger::Xlog (XLOG_ERROR, juce::String ("XPelmorService->") + operation
                                       + ": Error writing TCP message to remote. Checking whether need to retry...");
        return -1;
    }

    const auto answered = XPelmorMessage::XobtainValidateCommandID (static_cast<const unsigned char*> (reply.getData()),
                                                                   (juce::uint32) length);
    XLogger::Xlog (refusalLevel, juce::String ("XPelmorService->") + operation + ": The device " + pelmor->XgetIPText()
                                     + " refused the request (answer command " + juce::String ((int) answered) + ")");
    return -1;
}

bool XPelmorControlChannel::XsendAndGetReply (XDeviceID* device, XPelmorMessage* message,
                                              juce::MemoryBlock& reply, unsigned int& replyLength)
{
    if (message == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::xtcpSendControlCommandAndGetReply: Null device to send to! Operation aborted!");
        return false;
    }

    const int length = Xrequest (device, *message, reply, "xtcpSendControlCommandAndGetReply");

    if (length < 0)
        return false;

    replyLength = (unsigned int) length;
    return true;
}

bool XPelmorControlChannel::XsendNoReply (XDeviceID* device, XPelmorMessage* message)
{
    auto* pelmor = pelmorServiceCommandsPelmorDevice (device);

    if (pelmor == nullptr || message == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::xtcpSendControlCommandNoReply: Null device to send to! Operation aborted!");
        return false;
    }

    auto to = pelmor->XgetAddress();

    if (controlClient != nullptr
        && controlClient->XsendMessage (to.id, to.ip, to.controlPort,
                                        message->XgetMessageBuffer(), message->XgetMessageLength()))
        return true;

    XLogger::Xlog (XLOG_ERROR, "XPelmorService->xtcpSendControlCommandNoReply: Error writing TCP message to remote. Checking whether need to retry...");
    return false;
}

//==============================================================================
namespace
{
    /** One generic sender: a message of one kind with one segment, sent with
        or without waiting for the reply. */
    template <typename MessageType, typename AddSegment, typename Send>
    bool sendOneSegment (KavrelPelmorCommandID command, AddSegment&& add, Send&& send, const char* failureText)
    {
        MessageType message;

        if (! message.XinitializeMessage (command) || ! add (message) || ! send (message))
        {
            XLogger::Xlog (XLOG_ERROR, failureText);
            return false;
        }

        return true;
    }
}

bool XPelmorControlChannel::XsendTCPCommand (XDeviceID* device, const juce::String& target, const juce::String& value)
{
    juce::MemoryBlock reply (PelmorServiceCommandsC_replyBlockSize);
    unsigned int replyLength = 0;

    return sendOneSegment<XPelmorNumericMessage> (PELMOR_COMMAND_SET,
        [&] (XPelmorMessage& m) { return XPelmorSegments::XaddText (m, PELMOR_COMMAND_SET, target, value); },
        [&] (XPelmorMessage& m) { return XsendAndGetReply (device, &m, reply, replyLength); },
        "XPelmorService->XsendTCPCommand: Error sending message");
}

bool XPelmorControlChannel::XsendDeviceAmpChannelConfig (XDeviceID* device, const int outputs[4])
{
    juce::MemoryBlock reply (PelmorServiceCommandsC_replyBlockSize);
    unsigned int replyLength = 0;

    return sendOneSegment<XPelmorNumericMessage> (PELMOR_COMMAND_SET,
        [&] (XPelmorMessage& m)
        {
            for (int i = 0; i < 4; ++i)
                if (! XPelmorSegments::XaddText (m, PELMOR_COMMAND_SET, "/CPU/TARPA-AMP/Out" + juce::String (i + 1) + "Config",
                                                 juce::String (outputs[i])))
                    return false;

            return XPelmorSegments::XaddText (m, PELMOR_COMMAND_SET, "/CPU/TARPA-AMP/ConfigApply", "1");
        },
        [&] (XPelmorMessage& m) { return XsendAndGetReply (device, &m, reply, replyLength); },
        "XPelmorService->XsendDeviceAmpChannelConfig: Error sending message");
}

bool XPelmorControlChannel::XsendSimpleTCPStringCommand (XDeviceID* device, KavrelPelmorCommandID command)
{
    juce::MemoryBlock reply (PelmorServiceCommandsC_replyBlockSize);
    unsigned int replyLength = 0;

    return sendOneSegment<XPelmorStringMessage> (command,
        [] (XPelmorMessage&) { return true; },
        [&] (XPelmorMessage& m) { return XsendAndGetReply (device, &m, reply, replyLength); },
        "XPelmorService->XsendSimpleTCPStringCommand: Error sending message");
}

bool XPelmorControlChannel::XsendTCPStringCommand (XDeviceID* device, KavrelPelmorCommandID command, const juce::String& target, const juce::String& text)
{
    juce::MemoryBlock reply (PelmorServiceCommandsC_replyBlockSize);
    unsigned int replyLength = 0;

    return sendOneSegment<XPelmorStringMessage> (command,
        [&] (XPelmorMessage& m) { return XPelmorSegments::XaddText (m, command, target, text); },
        [&] (XPelmorMessage& m) { return XsendAndGetReply (device, &m, reply, replyLength); },
        "XPelmorService->XsendTCPStringCommand: Error sending message");
}

bool XPelmorControlChannel::XsendTCPBinaryCommand (XDeviceID* device, KavrelPelmorCommandID command, const juce::String& target,
                                            const unsigned char* data, int length)
{
    juce::MemoryBlock reply (PelmorServiceCommandsC_replyBlockSize);
    unsigned int replyLength = 0;

    return sendOneSegment<XPelmorBinaryMessage> (command,
        [&] (XPelmorMessage& m) { return XPelmorSegments::XaddBytes (m, command, target, data, (juce::uint32) juce::jmax (0, length)); },
        [&] (XPelmorMessage& m) { return XsendAndGetReply (device, &m, reply, replyLength); },
        "XPelmorService->XsendTCPBinaryCommand: Error sending message");
}

bool XPelmorControlChannel::XsendTCPStringCommandNoReply (XDeviceID* device, KavrelPelmorCommandID command,
                                                   const juce::String& target, const juce::String& text)
{
    auto add = [&] (XPelmorMessage& m) { return XPelmorSegments::XaddText (m, command, target, text); };
    auto send = [&] (XPelmorMessage& m) { return XsendNoReply (device, &m); };

    // A "Set" is a numeric frame whose value travels as decimal text, as
    // XsendTCPCommand sends it; a string frame refuses the command.
    if (command == PELMOR_COMMAND_SET)
        return sendOneSegment<XPelmorNumericMessage> (command, add, send, "XPelmorService->XsendTCPCommandNoReply: Error sending message");

    return sendOneSegment<XPelmorStringMessage> (command, add, send, "XPelmorService->XsendTCPStringCommandNoReply: Error sending message");
}

bool XPelmorControlChannel::XsendTCPBinaryCommandNoReply (XDeviceID* device, KavrelPelmorCommandID command, const juce::String& target,
                                                   const unsigned char* data, int length)
{
    return sendOneSegment<XPelmorBinaryMessage> (command,
        [&] (XPelmorMessage& m) { return XPelmorSegments::XaddBytes (m, command, target, data, (juce::uint32) juce::jmax (0, length)); },
        [&] (XPelmorMessage& m) { return XsendNoReply (device, &m); },
        "XPelmorService->XsendTCPBinaryCommandNoReply: Error sending message");
}

//==============================================================================
bool XPelmorControlChannel::XsetDeviceConfigInfo (XDeviceID* device, const juce::String& projectID, const juce::String& netlistHash,
                                           unsigned int netlistSize, const juce::String& schematicHash, unsigned int schematicSize)
{
    using namespace XPelmorSegments;
    constexpr auto set = PELMOR_COMMAND_SET_STR;
    const juce::String values[] = { projectID, netlistHash, juce::String (netlistSize), schematicHash, juce::String (schematicSize) };

    XPelmorStringMessage message;
    bool built = message.XinitializeMessage (set);

    for (int i = 0; i < 5 && built; ++i)
        built = XaddText (message, set, configTargets[i], values[i]);

    juce::MemoryBlock reply (PelmorServiceCommandsC_replyBlockSize);
    unsigned int replyLength = 0;

    if (! built || ! XsendAndGetReply (device, &message, reply, replyLength))
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService->XsendTCPMultiSegmentStringCommand: Error sending message");
        return false;
    }

    return true;
}

bool XPelmorControlChannel::XreadDeviceConfigInfo (XDeviceID* device, juce::String& projectID, juce::String& netlistHash,
                                            unsigned int& netlistSize, juce::String& schematicHash, unsigned int& schematicSize)
{
    XPelmorStringMessage request;
    request.XinitializeMessage (PELMOR_COMMAND_GET_STR);

    for (auto target : configTargets)
        XPelmorSegments::XaddText (request, PELMOR_COMMAND_GET_STR, target, placeholder);

    projectID = netlistHash = schematicHash = {};
    netlistSize = schematicSize = 0;

    juce::MemoryBlock reply (PelmorServiceCommandsC_replyBlockSize);
    const int length = Xrequest (device, request, reply, "XreadDeviceConfigInfo");

    if (length < 0)
        return false;

    // A record that cannot be read is refused; the outputs stay reset.
    XPelmorStringMessage answer;

    if (! answer.XinterpretMessageBuffer (static_cast<const unsigned char*> (reply.getData()), (juce::uint32) length))
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService->XreadDeviceConfigInfo: Unreadable configuration record");
        return false;
    }

    const unsigned char* target = nullptr;
    const unsigned char* data = nullptr;
    juce::uint32 targetLength = 0, dataLength = 0;

    while (answer.XinterpretNextSegment (target, targetLength, data, dataLength))
    {
        const auto text = XPelmorAddressing::Xtext (data, dataLength);
        const auto number = (unsigned int) XPelmorAddressing::Xdecimal (data, dataLength);

        switch ((int) XPelmorMessage::XdetermineTargetID (target, targetLength))
        {
            case PELMOR_TARGET_DEV_PROJECT_ID:      projectID = text; break;
            case PELMOR_TARGET_DEV_NETLIST_HASH:    netlistHash = text; break;
            case PELMOR_TARGET_DEV_NETLIST_SIZE:    netlistSize = number; break;
            case PELMOR_TARGET_DEV_SCHEMATIC_HASH:  schematicHash = text; break;
            case PELMOR_TARGET_DEV_SCHEMATIC_SIZE:  schematicSize = number; break;
            default:                                break;
        }
    }

    return true;
}

bool XPelmorControlChannel::XsendDeviceFirmwareUpgradeSetRequest (XDeviceID* device, int upgradeType)
{
    if (upgradeType < XPELMOR_UPGRADE_XFW || upgradeType > XPELMOR_UPGRADE_8)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService->XsendDeviceFirmwareUpgradeSetRequest: Error invalid Pelmor FW upgrade type");
        return false;
    }

    return XsendTCPStringCommandNoReply (device, PELMOR_COMMAND_SET_STR, XPelmorMessage::C_systemTarget[PELMOR_TARGET_DEV_FIRMWARE_RUN],
                                         juce::String (upgradeType));
}

bool XPelmorControlChannel::XsendDeviceFirmwareUpgradeRunRequest (XDeviceID* device)
{
    return XsendTCPStringCommandNoReply (device, PELMOR_COMMAND_RUN, XPelmorMessage::C_systemTarget[PELMOR_TARGET_DEV_FIRMWARE_RUN],
                                         "/root/tmp/Firmware.zip");
}

bool XPelmorControlChannel::XsendDevicePowerOnPresetRequest (XDeviceID* device, unsigned short preset)
{
    return XsendTCPCommand (device, XPelmorMessage::C_systemTarget[PELMOR_TARGET_DEV_POWER_ON_PRESET], juce::String ((int) preset));
}

bool XPelmorControlChannel::XremoveDevicePreset (XDeviceID* device, const juce::Array<unsigned short>& presets)
{
    XPelmorNumericMessage message;
    bool built = message.XinitializeMessage (PELMOR_COMMAND_SET);

    for (auto preset : presets)
        built = built && message.XaddNumericSystemSegment (PELMOR_COMMAND_SET, PELMOR_TARGET_DEV_PRESET_DELETE, (int) preset);

    juce::MemoryBlock reply (PelmorServiceCommandsC_replyBlockSize);
    unsigned int replyLength = 0;

    if (! built || ! XsendAndGetReply (device, &message, reply, replyLength))
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService->XremoveDevicePreset: Error sending message");
        return false;
    }

    return true;
}

bool XPelmorControlChannel::XreadDeviceRTClock (XDeviceID* device, juce::String& clock)
{
    XPelmorStringMessage request;
    request.XinitializeMessage (PELMOR_COMMAND_GET_STR);
    XPelmorSegments::XaddText (request, PELMOR_COMMAND_GET_STR, PELMOR_TARGET_SYS_CLOCK, placeholder);

    juce::MemoryBlock reply (PelmorServiceCommandsC_replyBlockSize);
    const int length = Xrequest (device, request, reply, "XreadDeviceRTClock");

    if (length < 0)
        return false;

    XPelmorStringMessage answer;

    if (! answer.XinterpretMessageBuffer (static_cast<const unsigned char*> (reply.getData()), (juce::uint32) length))
        return false;

    const unsigned char* target = nullptr;
    const unsigned char* data = nullptr;
    juce::uint32 targetLength = 0, dataLength = 0;

    while (answer.XinterpretNextSegment (target, targetLength, data, dataLength))
    {
        if (targetLength == 0 || data == nullptr)
            continue;

        if (XPelmorAddressing::Xequals (target, targetLength, XPelmorMessage::C_systemTarget[PELMOR_TARGET_SYS_CLOCK]))
        {
            clock = XPelmorAddressing::Xtext (data, dataLength);
            return true;
        }
    }

    return false;
}
