#pragma once

#include "XEditorListResizedListener.h"
#include "XListEditorFrame.h"

#include <gui/editor/XBaseEditor.h>
#include <gui/widgets/XDragAndDropData.h>
#include <gui/windows/XBaseTableScreen.h>

//==============================================================================
/**
    The table screen of a site manager's list editor: a description over the
    two sort buttons ("Sort by Name" and one other order) and the list, one
    row per Entry of a ListContainer. The rows are pointers into the
    container, rebuilt by XupdateScreen in the chosen order; every accepted
    change goes straight into the container.

    A list fills its rows (XfillRows) and paints and edits its own cells.

    Message thread only.
*/
template <class Entry, class ListContainer>
class XListEditorTable : public XBaseTableScreen,
                         public juce::Button::Listener
{
public:
    /** Lays out the frame of a table width pixels wide with description
        text (labelHeight high) and the other order's button captioned
        otherCaption; the name order is chosen. */
    XListEditorTable (const juce::String& text, int width, int labelHeight, XLabelTextID otherCaption)
        : frameWidth (width)
    {
        XListEditorFrame::XbuildFrame (*this, description, text, width, labelHeight, sortByOther, otherCaption,
                                       sortByName, *this, list, *this);
    }

    ~XListEditorTable() override
    {
        XListEditorFrame::XreleaseFrame (sortByOther, sortByName, *this, list);
    }

    // The list covers the table; nothing is painted behind it.
    void paint (juce::Graphics&) override       {}
    void resized() override {}

    int getNumRows() override                       { return rows.size(); }

    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override
    {
        XListEditorFrame::XpaintRowBackground (g, row, width, height, selected);
    }

    /** The two sort buttons. */
    void buttonClicked (juce::Button* button) override
    {
        if (XListEditorFrame::XchooseOrder (button, sortByName, sortByOther, sortByNameFlag))
            XupdateScreen();
    }

    /** Rebuilds the rows from the container in the chosen order, resizes
        itself and the list, and tells the resize listeners. */
    void XupdateScreen()
    {
        rows.clearQuick();

        if (container != nullptr)
            XfillRows();

        XListEditorFrame::XlayOut (*this, list, XgetFrameWidth(), rows.size(), resizeListeners);
    }

    /** The screen's width: the frame width it was built with, or its
        columns' when their headings made them wider. */
    int XgetFrameWidth() const      { return XListEditorFrame::XframeWidth (list, frameWidth); }

    /** Joins (once) or leaves the resize listeners. */
    void XaddResizeListener (XEditorListResizedListener* listener)     { resizeListeners.addIfNotAlreadyThere (listener); }
    void XremoveResizeListener (XEditorListResizedListener* listener)  { resizeListeners.removeFirstMatchingValue (listener); }

    /** The entry shown in row, or null. */
    Entry* XgetEntry (int row) const  { return rows[row]; }

    const int frameWidth;                                       ///< the least width
    juce::Label description;
    juce::TableListBox list;
    juce::TextButton sortByOther;                               ///< the order that is not by name
    juce::TextButton sortByName;
    juce::Array<XEditorListResizedListener*> resizeListeners;   ///< not owned
    ListContainer* container = nullptr;                         ///< not owned
    XProjectContainer* project = nullptr;                       ///< not owned
    juce::Array<Entry*> rows;                                   ///< not owned; the container's entries
    bool sortByNameFlag = true;

protected:
    /** Puts the container's entries into rows, by name when sortByNameFlag
        is set; called with a container only. */
    virtual void XfillRows() = 0;

    /** A name typed over row's entry, taken as every list takes it: refused
        without a container or an entry, then XListEditorFrame::XcheckTypedName;
        a name that passes goes to rename (entry), which warns and returns false
        when the list refuses it. An accepted name re-sorts the rows when they
        are in name order. True keeps the typed text. */
    template <class Rename>
    bool XrenameRow (int row, const juce::String& text, Rename&& rename)
    {
        auto* entry = rows[row];

        if (container == nullptr || entry == nullptr)
            return false;

        const auto check = XListEditorFrame::XcheckTypedName (text, entry->compName);

        if (check != XListEditorFrame::NameCheck::acceptable)
            return check == XListEditorFrame::NameCheck::unchanged;

        if (! rename (*entry))
            return false;

        if (sortByNameFlag)
            XupdateScreen();

        return true;
    }

    /** An action on row, as every list takes it: false without a container or
        an entry, true (nothing done) for anything but the "Delete" button;
        the button's click goes to remove (entry), which returns the result. */
    template <class Remove>
    bool XdeleteRow (int row, KavrelTableAction action, Remove&& remove)
    {
        auto* entry = rows[row];

        if (container == nullptr || entry == nullptr)
            return false;

        if (action != TABLE_ACTION_DELETE)
            return true;

        return remove (*entry);
    }

private:
    JUCE_DECLARE_NON_COPYABLE (XListEditorTable)
};

//==============================================================================
/**
    A site manager's list editor: its whole surface is its Table, which lists
    the entries of a ListContainer. While editing it takes drags of dropKind. With a container of another kind, or one
    that no project encloses, the table stays empty and hidden. There is no
    undo.

    Message thread only.
*/
template <class Table, class ListContainer, XDragAndDropType dropKind>
class XListEditor : public XBaseEditor,
                    public XEditorListResizedListener
{
public:
    explicit XListEditor (XBaseContainer* container)
        : XBaseEditor (container)
    {
        XListEditorFrame::XinstallTable<ListContainer> (*this, container);
    }

    /** Leaves the table's resize listeners. */
    ~XListEditor() override
    {
        table.XremoveResizeListener (this);
    }

    /** Drags of dropKind while editing. */
    bool isInterestedInDragSource (const SourceDetails& details) override
    {
        auto* data = editing && supportDragAndDrop ? XDragAndDropData::XfromVar (details.description) : nullptr;
        return data != nullptr && data->kind == dropKind;
    }

    void itemDragExit (const SourceDetails&) override {}

    /** The container and the table follow the table's new size. */
    void XlistResized (int width, int height) override
    {
        if (table.container != nullptr)
            XListEditorFrame::XfollowList (table.container, table, width, height);
    }

    /** The entries have no views of their own: the table shows them. */
    void XinstantiateContainerGUIComponent() override {}

    /** The plain editor colour, without the canvas's edit-mode tiles: a list
        has no grid to place on. */
    void paint (juce::Graphics& g) override     { g.fillAll (backgroundColour); }

    /** The container this editor lists, or null when it is of another kind. */
    ListContainer* XgetListContainer() const noexcept   { return table.container; }

    int viewHeight = 400;                   ///< the height the hosting panel gives it
    int minimumHeight = 400;
    Table table;

private:
    JUCE_DECLARE_NON_COPYABLE (XListEditor)
};
