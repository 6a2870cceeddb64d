#pragma once

#include <network/native/XSocketWait.h>

#include <functional>
#include <memory>

//==============================================================================
/**
    The reads and writes every TCP connection of the transport makes on a
    juce::StreamingSocket: each wait is bounded, so the thread that waits sees
    its stop request soon, and a socket that reports data but reads none has
    lost its peer.
*/
namespace XSocketIO
{
    /** What XreadAvailable found. */
    enum : int
    {
        XREAD_NOTHING = 0,   ///< no data within the wait
        XREAD_CLOSED  = -1   ///< the peer has gone, or the socket is not connected
    };

    /** Waits up to waitMs for data and reads what is there, at most maxBytes,
        without blocking: the count read, XREAD_NOTHING or XREAD_CLOSED. */
    inline int XreadAvailable (juce::StreamingSocket& socket, void* buffer, int maxBytes, int waitMs)
    {
        if (! socket.isConnected())
            return XREAD_CLOSED;

        const int ready = socket.waitUntilReady (true, waitMs);

        if (ready < 0)
            return XREAD_CLOSED;

        if (ready == 0 || maxBytes <= 0)
            return XREAD_NOTHING;

        const int n = socket.read (buffer, maxBytes, false);
        return n > 0 ? n : XREAD_CLOSED;
    }

    /** Writes every byte, waiting up to waitMs for the socket to take each
        part. last receives the result of the latest write (0 before any).
        False on a time-out, a failed write or a socket that is not connected. */
    inline bool XwriteAll (juce::StreamingSocket& socket, const void* data, int length, int waitMs, int& last)
    {
        last = 0;
        int sent = 0;

        // The write is tried first and waits only when the socket takes
        // nothing: an idle connection's frame always fits, and a wait before
        // it cost every keep-alive of every connection two calls more.
        while (sent < length)
        {
            const int n = XsendWithoutWaiting (socket, static_cast<const char*> (data) + sent, length - sent);

            if (n < 0)
            {
                last = -1;
                return false;
            }

            if (n == 0)
            {
                if (XwaitUntilWritable (socket, waitMs) != 1)
                    return false;

                continue;
            }

            last = n;
            sent += n;
        }

        return true;
    }

    /** What a retried send needs of the client connection it serves. */
    struct XRetriedSend
    {
        const char* className;      ///< the log lines' prefix, e.g. "XTCPClientConnection"
        const juce::String& ip;
        int port;
        int connectTimeoutMs;
        int writeWaitMs;
        std::function<void()> closeConnection;                          ///< closes it; the socket becomes null
        std::function<void (const void*, unsigned int)> reportFailure;   ///< after each failed attempt; may be empty

        /** After the socket was connected anew, before anything goes on it:
            may put into bytes what is to be sent on the new connection
            instead (a device that greets each connection wants its new
            greeting answered); false gives the send up, failed. May be empty:
            the same bytes go. */
        std::function<bool (juce::MemoryBlock& bytes)> connectedAnew;
    };

    /** The send of the pooled TCP client connections: every byte, in up to
        three attempts; after a failed one the socket is connected anew when
        it has dropped (the connection is closed when that fails, so the
        attempts left fail at once), and connectedAnew may replace the bytes. The bytes go to the network capture as
        "Send" or "Re-S". Logs each failure under the connection's class name;
        after the third, closes the connection. The caller holds its socket's
        lock throughout. */
    bool XsendWithRetries (std::unique_ptr<juce::StreamingSocket>& socket, const XRetriedSend& send,
                           const void* data, unsigned int length);
}
