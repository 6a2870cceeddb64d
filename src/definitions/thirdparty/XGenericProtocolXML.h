#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The writing pieces shared by every element of a generic protocol file, so
    that each element lists only its own attributes: each start tag begins a
    new line, an element without children is closed at once after its start
    tag, and a flag is written only when set, as "TRUE".

    Every function makes one write and returns false when the stream refuses
    it, so a writer can chain them with && and stop at the first failure.
    Attribute values are written with XDefinitionXML (escaped).

    Stateless; any thread.
*/
struct XGenericProtocolXML
{
    /** A line feed, "<" and tag. */
    static bool XopenStartTag (juce::OutputStream* stream, const juce::String& tag);

    /** ">" closing a start tag. */
    static bool XcloseStartTag (juce::OutputStream* stream);

    /** ">" and the end tag at once: an element without children. */
    static bool XcloseEmptyElement (juce::OutputStream* stream, const juce::String& tag);

    /** The end tag, on the line it stands on. */
    static bool XwriteEndTagInLine (juce::OutputStream* stream, const juce::String& tag);

    /** A line feed and the end tag. */
    static bool XwriteEndTag (juce::OutputStream* stream, const juce::String& tag);

    /** The attribute with "TRUE" when set; nothing (and true) when not. */
    static bool XwriteFlag (juce::OutputStream* stream, const juce::String& name, bool set);

    /** The attribute in signed decimal. */
    static bool XwriteNumber (juce::OutputStream* stream, const juce::String& name, juce::int64 value);

    /** The attribute as two lower-case hexadecimal digits. */
    static bool XwriteHexByte (juce::OutputStream* stream, const juce::String& name, juce::uint8 value);

    /** The attribute as bytes in two lower-case hexadecimal digits each,
        separated by single blanks. */
    static bool XwriteHexBytes (juce::OutputStream* stream, const juce::String& name, const void* data, size_t size);
};
