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

/** The time zone's name as the list shows it: the custom row's in the
    interface language (label row 1153), the others as the table has them. */
inline juce::String xNetworkScreenZoneShownName (int row)
{
    return row == 0 ? xNetworkScreenLabel (1153) : xNetworkScreenZoneName (row);
}

/** The rule the custom row sends while the device has none of the table's. */
inline const char* const xNetworkScreenNoRule = "none";

/** The custom zone editor shows the rule; the "none" of a device without one
    is shown as the editor's grey hint, in the interface language. */
inline void xNetworkScreenShowCustomRule (juce::TextEditor& editor, const juce::String& rule)
{
    editor.setTextToShowWhenEmpty (xNetworkScreenLabel (453), juce::Colours::grey);
    editor.setText (rule == xNetworkScreenNoRule ? juce::String() : rule, false);
}

/** The rule the custom zone editor holds: an empty editor holds "none". */
inline juce::String xNetworkScreenCustomRule (const juce::TextEditor& editor)
{
    const auto text = editor.getText();
    return text.isEmpty() ? juce::String (xNetworkScreenNoRule) : text;
}
inline const juce::String& xNetworkScreenZoneFlag (int row)   { return XTimeZone::C_timeZoneList[3 * row + 1]; }
inline const juce::String& xNetworkScreenZoneRule (int row)   { return XTimeZone::C_timeZoneList[3 * row + 2]; }
