#pragma once

#include <juce_graphics/juce_graphics.h>

#include <unordered_map>

//==============================================================================
/**
    A typeface that draws each character with its primary typeface, and those
    the primary has no glyph for with a fallback typeface.

    A name a user types or a device reports may be in any script, while the
    interface typeface of a language may cover only Latin (Liberation Sans has
    no CJK glyphs). JUCE's FreeType typefaces answer a missing character with
    the face's missing-glyph box instead of asking their fallback, so the
    look and feel wraps its typefaces in this one.

    A character counts as missing from a face when the face's outline for it is
    the outline it gives a character that no face defines (U+10FFFF), and the
    character is not white space. Glyph numbers of the fallback carry
    C_fallbackGlyphFlag so that outlines and edge tables are asked of the face
    that placed them.

    Any thread: the coverage memo is guarded by a lock.
*/
class XFallbackTypeface : public juce::Typeface
{
public:
    //==============================================================================
    /** Wraps primary, taking the glyphs primary lacks from fallback. Both must
        be valid; name and style are the primary's. */
    XFallbackTypeface (juce::Typeface::Ptr primary, juce::Typeface::Ptr fallback);

    ~XFallbackTypeface() override;

    //==============================================================================
    /** True when face has a glyph of its own for character (white space always
        counts as covered). */
    static bool XhasGlyph (juce::Typeface& face, const juce::Path& missingGlyph, juce::juce_wchar character);

    /** The outline a face gives a character it has no glyph for. */
    static juce::Path XgetMissingGlyphOutline (juce::Typeface& face);

    /** Set on the glyph numbers placed by the fallback face; above every
        Unicode code point. */
    static constexpr int C_fallbackGlyphFlag = 0x200000;

    //==============================================================================
    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform,
                                           float fontHeight) override;
    bool isHinted() const override;

private:
    /** True when character is drawn by the fallback face. */
    bool usesFallback (juce::juce_wchar character);
    bool xneedsFallback (const juce::String& text);

    juce::Typeface::Ptr primary, fallback;
    juce::Path primaryMissing, fallbackMissing;

    juce::CriticalSection coverageLock;
    std::unordered_map<juce::juce_wchar, bool> fallbackFor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XFallbackTypeface)
};
