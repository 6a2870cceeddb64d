#pragma once

#include <network/core/XNetworkListeners.h>
#include <network/core/XResourceBudget.h>

#include <atomic>
#include <memory>

//==============================================================================
/**
    The thread ("TCP Processor Thread") that serves one connection accepted by
    an XTCPServer. Subclasses supply the reading loop of their protocol; each
    message goes to the listeners (the server), and the reply they produce goes
    back on the same connection.

    Made by the server's accept loop, stopped by the idle check, the server's
    stop or a lost peer, and deleted by the thread reaper or the server's stop.
*/
class XTCPProcessor : public juce::Thread
{
public:
    /** Takes ownership of the accepted socket, whose port is the server's
        listening port; listener (the server) may be null. */
    XTCPProcessor (juce::StreamingSocket* socket, XServerProcessListener* listener);

    /** Waits for sends of other threads in progress, then closes the socket. */
    ~XTCPProcessor() override;

    /** The idle rule, under the processor lock: a stopped processor is done; a
        busy one is not; otherwise elapsed is added to the idle time, and past
        idleLimit the processor is stopped. True when the server should remove it. */
    bool XcheckAndCloseIdleProcessor (int idleLimit, int elapsed);

    /** Asks the reading loop to end and wakes it. */
    void XstopProcessor();

    /** Writes every byte to the connection, waiting up to waitMs for each part;
        false when the socket is gone or a wait or write failed. Any thread. */
    bool XwriteToConnection (const void* data, unsigned int length, int waitMs);

    int XgetConnectionID() const noexcept      { return connectionID.load(); }
    void XsetConnectionID (int id) noexcept    { connectionID = id; }
    int XgetPort() const noexcept              { return port; }
    bool XisStopped() const noexcept           { return stopped.load(); }

    /** True once the processor has stopped for good (a processor whose thread
        has not begun yet has not ended). */
    bool XhasEnded() const;
    juce::String XgetPeerAddress() const       { return peer; }

    /** What a full server weighs when it gives a place away (XTCPServer's
        newcomerTakesPlace), in milliseconds up to now. Any thread. */
    struct XActivity
    {
        juce::uint32 quietMs = 0;   ///< since its last message ended (0 while one is handled), or since it was made when none came
        juce::uint32 heldMs = 0;    ///< since it was made
        bool spoke = false;         ///< it handed on a message at least once
    };

    XActivity XgetActivity() const;

    /** Starts the thread: the processor runs (and counts its idle time) from
        now on, unless it was told to stop before. */
    void XstartProcessor();

protected:
    /** Marks a received message as being handled; false once stopped. */
    bool xbeginMessage();

    /** The message has been handled: not busy, idle from now. */
    void xendMessage();

    /** Closes the socket after its peer has gone. */
    void xcloseSocket();

    /** One read of what the socket holds into buffer, waiting up to waitMs
        (XSocketIO::XreadAvailable): the count read; XREAD_CLOSED with the
        socket closed when the peer has gone; XREAD_NOTHING after a further
        pause of waitMs when nothing came. Processor thread. */
    int xreadOrPause (void* buffer, int maxBytes, int waitMs);

    std::unique_ptr<juce::StreamingSocket> socket;
    const int port;
    const juce::String peer;
    std::atomic<int> connectionID { -1 };
    std::atomic<bool> stopped { true };
    bool began = false;            ///< the thread has been started; guarded by the processor lock
    bool stopRequested = false;    ///< guarded by the processor lock
    bool busy = false;
    int idleTime = 0;
    const juce::uint32 madeAtMs;        ///< juce::Time::getMillisecondCounter
    juce::uint32 lastMessageAtMs = 0;   ///< guarded by the processor lock, as is spoke
    bool spoke = false;
    juce::CriticalSection processorLock;
    juce::Array<XServerProcessListener*> listeners;

private:
    friend class XTCPServer;

    juce::CriticalSection writeLock;      ///< writes of the reply and of other threads; closing
    std::atomic<int> senders { 0 };       ///< other threads writing now

    /** What the server's admission gave the connection to hold while it is
        served; given back when the processor goes, or handed to the
        connection that takes its place. Under the server's lock. */
    XResourceBudget::XHold resourceHold;

    JUCE_DECLARE_NON_COPYABLE (XTCPProcessor)
};

//==============================================================================
/**
    The processor of controller connections: every chunk that one read returns
    (at most 1024 bytes) is one message; a reply of at most 1024 bytes is
    written back.
*/
class XTCPControllerProcessor : public XTCPProcessor
{
public:
    using XTCPProcessor::XTCPProcessor;
    ~XTCPControllerProcessor() override;

    static constexpr int C_blockSize = 1024;

    /** Milliseconds: the read wait and the pause after an empty read; the
        wait for the socket to take the reply. */
    int readSliceMs = 20;
    int writeWaitMs = 3000;

private:
    void run() override;
};
