#pragma once

#include <network/native/XSocketWait.h>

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

        while (sent < length)
        {
            if (XwaitUntilWritable (socket, waitMs) != 1)
                return false;

            last = socket.write (static_cast<const char*> (data) + sent, length - sent);

            if (last < 0)
                return false;

            sent += last;
        }

        return true;
    }
}
