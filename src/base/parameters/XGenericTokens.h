#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The token rules of the texts in generic protocol and driver definitions:
    byte lists, constants, default values and key-field lists.

    A list is cut at every blank, line feed, carriage return and tab, and each
    separator ends a piece, so two separators in a row, or one at either end,
    leave an empty piece between them ("01  02 " is four pieces, two of them
    empty). A hexadecimal piece counts its hexadecimal digits in order and
    skips every other character; no digit reads as 0.

    Stateless; any thread.
*/
struct XGenericTokens
{
    /** The pieces of text; none for the empty text. */
    static juce::StringArray Xsplit (const juce::String& text);

    /** The number the hexadecimal digits of text spell, in 32-bit arithmetic
        that wraps (so the low 8 bits are those of the last two digits). */
    static juce::uint32 XhexValue (const juce::String& text) noexcept;

    /** One byte per piece of text, the low 8 bits of its hexadecimal value:
        "01 A0 ff" gives 01 A0 FF, "0A  1b" gives 0A 00 1B, the empty text
        nothing. */
    static juce::MemoryBlock XhexBytes (const juce::String& text);
};
