#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class XPelmorBaseDevice;

//==============================================================================
/**
    The choice of a design template for a newly placed processor, shown as a
    modal dialog (id 3) after the drop. For now it lists the templates that
    fit the device's model and closes with "Ok" or "Cancel"; loading the chosen
    template belongs to the project dialogs that come later.

    A singleton kept for the run; message thread only.
*/
class XConsoleDesignTemplateSelectionDialog : public juce::Component
{
public:
    XConsoleDesignTemplateSelectionDialog();
    ~XConsoleDesignTemplateSelectionDialog() override = default;

    static XConsoleDesignTemplateSelectionDialog* XgetInstance();
    static void XdeleteInstance();

    /** Lists the templates of device's physical model (null: none). */
    void XloadDialogData (XPelmorBaseDevice* device);

    void resized() override;

    juce::StringArray templateNames;    ///< what the list shows

    /** The result of an accept that imported the chosen template into the
        device; "Ok" (1) and "Cancel" (0) imported nothing. Nothing ends with
        it while loading templates is not built. */
    static constexpr int C_importedResult = 2;

private:
    juce::TextEditor list;
    juce::TextButton okButton, cancelButton;

    JUCE_DECLARE_NON_COPYABLE (XConsoleDesignTemplateSelectionDialog)
};
