#include "XCachedReadingFit.h"
#include "XValueTextFit.h"

bool XCachedReadingFit::XKey::operator== (const XKey& other) const
{
    return wanted == other.wanted && width == other.width && minimum == other.minimum && maximum == other.maximum
        && minimumLabel == other.minimumLabel && maximumLabel == other.maximumLabel
        && minimumText == other.minimumText && maximumText == other.maximumText;
}

XCachedReadingFit::XFit XCachedReadingFit::Xfit (const XKey& k, const juce::String& reading,
                                                 const std::function<juce::StringArray()>& texts)
{
    if (! kept || k != key)
    {
        key = k;
        wantedFont = juce::Font (k.wanted);
        candidates = xfit (texts());

        auto bare = candidates.texts;

        for (auto& text : bare)
            text = XValueTextFit::XwithoutUnit (text);

        withoutUnits = xfit (bare);
        kept = true;
        lastKept = false;
    }

    if (lastKept && reading == lastReading)
        return lastFit;

    // As XValueTextFit::XfittedReading does over the candidates and the reading.
    XFit fit;
    fit.font = xwith (candidates, reading);
    fit.unitDropped = fit.font.getHeight() < XValueTextFit::C_readableHeight;

    if (fit.unitDropped)
        fit.font = xwith (withoutUnits, XValueTextFit::XwithoutUnit (reading));

    lastReading = reading;
    lastFit = fit;
    lastKept = true;
    return fit;
}

XCachedReadingFit::XFitted XCachedReadingFit::xfit (juce::StringArray texts) const
{
    XFitted fitted;

    for (const auto& text : texts)
        fitted.widest = juce::jmax (fitted.widest, wantedFont.getStringWidthFloat (text));

    fitted.font = XValueTextFit::XfittedFont (wantedFont, texts, key.width);
    fitted.shrunk = fitted.widest > key.width && fitted.widest > 0.0f;
    fitted.texts = std::move (texts);
    return fitted;
}

juce::Font XCachedReadingFit::xwith (const XFitted& fitted, const juce::String& reading) const
{
    // The fit starts from the widest text at the wanted size and lowers the
    // size while the widest at that size is too wide. A reading no wider at
    // the wanted size starts it at the same size; it then stops where the
    // candidates' stopped unless the reading is too wide there: the least
    // size stops it anyway, and a fit that never shrank keeps the wanted size.
    const bool within = wantedFont.getStringWidthFloat (reading) <= fitted.widest
                     && (! fitted.shrunk || fitted.font.getHeight() <= XValueTextFit::C_leastHeight
                         || fitted.font.getStringWidthFloat (reading) <= key.width);

    if (within)
        return fitted.font;

    auto texts = fitted.texts;
    texts.addIfNotAlreadyThere (reading);
    return XValueTextFit::XfittedFont (wantedFont, texts, key.width);
}
