#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The list attributes of the library files ("EXCLUSIVE_MOD_ID", "MEM_BASE",
    "AFFELIATES"...): tokens separated by space, line feed, carriage return or
    tab, with no quoting. Every separator ends a token, so a leading, trailing
    or doubled separator yields an empty token (which reads as 0); empty text
    yields no tokens.

    All functions are static and thread-agnostic.
*/
struct XDefinitionTokenList
{
    /** The tokens of text, empty tokens included. */
    static juce::StringArray XsplitTokens (const juce::String& text);

    /** Each token read like atoi (saturating), in order. */
    static juce::Array<int> XreadIntegers (const juce::String& text);
};
