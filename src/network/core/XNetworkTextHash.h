#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

//==============================================================================
/**
    The 64-bit text hash that names a Pelmor target path and an HTTP background
    request: h = h × 101 + code point over the characters of the text, starting
    from 0, in unsigned 64-bit arithmetic that wraps.

    Example: "/Sys/Ip" hashes to 50776495699898.

    Stateless; any thread.
*/
struct XNetworkTextHash
{
    /** The hash of the characters of text. */
    static juce::uint64 Xhash64 (const juce::String& text) noexcept;

    /** The hash of the UTF-8 bytes at data, up to length bytes or the first zero
        byte, whichever comes first. Each well-formed UTF-8 sequence counts as
        its code point, as it would in a juce::String; a byte that is not part
        of one counts as its own value. */
    static juce::uint64 Xhash64 (const unsigned char* data, std::size_t length) noexcept;
};
