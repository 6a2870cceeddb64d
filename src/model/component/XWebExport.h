#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <set>

//==============================================================================
/** The control hash of one web site compile: for every driven parameter, by
    its full key text (device ID in decimal, ":", proxy key), the set of page
    indexes that show it. Keyed by the text itself rather than a 32-bit hash of
    it, so two parameters whose hashes collide keep their own records. */
using XWebControlHash = std::map<juce::String, std::set<int>>;

//==============================================================================
/** The text forms of the generated web site. A text without any character
    that needs escaping comes back unchanged. */
struct XWebText
{
    /** For the inside of a double-quoted JavaScript string: backslash, double
        and single quote, "</", control characters, U+2028 and U+2029. */
    static juce::String XjsString (const juce::String& text);

    /** For HTML text and attribute values: & < > " '. */
    static juce::String XhtmlText (const juce::String& text);

    /** For the XML configuration files: & " ' < >. */
    static juce::String XxmlText (const juce::String& text);

    /** Percent-encodes everything but letters, digits and "-_.~". */
    static juce::String XurlComponent (const juce::String& text);

    /** The file name (without ".html") of a web page: the page name with
        every character other than an ASCII letter, a digit, "-" or "_"
        turned into "_", so no page name reaches a path unchanged. */
    static juce::String XpageFileName (const juce::String& pageName);

    /** The key text under which a parameter is recorded in the control hash. */
    static juce::String XparameterKey (juce::uint64 device, juce::int64 proxyKey);

    /** "0x" + at least twelve upper-case hexadecimal digits; above 2^53 (past
        what a JavaScript number holds exactly) the same text between double
        quotes. */
    static juce::String XjsDeviceID (juce::uint64 device);

    /** "0x" + at least twelve upper-case hexadecimal digits. */
    static juce::String XdeviceIDText (juce::uint64 device);
};
