#pragma once

#include <network/core/XCallGate.h>
#include <network/core/XNetworkListeners.h>
#include "XTCPClient.h"

//==============================================================================
/**
    One pooled connection of a controller or Lua TCP client. Its thread
    ("TCP_Controller_") keeps reading the socket and hands every chunk that one
    read returns (at most 1024 bytes) to its clients, the last added first;
    sends run on the callers' threads. Message boundaries of the remote end are
    not restored: two messages that arrive together are one chunk.

    Made and lent by its client; retired connections go to the thread reaper.
*/
class XTCPControllerClientConnection : public juce::Thread
{
public:
    /** Connects to ip:port (up to the connect time-out) on the calling
        thread; the thread is not started. gate guards the calls into the
        clients: once the owning client closes it, nothing reaches them. */
    XTCPControllerClientConnection (const juce::String& ip, int port, const XTCPClientLimits& limits,
                                    std::shared_ptr<XCallGate> gate);
    ~XTCPControllerClientConnection() override;

    /** Sends every byte, as XTCPClientConnection::XsendMessage does. */
    bool XsendMessage (void* data, unsigned int length);

    /** Stops the reading and closes the socket. */
    void XcloseConnection();

    bool XisActive() const noexcept     { return active.load(); }
    bool XisConnected() const;

    void XaddClient (XGenericProtocolListener* client);
    void XremoveClient (XGenericProtocolListener* client);

    /** The size of the receive buffer: the largest chunk. */
    static constexpr int C_bufferSize = 1024;

private:
    friend class XTCPControllerClientBase;
    friend struct XTCPConnectionPool;

    void run() override;

    unsigned char buffer[C_bufferSize];
    const juce::String ip;
    const int port;
    std::unique_ptr<juce::StreamingSocket> socket;
    std::atomic<int> idleTime { 0 };   ///< since the last send or received chunk
    int useCount = 0;                  ///< guarded by useCountLock
    std::atomic<bool> active { false };
    bool closeWhenIdle = true;         ///< guarded by the client's lock
    juce::CriticalSection connectionLock, useCountLock;
    std::atomic<bool> stop { false };

    juce::CriticalSection clientLock;
    juce::Array<XGenericProtocolListener*> clients;
    std::shared_ptr<XCallGate> gate;
    const XTCPClientLimits limits;

    JUCE_DECLARE_NON_COPYABLE (XTCPControllerClientConnection)
};
