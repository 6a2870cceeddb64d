#pragma once

#include "XEditorListResizedListener.h"

#include <gui/editor/XBaseEditor.h>
#include <gui/windows/XBaseTableScreen.h>

class XProjectContainer;
class XProjectThirdPartyControlComponent;
class XProjectThirdPartyControlContainer;

//==============================================================================
/**
    The table of a site manager's third-party control list: one row per entry
    (number, name, device, module, input channel, channel or band, parameter,
    display range, raw range) and a "Delete" button at the end of each row.
    The name cell renames the entry in place. Every accepted change goes
    straight into the container; the rows are pointers into it, rebuilt by
    XupdateScreen, sorted by name or by device.

    Message thread only.
*/
class XSM3rdPartyControlTable : public XBaseTableScreen,
                                public juce::Button::Listener
{
public:
    XSM3rdPartyControlTable();
    ~XSM3rdPartyControlTable() override;

    // The list covers the table; nothing is painted behind it.
    void paint (juce::Graphics&) override       {}
    void resized() override {}

    /** Renames the row's entry: true keeps the typed text, false (after a
        warning) makes the cell show the old name again. */
    bool XupdateStringValue (int row, int column, juce::String& text) override;

    /** The row's "Delete" button: asks, then removes the entry. */
    bool XperformAction (int row, int column, KavrelTableAction action) override;

    int getNumRows() override                       { return rows.size(); }
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int column, bool selected, juce::Component* existing) override;

    /** What paintCell writes in a cell of the painted columns 1 to 9; false
        (logged) for a row without entry, a table without project or another
        column. */
    bool XgetCellText (int row, int column, juce::String& text);

    /** The two sort buttons. */
    void buttonClicked (juce::Button* button) override;

    /** Rebuilds the rows from the container in the chosen order, resizes
        itself and the list, and tells the resize listeners. */
    void XupdateScreen();

    /** Joins (once) or leaves the resize listeners. */
    void XaddResizeListener (XEditorListResizedListener* listener)     { resizeListeners.addIfNotAlreadyThere (listener); }
    void XremoveResizeListener (XEditorListResizedListener* listener)  { resizeListeners.removeFirstMatchingValue (listener); }

    /** The entry shown in row, or null. */
    XProjectThirdPartyControlComponent* XgetEntry (int row) const  { return rows[row]; }

    static constexpr int C_frameWidth = 950;
    static constexpr int C_labelHeight = 80;
    static constexpr int C_maxNameLength = 32;

    juce::Label description;
    juce::TableListBox list;
    juce::TextButton sortByDevice;
    juce::TextButton sortByName;
    juce::Array<XEditorListResizedListener*> resizeListeners;   ///< not owned
    XProjectThirdPartyControlContainer* container = nullptr;    ///< not owned
    XProjectContainer* project = nullptr;                       ///< not owned
    juce::Array<XProjectThirdPartyControlComponent*> rows;      ///< not owned; the container's entries
    bool sortByNameFlag = true;

private:
    JUCE_DECLARE_NON_COPYABLE (XSM3rdPartyControlTable)
};

//==============================================================================
/**
    The editor of a site manager's third-party control list
    (XProjectThirdPartyControlContainer): its whole surface is the table. The
    user adds entries by dragging control widgets off a control panel onto it;
    each widget bound to a DSP parameter of the maker's processors becomes an
    entry named module_parameter_channel. There is no undo.

    With a container of another kind, or one that no project encloses, the
    table stays empty and hidden.

    Message thread only.
*/
class XSM3rdPartyControlEditor : public XBaseEditor,
                                 public XEditorListResizedListener
{
public:
    explicit XSM3rdPartyControlEditor (XBaseContainer* container);

    /** Leaves the table's resize listeners. */
    ~XSM3rdPartyControlEditor() override;

    /** Adds one entry to the container and refreshes the table; false (logged)
        without an entry or a container. */
    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;

    /** Canvas widgets dragged here while editing. */
    bool isInterestedInDragSource (const SourceDetails& details) override;

    /** Lists every dropped widget it can; one warning names the rest. */
    void itemDropped (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails&) override {}

    /** The container and the table follow the table's new size. */
    void XlistResized (int width, int height) override;

    /** The entries have no views of their own: the table shows them. */
    void XinstantiateContainerGUIComponent() override {}

    /** The plain editor colour, without the canvas's edit-mode tiles: a list
        has no grid to place on. */
    void paint (juce::Graphics& g) override     { g.fillAll (backgroundColour); }

    /** The container this editor lists, or null when it is of another kind. */
    XProjectThirdPartyControlContainer* XgetListContainer() const noexcept   { return table.container; }

    int viewHeight = 400;                   ///< the height the hosting panel gives it
    int minimumHeight = 400;
    XSM3rdPartyControlTable table;

private:
    JUCE_DECLARE_NON_COPYABLE (XSM3rdPartyControlEditor)
};
