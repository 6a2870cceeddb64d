#pragma once

#include <base/core/KavrelPropertyID.h>

#include <juce_core/juce_core.h>

//==============================================================================
/** One row of the property sheet as the selected objects reported it. */
struct XPropertyData
{
    KavrelPropertyID propertyID = KPROP_ID;   ///< the entry's own index; never changes
    juce::var value;
    bool present = false;
    bool multiple = false;      ///< reported by more than one object
    bool readOnly = false;      ///< any report said read-only
    bool sameValue = false;     ///< the latest report equalled the stored (first) value
    bool hasOptions = false;
    juce::StringArray optionNames;
    juce::Array<int> optionValues;   ///< parallel to optionNames
    bool rangeFlag = false;
    int rangeMax = 2147483647;
    int rangeMin = -2147483647;
    int rangeStep = 0;

    /** Back to "not reported"; the value is kept. */
    void reset();
};

//==============================================================================
/**
    What the selected objects have to show in the property sheet: one entry per
    KavrelPropertyID. Objects add their properties in XloadPropertyAttributes;
    the list merges the reports of several objects (present if any reports it,
    read-only if any says so, the first value kept, only the options all offer).

    Message thread only.
*/
class XPropertyDataList
{
public:
    XPropertyDataList();

    /** Enters or merges one object's report of a property. */
    void XaddPropertyData (KavrelPropertyID id, bool readOnly, juce::var value);

    /** Sets the choices of a property; a later call keeps only the common ones. */
    void XsetPropertyOptions (KavrelPropertyID id, const juce::StringArray& names,
                              const juce::Array<int>& values);

    /** Drops a property that a subclass does not show. */
    void XremovePropertyData (KavrelPropertyID id);

    /** Empties the list for a new selection. */
    void XclearAll();

    /** Set when some property was reported more than once since XclearAll. */
    bool listFlag = false;

    XPropertyData entries[KPROP_COUNT];
};
