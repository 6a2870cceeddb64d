/*
 * Splits text at white space and reads each piece as an int, so "12 7 x" gives 12, 7, 0.
 */
#include "XPelmorNumberList.h"

juce::StringArray XPelmorNumberList::XsplitPieces (const juce::String& text)
{
    juce::StringArray pieces;
    pieces.addTokens (text, " \t\r\n", juce::String());
    // Two separators in a row leave an empty token, which XreadInts would otherwise turn into an
    // extra 0.
    pieces.removeEmptyStrings();
    return pieces;
}

juce::Array<int> XPelmorNumberList::XreadInts (const juce::String& text)
{
    juce::Array<int> values;

    for (const auto& piece : XsplitPieces (text))
        values.add (piece.getIntValue());

    return values;
}
