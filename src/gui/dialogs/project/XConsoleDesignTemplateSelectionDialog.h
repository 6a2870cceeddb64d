#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include "XDesignTemplatePicker.h"

#include <gui/windows/XScrollWindow.h>

#include <memory>

class XPelmorBaseDevice;

//==============================================================================
/**
    The design templates that fit one Pelmor processor's physical model, under
    a line that names the device: the shared template picker with its tree,
    preview, description and download buttons.

    Message thread only, but for XfileDownloadCompleted.
*/
class XConsoleDesignTemplateSelectionScreen : public XDesignTemplatePicker
{
public:
    XConsoleDesignTemplateSelectionScreen();

    /** Shows the templates for device's physical model (none for a null
        device or a model without templates) and selects "Blank Design". */
    void XloadTemplates (XPelmorBaseDevice* device);

    juce::Label message;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE (XConsoleDesignTemplateSelectionScreen)
};

//==============================================================================
/**
    The design template dialog: the screen in a scrolling view and "Ok",
    which imports the selection and ends with 0. A close of the window ends
    with XModalDialog::C_dismissedResult and imports nothing.

    One per process, made on first use and kept until shut-down, when the
    console cleans the screen up and deletes it. Message thread only.
*/
class XConsoleDesignTemplateSelectionDialog : public XBaseDialog,
                                              public juce::Component,
                                              public juce::Button::Listener
{
public:
    XConsoleDesignTemplateSelectionDialog();
    ~XConsoleDesignTemplateSelectionDialog() override;

    static XConsoleDesignTemplateSelectionDialog* XgetInstance();
    static void XdeleteInstance();

    /** Fills the screen for device (not owned; must outlive the showing). */
    void XloadDialogData (XPelmorBaseDevice* device);

    static constexpr int C_okResult = 0;

    static XConsoleDesignTemplateSelectionDialog* C_Singleton;
    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XConsoleDesignTemplateSelectionScreen* C_designScreen;
    static XScrollWindow* C_designScroll;

    /** Whether the last "Ok" imported a template. */
    bool imported = false;
    juce::TextButton okButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    std::unique_ptr<XConsoleDesignTemplateSelectionScreen> designScreen;
    std::unique_ptr<XScrollWindow> designScroll;

    JUCE_DECLARE_NON_COPYABLE (XConsoleDesignTemplateSelectionDialog)
};
