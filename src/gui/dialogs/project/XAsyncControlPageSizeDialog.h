#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <gui/widgets/XTextEditor.h>

//==============================================================================
/**
    Picks the size of the control panel pages: one of the preset sizes of the
    page kind, or a custom width and height of 200 to 3000 pixels.

    The paged editor fills it with XsetupDialog (or the public fields and the
    list directly), shows it and reads width and height after "Ok" (result
    0). "Cancel" ends it with 1 and sets both to 0; a window closed through
    its title bar (XModalDialog::C_dismissedResult) counts as "Cancel" for the
    caller, which acts on result 0 only.

    One per process, kept until shut-down; message thread only.
*/
class XAsyncControlPageSizeDialog : public XBaseDialog,
                                    public juce::Component,
                                    public juce::Button::Listener,
                                    public juce::TextEditor::Listener,
                                    public juce::ComboBox::Listener
{
public:
    XAsyncControlPageSizeDialog();
    ~XAsyncControlPageSizeDialog() override;

    static XAsyncControlPageSizeDialog* XgetInstance();
    static void XdeleteInstance();

    /** The setup before each showing: the dialog becomes 350 x 180; count
        presets with their names and sizes (arrays not owned, read while the
        dialog shows), "Custom Defined Size" after them when allowCustom; the
        current size; the preset of that size selected with both editors
        disabled, else the custom entry with both enabled, else nothing. */
    void XsetupDialog (int count, const juce::String* names, const int* widths, const int* heights,
                       bool allowCustom, int currentWidth, int currentHeight);

    static constexpr int C_customItemId = 10000;
    static constexpr int C_minimumSize = 200;
    static constexpr int C_maximumSize = 3000;
    static constexpr int C_okResult = 0;
    static constexpr int C_cancelResult = 1;

    /** Accepts text as a page dimension: digits only, 200 to 3000 (leading
        zeros allowed). */
    static bool XparseDimension (const juce::String& text, int& value);

    int presetCount = 0;
    const int* presetWidths = nullptr;      ///< not owned; preset n at index n - 1
    const int* presetHeights = nullptr;     ///< not owned
    int width = 0, height = 0;              ///< the size being edited; the result

    juce::Label headingLabel, widthLabel, heightLabel;
    juce::ComboBox sizeList;
    XTextEditor widthEditor, heightEditor;
    juce::TextButton okButton, cancelButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

private:
    void xcommit (juce::TextEditor& editor);
    void xshowValues();
    void xsetEditorsEnabled (bool enabled);

    JUCE_DECLARE_NON_COPYABLE (XAsyncControlPageSizeDialog)
};
