#pragma once

#include <base/core/KavrelControlTransportType.h>

#include <juce_core/juce_core.h>

class XTCPProcessor;

//==============================================================================
/**
    The device protocol a server connection or a datagram belongs to. The TCP
    server picks its connection processor by it; the UDP servers tag every
    datagram they hand to a processor with it. 3 is not assigned.
*/
enum XNetworkProtocol : int
{
    XNETWORK_PROTOCOL_OSTREVIN           = 0,
    XNETWORK_PROTOCOL_PELMOR             = 1,
    XNETWORK_PROTOCOL_QB770              = 2,
    XNETWORK_PROTOCOL_CONTROLLER         = 4,   ///< control-logic blocks and Lua drivers; every TCP server of this system
    XNETWORK_PROTOCOL_PELMOR_3RD_PARTY   = 5
};

//==============================================================================
/*
    The transport never knows who consumes its traffic: it calls these
    interfaces, and the services, proxies, control-logic blocks and the Lua host
    implement them. Lists of them hold raw pointers that are not owned; every
    walk goes from the last registered to the first.

    Every handler except XtimerCallback runs on a transport thread (a processor,
    reader or server thread), possibly on several at once: implementations guard
    their own state and reach models and views only through messages to the
    message thread.
*/

//==============================================================================
/** Called once a second by the network timer manager. */
class XNetworkTimerListener
{
public:
    virtual ~XNetworkTimerListener() = default;

    /** Message thread, with the timer's listener lock held: must be short and
        must never block. */
    virtual void XtimerCallback() = 0;
};

//==============================================================================
/** A server as its connection and datagram processor threads see it. */
class XServerProcessListener
{
public:
    virtual ~XServerProcessListener() = default;

    /** One received TCP message (its first length bytes are valid). The reply
        goes into reply, its length through replyLength (0: no reply). Called
        on the processor's thread. */
    virtual void XincomingTCPMessageHandler (int connectionId, juce::MemoryBlock& message, unsigned int length,
                                             juce::MemoryBlock& reply, unsigned int* replyLength,
                                             unsigned char* status) = 0;

    /** One received datagram, on the processor's thread. */
    virtual void XincomingUDPMessageHandler (juce::MemoryBlock& message, unsigned int length,
                                             unsigned char* status) = 0;
};

//==============================================================================
/** A consumer of a server's traffic. */
class XServerListener
{
public:
    virtual ~XServerListener() = default;

    /** A connection was accepted and its processor made (not yet started); port
        is the server's listening port. The listener may give the processor
        its connection ID here. Server thread. */
    virtual void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int port) = 0;

    /** The processor has left the server's list and goes to the thread reaper
        right after this call: drop every reference to it. */
    virtual void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int port) = 0;

    /** One received TCP message, on the processor's thread. Write a reply into
        reply (it may be enlarged) and store its length through replyLength; 0
        sends nothing. The transport never reads status. */
    virtual void XtcpMessageHandler (int connectionId, juce::MemoryBlock& message, unsigned int length,
                                     juce::MemoryBlock& reply, unsigned int* replyLength,
                                     unsigned char* status) = 0;

    /** One received datagram, on a UDP processor thread. */
    virtual void XudpMessageHandler (juce::MemoryBlock& message, unsigned int length, unsigned char* status) = 0;
};

//==============================================================================
/**
    Deals with the datagrams of a UDP server that need nothing but a quick look
    on the thread that received them, so that they wake no processor thread.
*/
class XDatagramTaker
{
public:
    virtual ~XDatagramTaker() = default;

    /** One received message (for a framed server one whole frame) and its
        sender, also visible to XUDPServer::XgetDatagramSender. Return true when
        it is dealt with completely: it then reaches no processor and no server
        listener. Return false, having changed nothing, to have it delivered as
        usual. Called on the port's or the server's receiving thread, which
        serves every other datagram of the port: it must never wait (no network
        exchange, no message thread, no lock held for longer than a look-up). */
    virtual bool XtakeDatagramAtOnce (const unsigned char* data, unsigned int size,
                                      const juce::String& senderIP, int senderPort) = 0;
};

//==============================================================================
/** Decides whether a well-framed datagram of a filtering server is dropped. */
class XMessageFilterListener
{
public:
    virtual ~XMessageFilterListener() = default;

    /** Sets *drop to drop the datagram; the filter registered first is called
        last and so decides. Server thread. */
    virtual void XcheckMessageFilter (XNetworkProtocol protocol, void* data, unsigned int length, bool* drop) = 0;
};

//==============================================================================
/** Receives what controller, Lua and generic clients read, and the datagrams
    of the generic UDP server. */
class XGenericProtocolListener
{
public:
    virtual ~XGenericProtocolListener() = default;

    /** ip and port are the remote end. Reading thread. */
    virtual void XgenericMessageHandler (KavrelControlTransportType transport, juce::String& ip, int port,
                                         void* data, unsigned int length) = 0;

    /** The TCP device at ip:port refused the password its greeting asked
        for (PJLink's "PJLINK ERRA"); passwordGiven is false when the
        commands went without one. Reading or sending thread. */
    virtual void XgenericPasswordRefusedHandler (juce::String& ip, int port, bool passwordGiven)
    {
        juce::ignoreUnused (ip, port, passwordGiven);
    }

    /** No connection could be made to the TCP device at ip:port: what it
        last reported is no longer known. Requesting thread. */
    virtual void XgenericDeviceUnreachableHandler (juce::String& ip, int port)
    {
        juce::ignoreUnused (ip, port);
    }
};

//==============================================================================
/** The Lua driver processor of one driven device. Replies go out through
    XTCPServer::XsendMessageToConnection or a client connection, never through
    these calls. */
class XLuaNetworkListener
{
public:
    virtual ~XLuaNetworkListener() = default;

    /** A connection of the Lua TCP server serverId was accepted. Server thread. */
    virtual void XtcpLuaConnectionCreatedHandler (int serverId, int connectionId, XTCPProcessor* processor, int port) = 0;

    /** The connection has gone; the processor is already with the thread
        reaper and must not be touched. */
    virtual void XtcpLuaConnectionRemovedHandler (int serverId, int connectionId, XTCPProcessor* processor, int port) = 0;

    /** One message of a Lua server connection, on its processor's thread. */
    virtual void XtcpLuaMessageHandler (int serverId, int connectionId, juce::MemoryBlock& message, unsigned int length) = 0;

    /** One chunk read by the Lua TCP client clientId, on its reading thread. */
    virtual void XtcpLuaClientMessageHandler (int clientId, void* data, int length) = 0;

    /** One datagram of the Lua UDP server serverId, on a processor thread. */
    virtual void XudpLuaMessageHandler (int serverId, juce::MemoryBlock& message, unsigned int length) = 0;
};
