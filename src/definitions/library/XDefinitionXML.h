#pragma once

#include <base/core/KavrelTypes.h>

#include <juce_core/juce_core.h>

#include <functional>

//==============================================================================
/**
    The reading and writing mechanics every definition class shares, so that each
    class lists only its own fields.

    Reading: attribute names match exactly, with case; a flag is true only for the
    exact text "TRUE"; integers are read the way C atoi reads them (leading white
    space, optional sign, leading digits, 0 when there are none) but saturate
    instead of overflowing. An absent attribute gives the default passed in.

    Writing: each attribute is one write of a space, the name, "=", a double
    quote, the value escaped by XXMLUtility::XconvertTextForXML and a double
    quote. Writers return false at the first failed write.

    All functions are static and thread-agnostic.
*/
struct XDefinitionXML
{
    /** The attribute's text, or fallback when the element has no such attribute. */
    static juce::String XreadText (const juce::XmlElement& element, const juce::String& name,
                                   const juce::String& fallback = {});

    /** The attribute read like atoi (saturating), or fallback when absent. */
    static int XreadInt (const juce::XmlElement& element, const juce::String& name, int fallback = 0);

    /** True only when the attribute reads exactly "TRUE". */
    static bool XreadFlag (const juce::XmlElement& element, const juce::String& name);

    /** False only when the attribute reads exactly "FALSE" (absent and anything else: true). */
    static bool XreadFlagUnlessFalse (const juce::XmlElement& element, const juce::String& name);

    /** Calls visit for every child whose tag equals tag without regard to case,
        in document order. */
    static void XforEachChild (const juce::XmlElement& element, const juce::String& tag,
                               const std::function<void (const juce::XmlElement&)>& visit);

    /** Writes one attribute, value escaped, in one write of the stream. */
    static bool XwriteAttribute (juce::OutputStream* stream, const juce::String& name, const juce::String& value);

    /** Writes one attribute holding a number in unsigned (for ids) or signed decimal. */
    static bool XwriteAttribute (juce::OutputStream* stream, const juce::String& name, juce::uint32 value);
    static bool XwriteSignedAttribute (juce::OutputStream* stream, const juce::String& name, juce::int64 value);
};
