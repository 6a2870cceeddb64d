#pragma once

#include <base/parameters/XGenericValueLookup.h>

#include <array>
#include <unordered_map>

//==============================================================================
/**
    A value table of a generic protocol ("VALUE_TABLE"): it relates the number a
    device uses (DSP value), the number the user interface uses (UI value) and
    the text shown to the user (display text, also read as a display number).

    @code
    <VALUE_TABLE TABLE_ID="3" NUM_DECIMAL="1">
      <ENTRY DSP="16" UI="1" DS="0.5 dB"/>
    </VALUE_TABLE>
    @endcode

    Ownership: its protocol definition owns it; parameter identifiers only point
    to it. Threads: filled once when the protocol is read, then only read, so
    any thread may look up without a lock.
*/
class XGenericValueTable : public XGenericValueLookup
{
public:
    /** An empty table with the id -1 and no decimals. */
    XGenericValueTable() = default;
    XGenericValueTable (const XGenericValueTable&) = default;
    XGenericValueTable& operator= (const XGenericValueTable&) = default;
    ~XGenericValueTable() override = default;

    /** Reads TABLE_ID, NUM_DECIMAL (above 4 read as 4) and every ENTRY child
        into the indexes, adding to what the table holds. Of entries repeating
        a DSP value the first keeps it (the others are logged); of entries
        repeating a UI value or display number the first keeps the key. */
    void XloadXML (const juce::XmlElement& element);

    /** TABLE_ID; -1 until read or when absent. */
    int XgetTableID() const noexcept                        { return tableID; }

    //==============================================================================
    int XgetNumberOfDecimals() const override               { return decimals; }
    bool XlookupDSPValue (int uiValue, int& dspValue) const override;
    bool XlookupUIValue (int dspValue, int& uiValue) const override;
    bool XlookupDisplayText (int dspValue, juce::String& text) const override;

    /** Misses for every display number when the table's decimals are negative,
        and for decimals above the table's. */
    bool XlookupUIValueForDisplayNumber (int decimals, int scaledDisplayNumber, int& uiValue) const override;

    //==============================================================================
    static const juce::String C_elementName;    ///< "VALUE_TABLE"
    static const juce::String C_tableIDTag;     ///< "TABLE_ID"
    static const juce::String C_decimalsTag;    ///< "NUM_DECIMAL"
    static const juce::String C_entryTag;       ///< "ENTRY"
    static const juce::String C_dspTag;         ///< "DSP"
    static const juce::String C_uiTag;          ///< "UI"
    static const juce::String C_displayTag;     ///< "DS"

    /** The most decimals a table keeps display-number keys for. */
    static constexpr int C_maxDecimals = 4;

private:
    void xaddEntry (int dspValue, int uiValue, const juce::String& displayText);

    int tableID = -1;
    int decimals = 0;
    std::unordered_map<int, int> dspToUI;
    std::unordered_map<int, juce::String> dspToText;
    std::unordered_map<int, int> uiToDSP;
    std::array<std::unordered_map<int, int>, C_maxDecimals + 1> displayNumberToUI;   ///< by decimals 0..4
};
