#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <gui/windows/XBaseTableScreen.h>

#include <functional>

class XProjectContainer;
class XScrollWindow;
struct XDSP3rdPartyConfigData;

//==============================================================================
/**
    The table of every third-party control configuration of a project: device,
    module, channel, band and parameter, the editable name, a "Delete" button,
    and (hidden at first) what the parameter offers. A rename or a removal is
    applied to the project at once.

    The rows point at entries their modules own; every removal is followed by
    a refill before the table is drawn again. Message thread only.
*/
class XConsole3rdPartyControlManagerScreen : public XBaseTableScreen,
                                             public juce::Button::Listener
{
public:
    XConsole3rdPartyControlManagerScreen();
    ~XConsole3rdPartyControlManagerScreen() override;

    /** Lists the configurations of project (may be null: an empty list). */
    void Xsetup (XProjectContainer* project);

    /** The text column (1 to 16) shows for row; empty for the component
        columns 7 and 8. */
    juce::String XgetCellText (int row, int column) const;

    bool XupdateStringValue (int row, int column, juce::String& text) override;
    bool XperformAction (int row, int column, KavrelTableAction action) override;

    int getNumRows() override   { return rows.size(); }
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int column, bool selected, juce::Component* existing) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    /** The export: template, header texts, one row per table row, target
        file, workbook, and a message saying how it went. Does nothing
        without a project. */
    void XexportList();

    /** The fifteen texts the workbook shows for row, A to O. */
    juce::StringArray XgetExportRow (int row) const;

    /** Asks for the workbook to write (title, start folder, filter); an
        empty file means cancelled. Installed by the application. */
    std::function<juce::File (const juce::String&, const juce::File&, const juce::String&)> chooseSaveFile;

    static constexpr int C_columnCount = 16;

    XProjectContainer* project = nullptr;                   ///< not owned
    juce::Array<XDSP3rdPartyConfigData*> rows;              ///< not owned; the modules' entries
    juce::TableListBox table;
    juce::TextButton exportButton;

private:
    XDSP3rdPartyConfigData* xentry (int row) const;
    void xrefill();

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyControlManagerScreen)
};

//==============================================================================
/**
    Lists, renames and removes the third-party control configurations of the
    open project. Changes are applied at once, so there is only "Ok", which
    ends the dialog with 1.

    One per process, kept until shut-down; message thread.
*/
class XConsole3rdPartyControlManagerDialog : public XBaseDialog,
                                             public juce::Component,
                                             public juce::Button::Listener
{
public:
    XConsole3rdPartyControlManagerDialog();
    ~XConsole3rdPartyControlManagerDialog() override;

    static XConsole3rdPartyControlManagerDialog* XgetInstance();
    static void XdeleteInstance();

    /** Lists the configurations of project. */
    static void XsetupDialog (XProjectContainer* project);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton okButton;

    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XConsole3rdPartyControlManagerScreen* C_3rdPartyScreen;
    static XScrollWindow* C_3rdPartyScroll;

private:
    std::unique_ptr<XConsole3rdPartyControlManagerScreen> thirdPartyScreen;
    std::unique_ptr<XScrollWindow> thirdPartyScroll;

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyControlManagerDialog)
};
