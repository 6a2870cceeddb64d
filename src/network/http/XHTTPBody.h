#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

//==============================================================================
/**
    The handling of HTTP response bodies that both connection classes share:
    reading a body to its end, turning its bytes into text, and parsing JSON
    from a server that may send anything.

    Stateless; any thread.
*/
struct XHTTPBody
{
    /** Reads stream to its end into bytes, announced length or not. False, with
        bytes holding what was read, when the body runs past maximumSize. */
    static bool XreadAll (juce::InputStream& stream, juce::MemoryBlock& bytes, juce::int64 maximumSize);

    /** The text of the bytes up to the first zero byte, read as UTF-8; a
        malformed sequence becomes U+FFFD. */
    static juce::String XtextUpToZero (const void* data, std::size_t size);

    /** How many leading bytes of data end on a whole UTF-8 sequence: size,
        unless the data ends inside a sequence whose remaining bytes may still
        come. */
    static std::size_t XcompleteUTF8Prefix (const void* data, std::size_t size) noexcept;

    /** Parses text as JSON into result. False when it is not JSON, or when
        XJSONText refuses it (logged): nesting deeper than C_maximumJSONDepth,
        a number too long for the parser, a trailing minus sign. */
    static bool XparseJSON (const juce::String& text, juce::var& result);

    /** A reply body as JSON: the text as received, or, when that fails, the
        text with XUtility::XunescapeString applied (a reply wrapped in quotes
        with its inner quotes escaped). When neither parses, result keeps
        what it held. */
    static bool XparseJSONReply (const juce::String& text, juce::var& result);

    static constexpr int C_maximumJSONDepth = 256;
};
