#include "XValueTextFit.h"

#include <model/controls/XControlBaseComponent.h>

#include <climits>

juce::StringArray XValueTextFit::XwidestCandidates (XControlBaseComponent& control, juce::int64 minimum, juce::int64 maximum,
                                                    int step, const juce::String& minimumText, const juce::String& maximumText)
{
    juce::StringArray texts;

    if (maximum < minimum)
        std::swap (minimum, maximum);

    const juce::int64 by = juce::jmax (1, step);
    auto add = [&] (juce::int64 v)
    {
        if (v >= minimum && v <= maximum)
            texts.addIfNotAlreadyThere (control.XgetDisplayStringOfDisplayRawValue ((int) juce::jlimit ((juce::int64) INT_MIN, (juce::int64) INT_MAX, v)));
    };

    for (const auto v : { minimum, minimum + by, maximum - by, maximum })
        add (v);

    // A range across zero reads widest just below it too ("-0.1" beside "0.0").
    if (minimum < 0 && maximum > 0)
        add (-by);

    for (const auto& text : { minimumText, maximumText })
        if (text.isNotEmpty())
            texts.addIfNotAlreadyThere (text);

    texts.removeEmptyStrings();
    return texts;
}

juce::Font XValueTextFit::XfittedFont (const juce::Font& wanted, const juce::StringArray& texts, float width)
{
    auto widest = [&texts] (const juce::Font& f)
    {
        float w = 0.0f;

        for (const auto& text : texts)
            w = juce::jmax (w, f.getStringWidthFloat (text));

        return w;
    };

    auto font = wanted;
    const float at = widest (font);

    if (at <= width || at <= 0.0f)
        return font;

    // Widths grow about linearly with the height; hinting makes them step,
    // so the first guess is checked and lowered until it fits.
    float height = juce::jmax (C_leastHeight, std::floor (font.getHeight() * width / at * 2.0f) / 2.0f);
    font.setHeight (height);

    while (height > C_leastHeight && widest (font) > width)
    {
        height = juce::jmax (C_leastHeight, height - 0.5f);
        font.setHeight (height);
    }

    return font;
}

float XValueTextFit::XtextWidthOf (const juce::Label& label)
{
    return (float) label.getBorderSize().subtractedFrom (label.getLocalBounds()).getWidth();
}

void XValueTextFit::XfitComboBoxText (juce::ComboBox& box)
{
    juce::Label* label = nullptr;

    for (auto* child : box.getChildren())
        if ((label = dynamic_cast<juce::Label*> (child)) != nullptr)
            break;

    if (label == nullptr)
        return;

    juce::StringArray items;

    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (box.getItemText (i));

    label->setMinimumHorizontalScale (1.0f);
    label->setFont (XfittedFont (box.getLookAndFeel().getComboBoxFont (box), items, XtextWidthOf (*label)));
}
