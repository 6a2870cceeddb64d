#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

//==============================================================================
/**
    A text a view draws: the text, the font it is drawn with and the box it is
    fitted into, in the view's coordinates, with the most lines it may take.

    Views list the texts they draw (XGUISizableComponent::XgetDrawnTexts) so
    that a page can be checked for captions its layout cuts. The same record
    is what the view paints from, so the check and the picture cannot part.
*/
struct XDrawnText
{
    juce::String text;
    juce::Font font;
    juce::Rectangle<int> box;
    juce::Rectangle<int> clip;      ///< where the view paints: the lines may spill out of box into it, no further
    juce::Justification justification = juce::Justification::centred;
    int maximumLines = 1;

    /** Whether the text is shown whole at its font's own width: no line
        squeezed or cut short with an ellipsis, and every line inside the
        clip. An empty text always fits. */
    bool XfitsWhole() const;

    /** The most lines of font that fit box's height (at least one). */
    static int XlinesIn (juce::Rectangle<int> box, const juce::Font& font);

    /** Draws the text as a fitted text in its box, in g's colour. */
    void Xdraw (juce::Graphics& g) const;
};

using XDrawnTexts = std::vector<XDrawnText>;
