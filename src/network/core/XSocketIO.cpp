#include "XSocketIO.h"

#include <base/core/XLogger.h>

bool XSocketIO::XsendWithRetries (std::unique_ptr<juce::StreamingSocket>& socket, const XRetriedSend& send,
                                  const void* data, unsigned int length)
{
    const auto prefix = juce::String (send.className) + "->XsendMessage: ";
    const auto remote = send.ip + ":" + juce::String (send.port);
    juce::MemoryBlock replaced;

    // A new connection may want other bytes than the one they were made for.
    auto connectAnew = [&]
    {
        if (! socket->connect (send.ip, send.port, send.connectTimeoutMs))
        {
            XLogger::Xlog (XLOG_ERROR, prefix + "Cannot form connection to remote host " + remote + ". Abort message sent");
            send.closeConnection();
            return false;
        }

        if (send.connectedAnew == nullptr)
            return true;

        if (data != replaced.getData())
            replaced.replaceAll (data, length);

        if (! send.connectedAnew (replaced))
        {
            send.closeConnection();
            return false;
        }

        data = replaced.getData();
        length = (unsigned int) replaced.getSize();
        return true;
    };

    // A peer that closed the connection while it lay idle (a device that
    // restarted) would take the first write and answer nothing: the socket
    // is connected anew before it.
    if (socket != nullptr && XpeerHasClosed (*socket))
    {
        socket->close();

        if (! connectAnew())
            return false;
    }

    for (int left = 2; left >= 0; --left)
    {
        int last = 0;
        bool sent = false;
        bool threw = false;

        try
        {
            sent = length == 0 || (socket != nullptr && XwriteAll (*socket, data, (int) length, send.writeWaitMs, last));
        }
        catch (...)
        {
            threw = true;
        }

        if (sent)
        {
            if (XLogger::C_networkCapture)
                XLogger::XnetworkCapture (send.ip, send.port, left == 2 ? XCAPTURE_SEND : XCAPTURE_RESEND,
                                          static_cast<const unsigned char*> (data), length);

            return true;
        }

        if (send.reportFailure)
            send.reportFailure (data, length);

        XLogger::Xlog (XLOG_ERROR, prefix + (threw ? "Exception writing TCP message to " : "Error writing TCP message to ")
                                       + remote + " : error =" + juce::String (last) + ". Retry " + juce::String (left) + "...");

        // A failed write means the peer has gone; the socket is connected
        // anew for the next attempt.
        if (socket != nullptr && last < 0)
            socket->close();

        if (socket != nullptr && ! socket->isConnected())
            connectAnew();
    }

    send.closeConnection();
    XLogger::Xlog (XLOG_ERROR, prefix + "All retry failed writing TCP message to " + remote + ". Inactivating the connection.");
    return false;
}
