#pragma once

#include "XEditorListResizedListener.h"

#include <gui/editor/XBaseEditor.h>
#include <gui/windows/XBaseTableScreen.h>

class XProjectContainer;
class XProjectScheduleComponent;
class XProjectScheduleContainer;

//==============================================================================
/**
    The table of a schedule: one row per entry (number, name, preset number
    and name, start year, month, day, hour and minute, recurrence, and for a
    recurring entry the same five for its end) and a "Delete" button at the
    end of each row. Dates and times are chosen in option boxes and shown in
    the computer's local time; the name cell renames the entry in place. Every
    accepted change goes straight into the entry; the rows are pointers into
    the container, rebuilt by XupdateScreen, sorted by name or by start.

    Message thread only.
*/
class XSchedulerTable : public XBaseTableScreen,
                        public juce::Button::Listener
{
public:
    XSchedulerTable();
    ~XSchedulerTable() override;

    // The list covers the table; nothing is painted behind it.
    void paint (juce::Graphics&) override       {}
    void resized() override {}

    /** Renames the row's entry: true keeps the typed text, false (after a
        warning) makes the cell show the old name again. */
    bool XupdateStringValue (int row, int column, juce::String& text) override;

    /** A date, time or recurrence choice: true keeps it, false makes the box
        return to its previous item. */
    bool XupdateComboBoxValue (int row, int column, int id) override;

    /** The row's "Delete" button: asks, then removes the entry. */
    bool XperformAction (int row, int column, KavrelTableAction action) override;

    int getNumRows() override                       { return rows.size(); }
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int column, bool selected, juce::Component* existing) override;

    /** What paintCell writes in a cell of the painted columns 1 to 4; false
        (logged) for a row without entry, a table without project or preset
        container, or another column. */
    bool XgetCellText (int row, int column, juce::String& text);

    /** The two sort buttons. */
    void buttonClicked (juce::Button* button) override;

    /** Rebuilds the rows from the container in the chosen order, resizes
        itself and the list, and tells the resize listeners. */
    void XupdateScreen();

    /** Brings every option box of row in line with entry; then repaints the
        row (name order) or rebuilds the list (date order, which may change). */
    void xupdateEntireRow (int row, XProjectScheduleComponent* entry);

    /** Joins (once) or leaves the resize listeners. */
    void XaddResizeListener (XEditorListResizedListener* listener)     { resizeListeners.addIfNotAlreadyThere (listener); }
    void XremoveResizeListener (XEditorListResizedListener* listener)  { resizeListeners.removeFirstMatchingValue (listener); }

    /** The entry shown in row, or null. */
    XProjectScheduleComponent* XgetEntry (int row) const  { return rows[row]; }

    /** The id an option box of column shows for entry (local time); 9999 for
        a disabled end box; 0 for a column without a box. */
    static int XgetCellID (const XProjectScheduleComponent& entry, int column);

    static constexpr int C_frameWidth = 1050;
    static constexpr int C_labelHeight = 60;

    juce::Label description;
    juce::TableListBox list;
    juce::TextButton sortByDate;
    juce::TextButton sortByName;
    juce::Array<XEditorListResizedListener*> resizeListeners;   ///< not owned
    XProjectScheduleContainer* container = nullptr;             ///< not owned
    XProjectContainer* project = nullptr;                       ///< not owned
    juce::Array<XProjectScheduleComponent*> rows;               ///< not owned; the container's entries
    bool sortByNameFlag = true;

private:
    JUCE_DECLARE_NON_COPYABLE (XSchedulerTable)
};

//==============================================================================
/**
    The editor of a schedule (XProjectScheduleContainer): its whole surface is
    the table. The user adds an entry by dragging a preset from the component
    library onto it; the entry recalls that preset once, now, until the user
    picks its dates. There is no undo.

    With a container of another kind, or one that no project encloses, the
    table stays empty and hidden.

    Message thread only.
*/
class XSchedulerEditor : public XBaseEditor,
                         public XEditorListResizedListener
{
public:
    explicit XSchedulerEditor (XBaseContainer* container);

    /** Leaves the table's resize listeners. */
    ~XSchedulerEditor() override;

    /** Adds one entry to the container and refreshes the table; false (logged)
        without an entry or a container. */
    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;

    /** Presets dragged here from the component library while editing. */
    bool isInterestedInDragSource (const SourceDetails& details) override;

    /** A new entry "Schedule_1" (made unique by the container) for the preset. */
    void itemDropped (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails&) override {}

    /** The container and the table follow the table's new size. */
    void XlistResized (int width, int height) override;

    /** The entries have no views of their own: the table shows them. */
    void XinstantiateContainerGUIComponent() override {}

    /** The plain editor colour, without the canvas's edit-mode tiles: a list
        has no grid to place on. */
    void paint (juce::Graphics& g) override     { g.fillAll (backgroundColour); }

    /** The schedule this editor lists, or null when it is of another kind. */
    XProjectScheduleContainer* XgetListContainer() const noexcept   { return table.container; }

    int viewHeight = 400;                   ///< the height the hosting panel gives it
    int minimumHeight = 400;
    XSchedulerTable table;

private:
    JUCE_DECLARE_NON_COPYABLE (XSchedulerEditor)
};
