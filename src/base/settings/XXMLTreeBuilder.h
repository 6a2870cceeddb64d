#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class XXMLFlatChildren;

//==============================================================================
/**
    Builds, from UTF-8 text, the tree that juce::XmlDocument builds from the
    same text, in a fraction of its time: the framework's parser looks every
    element and attribute name up in the global string pool (a lock and a
    binary search by string comparison each), and reading a large project's
    modules spent a third of the open there. This builder keeps the names it
    met, per thread, as identifiers, and reads the bytes in place.

    It takes on only the ordinary forms: elements, attributes in either
    quote, character data, comments between the pieces, CDATA sections, the
    five predefined references (any letter case, as the framework reads them)
    and well-formed character references to characters that can exist,
    white space in ASCII. For anything else (a syntax error, an odd form the
    framework reads in its own way, a name or white space outside ASCII, a
    document nested deeper than a few hundred levels) it builds nothing and
    says so, and the caller hands the text to the framework's parser, whose
    result or error then stands as before.

    The text must have passed XXMLReader's checks: well-formed UTF-8, no zero
    byte. Any thread.
*/
class XXMLTreeBuilder
{
public:
    /** The root element of text; null when the text is not one this builder
        takes on (never for a reason of its own: the framework decides).
        With rows, the children its kind of parent holds are kept there as
        rows wherever they can be (see XXMLFlatChildren); rows is emptied
        first. */
    static std::unique_ptr<juce::XmlElement> Xbuild (const char* text, size_t size, XXMLFlatChildren* rows = nullptr);

    /** How deep elements may nest before the text goes to the framework. */
    static constexpr int C_deepest = 400;
};
