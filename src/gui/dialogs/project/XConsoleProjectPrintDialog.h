#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <functional>

class XBaseContainer;
class XProjectContainer;
class XScrollWindow;

//==============================================================================
/**
    The screen of the print and drawing export dialog: the format (JPEG
    images or DXF drawings), for DXF one file or one file per drawing, and a
    check box per drawing of the project (the system view and every printable
    container below it, depth first).

    Message thread only.
*/
class XConsoleProjectPrintScreen : public juce::Component,
                                   public juce::Button::Listener,
                                   public juce::ComboBox::Listener
{
public:
    XConsoleProjectPrintScreen();
    ~XConsoleProjectPrintScreen() override;

    /** Lists project's drawings, each with a check box that is on. */
    void XsetupScreen (XProjectContainer* project);

    /** Drops the drawings, their check boxes and names, and the project. */
    void XdeActivateScreen();

    /** Appends container's printable containers to the print list, depth first. */
    void XfindPrintContainer (XBaseContainer* container);

    /** True when at least one drawing is chosen. */
    bool XcheckExportEnable() const;

    /** Writes the chosen drawings in the chosen format, asking for the
        folder or file first; tells the user how it went. */
    void XexportDrawings();

    /** Renders container as its document editor shows it, title block
        included, at its full size, and writes it as a JPEG to target
        (replaced only when complete). False when nothing was written. */
    static bool XsaveJPEG (XBaseContainer* container, const juce::File& target);

    /** A drawing's file name: its name with "/" as ":" and the extension. */
    static juce::String XgetDrawingFileName (const juce::String& name, const juce::String& extension);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    //==============================================================================
    XProjectContainer* project = nullptr;           ///< not owned
    juce::Array<XBaseContainer*> printList;         ///< not owned, in check-box order
    juce::OwnedArray<juce::ToggleButton> checkBoxes;
    juce::StringArray names;                        ///< file name stems, in check-box order
    int formatGroupTop = 10;
    int drawingGroupTop = 150;

    juce::Label formatCaption, saveModeCaption, note, selectionCaption;
    juce::ComboBox formatBox, saveModeBox;
    juce::TextButton exportButton;

    /** The choosers, set by the console: title, start folder and pattern in,
        the choice out, juce::File() when cancelled. */
    using XChooser = std::function<juce::File (const juce::String&, const juce::File&, const juce::String&)>;
    XChooser chooseSaveFile;    ///< a file to write, warning before replacing one
    XChooser chooseFolder;      ///< an existing folder

    static constexpr int C_formatJPEG = 1;
    static constexpr int C_formatDXF = 2;
    static constexpr int C_singleFile = 1;
    static constexpr int C_filePerDrawing = 2;

private:
    void xupdateFormat();
    void xupdateNote();
    bool xconfirmReplacing (const juce::File& folder, const juce::StringArray& fileNames) const;

    JUCE_DECLARE_NON_COPYABLE (XConsoleProjectPrintScreen)
};

//==============================================================================
/**
    The print and drawing export dialog: the screen in a scroll window and an
    "Ok" button that empties the screen and ends the dialog with 1. One per
    process; message thread.
*/
class XConsoleProjectPrintDialog : public XBaseDialog,
                                   public juce::Component,
                                   public juce::Button::Listener
{
public:
    XConsoleProjectPrintDialog();
    ~XConsoleProjectPrintDialog() override;

    static XConsoleProjectPrintDialog* XgetInstance();
    static void XdeleteInstance();

    /** Lists project's drawings; called before every showing. */
    static void XsetupDialog (XProjectContainer* project);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton okButton;

    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XConsoleProjectPrintScreen* C_PrintScreen;
    static XScrollWindow* C_PrintScroll;

private:
    std::unique_ptr<XConsoleProjectPrintScreen> printScreen;
    std::unique_ptr<XScrollWindow> printScroll;

    JUCE_DECLARE_NON_COPYABLE (XConsoleProjectPrintDialog)
};
