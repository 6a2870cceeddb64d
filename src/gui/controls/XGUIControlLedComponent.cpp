/*
 * Paints a lamp and its threshold text for an XControlLedComponent, keeping the lit state in a
 * flag so that the value handler can tell a flip from a mere value change. XobtainDataFromModel
 * refreshes colours and flag from the model; after that the handler updates the flag and paint
 * draws from it. With a model of another type the lamp counts as unlit.
 */
#include "XGUIControlLedComponent.h"

#include <base/core/KavrelPropertyID.h>
#include <definitions/modules/XParameterDefinition.h>
#include <model/widgets/XControlLedComponent.h>

XGUIControlLedComponent::XGUIControlLedComponent (XComponent* ledModel)
    : XGUIControlComponent (ledModel)
{
    offersDetailConfig = true;
    detailFirstSection = false;
    detailSecondSection = true;
}

void XGUIControlLedComponent::xtakeColours()
{
    auto* led = dynamic_cast<XControlLedComponent*> (model);

    if (led == nullptr)
        return;

    onColour = led->ledColour.isEmpty() ? juce::Colours::red : juce::Colours::findColourForName (led->ledColour, juce::Colours::red);
    // Alpha 0x4C is 76 of 255, so the unlit lamp is its own lit colour at about 30 percent
    // opacity.
    offColour = onColour.withAlpha ((juce::uint8) 0x4C);
}

bool XGUIControlLedComponent::xcomputeLit() const
{
    auto* led = dynamic_cast<XControlLedComponent*> (model);
    return led != nullptr && led->XisLit();
}

void XGUIControlLedComponent::XobjectInitialize()
{
    xtakeColours();
    XGUIControlComponent::XobjectInitialize();
    lit = false;
}

void XGUIControlLedComponent::XobtainDataFromModel()
{
    XGUIControlComponent::XobtainDataFromModel();
    xtakeColours();
    lit = xcomputeLit();
}

void XGUIControlLedComponent::paint (juce::Graphics& g)
{
    baseColour = bodyColour;
    XGUIControlComponent::paint (g);

    auto* led = dynamic_cast<XControlLedComponent*> (model);

    if (led == nullptr)
        return;

    const int w = getWidth(), h = getHeight();
    g.setColour (lit ? onColour : offColour);
    g.fillRoundedRectangle (5.0f, 5.0f, 15.0f, (float) (h - 10), 5.0f);

    // The handler's repaint ends at x = 20, so a lamp flip stops here and skips formatting the
    // text, which starts at x = 25.
    if (g.getClipBounds().getRight() < 21)
        return;

    const auto unit = led->parameterDefinition != nullptr ? led->parameterDefinition->XgetUnit() : juce::String();
    g.setColour (textColour);
    g.setFont (juce::Font ((float) juce::jmax (1, led->compFontSize)));
    g.drawText (led->XgetDSPDisplayStringFromDSPValue (led->threshold) + unit, 25, 5, w - 25, h - 10,
                juce::Justification::centredLeft, true);
}

void XGUIControlLedComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    const bool now = xcomputeLit();

    if (now == lit)
        return;

    lit = now;
    // A view 10 pixels high or less gives an empty rectangle here.
    const auto lamp = juce::Rectangle<int>::leftTopRightBottom (5, 5, juce::jmin (getWidth(), 20), getHeight() - 5);

    if (! lamp.isEmpty())
        repaint (lamp);
}
