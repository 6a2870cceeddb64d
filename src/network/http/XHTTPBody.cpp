#include "XHTTPBody.h"

#include <base/utilities/XJSONText.h>
#include <base/utilities/XUTF8Text.h>
#include <base/utilities/XUtility.h>

#include <cstring>

bool XHTTPBody::XreadAll (juce::InputStream& stream, juce::MemoryBlock& bytes, juce::int64 maximumSize)
{
    bytes.reset();

    const auto announced = stream.getTotalLength();

    if (announced > maximumSize)
        return false;

    char piece[16384];

    for (;;)
    {
        const int got = stream.read (piece, (int) sizeof (piece));

        if (got <= 0)
            return true;

        if ((juce::int64) bytes.getSize() + got > maximumSize)
            return false;

        bytes.append (piece, (size_t) got);

        if (announced > 0 && (juce::int64) bytes.getSize() >= announced)
            return true;
    }
}

juce::String XHTTPBody::XtextUpToZero (const void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    const auto* zero = std::memchr (data, 0, size);
    const auto length = zero != nullptr ? (std::size_t) (static_cast<const char*> (zero) - static_cast<const char*> (data))
                                        : size;
    return XUTF8Text::XrepairedText (data, length);
}

std::size_t XHTTPBody::XcompleteUTF8Prefix (const void* data, std::size_t size) noexcept
{
    const auto* bytes = static_cast<const unsigned char*> (data);

    // Find where the last sequence starts: at most three continuation bytes back.
    std::size_t start = size;

    for (std::size_t back = 1; back <= 4 && back <= size; ++back)
    {
        if ((bytes[size - back] & 0xC0) != 0x80)
        {
            start = size - back;
            break;
        }
    }

    if (start == size)
        return size;

    const auto lead = bytes[start];
    const std::size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return size - start < wanted ? start : size;
}

bool XHTTPBody::XparseJSON (const juce::String& text, juce::var& result)
{
    return XJSONText::Xparse (text, result, "XHTTPBody::XparseJSON", C_maximumJSONDepth);
}

bool XHTTPBody::XparseJSONReply (const juce::String& text, juce::var& result)
{
    // Devices that wrap their JSON in quotes escape its inner quotes; a plain
    // reply may hold escaped quotes inside its strings, which the unwrapping
    // would break, so it is read as it came first.
    juce::var parsed;

    if (! XparseJSON (text, parsed) && ! XparseJSON (XUtility::XunescapeString (text), parsed))
        return false;

    // A reply that is no JSON keeps the value of the last one that was.
    result = parsed;
    return true;
}
