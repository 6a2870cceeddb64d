#include "XPropertyDataList.h"

namespace
{
    /** The entry of id, or null for an id outside the table: a bad id from a
        caller must not write past the array. */
    XPropertyData* findEntry (XPropertyData (&entries)[KPROP_COUNT], KavrelPropertyID id)
    {
        if (id < 0 || id >= KPROP_COUNT)
        {
            jassertfalse;
            return nullptr;
        }

        return &entries[id];
    }
}

//==============================================================================
void XPropertyData::reset()
{
    present = false;
    multiple = false;
    readOnly = false;
    sameValue = false;
    hasOptions = false;
    optionNames.clear();
    optionValues.clear();
    rangeFlag = false;
    rangeMax = 2147483647;
    rangeMin = -2147483647;
    rangeStep = 0;
}

//==============================================================================
XPropertyDataList::XPropertyDataList()
{
    for (int i = 0; i < KPROP_COUNT; ++i)
        entries[i].propertyID = static_cast<KavrelPropertyID> (i);
}

void XPropertyDataList::XaddPropertyData (KavrelPropertyID id, bool readOnly, juce::var value)
{
    auto* entry = findEntry (entries, id);

    if (entry == nullptr)
        return;

    // Never cleared here: one read-only object makes the whole selection read-only.
    if (readOnly)
        entry->readOnly = true;

    if (! entry->present)
    {
        entry->value = std::move (value);
        entry->present = true;
        entry->sameValue = true;
    }
    else
    {
        // The first object's value stays; one differing report makes the
        // selection mixed for good, so the sheet never shows one object's value
        // as if all held it.
        entry->multiple = true;

        if (entry->value != value)
            entry->sameValue = false;
    }

    if (entry->multiple)
        listFlag = true;
}

void XPropertyDataList::XsetPropertyOptions (KavrelPropertyID id, const juce::StringArray& names,
                                             const juce::Array<int>& values)
{
    auto* entry = findEntry (entries, id);

    if (entry == nullptr)
        return;

    if (! entry->hasOptions)
    {
        entry->hasOptions = true;
        entry->optionNames = names;
        entry->optionValues = values;
        return;
    }

    // A selection offers only the choices every object offers, with the values of
    // the first object that offered them.
    juce::StringArray keptNames;
    juce::Array<int> keptValues;

    for (int i = 0; i < entry->optionNames.size(); ++i)
    {
        if (names.contains (entry->optionNames[i], false))
        {
            keptNames.add (entry->optionNames[i]);
            keptValues.add (entry->optionValues[i]);   // 0 past the end of a shorter value list
        }
    }

    entry->optionNames = std::move (keptNames);
    entry->optionValues = std::move (keptValues);
}

void XPropertyDataList::XremovePropertyData (KavrelPropertyID id)
{
    if (auto* entry = findEntry (entries, id))
        entry->reset();
}

void XPropertyDataList::XclearAll()
{
    listFlag = false;

    for (auto& entry : entries)
        entry.reset();
}
