#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

//==============================================================================
/**
    The font a reading is fitted with, kept between paints: what
    XValueTextFit::XfittedReading gives for a control's widest readings and
    the reading shown, without measuring them all at every paint.

    The widest readings (the candidates) are taken again, and fitted, only
    when the key they depend on changes: the font size, the width, the range,
    its end labels and the texts of its ends (which carry the unit and the
    precision, so a unit that changes changes them). A new reading among the
    same candidates is measured alone: where it is no wider than the widest
    candidate at the wanted size, and fits at their fitted size, the fit is
    theirs; otherwise it is fitted afresh with them. Either way the font is
    the one a fresh fit gives.

    Message thread only (fonts are measured).
*/
class XCachedReadingFit
{
public:
    /** What the candidates and their fit depend on, besides the reading. */
    struct XKey
    {
        float wanted = 0.0f;            ///< the font height asked for
        float width = 0.0f;             ///< the width the reading has, in pixels
        juce::int64 minimum = 0, maximum = 0;
        juce::String minimumLabel, maximumLabel;
        juce::String minimumText, maximumText;      ///< the readings of the ends

        bool operator== (const XKey& other) const;
        bool operator!= (const XKey& other) const    { return ! operator== (other); }
    };

    /** The font the reading is drawn with, and whether it lost its unit. */
    struct XFit
    {
        juce::Font font;
        bool unitDropped = false;
    };

    /** The fit of reading among the candidates, which are asked for only
        when key differs from the last one. */
    XFit Xfit (const XKey& key, const juce::String& reading, const std::function<juce::StringArray()>& candidates);

    /** Drops what is kept: the next fit starts afresh. */
    void Xforget() noexcept     { kept = false; }

private:
    /** A set of texts fitted: the texts, their widest at the wanted size and the font fitted. */
    struct XFitted
    {
        juce::StringArray texts;
        float widest = 0.0f;
        juce::Font font;
        bool shrunk = false;        ///< the widest did not fit at the wanted size
    };

    XFitted xfit (juce::StringArray texts) const;
    juce::Font xwith (const XFitted& fitted, const juce::String& reading) const;

    bool kept = false;
    XKey key;
    juce::Font wantedFont;
    XFitted candidates, withoutUnits;
    juce::String lastReading;
    XFit lastFit;
    bool lastKept = false;
};
