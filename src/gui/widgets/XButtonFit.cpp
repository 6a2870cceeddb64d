#include "XButtonFit.h"

int XButtonFit::XwidthFor (juce::TextButton& button, const juce::StringArray& texts, int least, int height)
{
    // The framework keeps a button's text clear of its rounded ends.
    const auto font = button.getLookAndFeel().getTextButtonFont (button, height);
    const int indent = juce::jmin (juce::roundToInt (font.getHeight() * 0.6f), 2 + height / 4);
    int width = least;

    for (const auto& text : texts)
        width = juce::jmax (width, (int) std::ceil (font.getStringWidthFloat (text)) + 2 * indent + 4);

    return width;
}
