#pragma once

#include "XGUIDSPModuleComponent.h"

//==============================================================================
/**
    The block of a processor's physical IO card on its DSP schematic: a fixed
    module coloured by the card's kind, with a large caption naming the card
    or its slot and a tooltip explaining it. Copy and Delete stay off.

    Message thread only.
*/
class XGUIDSPPhysicalIOCardComponent : public XGUIDSPModuleComponent
{
public:
    explicit XGUIDSPPhysicalIOCardComponent (XComponent* model);
    ~XGUIDSPPhysicalIOCardComponent() override;

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool XallowDelete() override    { return false; }
    bool XallowCopy() override      { return false; }

    /** The base colour of the model's card kind and direction. */
    juce::Colour XgetCardColour() const;

    juce::Label cardCaption;
    float captionHeight = 50.0f;    ///< the caption's font height where its text fits the card

    /** The caption as the card is named; the label shows it broken onto the
        lines its room on the card takes. */
    juce::String captionText;
};
