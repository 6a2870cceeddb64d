/*
 * Lays out and draws text with two typefaces, choosing one for each character. The constructor
 * records the outline each face gives an undefined character, and usesFallback compares against
 * these and remembers its answer under a lock. Layout splits mixed text into runs and flags the
 * fallback's glyph numbers; the outline and edge table calls read that flag to reach the right
 * face.
 */
#include "XFallbackTypeface.h"

namespace
{
    // The last code point of Unicode, a noncharacter: no typeface defines it.
    constexpr juce::juce_wchar undefinedCharacter = 0x10FFFF;
}

//==============================================================================
XFallbackTypeface::XFallbackTypeface (juce::Typeface::Ptr primaryFace, juce::Typeface::Ptr fallbackFace)
    : juce::Typeface (primaryFace->getName(), primaryFace->getStyle()),
      primary (std::move (primaryFace)),
      fallback (std::move (fallbackFace)),
      primaryMissing (XgetMissingGlyphOutline (*primary)),
      fallbackMissing (XgetMissingGlyphOutline (*fallback))
{
}

XFallbackTypeface::~XFallbackTypeface() = default;

juce::Path XFallbackTypeface::XgetMissingGlyphOutline (juce::Typeface& face)
{
    // Stays empty when the face adds nothing for the character; then any character with an empty
    // outline, other than white space, counts as missing.
    juce::Path outline;
    face.getOutlineForGlyph ((int) undefinedCharacter, outline);
    return outline;
}

bool XFallbackTypeface::XhasGlyph (juce::Typeface& face, const juce::Path& missingGlyph, juce::juce_wchar character)
{
    // These have nothing to draw, so their outline says nothing about coverage.
    if (juce::CharacterFunctions::isWhitespace (character) || character < 0x20)
        return true;

    juce::Path outline;
    // Passes the code point as the glyph number, so it relies on faces that number their glyphs by
    // code point.
    return face.getOutlineForGlyph ((int) character, outline) && ! (outline == missingGlyph);
}

bool XFallbackTypeface::usesFallback (juce::juce_wchar character)
{
    // Latin text, the bulk of what the interface draws, never reaches the memo.
    if (character < 0x250)
        return false;

    // Held through the outline queries, so looking up and storing an answer form one step for all
    // threads.
    const juce::ScopedLock sl (coverageLock);

    if (const auto known = fallbackFor.find (character); known != fallbackFor.end())
        return known->second;

    // If neither face has the character, the primary draws its own missing-glyph box.
    const bool use = ! XhasGlyph (*primary, primaryMissing, character)
                     && XhasGlyph (*fallback, fallbackMissing, character);
    fallbackFor.emplace (character, use);
    return use;
}

//==============================================================================
float XFallbackTypeface::getAscent() const                 { return primary->getAscent(); }
// Like the ascent, taken from the primary alone, so fallback glyphs do not move a line's baseline
// or height.
float XFallbackTypeface::getDescent() const                { return primary->getDescent(); }
float XFallbackTypeface::getHeightToPointsFactor() const   { return primary->getHeightToPointsFactor(); }
bool XFallbackTypeface::isHinted() const                   { return primary->isHinted(); }

bool XFallbackTypeface::xneedsFallback (const juce::String& text)
{
    for (auto t = text.getCharPointer(); ! t.isEmpty(); ++t)
        if (usesFallback (*t))
            return true;

    return false;
}

float XFallbackTypeface::getStringWidth (const juce::String& text)
{
    // Most texts are the interface typeface's alone: laid out by it as they are.
    if (! xneedsFallback (text))
        return primary->getStringWidth (text);

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    getGlyphPositions (text, glyphs, offsets);
    // The last offset is the end of the last glyph, hence the whole width.
    return offsets.getLast();
}

void XFallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    if (! xneedsFallback (text))
        return primary->getGlyphPositions (text, glyphs, xOffsets);

    // Offsets hold one entry more than glyphs, starting with the left edge.
    xOffsets.add (0.0f);
    float x = 0.0f;

    // Each run of characters drawn by the same face is laid out by that face,
    // so its kerning holds inside the run.
    auto t = text.getCharPointer();

    while (! t.isEmpty())
    {
        const bool useFallback = usesFallback (*t);
        const auto runStart = t;

        // Takes at least one character, since the remembered answer for the first cannot change;
        // the outer loop therefore ends.
        while (! t.isEmpty() && usesFallback (*t) == useFallback)
            ++t;

        juce::Array<int> runGlyphs;
        juce::Array<float> runOffsets;
        (useFallback ? fallback : primary)->getGlyphPositions (juce::String (runStart, t), runGlyphs, runOffsets);

        for (int i = 0; i < runGlyphs.size(); ++i)
        {
            glyphs.add (useFallback ? (runGlyphs[i] | C_fallbackGlyphFlag) : runGlyphs[i]);
            // Skips the run's own leading 0, as the previous end is already stored. Runs with
            // offsets 0, 0.6 and 0, 1.0 give 0, 0.6, 1.6; a fallback glyph 0x4E2D is stored as
            // 0x204E2D.
            xOffsets.add (x + runOffsets[i + 1]);
        }

        x += runOffsets.getLast();
    }
}

bool XFallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    // The flag is removed first, because the fallback face knows only its own numbers.
    if ((glyphNumber & C_fallbackGlyphFlag) != 0)
        return fallback->getOutlineForGlyph (glyphNumber & ~C_fallbackGlyphFlag, path);

    return primary->getOutlineForGlyph (glyphNumber, path);
}

juce::EdgeTable* XFallbackTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform,
                                                         float fontHeight)
{
    if ((glyphNumber & C_fallbackGlyphFlag) != 0)
        return fallback->getEdgeTableForGlyph (glyphNumber & ~C_fallbackGlyphFlag, transform, fontHeight);

    return primary->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);
}
