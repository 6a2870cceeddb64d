#pragma once

#include <base/utilities/XTimeZone.h>
#include <gui/text/XTextTables.h>

#include <cstring>

// What the three source files of XDeviceSetupNetworkScreen share.

inline juce::String xNetworkScreenLabel (int row)     { return XTextTables::XlookupLabel (row); }
inline juce::String xNetworkScreenMessage (int row)   { return XTextTables::XlookupMessage (row); }

/** Four address bytes; zeros for null. */
inline void xNetworkScreenCopy (juce::uint8* to, const juce::uint8* from)
{
    if (from != nullptr)
        std::memcpy (to, from, 4);
    else
        std::memset (to, 0, 4);
}

inline const juce::String& xNetworkScreenZoneName (int row)   { return XTimeZone::C_timeZoneList[3 * row]; }
inline const juce::String& xNetworkScreenZoneFlag (int row)   { return XTimeZone::C_timeZoneList[3 * row + 1]; }
inline const juce::String& xNetworkScreenZoneRule (int row)   { return XTimeZone::C_timeZoneList[3 * row + 2]; }
