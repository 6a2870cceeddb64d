/*
 * Shows the entries of a schedule container as table rows whose dates and recurrence are edited in
 * option boxes, and makes a new entry from a preset dropped on the editor. A box works with ids,
 * while an entry stores times in milliseconds and a recurrence number; the helpers below convert
 * in both directions and must stay each other's inverse. A chosen id is written into the entry,
 * after which the row's boxes are read back from it, since one change can alter several of them.
 * In date order the list is then filled again, because the entry may belong in another row.
 */
#include "XSchedulerEditor.h"

#include "XListEditorFrame.h"

#include <base/core/XLogger.h>
#include <base/parameters/XUniqueName.h>
#include <gui/editor/XEditorPlacement.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/widgets/XDragAndDropData.h>
#include <gui/windows/XBaseTableComponent.h>
#include <gui/windows/XSchedulerTableChoices.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/container/XProjectScheduleContainer.h>
#include <model/project/XProjectPreset.h>
#include <model/project/XProjectScheduleComponent.h>

namespace
{
    // The order carries meaning. The five start columns, 5 to 9, and the five end columns, 11 to
    // 15, must each stay together in the sequence year to minute, because the date part is found
    // by subtraction. The recurrence, 10, lies between them, so loops and range tests over the
    // boxes cover it as well.
    enum XSchedulerColumn
    {
        xSchedulerItems = 1, xSchedulerName, xSchedulerPresetID, xSchedulerPresetName,
        xSchedulerYear, xSchedulerMonth, xSchedulerDay, xSchedulerHour, xSchedulerMinute,
        xSchedulerRecurring,
        xSchedulerEndYear, xSchedulerEndMonth, xSchedulerEndDay, xSchedulerEndHour, xSchedulerEndMinute,
        xSchedulerDelete
    };

    /** The part of a date a box shows: 0 year, 1 month, 2 day, 3 hour, 4 minute;
        -1 for the recurrence and for columns without a box. */
    int xSchedulerDatePart (int column)
    {
        // The day column is 7 and the year column 5, which gives part 2. The end day, 13 less 11,
        // gives the same part.
        if (column >= xSchedulerYear && column <= xSchedulerMinute)
            return column - xSchedulerYear;

        if (column >= xSchedulerEndYear && column <= xSchedulerEndMinute)
            return column - xSchedulerEndYear;

        return -1;
    }

    // Tells which of the two stored times a date box belongs to, and which boxes depend on the
    // recurrence.
    bool xSchedulerIsEndColumn (int column)
    {
        return column >= xSchedulerEndYear && column <= xSchedulerEndMinute;
    }

    /** The id a box of date part shows for time, taken in local time. A time
        the computer cannot convert reads as 1900-01-00 00:00. */
    int xSchedulerPartID (juce::int64 ms, int part)
    {
        const juce::Time time (ms);

        // Month, hour and minute count from 0 in juce::Time, but a combo box keeps id 0 for
        // "nothing selected", so they are moved up by one. Midnight gives the ids 1 and 1, and
        // 23:59 gives 24 and 60. Year and day are used as they are.
        switch (part)
        {
            case 0:  return time.getYear();
            case 1:  return time.getMonth() + 1;
            case 2:  return time.getDayOfMonth();
            case 3:  return time.getHours() + 1;
            // Any other part lands here as well, so callers must sort out -1 first.
            default: return time.getMinutes() + 1;
        }
    }

    /** ms with one date part replaced by what box id stands for, in local
        time, seconds cleared. The calendar carries a day the month lacks
        into the next month. */
    juce::int64 xSchedulerReplacePart (juce::int64 ms, int part, int id)
    {
        const juce::Time time (ms);
        int values[5] = { time.getYear(), time.getMonth(), time.getDayOfMonth(), time.getHours(), time.getMinutes() };
        // Takes back the offsets that xSchedulerPartID adds, so the two must change together.
        // Month id 3 becomes 2, which is March for juce::Time.
        const int fromID[5] = { 0, -1, 0, -1, -1 };
        values[part] = id + fromID[part];
        // With 31 January and month id 2 the values read 31 February, which comes out as 3 March
        // in a year of 365 days. Day and month can thus both change through one box.
        return juce::Time (values[0], values[1], values[2], values[3], values[4], 0, 0, true).toMilliseconds();
    }

    // One column's choices: texts and ids are parallel arrays with count elements each. The struct
    // only points at the shared tables and frees nothing.
    struct XSchedulerChoices
    {
        const juce::String* texts;
        int* ids;
        int count;
    };

    XSchedulerChoices xSchedulerChoicesOf (int column)
    {
        using C = XSchedulerTableChoices;

        // Must come before the switch: the recurrence has date part -1 and would otherwise be
        // given the minutes.
        if (column == xSchedulerRecurring)
            return { C::C_recurringList, C::C_recurringID, C::C_recurringCount };

        switch (xSchedulerDatePart (column))
        {
            case 0:  return { C::C_yearList, C::C_yearID, C::C_yearCount };
            case 1:  return { C::C_monthList, C::C_monthID, C::C_monthCount };
            case 2:  return { C::C_dayList, C::C_dayID, C::C_dayCount };
            case 3:  return { C::C_hourList, C::C_hourID, C::C_hourCount };
            // Also catches columns without a box, so the caller has to rule those out beforehand.
            default: return { C::C_minList, C::C_minID, C::C_minCount };
        }
    }
}

//==============================================================================
XSchedulerTable::XSchedulerTable()
    : XListEditorTable (XLiteral::XgetText (XLITERAL_TO_ADD_ITEMS_INTO_THE_SCHEDULE), C_frameWidth, C_labelHeight,
                        XLABEL_SORT_BY_DATE)
{

    // Clicks on the description and on the screen itself fall through to the
    // editor below, which takes the dropped presets.
    description.setInterceptsMouseClicks (false, false);
    // The second flag stays true so that the sort buttons and the list still get their clicks.
    setInterceptsMouseClicks (false, true);

    // The title is a string here, not a label id, because the date headings are written out as
    // plain text.
    struct Column { int id; juce::String title; int width, minimum, maximum; };
    const Column columns[] = {
        { xSchedulerItems,      XLabelText::XgetText (XLABEL_ITEMS),          40, 20, -1 },
        { xSchedulerName,       XLabelText::XgetText (XLABEL_SCHEDULE_NAME), 100, 50, -1 },
        { xSchedulerPresetID,   XLabelText::XgetText (XLABEL_PRESET_ID),      40, 20, -1 },
        { xSchedulerPresetName, XLabelText::XgetText (XLABEL_PRESET_NAME),   100, 40, -1 },
        { xSchedulerYear,       "Year",                                       60, 40, -1 },
        { xSchedulerMonth,      "Month",                                      60, 40, -1 },
        { xSchedulerDay,        "Day",                                        60, 40, -1 },
        { xSchedulerHour,       "Hr",                                         60, 40, -1 },
        { xSchedulerMinute,     "Min",                                        60, 40, -1 },
        { xSchedulerRecurring,  XLabelText::XgetText (XLABEL_RECURRING_TYPE), 100, 40, -1 },
        { xSchedulerEndYear,    "End Year",                                   60, 40, -1 },
        { xSchedulerEndMonth,   "End Month",                                  60, 40, -1 },
        { xSchedulerEndDay,     "End Day",                                    60, 40, -1 },
        { xSchedulerEndHour,    "End Hr",                                     60, 40, -1 },
        { xSchedulerEndMinute,  "End Min",                                    60, 40, -1 },
        { xSchedulerDelete,     XLabelText::XgetText (XLABEL_DELETE),         40, 40, 40 },
    };

    for (const auto& c : columns)
        XListEditorFrame::XaddColumn (list, c.id, c.title, c.width, c.minimum, c.maximum);
}

void XSchedulerTable::XfillRows()
{
    // Refilling can change which entry a row number stands for, so a row must not be carried
    // across a fill.
    container->XfillScheduleList (rows, sortByNameFlag);
}

//==============================================================================
void XSchedulerTable::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    XListEditorFrame::XpaintGridLines (g, width, height);
    juce::String text;

    // Without this return, columns 5 to 16 would reach the default case of XgetCellText and log an
    // error. The grid lines are already drawn by then.
    if (column >= xSchedulerYear && column <= xSchedulerDelete)
        return;     // the option-box and button columns are their cells' to draw

    if (XgetCellText (row, column, text))
        XListEditorFrame::XpaintCellText (g, text, width, height, column == xSchedulerItems);
}

bool XSchedulerTable::XgetCellText (int row, int column, juce::String& text)
{
    auto* entry = rows[row];
    // A table without a project and a project without presets both leave this null, so the one
    // test below covers them.
    auto* presets = project != nullptr ? project->presetContainer.get() : nullptr;

    if (presets == nullptr || entry == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchedulerTable::paintCell: Invalid row number");
        return false;
    }

    switch (column)
    {
        case xSchedulerItems:       text = juce::String (row + 1); break;
        case xSchedulerName:        text = entry->compName; break;
        // Preset ids count from 0 and are shown from 1, so id 0 reads "1". The name below is
        // looked up with the stored id.
        case xSchedulerPresetID:    text = juce::String ((int) entry->presetID + 1); break;
        case xSchedulerPresetName:  text = presets->XgetPresetName (entry->presetID); break;
        default:
            XLogger::Xlog (XLOG_ERROR, "XSchedulerTable::paintCell: Invalid Column ID");
            return false;
    }

    return true;
}

// Gives the id a box must select to show the entry's present state. Both the creation of cells and
// the refresh of a row use it, so they cannot disagree.
int XSchedulerTable::XgetCellID (const XProjectScheduleComponent& entry, int column)
{
    // Moved up by one to keep clear of id 0; XupdateComboBoxValue subtracts it again.
    if (column == xSchedulerRecurring)
        return entry.recurrence + 1;

    const int part = xSchedulerDatePart (column);

    // No box in this column: 0 is the combo box's own id for no selection.
    if (part < 0)
        return 0;

    if (! xSchedulerIsEndColumn (column))
        return xSchedulerPartID (entry.startTime, part);

    // A one-time entry shows "not applicable" in its end boxes whatever endTime holds. The stored
    // time is left alone, so it shows again when the entry is made recurring.
    return entry.recurrence != XSCHEDULE_ONE_TIME ? xSchedulerPartID (entry.endTime, part)
                                                  : XSchedulerTableChoices::C_notApplicableID;
}

juce::Component* XSchedulerTable::refreshComponentForCell (int row, int column, bool, juce::Component* existing)
{
    auto* entry = rows[row];

    // The list has given up existing, so it must be deleted even though there is no entry to show.
    if (entry == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSchedulerTable::refreshComponentForCell: Invalid row number");
        delete existing;
        return nullptr;
    }

    if (column == xSchedulerName)
    {
        auto* cell = XListEditorFrame::XreuseCell<XTextEditorTableComponent> (existing, row);

        if (cell == nullptr)
            cell = new XTextEditorTableComponent (row, column, this);

        // Set on reused cells too, as the row may hold another entry since the last call.
        XListEditorFrame::XshowNameCell (*cell, entry->compName);
        return cell;
    }

    if (column == xSchedulerDelete)
    {
        if (auto* cell = XListEditorFrame::XreuseCell<XButtonTableComponent> (existing, row))
            return cell;

        return new XButtonTableComponent (row, column, this, XLabelText::XgetText (XLABEL_DELETE), TABLE_ACTION_DELETE);
    }

    // The name and delete columns are dealt with above, so this leaves the item number and the two
    // preset columns, which paintCell draws.
    if (column < xSchedulerYear || column > xSchedulerEndMinute)
    {
        delete existing;
        return nullptr;
    }

    auto* cell = XListEditorFrame::XreuseCell<XComboBoxTableComponent> (existing, row);

    // The choices depend only on the column, so they are loaded once, when the box is made. What
    // depends on the entry is set below on each call.
    if (cell == nullptr)
    {
        cell = new XComboBoxTableComponent (row, column, this);
        const auto choices = xSchedulerChoicesOf (column);
        cell->XsetOptions (choices.texts, choices.ids, choices.count);
    }

    const int id = XgetCellID (*entry, column);
    // The accepted id and the visible selection are set together so that they agree. No
    // notification is sent, so filling the box is not taken for a choice by the user.
    cell->lastAcceptedId = id;
    cell->comboBox.setSelectedId (id, juce::dontSendNotification);

    // Set both ways, because a reused box may have been disabled for a one-time entry.
    if (xSchedulerIsEndColumn (column))
        cell->comboBox.setEnabled (entry->recurrence != XSCHEDULE_ONE_TIME);

    return cell;
}

//==============================================================================
bool XSchedulerTable::XupdateComboBoxValue (int row, int column, int id)
{
    auto* entry = rows[row];

    if (container == nullptr || entry == nullptr)
        return false;

    const int part = xSchedulerDatePart (column);

    if (part >= 0)
    {
        // A reference, so the assignment below changes the entry itself.
        auto& stored = xSchedulerIsEndColumn (column) ? entry->endTime : entry->startTime;
        stored = xSchedulerReplacePart (stored, part, id);
        // The time was written directly into the member, so the change has to be reported to the
        // owners here.
        entry->XpropagateParentModifiedState (true);
        xupdateEntireRow (row, entry);
        return true;
    }

    if (column == xSchedulerRecurring)
    {
        // Box id 1 stands for recurrence 0, the reverse of XgetCellID.
        entry->XsetRecurringType (id - 1);
        xupdateEntireRow (row, entry);
        return true;
    }

    return false;
}

// Brings the row's boxes in line with the entry after an edit. The whole row is done because a
// carried date moves day and month together, and a new recurrence enables or disables the end
// boxes.
void XSchedulerTable::xupdateEntireRow (int row, XProjectScheduleComponent* entry)
{
    if (entry == nullptr)
        return;

    for (int column = xSchedulerYear; column <= xSchedulerEndMinute; ++column)
    {
        auto* cell = dynamic_cast<XComboBoxTableComponent*> (list.getCellComponent (column, row));

        // A cell without an option box at the moment is passed over; refreshComponentForCell gives
        // it the right id when it makes one.
        if (cell == nullptr)
            continue;

        const int id = XgetCellID (*entry, column);
        cell->lastAcceptedId = id;
        cell->comboBox.setSelectedId (id, juce::dontSendNotification);

        if (xSchedulerIsEndColumn (column))
            cell->comboBox.setEnabled (entry->recurrence != XSCHEDULE_ONE_TIME);
    }

    // A date or recurrence cannot move a row in name order, so a repaint is enough. In date order
    // the list is filled again, which may give the entry another row; that is why this step comes
    // last.
    if (sortByNameFlag)
        list.repaintRow (row);
    else
        XupdateScreen();
}

bool XSchedulerTable::XupdateStringValue (int row, int, juce::String& text)
{
    return XrenameRow (row, text, [this, &text] (XProjectScheduleComponent& entry)
    {
        // Compares addresses: only an entry that the container still holds may be renamed.
        if (! container->children.contains (&entry))
        {
            XMessageBox::XshowWarningMessage (XLiteral::XgetText (XLITERAL_CANNOT_RENAME_CONTROL_OBJECT_OBJECT_NOT));
            return false;
        }

        // A container without a name registry makes no check for duplicates.
        if (container->uniqueNames != nullptr && container->uniqueNames->XisNameUsed (text))
        {
            XMessageBox::XshowWarningMessage (XLiteral::XgetText (XLITERAL_SCHEDULE_NAME_HAS_ALREADY_BEEN_USED));
            return false;
        }

        entry.XreplaceName (text);
        return true;
    });
}

bool XSchedulerTable::XperformAction (int row, int, KavrelTableAction action)
{
    return XdeleteRow (row, action, [this, row] (XProjectScheduleComponent& entry)
    {
        // Asks with the number shown in the first column: row 0 is announced as 1. On "No" nothing
        // has been changed.
        if (! XListEditorFrame::XconfirmRemoval (XLiteral::XgetText (XLITERAL_REMOVING_SCHEDULER_ITEM) + juce::String (row + 1)))
            return false;

        // The question ran a modal loop: the entry counts only if it is still there.
        return XListEditorFrame::XremoveEntry (*this, *container, container->children.contains (&entry) ? &entry : nullptr,
                                               XLiteral::XgetText (XLITERAL_ERROR_DELETING_SCHEDULE_OBJECT_OBJECT_NOT));
    });
}

//==============================================================================
XSchedulerEditor::XSchedulerEditor (XBaseContainer* c)
    : XListEditor (c)
{
}

// After false the component is still the caller's to delete.
bool XSchedulerEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    return XListEditorFrame::XaddEntry<XProjectScheduleContainer> (*this, component,
                                                                  "XSchedulerEditor::XdropOrPasteComponentToContainer");
}

void XSchedulerEditor::itemDropped (const SourceDetails& details)
{
    auto* data = XDragAndDropData::XfromVar (details.description);
    // Null when there is no drag data or when the payload is no preset; the test below turns both
    // away.
    auto* preset = data != nullptr ? data->payload.Xget<XProjectPreset>() : nullptr;

    // Leaves before XbeginDrop, so begin and finish stay paired.
    if (! editing || ! supportDragAndDrop || table.container == nullptr || table.project == nullptr
        || data == nullptr || data->kind != DRAG_TYPE_PRESET || preset == nullptr)
        return;

    XEditorPlacement::XbeginDrop (*this);

    auto* entry = dynamic_cast<XProjectScheduleComponent*> (
        XBaseObject::XcreateObject (XProjectScheduleComponent::C_objectID, dynamic_cast<XBaseObject*> (table.container), nullptr));

    if (entry != nullptr)
    {
        entry->componentID = 0;
        entry->displayOrder = -1;
        // Only the preset's id is kept. The table looks the name up at each painting, so it
        // follows a later change of the preset's name.
        entry->presetID = preset->presetID;
        entry->XsetName ("Schedule_1");

        // An entry the container did not take has no other owner and is deleted here.
        if (! XdropOrPasteComponentToContainer (entry))
            delete entry;
    }

    XEditorPlacement::XfinishDrop (*this);
}
