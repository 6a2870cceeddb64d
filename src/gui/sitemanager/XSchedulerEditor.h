#pragma once

#include "XListEditor.h"

class XProjectScheduleComponent;
class XProjectScheduleContainer;

//==============================================================================
/**
    The table of a schedule: one row per entry (number, name, preset number
    and name, start year, month, day, hour and minute, recurrence, and for a
    recurring entry the same five for its end) and a "Delete" button at the
    end of each row. Dates and times are chosen in option boxes and shown in
    the computer's local time; the name cell renames the entry in place.
    Sorted by name or by start.

    Message thread only.
*/
class XSchedulerTable : public XListEditorTable<XProjectScheduleComponent, XProjectScheduleContainer>
{
public:
    XSchedulerTable();

    /** Renames the row's entry: true keeps the typed text, false (after a
        warning) makes the cell show the old name again. */
    bool XupdateStringValue (int row, int column, juce::String& text) override;

    /** A date, time or recurrence choice: true keeps it, false makes the box
        return to its previous item. */
    bool XupdateComboBoxValue (int row, int column, int id) override;

    /** The row's "Delete" button: asks, then removes the entry. */
    bool XperformAction (int row, int column, KavrelTableAction action) override;

    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int column, bool selected, juce::Component* existing) override;

    /** What paintCell writes in a cell of the painted columns 1 to 4; false
        (logged) for a row without entry, a table without project or preset
        container, or another column. */
    bool XgetCellText (int row, int column, juce::String& text);

    /** Brings every option box of row in line with entry; then repaints the
        row (name order) or rebuilds the list (date order, which may change). */
    void xupdateEntireRow (int row, XProjectScheduleComponent* entry);

    /** The id an option box of column shows for entry (local time); 9999 for
        a disabled end box; 0 for a column without a box. */
    static int XgetCellID (const XProjectScheduleComponent& entry, int column);

    static constexpr int C_frameWidth = 1050;
    static constexpr int C_labelHeight = 60;

protected:
    void XfillRows() override;

private:
    JUCE_DECLARE_NON_COPYABLE (XSchedulerTable)
};

//==============================================================================
/**
    The editor of a schedule (XProjectScheduleContainer). The user adds an
    entry by dragging a preset from the component library onto it; the entry
    recalls that preset once, now, until the user picks its dates.

    Message thread only.
*/
class XSchedulerEditor : public XListEditor<XSchedulerTable, XProjectScheduleContainer, DRAG_TYPE_PRESET>
{
public:
    explicit XSchedulerEditor (XBaseContainer* container);

    /** Adds one entry to the container and refreshes the table; false (logged)
        without an entry or a container. */
    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;

    /** A new entry "Schedule_1" (made unique by the container) for the preset. */
    void itemDropped (const SourceDetails& details) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XSchedulerEditor)
};
