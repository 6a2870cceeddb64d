#pragma once

#include "XGUIControlComponent.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

class XControlCTLTextEditorComponent;

//==============================================================================
/**
    The view of a control-logic script editor (XControlCTLTextEditorComponent):
    a code editor on the script with Submit, Load and Save above it
    (LOAD_FILE), or, inactive, a display of the block's debug text.

    Offline every edit is stored in the project at once. Online edits wait
    until Submit, which turns pink and becomes enabled at the first edit and
    sends the whole script once. The stored script writes each carriage
    return as backslash and r; the document holds real ones.

    A value from the model that equals what the document shows leaves the
    document alone, so the caret and the undo history survive the model's
    echo of the user's own typing. Load and Save ask through the file box's
    chooser seam; Save writes a temporary file and swaps it in, and says so
    when it could not.

    Message thread only.
*/
class XGUIControlCTLTextEditorComponent : public XGUIControlComponent,
                                          public juce::Button::Listener,
                                          public juce::CodeDocument::Listener
{
public:
    explicit XGUIControlCTLTextEditorComponent (XComponent* model);
    ~XGUIControlCTLTextEditorComponent() override;

    //==============================================================================
    void XinstantiateGUIChildObject() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void XcontrolComponentValueChangedHandler (XBaseObject* widget) override;
    void buttonClicked (juce::Button* button) override;
    void codeDocumentTextInserted (const juce::String& newText, int insertIndex) override;
    void codeDocumentTextDeleted (int startIndex, int endIndex) override;

    //==============================================================================
    /** The script editor model, or null. */
    XControlCTLTextEditorComponent* xgetEditorModel() const;

    juce::CodeDocument& xgetDocument() noexcept         { return document; }
    juce::CodeEditorComponent* xgetEditor() noexcept    { return editor.get(); }
    juce::TextButton& xgetSubmitButton() noexcept       { return submitButton; }
    juce::TextButton& xgetLoadButton() noexcept         { return loadButton; }
    juce::TextButton& xgetSaveButton() noexcept         { return saveButton; }

    /** Writes text to file through a temporary file; false (and file as it
        was) when any step fails. */
    static bool XsaveScript (const juce::File& file, const juce::String& text);

    bool fileButtons = true;    ///< the model's LOAD_FILE
    bool pending = false;       ///< online edits not yet submitted

private:
    void xtakeModelValue();
    void xdocumentChanged();
    void xsetSubmitIdle();
    void xload();
    void xsave();

    juce::CodeDocument document;
    std::unique_ptr<juce::CodeEditorComponent> editor;
    juce::TextButton submitButton, loadButton, saveButton;
    bool replacingFromModel = false;

    JUCE_DECLARE_NON_COPYABLE (XGUIControlCTLTextEditorComponent)
};
