#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The number lists of the Pelmor family's device elements (GLIVEN_ID,
    INSTALLED_DRIVERS, DSP_DEVICES): written as decimals joined by one blank,
    read back split at blanks, tabs, carriage returns and line feeds, each
    piece read as C's atoi reads it (its leading digits; 0 without any).

    Static functions only; any thread.
*/
struct XPelmorNumberList
{
    /** The non-empty pieces of text between the separators. */
    static juce::StringArray XsplitPieces (const juce::String& text);

    /** The pieces of text as signed 32-bit numbers. */
    static juce::Array<int> XreadInts (const juce::String& text);

    /** The values written as unsigned decimals joined by one blank. */
    template <typename Number>
    static juce::String XjoinUnsigned (const juce::Array<Number>& values)
    {
        using Unsigned = std::make_unsigned_t<Number>;
        juce::String text;

        for (int i = 0; i < values.size(); ++i)
            text << (i > 0 ? " " : "") << juce::String ((juce::uint64) (Unsigned) values.getReference (i));

        return text;
    }

    XPelmorNumberList() = delete;
};
