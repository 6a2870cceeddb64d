/*
 * Turns a click on the toggle into a reported bool: the click handler hands the toggle to
 * xacceptInput, which compares its state with currentFlag and goes on only when they differ.
 */
#include "XBooleanCheckBox.h"

#include <gui/text/XLabelText.h>

XBooleanCheckBox::XBooleanCheckBox()
    : onCaption (XLabelText::XgetText (XLABEL_ON)), offCaption (XLabelText::XgetText (XLABEL_OFF))
{
    toggle.addListener (this);
}

XBooleanCheckBox::~XBooleanCheckBox()
{
    toggle.removeListener (this);
}

void XBooleanCheckBox::XsetEnable (bool enabled)
{
    toggle.setEnabled (enabled);
}

void XBooleanCheckBox::XsetMultipleDataValue()
{
    // setButtonText repaints only when the caption changes.
    toggle.setButtonText (C_mixedMarker);
}

void XBooleanCheckBox::buttonClicked (juce::Button* button)
{
    if (button == &toggle)
        xacceptInput (&toggle);
}

void XBooleanCheckBox::xacceptInput (juce::ToggleButton* source)
{
    const bool state = source->getToggleState();

    if (state == currentFlag)
        return;

    // Flag and caption change before the report, so whatever the report calls already finds the
    // new state here.
    currentFlag = state;
    toggle.setButtonText (state ? onCaption : offCaption);

    juce::var value (state);
    XreportValue (value);
}
