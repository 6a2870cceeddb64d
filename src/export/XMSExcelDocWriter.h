#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The shared-strings part ("xl/sharedStrings.xml") of the workbooks the report
    exports write: every distinct cell text once, cells refer to it by index.

    The state is static and starts empty; an export resets and refills it. It is
    changed only by an export, on the message thread.
*/
class XMSExcelDocWriter
{
public:
    XMSExcelDocWriter() = delete;

    //==============================================================================
    /** The XML declaration, a newline and the opening of the "sst" element up to
        a trailing blank; the writer adds the count attributes and the ">". */
    static const juce::String C_shareStringHeading;
    static const juce::String C_shareStringEnding;   ///< "</sst>"
    static const juce::String C_stringBegin;         ///< "<si><t>", before each text
    static const juce::String C_stringEnd;           ///< "</t></si>", after each text

    //==============================================================================
    /** The shared-string index of each text (101 buckets). */
    static juce::HashMap<juce::String, int> C_stringIndexMap;

    /** The shared strings in index order. */
    static juce::StringArray C_stringArray;

    static int C_numOfString;         ///< cell texts counted, repeats included; 0 at load
    static int C_numUniqueString;     ///< distinct texts; 0 at load
};
