#pragma once

#include "XGUISizableComponent.h"

//==============================================================================
/**
    The twin of a named model object (XNamedComponent): the sizable twin that
    paints the model's name in a rounded strip and its icon above or below it.

    namePosition chooses the strip: 0 none, 1 across the top, 2 up the left
    edge, 3 up the right edge.

    Message thread only.
*/
class XGUINamedComponent : public XGUISizableComponent
{
public:
    explicit XGUINamedComponent (XComponent* model);

    void paint (juce::Graphics& g) override;

    /** The model's name; the empty text, logged, without a named model. */
    juce::String XgetComponentName() const;

    /** Whether the name is longer than its strip shows, even at the least
        size it may shrink to. */
    bool XisNameCut() const;

    /** The font size the name is drawn at: the model's own size, or, for a
        name too long for its strip that fits at C_leastNameScale of that
        size, the largest size at which it fits. A name cut even then keeps
        the model's size (and comes whole on hover). */
    float XgetNameFontSize() const;

    /** How far a name may shrink to show whole in its strip. */
    static constexpr float C_leastNameScale = 0.75f;

    /** A name cut short in its strip comes whole on hover, above the
        tooltip the twin was given. */
    juce::String getTooltip() override;

    int namePosition = 1;

private:
    /** The strip the name is drawn in, at the top offset given. */
    juce::Rectangle<int> xnameStrip (int top) const;

    /** The length of the strip along which the name runs. */
    int xnameLength() const;

    /** Draws the icon at y, centred, or squeezed into the width when wider. */
    void xdrawIcon (juce::Graphics& g, int y);

    JUCE_DECLARE_NON_COPYABLE (XGUINamedComponent)
};
