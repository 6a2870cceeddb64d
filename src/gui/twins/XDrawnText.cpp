#include "XDrawnText.h"

bool XDrawnText::XfitsWhole() const
{
    const auto shown = text.trim();

    if (shown.isEmpty())
        return true;

    if (box.isEmpty())
        return false;

    // Laid out as it is drawn, but allowed no squeeze: a line too wide for
    // its box then loses its end to an ellipsis, and the glyphs no longer
    // spell the text.
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, shown, (float) box.getX(), (float) box.getY(), (float) box.getWidth(), (float) box.getHeight(),
                          justification, juce::jmax (1, maximumLines), 1.0f);

    juce::String laid;

    for (auto& glyph : glyphs)
        if (! glyph.isWhitespace())
            laid << juce::String::charToString (glyph.getCharacter());

    if (laid != shown.removeCharacters (" \t\r\n"))
        return false;

    const auto bounds = glyphs.getBoundingBox (0, -1, false);
    return bounds.getX() >= (float) box.getX() - 0.5f && bounds.getRight() <= (float) box.getRight() + 0.5f
        && clip.toFloat().expanded (0.5f).contains (bounds);
}

int XDrawnText::XlinesIn (juce::Rectangle<int> box, const juce::Font& font)
{
    return juce::jmax (1, (int) ((float) box.getHeight() / font.getHeight()));
}

void XDrawnText::Xdraw (juce::Graphics& g) const
{
    g.setFont (font);
    g.drawFittedText (text, box, justification, maximumLines);
}
