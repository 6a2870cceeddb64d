/*
 * Connects in the constructor on the caller's thread, then reads on its own thread while sends run
 * on the threads of the callers. One lock, connectionLock, covers reading, sending and closing, so
 * the socket is never replaced or freed in the middle of an operation. The active flag says
 * whether the connection can be used, and stop ends the reading loop; closing sets both. Received
 * chunks go to a copy of the client list, and only while the shared gate is open.
 */
#include "XTCPControllerClientConnection.h"
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XSocketIO.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>
#include <base/utilities/XUtility.h>

namespace
{
    // A turn of the loop holds connectionLock for the read and leaves it free during the pause,
    // which is when senders get in. With one chunk a turn, 50 ms of pause allow about 20 turns, or
    // some 20 KB, a second.
    constexpr int C_readWaitMs = 10;
    constexpr int C_turnPauseMs = 50;
    constexpr unsigned int TcpControllerClientConnectionC_dumpLimit = 100;
}

//==============================================================================
XTCPControllerClientConnection::XTCPControllerClientConnection (const juce::String& remoteIP, int remotePort,
                                                                const XTCPClientLimits& l, std::shared_ptr<XCallGate> g)
    : juce::Thread ("TCP_Controller_"), ip (remoteIP), port (remotePort),
      socket (std::make_unique<juce::StreamingSocket>()), gate (std::move (g)), limits (l)
{
    const juce::ScopedLock sl (connectionLock);

    if (! socket->connect (ip, port, limits.connectTimeoutMs))
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPControllerClientConnection->XTCPClientConnection: Cannot form connection to remote host "
                                       + ip + ":" + juce::String (port));
        socket.reset();
    }

    // After a failed connect active is false and stop is true, so the owner refuses to lend it and
    // run() would leave without logging an error.
    active = socket != nullptr && socket->isConnected();
    stop = ! active;
}

XTCPControllerClientConnection::~XTCPControllerClientConnection()
{
    // Owners hand the connection over stopped; this only guards the reading
    // loop against a connection deleted while it runs.
    stop = true;
    // Must come before connectionLock is taken: the reading thread needs that lock to finish its
    // turn, and would otherwise hang until the limit ran out.
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);

    const juce::ScopedLock sl (connectionLock);

    if (socket != nullptr)
        socket->close();

    socket.reset();
}

bool XTCPControllerClientConnection::XisConnected() const
{
    // Can wait for a read slice or for a send in progress on another thread.
    const juce::ScopedLock sl (connectionLock);
    return socket != nullptr && socket->isConnected();
}

void XTCPControllerClientConnection::XaddClient (XGenericProtocolListener* client)
{
    const juce::ScopedLock sl (clientLock);

    if (client != nullptr)
        clients.addIfNotAlreadyThere (client);
}

void XTCPControllerClientConnection::XremoveClient (XGenericProtocolListener* client)
{
    const juce::ScopedLock sl (clientLock);
    clients.removeFirstMatchingValue (client);
}

void XTCPControllerClientConnection::XcloseConnection()
{
    // XsendMessage calls this through its callback with the lock already held, which works because
    // juce::CriticalSection is re-entrant. A second close finds no socket and changes nothing.
    const juce::ScopedLock sl (connectionLock);
    stop = true;
    active = false;

    if (socket != nullptr)
        socket->close();

    socket.reset();
}

bool XTCPControllerClientConnection::XsendMessage (void* data, unsigned int length)
{
    // Held for the whole message, so two callers cannot mix their bytes; reading pauses meanwhile.
    const juce::ScopedLock sl (connectionLock);

    if (! active)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPControllerClientConnection->XsendMessage: Connective already inactive. Waiting for cleanup");
        return false;
    }

    // Reset before the outcome is known, so a failed attempt counts as traffic too.
    idleTime = 0;

    return XSocketIO::XsendWithRetries (socket,
                                        { "XTCPControllerClientConnection", ip, port, limits.connectTimeoutMs, limits.writeWaitMs,
                                          [this] { XcloseConnection(); },
                                          [] (const void* bytes, unsigned int size)
                                          {
                                              // A message of 250 bytes is logged as its first 100,
                                              // one of 80 bytes in full.
                                              if (size > TcpControllerClientConnectionC_dumpLimit)
                                                  XUtility::XdumpBuffer ("Error Sending Generic TCP Message first 100 bytes:", bytes, (int) TcpControllerClientConnectionC_dumpLimit);
                                              else
                                                  XUtility::XdumpBuffer ("Error Sending Generic TCP Message:", bytes, (int) size);
                                          } },
                                        data, length);
}

//==============================================================================
void XTCPControllerClientConnection::run()
{
    XThreadName::XnameCurrentThread();
    {
        const juce::ScopedLock sl (connectionLock);

        if (socket == nullptr)
        {
            // Closed before the thread first ran (a tick found it idle, its
            // owner let it go, or the connect failed and said so): nothing
            // to read, and no fault.
            if (! stop)
                XLogger::Xlog (XLOG_ERROR, "XTCPControllerClientConnection->run: Not able to run background processing Thread on TCP port " + juce::String (port));
            return;
        }
    }

    // Two ways to end: the thread's exit flag comes from an owner that is stopping, stop from a
    // closed connection.
    while (! threadShouldExit() && ! stop)
    {
        // A connection marked inactive but not closed stays in the loop without reading, until one
        // of the two flags is set.
        if (active)
        {
            // The reading holds no use of the connection: a tick that finds it
            // idle closes it while the thread waits, and the reaper ends the
            // thread after any delivery in progress.
            int n = 0;

            try
            {
                const juce::ScopedLock sl (connectionLock);

                // Checked again under the lock, because a tick may have closed the connection
                // since the loop condition was tested.
                if (! stop && socket != nullptr)
                    n = XSocketIO::XreadAvailable (*socket, buffer, C_bufferSize, C_readWaitMs);
            }
            catch (...)
            {
                // An exception counts as nothing read: no delivery, and the loop goes on after its
                // pause.
                n = 0;
                XLogger::Xlog (XLOG_ERROR, "XTCPControllerClientConnection::xreadNextIPFramingMessage: Exception detected! Skipping message...");
            }

            if (n == XSocketIO::XREAD_CLOSED)
            {
                // A dead peer ends the connection; the next tick removes it.
                XLogger::Xlog (XLOG_DEBUG, "XTCPControllerClientConnection->run: Connection closed by " + ip + ":" + juce::String (port));
                // Sets stop, so the pause below is skipped and the loop ends.
                XcloseConnection();
            }
            else if (n > 0)
            {
                try
                {
                    idleTime = 0;

                    if (XLogger::C_networkCapture)
                        XLogger::XnetworkCapture (ip, port, XCAPTURE_RECEIVE, buffer, (unsigned int) n);

                    juce::Array<XGenericProtocolListener*> receivers;

                    {
                        const juce::ScopedLock cl (clientLock);
                        // Copied so that clientLock is free during delivery and XremoveClient need
                        // not wait for a slow handler.
                        receivers = clients;
                    }

                    // The pass lives until the end of this block and so spans all the handler
                    // calls, not just the check.
                    XCallGate::XPass pass (*gate);

                    if (pass.XisOpen())
                    {
                        // Handlers take the address by non-const reference; the copy keeps the
                        // const member out of their reach.
                        juce::String remote (ip);

                        for (int i = receivers.size(); --i >= 0;)
                            receivers.getUnchecked (i)->XgenericMessageHandler (X_TRANSPORT_TCP, remote, port, buffer, (unsigned int) n);
                    }
                }
                catch (...)
                {
                    XLogger::Xlog (XLOG_ERROR, "XTCPControllerClientConnection->run: Exception detected! Skipping message...");
                }
            }
        }

        if (! stop)
            wait (C_turnPauseMs);
    }
}
