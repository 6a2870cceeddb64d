#pragma once

#include "XGUIControlComponent.h"

//==============================================================================
/**
    The view of an LED control (XControlLedComponent): a lamp lit while the
    bound UI-raw value reaches "THRESHOLD" (with "REVERSE", while it stays
    below), and the threshold written beside it. A value change repaints the
    lamp only. Read-only; message thread only.
*/
class XGUIControlLedComponent : public XGUIControlComponent
{
public:
    explicit XGUIControlLedComponent (XComponent* model);
    ~XGUIControlLedComponent() override = default;

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void XcontrolComponentValueChangedHandler (XBaseObject* widget) override;

    juce::Colour onColour { 0xFFFF0000 }, offColour { 0x4CFF0000 };
    bool lit = false;

private:
    void xtakeColours();
    bool xcomputeLit() const;

    JUCE_DECLARE_NON_COPYABLE (XGUIControlLedComponent)
};
