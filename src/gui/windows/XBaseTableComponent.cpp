#include "XBaseTableComponent.h"

XBaseTableComponent::XBaseTableComponent (int rowNumber, int columnId, XBaseTableScreen* screen)
    : owningScreen (screen), row (rowNumber), column (columnId)
{
}

void XBaseTableComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Each cell draws only its bottom and right edges, so adjacent cells form a
    // grid without doubled lines.
    g.setColour (juce::Colour (0xff808080));
    g.drawLine (0.0f, h, w, h, 1.0f);
    g.drawLine (w, 0.0f, w, h, 1.0f);
}

void XBaseTableComponent::resized()
{
    if (auto* control = XgetUIComponent())
        control->setBounds (getLocalBounds().reduced (2));
}

//==============================================================================
XComboBoxTableComponent::XComboBoxTableComponent (int rowNumber, int columnId, XBaseTableScreen* screen)
    : XBaseTableComponent (rowNumber, columnId, screen)
{
    addAndMakeVisible (comboBox);
    comboBox.addListener (this);
}

XComboBoxTableComponent::~XComboBoxTableComponent()
{
    comboBox.removeListener (this);
}

void XComboBoxTableComponent::XsetOptions (const juce::String* texts, int* ids, int count)
{
    comboBox.clear (juce::sendNotificationAsync);

    for (int i = 0; i < count; ++i)
        if (ids[i] != 0 && texts[i].isNotEmpty())
            comboBox.addItem (texts[i], ids[i]);
}

void XComboBoxTableComponent::comboBoxChanged (juce::ComboBox*)
{
    const int id = comboBox.getSelectedId();

    if (id == C_notApplicableId)
    {
        comboBox.setSelectedId (lastAcceptedId, juce::sendNotificationAsync);
        return;
    }

    if (owningScreen != nullptr && id != lastAcceptedId
        && ! owningScreen->XupdateComboBoxValue (row, column, id))
    {
        // The notification this causes finds the last accepted id and reports nothing.
        comboBox.setSelectedId (lastAcceptedId, juce::sendNotificationAsync);
        return;
    }

    // An accepting screen may have shown another value in this cell meanwhile
    // (a date the calendar carried over, a row that moved): that one stands.
    if (comboBox.getSelectedId() == id)
        lastAcceptedId = id;
}

//==============================================================================
XButtonTableComponent::XButtonTableComponent (int rowNumber, int columnId, XBaseTableScreen* screen,
                                              const juce::String& caption, KavrelTableAction buttonAction)
    : XBaseTableComponent (rowNumber, columnId, screen), action (buttonAction)
{
    button.setButtonText (caption);
    addAndMakeVisible (button);
    button.addListener (this);
}

XButtonTableComponent::~XButtonTableComponent()
{
    button.removeListener (this);
}

void XButtonTableComponent::buttonClicked (juce::Button*)
{
    if (owningScreen != nullptr)
        owningScreen->XperformAction (row, column, action);
}

//==============================================================================
XTextEditorTableComponent::XTextEditorTableComponent (int rowNumber, int columnId, XBaseTableScreen* screen)
    : XBaseTableComponent (rowNumber, columnId, screen)
{
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    addAndMakeVisible (editor);
    editor.addListener (this);
}

XTextEditorTableComponent::~XTextEditorTableComponent()
{
    editor.removeListener (this);
}

void XTextEditorTableComponent::textEditorReturnKeyPressed (juce::TextEditor&)
{
    XcommitText();
}

void XTextEditorTableComponent::textEditorFocusLost (juce::TextEditor&)
{
    XcommitText();
}

void XTextEditorTableComponent::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    editor.setText (lastAcceptedText, true);
}

void XTextEditorTableComponent::XcommitText()
{
    // A screen that refuses shows a modal warning, which takes the focus from
    // this cell: that focus loss must not commit the same text a second time.
    if (committing)
        return;

    const juce::ScopedValueSetter<bool> guard (committing, true);
    const auto typed = editor.getText();
    auto text = typed;

    if (owningScreen == nullptr || owningScreen->XupdateStringValue (row, column, text))
    {
        // An accepting screen may have refreshed this cell for another entry
        // meanwhile (a sorted list): what it wrote stands.
        if (editor.getText() == typed)
            lastAcceptedText = text;
    }
    else
    {
        editor.setText (lastAcceptedText, true);
    }
}
