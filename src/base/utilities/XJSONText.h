#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The one door through which outside text (a device's reply, an HTTP body)
    reaches JUCE's JSON parser.

    The parser recurses once per nesting level, reads integers and exponents
    into fixed-size arithmetic and reads past the end of a text that ends in a
    minus sign; it also takes single-quoted strings. Text that could trip any
    of these is refused before the parser sees it, with a logged line naming
    the caller.

    Stateless; any thread.
*/
struct XJSONText
{
    /** False for text the parser must not see: nesting deeper than
        maximumNesting, an integer or exponent long enough to overflow the
        parser's arithmetic, or a minus sign with no digit after it. Brackets
        and digits inside strings of either quote do not count. Fractions may
        be long: they are read with a bounded number of significant digits. */
    static bool XisSafeForParser (const juce::String& text, int maximumNesting = C_maximumNesting);

    /** Parses text into result when it is safe and is JSON. A refusal is
        logged as caller's ("XFoo::Xbar") and leaves result void; text that is
        simply not JSON is not logged (a web server's page is no fault). */
    static bool Xparse (const juce::String& text, juce::var& result, const char* caller,
                        int maximumNesting = C_maximumNesting);

    static constexpr int C_maximumNesting = 64;
    static constexpr int C_maximumIntegerDigits = 18;
    static constexpr int C_maximumExponentDigits = 9;
};
