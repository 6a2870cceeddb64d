#include "XUtility.h"
#include <base/core/XLogger.h>

#include <cstring>

namespace
{
    constexpr juce::uint64 utilityPairBufferLowBits  = 0x0101010101010101ull;
    constexpr juce::uint64 utilityPairBufferHighBits = 0x8080808080808080ull;

    /** A high bit in the place of each byte of word that equals byte; the
        lowest one marks the first such byte exactly (higher ones may be
        false). */
    constexpr juce::uint64 utilityPairBufferBytesEqual (juce::uint64 word, unsigned char byte) noexcept
    {
        const auto x = word ^ (utilityPairBufferLowBits * byte);
        return (x - utilityPairBufferLowBits) & ~x & utilityPairBufferHighBits;
    }

    /** The position of the first byte from `from` to `end` that is one of
        the stops (a zero stop stands for none), or end. A current-value
        read walks a megabyte in pairs of some thirty bytes: eight at a step. */
    juce::uint32 utilityPairBufferFindFirst (const unsigned char* buffer, juce::uint32 from, juce::uint32 end,
                                             unsigned char a, unsigned char b, unsigned char c) noexcept
    {
        auto i = from;

        for (; i + 8 <= end; i += 8)
        {
            juce::uint64 word;
            std::memcpy (&word, buffer + i, sizeof (word));
            auto hits = utilityPairBufferBytesEqual (word, a) | utilityPairBufferBytesEqual (word, b);

            if (c != 0)
                hits |= utilityPairBufferBytesEqual (word, c);

            if (hits != 0)
            {
                // Little-endian: the lowest set bit is the first byte in the buffer.
                juce::uint64 first = 0;

                for (juce::uint64 bits = hits; (bits & 0x80) == 0; bits >>= 8)
                    ++first;

                return i + (juce::uint32) first;
            }
        }

        for (; i < end; ++i)
        {
            const auto x = buffer[i];

            if (x == a || x == b || (c != 0 && x == c))
                return i;
        }

        return end;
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

    if (! XvetNumericPair (target, targetLength, data, dataLength))
        return false;

    XputNumericPair (buffer, position, target, targetLength, data, dataLength);
    return true;
}

bool XUtility::XvetNumericPair (const unsigned char* target, juce::uint32 targetLength,
                                const unsigned char* data, juce::uint32 dataLength)
{
    if ((target == nullptr && targetLength > 0) || (data == nullptr && dataLength > 0))
        return false;

    if (XisTextDataTarget (target, targetLength))
        XLogger::Xlog (XLOG_ERROR, "Detected writing numeric data to CTL and D_B target. Warning this can cause error !!!!");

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

    const auto colon = utilityPairBufferFindFirst (buffer, p + 1, bufferLength, XUtility::C_pairTargetEnd,
                                                   XUtility::C_pairSeparator, XUtility::C_pairListEnd);

    if (colon >= bufferLength || buffer[colon] != XUtility::C_pairTargetEnd)
        return false;

    target = buffer + p;
    targetLength = colon - p;

    // colon < bufferLength, so this cannot wrap.
    if (colon == bufferLength - 1)
        return false;

    const auto dataStart = colon + 1;

    if (XisTextDataTarget (target, targetLength))
    {
        // Text data may hold ";" and carriage returns of its own, so only the NUL
        // ends it. The buffer's last byte is the list's closing carriage return
        // and is never taken as data, even when the NUL is missing.
        const auto dataLimit = bufferLength - 1;
        auto end = dataStart;

        while (end < dataLimit && buffer[end] != XUtility::C_pairTextEnd)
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

            if (next < bufferLength && buffer[next] == XUtility::C_pairSeparator)
                ++next;

            position = next;
        }

        return true;
    }

    const auto end = utilityPairBufferFindFirst (buffer, dataStart, bufferLength, XUtility::C_pairSeparator,
                                                 XUtility::C_pairListEnd, 0);

    if (end >= bufferLength)
        return false;

    dataLength = end - dataStart;
    data = dataLength > 0 ? buffer + dataStart : nullptr;

    // The closing carriage return stays under the position, so the next call
    // stops there and the walk ends.
    position = buffer[end] == XUtility::C_pairSeparator ? end + 1 : end;
    return true;
}

juce::String XUtility::XreplaceEscapedCRtoStringCR (const juce::String& text)
{
    return text.replace (C_escapedCr, C_cr);
}
