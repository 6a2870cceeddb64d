#include "XAsyncControlPageSizeDialog.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XLabelText.h>
#include <gui/twins/XGUIConstant.h>

namespace
{
    XComponentSingletonHolder<XAsyncControlPageSizeDialog> xAsyncControlPageSizeDialogSingleton;

    const juce::String& xAsyncControlPageSizeLabel (int row)    { return XLabelText::XgetText ((XLabelTextID) row); }
}

XAsyncControlPageSizeDialog::XAsyncControlPageSizeDialog()
{
    const juce::Font large (XLookAndFeel::C_fontSizeLarge);

    headingLabel.setText (xAsyncControlPageSizeLabel (423), juce::dontSendNotification);
    widthLabel.setText (xAsyncControlPageSizeLabel (118) + " :", juce::dontSendNotification);
    heightLabel.setText (xAsyncControlPageSizeLabel (119) + " :", juce::dontSendNotification);

    for (auto* label : { &headingLabel, &widthLabel, &heightLabel })
    {
        label->setFont (large);
        label->setColour (juce::Label::textColourId, juce::Colours::darkgrey);
        addAndMakeVisible (label);
    }

    headingLabel.setJustificationType (juce::Justification::centred);
    widthLabel.setJustificationType (juce::Justification::centredRight);
    heightLabel.setJustificationType (juce::Justification::centredRight);

    XsetFieldColours (sizeList);
    sizeList.addListener (this);
    addAndMakeVisible (sizeList);

    for (auto* editor : { &widthEditor, &heightEditor })
    {
        XsetFieldColours (*editor);
        editor->setFont (large);
        editor->addListener (this);
        addAndMakeVisible (editor);
    }

    okButton.setButtonText (xAsyncControlPageSizeLabel (79));
    cancelButton.setButtonText (xAsyncControlPageSizeLabel (80));
    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);

    xsetEditorsEnabled (false);
    setSize (400, 180);
}

XAsyncControlPageSizeDialog::~XAsyncControlPageSizeDialog()
{
    widthEditor.removeListener (this);
    heightEditor.removeListener (this);
    sizeList.removeListener (this);
}

XAsyncControlPageSizeDialog* XAsyncControlPageSizeDialog::XgetInstance()    { return xAsyncControlPageSizeDialogSingleton.XgetInstance(); }
void XAsyncControlPageSizeDialog::XdeleteInstance()                          { xAsyncControlPageSizeDialogSingleton.XdeleteInstance(); }

bool XAsyncControlPageSizeDialog::XparseDimension (const juce::String& text, int& value)
{
    if (text.isEmpty() || ! text.containsOnly ("0123456789"))
        return false;

    // Leading zeros are dropped before the range check, so a long run of them
    // cannot overflow the conversion.
    const auto digits = text.trimCharactersAtStart ("0");

    if (digits.length() > 4)
        return false;

    const int parsed = digits.isEmpty() ? 0 : digits.getIntValue();

    if (parsed < C_minimumSize || parsed > C_maximumSize)
        return false;

    value = parsed;
    return true;
}

void XAsyncControlPageSizeDialog::XsetupDialog (int count, const juce::String* names, const int* widths,
                                                const int* heights, bool allowCustom, int currentWidth, int currentHeight)
{
    setSize (350, 180);
    presetCount = count;
    presetWidths = widths;
    presetHeights = heights;
    width = currentWidth;
    height = currentHeight;

    sizeList.clear (juce::dontSendNotification);

    for (int i = 0; i < count; ++i)
        sizeList.addItem (names != nullptr ? names[i] : juce::String (widths[i]) + " x " + juce::String (heights[i]), i + 1);

    if (allowCustom)
        sizeList.addItem (xAsyncControlPageSizeLabel (424), C_customItemId);

    int matching = 0;

    if (widths != nullptr && heights != nullptr)
        for (int i = 0; i < count && matching == 0; ++i)
            if (widths[i] == currentWidth && heights[i] == currentHeight)
                matching = i + 1;

    if (matching > 0)
    {
        sizeList.setSelectedId (matching, juce::dontSendNotification);
        xsetEditorsEnabled (false);
    }
    else if (allowCustom)
    {
        sizeList.setSelectedId (C_customItemId, juce::dontSendNotification);
        xsetEditorsEnabled (true);
    }
    else
    {
        sizeList.setSelectedId (0, juce::dontSendNotification);
        xsetEditorsEnabled (false);
    }

    xshowValues();
}

void XAsyncControlPageSizeDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    g.setColour (juce::Colours::darkgrey);
    g.drawRect (getLocalBounds());
}

void XAsyncControlPageSizeDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    const int half = w / 2;

    headingLabel.setBounds (20, 10, w - 40, 20);
    sizeList.setBounds (40, 40, w - 80, 22);
    widthLabel.setBounds (10, 80, half - 90, 22);
    widthEditor.setBounds (half - 80, 80, 60, 22);
    heightLabel.setBounds (half - 10, 80, half - 90, 22);
    heightEditor.setBounds (w - 90, 80, 60, 22);
    okButton.setBounds (half - 110, h - 40, 70, 30);
    cancelButton.setBounds (half + 40, h - 40, 70, 30);
}

void XAsyncControlPageSizeDialog::buttonClicked (juce::Button* button)
{
    // An edit still in progress counts: the same rule as leaving the field.
    for (auto* editor : { &widthEditor, &heightEditor })
        if (editor->hasKeyboardFocus (true))
            xcommit (*editor);

    if (button == &okButton)
    {
        XendDialog (*this, C_okResult);
    }
    else if (button == &cancelButton)
    {
        width = height = 0;
        XendDialog (*this, C_cancelResult);
    }
}

void XAsyncControlPageSizeDialog::comboBoxChanged (juce::ComboBox*)
{
    const int id = sizeList.getSelectedId();

    if (id == C_customItemId)
    {
        xsetEditorsEnabled (true);
    }
    else if (id >= 1 && id <= presetCount)
    {
        if (presetWidths != nullptr && presetHeights != nullptr)
        {
            width = presetWidths[id - 1];
            height = presetHeights[id - 1];
        }

        xsetEditorsEnabled (false);
    }

    xshowValues();
}

void XAsyncControlPageSizeDialog::textEditorReturnKeyPressed (juce::TextEditor& editor)    { xcommit (editor); }
void XAsyncControlPageSizeDialog::textEditorFocusLost (juce::TextEditor& editor)           { xcommit (editor); }
void XAsyncControlPageSizeDialog::textEditorEscapeKeyPressed (juce::TextEditor&)           { xshowValues(); }

void XAsyncControlPageSizeDialog::xcommit (juce::TextEditor& editor)
{
    int value = 0;

    if (XparseDimension (editor.getText(), value))
        (&editor == &widthEditor ? width : height) = value;

    xshowValues();
}

void XAsyncControlPageSizeDialog::xshowValues()
{
    widthEditor.setText (juce::String (width), false);
    heightEditor.setText (juce::String (height), false);
}

void XAsyncControlPageSizeDialog::xsetEditorsEnabled (bool enabled)
{
    const auto colour = enabled ? XGUIConstant::C_dialogEditorBackgroundColour
                                : XGUIConstant::C_dialogEditorDisabledBackgroundColour;

    for (auto* editor : { &widthEditor, &heightEditor })
    {
        editor->setEnabled (enabled);
        editor->setColour (juce::TextEditor::backgroundColourId, colour);
    }
}
