#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The references of XML text ("&amp;", "&#65;", "&#x42;") read as the
    framework's parser reads them, in the only forms where its reading is
    sound. Shared by the reader's checks and the tree builder, so that what
    the one accepts is what the other decodes.

    Pure functions over bytes; any thread.
*/
struct XXMLReferences
{
    /** At p, just after an "&": one of the five predefined entity names and
        its ";", compared as the parser compares them (letter case ignored).
        Returns the character it stands for and sets length to the name's
        length with the ";"; returns 0 when p starts none of them. */
    static char XreadPredefined (const char* p, const char* end, size_t& length) noexcept;

    /** At p, an "&#": 1 to 12 decimal, or "x" and 1 to 8 hexadecimal, digits
        closed by ";". Sets length (from the "&" through the ";") and value;
        false for any other form. */
    static bool XreadCharacter (const char* p, const char* end, size_t& length, juce::uint64& value) noexcept;

    /** True for a value no character has: 0, a surrogate, above U+10FFFF. */
    static bool XisImpossible (juce::uint64 value) noexcept
    {
        return value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF;
    }
};
