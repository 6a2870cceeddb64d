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

/** Sends request over TCP and waits for reply; false without service's TCP
    client or when no good reply came. */
inline bool XostrevinProxyExchange (XOstrevinService& service, XDeviceID* target, XOstrevinMessage& request,
                                    XOstrevinMessage& reply)
{
    return target != nullptr && service.xgetTCPClient() != nullptr
        && XOstrevinService::xtcpSendCommandAndGetReply (target, &request, &reply);
}

/** The same with a body-less acknowledgement as the reply. */
inline bool XostrevinProxyAcknowledged (XOstrevinService& service, XDeviceID* target, XOstrevinMessage& request)
{
    XOstrevinProxyReply<XOstrevinCPUCommandMessage> ack;
    return XostrevinProxyExchange (service, target, request, ack);
}

/** The same through the process's service, for callers outside a proxy. */
inline bool XostrevinProxyAcknowledged (XDeviceID* target, XOstrevinMessage& request)
{
    return XostrevinProxyAcknowledged (*XOstrevinService::XgetInstance(), target, request);
}
