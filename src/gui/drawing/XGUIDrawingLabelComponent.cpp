#include "XGUIDrawingLabelComponent.h"

#include <base/core/KavrelPropertyID.h>
#include <model/drawing/XDrawingLabelComponent.h>

XGUIDrawingLabelComponent::XGUIDrawingLabelComponent (XComponent* labelModel)
    : XGUIDrawingInactiveComponent (labelModel)
{
    // The covers above take the clicks in edit mode; operate mode ignores them.
    label.setInterceptsMouseClicks (false, false);
    label.XsetMultiLine (true);
    label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::white);
    label.setColour (juce::Label::textWhenEditingColourId, juce::Colours::black);
    label.addListener (this);
    addAndMakeVisible (label);
}

XGUIDrawingLabelComponent::~XGUIDrawingLabelComponent()
{
    label.removeListener (this);
}

float XGUIDrawingLabelComponent::XfontHeight (int fontSize) noexcept
{
    return fontSize > 0 ? (float) juce::jmin (fontSize, 10000) : 0.1f;
}

void XGUIDrawingLabelComponent::XobtainDataFromModel()
{
    XGUIDrawingInactiveComponent::XobtainDataFromModel();

    auto* text = dynamic_cast<XDrawingLabelComponent*> (model);

    if (text == nullptr)
        return;

    // A click elsewhere on the page refreshes the label before its editor
    // loses the focus: the typed text goes to the model first, or setting the
    // model's old text would throw it away.
    if (label.isBeingEdited())
        label.hideEditor (false);

    label.setText (text->labelText, juce::dontSendNotification);
    label.setColour (juce::Label::backgroundColourId, bodyColour);
    label.setColour (juce::Label::textColourId, textColour);
    label.setFont (juce::Font (XfontHeight (text->compFontSize), juce::Font::plain));

    if (label.getJustificationType() != juce::Justification::centred)
        label.setJustificationType (juce::Justification::centred);

    resized();
}

void XGUIDrawingLabelComponent::resized()
{
    XGUIDrawingInactiveComponent::resized();

    const bool noBorder = borderColour == juce::Colours::transparentBlack || borderColour == juce::Colours::transparentWhite;
    label.setBounds (noBorder ? getLocalBounds() : getLocalBounds().reduced (2));
}

void XGUIDrawingLabelComponent::paint (juce::Graphics& g)
{
    baseColour = bodyColour;
    xpaintFrame (g);
}

void XGUIDrawingLabelComponent::xeditMouseDoubleClick (const juce::MouseEvent&)
{
    if (operatingMode != XGUI_MODE_EDIT)
        return;

    label.showEditor();
    label.toFront (true);
}

void XGUIDrawingLabelComponent::labelTextChanged (juce::Label* changed)
{
    auto* text = dynamic_cast<XDrawingLabelComponent*> (model);

    if (changed != &label || text == nullptr)
        return;

    juce::var value (label.getText());
    text->XupdatePropertyAttributes (KPROP_LABEL_TEXT, value);
}

void XGUIDrawingLabelComponent::editorHidden (juce::Label*, juce::TextEditor&)
{
    label.toBack();
}
