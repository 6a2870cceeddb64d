#pragma once

#include <base/core/KavrelTypes.h>

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The number readers of XUtility for text that is read in place: well-formed
    UTF-8 ended by a zero byte, such as a value inside a device's reply copied
    into a buffer that is reused from value to value. Each reads exactly as its
    XUtility counterpart reads the same text, and none makes a juce::String
    for the numeric types, so a reader converting many values in a row
    allocates nothing.

    All functions are stateless and may be called from any thread.
*/
struct XUtilityUTF8
{
    /** XUtility::XatoiText over text. */
    static int XatoiUTF8 (juce::CharPointer_UTF8 text) noexcept;

    /** XUtility::XparseDouble over text; allocates only when a long exponent
        that a long mantissa brings back into range is read normalised. */
    static double XparseDoubleUTF8 (juce::CharPointer_UTF8 text);

    /** XUtility::XconvertStringToVarDataValue over text: types 0 to 2 are read
        in place, the text and byte-block types through a text. */
    static void XconvertUTF8ToVarDataValue (juce::var& value, KavrelValueDataType type, juce::CharPointer_UTF8 text);
};
