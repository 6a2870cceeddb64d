#include "XOstrevinFrameReceiver.h"
#include "XOstrevinCPUDeviceInfo.h"
#include "XOstrevinDSPMessage.h"
#include "XOstrevinServiceStatus.h"

#include <network/udp/XUDPServer.h>

#include <base/core/XLogger.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/parameters/XDSPKavrelParameterID.h>

namespace
{
    juce::String hex4 (juce::uint16 command)
    {
        return juce::String::formatted ("0x%4x", (int) command);
    }

    /** True when the frame's complete length reaches needed; otherwise logs
        "<where>: <what> of <size> bytes too short. <then>". */
    bool holds (const juce::uint8* frame, juce::uint32 size, juce::uint32 needed, const char* where,
                const char* what, const char* then)
    {
        if (XOstrevinMessage::XgetCompleteFrameLength (frame, size) >= needed)
            return true;

        XLogger::Xlog (XLOG_ERROR, juce::String ("XOstrevinService->") + where + ": " + what + " of " + juce::String (size)
                                       + " bytes too short. " + then);
        return false;
    }

    template <typename Listener, typename Call>
    void tell (const XListenerList<Listener>& list, Call&& call)
    {
        XcallListenersLastFirst (list.XgetListeners(), call);
    }
}

//==============================================================================
XOstrevinFrameReceiver::XOstrevinFrameReceiver (XOwner& service,
                                                const XListenerList<XOstrevinDeviceServiceListener>& devices,
                                                const XListenerList<XOstrevinDSPServiceListener>& dsp)
    : owner (service), deviceListeners (devices), dspListeners (dsp)
{
}

void XOstrevinFrameReceiver::XhandleFrame (juce::MemoryBlock& frame, unsigned int size, unsigned char* status)
{
    unsigned char ignored = 0;
    auto& result = status != nullptr ? *status : ignored;

    auto* bytes = static_cast<juce::uint8*> (frame.getData());
    const auto received = (juce::uint32) juce::jmin ((size_t) size, frame.getSize());

    // The application's own broadcasts come back to it.
    if (const auto* own = owner.XgetOwnIdentity())
        if (received > 10 && std::memcmp (bytes + 5, own->deviceMAC, 6) == 0)
            return;

    if (XOstrevinMessage::XgetCompleteFrameLength (bytes, received) == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XudpMessageHandler: Incomplete frame of " + juce::String (received)
                                       + " bytes dropped");
        result = XOSTREVIN_STATUS_UNEXPECTED_PAYLOAD;
        return;
    }

    const auto source = XOstrevinMessage::XgetDeviceID (bytes, received);

    switch (XOstrevinMessage::XgetPayloadType (bytes, received))
    {
        case XOSTREVIN_PAYLOAD_DSP:
            XhandleDSPWrite (bytes, received, source, nullptr);
            result = XOSTREVIN_STATUS_DONE;
            break;

        case XOSTREVIN_PAYLOAD_CPU:
            xhandleUDPCPUMessage (bytes, received, source, &result);
            break;

        case XOSTREVIN_PAYLOAD_DSP_MULTI_WRITE:
            XhandleMultiWrite (bytes, received, source, nullptr);
            result = XOSTREVIN_STATUS_DONE;
            break;

        case XOSTREVIN_PAYLOAD_PC_DATA_LOAD:
            result = XOSTREVIN_STATUS_DONE;
            break;

        default:
            result = XOSTREVIN_STATUS_UNEXPECTED_PAYLOAD;
            break;
    }
}

//==============================================================================
void XOstrevinFrameReceiver::XhandleDSPWrite (juce::uint8* frame, juce::uint32 size, juce::uint64 source,
                                              XDSPKavrelParameterID* lastAddress)
{
    if (! holds (frame, size, XOstrevinDSPWriteMessage::C_frameLength, "xhandleDSPWrite", "DSP write", "Dropped"))
        return;

    XOstrevinDSPWriteMessage message;
    message.XinitializeMessage (frame, size);

    XDSPKavrelParameterID parameter;
    juce::int32 value = 0;
    message.XreadDSPParameter (&parameter, &value);

    tell (dspListeners, [&] (XOstrevinDSPServiceListener& l) { l.XDSPOstrevinDataUpdated (source, &parameter, value); });

    if (lastAddress != nullptr)
        message.XreadDSPParameter (lastAddress, &value);
}

void XOstrevinFrameReceiver::XhandleMultiWrite (juce::uint8* frame, juce::uint32 size, juce::uint64 source,
                                                XDSPKavrelParameterID* lastAddress)
{
    const auto length = XOstrevinMessage::XgetCompleteFrameLength (frame, size);
    const juce::uint16 count = length >= 21 ? XOstrevinBytes::XreadUint16 (frame + 19) : 0;

    if (length < 21 || count > XOstrevinDSPMultiWritePayload::C_maxEntries
         || length != XOstrevinDSPMultiWriteMessage::XgetFrameLength (count))
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xhandleMultiWrite: Multi-write of length " + juce::String (length)
                                       + " with " + juce::String (count) + " entries dropped");
        return;
    }

    XOstrevinDSPMultiWriteMessage message;
    message.XinitializeMessage (frame, size);

    bool interested = false;
    tell (dspListeners, [&] (XOstrevinDSPServiceListener& l)
    {
        bool wanted = false;
        l.XDSPQueryInterestedInDevice (source, wanted);
        interested = interested || wanted;
    });

    XDSPKavrelParameterID parameter;
    juce::int32 value = 0;

    if (interested)
    {
        for (juce::uint16 i = 0; i < count; ++i)
        {
            message.XreadDSPParameter (i, &parameter, &value);
            parameter.XregenerateProxyKey();
            tell (dspListeners, [&] (XOstrevinDSPServiceListener& l) { l.XDSPOstrevinDataUpdated (source, &parameter, value); });
        }
    }

    if (lastAddress != nullptr && count > 0)
        message.XreadDSPParameter ((juce::uint16) (count - 1), lastAddress, &value);
}

//==============================================================================
void XOstrevinFrameReceiver::xhandleUDPCPUMessage (juce::uint8* frame, juce::uint32 size, juce::uint64 source, unsigned char* status)
{
    const auto command = XOstrevinCPUMessage::XgetCPUCommand (frame, size);

    if (XOstrevinMessage::XgetResultCode (frame, size) != 0)
    {
        *status = XOSTREVIN_STATUS_CPU_RESULT_NOT_ZERO;
        return;
    }

    *status = XOSTREVIN_STATUS_DONE;

    switch (command)
    {
        case XOSTREVIN_CPU_DEVICE_INFO_REQUEST:
            owner.XanswerDeviceInfoRequest();
            break;

        case XOSTREVIN_CPU_UDP_NO_ACTION:
        case XOSTREVIN_CPU_RESET_REPLY:
        case XOSTREVIN_CPU_IGNORED_NOTICE:
            break;

        case XOSTREVIN_CPU_UDP_TEST:
            owner.XanswerUDPTest();
            break;

        case XOSTREVIN_CPU_HEART_BEAT:
        {
            const auto value = XOstrevinCPUMessage::XgetCPUPayloadSequence (frame, size);
            tell (deviceListeners, [&] (XOstrevinDeviceServiceListener& l) { l.XDeviceHeartBeatReceived (source, value); });
            break;
        }

        case XOSTREVIN_CPU_PRESET_RECALLED:
            tell (deviceListeners, [&] (XOstrevinDeviceServiceListener& l) { l.XDevicePresetRecalled (source); });
            break;

        case XOSTREVIN_CPU_DEVICE_INFO:
            xhandleDeviceInfo (frame, size, source, status);
            break;

        case XOSTREVIN_CPU_NETLIST_RENEWED:
            tell (deviceListeners, [&] (XOstrevinDeviceServiceListener& l) { l.XDeviceNetlistRenewed (source); });
            break;

        case XOSTREVIN_CPU_UDP_TEST_RESPONSE:
            tell (deviceListeners, [&] (XOstrevinDeviceServiceListener& l) { l.XDeviceUDPTestResultReceived (source); });
            break;

        default:
            XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xhandleUDPCPUMessage: Unexpected CPU command received :" + hex4 (command));
            *status = XOSTREVIN_STATUS_UNEXPECTED_COMMAND;
            break;
    }
}

void XOstrevinFrameReceiver::xhandleDeviceInfo (juce::uint8* frame, juce::uint32 size, juce::uint64 source, unsigned char* status)
{
    if (! holds (frame, size, XOstrevinCPUDeviceInfoMessage::C_frameLength, "xhandleUDPCPUMessage", "Device Info",
                 "Skipping Device Info"))
    {
        *status = XOSTREVIN_STATUS_INVALID_DEVICE_INFO;
        return;
    }

    XOstrevinCPUDeviceInfoMessage message;
    message.XinitializeMessage (frame, size);

    XOstrevinDeviceID identity;
    message.XreadDeviceID (identity);

    if (source != identity.deviceID)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xhandleUDPCPUMessage: Received invalid Device Info Message : id="
                                       + juce::String (source) + " Not match with Device Info Data! Skipping Device Info");
        *status = XOSTREVIN_STATUS_INVALID_DEVICE_INFO;
        return;
    }

    // Only the device itself may state its address.
    juce::String senderIP;
    int senderPort = 0;

    if (! XUDPServer::XgetDatagramSender (senderIP, senderPort) || senderIP != identity.deviceIPText)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xhandleUDPCPUMessage: Received invalid Device Info Message : id="
                                       + juce::String (source) + " address " + identity.deviceIPText + " sent from \""
                                       + senderIP + "\"! Skipping Device Info");
        *status = XOSTREVIN_STATUS_INVALID_DEVICE_INFO;
        return;
    }

    tell (deviceListeners, [&] (XOstrevinDeviceServiceListener& l) { l.XDeviceInfoReceived (source, &identity, true); });
}
