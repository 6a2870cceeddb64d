#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** How the web export writes: the text's UTF-8 bytes, without the terminating
    zero that OutputStream::writeString adds. */
struct XWebAppend
{
    static void Xappend (juce::OutputStream& stream, const juce::String& text)
    {
        stream.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }
};
