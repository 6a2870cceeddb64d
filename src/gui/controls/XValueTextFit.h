#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class XControlBaseComponent;

//==============================================================================
/**
    Fits a value box's font to the texts its parameter can show, so a value
    is shown whole (never cut or squeezed) whatever it is set to. The box
    keeps its size and the font gives way: the page's layout is the
    template's.

    Message thread only (fonts are measured).
*/
struct XValueTextFit
{
    /** The smallest font a value is drawn with, in pixels. */
    static constexpr float C_leastHeight = 6.0f;

    /** The smallest font a value reads at: below it a box gives its text
        more room (an option box its arrow's, a value box its unit's). */
    static constexpr float C_readableHeight = 9.0f;

    /** The width an option box's arrow keeps when its text takes the arrow's room. */
    static constexpr int C_narrowArrowWidth = 14;

    /** The texts control shows over [minimum, maximum] at its precision and
        unit: the ends and their neighbouring steps (the widest readings
        lie there: most digits, a sign), and the texts that stand for the
        ends (minimumText, maximumText) when given. */
    static juce::StringArray XwidestCandidates (XControlBaseComponent& control, juce::int64 minimum, juce::int64 maximum,
                                                int step, const juce::String& minimumText, const juce::String& maximumText);

    /** The largest font up to wanted whose widest text of texts fits width
        pixels; C_leastHeight when none fits. */
    static juce::Font XfittedFont (const juce::Font& wanted, const juce::StringArray& texts, float width);

    /** text broken onto lines no wider than width in font: at its spaces,
        and between its words of ideographs, taken two by two, as Chinese
        breaks without spaces; a word wider than width stands alone on its
        line. */
    static juce::StringArray XwrappedLines (const juce::String& text, const juce::Font& font, float width);

    /** The largest font up to wanted at which text, broken onto lines by
        XwrappedLines, shows whole in area, every line inside it; least when
        none does. For a caption that has the room of a box, not of a line. */
    static juce::Font XfittedLines (const juce::Font& wanted, const juce::String& text, juce::Rectangle<int> area, float least);

    /** XfittedFont for a reading's texts; where that falls below
        C_readableHeight, the texts lose their unit (XwithoutUnit), are
        fitted again, and unitDropped is set, so that the caller shows its
        own text without the unit too. */
    static juce::Font XfittedReading (const juce::Font& wanted, juce::StringArray& texts, float width, bool& unitDropped);

    /** The number of a reading without the unit written after it
        ("-100.0dBFS" gives "-100.0", "96000 samples" "96000"); a text that
        does not end in a unit after a digit ("Off", "12.5") is returned as it is. */
    static juce::String XwithoutUnit (const juce::String& reading);

    /** The width in pixels that label leaves for its text. */
    static float XtextWidthOf (const juce::Label& label);

    /** Gives the text an option box shows the look and feel's font for it,
        made smaller where the widest of the items it lists now would not fit;
        where even that would be below the readable height, the text takes
        the arrow's room but C_narrowArrowWidth first. Call after the box was
        laid out (the framework sets the font and the text's bounds again
        then) and after its items change. */
    static void XfitComboBoxText (juce::ComboBox& box);
};
