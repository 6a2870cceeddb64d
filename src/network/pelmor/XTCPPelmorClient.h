#pragma once

#include "XTCPPelmorClientConnection.h"

#include <network/core/XNetworkListeners.h>
#include <network/tcp/XTCPRemotePortCheck.h>

#include <atomic>
#include <shared_mutex>

//==============================================================================
/**
    A pool of persistent TCP connections to Pelmor devices, one per device
    address (device ID, IP, port), made on first use and kept alive with the
    keep-alive frame every five seconds.

    A synchronous pool exchanges requests and replies on the callers' threads;
    a device that answers "busy" ("Error" with "/Int/Error" 10) gets the same
    request again after a pause, up to limits.busyTries times. An asynchronous
    pool reads on each connection's own thread and hands every frame to its
    listeners. The network tick reaps connections that failed or idled out
    and counts down the back-off of devices that refused a connection (no new
    attempt for limits.backOffTicks ticks).

    Configured by its owner right after construction (listeners, keep-alive,
    running, asynchronous, idle time-out, limits), then used from any thread;
    XstopClient before deleting it.
*/
class XTCPPelmorClient : public XPelmorProtocolListener,
                         public XNetworkTimerListener
{
public:
    XTCPPelmorClient();
    ~XTCPPelmorClient() override;

    //==============================================================================
    /** Configuration, before the pool is used. keepAlive is not copied: the
        owner keeps the bytes alive and unchanged while the pool exists. */
    void XaddListener (XPelmorProtocolListener* listener);
    void XsetKeepAlive (const unsigned char* frame, juce::uint32 length);
    void XsetRunning (bool shouldRun);
    void XsetAsynchronous (bool isAsynchronous);
    void XsetIdleTimeout (int milliseconds);
    XPelmorClientLimits limits;

    //==============================================================================
    /** Sends one frame without waiting for anything. */
    bool XsendMessage (juce::uint64 deviceID, juce::String& ip, int port, const void* frame, unsigned int length);

    /** Sends one frame and returns the length of the reply copied into reply
        (grown when needed), or -1 with replyLength 0 when no connection could
        be had, the send failed or no answer came. */
    int XsendMessageAndGetReply (juce::uint64 deviceID, juce::String& ip, int port, const void* frame, unsigned int length,
                                 juce::MemoryBlock& reply, unsigned int& replyLength);

    /** True while the pool runs and holds a connection for the address. */
    bool XcheckTCPConnectionExists (juce::uint64 deviceID, juce::String& ip, int port);

    /** Marks an existing connection inactive; it is reaped at once when
        nobody uses it, else at the next tick after its last use. */
    void XreleaseConnection (juce::uint64 deviceID, juce::String& ip, int port);

    /** The connection for the address, active and started, its usage count
        raised; null when the pool does not run, the device is backing off,
        the connect failed or create is false and there is none. created is
        set when this call tried to open a new connection. Give it back with
        XreturnConnection. */
    XTCPPelmorClientConnection* xgetConnection (juce::uint64 deviceID, juce::String& ip, int port,
                                                bool idleClosable, bool create, bool& created);

    /** Lowers the usage count that xgetConnection raised. */
    void XreturnConnection (XTCPPelmorClientConnection* connection);

    /** Marks every connection inactive, so no new exchange starts on one. */
    void XdeactivateConnections();

    /** Stops and deletes every connection; the pool then hands out nothing.
        Waits (whole pauses) for connections in use. Not on a connection thread. */
    void XstopClient();

    //==============================================================================
    /** The reaper of the network tick. Message thread; skips a tick that
        would wait. */
    void XtimerCallback() override;

    /** Forwards a frame of one of the pool's connections to the pool's
        listeners, the last added first. Connection thread. */
    void XpelmorMessageHandler (juce::uint64 deviceID, juce::String& ip, int port,
                                juce::MemoryBlock& frame, unsigned int length) override;

    //==============================================================================
    int XgetConnectionCount() const;
    bool XisBackingOff (juce::uint64 deviceID, juce::String& ip, int port) const;
    bool XisRunning() const;

    /** The 32-bit key of an address: "id:ip:port" hashed as h = h * 31 + code point. */
    static int XconnectionKey (juce::uint64 deviceID, const juce::String& ip, int port);

protected:
    /** Opens one connection to a device (the connect waits up to its
        time-out; the pool's lock is not held meanwhile, so other callers and
        the tick go on while it waits). */
    virtual XTCPPelmorClientConnection* xmakeConnection (juce::uint64 deviceID, const juce::String& ip, int port,
                                                         const unsigned char* keepAlive, juce::uint32 keepAliveSize,
                                                         bool async);

private:
    /** One look of xgetConnection; lost tells that the connection it looked
        at, or the one another caller made meanwhile, was closed or gone by
        the time it was to be handed out. */
    XTCPPelmorClientConnection* xtakeConnection (juce::uint64 deviceID, juce::String& ip, int port,
                                                 bool idleClosable, bool create, bool& created, bool& lost);

    void xreap (XTCPPelmorClientConnection* connection);   // under lock

    /** Takes a dead connection that callers still hold out of the pool; the
        last one to return it reaps it. Under lock. */
    void xdetach (XTCPPelmorClientConnection* connection);
    static bool xisUnheld (XTCPPelmorClientConnection& connection);

    /** Marks a connection this caller holds inactive, gives up the hold and
        reaps it when nobody else holds it. */
    void xretire (XTCPPelmorClientConnection* connection);

    /** Gives up one hold; the last hold of a retired or detached connection
        reaps it. */
    void xletGo (XTCPPelmorClientConnection* connection, bool retired);

    /** A held connection for a request: a pooled one the device closed while
        it lay idle (a restart, a reset) is retired and one fresh connect is
        tried in its place. nullptr when none. */
    XTCPPelmorClientConnection* xgetLiveConnection (juce::uint64 deviceID, juce::String& ip, int port);

    /** Waits ms; true, at once or on waking, when the pool stops or the
        calling thread is asked to end. */
    bool xpauseUnlessStopping (int ms);

    XTCPRemotePortCheck portCheck { "XTCPPelmorClient" };
    mutable juce::CriticalSection lock;

    /** Also held, exclusively, to change connections (under lock), and
        shared by XcheckTCPConnectionExists alone: every control connection
        asks that when its keep-alive is answered, the answers of a site come
        at the same moment, and queued on lock they cost more than the rest
        of the keep-alive. */
    mutable std::shared_mutex connectionsAccess;
    juce::HashMap<int, XTCPPelmorClientConnection*> connections { 101 };
    juce::HashMap<int, int> backOff { 101 };
    juce::Array<XTCPPelmorClientConnection*> detached;     // under lock: held, dead, out of the pool
    int idleTimeout = 2000;
    std::atomic<bool> running { false };   ///< changed under lock
    bool asynchronous = false;
    const unsigned char* keepAliveFrame = nullptr;
    juce::uint32 keepAliveLength = 0;
    juce::CriticalSection listenersLock;
    juce::Array<XPelmorProtocolListener*> listeners;   // under listenersLock
    juce::WaitableEvent stopSignal { true };

    JUCE_DECLARE_NON_COPYABLE (XTCPPelmorClient)
};
