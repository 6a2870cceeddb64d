#include "XTCPPelmorProcessor.h"
#include "XPelmorFrameRules.h"

#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XSocketIO.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>

#include <climits>
#include <cstring>

namespace
{
    constexpr unsigned char tcpPelmorProcessorFrameStart = 0x1B, tcpPelmorProcessorFrameEnd = 0x0D;
    constexpr int TcpPelmorProcessorC_shrinkAfterPasses = 10;
}

XTCPPelmorProcessor::~XTCPPelmorProcessor()
{
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);
}

XTCPPelmor3rdPartyControlProcessor::~XTCPPelmor3rdPartyControlProcessor()
{
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);
}

void XTCPPelmorLineProcessor::xserve (bool escStarts, const char* prefix)
{
    XThreadName::XnameCurrentThread();
    const juce::String head (prefix);
    juce::MemoryBlock request ((size_t) C_blockSize), reply ((size_t) C_blockSize);
    juce::uint32 buffered = 0;
    int requestCountdown = -1, replyCountdown = -1;

    if (socket == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, head + "Cannot Start TCP Server Thread. Socket is null");
        return;
    }

    XLogger::Xlog (XLOG_DEBUG, head + "Start TCP Server Thread");

    auto readInto = [&] (juce::uint32 at) -> int
    {
        return xreadOrPause (static_cast<unsigned char*> (request.getData()) + at,
                             (int) juce::jmin (request.getSize() - at, (size_t) INT_MAX), readSliceMs);
    };

    while (! threadShouldExit() && ! stopped && socket->isConnected())
    {
        try
        {
            if (buffered == 0)
            {
                const int n = readInto (0);

                if (n == XSocketIO::XREAD_CLOSED)
                    break;

                if (n == XSocketIO::XREAD_NOTHING)
                    continue;

                buffered = (juce::uint32) n;
            }

            // The start of the message; what precedes it is dropped.
            auto* data = static_cast<unsigned char*> (request.getData());
            juce::uint32 start = 0;

            while (start < buffered && (escStarts ? data[start] != tcpPelmorProcessorFrameStart : data[start] == tcpPelmorProcessorFrameEnd))
                ++start;

            if (start > 0)
            {
                std::memmove (data, data + start, buffered - start);
                buffered -= start;
            }

            if (buffered == 0)
                continue;

            // Its end, reading more while it is missing.
            juce::uint32 scanned = 1;
            juce::uint32 end = 0;
            bool grew = false;

            for (;;)
            {
                data = static_cast<unsigned char*> (request.getData());

                if (scanned < buffered)
                    if (auto* cr = static_cast<unsigned char*> (std::memchr (data + scanned, tcpPelmorProcessorFrameEnd, buffered - scanned)))
                        end = (juce::uint32) (cr - data);

                if (end > 0 || threadShouldExit() || stopped)
                    break;

                scanned = buffered;

                if (buffered == request.getSize())
                {
                    request.setSize (request.getSize() * 2);
                    requestCountdown = TcpPelmorProcessorC_shrinkAfterPasses;
                    grew = true;
                }

                const int n = readInto (buffered);

                if (n == XSocketIO::XREAD_CLOSED)
                {
                    const juce::ScopedLock pl (processorLock);
                    stopped = true;
                    break;
                }

                if (n != XSocketIO::XREAD_NOTHING)
                    buffered += (juce::uint32) n;
            }

            if (end == 0)
                break;

            const auto messageLength = end + 1;
            data = static_cast<unsigned char*> (request.getData());

            XPelmorFrameRules::Xcapture (peer, port, XCAPTURE_RECEIVE, data, messageLength);

            if (! xbeginMessage())
                break;

            const auto replySize = reply.getSize();
            unsigned int replyLength = (unsigned int) replySize;
            unsigned char flag = 0;

            for (int i = listeners.size(); --i >= 0;)
                listeners.getUnchecked (i)->XincomingTCPMessageHandler (connectionID.load(), request, messageLength,
                                                                         reply, &replyLength, &flag);

            xendMessage();

            if (reply.getSize() > replySize)
                replyCountdown = TcpPelmorProcessorC_shrinkAfterPasses;

            if (replyLength > reply.getSize())
            {
                XLogger::Xlog (XLOG_DEBUG, head + "No reply message generated!");
            }
            else if (replyLength > 0)
            {
                if (XwriteToConnection (reply.getData(), replyLength, writeWaitMs))
                {
                    XPelmorFrameRules::Xcapture (peer, port, XCAPTURE_SEND, static_cast<const unsigned char*> (reply.getData()), replyLength);
                }
                else
                {
                    XLogger::Xlog (XLOG_DEBUG, head + "Error writing response back! ignore");
                }
            }

            // The bytes after the message are the next pass's, without a read.
            data = static_cast<unsigned char*> (request.getData());
            std::memmove (data, data + messageLength, buffered - messageLength);
            buffered -= messageLength;

            if (! grew && requestCountdown > 0 && --requestCountdown == 0)
            {
                if (buffered <= C_blockSize)
                {
                    request.setSize (C_blockSize);
                    requestCountdown = -1;
                }
                else
                {
                    requestCountdown = TcpPelmorProcessorC_shrinkAfterPasses;
                }
            }

            if (replyCountdown > 0 && --replyCountdown == 0)
            {
                reply.setSize (C_blockSize);
                replyCountdown = -1;
            }
        }
        catch (...)
        {
            XLogger::Xlog (XLOG_ERROR, head + "Exception in Message Processing");
        }
    }

    stopped = true;
    XLogger::Xlog (XLOG_DEBUG, head + "Stopped TCP Server Thread");
}
