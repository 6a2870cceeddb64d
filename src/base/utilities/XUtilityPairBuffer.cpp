#include "XUtility.h"
#include <base/core/XLogger.h>

#include <cstring>

namespace
{
    constexpr unsigned char utilityPairBufferPairSeparator  = ';';
    constexpr unsigned char utilityPairBufferTargetEnd      = ':';
    constexpr unsigned char utilityPairBufferListEnd        = 13;   // carriage return
    constexpr unsigned char utilityPairBufferTextDataEnd    = 0;

    // Control and DSP-block targets carry text data closed by a NUL rather than
    // numeric data. A target shorter than the prefix never matches: in the
    // buffer its colon would sit where the prefix has a letter.
    bool hasTextData (const unsigned char* target, juce::uint32 targetLength) noexcept
    {
        if (targetLength < 4)
            return false;

        const auto matches = [target] (const juce::String& prefix)
        {
            return std::memcmp (target, prefix.toRawUTF8(), 4) == 0;
        };

        return matches (XUtility::C_ctlTargetPrefix) || matches (XUtility::C_d_bTargetPrefix);
    }
}

bool XUtility::XaddNextNumericSegmentToBuffer (unsigned char* buffer, juce::uint32 bufferSize,
                                               juce::uint32& position,
                                               const unsigned char* target, juce::uint32 targetLength,
                                               const unsigned char* data, juce::uint32 dataLength)
{
    if (buffer == nullptr)
        return false;

    // The 2 is the colon and the closing carriage return; a ";" takes the place
    // of the previous pair's carriage return and needs no room of its own. Summed
    // in 64 bits so that huge lengths cannot wrap round into a "fit".
    const auto needed = (juce::uint64) targetLength + dataLength + position + 2;

    if (needed > bufferSize)
        return false;

    if ((target == nullptr && targetLength > 0) || (data == nullptr && dataLength > 0))
        return false;

    if (hasTextData (target, targetLength))
        XLogger::Xlog (XLOG_ERROR, "Detected writing numeric data to CTL and D_B target. Warning this can cause error !!!!");

    auto p = position;

    if (p != 0)
        buffer[p - 1] = utilityPairBufferPairSeparator;

    if (targetLength > 0)
        std::memcpy (buffer + p, target, targetLength);

    p += targetLength;
    buffer[p++] = utilityPairBufferTargetEnd;

    if (dataLength > 0)
        std::memcpy (buffer + p, data, dataLength);

    p += dataLength;
    buffer[p++] = utilityPairBufferListEnd;

    position = p;
    return true;
}

bool XUtility::XobtainNextTargetDataPairFromBuffer (const unsigned char* buffer, juce::uint32 bufferLength,
                                                    juce::uint32& position,
                                                    const unsigned char*& target, juce::uint32& targetLength,
                                                    const unsigned char*& data, juce::uint32& dataLength)
{
    target = nullptr;
    data = nullptr;
    targetLength = 0;
    dataLength = 0;

    const auto p = position;

    if (buffer == nullptr || p >= bufferLength)
        return false;

    if (buffer[p] != '/')
    {
        // The bytes around a malformed pair, for a debugger; kept inside the buffer.
        const auto dump = [buffer, bufferLength] (const char* caption, juce::int64 from)
        {
            const auto begin = juce::jmax ((juce::int64) 0, from);
            const auto end = juce::jmin ((juce::int64) bufferLength, from + 50);

            if (begin < end)
                XdumpBuffer (caption, buffer + begin, (int) (end - begin));
        };

        dump ("Found wrong target -30 : ", (juce::int64) p - 30);
        dump ("Found wrong target 0 : ", (juce::int64) p);
        return false;
    }

    if (p + 1 >= bufferLength)
        return false;

    auto colon = p + 1;

    for (;; ++colon)
    {
        if (colon >= bufferLength)
            return false;

        const auto c = buffer[colon];

        if (c == utilityPairBufferTargetEnd)
            break;

        if (c == utilityPairBufferPairSeparator || c == utilityPairBufferListEnd)
            return false;
    }

    target = buffer + p;
    targetLength = colon - p;

    // colon < bufferLength, so this cannot wrap.
    if (colon == bufferLength - 1)
        return false;

    const auto dataStart = colon + 1;

    if (hasTextData (target, targetLength))
    {
        // Text data may hold ";" and carriage returns of its own, so only the NUL
        // ends it. The buffer's last byte is the list's closing carriage return
        // and is never taken as data, even when the NUL is missing.
        const auto dataLimit = bufferLength - 1;
        auto end = dataStart;

        while (end < dataLimit && buffer[end] != utilityPairBufferTextDataEnd)
            ++end;

        dataLength = end - dataStart;
        data = dataLength > 0 ? buffer + dataStart : nullptr;

        if (end >= dataLimit)
        {
            position = bufferLength;
        }
        else
        {
            auto next = end + 1;

            if (next < bufferLength && buffer[next] == utilityPairBufferPairSeparator)
                ++next;

            position = next;
        }

        return true;
    }

    auto end = dataStart;

    while (end < bufferLength && buffer[end] != utilityPairBufferPairSeparator && buffer[end] != utilityPairBufferListEnd)
        ++end;

    if (end >= bufferLength)
        return false;

    dataLength = end - dataStart;
    data = dataLength > 0 ? buffer + dataStart : nullptr;

    // The closing carriage return stays under the position, so the next call
    // stops there and the walk ends.
    position = buffer[end] == utilityPairBufferPairSeparator ? end + 1 : end;
    return true;
}

juce::String XUtility::XreplaceEscapedCRtoStringCR (const juce::String& text)
{
    return text.replace (C_escapedCr, C_cr);
}
