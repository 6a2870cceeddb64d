#include "XPelmorMessage.h"

#include "XPelmorByteStuffing.h"

#include <base/core/XLogger.h>

#include <limits>

namespace
{
    constexpr unsigned char pelmorMessageKindsSemicolon = ';', pelmorMessageKindsZero = 0;

    const unsigned char* find (const unsigned char* from, const unsigned char* end, unsigned char a, unsigned char b) noexcept
    {
        for (; from < end; ++from)
            if (*from == a || *from == b)
                return from;

        return end;
    }

    /*  The field at readPosition up to the first a or b, which the read passes
        over; an empty field gives no data, and a frame that ends first ends the
        read there with none. Always true: a missing terminator is no error. */
    bool readField (const unsigned char* frame, juce::uint32 frameLength, juce::uint32& readPosition,
                    unsigned char a, unsigned char b, const unsigned char*& data, juce::uint32& length) noexcept
    {
        const auto* start = frame + readPosition;
        const auto* end = frame + frameLength;
        const auto* terminator = find (start, end, a, b);

        data = nullptr;
        length = 0;

        if (terminator == end)
        {
            readPosition = frameLength;
            return true;
        }

        if (terminator > start)
        {
            data = start;
            length = (juce::uint32) (terminator - start);
        }

        readPosition = (juce::uint32) (terminator - frame) + 1;
        return true;
    }
}

//==============================================================================
bool XPelmorTextMessage::XvalidateMessageCommandType (KavrelPelmorCommandID command)
{
    return xvalidateKind (command, kind, invalidText);
}

bool XPelmorTextMessage::xwriteData (const unsigned char* data, juce::uint32 length)
{
    // A terminator inside would end the data early at the reader.
    for (juce::uint32 i = 0; i < length; ++i)
        if (data[i] == terminatorA || data[i] == terminatorB)
            return false;

    return xappend (data, length) && (! zeroEnded || xappendByte (pelmorMessageKindsZero)) && xappendByte (C_frameEnd);
}

bool XPelmorTextMessage::xwriteData (const juce::String& data)
{
    return xwriteData (reinterpret_cast<const unsigned char*> (data.toRawUTF8()), (juce::uint32) data.getNumBytesAsUTF8());
}

bool XPelmorTextMessage::xreadData (const unsigned char*& data, juce::uint32& length)
{
    return readField (frame, frameLength, readPosition, terminatorA, terminatorB, data, length);
}

//==============================================================================
XPelmorNumericMessage::XPelmorNumericMessage() noexcept
    : XPelmorTextMessage (PELMOR_KIND_NUMERIC, "XPelmorNumericMessage::XvalidateMessageCommandType: Invalid Command!",
                          pelmorMessageKindsSemicolon, C_frameEnd, false)
{
}

bool XPelmorNumericMessage::XaddNumericSystemSegment (KavrelPelmorCommandID command, KavrelSystemTargetID target, int value)
{
    if (target < 0 || target >= PELMOR_TARGET_COUNT)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorNumericMessage::XaddNumericSystemSegment: not a system target");
        return false;
    }

    XbuildProtocolTables();

    // Decimal text without a juce::String: this runs for every live value sent.
    unsigned char digits[12];
    int start = (int) sizeof (digits);
    auto magnitude = value < 0 ? (juce::uint32) 0 - (juce::uint32) value : (juce::uint32) value;

    do
    {
        digits[--start] = (unsigned char) ('0' + magnitude % 10);
        magnitude /= 10;
    }
    while (magnitude != 0);

    if (value < 0)
        digits[--start] = '-';

    return XaddSegment (command, reinterpret_cast<const unsigned char*> (C_systemTarget[target]), C_systemTargetSize[target],
                        digits + start, (juce::uint32) ((int) sizeof (digits) - start)) != 0;
}

//==============================================================================
XPelmorStringMessage::XPelmorStringMessage() noexcept
    : XPelmorTextMessage (PELMOR_KIND_STRING, "XPelmorStringMessage::XvalidateMessageCommandType: Invalid Command!",
                          pelmorMessageKindsZero, pelmorMessageKindsZero, true)
{
}

//==============================================================================
bool XPelmorBinaryMessage::XvalidateMessageCommandType (KavrelPelmorCommandID command)
{
    return xvalidateKind (command, PELMOR_KIND_BINARY, "XPelmorBinaryMessage::XvalidateMessageCommandType: Invalid Command!");
}

bool XPelmorBinaryMessage::xwriteData (const unsigned char* data, juce::uint32 length)
{
    if (data == nullptr || length == 0)
        return xappendByte (C_frameEnd);

    const auto stuffedSize = XPelmorByteStuffing::XmaximumStuffedSize (length);

    if (stuffedSize + 1 > std::numeric_limits<juce::uint32>::max() || ! xreserve ((juce::uint32) stuffedSize + 1))
        return false;

    const auto written = XPelmorByteStuffing::Xstuff (data, length, xgetWritePosition());
    xsetMessageLength (XgetMessageLength() + (juce::uint32) written);
    return xappendByte (C_frameEnd);
}

bool XPelmorBinaryMessage::xwriteData (const juce::String&)
{
    XLogger::Xlog (XLOG_ERROR, "XPelmorBinaryMessage::xwriteData: Binary message does not support string data");
    return false;
}

bool XPelmorBinaryMessage::xreadData (const unsigned char*& data, juce::uint32& length)
{
    data = nullptr;
    length = 0;

    if (frame[frameLength - 1] != C_frameEnd)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorBinaryMessage::xreadData: Cannot find message Stop byte! Abort read");
        return false;
    }

    if (frameLength - readPosition < 2)
        return true;

    const auto* stuffed = frame + readPosition;
    const std::size_t stuffedLength = frameLength - 1 - readPosition;
    readPosition = frameLength - 1;

    if (rawBlock.size() < stuffedLength + 1)
        rawBlock.resize (stuffedLength + 1);

    const auto result = XPelmorByteStuffing::Xunstuff (stuffed, stuffedLength, rawBlock.data());

    if (! result.complete)
        XLogger::Xlog (XLOG_ERROR, "XPelmorBinaryMessage::xdecodeBuffer: Got unexpected encoded message! message chopped");

    if (result.length > 0)
    {
        data = rawBlock.data();
        length = (juce::uint32) result.length;
    }

    return true;
}
