#pragma once

#include "XPropertyInputBox.h"

//==============================================================================
/**
    A button that reports its value text as a string var on every press,
    whatever the value. Owners show a value by writing it into value and, when it
    differs from the caption, making it the caption, so the button reads what it
    will report. The mixed display disables the button until XsetEnable (true).

    Message thread only.
*/
class XBaseActionButton  : public XPropertyInputBox,
                           public juce::Button::Listener
{
public:
    XBaseActionButton();
    ~XBaseActionButton() override;

    /** Enables the button and gives it the enabled or disabled colour. */
    void XsetEnable (bool enabled) override;

    juce::Component* XgetPropertyUI() override  { return &button; }

    /** Disables the button. */
    void XsetMultipleDataValue() override;

    void buttonClicked (juce::Button* source) override;

    juce::TextButton button;
    juce::String value;

private:
    JUCE_DECLARE_NON_COPYABLE (XBaseActionButton)
};
