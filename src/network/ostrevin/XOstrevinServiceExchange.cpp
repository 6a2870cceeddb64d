// The TCP exchanges of the Ostrevin service: one request, one reply on port
// 10001, with one retry for a busy device; and the transfer sequences built on
// them. On the caller's thread.

#include "XOstrevinService.h"
#include "XOstrevinCPUDataLoad.h"
#include "XOstrevinCPUPayloads.h"

#include <network/tcp/XTCPClient.h>

#include <base/core/XLogger.h>
#include <base/identities/XDeviceID.h>

namespace
{
    /** How one routine words its log lines. */
    struct XExchangeTexts
    {
        const char* prefix;
        const char* writeError;
        bool checkReplyBuffer;   // the first reply must have room for a whole header
    };

    const XExchangeTexts withReply { "XOstrevinService->xtcpSendCommandAndGetReply: ",
                                     "Error writing TCP message to remote. Checking whether need to retry...", true };
    const XExchangeTexts ostrevinServiceExchangeAcknowledged { "XOstrevinService->xtcpSendCommand: ", "Error writing TCP message to remote", false };
    const XExchangeTexts extended { "XOstrevinService->xtcpSendExtendedMessageCommandAndGetReply: ",
                                    "Error writing TCP message to remote. Checking whether need to retry...", true };

    void logError (const XExchangeTexts& texts, const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, texts.prefix + text);
    }

    /** One send and read; the count of reply bytes, 0 when nothing came. */
    juce::uint32 exchangeOnce (XTCPClient& client, XDeviceID& target, const juce::uint8* request, juce::uint32 count,
                               XOstrevinMessage& reply)
    {
        const auto n = client.XsendMessageAndGetReply (target.XgetIPText(), XOstrevinService::C_portTCP, true,
                                                       const_cast<juce::uint8*> (request), count,
                                                       reply.XgetBuffer(), reply.XgetBufferLength(), false, false, 0);
        return n == XTCPClient::C_exchangeFailed ? 0 : n;
    }

    /** A reply counts when a whole frame arrived within its buffer and its
        checksum holds. */
    bool replyIsWhole (const XExchangeTexts& texts, XOstrevinMessage& reply, juce::uint32 received, bool checkBuffer)
    {
        const auto bufferLength = reply.XgetBufferLength();
        const juce::uint32 length = received >= 18 ? reply.XgetLengthField() : 0;

        if (received >= 18 && (! checkBuffer || bufferLength >= 20) && length + 2 <= bufferLength
             && length + 2 <= received && reply.XvalidateMessageCRC())
            return true;

        logError (texts, "Error in message length:" + juce::String (length) + " Larger than available buffer:"
                             + juce::String (bufferLength) + " Or wrong CRC code");
        return false;
    }

    /** Steps 3 to 8 of every exchange: send, check, and retry a busy device
        once after the pause. */
    bool ostrevinServiceExchangeExchange (const XExchangeTexts& texts, XDeviceID& target, const juce::uint8* request, juce::uint32 count,
                   XOstrevinMessage& reply)
    {
        auto client = XOstrevinService::XgetInstance()->xgetTCPClient();

        if (client == nullptr)
        {
            logError (texts, texts.writeError);
            return false;
        }

        auto received = exchangeOnce (*client, target, request, count, reply);

        if (received == 0)
        {
            logError (texts, texts.writeError);
            return false;
        }

        if (! replyIsWhole (texts, reply, received, texts.checkReplyBuffer))
            return false;

        auto result = XOstrevinMessage::XgetResultCode (reply.XgetBuffer(), received);

        if (result == XOstrevinService::C_busyResult)
        {
            XLogger::Xlog (XLOG_WARNING, texts.prefix + juce::String ("Device Busy waiting to retry"));
            juce::Thread::sleep (XOstrevinService::C_busyRetryPauseMs.load());

            client = XOstrevinService::XgetInstance()->xgetTCPClient();
            received = client != nullptr ? exchangeOnce (*client, target, request, count, reply) : 0;

            if (received == 0)
            {
                logError (texts, texts.writeError);
                return false;
            }

            if (! replyIsWhole (texts, reply, received, false))
                return false;

            result = XOstrevinMessage::XgetResultCode (reply.XgetBuffer(), received);

            if (result == XOstrevinService::C_busyResult)
            {
                XLogger::Xlog (XLOG_WARNING, texts.prefix + juce::String ("Device Busy waiting to retry"));
                juce::Thread::sleep (XOstrevinService::C_busyRetryPauseMs.load());
                XLogger::Xlog (XLOG_WARNING, texts.prefix + juce::String ("Failed after all retry"));
                return false;
            }
        }

        if (result == 0)
            return true;

        logError (texts, "Error in reply result code :" + juce::String (result));
        return false;
    }

    /** Stamps request for TCP to target and finishes it; its byte count, or 0
        (logged) when the frame does not fit its buffer: a request is never
        sent cut. */
    juce::uint32 finishForTCP (const XExchangeTexts& texts, XDeviceID& target, XOstrevinMessage& request, bool extendedFrame)
    {
        request.XstampAddresses (target.deviceMAC, XOSTREVIN_MARKER_TCP);

        const bool finished = extendedFrame ? request.XupdateExtendedMessageLengthAndCRC() : request.XupdateMessageLengthAndCRC();
        const juce::uint64 length = extendedFrame ? request.XgetExtendedLengthField() : request.XgetLengthField();

        if (! finished || length + 2 > request.XgetBufferLength())
        {
            logError (texts, "Outgoing message length too large");
            return 0;
        }

        return (juce::uint32) length + 2;
    }
}

bool XOstrevinService::xtcpSendCommandAndGetReply (XDeviceID* target, XOstrevinMessage* request, XOstrevinMessage* reply)
{
    if (target == nullptr || request == nullptr || reply == nullptr)
    {
        logError (withReply, "Null device to send to! Operation aborted!");
        return false;
    }

    const auto count = finishForTCP (withReply, *target, *request, false);
    return count > 0 && ostrevinServiceExchangeExchange (withReply, *target, request->XgetBuffer(), count, *reply);
}

bool XOstrevinService::xtcpSendCommand (XDeviceID* target, XOstrevinMessage* request)
{
    if (target == nullptr || request == nullptr)
    {
        logError (ostrevinServiceExchangeAcknowledged, "Null device to send to! Operation aborted!");
        return false;
    }

    XOstrevinCPUCommandMessage acknowledgement;
    acknowledgement.XinitializeMessage();

    const auto count = finishForTCP (ostrevinServiceExchangeAcknowledged, *target, *request, false);
    return count > 0 && ostrevinServiceExchangeExchange (ostrevinServiceExchangeAcknowledged, *target, request->XgetBuffer(), count, acknowledgement);
}

bool XOstrevinService::xtcpSendExtendedMessageCommandAndGetReply (XDeviceID* target, XOstrevinMessage* request,
                                                                  XOstrevinMessage* reply)
{
    if (target == nullptr || request == nullptr || reply == nullptr)
    {
        logError (extended, "Null device to send to! Operation aborted!");
        return false;
    }

    const auto count = finishForTCP (extended, *target, *request, true);
    return count > 0 && ostrevinServiceExchangeExchange (extended, *target, request->XgetBuffer(), count, *reply);
}

//==============================================================================
namespace
{
    void reportProgress (XDeviceID& target, juce::uint32 index, juce::uint32 count, int label)
    {
        auto* text = XOstrevinService::C_labelText.load();
        const auto labelText = text != nullptr ? text (label) : juce::String();
        // The first segment reports 0 and the last 1; a single segment is
        // both first and last, and done.
        const double fraction = count > 1 ? (double) index / (double) (count - 1) : 1.0;

        XcallListenersLastFirst (XOstrevinService::XgetInstance()->deviceListeners.XgetListeners(),
                                 [&] (XOstrevinDeviceServiceListener& l)
        {
            l.XDeviceLocalProgressUpdate (target.deviceID, index == 0, index + 1 == count, labelText, fraction);
        });
    }

    juce::uint32 segmentSizeAt (juce::uint32 index, juce::uint32 segmentSize, juce::uint32 totalSize)
    {
        return (juce::uint64) (index + 1) * segmentSize <= totalSize ? segmentSize : totalSize - index * segmentSize;
    }

    /** n = ceil (total / segment); 0, logged, for nothing to send or more
        segments than the 16-bit sequence field can number. */
    juce::uint32 countSegments (const char* prefix, juce::uint32 totalSize, juce::uint32 segmentSize)
    {
        const juce::uint64 count = segmentSize == 0 ? 0 : ((juce::uint64) totalSize + segmentSize - 1) / segmentSize;

        if (count == 0)
        {
            XLogger::Xlog (XLOG_ERROR, prefix + juce::String ("Number of segment is less than or equal zero"));
            return 0;
        }

        if (count > 0xFFFF)
        {
            XLogger::Xlog (XLOG_ERROR, prefix + juce::String ("Image of ") + juce::String (totalSize)
                                           + " bytes needs more than 65535 segments of " + juce::String (segmentSize));
            return 0;
        }

        return (juce::uint32) count;
    }
}

bool XOstrevinService::xtcpSendCommandSequenceAndGetReply (XDeviceID* target, XOstrevinCommandSequenceType direction,
                                                           juce::uint16 beginCommand, juce::uint16 endCommand,
                                                           juce::uint16 segmentSize, XOstrevinCPUDataLoadMessage* dataMessage,
                                                           juce::uint8* image, juce::uint32 totalSize,
                                                           bool exactReplySize, int label)
{
    const char* prefix = "XOstrevinService->xtcpSendCommandSequenceAndGetReply: ";
    auto log = [prefix] (const juce::String& text) { XLogger::Xlog (XLOG_ERROR, prefix + text); };

    if (XgetInstance()->xgetTCPClient() == nullptr)
    {
        log ("cannot obtain TCP client! Message sending abort");
        return false;
    }

    if (target == nullptr || dataMessage == nullptr || dataMessage->XgetDataLoadPayload() == nullptr
         || (image == nullptr && totalSize > 0))
    {
        log ("Null device, data message or image! Operation aborted!");
        return false;
    }

    juce::uint16 dataCommand = 0, parameter = 0;
    dataMessage->XreadCommand (dataCommand, parameter);

    XOstrevinCPULoadBeginMessage begin;
    begin.XinitializeMessage();
    begin.XloadCommand (beginCommand, parameter);
    begin.Xpayload().loadType.Xset (0);

    XOstrevinCPUCommandMessage end;
    end.XinitializeMessage();
    end.XloadCommand (endCommand, parameter);

    XOstrevinCPUCommandMessage readRequest;
    readRequest.XinitializeMessage();
    readRequest.XloadCommand (dataCommand, parameter);

    dataMessage->XsetupFullMessageSize (totalSize);

    const auto count = countSegments (prefix, totalSize, segmentSize);

    if (count == 0)
        return false;

    if (! xtcpSendCommand (target, &begin))
    {
        log ("Error sending begin message:" + juce::String (beginCommand));
        return false;
    }

    auto* payload = dataMessage->XgetDataLoadPayload();

    for (juce::uint32 i = 0; i < count; ++i)
    {
        const auto size = segmentSizeAt (i, segmentSize, totalSize);
        auto* segment = image + (size_t) i * segmentSize;

        if (direction == XOSTREVIN_SEQUENCE_DOWNLOAD)
        {
            if (exactReplySize && dataMessage->XsetupCurrentDataSize ((juce::uint16) size)
                 && dataMessage->XgetBufferLength() != dataMessage->XcalculateMessageLength() + 2)
                dataMessage->XinitializeMessageWithSize (dataMessage->XcalculateMessageLength() + 2);

            readRequest.XloadPayloadNubmer ((juce::uint16) i);

            if (! xtcpSendCommandAndGetReply (target, &readRequest, dataMessage))
            {
                log ("Failed to send read command at segment:" + juce::String (i));
                return false;
            }

            // The reply states its chunk by its sequence; its size follows
            // from the message's own capacity and must be in the frame.
            const juce::uint32 capacity = payload->maxChunkSize;
            const juce::uint32 answered = dataMessage->XgetPayloadSequence();
            const juce::uint64 start = (juce::uint64) answered * capacity;
            const juce::uint64 answeredSize = start + capacity <= payload->fullSize ? capacity
                                            : (start < payload->fullSize ? payload->fullSize - start : 0);
            const juce::uint32 carried = dataMessage->XgetLengthField() >= 24 ? dataMessage->XgetLengthField() - 24u : 0u;

            if (answered != i || answeredSize != size || carried < size || payload->data.XgetWidth() < size)
            {
                log ("return buffer wrong at segment:" + juce::String (i));
                return false;
            }

            payload->data.XcopyTo (segment, size);
        }
        else
        {
            if (! dataMessage->XreadDataSegment (segment, (juce::uint16) i, (juce::uint16) size)
                 || ! xtcpSendCommand (target, dataMessage))
            {
                log ("Failed to send load command at segment:" + juce::String (i));
                return false;
            }
        }

        reportProgress (*target, i, count, label);
    }

    if (! xtcpSendCommand (target, &end))
    {
        log ("Error sending end message:" + juce::String (endCommand));
        return false;
    }

    return true;
}

//==============================================================================
bool XOstrevinService::XloadFileToDevice (XDeviceID* target, juce::String& fileName, juce::String& hash,
                                          unsigned char* data, unsigned int size)
{
    const char* prefix = "XOstrevinService->xtcpSendFileLoadCommandSequenceAndGetReply: ";
    auto log = [prefix] (const juce::String& text) { XLogger::Xlog (XLOG_ERROR, prefix + text); };
    constexpr juce::uint32 segmentSize = 4096;

    if (XgetInstance()->xgetTCPClient() == nullptr)
    {
        log ("cannot obtain TCP client! Message sending abort");
        return false;
    }

    if (target == nullptr || (data == nullptr && size > 0))
    {
        log ("Null device or data! Operation aborted!");
        return false;
    }

    XOstrevinCPUFileLoadMessage dataMessage;
    dataMessage.XinitializeMessage();
    dataMessage.XloadCommand (XOSTREVIN_CPU_LOAD_FILE_DATA, 0);
    dataMessage.XsetupFullMessageSize (size);

    XOstrevinCPUFileLoadBeginMessage begin;
    begin.XinitializeMessage();
    begin.XloadCommand (XOSTREVIN_CPU_LOAD_FILE_BEGIN, 0);
    begin.Xpayload().filePath.XsetText (fileName);
    begin.Xpayload().fileName.XsetText (hash);
    begin.Xpayload().fileSize.Xset (size);

    XOstrevinCPUCommandMessage end;
    end.XinitializeMessage();
    end.XloadCommand (XOSTREVIN_CPU_LOAD_FILE_END, 0);

    const auto count = countSegments (prefix, size, segmentSize);

    if (count == 0)
        return false;

    if (! xtcpSendCommand (target, &begin))
    {
        log ("Error sending begin message:" + juce::String ((int) XOSTREVIN_CPU_LOAD_FILE_BEGIN));
        return false;
    }

    for (juce::uint32 i = 0; i < count; ++i)
    {
        const auto chunk = segmentSizeAt (i, segmentSize, size);

        if (! dataMessage.XreadDataSegment (data + (size_t) i * segmentSize, (juce::uint16) i, (juce::uint16) chunk)
             || ! xtcpSendCommand (target, &dataMessage))
        {
            log ("Failed to send load command at segment:" + juce::String (i));
            return false;
        }

        reportProgress (*target, i, count, XOSTREVIN_LABEL_LOADING_FILE);
    }

    if (! xtcpSendCommand (target, &end))
    {
        log ("Error sending end message:" + juce::String ((int) XOSTREVIN_CPU_LOAD_FILE_END));
        return false;
    }

    return true;
}
