/*
 * Reads value at the moment of the press and reports it, so a later change to value counts from
 * the next press.
 */
#include "XBaseActionButton.h"

XBaseActionButton::XBaseActionButton()
{
    button.addListener (this);
}

XBaseActionButton::~XBaseActionButton()
{
    button.removeListener (this);
}

void XBaseActionButton::XsetEnable (bool enabled)
{
    button.setEnabled (enabled);
    button.setColour (juce::TextButton::buttonColourId,
                      enabled ? C_enabledBackgroundColour : C_disabledBackgroundColour);
}

void XBaseActionButton::XsetMultipleDataValue()
{
    button.setEnabled (false);
}

void XBaseActionButton::buttonClicked (juce::Button* source)
{
    if (source != &button)
        return;

    // A copy, so whatever happens to report leaves value unchanged.
    juce::var report (value);
    XreportValue (report);
}
