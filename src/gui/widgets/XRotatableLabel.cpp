#include "XRotatableLabel.h"

XRotatableLabel::XRotatableLabel()
    : XRotatableLabel (juce::Colour (0xffffffff), juce::Colour (0xff000000))
{
}

XRotatableLabel::XRotatableLabel (juce::Colour background, juce::Colour textCol)
    : textColour (textCol), backgroundColour (background)
{
}

juce::Justification XRotatableLabel::XgetJustification (int alignmentValue) noexcept
{
    switch (alignmentValue)
    {
        case 0:  return juce::Justification::horizontallyCentred;
        case 1:  return juce::Justification::left;
        default: return juce::Justification::right;
    }
}

void XRotatableLabel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setFont (fontHeight);
    g.setColour (textColour);
    g.drawFittedText (text, 0, 0, getWidth(), getHeight(), XgetJustification (alignment), 100);
}

void XRotatableLabel::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Written as exact matrices: a rotation built from sin and cos of pi/2 leaves
    // rounding residue that moves the label's bounds by a pixel.
    switch (rotation)
    {
        case 1:  setTransform ({ 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, w }); break;    // rotation (-pi/2), then (0, w)
        case 2:  setTransform ({ -1.0f, 0.0f, w, 0.0f, -1.0f, h }); break;     // rotation (pi), then (w, h)
        case 3:  setTransform ({ 0.0f, -1.0f, w, 1.0f, 0.0f, 0.0f }); break;   // rotation (pi/2), then (w, 0)

        // An unturned label must not keep the transform of an earlier rotation.
        default: setTransform ({}); break;
    }
}

//==============================================================================
XRotatableLabelList::XRotatableLabelList (juce::Colour background, juce::Colour textCol)
    : XRotatableLabel (background, textCol)
{
}

juce::Rectangle<int> XRotatableLabelList::XgetRowBounds (int i) const noexcept
{
    return { 1, i * lineHeight, getWidth() - 2, lineHeight - 1 };
}

juce::Rectangle<int> XRotatableLabelList::XgetTextBounds (int i) const noexcept
{
    return { 5, i * lineHeight, getWidth() - 10, lineHeight };
}

const juce::String& XRotatableLabelList::XgetRowText (int i) const
{
    if (replacementTexts != nullptr && replacementTexts[i].isNotEmpty())
        return replacementTexts[i];

    return texts[i];
}

void XRotatableLabelList::paint (juce::Graphics& g)
{
    if (texts == nullptr || count < 1)
        return;

    g.setColour (backgroundColour);

    for (int i = 0; i < count; ++i)
        g.fillRect (XgetRowBounds (i));

    g.setFont ((float) lineHeight);
    g.setColour (textColour);

    for (int i = 0; i < count; ++i)
        g.drawText (XgetRowText (i), XgetTextBounds (i), XgetJustification (alignment), true);
}
