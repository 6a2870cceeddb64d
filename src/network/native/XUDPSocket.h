#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

//==============================================================================
/**
    An IPv4 datagram socket of the operating system, with broadcast permission
    and without any port-sharing option: a port it binds belongs to it alone,
    so every datagram for that port arrives here.

    Sends pick their interface per datagram (IP_PKTINFO), so one socket serves
    every interface. Xclose may run while another thread waits on or uses the
    socket: it returns with the port released, and the other calls then fail.

    Any thread.
*/
class XUDPSocket
{
public:
    XUDPSocket();
    ~XUDPSocket();

    /** False when the system gave no socket, or after Xclose. */
    bool XisOpen() const noexcept  { return handle.load() >= 0; }

    /** Binds to port (0: one the system picks) on every local address. */
    bool Xbind (int port);

    /** The bound port, or -1. */
    int XgetBoundPort() const;

    /** Releases the port at once: it returns once no other thread's wait
        still holds the socket, so the port can be bound again right away. */
    void Xclose();

    /** 1 when ready, 0 after timeoutMs, -1 when closed or on an error. */
    int XwaitUntilReady (bool forReading, int timeoutMs) const;

    /** Takes the next datagram without waiting: its length (the rest of a
        datagram longer than maxBytes is lost), or -1 when none is there, the
        socket is closed or the read failed. */
    int Xreceive (void* buffer, int maxBytes, juce::String& senderIP, int& senderPort);

    /** Sends one datagram to ip:port without waiting; interfaceIndex above 0
        sends it out of that interface with interfaceAddress as its source.
        The bytes written, or -1. */
    int Xsend (const void* data, int size, const juce::String& ip, int port,
               int interfaceIndex = 0, juce::uint32 interfaceAddress = 0);

    //==============================================================================
    /** A local interface address (dotted IPv4) and the index of its interface. */
    struct XInterface
    {
        int index = 0;
        juce::uint32 address = 0;   ///< network byte order
    };

    /** Finds the interface that holds address; false when no interface of
        this computer has it. */
    static bool XfindInterface (const juce::String& address, XInterface& result);

private:
    std::atomic<int> handle { -1 };
    mutable std::atomic<int> waits { 0 };     ///< threads inside XwaitUntilReady
    juce::CriticalSection ioLock;

    JUCE_DECLARE_NON_COPYABLE (XUDPSocket)
};
