#pragma once

#include "XTitleBar.h"

//==============================================================================
/**
    The title bar of the Lua-driver editor panel, 30 px high: close and save
    buttons, the button that starts and stops the driver testing mode, a mode
    label and the zoom slider, on a rounded plate that is pink while testing.

    It reports XtitleButtonActionHandler for its buttons (12 for the testing
    button) and the base's zoom reports; never selection or drags.

    Message thread only.
*/
class XLuaEditorTitleBar : public XTitleBar
{
public:
    XLuaEditorTitleBar();
    ~XLuaEditorTitleBar() override;

    //==============================================================================
    /** Switches the testing button, the mode label and the plate between design
        mode (false) and testing mode (true), then repaints. */
    void XsetOnlineState (bool online);

    bool XisOnline() const noexcept     { return online; }

    //==============================================================================
    /** Adds the save button (1) to the bar; other values do nothing. Then
        re-lays out. */
    void XshowButton (KavrelTitleBarButtons button) override;

    /** Removes the save button (1) from the bar; other values do nothing. Then
        re-lays out. */
    void XhideButton (KavrelTitleBarButtons button) override;

    /** The base's slider show, then a repaint for the zoom caption. */
    void XshowSlider() override;

    /** Hides the slider when it exists, then repaints in any case. */
    void XhideSlider() override;

    void buttonClicked (juce::Button*) override;

    void mouseDown (const juce::MouseEvent&) override    {}
    void mouseDrag (const juce::MouseEvent&) override    {}
    void mouseUp (const juce::MouseEvent&) override      {}
    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    /** The children, for the owner's tests and the gallery. */
    juce::ImageButton& XgetCloseButton() noexcept       { return closeButton; }
    juce::ImageButton& XgetSaveButton() noexcept        { return saveButton; }
    juce::TextButton& XgetTestingButton() noexcept      { return testingButton; }
    juce::Label& XgetModeLabel() noexcept               { return modeLabel; }

private:
    bool online = false;
    juce::ImageButton closeButton, saveButton;
    juce::TextButton testingButton;
    juce::Label modeLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XLuaEditorTitleBar)
};
