#include "XUTF8Text.h"

#include <cstring>
#include <string>

namespace
{
    bool isContinuation (unsigned char byte) noexcept
    {
        return (byte & 0xC0) == 0x80;
    }

    /** The length of the well-formed sequence at p (available bytes from p on),
        or 0 when none starts there. */
    size_t wellFormedLength (const unsigned char* p, size_t available) noexcept
    {
        const auto lead = p[0];

        if (lead < 0x80)
            return 1;

        // The second byte's range depends on the lead: it is what rules out
        // overlong forms, surrogates and values above U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        size_t length = 0;

        if (lead >= 0xC2 && lead <= 0xDF)       length = 2;
        else if (lead == 0xE0)                  { length = 3; low = 0xA0; }
        else if (lead >= 0xE1 && lead <= 0xEC)  length = 3;
        else if (lead == 0xED)                  { length = 3; high = 0x9F; }
        else if (lead >= 0xEE && lead <= 0xEF)  length = 3;
        else if (lead == 0xF0)                  { length = 4; low = 0x90; }
        else if (lead >= 0xF1 && lead <= 0xF3)  length = 4;
        else if (lead == 0xF4)                  { length = 4; high = 0x8F; }
        else                                    return 0;

        if (available < length || p[1] < low || p[1] > high)
            return 0;

        for (size_t i = 2; i < length; ++i)
            if (! isContinuation (p[i]))
                return 0;

        return length;
    }

    /** How many bytes one malformed sequence at p covers: a lead byte with the
        continuation bytes its form announces (as far as they are present), or
        a single stray byte. */
    size_t malformedLength (const unsigned char* p, size_t available) noexcept
    {
        const auto lead = p[0];
        const size_t announced = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        size_t length = 1;

        while (length < announced && length < available && isContinuation (p[length]))
            ++length;

        return length;
    }

    constexpr juce::uint64 highBits = 0x8080808080808080ull;
}

//==============================================================================
size_t XUTF8Text::XfindMalformedByte (const void* data, size_t size) noexcept
{
    if (data == nullptr)
        return 0;

    const auto* bytes = static_cast<const unsigned char*> (data);
    size_t i = 0;

    while (i < size)
    {
        // Files are mostly ASCII: eight bytes at a time while no high bit is set.
        while (i + 8 <= size)
        {
            juce::uint64 word;
            std::memcpy (&word, bytes + i, sizeof (word));

            if ((word & highBits) != 0)
                break;

            i += 8;
        }

        if (i >= size)
            break;

        const auto length = wellFormedLength (bytes + i, size - i);

        if (length == 0)
            return i;

        i += length;
    }

    return size;
}

bool XUTF8Text::XisWellFormed (const void* data, size_t size) noexcept
{
    return XfindMalformedByte (data, size) == size;
}

size_t XUTF8Text::XgetStoredByteCount (const juce::String& text) noexcept
{
    return std::strlen (text.toRawUTF8());
}

bool XUTF8Text::XisWellFormed (const juce::String& text) noexcept
{
    return XisWellFormed (text.toRawUTF8(), XgetStoredByteCount (text));
}

juce::String XUTF8Text::XrepairedText (const juce::String& text)
{
    const auto size = XgetStoredByteCount (text);

    if (XisWellFormed (text.toRawUTF8(), size))
        return text;

    return XrepairedText (text.toRawUTF8(), size);
}

juce::String XUTF8Text::XrepairedText (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    const auto* bytes = static_cast<const unsigned char*> (data);
    static const char replacement[] = "\xEF\xBF\xBD";

    std::string repaired;
    repaired.reserve (size + 8);

    for (size_t i = 0; i < size;)
    {
        const auto length = wellFormedLength (bytes + i, size - i);

        if (length > 0)
        {
            repaired.append (reinterpret_cast<const char*> (bytes + i), length);
            i += length;
        }
        else
        {
            repaired.append (replacement, 3);
            i += malformedLength (bytes + i, size - i);
        }
    }

    return juce::String::fromUTF8 (repaired.data(), (int) repaired.size());
}

juce::String XUTF8Text::XbytesAsCharacters (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    const auto* bytes = static_cast<const unsigned char*> (data);
    std::string encoded;
    encoded.reserve (size + 8);

    for (size_t i = 0; i < size && bytes[i] != 0; ++i)
    {
        const auto b = bytes[i];

        if (b < 0x80)
        {
            encoded.push_back ((char) b);
        }
        else
        {
            encoded.push_back ((char) (0xC0 | (b >> 6)));
            encoded.push_back ((char) (0x80 | (b & 0x3F)));
        }
    }

    return juce::String::fromUTF8 (encoded.data(), (int) encoded.size());
}
