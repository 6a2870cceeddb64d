#include "XGUIControlPresetButtonComponent.h"

#include <gui/twins/XGUIConstant.h>
#include <model/widgets/XControlPresetButtonComponent.h>

void XGUIControlPresetButtonComponent::XobjectInitialize()
{
    pressed = false;
    XGUIControlComponent::XobjectInitialize();
}

void XGUIControlPresetButtonComponent::paint (juce::Graphics& g)
{
    baseColour = bodyColour;
    XGUIControlComponent::paint (g);

    auto* preset = dynamic_cast<XControlPresetButtonComponent*> (model);

    if (preset == nullptr)
        return;

    const int w = getWidth(), h = getHeight();
    g.setColour (textColour);
    g.setFont (juce::Font ((float) juce::jmax (1, preset->compFontSize)));
    g.drawText (preset->presetName, 12, 0, w - 12, h, juce::Justification::centred, true);

    if (preset->displayRawValue == (int) preset->presetID)
    {
        g.setColour (juce::Colours::red);
        g.drawRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 5.0f, 5.0f);
    }

    if (pressed)
    {
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour);
        g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 5.0f);
    }
}

void XGUIControlPresetButtonComponent::xcontrolMouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void XGUIControlPresetButtonComponent::xcontrolMouseUp (const juce::MouseEvent&)
{
    pressed = false;

    // 1000 (no preset) goes to the model as well: the devices read it as "no
    // preset", the number they answer themselves when they run none, and the
    // model's own range decides what of it is written.
    if (auto* preset = dynamic_cast<XControlPresetButtonComponent*> (model))
        preset->XupdateNetworkDSPValue ((int) preset->presetID);

    repaint();
}

//==============================================================================
void XGUIControlPresetUpdateComponent::paint (juce::Graphics& g)
{
    baseColour = bodyColour;
    XGUIControlComponent::paint (g);
}
