#include "XConsoleBOMDialog.h"

#include <gui/widgets/XButtonFit.h>

#include <base/core/XLogger.h>
#include <gui/windows/XComponentSingletonHolder.h>
#include <base/settings/XSystemSetting.h>
#include <export/XMSExcelBOMDocWriter.h>
#include "XSaveTarget.h"
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XScrollWindow.h>
#include <model/component/XBOMData.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/XBaseDevice.h>
#include <model/system/XSystemComponent.h>

#include <cmath>

namespace
{
    XComponentSingletonHolder<XConsoleBOMDialog> consoleBOMDialogSingleton;

    const juce::Colour bomGridColour (0xFF808080);
    const juce::Colour bomSelectedColour (0xFFADD8E6);
    const juce::Colour bomOddRowColour (0xFFEEEEEE);

    struct XBOMColumn
    {
        int label, width;
    };

    const XBOMColumn bomColumns[] = { { 506, 40 }, { 131, 180 }, { 111, 120 }, { 152, 150 }, { 831, 150 },
                                      { 555, 120 }, { 556, 50 }, { 557, 80 }, { 147, 80 }, { 558, 80 }, { 559, 100 } };

    /** A cable item the row shows: 1 or more and not the previous row's. */
    bool bomNewCable (const juce::OwnedArray<XBOMData>& rows, int row)
    {
        const int cable = rows[row]->relatedItemNumber;
        return cable >= 1 && (row == 0 || rows[row - 1]->relatedItemNumber != cable);
    }

    bool bomFirstOfItem (const juce::OwnedArray<XBOMData>& rows, int row)
    {
        return row == 0 || rows[row - 1]->itemNumber != rows[row]->itemNumber;
    }
}

const juce::String XConsoleBOMScreen::C_excelTemplateName ("BOM_Excel_xlsx");
const juce::String XConsoleBOMScreen::C_excelTempDirectoryName ("BOM_Excel_temp");

//==============================================================================
XConsoleBOMScreen::XConsoleBOMScreen()
{
    auto& header = table.getHeader();
    const int flags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable
                      | juce::TableHeaderComponent::draggable | juce::TableHeaderComponent::appearsOnColumnMenu;

    // A column is at least as wide as its heading, as the header draws it.

    for (int i = 0; i < (int) std::size (bomColumns); ++i)
    {
        const auto heading = XTextTables::XlookupLabel (bomColumns[i].label);
        const int width = juce::jmax (bomColumns[i].width, XLookAndFeel::XgetTableHeaderTitleWidth (header.getHeight(), heading) + 12);
        header.addColumn (heading, i + 1, width, 40, -1, flags);
    }

    table.setOutlineThickness (1);
    table.setColour (juce::ListBox::outlineColourId, bomGridColour);

    // The rows draw black text and leave even rows unfilled: the list must
    // be light whatever the look and feel's lists are.
    table.setColour (juce::ListBox::backgroundColourId, juce::Colours::white);
    addAndMakeVisible (table);

    exportButton.setButtonText (XTextTables::XlookupLabel (565));
    exportButton.addListener (this);
    exportButton.setEnabled (false);
    addAndMakeVisible (exportButton);
}

XConsoleBOMScreen::~XConsoleBOMScreen()
{
    table.setModel (nullptr);
}

void XConsoleBOMScreen::XsetupScreen (XProjectContainer* newProject)
{
    project = newProject;
    rows.clear();

    int items = 0, cables = 0;
    bool added = false;

    if (project != nullptr)
    {
        for (auto* child : project->children)
        {
            auto* component = dynamic_cast<XComponent*> (child);

            if (component == nullptr
                || (dynamic_cast<XBaseDevice*> (child) == nullptr && dynamic_cast<XSystemComponent*> (child) == nullptr))
                continue;

            // The component adds its own row and one per further cable; the
            // list it is handed owns them from then on.
            juce::Array<XBOMData*> filled;
            auto record = std::make_unique<XBOMData>();
            added = false;
            component->XfillBOMList (record.get(), true, added, filled, true, items, cables);

            if (added)
                record.release();

            for (auto* row : filled)
                rows.add (row);
        }
    }

    exportButton.setEnabled (! rows.isEmpty());
    XfitColumnsToRows();
    table.updateContent();
    table.repaint();
}

void XConsoleBOMScreen::XclearScreen()
{
    project = nullptr;
    rows.clear();
    exportButton.setEnabled (false);
    XfitColumnsToRows();
    table.updateContent();
}

int XConsoleBOMScreen::XgetWantedWidth()
{
    // The table's columns, its outline and the bar of a long list beside it.
    return table.getHeader().getTotalWidth() + 2 * table.getOutlineThickness()
           + table.getViewport()->getScrollBarThickness() + 20;
}

void XConsoleBOMScreen::resized()
{
    // As wide as its text on one line, and no narrower than 100.
    const int buttonWidth = XButtonFit::XwidthFor (exportButton, { exportButton.getButtonText() }, 100, 30);
    exportButton.setBounds (getWidth() - 10 - buttonWidth, 10, buttonWidth, 30);
    table.setBounds (10, 50, getWidth() - 20, getHeight() - 60);
}

int XConsoleBOMScreen::getNumRows()
{
    return rows.size();
}

void XConsoleBOMScreen::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    if (selected)
        g.fillAll (bomSelectedColour);
    else if (row % 2 == 1)
        g.fillAll (bomOddRowColour);
}

void XConsoleBOMScreen::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    if (! juce::isPositiveAndBelow (row, rows.size()) || rows[row] == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XConsoleBOMScreen::paintCell: Invalid row number");
        return;
    }

    if (column < 1 || column > 11)
    {
        XLogger::Xlog (XLOG_ERROR, "XConsoleBOMScreen::paintCell: Invalid Column ID");
        return;
    }

    g.setColour (bomGridColour);
    g.drawLine (0.0f, (float) height - 0.5f, (float) width, (float) height - 0.5f);
    g.drawLine ((float) width - 0.5f, 0.0f, (float) width - 0.5f, (float) height);

    juce::Justification justification (juce::Justification::centredLeft);
    const auto text = xcellText (row, column, justification);

    if (text.isNotEmpty())
    {
        g.setColour (juce::Colours::black);
        g.setFont (XgetCellFont());
        g.drawText (text, 2, 0, width - 4, height, justification, true);
    }
}

juce::Font XConsoleBOMScreen::XgetCellFont()
{
    return juce::Font (14.0f);
}

juce::String XConsoleBOMScreen::xcellText (int row, int column, juce::Justification& justification) const
{
    const auto& data = *rows[row];
    const bool firstOfItem = bomFirstOfItem (rows, row);
    juce::String text;
    justification = juce::Justification::centredLeft;

    switch (column)
    {
        case 1:  if (firstOfItem) text = juce::String (data.itemNumber); justification = juce::Justification::centred; break;
        case 2:  if (firstOfItem) text = data.XgetEquipmentName(); break;
        case 3:  if (firstOfItem) text = data.manufacturer; break;
        case 4:  if (firstOfItem) text = data.model; break;
        case 5:  if (firstOfItem) text = data.modelOptions; break;
        case 6:  text = data.inputConnections; break;
        case 7:  if (bomNewCable (rows, row)) text = juce::String (data.relatedItemNumber); justification = juce::Justification::centred; break;
        default:
        {
            const juce::String* cableTexts[] = { data.cableType, data.cableID, data.cableLength, data.cableDescription };

            if (data.relatedItemNumber >= 1 && cableTexts[column - 8] != nullptr)
                text = *cableTexts[column - 8];
            break;
        }
    }

    return text;
}

void XConsoleBOMScreen::XfitColumnsToRows()
{
    // Fixed widths cut a model's name with "..." beside a column nothing
    // filled: with rows, each column is as wide as its heading or its widest
    // cell, whichever is wider.
    auto& header = table.getHeader();
    const auto font = XgetCellFont();

    for (int i = 0; i < (int) std::size (bomColumns); ++i)
    {
        const int heading = XLookAndFeel::XgetTableHeaderTitleWidth (header.getHeight(), XTextTables::XlookupLabel (bomColumns[i].label)) + 12;
        int width = rows.isEmpty() ? juce::jmax (bomColumns[i].width, heading) : heading;
        juce::Justification justification (juce::Justification::centredLeft);

        for (int row = 0; row < rows.size(); ++row)
            if (rows[row] != nullptr)
                width = juce::jmax (width, (int) std::ceil (font.getStringWidthFloat (xcellText (row, i + 1, justification))) + 8);

        header.setColumnWidth (i + 1, width);
    }
}

void XConsoleBOMScreen::buttonClicked (juce::Button* button)
{
    if (button == &exportButton && project != nullptr)
        XexportBOM();
}

void XConsoleBOMScreen::XexportBOM()
{
    const XMSExcelDocWriter::TempDocumentScope temp (XMSExcelBOMDocWriter::C_tempFolderName);

    if (project == nullptr || ! XMSExcelBOMDocWriter::XprepareBOMTempDocument())
        return;

    const auto label = [] (int row) { return XTextTables::XlookupLabel (row); };
    XMSExcelBOMDocWriter::XregisterBOMHeaders ({ label (566), label (506), label (131), label (111), label (152), label (555),
                                                 label (567), label (568), label (556), label (557), label (147), label (558),
                                                 label (559), label (298), label (569), label (401), label (831) },
                                               project->compName, project->companyName, project->author);

    juce::Array<XMSExcelBOMDocWriter::TableRow> tableRows;

    for (auto* row : rows)
        tableRows.add ({ row->itemNumber, row->XgetEquipmentName(), row->manufacturer, row->model, row->modelOptions,
                         row->inputConnections, row->relatedItemNumber, *row->cableType, *row->cableID,
                         *row->cableLength, *row->cableDescription });

    XMSExcelBOMDocWriter::XaddBOMTableRows (tableRows);

    auto& settings = XSystemSetting::XgetSettings();

    if (chooseSaveFile == nullptr)
        return;

    const auto chosen = XSaveTarget::XwithExtension (chooseSaveFile (XTextTables::XlookupMessage (186),
                                                                     settings.lastBrowseFolder, "*.xlsx"), ".xlsx");

    if (chosen == juce::File())
        return;

    settings.lastBrowseFolder = chosen.getParentDirectory();
    const auto target = chosen.getFullPathName();

    XMessageBox::XshowSaveOutcome (target.isNotEmpty() && XMSExcelBOMDocWriter::XgenerateBOMExcelFile (target),
                                   XTextTables::XlookupMessage (187) + target, XTextTables::XlookupMessage (188));
}

//==============================================================================
XConsoleBOMScreen* XConsoleBOMDialog::C_BOMScreen = nullptr;
XScrollWindow* XConsoleBOMDialog::C_BOMScroll = nullptr;

XConsoleBOMDialog::XConsoleBOMDialog()
{
    XbuildScrollingScreen (*this, bomScreen, bomScroll, C_BOMScreen, C_BOMScroll);
    const int screenWidth = juce::jmax (880, bomScreen->XgetWantedWidth());
    // The screen is as tall as the scroll window the dialog leaves it, 54 px
    // less than its own: 4 px more put a scroll bar beside the table that
    // moved it those 4 px.
    const int dialogHeight = 580;
    bomScreen->setSize (screenWidth, dialogHeight - 54);

    okButton.setButtonText (XTextTables::XlookupLabel (79));
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    XsetDialogKeys (*this, &okButton, nullptr, XDEFAULT_TAKES_KEYBOARD);
    setSize (screenWidth + 20, dialogHeight);
}

XConsoleBOMDialog::~XConsoleBOMDialog()
{
    XdropScrollingScreen (*this, bomScreen, bomScroll, C_BOMScreen, C_BOMScroll);
}

XConsoleBOMDialog* XConsoleBOMDialog::XgetInstance()    { return consoleBOMDialogSingleton.XgetInstance(); }
void XConsoleBOMDialog::XdeleteInstance()               { consoleBOMDialogSingleton.XdeleteInstance(); }

void XConsoleBOMDialog::XsetupDialog (XProjectContainer* project)
{
    if (C_BOMScreen != nullptr)
    {
        C_BOMScreen->XsetupScreen (project);

        // The columns took their rows' widths: the screen takes theirs.
        if (auto* dialog = C_BOMScreen->findParentComponentOfClass<XConsoleBOMDialog>())
            dialog->resized();
    }
}

void XConsoleBOMDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleBOMDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    bomScroll->setSize (w - 4, h - 54);
    const int least = juce::jmax (880, bomScreen->XgetWantedWidth());
    bomScreen->setSize (w < least + 24 ? least : w - 24, bomScreen->getHeight());
    okButton.setBounds ((w - 74) / 2, h - 39, 70, 30);
}

void XConsoleBOMDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        XendDialog (*this, 1);
}
