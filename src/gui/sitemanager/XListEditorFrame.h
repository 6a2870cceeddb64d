#pragma once

#include "XEditorListResizedListener.h"

#include <base/core/XLogger.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/text/XLabelTextID.h>
#include <gui/twins/XGUIConstant.h>

#include <juce_gui_basics/juce_gui_basics.h>

class XBaseContainer;
class XBaseObject;
class XProjectContainer;
class XSizableComponent;
class XTextEditorTableComponent;

//==============================================================================
/**
    The frame that the site manager's list editors share (the third-party
    control list and the schedule): a description over two sort buttons and
    the table, rows 22 pixels high, the table screen 110 pixels taller than its
    rows, zebra rows, grey grid lines, and the protocol by which the table
    screen tells its editor its new size.

    Static only; message thread only.
*/
struct XListEditorFrame
{
    static constexpr int C_rowHeight = 22;
    static constexpr int C_screenExtraHeight = 110;     ///< description, buttons and header
    static constexpr int C_listTop = 80;
    static constexpr int C_listExtraHeight = 30;        ///< the header and the outline
    static constexpr int C_minimumHeight = 400;
    static constexpr int C_buttonTop = 60;
    static constexpr int C_buttonWidth = 100;
    static constexpr int C_buttonHeight = 20;
    static constexpr juce::uint32 C_oddRowColour = 0xFFEEEEEE;
    static constexpr int C_headingInset = 4;            ///< the header's room either side of a heading

    /** Puts the description (text, label height), the two sort buttons ("Sort
        by Name" at x 0, the other at x 100) and the list on screen, with the
        list's model set to model and the name order marked active. */
    static void XbuildFrame (juce::Component& screen, juce::Label& description, const juce::String& text,
                             int width, int labelHeight, juce::TextButton& byOther, XLabelTextID otherCaption,
                             juce::TextButton& byName, juce::Button::Listener& buttonListener,
                             juce::TableListBox& list, juce::TableListBoxModel& model);

    /** Colours the active order's button grey and the other light grey. */
    static void XmarkSortButton (juce::TextButton& active, juce::TextButton& other);

    /** A click on one of the sort buttons: the order flag follows it and the
        button is marked; false (nothing changed) for any other button. */
    static bool XchooseOrder (juce::Button* clicked, juce::TextButton& byName, juce::TextButton& byOther, bool& sortByName);

    /** Undoes XbuildFrame's links before the screen goes. */
    static void XreleaseFrame (juce::TextButton& byOther, juce::TextButton& byName, juce::Button::Listener& buttonListener,
                               juce::TableListBox& list);

    /** Adds a column with the property flags every list uses (visible,
        resizable, draggable, in the column menu; not sortable). A maximum of
        -1 leaves the width open. width (and a maximum) is the least: a
        heading wider than it in the header's font widens the column to show
        it whole. */
    static void XaddColumn (juce::TableListBox& list, int id, const juce::String& title, int width,
                            int minimum, int maximum = -1);

    /** The width a table screen of the given least width takes: at least
        its list's columns, side by side within its outline. */
    static int XframeWidth (const juce::TableListBox& list, int least);

    /** The table screen's height for rows rows. */
    static int XscreenHeight (int rows) noexcept    { return C_rowHeight * rows + C_screenExtraHeight; }

    /** Gives screen and list the sizes for rows rows at width, refreshes the
        list and tells the resize listeners, last registered first. */
    static void XlayOut (juce::Component& screen, juce::TableListBox& list, int width, int rows,
                         juce::Array<XEditorListResizedListener*>& listeners);

    /** What an editor does when its table took width x height: its container
        gets that size (at least the minimum height) and the table screen
        those bounds. Nothing without a container. */
    static void XfollowList (XBaseContainer* container, juce::Component& screen, int width, int height);

    /** The container sized for its children and the screen to match, as an
        editor does after building or adding. */
    static void XfitContainer (XBaseContainer* container, juce::Component& screen, int width);

    /** A selected row light blue, odd rows 0xFFEEEEEE, even rows unfilled. */
    static void XpaintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected);

    /** The cell's bottom and right edges in grey. */
    static void XpaintGridLines (juce::Graphics& g, int width, int height);

    /** text in the cell (2 pixels in from each side), shortened with an
        ellipsis, vertically centred; left-aligned or centred. */
    static void XpaintCellText (juce::Graphics& g, const juce::String& text, int width, int height, bool centred);

    /** A name cell showing name (black on the light rows) as its accepted text. */
    static void XshowNameCell (XTextEditorTableComponent& cell, const juce::String& name);

    /** The first project among object and its owners, or null. */
    static XProjectContainer* XfindProject (XBaseObject* object);

    /** What the checks every list makes of a typed name found. */
    enum class NameCheck { refused, unchanged, acceptable };

    /** The checks every list makes of a name typed over current before its
        own: an empty name and one with characters a control name may not
        hold are refused with a warning; current itself is unchanged. */
    static NameCheck XcheckTypedName (const juce::String& text, const juce::String& current);

    /** "Removing ..." question: the caller's lead text, two line breaks and
        the proceed question, asked with "Yes" and "No". True for "Yes". */
    static bool XconfirmRemoval (const juce::String& lead);

    /** Shows text in a warning box. */
    static void xwarn (const juce::String& text);

    /** The end of a confirmed removal: entry (null when it went during the
        question) leaves container and the table shows the list anew; without
        one, notFound shows in a warning box. True when it was removed. */
    template <class Table>
    static bool XremoveEntry (Table& table, XBaseContainer& container, XBaseObject* entry, const juce::String& notFound)
    {
        if (entry == nullptr)
        {
            xwarn (notFound);
            return false;
        }

        container.XremoveChild (entry);
        table.XupdateScreen();
        return true;
    }

    /** What a list editor does when built on shown: with a container of its
        kind that a project encloses, the table shows in the editor, reports
        its size to it and lists the entries; in every case the editor gets
        the plain editor background, and a container of its kind the size its
        entries need. */
    template <class ListContainer, class Editor>
    static void XinstallTable (Editor& editor, XBaseContainer* shown)
    {
        auto& table = editor.table;
        auto* listed = dynamic_cast<ListContainer*> (shown);
        auto* enclosing = listed != nullptr ? XfindProject (dynamic_cast<XBaseObject*> (listed)) : nullptr;

        if (enclosing != nullptr)
        {
            editor.addAndMakeVisible (table);
            table.XaddResizeListener (&editor);
            table.container = listed;
            table.project = enclosing;
            table.XupdateScreen();
        }

        editor.opaqueBackground = false;
        editor.useBackgroundColour = true;
        editor.backgroundColour = XGUIConstant::C_editorColour;

        if (listed != nullptr)
            XfitContainer (listed, table, table.XgetFrameWidth());
    }

    /** A list editor's adding of one entry: logged (refusal, the editor's
        class and operation) and false without an entry or a container;
        otherwise the entry joins the container, which grows to hold it, and
        the table lists it. */
    template <class ListContainer, class Editor>
    static bool XaddEntry (Editor& editor, XSizableComponent* entry, const char* refusal)
    {
        if (entry == nullptr || editor.modelContainer == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (refusal) + ": Null object or container");
            return false;
        }

        editor.modelContainer->XaddChild (entry);

        if (auto* listed = dynamic_cast<ListContainer*> (editor.modelContainer))
            XfitContainer (listed, editor.table, editor.table.XgetFrameWidth());

        editor.table.XupdateScreen();
        return true;
    }

    /** The text cell, option box or button cell of type Cell that existing
        already is for row, or null; an existing component of another kind or
        row is deleted (the list hands the choice of keeping it to its model,
        and a reused cell must report its own row). */
    template <class Cell>
    static Cell* XreuseCell (juce::Component* existing, int row)
    {
        auto* cell = dynamic_cast<Cell*> (existing);

        if (cell != nullptr && cell->row == row)
            return cell;

        delete existing;
        return nullptr;
    }

    XListEditorFrame() = delete;
};
