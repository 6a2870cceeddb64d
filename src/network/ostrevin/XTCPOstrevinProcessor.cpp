#include "XTCPOstrevinProcessor.h"
#include "XOstrevinMessage.h"

#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XSocketIO.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>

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

XTCPOstrevinProcessor::XStreamStep XTCPOstrevinProcessor::XnextStep (const juce::uint8* bytes, size_t held,
                                                                     size_t& needed, juce::uint32& length) noexcept
{
    needed = 1;
    length = 0;

    if (held == 0)
        return XStreamStep::needMore;

    if (bytes[0] != XOstrevinMessage::C_startByte)
        return XStreamStep::noStart;

    if (held < 3)
    {
        needed = 3;
        return XStreamStep::needMore;
    }

    length = XOstrevinBytes::XreadUint16 (bytes + 1);

    if (length == XOstrevinMessage::C_extendedMarker)
    {
        if (held < extendedHeader)
        {
            needed = extendedHeader;
            return XStreamStep::needMore;
        }

        length = XOstrevinBytes::XreadUint32 (bytes + 21);
    }

    if (length > C_maxFrameSize)
        return XStreamStep::tooLarge;

    if (length < 18)
        return XStreamStep::tooShort;

    needed = (size_t) length + 2;

    if (held < needed)
        return XStreamStep::needMore;

    return bytes[needed - 1] == XOstrevinMessage::C_endByte ? XStreamStep::frame : XStreamStep::badEnd;
}

XTCPOstrevinProcessor::~XTCPOstrevinProcessor()
{
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);
}

void XTCPOstrevinProcessor::run()
{
    XThreadName::XnameCurrentThread();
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
        const auto step = XnextStep (bytes, held, needed, length);

        if (step == XStreamStep::tooLarge)
        {
            XLogger::Xlog (XLOG_ERROR, "XTCPOstrevinProcessor->run: Frame length " + juce::String (length)
                                           + " beyond the largest frame taken. Connection closed");
            xcloseSocket();
            break;
        }

        if (step == XStreamStep::noStart || step == XStreamStep::tooShort || step == XStreamStep::badEnd)
        {
            const auto count = juce::String ((juce::int64) held);
            XLogger::Xlog (XLOG_DEBUG, step == XStreamStep::noStart
                                           ? "XTCPOstrevinProcessor->run: Discarding " + count + " bytes that start no frame"
                                       : step == XStreamStep::tooShort
                                           ? "XTCPOstrevinProcessor->run: Frame length " + juce::String (length)
                                                 + " shorter than a header. Discarding " + count + " bytes"
                                           : "XTCPOstrevinProcessor->run: Invalid End Byte. Discarding " + count + " bytes");
            held = 0;
            continue;
        }

        if (needed > received.getSize())
        {
            received.setSize (needed);
            bytes = static_cast<juce::uint8*> (received.getData());
            receiveCountdown = C_shrinkAfterFrames;
        }

        if (step == XStreamStep::needMore)
        {
            const int n = xreadOrPause (bytes + held, (int) (received.getSize() - held), readSliceMs);

            if (n == XSocketIO::XREAD_CLOSED)
                break;

            if (n == XSocketIO::XREAD_NOTHING)
                continue;

            held += (size_t) n;

            {
                const juce::ScopedLock pl (processorLock);
                idleTime = 0;
            }

            continue;
        }

        // A whole frame is held: needed is its size.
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
