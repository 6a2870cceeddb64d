#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    A label that paints one text, optionally turned: rotation 0 none, 1 a
    quarter turn anticlockwise (reads upwards), 2 a half turn, 3 a quarter turn
    clockwise (reads downwards). The turn is the component's transform, set on
    resize, so it works in the parent's coordinates: owners place the label with
    that in mind (rotation 1 at (0, 0) with size 100 x 20 covers (0, 0) to
    (20, 100) of the parent).

    Alignment: 0 centred, 1 left, any other value right. All fields are public
    and set directly by the owner; a change of rotation applies at the next
    resize. Message thread only.
*/
class XRotatableLabel  : public juce::Component
{
public:
    /** White background, black text. */
    XRotatableLabel();
    XRotatableLabel (juce::Colour background, juce::Colour text);
    ~XRotatableLabel() override = default;

    void paint (juce::Graphics& g) override;

    /** Sets the transform for the rotation from the current width and height;
        rotation 0 (or a value outside 1 to 3) removes any earlier transform. */
    void resized() override;

    /** The horizontal justification of an alignment value. */
    static juce::Justification XgetJustification (int alignment) noexcept;

    int rotation = 0;
    int alignment = 0;
    juce::Colour textColour;
    juce::Colour backgroundColour;
    int lineHeight = 20;
    juce::String text;
    float fontHeight = 20.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XRotatableLabel)
};

//==============================================================================
/**
    A column of texts, one row of lineHeight pixels per entry (the channel-name
    strips beside the Dante routing grid); the base's single text is not drawn.
    Rows are laid out for all count entries whatever the component's height; one
    pixel is left unpainted between rows and at the left and right edges.

    texts and replacementTexts (each count strings, not owned) are kept alive by
    the owner while the list shows them; a non-empty replacement text is shown
    instead of the text of the same index.
*/
class XRotatableLabelList  : public XRotatableLabel
{
public:
    XRotatableLabelList (juce::Colour background, juce::Colour text);

    void paint (juce::Graphics& g) override;

    /** The background rectangle of row i. */
    juce::Rectangle<int> XgetRowBounds (int i) const noexcept;

    /** The text rectangle of row i. */
    juce::Rectangle<int> XgetTextBounds (int i) const noexcept;

    /** The text row i shows. */
    const juce::String& XgetRowText (int i) const;

    int count = 0;
    const juce::String* texts = nullptr;
    const juce::String* replacementTexts = nullptr;
};
