#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    What a generic-protocol parameter identifier asks of its protocol's value
    table: the table's number of decimals and three lookups, each of which may
    miss. The value table of a generic protocol description implements it;
    identifiers only point to it.

    Ownership: the protocol definition owns the table and keeps it for the
    whole run; an identifier neither deletes it nor keeps it alive.
    Threads: the lookups only read, so the message thread and the generic
    protocol service thread may use one table at the same time.
*/
class XGenericValueLookup
{
public:
    virtual ~XGenericValueLookup() = default;

    /** The table's number of decimals ("NUM_DECIMAL"). */
    virtual int XgetNumberOfDecimals() const = 0;

    /** The DSP value that a user-interface value maps to; false when none. */
    virtual bool XlookupDSPValue (int uiValue, int& dspValue) const = 0;

    /** The user-interface value that a DSP value maps back to; false when
        none (also for tables that map only one way). */
    virtual bool XlookupUIValue (int dspValue, int& uiValue) const   { juce::ignoreUnused (dspValue, uiValue); return false; }

    /** The display text of a DSP value; false when none. */
    virtual bool XlookupDisplayText (int dspValue, juce::String& text) const = 0;

    /** The user-interface value of a display number given with decimals
        digits after the point (0 to 4), scaled by 10^decimals and truncated to
        an int; false when none. */
    virtual bool XlookupUIValueForDisplayNumber (int decimals, int scaledDisplayNumber, int& uiValue) const = 0;
};
