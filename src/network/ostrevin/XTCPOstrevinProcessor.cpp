#include "XTCPOstrevinProcessor.h"
#include "XOstrevinMessage.h"

#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XSocketIO.h>

#include <base/core/XLogger.h>

namespace
{
    constexpr juce::uint32 extendedHeader = 25;   // bytes that hold L32

    /** One step of a block's shrink countdown, after a processed frame. */
    void countDown (int& countdown, juce::MemoryBlock& block, size_t keep)
    {
        if (countdown <= 0 || --countdown > 0)
            return;

        if (block.getSize() > XTCPOstrevinProcessor::C_shrunkBlockSize)
            block.setSize (juce::jmax (XTCPOstrevinProcessor::C_shrunkBlockSize, keep));
    }
}

XTCPOstrevinProcessor::~XTCPOstrevinProcessor()
{
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);
}

void XTCPOstrevinProcessor::run()
{
    if (socket == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPOstrevinProcessor->run: Cannot Start TCP Server Thread. Socket is null");
        return;
    }

    XLogger::Xlog (XLOG_DEBUG, "XTCPOstrevinProcessor->run: Start TCP Server Thread");

    juce::MemoryBlock received (C_initialBlockSize), reply (C_initialBlockSize);
    size_t held = 0;
    int receiveCountdown = 0, replyCountdown = 0;

    while (! threadShouldExit() && ! stopped && socket != nullptr && socket->isConnected())
    {
        auto* bytes = static_cast<juce::uint8*> (received.getData());
        size_t needed = 1;
        juce::uint32 length = 0;
        bool framed = false;

        if (held > 0)
        {
            if (bytes[0] != XOstrevinMessage::C_startByte)
            {
                XLogger::Xlog (XLOG_DEBUG, "XTCPOstrevinProcessor->run: Discarding " + juce::String ((juce::int64) held)
                                               + " bytes that start no frame");
                held = 0;
                continue;
            }

            if (held < 3)
            {
                needed = 3;
            }
            else
            {
                length = XOstrevinBytes::XreadUint16 (bytes + 1);

                if (length != XOstrevinMessage::C_extendedMarker)
                    framed = true;
                else if (held < extendedHeader)
                    needed = extendedHeader;
                else
                {
                    length = XOstrevinBytes::XreadUint32 (bytes + 21);
                    framed = true;
                }
            }
        }

        if (framed)
        {
            if (length > C_maxFrameSize)
            {
                XLogger::Xlog (XLOG_ERROR, "XTCPOstrevinProcessor->run: Frame length " + juce::String (length)
                                               + " beyond the largest frame taken. Connection closed");
                xcloseSocket();
                break;
            }

            if (length < 18)
            {
                XLogger::Xlog (XLOG_DEBUG, "XTCPOstrevinProcessor->run: Frame length " + juce::String (length)
                                               + " shorter than a header. Discarding " + juce::String ((juce::int64) held) + " bytes");
                held = 0;
                continue;
            }

            needed = (size_t) length + 2;
        }

        if (needed > received.getSize())
        {
            received.setSize (needed);
            bytes = static_cast<juce::uint8*> (received.getData());
            receiveCountdown = C_shrinkAfterFrames;
        }

        if (held < needed)
        {
            const int n = XSocketIO::XreadAvailable (*socket, bytes + held, (int) (received.getSize() - held), readSliceMs);

            if (n == XSocketIO::XREAD_CLOSED)
            {
                xcloseSocket();
                break;
            }

            if (n == XSocketIO::XREAD_NOTHING)
            {
                wait (readSliceMs);
                continue;
            }

            held += (size_t) n;

            {
                const juce::ScopedLock pl (processorLock);
                idleTime = 0;
            }

            continue;
        }

        // A whole frame is held: needed is its size.
        if (bytes[needed - 1] != XOstrevinMessage::C_endByte)
        {
            XLogger::Xlog (XLOG_DEBUG, "XTCPOstrevinProcessor->run: Invalid End Byte. Discarding " + juce::String ((juce::int64) held) + " bytes");
            held = 0;
            continue;
        }

        if (! xbeginMessage())
            break;

        const auto replySizeBefore = reply.getSize();
        auto replyLength = (unsigned int) replySizeBefore;
        unsigned char status = 0;

        try
        {
            for (int i = listeners.size(); --i >= 0;)
                listeners.getUnchecked (i)->XincomingTCPMessageHandler (connectionID.load(), received, length,
                                                                         reply, &replyLength, &status);
        }
        catch (...)
        {
            XLogger::Xlog (XLOG_ERROR, "XTCPOstrevinProcessor->run: Exception in Message Processing");
        }

        xendMessage();

        if (reply.getSize() != replySizeBefore)
            replyCountdown = C_shrinkAfterFrames;

        if (replyLength == 0 || replyLength > reply.getSize())
        {
            XLogger::Xlog (XLOG_DEBUG, "XTCPOstrevinProcessor->run: No reply message generated!");
        }
        else if (XwriteToConnection (reply.getData(), replyLength, writeWaitMs))
        {
            if (XLogger::C_networkCapture)
                XLogger::XnetworkCapture (peer, port, XCAPTURE_SEND, static_cast<unsigned char*> (reply.getData()), replyLength);
        }
        else
        {
            XLogger::Xlog (XLOG_DEBUG, "XTCPOstrevinProcessor->run: Error writing response back! ignore");
        }

        held -= needed;

        if (held > 0)
        {
            std::memmove (received.getData(), static_cast<juce::uint8*> (received.getData()) + needed, held);
            XLogger::Xlog (XLOG_DEBUG, "XTCPOstrevinProcessor->run: Still has data in buffer size " + juce::String ((juce::int64) held));
        }

        countDown (receiveCountdown, received, held);
        countDown (replyCountdown, reply, 0);
    }

    stopped = true;
    XLogger::Xlog (XLOG_DEBUG, "XTCPOstrevinProcessor->run: Stopped TCP Server Thread");
}
