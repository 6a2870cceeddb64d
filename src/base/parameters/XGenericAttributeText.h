#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    How a typed attribute of a generic-protocol or Lua-driven device is read
    from what the user types and shown back, by its kind (the attribute type
    codes 0 to 13 of XGenericAttributeBuffer).

    Values are bytes in the order the attribute buffer keeps them (the
    machine's own). Pure functions; any thread.
*/
struct XGenericAttributeText
{
    /** What a typed text gives. */
    enum Outcome : int
    {
        XSTORED = 0,        ///< bytes hold the value
        XNOTHING = 1,       ///< the text stores nothing (kind 0, or binary data without tokens)
        XOUT_OF_RANGE = 2   ///< the number does not fit the kind; nothing is stored
    };

    /** Reads text as a value of kind into bytes.
        - 1 binary: the text is cut at every blank, tab, CR and LF (two in a
          row, or one at the end, make an empty token); each token's hex
          digits (others skipped) give one byte, its lowest; empty gives 0.
        - 2 to 9 integers: leading blanks, an optional sign, then digits up to
          the first other character (none reads 0). Unsigned kinds read
          unsigned; a number outside the kind's range is refused.
        - 10 double, 13 float: a decimal number at the start, else 0.
        - 11 boolean: an integer; 1 when it is not 0.
        - 12 text: its UTF-8 bytes. */
    static Outcome Xparse (int kind, const juce::String& text, juce::MemoryBlock& bytes);

    /** Shows the length bytes at data as a value of kind: hex bytes "01 ff",
        decimal numbers, doubles and floats in the shortest of six significant
        digits ("0.1", "1e+06"), booleans "1" or "0", texts as UTF-8 (a
        broken sequence repaired). Empty for kind 0, unknown kinds and a
        length that does not fit the kind. */
    static juce::String Xformat (int kind, const void* data, size_t length);

    /** Six significant digits, as printf's "%g" gives them. */
    static juce::String XformatGeneral (double value);

    XGenericAttributeText() = delete;
};
