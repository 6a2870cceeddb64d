#pragma once

#include "XGenericFrameBuffer.h"

#include <network/core/XCallGate.h>
#include <network/core/XNetworkListeners.h>
#include <network/tcp/XTCPClient.h>

#include <atomic>
#include <memory>

class XGenericProtocolDescription;

//==============================================================================
/**
    One pooled connection of the generic TCP client to a device of another
    maker. Its reader thread ("TCP_Generic_" and the port) cuts the incoming
    byte stream into messages by the protocol's frame type (1 start and stop
    bytes, 2 stop bytes, 4 one read per message; any other type delivers
    nothing) and hands each message to its listeners, the client, on the
    reader thread. Sends run on the callers' threads.

    A message left incomplete is dropped when no byte arrives for the
    quiet-time budget of the read (C_quietBudgetMs for the reader), and so is
    a full buffer without a message.

    Locks: the socket lock guards the socket and the receive buffer (a framed
    read, a send or a request-and-reply exchange holds it throughout); the use
    lock guards the count of active uses, which keeps the client's
    housekeeping from closing a connection in use. Made and lent by
    XTCPGenericClient; retired connections go to the thread reaper.
*/
class XTCPGenericClientConnection : public juce::Thread
{
public:
    ~XTCPGenericClientConnection() override;

    //==============================================================================
    /** Sends every byte, in up to three attempts (reconnecting between them
        when the socket has dropped); false, logged, when all failed, which
        closes the connection. For a protocol that greets each connection
        (AUTH_TYPE), a socket connected anew is greeted again before the
        bytes go, and they carry the prefix its greeting asks for. Any
        thread. */
    bool XsendMessage (const void* bytes, unsigned int length);

    /** One command of the protocol: as XsendMessage, and for a protocol
        that greets each connection (AUTH_TYPE) the device's answer is then
        read (within C_answerBudgetMs) and handed to the listeners, or a
        refusal of the password told to the listeners and the connection
        closed (false). Any thread. */
    bool XsendCommand (const void* bytes, unsigned int length);

    /** For a protocol that greets each connection (AUTH_TYPE): reads the
        greeting within budgetMs, before the reader runs and before anything
        is sent, and from then on prefixes every command with what the
        greeting asks for; the password is kept for the greetings of the
        sockets connected anew. No greeting in time is logged; without a
        password the commands go without a prefix (the device's refusal is
        reported). The password itself is never logged. Caller's thread,
        before the connection is lent. */
    void XgreetDevice (const juce::String& password, int budgetMs);

    /** Closes the socket and ends the reader at its next check. */
    void XcloseConnection();

    //==============================================================================
    /** The framed reads: repeat read steps (each waits up to 10 ms for data)
        until a message stands in the buffer, and copy it to destination (room
        for XGenericFrameBuffer::C_size bytes). -1, the buffer emptied, once
        budgetMs pass without a byte, or when the connection closes or its
        thread or the caller's is asked to stop. Callers hold XgetSocketLock(). */
    int xreadNextStartStopFramingMessage (unsigned char* destination, int budgetMs);
    int xreadNextStopFramingMessage (unsigned char* destination, int budgetMs);
    int xreadNextIPFramingMessage (unsigned char* destination, int budgetMs);

    /** The framed read of the protocol's frame type; -1 at once for a type
        without framing. Callers hold XgetSocketLock(). */
    int xreadNextFramedMessage (unsigned char* destination, int budgetMs);

    juce::CriticalSection& XgetSocketLock() noexcept        { return socketLock; }

    //==============================================================================
    bool XisConnected() const noexcept                      { return connected.load(); }
    const juce::String& XgetIP() const noexcept             { return ip; }
    int XgetPort() const noexcept                           { return port; }
    const XGenericProtocolDescription* XgetProtocol() const noexcept  { return protocol; }
    int XgetActiveUses() const;
    int XgetIdleTime() const noexcept                       { return idleTime.load(); }

    /** The reader's quiet-time budget and its pause between passes. */
    static constexpr int C_quietBudgetMs = 10;
    static constexpr int C_readWaitMs = 10;
    static constexpr int C_passPauseMs = 50;
    static constexpr int C_answerBudgetMs = 2000;

private:
    friend class XTCPGenericClient;

    /** Connects to ip:port within the limits' connect time-out, on the
        calling thread; the thread is not started. */
    XTCPGenericClientConnection (const juce::String& ip, int port, const XGenericProtocolDescription* protocol,
                                 const XTCPClientLimits& limits, std::shared_ptr<XCallGate> gate);

    void run() override;

    /** One read step: false when the connection has gone. */
    bool xreadStep (int& quietMs);

    template <typename Take>
    int xreadFramed (Take&& take, unsigned char* destination, int budgetMs);

    void xaddUse (int delta);

    /** True when the protocol greets each connection (AUTH_TYPE). */
    bool xgreets() const noexcept;

    /** Reads the greeting of the socket as it stands and sets the command
        prefix it asks for (none for an open device, no greeting or no
        password). Under the socket lock. */
    void xgreet();

    /** True, told to the listeners, when message is the device's refusal of
        the password. */
    bool xisPasswordRefusal (const unsigned char* message, int length);

    /** Calls call (listener, remote IP text) for each listener, the last
        added first, while the call gate is open. */
    template <typename Call>
    void xtellListeners (Call&& call);

    /** Hands a received message to the listeners, holding one use. */
    void xdeliver (const unsigned char* bytes, int length);

    const juce::String ip;
    const int port;
    const XGenericProtocolDescription* protocol;
    const XTCPClientLimits limits;
    std::unique_ptr<juce::StreamingSocket> socket;
    std::atomic<int> idleTime { 0 };
    int activeUses = 0;                         ///< guarded by useLock
    std::atomic<bool> connected { false };
    bool closeWhenIdle = true;                  ///< guarded by the client's lock
    std::atomic<bool> closing { false };
    XGenericFrameBuffer receiveBuffer;          ///< guarded by socketLock
    juce::MemoryBlock commandPrefix;            ///< guarded by socketLock; sent before every command
    juce::String password;                      ///< what greetings are answered with; set before the reader runs
    int greetingBudgetMs = 0;                   ///< guarded by socketLock
    unsigned char message[XGenericFrameBuffer::C_size] {};
    juce::CriticalSection socketLock, useLock;

    juce::CriticalSection listenerLock;
    juce::Array<XGenericProtocolListener*> listeners;
    std::shared_ptr<XCallGate> gate;

    JUCE_DECLARE_NON_COPYABLE (XTCPGenericClientConnection)
};
