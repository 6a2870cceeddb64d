#pragma once

#include "XTCPProcessor.h"

#include <base/parameters/XUniqueID.h>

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

    /** Closes idle processors and removes stopped ones. Message thread; skips
        a tick that would wait. */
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
        beyond it is closed at once and logged, unless a silent one gives up
        its place (processorSilentGrace). Any time. */
    std::atomic<int> processorLimit { 0 };

    /** When above 0, the most connections served at once for one peer
        address, beyond which its next is treated as beyond processorLimit;
        the silent one to give up its place is then one of its own. Any time. */
    std::atomic<int> processorLimitPerAddress { 0 };

    /** When above 0, a connection whose peer has made no progress for this
        many milliseconds of idle checks (which count only while an idle
        time-out or ceiling is set) gives up its place to one that would
        otherwise be refused, the longest quiet first. Progress is messages
        of processorProgressBytes together, counted from the last progress
        or from the connect. Any time. */
    std::atomic<int> processorSilentGrace { 0 };

    /** The bytes that count as progress; 1: any message. For connections
        accepted from then on. */
    std::atomic<int> processorProgressBytes { 1 };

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
        empty text, after stopping a silent connection to make room if it
        must; otherwise why not. */
    juce::String xadmit (const juce::String& address);

    /** The idle time-out the tick applies now; 0 or less: none. */
    int xeffectiveIdleLimit() const;

    std::unique_ptr<juce::StreamingSocket> listener;
    juce::Array<XTCPProcessor*> processors;
    juce::Array<XServerListener*> listeners;
    std::atomic<bool> stopped { true };
    juce::CriticalSection acceptLock;   ///< held while an accepted connection gets its processor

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
    latest, even when the script asked for no idle time-out. A peer that has
    sent nothing for C_silentGraceMs (since its last message, or since it
    connected) gives up its place to a new one that would be refused, and so
    does one that has sent fewer than C_progressBytes in that time: every
    byte is a message to the script, so a peer that sends a byte every few
    seconds would otherwise hold its place for ever, and 32 of them the
    whole server. A real client's command line is longer than that, and a
    client that sends less while others wait makes no progress either.
*/
class XTCPLuaServer : public XTCPServer
{
public:
    static constexpr int C_connectionLimit = 32;
    static constexpr int C_connectionsPerAddress = C_connectionLimit / 4;
    static constexpr int C_idleCeilingMs = 600000;
    static constexpr int C_silentGraceMs = 5000;
    static constexpr int C_progressBytes = 16;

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
