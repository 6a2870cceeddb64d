#pragma once

#include <network/native/XUDPSocket.h>

#include <atomic>
#include <map>

//==============================================================================
/** Receives every datagram of a local port; the UDP servers implement it. */
class XUDPPortReceiver
{
public:
    virtual ~XUDPPortReceiver() = default;

    /** One datagram, whole (at most 65535 bytes), with its sender. Called on the
        port's thread; must return at once (queue the datagram, nothing more).
        True when nothing waits on how soon it was read (a heartbeat): a port
        that gathers may then pause before it reads the next one. */
    virtual bool XdatagramArrived (const void* data, int size, const juce::String& senderIP, int senderPort) = 0;
};

//==============================================================================
/**
    One local UDP port of this process: one socket bound to it on every local
    address, shared by every server and client that uses the port. Its thread
    ("UDP Port Thread :" and the port) reads each datagram once and hands it to
    every receiver of the port.

    Made and counted by XUDPPortTable. A port a client opened for port
    number 0 is a socket of its own on a port the system picks, without thread
    or receivers.
*/
class XUDPPort : private juce::Thread
{
public:
    /** The bound port number. */
    int XgetPort() const noexcept  { return port; }

    /** Waits until the socket takes data: 1, 0 after timeoutMs, -1 on error. */
    int XwaitUntilWritable (int timeoutMs) const  { return socket.XwaitUntilReady (false, timeoutMs); }

    /** Sends one datagram from this port; see XUDPSocket::Xsend. A send ends
        the reader's gathering pause and keeps it from the next ones for
        C_gatherQuietAfterSendMs, so that what answers it is read at once. */
    int Xsend (const void* data, int size, const juce::String& ip, int destinationPort,
               const XUDPSocket::XInterface* localInterface = nullptr);

    /** Lets the reader gather datagrams nobody waits on: after it has read
        fewer than C_gatherBurst datagrams, every one of them unhurried for its
        receivers, it pauses up to ms before it looks again. Hundreds of
        devices' heartbeats then cost the port a wake-up per pause instead of
        one per heartbeat. 0 (the default) reads each datagram as it comes. */
    void XsetGatherWindow (int ms) noexcept  { gatherMs = juce::jmax (0, ms); }

    /** A read of this many datagrams or more is a burst: the reader then reads on
        without pausing, so that the socket's buffer never fills during a pause. */
    static constexpr int C_gatherBurst = 64;

    /** How long after a send the reader does not pause. */
    static constexpr int C_gatherQuietAfterSendMs = 3000;

    ~XUDPPort() override;

private:
    friend class XUDPPortTable;

    explicit XUDPPort (int portNumber);
    void run() override;

    /** True when the reader may pause after a read of count datagrams. */
    bool xmayGather (int count, bool allUnhurried) const noexcept;

    XUDPSocket socket;
    int port;
    int users = 0;                               ///< guarded by the table's lock
    juce::CriticalSection receiverLock;          ///< held while receivers are called
    juce::Array<XUDPPortReceiver*> receivers;
    std::atomic<int> gatherMs { 0 };
    std::atomic<juce::uint32> lastSendMs;   ///< Time::getMillisecondCounter of the last send (made as if long before)

    JUCE_DECLARE_NON_COPYABLE (XUDPPort)
};

//==============================================================================
/**
    The process's UDP ports: one socket per local port, whoever uses it.

    On Linux a port that several sockets share hands each unicast datagram to
    one of them only, so a client that sent from a server's port would take
    the replies meant for the server. Here the server and the clients of a port
    share its one socket instead, and the port's reader gives every datagram to
    each server of the port. A second server on a port is allowed and logged
    as a WARNING: both get every datagram.

    Any thread.
*/
class XUDPPortTable
{
public:
    static XUDPPortTable& XgetInstance();

    /** Opens port for one more user: binds it when it is not open yet, and
        adds receiver (may be null) to its receivers. Port 0 binds a port the
        system picks: for a receiver (a server) it is opened with its reader
        and filed under the chosen number like any other port; for a client
        (no receiver) it is a socket of its own without thread. Null when the
        port cannot be bound. */
    XUDPPort* XopenPort (int port, XUDPPortReceiver* receiver);

    /** Gives back one use of port and removes receiver (may be null) from it;
        once receiver is out no call reaches it any more. The last use closes
        the socket at once and hands the port's thread to the thread reaper. */
    void XclosePort (XUDPPort* port, XUDPPortReceiver* receiver);

    /** True while port is open in this process. */
    bool XisPortOpen (int port) const;

private:
    XUDPPortTable() = default;

    juce::CriticalSection lock;
    std::map<int, XUDPPort*> ports;

    JUCE_DECLARE_NON_COPYABLE (XUDPPortTable)
};
