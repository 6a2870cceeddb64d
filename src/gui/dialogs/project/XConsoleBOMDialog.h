#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <gui/windows/XBaseTableScreen.h>

#include <functional>

class XProjectContainer;
class XScrollWindow;
struct XBOMData;

//==============================================================================
/**
    The table of the bill-of-materials dialog: one row per device or
    accessory of the project and per further cable ending at one of its
    inputs, in eleven columns, and the button that exports the table as a
    two-sheet workbook.

    Message thread only.
*/
class XConsoleBOMScreen : public XBaseTableScreen,
                          public juce::Button::Listener
{
public:
    XConsoleBOMScreen();
    ~XConsoleBOMScreen() override;

    /** Lists the rows of project's devices and accessories (none for null)
        and enables the export button when there is one. */
    void XsetupScreen (XProjectContainer* project);

    /** Drops the project and the rows; the export button is disabled. */
    void XclearScreen();

    /** The export: template, rows, target file, workbook, and a message
        saying how it went. Nothing without a project. */
    void XexportBOM();

    /** The width that shows every column of the table whole. */
    int XgetWantedWidth();

    /** Gives each column the width of its heading or its widest cell, the
        wider (the usual widths while there are no rows). */
    void XfitColumnsToRows();

    /** The font the cells are drawn in. */
    static juce::Font XgetCellFont();

    void paint (juce::Graphics&) override {}
    void resized() override;

    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    XProjectContainer* project = nullptr;   ///< not owned
    juce::OwnedArray<XBOMData> rows;
    juce::TableListBox table { {}, this };
    juce::TextButton exportButton;

    /** Asks for the workbook to write: title, start folder and pattern in,
        the file out, juce::File() when cancelled. Set by the console. */
    std::function<juce::File (const juce::String&, const juce::File&, const juce::String&)> chooseSaveFile;

    static const juce::String C_excelTemplateName;        ///< "BOM_Excel_xlsx"
    static const juce::String C_excelTempDirectoryName;   ///< "BOM_Excel_temp"

private:
    /** What cell (row, column) shows, and how it is aligned. */
    juce::String xcellText (int row, int column, juce::Justification& justification) const;

    JUCE_DECLARE_NON_COPYABLE (XConsoleBOMScreen)
};

//==============================================================================
/**
    The bill-of-materials dialog: the table screen in a scroll window and an
    "Ok" button that ends it with 1. One per process; message thread.
*/
class XConsoleBOMDialog : public XBaseDialog,
                          public juce::Component,
                          public juce::Button::Listener
{
public:
    XConsoleBOMDialog();
    ~XConsoleBOMDialog() override;

    static XConsoleBOMDialog* XgetInstance();
    static void XdeleteInstance();

    /** Fills the table for project; called before every showing. */
    static void XsetupDialog (XProjectContainer* project);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton okButton;

    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XConsoleBOMScreen* C_BOMScreen;
    static XScrollWindow* C_BOMScroll;

private:
    std::unique_ptr<XConsoleBOMScreen> bomScreen;
    std::unique_ptr<XScrollWindow> bomScroll;

    JUCE_DECLARE_NON_COPYABLE (XConsoleBOMDialog)
};
