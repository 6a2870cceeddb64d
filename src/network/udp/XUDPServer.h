#pragma once

#include <base/core/XLogger.h>
#include <network/core/XCallGate.h>
#include <network/core/XNetworkListeners.h>
#include "XUDPPortTable.h"

#include <deque>
#include <memory>

class XUDPServer;

//==============================================================================
/**
    One thread of a UDP server's pool ("UDP Processor Thread"): delivers the
    datagram it was given to its server, then sleeps until it is given the
    next one or told to end. Made and retired by its server; stopped and deleted by the
    thread reaper.
*/
class XUDPProcessor : public juce::Thread
{
public:
    ~XUDPProcessor() override;

private:
    friend class XUDPServer;

    XUDPProcessor (XServerProcessListener* server, std::shared_ptr<XCallGate> gate,
                   std::shared_ptr<juce::WaitableEvent> freed, int waitSliceMs);
    void run() override;

    /** Under the processor lock: takes the datagram and wakes the thread. */
    void xassign (XNetworkProtocol protocol, const unsigned char* data, unsigned int size,
                  const juce::String& senderIP, int senderPort);

    bool alive = true;
    std::atomic<bool> stopRequested { false };
    bool busy = false;
    int idleTime = 0;
    XNetworkProtocol protocol = XNETWORK_PROTOCOL_OSTREVIN;
    unsigned int size = 0;
    juce::MemoryBlock buffer;
    juce::String senderIP;
    int senderPort = 0;
    juce::CriticalSection lock;
    juce::Array<XServerProcessListener*> listeners;

    std::shared_ptr<XCallGate> gate;
    std::shared_ptr<juce::WaitableEvent> freed;     ///< signalled each time a datagram is done
    const int waitSliceMs;
    unsigned char scratch = 0;

    JUCE_DECLARE_NON_COPYABLE (XUDPProcessor)
};

//==============================================================================
/**
    The base of every UDP listener: owns the use of one local port, runs the
    receive loop its subclass supplies ("UDP Server Thread :" and the port),
    and hands every accepted datagram to a pool of XUDPProcessor threads, which
    pass it on to the registered XServerListeners, the last registered first.
    A datagram the XDatagramTaker deals with at once goes to no processor.

    The port is shared through XUDPPortTable with the clients that send from
    it, and with any other server of the same port (each gets every datagram).
    The port's reader queues each datagram for this server; the receive loop
    takes them with xwaitForDatagram and xreadDatagram as it would read a
    socket.

    Owners: construct, check ok, add their listener, startThread(); at the end
    remove the listener, XstopServer(), stopThread (generously), delete.
    The listener list is changed only while the receive loop is not running.

    The pool grows while every processor is busy, up to processorLimit threads;
    beyond that the receive loop waits for a processor to come free (a burst,
    such as 200 devices answering one discovery, stays in the port's queue)
    and drops and counts a datagram only after busyWaitLimitMs. The pool
    keeps its processors, each asleep until its next datagram, so that the
    bursts of devices beating every second find the threads of the last burst
    instead of starting new ones; an owner that sets processorIdleLimit has
    the network tick retire a processor idle longer than that.

    A server whose listeners only queue what they are given (and may wait for
    room there) needs no pool: with processorLimit 0 the receive loop hands
    each datagram to the listeners itself, one after another in the order
    they came, and a datagram that comes while it waits stays in the port's
    queue.
*/
class XUDPServer : public juce::Thread,
                   public XServerProcessListener,
                   public XNetworkTimerListener
{
public:
    /** Binds port (shared with the other users of it in this process); ok
        tells whether it worked. Does not start the thread. */
    XUDPServer (int port, bool& ok);
    ~XUDPServer() override;

    //==============================================================================
    /** Appends listener unless already there. */
    void XaddServerListener (XServerListener* listener);

    /** Removes listener; waits for calls to it in progress, so that none
        reaches it once this returns. Not from inside its own handler while
        another processor may be calling it too. */
    void XremoveServerListener (XServerListener* listener);

    /** Sets the one taker offered every message before the processors get
        it (null: none). Once this returns, no call reaches the taker it
        replaced; a call in progress is waited for. After XstopServer the
        taker is offered nothing. */
    void XsetDatagramTaker (XDatagramTaker* taker);

    void XaddMessageFilter (XMessageFilterListener* filter)     { messageFilters.addIfNotAlreadyThere (filter); }
    void XremoveMessageFilter (XMessageFilterListener* filter)  { messageFilters.removeFirstMatchingValue (filter); }

    /** Sends one datagram (at most 2048 bytes) from this server's port. Any thread. */
    virtual bool XsendMessage (juce::String& ip, int port, void* data, unsigned int size);

    /** Hands the pool to the thread reaper and ends the receive loop within one
        wait slice. The port stays open until the server is deleted. */
    void XstopServer();

    //==============================================================================
    /** Retires idle processors (with a processorIdleLimit above 0). Message
        thread; skips a tick that would wait. */
    void XtimerCallback() override;

    /** Passes the datagram to every server listener, the last added first.
        Processor thread. */
    void XincomingUDPMessageHandler (juce::MemoryBlock& block, unsigned int size, unsigned char* flag) override;

    /** Logs the unexpected call. */
    void XincomingTCPMessageHandler (int, juce::MemoryBlock&, unsigned int, juce::MemoryBlock&,
                                     unsigned int*, unsigned char*) override;

    /** While a listener runs on a processor thread: the sender of the datagram
        it was given. False on any other thread. */
    static bool XgetDatagramSender (juce::String& ip, int& port);

    //==============================================================================
    int XgetPort() const noexcept               { return port; }

    /** The local port the socket is bound to (the system's choice for a
        server made for port 0); 0 without a socket. */
    int XgetBoundPort() const noexcept;
    bool XisStopped() const noexcept            { return stopped.load(); }
    int XgetProcessorCount() const;
    int XgetDroppedCount() const noexcept       { return droppedCount.load(); }

    /** Largest datagram XsendMessage takes. */
    static constexpr unsigned int C_maxMessageSize = 2048;

    /** Limits and pauses, in milliseconds; the owner may change them before
        startThread. */
    int processorLimit = 32;        ///< the pool's largest size; 0: no pool, the receive loop delivers (see above)
    int busyWaitLimitMs = 2000;     ///< longest wait for a free processor at the limit
    int processorIdleLimit = 0;     ///< a processor idle longer than this is retired; 0 or less: never
    int writeWaitMs = 3000;         ///< wait for the socket to take a datagram
    int receiveSliceMs = 20;        ///< the receive loop's wait for a processor, and a frame's parts' greatest gap
    int idleWaitMs = 1000;          ///< the receive loop's wait for a datagram; one, the stop or the end request cuts it
    int processorSliceMs = -1;      ///< a processor's wait (-1: until woken); a datagram or the end request cuts it
    int queueLimit = 1024;          ///< datagrams waiting for the receive loop

protected:
    //==============================================================================
    /** For the receive loops: 1 when a datagram waits, 0 after timeoutMs, -1
        without a port. */
    int xwaitForDatagram (int timeoutMs);

    /** Takes the next datagram: at most maxBytes of it (the rest is lost), or
        -1 when none waits or there is no port. */
    int xreadDatagram (void* buffer, int maxBytes, juce::String& senderIP, int& senderPort);

    bool xhasSocket() const noexcept  { return portHandle != nullptr; }

    /** Offers a message to the taker, with its sender visible to
        XgetDatagramSender meanwhile; true when the taker dealt with it.
        asked, when given, tells whether the taker was asked at all (there was
        one and the server was receiving). Receiving threads. */
    bool xofferToTaker (const unsigned char* data, unsigned int size, const juce::String& senderIP, int senderPort,
                        bool* asked = nullptr);

    /** Copies a datagram (size at least 1) into an idle or new processor and
        wakes it, unless the taker takes it first (a datagram the port's
        thread offered is not offered again); drops it when the pool is full.
        Receive thread. */
    void xassignProcessor (XNetworkProtocol protocol, unsigned char* data, unsigned int size);
    void xassignProcessor (XNetworkProtocol protocol, unsigned char* data, unsigned int size,
                           const juce::String& senderIP, int senderPort);

    /** Registers with the network timer and clears stopped; every receive loop
        starts with it. */
    void xbeginReceiving();

    /** Unregisters from the network timer; every receive loop ends with it. */
    void xendReceiving();

    /** The plain receive loop of a server named name (its log lines' prefix):
        refused, logged, without a socket; otherwise between xbeginReceiving
        and xendReceiving, every datagram read into data (capacity bytes) goes
        to handle (received, senderIP, senderPort), received as xreadDatagram
        gives it. An exception is logged and the next datagram read. Receive
        thread. */
    template <typename Handle>
    void xrunReceiveLoop (const char* name, unsigned char* data, int capacity, Handle&& handle)
    {
        if (! xhasSocket())
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (name) + "->run: Not able to run UDP Server Thread on port " + juce::String (port));
            return;
        }

        xbeginReceiving();

        while (! threadShouldExit() && ! stopped)
        {
            try
            {
                if (xwaitForDatagram (idleWaitMs) != 1 || stopped)
                    continue;

                juce::String senderIP;
                int senderPort = 0;
                const int received = xreadDatagram (data, capacity, senderIP, senderPort);
                handle (received, senderIP, senderPort);
            }
            catch (...)
            {
                XLogger::Xlog (XLOG_ERROR, juce::String (name) + "->run: Exception detected! Skipping message...");
            }
        }

        xendReceiving();
    }

    /** The common send, with the class prefix of its log lines. */
    bool xsend (const char* prefix, juce::String& ip, int port, void* data, unsigned int size);

    /** For a server whose receive loop joins frames from parts: true when a
        datagram is one whole message by itself, which the port's thread then
        offers the taker before queueing it for the receive loop, saving the
        receive loop's wake-up (null: every datagram is queued). Set in the
        constructor; a plain function, as the port's thread may call it while
        derived servers are being made or destroyed, and atomic, as the port
        is open (and may read a datagram) before the derived constructor runs. */
    std::atomic<bool (*) (const unsigned char* data, int size)> isWholeMessage { nullptr };

    /** For a server whose port gathers (xsetPortGatherWindow): true when a
        whole message (isWholeMessage; nothing else is asked) may wait a
        gathering pause, as a heartbeat may (null: none may). A plain function
        and atomic, as isWholeMessage. */
    std::atomic<bool (*) (const unsigned char* data, int size)> isUnhurried { nullptr };

    /** Lets this server's port gather unhurried datagrams for up to ms
        (XUDPPort::XsetGatherWindow); the port keeps it while it is open. */
    void xsetPortGatherWindow (int ms) noexcept  { if (portHandle != nullptr) portHandle->XsetGatherWindow (ms); }

    /** What the receive loop records of each message it reads (a capture),
        done for a message the port's thread gave the taker; null: nothing. */
    std::atomic<void (*) (int port, const unsigned char* data, unsigned int size)> recordMessage { nullptr };

    const int port;
    std::atomic<bool> stopped { true };
    bool filtering = false;
    juce::Array<XMessageFilterListener*> messageFilters;
    juce::Array<XServerListener*> listeners;
    juce::ReadWriteLock listenerLock;   ///< read while listeners are called

private:
    /** What the port hands its datagrams to: a member, so the port's thread
        never calls through this server's own virtual table, which the
        constructors and destructors of derived servers rewrite while the
        port is open. */
    struct XPortInlet : XUDPPortReceiver
    {
        explicit XPortInlet (XUDPServer& s) noexcept : server (s) {}

        bool XdatagramArrived (const void* data, int size, const juce::String& senderIP, int senderPort) override
        {
            return server.xqueueDatagram (data, size, senderIP, senderPort);
        }

        XUDPServer& server;
    };

    /** Queues one datagram of the port for the receive loop; true when it is
        unhurried (see isUnhurried). The port's thread. */
    bool xqueueDatagram (const void* data, int size, const juce::String& senderIP, int senderPort);

    struct XQueuedDatagram
    {
        juce::MemoryBlock bytes;
        juce::String senderIP;
        int senderPort = 0;
        bool offered = false;   ///< the port's thread offered it to the taker already
    };

    XPortInlet inlet { *this };
    XUDPPort* portHandle = nullptr;
    juce::CriticalSection lock;
    juce::Array<XUDPProcessor*> processors;
    std::shared_ptr<XCallGate> gate { XCallGate::Xcreate() };
    std::shared_ptr<juce::WaitableEvent> processorFreed { std::make_shared<juce::WaitableEvent>() };

    /** Held while the taker is called, and to change it or stop. */
    juce::CriticalSection takerLock;
    XDatagramTaker* taker = nullptr;

    juce::CriticalSection queueLock;
    std::deque<XQueuedDatagram> queue;
    juce::WaitableEvent datagramWaiting;
    std::atomic<int> droppedCount { 0 };
    bool lastReadOffered = false;   ///< receive thread: the datagram read last was offered already
    juce::MemoryBlock delivery;     ///< receive thread: what it delivers without a pool

    /** Ends the receive loop's wait when the thread is asked to end. A member,
        for the same reason as the inlet. */
    struct XEndWake : juce::Thread::Listener
    {
        explicit XEndWake (juce::WaitableEvent& e) noexcept : event (e) {}
        void exitSignalSent() override  { event.signal(); }
        juce::WaitableEvent& event;
    };

    XEndWake endWake { datagramWaiting };

    JUCE_DECLARE_NON_COPYABLE (XUDPServer)
};
