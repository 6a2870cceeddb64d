#pragma once

#include <network/ostrevin/XOstrevinCPUPayloads.h>
#include <network/ostrevin/XOstrevinService.h>

//==============================================================================
/**
    The request and reply containers the Ostrevin proxies build their own
    exchanges from: a message of one class, bound to its own buffer, with its
    command loaded. Pool threads; one exchange per object.
*/
template <typename Message>
struct XOstrevinProxyRequest : public Message
{
    explicit XOstrevinProxyRequest (juce::uint16 command, juce::uint16 parameter = 0)
    {
        this->XinitializeMessage();
        this->XloadCommand (command, parameter);
    }
};

template <typename Message>
struct XOstrevinProxyReply : public Message
{
    XOstrevinProxyReply()  { this->XinitializeMessage(); }
};

/** Sends request over TCP and waits for reply; false without the service's
    TCP client or when no good reply came. */
inline bool XostrevinProxyExchange (XDeviceID* target, XOstrevinMessage& request, XOstrevinMessage& reply)
{
    return target != nullptr && XOstrevinService::XgetInstance()->xgetTCPClient() != nullptr
        && XOstrevinService::xtcpSendCommandAndGetReply (target, &request, &reply);
}

/** The same with a body-less acknowledgement as the reply. */
inline bool XostrevinProxyAcknowledged (XDeviceID* target, XOstrevinMessage& request)
{
    XOstrevinProxyReply<XOstrevinCPUCommandMessage> ack;
    return XostrevinProxyExchange (target, request, ack);
}
