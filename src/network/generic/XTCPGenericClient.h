#pragma once

#include "XTCPGenericClientConnection.h"

#include <network/tcp/XTCPRemotePortCheck.h>

#include <map>
#include <set>

//==============================================================================
/**
    The TCP transport of the devices that generic protocols drive: a pool of
    connections, one per device address, each with a reader thread that cuts
    the incoming stream by the protocol's frame type and passes every message
    to this client's listeners (the generic DSP service), the last added
    first, with transport X_TRANSPORT_TCP, on the reader thread.

    Addresses are keyed by their whole text "IP:port", in the pool and in the
    back-off table, so two devices never share an entry.

    Housekeeping (the network tick, once a second on the message thread)
    closes the unused connections of protocols that do not keep them once
    idle for more than the idle time-out, removes dead connections, and counts
    down the back-off of addresses whose connection attempt failed (30 ticks,
    during which requests for them get no connection and try none; fewer for
    an address with periodic messages, so that the next of them tries again).
    A failed attempt is told to the listeners (XgenericDeviceUnreachableHandler).

    @code
    XTCPGenericClient client;
    client.idleTimeout = 500;
    client.XaddListener (&service);
    client.XstartClient();
    client.XsendMessage ("10.0.0.7", 5000, protocol, ! protocol->tcpKeep, bytes, length);
    ...
    client.XstopClient();
    @endcode

    Locks: the client's lock guards the pool, the back-off table and the
    running flag; it is taken before a connection's use lock or socket lock,
    never the other way. A connection attempt is made without the client's
    lock. Any thread, except XtimerCallback (message thread).
*/
class XTCPGenericClient : public XGenericProtocolListener,
                          public XNetworkTimerListener
{
public:
    XTCPGenericClient() = default;
    ~XTCPGenericClient() override;

    /** Registers with the network timer and starts serving. */
    void XstartClient();

    /** Refuses new requests, stops every reader (waiting whole pauses until
        no connection is in use), then deletes every connection. */
    void XstopClient();

    //==============================================================================
    /** The connection to ip:port for protocol, holding one use of it (give it
        back with XgiveBackConnection); its close-when-idle flag becomes
        closeWhenIdle and its reader runs. A pooled connection of another
        protocol is refused (logged); one no longer connected gives none, or,
        when create is set, leaves the pool for a fresh one. Without a pooled
        connection and unless the address backs off, one is made when create
        is set (created is then true, whatever the outcome).
        Null when not running. */
    XTCPGenericClientConnection* xgetConnection (const juce::String& ip, int port, const XGenericProtocolDescription* protocol,
                                                 bool closeWhenIdle, bool create, bool& created);

    /** Gives back one use of connection. */
    void XgiveBackConnection (XTCPGenericClientConnection* connection);

    /** Marks the pooled connection of ip:port not connected and drops one
        use, so that the next request gets a fresh connection once
        housekeeping has removed this one. */
    void XreleaseConnection (const juce::String& ip, int port, const XGenericProtocolDescription* protocol);

    /** Marks every connection not connected (clear-all of the service). */
    void XinactivateAllConnections();

    //==============================================================================
    /** One message on the address's connection, made when missing; false,
        logged, without a connection or when the send failed. */
    bool XsendMessage (const juce::String& ip, int port, const XGenericProtocolDescription* protocol, bool closeWhenIdle,
                       const void* bytes, unsigned int length);

    /** The protocol's start-up messages, sent in order (sleeping each gap
        above 0 after a message that is not the last) only when this call
        made the connection; true without sending when it existed. A failed
        send makes the answer false; the rest are still sent. */
    bool XsendStartupMessage (const juce::String& ip, int port, const XGenericProtocolDescription* protocol, bool closeWhenIdle,
                              const juce::Array<const unsigned char*>& messages, const juce::Array<int>& lengths,
                              const juce::Array<int>& gaps);

    /** The password a device at ip:port whose protocol greets each
        connection (AUTH_TYPE) is answered with; empty forgets it. A changed
        password retires the address's pooled connection, so that the next
        request greets a fresh one. Kept in memory only, never logged. Any
        thread. */
    void XsetPassword (const juce::String& ip, int port, const juce::String& password);

    /** How long a fresh connection waits for the greeting of such a device. */
    static constexpr int C_greetingBudgetMs = 3000;

    //==============================================================================
    void XaddListener (XGenericProtocolListener* listener);
    void XremoveListener (XGenericProtocolListener* listener);

    /** Passes a received message to every listener, the last added first.
        Reader thread. */
    void XgenericMessageHandler (KavrelControlTransportType transport, juce::String& ip, int port,
                                 void* data, unsigned int length) override;

    /** A device refused the password: logged and passed to every listener
        once, until the device answers again or its password changes.
        Reading or sending thread. */
    void XgenericPasswordRefusedHandler (juce::String& ip, int port, bool passwordGiven) override;

    /** Housekeeping; message thread. */
    void XtimerCallback() override;

    /** The milliseconds between the periodic messages the owner sends to
        ip:port (the shortest of those given is kept), 0 to forget them. An address whose connection attempt failed
        is then held off only until before the next of them, which tries it
        again: a device restarting answers it rather than up to 30 seconds
        later. Any thread. */
    void XsetPollPeriod (const juce::String& ip, int port, int milliseconds);

    /** Forgets every address's poll period. Any thread. */
    void XclearPollPeriods();

    /** Ticks ip:port is held off after an attempt that took attemptMs. */
    int XgetBackOffTicks (const juce::String& ip, int port, int attemptMs) const;

    //==============================================================================
    int XgetConnectionCount() const;
    bool XisBackingOff (const juce::String& ip, int port) const;

    /** Milliseconds an unused connection of a protocol that does not keep it
        may idle; -1 drops every unused connection at the next tick. */
    int idleTimeout = 2000;
    XTCPClientLimits limits;
    int threadStopLimitMs = 120000;

private:
    static juce::String xkey (const juce::String& ip, int port)    { return ip + ":" + juce::String (port); }
    XTCPGenericClientConnection* xlend (XTCPGenericClientConnection* connection, bool closeWhenIdle);

    /** The pooled connection of key, lent when it serves protocol; under the lock. */
    XTCPGenericClientConnection* xlendPooled (const juce::String& key, const XGenericProtocolDescription* protocol, bool closeWhenIdle);
    void xretire (XTCPGenericClientConnection* connection);

    /** Takes a pooled connection out of the pool, not connected: returned
        when nobody uses it (retire it outside the lock), else kept among the
        retiring until the tick finds it unused. Under the lock. */
    XTCPGenericClientConnection* xdetach (std::map<juce::String, XTCPGenericClientConnection*>::iterator pooled);

    /** The password key's greetings are answered with; empty when none is set. */
    juce::String xpassword (const juce::String& key) const;

    XTCPRemotePortCheck portCheck { "XTCPGenericClient" };
    mutable juce::CriticalSection lock;
    std::map<juce::String, XTCPGenericClientConnection*> pool;
    juce::Array<XTCPGenericClientConnection*> retiring;     ///< out of the pool, still in use
    std::map<juce::String, int> backOff;
    std::map<juce::String, juce::String> passwords;
    juce::CriticalSection refusedLock;          ///< after the lock, never before; taken under a connection's socket lock
    std::set<juce::String> refused;             ///< guarded by refusedLock: addresses whose refusal was told, until they answer
    bool running = false;
    std::map<juce::String, int> pollPeriods;   ///< milliseconds, per address with periodic messages
    std::shared_ptr<XCallGate> gate { XCallGate::Xcreate() };

    juce::Array<XGenericProtocolListener*> xlisteners() const;

    mutable juce::CriticalSection listenerLock;
    juce::Array<XGenericProtocolListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (XTCPGenericClient)
};
