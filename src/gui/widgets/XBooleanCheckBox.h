#pragma once

#include "XPropertyInputBox.h"

//==============================================================================
/**
    A toggle for a boolean property; every click reports the new tick state as a
    bool var (also in the mixed state, where the toggle shows "<-->"). The caption
    is empty until the first value is shown or chosen, then "ON" or "OFF" in
    the interface language.

    Owners show a value by writing currentFlag, setting the toggle's state
    without notification and its caption to onCaption or offCaption.

    Message thread only.
*/
class XBooleanCheckBox  : public XPropertyInputBox,
                          public juce::Button::Listener
{
public:
    XBooleanCheckBox();
    ~XBooleanCheckBox() override;

    void XsetEnable (bool enabled) override;
    juce::Component* XgetPropertyUI() override  { return &toggle; }

    /** Shows "<-->" as the caption. */
    void XsetMultipleDataValue() override;

    void buttonClicked (juce::Button* button) override;

    /** Takes the toggle's state; reports it when it differs from currentFlag. */
    virtual void xacceptInput (juce::ToggleButton* source);

    juce::ToggleButton toggle;
    juce::String onCaption;         ///< "ON" (label 25) in the interface language
    juce::String offCaption;        ///< "OFF" (label 26)
    bool currentFlag = false;

private:
    JUCE_DECLARE_NON_COPYABLE (XBooleanCheckBox)
};
