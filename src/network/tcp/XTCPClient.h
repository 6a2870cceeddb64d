#pragma once

#include "XTCPRemotePortCheck.h"

#include <network/core/XNetworkListeners.h>

#include <atomic>
#include <memory>

//==============================================================================
/** Limits and pauses of the pooled TCP clients, in milliseconds unless named
    otherwise; the defaults are the application's. */
struct XTCPClientLimits
{
    int connectTimeoutMs = 3000;   ///< each connect
    int writeWaitMs = 3000;        ///< wait for the socket to take data
    int backOffTicks = 30;         ///< ticks a refusing remote end is left alone
    int replyPolls = 2750;         ///< polls of a reply before it times out
    int pollSliceMs = 20;          ///< one poll's wait for data
    int stopPauseMs = 1000;        ///< pause between the stop's checks for connections in use
};

//==============================================================================
/**
    One pooled connection of an XTCPClient to a remote ip:port. A plain object:
    its sends and exchanges run on the callers' threads, one at a time (the
    connection lock is held for a whole send or exchange).

    Made, lent and deleted by its client.
*/
class XTCPClientConnection
{
public:
    ~XTCPClientConnection();

    /** Sends every byte, with up to three attempts and one reconnect after a
        lost connection; after the third failure the connection is closed and
        false is returned. */
    bool XsendMessage (void* data, unsigned int length);

    /** Marks the connection inactive and closes its socket. */
    void XcloseConnection();

    bool XisActive() const;

private:
    friend class XTCPClient;
    friend struct XTCPConnectionPool;

    XTCPClientConnection (const juce::String& ip, int port, const XTCPClientLimits& limits);

    unsigned int xexchange (void* message, unsigned int messageLength, void* reply, unsigned int replyLength,
                            bool flushFirst, bool untilTerminator, unsigned char terminator);
    void xdrainStaleInput();

    const juce::String ip;
    const int port;
    std::unique_ptr<juce::StreamingSocket> socket;
    int idleTime = 0;
    int useCount = 0;
    std::atomic<bool> active { false };   ///< read without the connection lock, which an exchange holds for long
    bool closeWhenIdle = true;
    juce::CriticalSection connectionLock, useCountLock;
    const XTCPClientLimits limits;

    JUCE_DECLARE_NON_COPYABLE (XTCPClientConnection)
};

//==============================================================================
/**
    A pool of outgoing TCP connections, one per remote ip:port, for one-way
    sends and synchronous request-and-reply exchanges. Connections stay open
    between exchanges; the network tick closes those unused for longer than
    idleLimit (the third tick after the last use) and drops failed ones. A
    remote end that refused a connection is left alone for 30 ticks.

    Owners construct it, XstartClient, call from any thread, and XstopClient
    before deleting it. The client moves bytes; it knows no message format.
*/
class XTCPClient : public XNetworkTimerListener
{
public:
    XTCPClient();
    ~XTCPClient() override;

    /** Registers with the network timer and starts serving. */
    void XstartClient();

    /** Refuses new requests, waits (whole pauses) until no connection is in
        use, then closes every connection. */
    void XstopClient();

    /** The connection to ip:port, connecting when there is none, its use count
        raised; null when the client is not running, the connection failed or
        the remote end is backing off. Give it back with XreleaseConnection. */
    XTCPClientConnection* xgetConnection (const juce::String& ip, int port, bool closeWhenIdle);
    void XreleaseConnection (XTCPClientConnection* connection);

    /** Sends the bytes on the pooled connection. */
    bool XsendMessage (const juce::String& ip, int port, bool closeWhenIdle, void* data, unsigned int length);

    /** Sends message and reads the reply into reply: replyLength bytes, or in
        terminator mode up to and including the first terminator byte.

        @returns the number of reply bytes (fewer after a time-out), 0 when the
                 connection went inactive before the exchange or replyLength is
                 0, and C_exchangeFailed when no connection could be had, the
                 send failed or reading failed. */
    unsigned int XsendMessageAndGetReply (const juce::String& ip, int port, bool closeWhenIdle,
                                          void* message, unsigned int messageLength,
                                          void* reply, unsigned int replyLength,
                                          bool flushFirst, bool untilTerminator, unsigned char terminator);

    /** Marks every connection inactive: an exchange still running ends with
        it, and the next tick drops each one once it is no longer in use. */
    void XinactivateAllConnections();

    /** Closes idle connections, drops inactive ones and counts the back-offs
        down. Message thread; skips a tick that would wait. */
    void XtimerCallback() override;

    int XgetConnectionCount() const;
    bool XisBackingOff (const juce::String& ip, int port) const;

    static constexpr unsigned int C_exchangeFailed = 0xffffffffu;

    /** Milliseconds unused after which a connection closes; -1 closes every
        unused one at the next tick. Set before XstartClient. */
    int idleLimit = 2000;
    XTCPClientLimits limits;

private:

    XTCPRemotePortCheck portCheck { "XTCPClient" };
    mutable juce::CriticalSection lock;
    juce::HashMap<juce::String, XTCPClientConnection*> connections;
    juce::HashMap<juce::String, int> backOff;
    bool running = false;

    JUCE_DECLARE_NON_COPYABLE (XTCPClient)
};
