#include "XOstrevinCPUDataLoad.h"

#include <base/core/XLogger.h>

#include <cstring>

namespace
{
    constexpr juce::uint32 chunkOverhead = 24;   // L of a chunk of 0 bytes

    juce::uint32 bytesFrom (juce::uint32 bufferLength, juce::uint32 start) noexcept
    {
        return bufferLength > start ? bufferLength - start : 0;
    }

    void logNullPayload (const char* operation)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XOstrevinCPUDataLoadMessage->") + operation + ": Null payload. Command aborted!");
    }
}

//==============================================================================
void XOstrevinCPUDataLoadPayload::xbindBody (juce::uint8* buffer, juce::uint32 bufferLength, juce::uint32 bodyStart)
{
    data.Xbind (buffer, bufferLength, bodyStart, juce::jmin ((juce::uint32) maxChunkSize, bytesFrom (bufferLength, bodyStart)));
}

//==============================================================================
XOstrevinCPUDataLoadMessage::XOstrevinCPUDataLoadMessage (XOstrevinCPUDataLoadPayload* payloadToOwn)
    : XOstrevinCPUMessage (payloadToOwn)
{
}

XOstrevinCPUDataLoadPayload* XOstrevinCPUDataLoadMessage::XgetDataLoadPayload() const noexcept
{
    return static_cast<XOstrevinCPUDataLoadPayload*> (payload.get());
}

void XOstrevinCPUDataLoadMessage::XsetupFullMessageSize (juce::uint32 total)
{
    if (auto* p = XgetDataLoadPayload())
        p->fullSize = total;
    else
        logNullPayload ("XsetupFullMessageSize");
}

bool XOstrevinCPUDataLoadMessage::XsetupCurrentDataSize (juce::uint16 size)
{
    auto* p = XgetDataLoadPayload();

    if (p == nullptr)
    {
        logNullPayload ("XsetupCurrentDataSize");
        return false;
    }

    if (size > p->maxChunkSize)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinCPUDataLoadMessage->XsetupCurrentDataSize: Chunk of " + juce::String (size)
                                       + " bytes larger than maximum " + juce::String (p->maxChunkSize));
        return false;
    }

    p->currentChunkSize = size;
    return true;
}

bool XOstrevinCPUDataLoadMessage::XreadDataSegment (const void* source, juce::uint16 sequence, juce::uint16 size)
{
    auto* p = XgetDataLoadPayload();

    if (p == nullptr)
    {
        logNullPayload ("XreadDataSegment");
        return false;
    }

    if (size > p->maxChunkSize || size > p->data.XgetWidth() || (size > 0 && source == nullptr))
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinCPUDataLoadMessage->XreadDataSegment: Chunk of " + juce::String (size)
                                       + " bytes does not fit the message");
        return false;
    }

    p->sequence.Xset (sequence);
    p->currentChunkSize = size;
    p->data.XcopyFrom (static_cast<const juce::uint8*> (source), size);
    return true;
}

bool XOstrevinCPUDataLoadMessage::XgetDataSegmentSizeAndBufferFromMessage (juce::uint16& size, const juce::uint8*& data)
{
    auto* p = XgetDataLoadPayload();

    if (p == nullptr)
    {
        logNullPayload ("XgetDataSegmentSizeAndBufferFromMessage");
        return false;
    }

    const juce::uint32 length = XgetLengthField();

    if (length < chunkOverhead || length + 2 > XgetBufferLength() || length - chunkOverhead > p->maxChunkSize)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinCPUDataLoadMessage->XgetDataSegmentSizeAndBufferFromMessage: Invalid chunk length "
                                       + juce::String (length) + " for a maximum chunk of " + juce::String (p->maxChunkSize));
        return false;
    }

    size = (juce::uint16) (length - chunkOverhead);
    data = p->data.XgetAddress();
    p->currentChunkSize = size;
    return true;
}

//==============================================================================
void XOstrevinCPUPCDataLoadPayload::xbindBody (juce::uint8* buffer, juce::uint32 bufferLength, juce::uint32 bodyStart)
{
    fileName.Xbind (buffer, bufferLength, bodyStart, 32);
    dataSize.Xbind (buffer, bufferLength, bodyStart + 32);

    const auto start = bodyStart + 36;
    dataCapacity = bytesFrom (bufferLength, start);
    dataStart = dataCapacity > 0 ? buffer + start : nullptr;
}

juce::uint32 XOstrevinCPUPCDataLoadPayload::XcalculateExtendedMessageLength() const
{
    return dataSize.Xget() + C_headerSize + 36;
}

//==============================================================================
XOstrevinCPUPCDataLoadMessage::XOstrevinCPUPCDataLoadMessage() : XOstrevinCPUMessage (new XOstrevinCPUPCDataLoadPayload())
{
}

bool XOstrevinCPUPCDataLoadMessage::XloadData (const juce::String& name, const void* data, juce::uint32 size)
{
    auto* p = XgetPCPayload();

    if (p == nullptr || ! p->dataSize.XisBound())
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinCPUPCDataLoadMessage->XloadData: Null payload. Command aborted!");
        return false;
    }

    // The end byte follows the data.
    if ((juce::uint64) size + 1 > p->dataCapacity || (size > 0 && data == nullptr))
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinCPUPCDataLoadMessage->XloadData: Data of " + juce::String (size)
                                       + " bytes larger than buffer. Command aborted!");
        return false;
    }

    p->fileName.XsetText (name);
    p->dataSize.Xset (size);

    if (size > 0)
        std::memcpy (p->dataStart, data, size);

    return true;
}

bool XOstrevinCPUPCDataLoadMessage::XgetDataSizeAndBufferFromMessage (juce::uint32& size, const juce::uint8*& data) const
{
    auto* p = XgetPCPayload();

    if (p == nullptr || ! p->dataSize.XisBound())
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinCPUPCDataLoadMessage->XgetDataSizeAndBufferFromMessage: Null payload. Command aborted!");
        return false;
    }

    const juce::uint64 stated = p->dataSize.Xget();
    const juce::uint64 length = XgetExtendedLengthField();

    if (XgetLengthField() != C_extendedMarker || stated + C_lengthOverhead != length || length + 2 > XgetBufferLength())
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinCPUPCDataLoadMessage->XgetDataSizeAndBufferFromMessage: Data size "
                                       + juce::String (stated) + " does not match frame length " + juce::String (length));
        return false;
    }

    size = (juce::uint32) stated;
    data = p->dataStart;
    return true;
}
