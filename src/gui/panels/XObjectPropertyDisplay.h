#pragma once

#include <base/parameters/XPropertyDataList.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class XBaseObject;
class XUndoableContainer;

//==============================================================================
/**
    The property sheet as the editors feed it: the objects whose properties it
    shows, the merged list of their properties, and which rows and groups are
    shown. The sheet's rows, widgets and editing come with the property sheet
    itself; until then it keeps what it is given and counts the row updates
    and layouts it is asked for.

    Message thread only.
*/
class XObjectPropertyDisplay : public juce::Component
{
public:
    static constexpr int C_groupCount = 43;

    /** Shows one property row with data (recorded). */
    virtual void xupdatePropertyData (KavrelPropertyID id, XPropertyData& data)
    {
        juce::ignoreUnused (data);
        updatedRows.add ((int) id);
    }

    /** Lays the shown rows out (recorded). */
    virtual void xrepositionAttributes()    { ++layouts; }

    XUndoableContainer* undoContainer = nullptr;
    juce::Array<XBaseObject*> components;
    juce::Array<XBaseObject*> ioPoints;
    juce::Array<XBaseObject*> links;
    XBaseObject* editedObject = nullptr;
    bool editing = false;
    bool dragAndDrop = false;
    XPropertyDataList propertyDataList;
    std::array<bool, KPROP_COUNT> shownProperties {};
    std::array<bool, C_groupCount> shownGroups {};

    juce::Array<int> updatedRows;       ///< ids passed to xupdatePropertyData since the last feed
    int layouts = 0;
};
