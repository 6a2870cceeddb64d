/*
 * Lists the third-party control names of a project in a table where they can be renamed, deleted
 * and exported to a workbook. Xsetup fills rows from the project; the table then calls back into
 * the screen to paint plain cells and to build the name editors and Delete buttons. Edits and
 * button presses are handled by XupdateStringValue and XperformAction, which send their requests
 * to the project straight away, so the dialog has nothing left to apply when it closes.
 * XexportList writes from the same rows, whichever columns are visible.
 */
#include "XConsole3rdPartyControlManagerDialog.h"
#include "XConsole3rdPartyControlConfigDialog.h"

#include <base/core/XLogger.h>
#include <gui/windows/XComponentSingletonHolder.h>
#include <base/settings/XSystemSetting.h>
#include <export/XMSExcel3rdPartyDocWriter.h>
#include <base/utilities/XUtility.h>
#include <gui/dialogs/project/XSaveTarget.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XBaseTableComponent.h>
#include <gui/windows/XScrollWindow.h>
#include <model/compilable/XDSP3rdPartyControlList.h>
#include <model/container/XProjectContainer.h>

namespace
{
    XComponentSingletonHolder<XConsole3rdPartyControlManagerDialog> console3rdPartyManagerDialogSingleton;

    // width and maximum are pixels, with -1 for no upper limit. Hidden columns start out of sight,
    // but the header's menu can bring them back.
    struct XManagerColumn
    {
        int label, width, maximum;
        bool hidden;
    };

    // The entry at index i is the column with ID i + 1, as JUCE doesn't allow 0 as a column ID:
    // index 6 is column 7, the name, and index 7 is column 8, the Delete button. XgetCellText
    // writes these IDs out in its switch, so inserting a column means renumbering there too.
    constexpr XManagerColumn xManagerColumns[XConsole3rdPartyControlManagerScreen::C_columnCount] = {
        { 546, 180, -1, false }, { 506, 40, -1, false }, { 547, 180, -1, false }, { 548, 60, -1, false },
        { 549, 60, -1, false },  { 550, 60, -1, false }, { 493, 210, -1, false }, { 89, 40, 40, false },
        { 494, 60, -1, false },  { 159, 100, -1, true }, { 474, 60, -1, true },   { 475, 60, -1, true },
        { 495, 60, -1, true },   { 496, 60, -1, true },  { 497, 60, -1, true },   { 498, 60, -1, true }
    };

    constexpr int xManagerNameColumn = 7, xManagerDeleteColumn = 8;

    juce::String xManagerText (const juce::String* text)   { return text != nullptr ? *text : juce::String(); }
    juce::String xManagerYesNo (bool yes)                  { return XTextTables::XlookupLabel (yes ? 81 : 82); }
    void xManagerWarn (int message)                        { XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (message)); }
}

XConsole3rdPartyControlManagerScreen* XConsole3rdPartyControlManagerDialog::C_3rdPartyScreen = nullptr;
XScrollWindow* XConsole3rdPartyControlManagerDialog::C_3rdPartyScroll = nullptr;

//==============================================================================
XConsole3rdPartyControlManagerScreen::XConsole3rdPartyControlManagerScreen()
{
    table.setModel (this);
    table.setColour (juce::ListBox::outlineColourId, juce::Colours::grey);
    table.setOutlineThickness (1);
    table.setColour (juce::ListBox::backgroundColourId, juce::Colours::white);
    addAndMakeVisible (table);

    exportButton.setButtonText (XTextTables::XlookupLabel (565));
    exportButton.addListener (this);
    addAndMakeVisible (exportButton);

    auto& header = table.getHeader();
    // No sortable flag is given: rows stay in list order, which XgetCellText needs, as it compares
    // a row with the one above.
    const int flags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable
                    | juce::TableHeaderComponent::draggable | juce::TableHeaderComponent::appearsOnColumnMenu;

    for (int i = 0; i < C_columnCount; ++i)
    {
        const auto& column = xManagerColumns[i];
        // Column 2 may shrink to 20 pixels and the others to 40. Column 8 has 40 as width, minimum
        // and maximum, which fixes its size.
        header.addColumn (XTextTables::XlookupLabel (column.label), i + 1, column.width,
                          i == 1 ? 20 : 40, column.maximum, flags);
    }

    for (int i = 0; i < C_columnCount; ++i)
        if (xManagerColumns[i].hidden)
            header.setColumnVisible (i + 1, false);

    setSize (920, 530);
}

XConsole3rdPartyControlManagerScreen::~XConsole3rdPartyControlManagerScreen()
{
    exportButton.removeListener (this);
    // The table is a member and outlives this body, so it lets go of its model before the model is
    // gone.
    table.setModel (nullptr);
}

// Rows are emptied before the null test, so without a project the table is empty and the export
// button is off. The project is kept as a plain pointer and has to stay alive while the screen is
// bound to it.
void XConsole3rdPartyControlManagerScreen::Xsetup (XProjectContainer* newProject)
{
    project = newProject;
    rows.clearQuick();
    rows.minimiseStorageOverheads();

    if (project != nullptr)
        project->XfillProject3rdPartyControlConfigList (rows);

    exportButton.setEnabled (! rows.isEmpty());
    table.updateContent();
    repaint();
}

void XConsole3rdPartyControlManagerScreen::xrefill()
{
    rows.clearQuick();
    rows.minimiseStorageOverheads();

    if (project != nullptr)
        project->XfillProject3rdPartyControlConfigList (rows);

    table.updateContent();
    repaint();
}

// Bounds check for row numbers: -1 or a row past the end gives null, which the callers test, since
// a table may ask about rows that no longer exist.
XDSP3rdPartyConfigData* XConsole3rdPartyControlManagerScreen::xentry (int row) const
{
    return juce::isPositiveAndBelow (row, rows.size()) ? rows[row] : nullptr;
}

// Leaves out a device or module name that repeats the row above. Rows A/X, A/X, A/Y and B/Y show A
// and X, then two blanks, then a blank and Y, then B and Y: a new device brings the module name
// back even if it is the same. Columns 7 and 8 fall to the default, as components show them.
juce::String XConsole3rdPartyControlManagerScreen::XgetCellText (int row, int column) const
{
    auto* entry = xentry (row);

    if (entry == nullptr)
        return {};

    auto* previous = row > 0 ? xentry (row - 1) : nullptr;
    const auto sameDevice = previous != nullptr && xManagerText (previous->deviceName) == xManagerText (entry->deviceName);

    switch (column)
    {
        case 1:  return sameDevice ? juce::String() : xManagerText (entry->deviceName);
        case 2:  return juce::String (entry->listPosition);
        case 3:  return sameDevice && xManagerText (previous->moduleName) == xManagerText (entry->moduleName)
                            ? juce::String() : xManagerText (entry->moduleName);
        // Channels count from 0 and show from 1: 0 gives "1", 254 gives "255", and 255 or more
        // gives "N/A".
        case 4:  return entry->channel >= 255 ? juce::String ("N/A") : juce::String (entry->channel + 1);
        case 5:  return entry->aux < 0 ? juce::String ("N/A") : juce::String (entry->aux + 1);
        case 6:  return xManagerText (entry->parameterName);
        case 9:  return XConsole3rdPartyControlConfigDialog::XgetDataTypeName (entry->thirdPartyType);
        // The parameter definitions carry no write protection of their own.
        case 10: return XTextTables::XlookupLabel (503);
        case 11: return entry->maximumText;
        case 12: return entry->minimumText;
        case 13: return juce::String (entry->rawMaximum);
        case 14: return juce::String (entry->rawMinimum);
        case 15: return xManagerYesNo (entry->thirdPartyToggle);
        case 16: return xManagerYesNo (entry->thirdPartyIncrement);
        default: return {};
    }
}

// Gives 15 texts for a valid row: device, position and module, then columns 4 to 16 without the
// Delete column, which are 12. Hidden columns are included. An invalid row gives an empty array.
juce::StringArray XConsole3rdPartyControlManagerScreen::XgetExportRow (int row) const
{
    auto* entry = xentry (row);

    if (entry == nullptr)
        return {};

    // Unlike the table, the workbook compares the objects, not their names.
    auto* previous = row > 0 ? xentry (row - 1) : nullptr;
    // deviceName is compared as a pointer: two devices that are both called "A" are told apart
    // here, while the table blanks the second name.
    const bool newDevice = previous == nullptr || previous->deviceProjectID != entry->deviceProjectID
                        || previous->deviceName != entry->deviceName;
    // newDevice is true in the first row, so previous isn't dereferenced when it is null.
    const bool newModule = newDevice || previous->moduleComponentID != entry->moduleComponentID;

    juce::StringArray texts;
    texts.add (newDevice ? xManagerText (entry->deviceName) : juce::String());
    texts.add (juce::String (entry->listPosition));
    texts.add (newModule ? xManagerText (entry->moduleName) : juce::String());

    for (int column = 4; column <= 16; ++column)
        if (column != xManagerNameColumn && column != xManagerDeleteColumn)
            texts.add (XgetCellText (row, column));
        else if (column == xManagerNameColumn)
            texts.add (entry->name);

    return texts;
}

// Builds the document first and asks for the target afterwards, so a cancelled chooser leaves the
// target untouched. temp is declared before the first return and lives to the end of the method,
// which covers the work from Xprepare3rdPartyTempDocument to Xgenerate3rdPartyExcelFile.
void XConsole3rdPartyControlManagerScreen::XexportList()
{
    const XMSExcelDocWriter::TempDocumentScope temp (XMSExcel3rdPartyDocWriter::C_tempFolderName);

    if (project == nullptr || ! XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument())
        return;

    XMSExcel3rdPartyDocWriter::HeaderLabels labels;
    labels.project = XTextTables::XlookupLabel (298);
    labels.company = XTextTables::XlookupLabel (569);
    labels.author = XTextTables::XlookupLabel (401);
    labels.controlElementList = XTextTables::XlookupLabel (564);
    labels.columnTitles.add (XTextTables::XlookupLabel (131));

    // Label 131 replaces the first column's own title; columns 2 to 16 without 8 add 14 more,
    // which makes 15 titles for the 15 texts of a row.
    for (int column = 2; column <= C_columnCount; ++column)
        if (column != xManagerDeleteColumn)
            labels.columnTitles.add (XTextTables::XlookupLabel (xManagerColumns[column - 1].label));

    XMSExcel3rdPartyDocWriter::Xregister3rdPartyHeaders (labels, project->compName, project->companyName, project->author);

    for (int row = 0; row < rows.size(); ++row)
    {
        const auto t = XgetExportRow (row);

        // Skips the empty array of a row without an entry. The number has to follow when a column
        // is added, or no row is exported.
        if (t.size() == 15)
            XMSExcel3rdPartyDocWriter::Xadd3rdPartyRow (t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9],
                                                        t[10], t[11], t[12], t[13], t[14]);
    }

    if (chooseSaveFile == nullptr)
        return;

    auto& settings = XSystemSetting::XgetSettings();
    // A null choice and a refused replacement both come back as the null file, so the next test
    // covers both.
    const auto chosen = XSaveTarget::XwithExtension (chooseSaveFile (XTextTables::XlookupMessage (189),
                                                                     settings.lastBrowseFolder, "*.xlsx"), ".xlsx");

    if (chosen == juce::File())
        return;

    // Remembered before writing, so the folder is kept even if the export fails.
    settings.lastBrowseFolder = chosen.getParentDirectory();
    const auto target = chosen.getFullPathName();

    XMessageBox::XshowSaveOutcome (target.isNotEmpty() && XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile (target),
                                   XTextTables::XlookupMessage (190) + target, XTextTables::XlookupMessage (191));
}

//==============================================================================
bool XConsole3rdPartyControlManagerScreen::XupdateStringValue (int row, int, juce::String& text)
{
    // The checks on the text itself run first, then the question whether the name is free, and
    // last the request that changes the project. False means the text was not accepted, and beyond
    // this first test a message has said why.
    auto* entry = xentry (row);

    if (project == nullptr || entry == nullptr)
        return false;

    // An empty text is refused here instead of removing the name; removal goes through the Delete
    // button, which asks first.
    if (text.isEmpty())
    {
        xManagerWarn (90);
        return false;
    }

    if (text == entry->name)
        return true;

    juce::String refused;

    if (! XUtility::Xvalidate3rdPartyControlName (text, refused))
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (154) + refused);
        return false;
    }

    if (text.length() > 32)
    {
        xManagerWarn (280);
        return false;
    }

    // The entry's own name does not block a change of letter case.
    if (! text.equalsIgnoreCase (entry->name)
        && ! project->XpropagateParentCheck3rdPartyControlConfigNameRequest (entry->deviceProjectID, text))
    {
        xManagerWarn (155);
        return false;
    }

    if (! project->XpropagateParentSet3rdPartyControlConfigRequest (entry->XgetKey(), entry->deviceProjectID,
                                                                    entry->moduleComponentID, text))
    {
        xManagerWarn (152);
        return false;
    }

    return true;
}

bool XConsole3rdPartyControlManagerScreen::XperformAction (int row, int, KavrelTableAction action)
{
    auto* entry = xentry (row);

    if (project == nullptr || entry == nullptr)
        return false;

    if (action != TABLE_ACTION_DELETE)
        return true;

    const auto question = XTextTables::XlookupMessage (185) + "\"" + entry->name + "\".\n\n" + XTextTables::XlookupMessage (36);

    if (! XMessageBox::XshowYesNoMessage (question))
        return false;

    // entry must not be used after this request has succeeded, as it points at what was removed.
    if (! project->XpropagateParentRemove3rdPartyControlConfigRequest (entry->XgetKey(), entry->deviceProjectID,
                                                                       entry->moduleComponentID))
    {
        xManagerWarn (152);
        return false;
    }

    // The removed entry is gone: no row may point at it any more.
    xrefill();
    return true;
}

//==============================================================================
void XConsole3rdPartyControlManagerScreen::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    if (selected)
        g.fillAll (juce::Colours::lightblue);
    else if ((row & 1) != 0)
        g.fillAll (juce::Colour (0xffeeeeee));
}

void XConsole3rdPartyControlManagerScreen::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    if (xentry (row) == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XConsole3rdPartyControlManagerScreen::paintCell: Invalid row number");
        return;
    }

    if (column < 1 || column > C_columnCount || column == xManagerDeleteColumn)
    {
        XLogger::Xlog (XLOG_ERROR, "XConsole3rdPartyControlManagerScreen::paintCell: Invalid Column ID");
        return;
    }

    g.setColour (juce::Colours::grey);
    g.drawLine (0.0f, (float) height, (float) width, (float) height);
    g.drawLine ((float) width, 0.0f, (float) width, (float) height);

    // The name column gets its grid lines here, while its text belongs to the editor component.
    if (column == xManagerNameColumn)
        return;

    g.drawText (XgetCellText (row, column), 2, 0, width - 4, height,
                column == 2 ? juce::Justification::centred : juce::Justification::centredLeft, true);
}

// The table hands over existing and takes ownership of what is returned, so a path either returns
// existing or deletes it; otherwise the old cell would leak. Deleting null is harmless.
juce::Component* XConsole3rdPartyControlManagerScreen::refreshComponentForCell (int row, int column, bool, juce::Component* existing)
{
    auto* entry = xentry (row);

    if (entry == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XConsole3rdPartyControlManagerScreen::refreshComponentForCell: Invalid row number");
        delete existing;
        return nullptr;
    }

    if (column == xManagerDeleteColumn)
    {
        // A cell moved to another row must report that row.
        if (auto* cell = dynamic_cast<XButtonTableComponent*> (existing); cell != nullptr && cell->row == row)
            return cell;

        delete existing;
        auto* cell = new XButtonTableComponent (row, column, this, XTextTables::XlookupLabel (89), TABLE_ACTION_DELETE);
        cell->button.setColour (juce::TextButton::buttonColourId, juce::Colours::pink);
        cell->button.setColour (juce::TextButton::textColourOffId, juce::Colours::black);
        return cell;
    }

    delete existing;

    if (column == xManagerNameColumn)
    {
        // Rebuilt on every refresh, so it always shows the model's name.
        auto* cell = new XTextEditorTableComponent (row, column, this);
        cell->lastAcceptedText = entry->name;
        cell->editor.setColour (juce::TextEditor::textColourId, juce::Colours::black);
        // false suppresses the change message, so filling the editor doesn't look like an edit by
        // the user.
        cell->editor.setText (entry->name, false);
        return cell;
    }

    return nullptr;
}

void XConsole3rdPartyControlManagerScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    g.setColour (juce::Colours::darkgrey);
    g.drawFittedText (XTextTables::XlookupMessage (rows.isEmpty() ? 184 : 183), 10, 10, getWidth() - 230, 80,
                      juce::Justification::centredLeft, 3);
}

void XConsole3rdPartyControlManagerScreen::resized()
{
    exportButton.setBounds (getWidth() - 110, 50, 100, 30);
    table.setBounds (10, 90, getWidth() - 20, getHeight() - 100);
}

void XConsole3rdPartyControlManagerScreen::buttonClicked (juce::Button* button)
{
    if (button == &exportButton)
        XexportList();
}

//==============================================================================
XConsole3rdPartyControlManagerDialog::XConsole3rdPartyControlManagerDialog()
{
    XbuildScrollingScreen (*this, thirdPartyScreen, thirdPartyScroll, C_3rdPartyScreen, C_3rdPartyScroll);

    okButton.setButtonText (XTextTables::XlookupLabel (79));
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    // Set last, because it triggers resized(), which uses the scroll window and the screen built
    // above.
    setSize (940, 580);
}

XConsole3rdPartyControlManagerDialog::~XConsole3rdPartyControlManagerDialog()
{
    XdropScrollingScreen (*this, thirdPartyScreen, thirdPartyScroll, C_3rdPartyScreen, C_3rdPartyScroll);
}

XConsole3rdPartyControlManagerDialog* XConsole3rdPartyControlManagerDialog::XgetInstance()  { return console3rdPartyManagerDialogSingleton.XgetInstance(); }
void XConsole3rdPartyControlManagerDialog::XdeleteInstance()                              { console3rdPartyManagerDialogSingleton.XdeleteInstance(); }

void XConsole3rdPartyControlManagerDialog::XsetupDialog (XProjectContainer* project)
{
    XgetInstance()->thirdPartyScreen->Xsetup (project);
}

void XConsole3rdPartyControlManagerDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsole3rdPartyControlManagerDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    thirdPartyScroll->setSize (w - 4, h - 54);
    // 920 is the least width; from 944 on the screen grows with the dialog, and 944 - 24 = 920
    // joins the two without a jump.
    thirdPartyScreen->setSize (w < 944 ? 920 : w - 24, thirdPartyScreen->getHeight());
    okButton.setBounds ((w - 74) / 2, h - 39, 70, 30);
}

void XConsole3rdPartyControlManagerDialog::buttonClicked (juce::Button* button)
{
    // Renames and deletions are already applied by now, so there is no cancel button and the
    // result is 1.
    if (button == &okButton)
        XendDialog (*this, 1);
}
