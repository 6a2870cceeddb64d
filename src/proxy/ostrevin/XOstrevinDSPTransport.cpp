#include "XOstrevinDSPTransport.h"

#include "XOstrevinDeviceProxyManager.h"
#include <proxy/core/XDeviceProxy.h>
#include <proxy/dsp/XDSPProxyManager.h>

#include <base/core/XLogger.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <network/ostrevin/XOstrevinDSPMessage.h>
#include <network/ostrevin/XOstrevinService.h>

namespace
{
    juce::String xOstrevinDSPTransportHexText (const juce::MemoryBlock& frame)
    {
        juce::String text;

        for (size_t i = 0; i < frame.getSize(); ++i)
            text += juce::String::toHexString ((int) (juce::uint8) frame[i]).paddedLeft ('0', 2) + " ";

        return text;
    }
}

XOstrevinDSPTransport::XOstrevinDSPTransport (XOstrevinService& s) : service (s) {}

XDeviceProxy* XOstrevinDSPTransport::XfindDeviceProxy (juce::uint64 deviceId) const
{
    // The manager is looked up at each use: it may be deleted and made anew
    // while the DSP proxies live.
    return XOstrevinDeviceProxyManager::XgetInstance()->XgetDeviceProxy (deviceId);
}

//==============================================================================
juce::String XOstrevinDSPTransport::XwriteValue (XDeviceID& device, XDSPKavrelParameterID& parameter,
                                                 const juce::var& value, KavrelValueDataType)
{
    // The device answers a write with the parameter's address alone
    // (L = 32): a reply container of a write's size would wait for four
    // bytes that never come.
    XOstrevinDSPWriteMessage request;
    XOstrevinDSPReadMessage replyMessage;
    XOstrevinDSPMessage* reply = &replyMessage;

    bool sent = request.XinitializeMessage() && replyMessage.XinitializeMessage();

    if (sent)
    {
        request.Xpayload().XloadDSPParameter (&parameter);
        request.Xpayload().value.Xset ((juce::int32) (int) value);
        sent = XOstrevinService::xtcpSendCommandAndGetReply (&device, &request, reply);
    }

    if (sent)
        return {};

    XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XsendDSPWriteCommand: Error sending DSP write command. Send Aborted!");
    return "XDSPKavrelProxy->xDSPWrite: Error sending Ostrevin DSP write command";
}

juce::String XOstrevinDSPTransport::XreadValue (XDeviceID& device, XDSPKavrelParameterID& parameter,
                                                KavrelValueDataType, juce::var& value)
{
    XOstrevinDSPReadMessage request;
    XOstrevinDSPWriteMessage reply;
    bool read = request.XinitializeMessage() && reply.XinitializeMessage();

    if (read)
    {
        request.Xpayload().XloadDSPParameter (&parameter);
        read = XOstrevinService::xtcpSendCommandAndGetReply (&device, &request, &reply);
    }

    if (! read)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!");
        return "XDSPKavrelProxy->xDSPRead: Error sending Ostrevin DSP read command";
    }

    juce::int32 number = 0;
    reply.XreadDSPParameter (&parameter, &number);
    value = (int) number;

    const auto found = service.dspListeners.XgetListeners();

    for (int i = found.size(); --i >= 0;)
        found.getUnchecked (i)->XDSPOstrevinDataUpdated (device.deviceID, &parameter, (int) number);

    return {};
}

//==============================================================================
bool XOstrevinDSPTransport::XbuildRequestFrame (bool write, int value, XDeviceID& device, XDSPKavrelParameterID& parameter,
                                                juce::MemoryBlock& frame)
{
    std::unique_ptr<XOstrevinMessage> message;

    if (write)
    {
        auto writeMessage = std::make_unique<XOstrevinDSPWriteMessage>();

        if (! writeMessage->XinitializeMessage())
            return false;

        writeMessage->Xpayload().XloadDSPParameter (&parameter);
        writeMessage->Xpayload().value.Xset ((juce::int32) value);
        message = std::move (writeMessage);
    }
    else
    {
        auto readMessage = std::make_unique<XOstrevinDSPReadMessage>();

        if (! readMessage->XinitializeMessage())
            return false;

        readMessage->Xpayload().XloadDSPParameter (&parameter);
        message = std::move (readMessage);
    }

    message->XstampAddresses (device.deviceMAC, XOSTREVIN_MARKER_TCP);

    if (! message->XupdateMessageLengthAndCRC())
        return false;

    frame.replaceAll (message->XgetBuffer(), message->XcalculateMessageLength() + 2);
    return true;
}

juce::String XOstrevinDSPTransport::XgetWriteCommandText (XDeviceID& device, XDSPKavrelParameterID& parameter, int value) const
{
    juce::MemoryBlock frame;
    return XbuildRequestFrame (true, value, device, parameter, frame) ? xOstrevinDSPTransportHexText (frame) : juce::String();
}

juce::String XOstrevinDSPTransport::XgetReadCommandText (XDeviceID& device, XDSPKavrelParameterID& parameter) const
{
    juce::MemoryBlock frame;
    return XbuildRequestFrame (false, 0, device, parameter, frame) ? xOstrevinDSPTransportHexText (frame) : juce::String();
}

//==============================================================================
void XOstrevinDSPTransport::XsetDeviceFollowed (juce::uint64 deviceId, bool followed)
{
    if (followed)
        XOstrevinService::XaddInterestedDSPBroadcastDeviceID ((long long) deviceId);
    else
        XOstrevinService::XremoveInterestedDSPBroadcastDeviceID ((long long) deviceId);
}

void XOstrevinDSPTransport::XstopReportingTo (XDSPProxyManager& manager)
{
    // At exit the service may be gone already, or never have been made.
    if (auto* existing = XOstrevinService::XgetExistingInstance())
        existing->dspListeners.XremoveListener (&manager);
}
