#pragma once

#include "XGUIControlComponent.h"

//==============================================================================
/**
    The view of a preset recall button (XControlPresetButtonComponent): the
    preset's name, a red frame while its preset is the model's current value
    and a pink cover while pressed. A release in operate mode recalls the
    preset through the model; a button bound to no preset (1000) writes
    nothing. Unlike the other buttons it works also while inactive.

    Message thread only.
*/
class XGUIControlPresetButtonComponent : public XGUIControlComponent
{
public:
    using XGUIControlComponent::XGUIControlComponent;
    ~XGUIControlPresetButtonComponent() override = default;

    void XobjectInitialize() override;
    void paint (juce::Graphics& g) override;
    void xcontrolMouseDown (const juce::MouseEvent& e) override;
    void xcontrolMouseUp (const juce::MouseEvent& e) override;

    bool pressed = false;

private:
    JUCE_DECLARE_NON_COPYABLE (XGUIControlPresetButtonComponent)
};

//==============================================================================
/**
    The view of a preset update control (XControlPresetUpdateComponent): a
    plain panel in its body colour, with no mouse behaviour of its own.
*/
class XGUIControlPresetUpdateComponent : public XGUIControlComponent
{
public:
    using XGUIControlComponent::XGUIControlComponent;
    ~XGUIControlPresetUpdateComponent() override = default;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XGUIControlPresetUpdateComponent)
};
