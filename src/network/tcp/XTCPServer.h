#pragma once

#include "XTCPProcessor.h"

#include <base/core/XOncePerSecondLog.h>
#include <base/parameters/XUniqueID.h>
#include <network/core/XResourceBudget.h>

#include <functional>
#include <map>

//==============================================================================
/**
    Listens on one TCP port on every local IPv4 address and runs one processor
    thread per accepted connection. The server's thread ("TCP Server Thread :"
    and the port) accepts; each processor hands its messages to the server,
    which passes them to its XServerListeners, the last added first, and
    writes back the reply they produce. The network tick closes processors
    idle for longer than processorIdleLimit (at the eleventh tick with the
    default) and removes those whose peer has gone.

    Owners: construct, check ok, add their listener, set the idle limit,
    startThread(); at the end XstopServer(), stopThread, delete.
*/
class XTCPServer : public juce::Thread,
                   public XServerProcessListener,
                   public XNetworkTimerListener
{
public:
    /** Listens on port, with up to three attempts listenRetryPauseMs apart; ok
        tells whether listening succeeded. Does not start the thread. */
    XTCPServer (int port, XNetworkProtocol protocol, bool& ok, int listenRetryPauseMs = 1000);
    ~XTCPServer() override;

    void XaddServerListener (XServerListener* listener);
    void XremoveServerListener (XServerListener* listener);

    /** Closes idle processors and removes stopped ones. Message thread; waits
        for a connection being set up (its admission and announcement), so
        that every connection listed has started and every tick counts. */
    void XtimerCallback() override;

    /** Passes the message to every server listener, the last added first.
        Processor thread. */
    void XincomingTCPMessageHandler (int connectionId, juce::MemoryBlock& message, unsigned int length,
                                     juce::MemoryBlock& reply, unsigned int* replyLength, unsigned char* status) override;

    /** Logs the unexpected call. */
    void XincomingUDPMessageHandler (juce::MemoryBlock&, unsigned int, unsigned char*) override;

    /** Writes bytes to the connection with that ID, for replies made outside
        XtcpMessageHandler; false when there is no such connection or the write
        failed. Any thread. */
    bool XsendMessageToConnection (int connectionId, void* data, unsigned int length);

    /** Writes bytes to every connection whose socket is connected, in list
        order; a failed write gives up that connection only. Without a
        listening socket it logs and writes nothing. Any thread. */
    void XsendMessageToAllConnections (void* data, unsigned int length);

    /** Stops every processor, tells the server listeners of its removal (the
        last added first; the Lua listeners of XTCPLuaServer are not told),
        deletes it and ends the accept loop. Not on a processor thread of this
        server. */
    void XstopServer();

    /** Asks the accept loop and every processor to end without waiting for
        any: an owner that stops many servers tells each first, so that their
        stops overlap, then stops each as usual. Any thread. */
    void XbeginStop();

    int XgetPort() const noexcept             { return port; }
    XNetworkProtocol XgetProtocol() const noexcept { return protocol; }
    bool XisStopped() const noexcept          { return stopped.load(); }
    int XgetProcessorCount() const;

    /** A silent connection is closed after this many milliseconds; 0 or less
        never closes one. Any time: the control-logic TCP input block changes
        it on a running server. */
    std::atomic<int> processorIdleLimit { 10000 };

    /** When above 0, a silent connection is closed after this many
        milliseconds at the latest, whatever processorIdleLimit says (0 or
        less included). Any time. */
    std::atomic<int> processorIdleCeiling { 0 };

    /** When above 0, the most connections served at once: one accepted
        beyond it is closed at once and logged (one line a second at most),
        or with newcomerTakesPlace may take the place of another. Any time. */
    std::atomic<int> processorLimit { 0 };

    /** When above 0, the most connections served at once for one peer
        address: its next is closed at once and logged, as beyond
        processorLimit. Any time. */
    std::atomic<int> processorLimitPerAddress { 0 };

    /** When set, a connection that processorLimit (or admitConnection) would
        refuse is served in the place of another, which is closed (and
        logged, one line a second at most). Only a place of an address that
        holds more places than the newcomer's own is given away, and of
        those:
        - a quiet one (no message for C_recentMessageMs; one that sent none
          counts from its coming) before any other;
        - then one of the address holding the most places;
        - then one of the address that connected most often lately (in
          the last one or two windows of C_arrivalWindowMs);
        - then the one quiet longest.
        So a newcomer of an address that holds fewer places than another
        always gets one at once; a client that holds its connection and
        sends a message every few seconds keeps its place while any other is
        quiet, and against peers that keep connecting and closing, whether
        they send as they come or not; and peers that hold a place each
        cannot take each other's. Any time. */
    std::atomic<bool> newcomerTakesPlace { false };

    /** A connection that handed on a message (or came) within this many
        milliseconds is not quiet, for newcomerTakesPlace. */
    static constexpr int C_recentMessageMs = 5000;

    /** When set, what each accepted connection holds while it is served,
        taken before its processor is made: an empty hold refuses the
        connection, unless with newcomerTakesPlace it can take the place, and
        the hold, of another as beyond processorLimit. Set before
        startThread; the accepting thread calls it. */
    std::function<XResourceBudget::XHold()> admitConnection;

    /** Milliseconds: the accept loop's wait; the wait for a socket to take
        data; the limit of each processor's stop in XstopServer. */
    int acceptSliceMs = 20;
    int writeWaitMs = 3000;
    int processorStopLimitMs = 120000;

protected:
    /** Makes, lists and announces the processor of an accepted socket (not
        started); null, with the socket deleted, when this system has no
        processor for the protocol. */
    virtual XTCPProcessor* xcreateProcessor (juce::StreamingSocket* socket);

    /** Takes processor out of the server, tells the server listeners and
        hands it to the thread reaper. */
    virtual void xremoveProcessor (XTCPProcessor* processor);

    juce::Array<XServerListener*> xgetListeners() const;

    const int port;
    const XNetworkProtocol protocol;
    mutable juce::CriticalSection lock;

private:
    void run() override;

    /** Whether a new connection from the peer address may be served: an
        empty text, with the hold it is to keep in hold, after stopping the
        connection whose place it takes if it must; otherwise why not. The
        accepting thread. */
    juce::String xadmit (const juce::String& address, XResourceBudget::XHold& hold);

    /** The live processor whose place a newcomer takes whose address holds
        ofAddress places (see newcomerTakesPlace); null when no address holds
        more. Under the lock. */
    XTCPProcessor* xchooseDisplaced (int ofAddress) const;

    /** How often a peer address connected lately: in the window of
        C_arrivalWindowMs that its last connection opened and the one before,
        or only the last when that has passed. Under the lock. */
    int xarrivalsOf (const juce::String& address, juce::uint32 nowMs) const;

    /** Counts a connection of address, for xarrivalsOf, remembering at most
        C_rememberedAddresses addresses. Under the lock. */
    void xnoteArrival (const juce::String& address);

    static constexpr int C_arrivalWindowMs = 10000;
    static constexpr size_t C_rememberedAddresses = 1024;

    /** The idle time-out the tick applies now; 0 or less: none. */
    int xeffectiveIdleLimit() const;

    std::unique_ptr<juce::StreamingSocket> listener;
    juce::Array<XTCPProcessor*> processors;
    juce::Array<XServerListener*> listeners;
    std::atomic<bool> stopped { true };
    juce::CriticalSection acceptLock;   ///< held while an accepted connection gets its processor
    XOncePerSecondLog refusals, displacements;

    struct XArrivals
    {
        juce::uint32 windowStartMs = 0;   ///< juce::Time::getMillisecondCounter
        int current = 0, previous = 0;
    };

    std::map<juce::String, XArrivals> arrivals;   ///< with newcomerTakesPlace; guarded by the lock

    JUCE_DECLARE_NON_COPYABLE (XTCPServer)
};

//==============================================================================
/**
    The TCP server of a Lua driver: numbers its connections itself (from 1)
    and tells its XLuaNetworkListeners of connections and messages; replies go
    out only through XsendMessageToConnection.

    It is open to whoever can reach the port, so it serves at most
    C_connectionLimit connections at once, C_connectionsPerAddress of them for
    one peer address, and closes a silent one after C_idleCeilingMs at the
    latest, even when the script asked for no idle time-out. When it is full,
    a new connection takes the place of another of an address that holds
    more places than its own (newcomerTakesPlace): a quiet one first, of the
    address holding the most. Peers that hold the server, at whatever rate
    they send and from however many addresses, never keep out a client of
    an address that holds less than they do, and a client that keeps its
    connection and sends a command every few seconds keeps its place against
    peers that keep connecting and closing.
*/
class XTCPLuaServer : public XTCPServer
{
public:
    static constexpr int C_connectionLimit = 32;
    static constexpr int C_connectionsPerAddress = C_connectionLimit / 4;
    static constexpr int C_idleCeilingMs = 600000;

    XTCPLuaServer (int port, bool& ok, int listenRetryPauseMs = 1000);
    ~XTCPLuaServer() override;

    void XsetServerID (int id) noexcept  { serverID = id; }
    int XgetServerID() const noexcept    { return serverID; }

    void XaddLuaListener (XLuaNetworkListener* listener);
    void XremoveLuaListener (XLuaNetworkListener* listener);

    /** Calls XtcpLuaMessageHandler of every Lua listener; no reply. */
    void XincomingTCPMessageHandler (int connectionId, juce::MemoryBlock& message, unsigned int length,
                                     juce::MemoryBlock& reply, unsigned int* replyLength, unsigned char* status) override;

protected:
    XTCPProcessor* xcreateProcessor (juce::StreamingSocket* socket) override;
    void xremoveProcessor (XTCPProcessor* processor) override;

private:
    juce::Array<XLuaNetworkListener*> xgetLuaListeners() const;

    int serverID = 0;
    XUnique32BitID connectionIDs { 1 };   ///< guarded by the server lock
    juce::Array<XLuaNetworkListener*> luaListeners;
};
