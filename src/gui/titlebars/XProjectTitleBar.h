#pragma once

#include "XTitleBar.h"

//==============================================================================
/**
    The title bar of the project editor panel, 30 px high: close, save, mute,
    unmute, tile and tile-resume buttons, the button that takes the project
    online and back, a mode label, the project's name, the active-preset box and
    the zoom slider, on a rounded plate that is pink while online.

    It reports through the base's listeners: XtitleButtonActionHandler for its
    buttons (12 for the online button), XtitleComboBoxActionHandler for a preset
    choice (ids 1 to 200 for presets 0 to 199, 201 for no preset) and the base's
    zoom reports; never selection or drags.

    Message thread only.
*/
class XProjectTitleBar : public XTitleBar,
                         public juce::ComboBox::Listener
{
public:
    XProjectTitleBar();
    ~XProjectTitleBar() override;

    //==============================================================================
    /** Switches the online button, the mode label and the plate between design
        mode (false) and online control (true), lays the bar out for the
        button's new text and repaints. */
    void XsetOnlineState (bool online);

    /** Fills the preset box from 200 preset slots (names may be null; a null or
        empty entry is an empty slot) and selects preset selected (0 to 199), or
        "Select Preset" for 200. A selection that names an empty slot selects
        "Select Preset", so the late change report says no preset (201). */
    void XsetPresetItems (juce::String** names, unsigned short selected);

    /** Shows preset (0 to 199) as the active one, or "Select Preset" for 200
        and for a preset the box does not list, without reporting it: the
        devices run it already. */
    void XshowActivePreset (unsigned short preset);

    /** The 0-based preset last reported or set; 200 for no preset. */
    unsigned short XgetCurrentPreset() const noexcept   { return currentPreset; }

    /** The caption before the preset box: "Active Preset :" while a preset
        (0 to 199) is chosen, "No Active Preset :" otherwise, the moment the
        bar is built included. */
    const juce::String& XgetPresetCaption() const;

    /** Where the caption stands: right-justified, ending 10 or 11 px left of
        the preset box, over (w - 120) / 2 - m - 170 px, w the width and m the
        side margin; where either caption is wider than that the area reaches
        further left, and the online button moves left with it (resized), so
        the caption shows whole. */
    juce::Rectangle<int> XgetPresetCaptionArea() const;

    /** The room the project's title takes, from m + 60: (w - m - 130) / 2 - 50
        px, ending 5 px before the online button while that shows. */
    juce::Rectangle<int> XgetTitleArea() const;

    bool XisOnline() const noexcept                     { return online; }

    //==============================================================================
    /** Shows save (1); tile (4) or tile resume (5), hiding the other; mute (6)
        or unmute (7), hiding the other. Then re-lays out. */
    void XshowButton (KavrelTitleBarButtons button) override;

    /** Removes button 1, 4, 5, 6 or 7 from the bar, then re-lays out. */
    void XhideButton (KavrelTitleBarButtons button) override;

    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    void mouseDown (const juce::MouseEvent&) override    {}
    void mouseDrag (const juce::MouseEvent&) override    {}
    void mouseUp (const juce::MouseEvent&) override      {}
    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    /** The children, for the owner's tests and the gallery. */
    juce::ImageButton& XgetImageButton (KavrelTitleBarButtons button);
    juce::TextButton& XgetOnlineButton() noexcept       { return onlineButton; }
    juce::Label& XgetModeLabel() noexcept               { return modeLabel; }
    juce::ComboBox& XgetPresetBox() noexcept            { return presetBox; }

    /** The number of preset slots XsetPresetItems takes. */
    static constexpr int C_presetSlotCount = 200;

    /** The preset box's item id of "No Preset Defined" and "Select Preset". */
    static constexpr int C_noPresetItemId = 201;

private:
    /** The pixels the wider of both captions takes in the bar's caption font. */
    int xpresetCaptionWidth() const;

    /** The online button's width: its text in the button's font, whole and
        unsqueezed, with the look's indents; at least 120 px. */
    int xonlineButtonWidth();

    static constexpr int C_onlineButtonHeight = 20;
    static constexpr int C_onlineButtonLeastWidth = 120;

    bool online = false;
    juce::ImageButton closeButton, saveButton, muteButton, unmuteButton, tileButton, tileResumeButton;
    juce::TextButton onlineButton;
    juce::Label modeLabel;
    juce::ComboBox presetBox;
    unsigned short currentPreset = 1000;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XProjectTitleBar)
};
