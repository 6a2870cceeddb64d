#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    How wide a text button must be to show each of its texts whole on one
    line in the font its look and feel gives it at a height: the framework
    squeezes, then cuts, a text that does not fit. Message thread.
*/
namespace XButtonFit
{
    /** The width that shows the widest of texts whole, and never less than least. */
    int XwidthFor (juce::TextButton& button, const juce::StringArray& texts, int least, int height);
}
