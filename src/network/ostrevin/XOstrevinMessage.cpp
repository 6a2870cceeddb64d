#include "XOstrevinMessage.h"

#include <base/core/XLogger.h>
#include <base/identities/XDeviceID.h>

std::atomic<const XDeviceID*> XOstrevinMessage::C_systemDevice { nullptr };

namespace
{
    constexpr juce::uint32 lengthOffset = 1;
    constexpr juce::uint32 checksumOffset = 3;
    constexpr juce::uint32 markerOffset = 4;
    constexpr juce::uint32 sourceOffset = 5;
    constexpr juce::uint32 destinationOffset = 11;
    constexpr juce::uint32 payloadTypeOffset = 17;
    constexpr juce::uint32 resultOffset = 18;
    constexpr juce::uint32 extendedLengthOffset = 21;
    constexpr juce::uint32 idSize = 6;

    /** L as the frame states it, L32 for an extended frame; 0 when the bytes
        cannot tell. */
    juce::uint32 statedLength (const juce::uint8* frame, juce::uint32 received) noexcept
    {
        if (frame == nullptr || received < 3)
            return 0;

        const juce::uint32 length = XOstrevinBytes::XreadUint16 (frame + lengthOffset);

        if (length != XOstrevinMessage::C_extendedMarker)
            return length;

        return received >= extendedLengthOffset + 4 ? XOstrevinBytes::XreadUint32 (frame + extendedLengthOffset) : 0;
    }
}

//==============================================================================
void XOstrevinPayload::XinitializeMessage (juce::uint8*, juce::uint32, juce::uint32&)
{
}

//==============================================================================
XOstrevinMessage::XOstrevinMessage (XOstrevinPayload* payloadToOwn) : payload (payloadToOwn)
{
}

XOstrevinMessage::~XOstrevinMessage() = default;

void XOstrevinMessage::xunbind() noexcept
{
    ownedBuffer.free();
    ownsBuffer = false;
    buffer = nullptr;
    bufferLength = 0;

    lengthField.Xunbind();
    extendedLengthField.Xunbind();
    checksum.Xunbind();
    transportMarker.Xunbind();
    payloadType.Xunbind();
    resultCode.Xunbind();
    sourceID.Xunbind();
    destinationID.Xunbind();
}

bool XOstrevinMessage::XinitializeMessage (void* borrowed, juce::uint32 borrowedLength)
{
    xunbind();

    if (borrowed != nullptr)
    {
        buffer = static_cast<juce::uint8*> (borrowed);
        bufferLength = borrowedLength;
    }
    else
    {
        const auto size = XcalculateMaxMessageLength();

        if (size == C_extendedMarker)
        {
            XLogger::Xlog (XLOG_ERROR, "XOstrevinMessage->XinitializeMessage: Message cannot create buffer for Extended message. Need to provie buffer to this message.");
            return false;
        }

        ownedBuffer.calloc (size);
        ownsBuffer = true;
        buffer = ownedBuffer.get();
        bufferLength = size;
    }

    return xbind();
}

bool XOstrevinMessage::XinitializeMessageWithSize (juce::uint32 bufferSize)
{
    xunbind();
    ownedBuffer.calloc (juce::jmax ((juce::uint32) 1, bufferSize));
    ownsBuffer = true;
    buffer = ownedBuffer.get();
    bufferLength = bufferSize;
    return xbind();
}

bool XOstrevinMessage::xbind()
{
    // Binding writes the result code and payload type: a buffer without room
    // for a whole header is never written to.
    if (bufferLength < C_frameOverhead)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinMessage->XinitializeMessage: Buffer of " + juce::String (bufferLength)
                                       + " bytes cannot hold a frame");
        xunbind();
        return false;
    }

    lengthField.Xbind (buffer, bufferLength, lengthOffset);
    extendedLengthField.Xbind (buffer, bufferLength, extendedLengthOffset);
    checksum.Xbind (buffer, bufferLength, checksumOffset);
    transportMarker.Xbind (buffer, bufferLength, markerOffset);
    sourceID.Xbind (buffer, bufferLength, sourceOffset, idSize);
    destinationID.Xbind (buffer, bufferLength, destinationOffset, idSize);
    payloadType.Xbind (buffer, bufferLength, payloadTypeOffset);
    resultCode.Xbind (buffer, bufferLength, resultOffset);
    resultCode.Xset (0);

    juce::uint32 position = C_headerSize;

    if (payload != nullptr)
        payload->XinitializeMessage (buffer, bufferLength, position);

    xbindFurtherPayloads (buffer, bufferLength, position);
    payloadType.Xset (xgetPayloadTypeToWrite());
    return true;
}

void XOstrevinMessage::xbindFurtherPayloads (juce::uint8*, juce::uint32, juce::uint32&)
{
}

//==============================================================================
juce::uint32 XOstrevinMessage::XcalculateMessageLength() const
{
    return 18 + (payload != nullptr ? payload->XcalculateMessageLength() : 0);
}

juce::uint32 XOstrevinMessage::XcalculateMaxMessageLength() const
{
    return C_frameOverhead + (payload != nullptr ? payload->XcalculateMaxMessageLength() : 0);
}

juce::uint32 XOstrevinMessage::XcalculateExtendedMessageLength() const
{
    return 18 + (payload != nullptr ? payload->XcalculateExtendedMessageLength() : 0);
}

//==============================================================================
juce::uint8 XOstrevinMessage::XcalculateChecksum (const juce::uint8* frame, juce::uint32 lastOffset) noexcept
{
    juce::uint8 sum = 0;

    for (juce::uint32 i = 1; i <= lastOffset; ++i)
        sum = (juce::uint8) (sum + frame[i]);

    return (juce::uint8) (sum - frame[checksumOffset]);
}

bool XOstrevinMessage::XupdateMessageLengthAndCRC()
{
    if (buffer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinMessage->XupdateMessageLengthAndCRC: Invalid Buffer");
        return false;
    }

    const auto length = XcalculateMessageLength();

    // 0xFFFF would read as the extended marker: such a frame is extended only.
    if (bufferLength - 2 < length || length >= C_extendedMarker)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinMessage->XupdateMessageLengthAndCRC: Message length larger than buffer");
        return false;
    }

    lengthField.Xset ((juce::uint16) length);
    buffer[0] = C_startByte;
    buffer[length + 1] = C_endByte;
    checksum.Xset (XcalculateChecksum (buffer, length));
    return true;
}

bool XOstrevinMessage::XupdateExtendedMessageLengthAndCRC()
{
    if (buffer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinMessage->XupdateExtendedMessageLengthAndCRC: Invalid Buffer");
        return false;
    }

    const auto length = XcalculateExtendedMessageLength();

    if (bufferLength - 2 < length || length < extendedLengthOffset + 3)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinMessage->XupdateExtendedMessageLengthAndCRC: Message length larger than buffer");
        return false;
    }

    lengthField.Xset ((juce::uint16) C_extendedMarker);
    extendedLengthField.Xset (length);
    buffer[0] = C_startByte;
    buffer[length + 1] = C_endByte;
    checksum.Xset (XcalculateChecksum (buffer, length));
    return true;
}

bool XOstrevinMessage::XvalidateMessageCRC() const
{
    if (buffer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinMessage->XvalidateMessageCRC: Invalid Buffer");
        return false;
    }

    const juce::uint32 length = lengthField.Xget();

    if (length + 2 > bufferLength)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinMessage->XvalidateMessageCRC: Message length " + juce::String (length)
                                       + " larger than buffer " + juce::String (bufferLength));
        return false;
    }

    const auto expected = XcalculateChecksum (buffer, length);
    const auto received = checksum.Xget();

    if (expected == received)
        return true;

    XLogger::Xlog (XLOG_ERROR, "XOstrevinMessage->XvalidateMessageCRC: Invalid CRC value " + juce::String (received)
                                   + " expected " + juce::String (expected));
    return false;
}

void XOstrevinMessage::XstampAddresses (const juce::uint8* destinationMAC, XOstrevinTransportMarker marker)
{
    static const juce::uint8 zeros[idSize] = {};
    const auto* system = C_systemDevice.load();

    sourceID.XcopyFrom (system != nullptr ? system->deviceMAC : zeros, idSize);
    destinationID.XcopyFrom (destinationMAC != nullptr ? destinationMAC : zeros, idSize);
    transportMarker.Xset (marker);
}

juce::uint64 XOstrevinMessage::XgetSourceID() const noexcept
{
    juce::uint64 id = 0;

    if (auto* p = sourceID.XgetAddress())
        for (juce::uint32 i = 0; i < idSize; ++i)
            id = (id << 8) | p[i];

    return id;
}

//==============================================================================
bool XOstrevinMessage::xcovers (const char* tooShortText, const void* frame, juce::uint32 receivedBytes, juce::uint32 minimumLength)
{
    const auto length = statedLength (static_cast<const juce::uint8*> (frame), receivedBytes);

    if (length < minimumLength)
    {
        XLogger::Xlog (XLOG_ERROR, tooShortText + juce::String (length));
        return false;
    }

    if ((juce::uint64) length + 2 > receivedBytes)
    {
        XLogger::Xlog (XLOG_ERROR, tooShortText + juce::String (length) + " (" + juce::String (receivedBytes) + " bytes received)");
        return false;
    }

    return true;
}

juce::uint64 XOstrevinMessage::XgetDeviceID (const void* frame, juce::uint32 receivedBytes)
{
    if (! xcovers ("XOstrevinMessage->XgetDeviceID: Message length too short %", frame, receivedBytes, 11))
        return 0;

    const auto* p = static_cast<const juce::uint8*> (frame) + sourceOffset;
    juce::uint64 id = 0;

    for (juce::uint32 i = 0; i < idSize; ++i)
        id = (id << 8) | p[i];

    return id;
}

juce::uint8 XOstrevinMessage::XgetPayloadType (const void* frame, juce::uint32 receivedBytes)
{
    if (! xcovers ("XOstrevinMessage->XgetPayloadType: Message length too short ", frame, receivedBytes, 17))
        return XOSTREVIN_PAYLOAD_UNRECOGNISED;

    return static_cast<const juce::uint8*> (frame)[payloadTypeOffset];
}

juce::uint8 XOstrevinMessage::XgetResultCode (const void* frame, juce::uint32 receivedBytes)
{
    if (! xcovers ("XOstrevinMessage->XgetResultCode: Message length too short ", frame, receivedBytes, 18))
        return 0;

    return static_cast<const juce::uint8*> (frame)[resultOffset];
}

juce::uint32 XOstrevinMessage::XgetCompleteFrameLength (const void* frame, juce::uint32 receivedBytes) noexcept
{
    const auto* bytes = static_cast<const juce::uint8*> (frame);
    const auto length = statedLength (bytes, receivedBytes);

    if (length < 18 || (juce::uint64) length + 2 > receivedBytes || bytes[0] != C_startByte || bytes[length + 1] != C_endByte)
        return 0;

    return length;
}
