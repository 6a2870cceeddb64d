#pragma once

#include "XPelmorFrameAssembler.h"
#include "XPelmorProtocolListener.h"

#include <network/native/XSocketReadWait.h>

#include <atomic>
#include <memory>

//==============================================================================
/** Limits and pauses of the Pelmor client pools, in milliseconds unless
    named otherwise; the defaults are the application's. */
struct XPelmorClientLimits
{
    int connectTimeoutMs = 3000;        ///< each connect and reconnect
    int writeWaitMs = 3000;             ///< wait for the socket to take data
    int replyTimeoutMs = 55000;         ///< silence before a request's reply is given up
    int keepAliveReplyTimeoutMs = 3000; ///< the same for a keep-alive's reply
    int keepAliveIntervalMs = 5000;     ///< between two keep-alives of a connection
    int sliceMs = 20;                   ///< one wait for data
    int backOffTicks = 30;              ///< ticks a refusing device is left alone
    int busyPauseMs = 5000;             ///< before a request refused as busy is repeated
    int busyTries = 12;                 ///< repeats of a request refused as busy
    int strayAnswerWindowMs = 100;      ///< after a send without reply, how long a late answer is waited for
    int stopPauseMs = 1000;             ///< between the stop's checks for connections in use
    juce::uint32 maximumFrameSize = XPelmorFrameAssembler::C_defaultMaximumFrameSize;
};

class XTCPPelmorClient;

//==============================================================================
/**
    One persistent TCP connection of an XTCPPelmorClient pool to one device
    ("TCP_Pelmor_" and the port). Its thread sends the keep-alive every five
    seconds and, in an asynchronous pool, reads every frame the device sends
    and hands it to the pool. Callers send and exchange on their own threads;
    the socket lock keeps one exchange, read or keep-alive at a time.

    Made, lent and reaped by its pool; stopped and deleted by the thread reaper
    or the pool's stop.
*/
class XTCPPelmorClientConnection : public juce::Thread,
                                   private juce::Thread::Listener
{
public:
    ~XTCPPelmorClientConnection() override;

    /** Sends the frame, with up to three attempts and a reconnect after a lost
        connection; after the third failure the connection closes. */
    bool XsendMessage (const void* frame, unsigned int length);

    /** Sends the frame and reads the frame that answers it (frames that do
        not answer it are dropped), waiting while the device stays silent for
        less than waitMs. The reply's length, or -1 (then the connection
        closes). Not on an asynchronous connection. */
    int XsendMessageAndGetReply (const void* frame, unsigned int length, juce::MemoryBlock& reply,
                                 unsigned int& replyLength, int waitMs);

    /** Reads the next complete frame into frame; its length, or -1 when none
        came before timeoutMs of silence (a started frame stays for the next
        call) or the connection closed. A timeoutMs of 0 reads once what has
        arrived, without waiting; a negative one takes only a frame already
        read. Under the socket lock. */
    int xreadNextMessage (juce::MemoryBlock& frame, unsigned int& length, int timeoutMs);

    /** Marks the connection closed and inactive and closes its socket. */
    void XcloseConnection();

    /** True when a wait on this connection should give up at once: its pool
        is stopping (which asks the connection's thread to end) or the thread
        doing the exchange has been asked to end (a worker being stopped at
        shut-down, or one whose device's proxy is dropped). Any thread. */
    bool XshouldAbandonWaits() const;

    bool XisActive() const noexcept             { return active.load(); }
    bool XisClosed() const noexcept             { return closed.load(); }
    juce::uint64 XgetDeviceID() const noexcept  { return deviceID; }
    const juce::String& XgetIP() const noexcept { return ip; }
    int XgetPort() const noexcept               { return port; }

    /** When the keep-alive after one sent at now is due: the next point of
        the interval's grid of the millisecond counter, which every connection
        shares. */
    static juce::uint32 XnextKeepAliveTime (juce::uint32 now, int intervalMs) noexcept;

    /** True when the keep-alive due at nextKeepAlive is due at now, across the
        millisecond counter's wrap. */
    static bool XkeepAliveIsDue (juce::uint32 now, juce::uint32 nextKeepAlive) noexcept;

    /** The receive buffer's size now, in bytes. */
    size_t XgetReceiveBufferCapacity() const;

private:
    friend class XTCPPelmorClient;

    XTCPPelmorClientConnection (juce::uint64 deviceID, const juce::String& ip, int port,
                                const unsigned char* keepAlive, juce::uint32 keepAliveLength,
                                bool asynchronous, const XPelmorClientLimits& limits);

    void run() override;
    void exitSignalSent() override;

    /** Lies idle until there is work: the next keep-alive, the device's data
        on an asynchronous connection, or a stop. False when the wait ran out
        with no data for an asynchronous connection to read. Without the
        socket lock. */
    bool xwaitForWork (juce::uint32 nextKeepAlive);

    /** True when the socket became ready within the wait; false on silence,
        a lost peer (which closes the connection) or a stop. Under the socket lock. */
    bool xreadSome (int waitMs, bool& lostPeer);

    /** Drops frames that arrived before a request: late answers to commands
        sent without reading their reply. Under the socket lock. */
    void xdropStaleAnswers();

    /** Drops stale answers and tells whether the device still holds the
        connection open; false when it closed it while the connection lay idle,
        or when the caller was asked to end while another caller's exchange
        held the socket. */
    bool xpeerStillThere();

    void xraiseUsage();
    void xlowerUsage();
    void xdeliver (juce::MemoryBlock& frame, unsigned int length);

    const juce::uint64 deviceID;
    juce::String ip;
    const int port;
    std::unique_ptr<juce::StreamingSocket> socket;   // under socketLock
    XPelmorFrameAssembler assembler;                 // under socketLock
    std::atomic<int> idleTime { 0 };
    int usageCount = 0;                              // under countLock
    std::atomic<bool> active { false };
    std::atomic<bool> idleClosable { true };
    std::atomic<bool> closed { true };
    juce::CriticalSection socketLock, countLock, listenerLock;
    const bool asynchronous;
    const unsigned char* keepAliveFrame;
    const juce::uint32 keepAliveLength;
    juce::Array<XPelmorProtocolListener*> listeners; // under listenerLock
    juce::uint32 strayAnswerUntil = 0;               // under socketLock; Time::getMillisecondCounter
    const XPelmorClientLimits limits;
    XSocketReadWait idleWait;

    JUCE_DECLARE_NON_COPYABLE (XTCPPelmorClientConnection)
};
