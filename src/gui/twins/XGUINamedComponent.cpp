/*
 * Draws a block's name and icon over the body painted by the sizable twin, and works out how small
 * the name must be to fit. Painting goes from top to bottom, with paintOffset carrying the height
 * used so far: a low icon first, then the name strip, then a tall icon. The strip's length decides
 * the font size, and the same measurement tells the tooltip whether the name is cut.
 */
#include "XGUINamedComponent.h"

#include <base/core/XLogger.h>
#include <model/component/XNamedComponent.h>

XGUINamedComponent::XGUINamedComponent (XComponent* m)
    : XGUISizableComponent (m)
{
}

void XGUINamedComponent::xdrawIcon (juce::Graphics& g, int y)
{
    const int w = getWidth();
    const int iw = iconImage.getWidth(), ih = iconImage.getHeight();

    // An icon that leaves a margin is centred at its own size. A wider one is scaled to w - 2 in
    // proportion: 100 by 50 in a block 62 wide is drawn 60 by 30. The test on iw keeps an empty
    // image out of the division.
    if (w > iw + 2)
        g.drawImageAt (iconImage, (w - iw) / 2, y);
    else if (iw > 0)
        g.drawImage (iconImage, 1, y, w - 2, (w - 2) * ih / iw, 0, 0, iw, ih);
}

void XGUINamedComponent::paint (juce::Graphics& g)
{
    // The base paints first because it fills the body and sets paintOffset back to 0, from which
    // the offsets below are built.
    XGUISizableComponent::paint (g);

    auto* named = dynamic_cast<XNamedComponent*> (model);

    if (named == nullptr)
        return;

    const bool hasIcon = iconImage.isValid();

    // Icons up to 15 pixels high go above the name: one 12 high is drawn at y = 3 and puts a top
    // strip at y = 15. Otherwise the strip starts at 2.
    if (! moveInProgress && hasIcon && iconImage.getHeight() <= 15)
    {
        xdrawIcon (g, 3);
        paintOffset = iconImage.getHeight() + 3;
    }
    else
    {
        paintOffset += 2;
    }

    const auto strip = xnameStrip (paintOffset);

    // The strip is empty when no name is to be shown, and also when the block is too small to
    // leave room inside the 3 pixel margins.
    if (! strip.isEmpty())
    {
        g.setColour (bodyColour);
        g.fillRoundedRectangle (strip.toFloat(), 5.0f);
        g.setColour (textColour);
        g.setFont (juce::Font (XgetNameFontSize()));

        if (namePosition == 1)
        {
            g.drawFittedText (named->compName, strip, juce::Justification::centred, 1, 1.0f);
            paintOffset += 15;
        }
        else
        {
            // A vertical strip reads bottom to top.
            juce::Graphics::ScopedSaveState state (g);
            g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi,
                                                             strip.toFloat().getCentreX(), strip.toFloat().getCentreY()));
            // The text box has the strip's sides swapped about the same centre, so that the
            // quarter turn lays it exactly over the strip: 15 by 94 becomes 94 by 15.
            const auto turned = juce::Rectangle<int> (strip.getHeight(), strip.getWidth()).withCentre (strip.getCentre());
            g.drawFittedText (named->compName, turned, juce::Justification::centred, 1, 1.0f);
        }
    }

    if (! moveInProgress && hasIcon && iconImage.getHeight() >= 16)
    {
        // A top strip that began at y = 2 ends at 17, so a tall icon drawn at 18 clears it.
        xdrawIcon (g, 18);
        paintOffset += iconImage.getHeight() + 3;
    }
}

juce::Rectangle<int> XGUINamedComponent::xnameStrip (int top) const
{
    const int w = getWidth(), h = getHeight();

    switch (namePosition)
    {
        case 1:     return { 3, top, w - 6, 15 };
        case 2:     return { 3, 3, 15, h - 6 };
        case 3:     return { w - 18, 3, 15, h - 6 };
        default:    return {};
    }
}

int XGUINamedComponent::xnameLength() const
{
    // The text runs along the strip: across the top, or up a side.
    const auto strip = xnameStrip (0);
    return namePosition == 1 ? strip.getWidth() : strip.getHeight();
}

float XGUINamedComponent::XgetNameFontSize() const
{
    auto* named = dynamic_cast<XNamedComponent*> (model);

    if (named == nullptr)
        return 0.0f;

    const auto size = (float) named->compFontSize;
    const auto wide = juce::Font (size).getStringWidthFloat (named->compName);
    const auto length = (float) xnameLength();

    // A name that fits, an empty name and a missing strip keep the model's size. This also keeps a
    // zero width out of the division below.
    if (wide <= length || wide <= 0.0f || length <= 0.0f)
        return size;

    // A name that would be cut even at the least size keeps its own size:
    // small type that is cut all the same reads worse. The width follows the
    // size closely but not exactly (hinting): step down from the
    // proportional guess until the name fits.
    const auto least = size * C_leastNameScale;

    if (juce::Font (least).getStringWidthFloat (named->compName) > length)
        return size;

    // The guess is rounded down to half a point: size 14 with a length of 90 for a text of 100
    // gives 12.6, so 12.5.
    auto fitted = juce::jmax (least, std::floor (size * length / wide * 2.0f) / 2.0f);

    // The loop ends at the least size at the latest, and that size was found to fit above.
    while (fitted > least && juce::Font (fitted).getStringWidthFloat (named->compName) > length)
        fitted = juce::jmax (least, fitted - 0.5f);

    return fitted;
}

bool XGUINamedComponent::XisNameCut() const
{
    auto* named = dynamic_cast<XNamedComponent*> (model);

    if (named == nullptr || xnameStrip (0).isEmpty())
        return false;

    return juce::Font (XgetNameFontSize()).getStringWidthFloat (named->compName) > (float) xnameLength();
}

juce::String XGUINamedComponent::getTooltip()
{
    const auto given = juce::SettableTooltipClient::getTooltip();

    if (! XisNameCut())
        return given;

    // The cast needs no test: XisNameCut is true only when the model is a named one.
    const auto name = dynamic_cast<XNamedComponent*> (model)->compName;
    return given.isEmpty() ? name : name + "\n" + given;
}

juce::String XGUINamedComponent::XgetComponentName() const
{
    if (auto* named = dynamic_cast<XNamedComponent*> (model))
        return named->compName;

    XLogger::Xlog (XLOG_ERROR, "XGUINamedComponent::XgetComponentName : Null data model");
    return {};
}
