/*
 * Picks fonts, no larger than wanted where space is short, for readings, wrapped text and combo
 * box items. XfittedFont measures the widest of several one-line texts and shrinks until it fits;
 * XfittedReading and XfitComboBoxText build on it and try once more when the result is too small
 * to read, the first by dropping units, the second by widening the label. XfittedLines instead
 * wraps the text afresh at every size it tries. Both shrinking loops stop at a least height, so a
 * returned font may still be too wide or tall.
 */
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
        // Neighbours that fall outside the range are dropped: from 0 to 5 with step 10, only 0 and
        // 5 are formatted. The clamp keeps the cast to int from wrapping.
        if (v >= minimum && v <= maximum)
            texts.addIfNotAlreadyThere (control.XgetDisplayStringOfDisplayRawValue ((int) juce::jlimit ((juce::int64) INT_MIN, (juce::int64) INT_MAX, v)));
    };

    // The values one step inside the ends are tried too, because they can read wider than the
    // ends.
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

    // Text that fits keeps the wanted font, as this never enlarges. An empty list measures 0 and
    // also ends here, which avoids dividing by zero.
    if (at <= width || at <= 0.0f)
        return font;

    // Widths grow about linearly with the height; hinting makes them step,
    // so the first guess is checked and lowered until it fits.
    float height = juce::jmax (C_leastHeight, std::floor (font.getHeight() * width / at * 2.0f) / 2.0f);
    // The guess is rounded down to half a pixel: height 20, measured at 70 for a width of 50,
    // gives 14.28 and so 14.0, unless C_leastHeight is greater.
    font.setHeight (height);

    while (height > C_leastHeight && widest (font) > width)
    {
        height = juce::jmax (C_leastHeight, height - 0.5f);
        font.setHeight (height);
    }

    return font;
}

namespace
{
    /** Whether c is an ideograph or a kana: Chinese and Japanese break
        lines between them without a space. */
    bool xValueTextFitBreaksAround (juce::juce_wchar c) noexcept
    {
        // Hangul syllables start at 0xAC00, above this range, so Korean text breaks at its spaces
        // like Latin text.
        return c >= 0x2E80 && c < 0xA000;
    }
}

juce::StringArray XValueTextFit::XwrappedLines (const juce::String& text, const juce::Font& font, float width)
{
    // The pieces a line may not break: words, and pairs of ideographs (a
    // Chinese word is most often two: 动作 触发, not 动作触 发); each marked
    // with whether a space stood before it.
    juce::StringArray pieces;
    // Runs parallel to pieces: close adds to both, so an index means the same piece in each.
    juce::Array<bool> spaced;
    juce::String piece;
    bool space = false;

    auto close = [&]
    {
        // Nothing is added for an empty piece, so repeated spaces create no blank entries and the
        // space flag waits for the next real piece.
        if (piece.isNotEmpty())
        {
            pieces.add (piece);
            spaced.add (space);
            piece.clear();
            space = false;
        }
    };

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (juce::CharacterFunctions::isWhitespace (c))
        {
            // Any run of whitespace, line breaks included, counts as a single space; line breaks
            // in the text are not kept.
            close();
            space = true;
            continue;
        }

        const bool ideograph = xValueTextFitBreaksAround (c);

        // A piece holds one kind of character, so its last one speaks for all: "LED灯" splits into
        // "LED" and "灯".
        if (piece.isNotEmpty() && ideograph != xValueTextFitBreaksAround (piece.getLastCharacter()))
            close();

        piece += c;

        // A run of five ideographs becomes pieces of 2, 2 and 1.
        if (ideograph && piece.length() == 2)
            close();
    }

    close();
    juce::StringArray lines;

    for (int i = 0; i < pieces.size(); ++i)
    {
        if (lines.isEmpty())
        {
            lines.add (pieces[i]);
            continue;
        }

        // The space is added only when joining, so it disappears where a line breaks.
        const auto joined = lines[lines.size() - 1] + (spaced[i] ? " " : "") + pieces[i];

        // A piece wider than the width still gets a line of its own; XfittedLines measures for
        // that case.
        if (font.getStringWidthFloat (joined) <= width)
            lines.set (lines.size() - 1, joined);
        else
            lines.add (pieces[i]);
    }

    return lines;
}

juce::Font XValueTextFit::XfittedLines (const juce::Font& wanted, const juce::String& text, juce::Rectangle<int> area, float least)
{
    auto fits = [&] (const juce::Font& f)
    {
        const auto lines = XwrappedLines (text, f, (float) area.getWidth());

        for (auto& line : lines)
            if (f.getStringWidthFloat (line) > (float) area.getWidth())
                return false;

        // Three lines at height 12 need an area at least 36 high.
        return (float) lines.size() * f.getHeight() <= (float) area.getHeight();
    };

    auto font = wanted;
    // Capped at the wanted height, so a large least cannot make the font grow.
    least = juce::jmin (least, wanted.getHeight());

    // A few dozen layouts at most, made when the box changes size.
    while (font.getHeight() > least && ! fits (font))
        font.setHeight (juce::jmax (least, font.getHeight() - 0.5f));

    return font;
}

juce::Font XValueTextFit::XfittedReading (const juce::Font& wanted, juce::StringArray& texts, float width, bool& unitDropped)
{
    auto font = XfittedFont (wanted, texts, width);
    unitDropped = font.getHeight() < C_readableHeight;

    if (unitDropped)
    {
        // Rewrites the caller's list, so the caller has the texts that the returned font was
        // fitted to.
        for (auto& text : texts)
            text = XwithoutUnit (text);

        // Fitted from wanted again and not from the shrunken font, so the shorter texts can regain
        // height.
        font = XfittedFont (wanted, texts, width);
    }

    return font;
}

juce::String XValueTextFit::XwithoutUnit (const juce::String& reading)
{
    int end = reading.length();

    while (end > 0 && (juce::CharacterFunctions::isLetter (reading[end - 1]) || reading[end - 1] == '%'))
        --end;

    if (end == reading.length())
        return reading;

    int number = end;

    while (number > 0 && reading[number - 1] == ' ')
        --number;

    // "12.5 dB" becomes "12.5" and "100%" becomes "100". "Off" and "Line A" come back whole, as no
    // digit stands before the letters removed.
    return number > 0 && juce::CharacterFunctions::isDigit (reading[number - 1]) ? reading.substring (0, number) : reading;
}

float XValueTextFit::XtextWidthOf (const juce::Label& label)
{
    return (float) label.getBorderSize().subtractedFrom (label.getLocalBounds()).getWidth();
}

void XValueTextFit::XfitComboBoxText (juce::ComboBox& box)
{
    juce::Label* label = nullptr;

    // If no child is a label, the last cast has left label null and the function ends below.
    for (auto* child : box.getChildren())
        if ((label = dynamic_cast<juce::Label*> (child)) != nullptr)
            break;

    if (label == nullptr)
        return;

    juce::StringArray items;

    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (box.getItemText (i));

    // Stops the label from squeezing its text sideways, so the widths measured here are the widths
    // drawn.
    label->setMinimumHorizontalScale (1.0f);
    const auto wanted = box.getLookAndFeel().getComboBoxFont (box);
    auto fitted = XfittedFont (wanted, items, XtextWidthOf (*label));

    // The box paints its arrow right of the text, in what the text leaves.
    if (const int wider = box.getWidth() - C_narrowArrowWidth - label->getX();
        fitted.getHeight() < C_readableHeight && wider > label->getWidth())
    {
        label->setSize (wider, label->getHeight());
        fitted = XfittedFont (wanted, items, XtextWidthOf (*label));
    }

    // JUCE's stock look-and-feels reset this label's bounds and font when the box is laid out, so
    // the fit must be repeated after a resize.
    label->setFont (fitted);
}
