#pragma once

#include <juce_core/juce_core.h>

#include <map>

//==============================================================================
/**
    A string-to-value table of a generic protocol ("STRING_TO_INT_TABLE"): it
    relates a text that travels in a message field to a number, both ways and
    one to one. A field names its table by STRING_LOOKUP_TABLE; the message
    encoder sends the table's text for a number, the decoder turns a received
    text into its number.

    @code
    <STRING_TO_INT_TABLE TABLE_ID="2">
      <ENTRY DSP_STR="ON" DSP_INT="1"></ENTRY>
    </STRING_TO_INT_TABLE>
    @endcode

    Texts are told apart by their whole text, so two texts of the same 32-bit
    hash code ("Aa" and "BB") are two entries.

    Ownership: its protocol description owns it. Threads: filled once when the
    protocol is read, then only read, without a lock.
*/
class XGenericStringToValueTable
{
public:
    /** An empty table with the id -1. */
    XGenericStringToValueTable() = default;

    /** Reads TABLE_ID and every ENTRY child, adding to what the table holds.
        An entry with an empty text is skipped; one that repeats a text or a
        number already held is logged and skipped. */
    void XloadXML (const juce::XmlElement& element);

    /** Writes the whole element on new lines, entries by ascending number;
        false at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream) const;

    /** TABLE_ID; -1 until read or when absent. */
    int XgetTableID() const noexcept                    { return tableID; }

    int XgetNumEntries() const noexcept                 { return (int) numberIndex.size(); }

    /** The text of number, or C_emptyString when the table has none. */
    const juce::String& XlookupString (int number) const;

    /** The number of text; 0 when the table has none (and for the empty text). */
    int XlookupValue (const juce::String& text) const;

    //==============================================================================
    static const juce::String C_emptyString;
    static const juce::String C_elementName;    ///< "STRING_TO_INT_TABLE"
    static const juce::String C_tableIDTag;     ///< "TABLE_ID"
    static const juce::String C_entryTag;       ///< "ENTRY"
    static const juce::String C_textTag;        ///< "DSP_STR"
    static const juce::String C_numberTag;      ///< "DSP_INT"

private:
    int tableID = -1;
    std::map<juce::String, int> textIndex;
    std::map<int, juce::String> numberIndex;
};
