#pragma once

#include "XBaseTableScreen.h"
#include <gui/widgets/XTextEditor.h>

//==============================================================================
/**
    The base of the table cells that hold a control: it knows its screen (not
    owned, may be null), its row and its column id, all fixed at construction,
    and draws the grid lines along its bottom and right edges. The inner control
    fills the cell inset by 2 pixels.

    A cell belongs to the juce::TableListBox that its screen's
    refreshComponentForCell handed it to. Message thread only.
*/
class XBaseTableComponent  : public juce::Component
{
public:
    XBaseTableComponent (int row, int column, XBaseTableScreen* screen);
    ~XBaseTableComponent() override = default;

    void paint (juce::Graphics& g) override;

    /** Gives the inner control the cell's bounds inset by 2 pixels. */
    void resized() override;

    /** The inner control. */
    virtual juce::Component* XgetUIComponent() = 0;

    XBaseTableScreen* const owningScreen;
    const int row;
    const int column;

private:
    JUCE_DECLARE_NON_COPYABLE (XBaseTableComponent)
};

//==============================================================================
/**
    A combo-box cell. A choice other than the last accepted id goes to
    XupdateComboBoxValue; a refused choice, and any choice of C_notApplicableId
    ("N/A"), snaps back to the last accepted id.

    The creating screen writes lastAcceptedId and selects the same id without
    notification when it shows the model's value.
*/
class XComboBoxTableComponent  : public XBaseTableComponent,
                                 public juce::ComboBox::Listener
{
public:
    /** The id of the "N/A" entry that screens put last in their option lists. */
    static constexpr int C_notApplicableId = 9999;

    XComboBoxTableComponent (int row, int column, XBaseTableScreen* screen);
    ~XComboBoxTableComponent() override;

    juce::Component* XgetUIComponent() override { return &comboBox; }

    /** Replaces the items with (ids[i], texts[i]) for i below count, leaving
        out entries with id 0 or an empty text. */
    void XsetOptions (const juce::String* texts, int* ids, int count);

    void comboBoxChanged (juce::ComboBox* box) override;

    int lastAcceptedId = 0;
    juce::ComboBox comboBox;

private:
    JUCE_DECLARE_NON_COPYABLE (XComboBoxTableComponent)
};

//==============================================================================
/** A button cell: a click asks the screen to perform its action on the row. */
class XButtonTableComponent  : public XBaseTableComponent,
                               public juce::Button::Listener
{
public:
    XButtonTableComponent (int row, int column, XBaseTableScreen* screen,
                           const juce::String& caption, KavrelTableAction action);
    ~XButtonTableComponent() override;

    juce::Component* XgetUIComponent() override { return &button; }

    void buttonClicked (juce::Button* source) override;

    juce::TextButton button;
    const KavrelTableAction action;

private:
    JUCE_DECLARE_NON_COPYABLE (XButtonTableComponent)
};

//==============================================================================
/**
    A text cell. Return and focus loss commit the text through
    XupdateStringValue; a refused text, and Escape, bring back the last accepted
    text. The creating screen writes lastAcceptedText and shows it in the editor.
*/
class XTextEditorTableComponent  : public XBaseTableComponent,
                                   public juce::TextEditor::Listener
{
public:
    XTextEditorTableComponent (int row, int column, XBaseTableScreen* screen);
    ~XTextEditorTableComponent() override;

    juce::Component* XgetUIComponent() override { return &editor; }

    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    juce::String lastAcceptedText;
    XTextEditor editor;

private:
    void XcommitText();

    bool committing = false;

    JUCE_DECLARE_NON_COPYABLE (XTextEditorTableComponent)
};
