#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    JSON from outside (device replies, downloads) as the framework's parser
    may safely see it.

    JUCE's parser recurses once per nesting level, accumulates an integer part
    in 64 bits without an overflow check and, after a minus sign, reads the
    next character as a digit whatever it is. Text that would hit one of these
    is refused before the parser sees it.

    Stateless; any thread.
*/
struct XJSONText
{
    /** False for text that nests deeper than maximumNesting, holds an integer
        part of more than 18 digits or an exponent of more than 9, or a minus
        sign that no digit follows. Texts in double or single quotes are
        skipped, with their backslash escapes. */
    static bool XisSafeForParser (const juce::String& text, int maximumNesting);

    /** Parses text into result when it is safe and JSON (an object or an
        array, or blank text, which gives void). result is written only on
        success. */
    static bool Xparse (const juce::String& text, juce::var& result, int maximumNesting);
};
