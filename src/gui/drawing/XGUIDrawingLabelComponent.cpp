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
    // A page's captions are laid out to their boxes: a pixel keeps the text
    // off the border, not the five a dialog's label keeps.
    label.setBorderSize ({ 1, 1, 1, 1 });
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
    if (label.getJustificationType() != juce::Justification::centred)
        label.setJustificationType (juce::Justification::centred);

    resized();
}

void XGUIDrawingLabelComponent::resized()
{
    XGUIDrawingInactiveComponent::resized();

    const bool noBorder = borderColour == juce::Colours::transparentBlack || borderColour == juce::Colours::transparentWhite;
    label.setBounds (noBorder ? getLocalBounds() : getLocalBounds().reduced (2));
    xfitFont();
}

XDrawnTexts XGUIDrawingLabelComponent::XgetDrawnTexts() const
{
    // The label is painted by its look: the font and border it answers, and
    // as many lines as the text area holds at that font.
    auto& shown = const_cast<XClickableLabel&> (label);
    auto& look = shown.getLookAndFeel();
    const auto font = look.getLabelFont (shown);
    const auto area = look.getLabelBorderSize (shown).subtractedFrom (shown.getLocalBounds()) + shown.getPosition();
    return { { shown.getText(), font, area, shown.getBounds(), shown.getJustificationType(), XDrawnText::XlinesIn (area, font) } };
}

void XGUIDrawingLabelComponent::xfitFont()
{
    auto* text = dynamic_cast<XDrawingLabelComponent*> (model);

    if (text == nullptr)
        return;

    // A caption longer than its box is drawn smaller, down to a floor,
    // rather than squeezed or cut: its letters keep their shape and the whole
    // name shows.
    const float full = XfontHeight (text->compFontSize);
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    float height = full;

    for (float scale = 1.0f; scale >= C_smallestFontScale - 0.001f; scale -= 0.05f)
    {
        height = full * scale;
        const juce::Font font (height, juce::Font::plain);

        if (XDrawnText { text->labelText, font, area, label.getLocalBounds(), label.getJustificationType(),
                         XDrawnText::XlinesIn (area, font) }.XfitsWhole())
            break;
    }

    if (label.getFont().getHeight() != height)
        label.setFont (juce::Font (height, juce::Font::plain));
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
