#pragma once

#include "XBaseDialog.h"

#include <gui/windows/XScrollWindow.h>

//==============================================================================
/**
    A longer text under a heading, in a scrolling area, with one "Ok" button
    (result 0), such as the release note of a firmware version.

    The caller keeps the one instance in C_Singleton, creating it with the
    constructor on first use, sets the heading label, the text member and the
    text label, and shows it; the layout sizes the text label to the laid-out
    text whenever the dialog is laid out. The console deletes the instance at
    shut-down (XdeleteInstance).

    Message thread only.
*/
class XUserInfoDisplayDialog : public XBaseDialog,
                               public juce::Component,
                               public juce::Button::Listener
{
public:
    XUserInfoDisplayDialog();
    ~XUserInfoDisplayDialog() override;

    /** The caller's instance; null until the first use. */
    static XUserInfoDisplayDialog* C_Singleton;

    /** Deletes C_Singleton and clears it (shut-down). */
    static void XdeleteInstance();

    /** Sets the heading, the text and the text label, and lays them out. */
    void XsetContent (const juce::String& heading, const juce::String& newText);

    juce::Label headingLabel;
    XScrollWindow scrollWindow;
    juce::Label textLabel;
    juce::String text;
    juce::TextButton okButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XUserInfoDisplayDialog)
};
