/*
 * Builds the project bar on XTitleBar: it owns its buttons, mode label and preset box as members
 * and turns their events into listener reports. currentPreset is the filter between box and
 * listeners: a preset stored there in advance keeps the box's later notification silent, while
 * 1000 matches no item and lets it through. The geometry forms a chain: the online button's text
 * sets its width, resized() places it against the preset caption, and XgetTitleArea() cuts the
 * title at its left edge. So a change of button text or of shown buttons has to end in resized().
 */
#include "XProjectTitleBar.h"

#include <gui/text/XLabelText.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTooltips.h>

#include <base/settings/XSystemSetting.h>

#include <cmath>

namespace
{
    const juce::String superUserSuffix (" (Super User Mode)");

    bool isOfflineEditing()     { return XSystemSetting::XgetSettings().offlineMode; }
    bool isSuperUser()          { return XSystemSetting::XgetSettings().superUser; }
}

//==============================================================================
XProjectTitleBar::XProjectTitleBar()
{
    // The buttons are only wired up here. Apart from close they stay outside the component tree
    // until XshowButton() adds them, which is why the layout code tests the parent as well as the
    // visibility.
    const struct { juce::ImageButton& button; KavrelTitleBarButtons slot; int tooltip; } imageButtons[] =
    {
        { closeButton,      TITLE_BUTTON_CLOSE,       XTOOLTIP_CLOSE_PROJECT },
        { saveButton,       TITLE_BUTTON_SAVE,        XTOOLTIP_SAVE_PROJECT },
        { muteButton,       TITLE_BUTTON_MUTE,        XTOOLTIP_MUTE_ALL_DEVICES_IN_PROJECT },
        { unmuteButton,     TITLE_BUTTON_UNMUTE,      XTOOLTIP_UNMUTE_ALL_DEVICES_IN_PROJECT },
        { tileButton,       TITLE_BUTTON_TILE,        XTOOLTIP_ARRANGE_OPENED_WINDOWS_IN_TILE_MODE },
        { tileResumeButton, TITLE_BUTTON_TILE_RESUME, XTOOLTIP_RESUME_OPENED_WINDOWS_FROM_TILE_MODE }
    };

    for (const auto& entry : imageButtons)
    {
        XsetButtonImage (entry.button, entry.slot);
        entry.button.setTooltip (XTooltips::XgetText (entry.tooltip));
        entry.button.addListener (this);
    }

    addAndMakeVisible (closeButton);

    onlineButton.addListener (this);

    // Left out of the tree when editing offline; XgetTitleArea() then gives the title its full
    // room.
    if (! isOfflineEditing())
        addAndMakeVisible (onlineButton);

    XsetUpModeLabel (modeLabel);
    modeLabel.setText (XLabelText::XgetText (XLABEL_DESIGN_MODE), juce::dontSendNotification);
    addAndMakeVisible (modeLabel);

    addAndMakeVisible (presetBox);
    presetBox.addItem (XLabelText::XgetText (XLABEL_NO_PRESET_DEFINED), C_noPresetItemId);
    // The notification comes from the message loop, after the listener below is attached. It
    // brings id 201, and 200 differs from the 1000 stored next, so listeners get one report of no
    // preset and currentPreset becomes 200.
    presetBox.setSelectedId (C_noPresetItemId, juce::sendNotificationAsync);
    currentPreset = 1000;
    presetBox.addListener (this);
}

XProjectTitleBar::~XProjectTitleBar()
{
    presetBox.removeListener (this);
}

juce::ImageButton& XProjectTitleBar::XgetImageButton (KavrelTitleBarButtons button)
{
    switch ((int) button)
    {
        case TITLE_BUTTON_SAVE:         return saveButton;
        case TITLE_BUTTON_MUTE:         return muteButton;
        case TITLE_BUTTON_UNMUTE:       return unmuteButton;
        case TITLE_BUTTON_TILE:         return tileButton;
        case TITLE_BUTTON_TILE_RESUME:  return tileResumeButton;
        default:                        return closeButton;
    }
}

//==============================================================================
void XProjectTitleBar::XsetOnlineState (bool isOnline)
{
    online = isOnline;

    XshowModeState (onlineButton, modeLabel, online,
                    XLabelText::XgetText (online ? XLABEL_GO_BACK_TO_DESIGN_MODE : XLABEL_LOAD_DESIGN_TO_DEVICE_S),
                    XTooltips::XgetText (online ? XTOOLTIP_FINISHED_ONLINE_CONTROL_MODE_AND_SWITCH
                                                : XTOOLTIP_LOAD_THE_PROJECT_DESIGN_TO_ALL),
                    XLabelText::XgetText (online ? XLABEL_ONLINE_CONTROL : XLABEL_DESIGN_MODE));

    // The button takes the width of its new text.
    resized();
}

void XProjectTitleBar::XsetPresetItems (juce::String** names, unsigned short selectedPreset)
{
    // Detached while refilling; the one late change report of the box then
    // compares the final selection with the preset set here.
    presetBox.removeListener (this);
    presetBox.clear (juce::sendNotificationAsync);

    // A slot is used if there is a table, the index lies in 0 to 199 and the name is neither null
    // nor empty. The order of the tests matters: each one guards the reads after it.
    auto isUsed = [names] (int slot)
    {
        return names != nullptr && slot >= 0 && slot < C_presetSlotCount
                && names[slot] != nullptr && names[slot]->isNotEmpty();
    };

    bool anyUsed = false;

    for (int i = 0; i < C_presetSlotCount && ! anyUsed; ++i)
        anyUsed = isUsed (i);

    if (! anyUsed)
    {
        presetBox.addItem (XLabelText::XgetText (XLABEL_NO_PRESET_DEFINED), C_noPresetItemId);
        presetBox.setSelectedId (C_noPresetItemId, juce::sendNotificationAsync);
        // 1000 makes the pending notification (201 - 1 = 200) count as news, so listeners hear
        // that no preset is chosen.
        currentPreset = 1000;
    }
    else
    {
        presetBox.addItem (XLabelText::XgetText (XLABEL_SELECT_PRESET), C_noPresetItemId);

        // Item ids are the slot index plus 1, because a ComboBox keeps id 0 for no selection: slot
        // 4 named Hall becomes item 5, shown as "(5) - Hall".
        for (int i = 0; i < C_presetSlotCount; ++i)
            if (isUsed (i))
                presetBox.addItem ("(" + juce::String (i + 1) + ") - " + *names[i], i + 1);

        // A selection naming an empty slot would leave the box without a
        // selection and report the invalid id 0; it stands for no preset.
        const int selectedId = isUsed (selectedPreset) ? selectedPreset + 1 : C_noPresetItemId;
        presetBox.setSelectedId (selectedId, juce::sendNotificationAsync);
        // Holds the requested preset, not the one selected in the box. If slot 7 is used, the
        // notification brings id 8, 8 - 1 equals 7 and nothing is reported; if it is empty, 201 -
        // 1 = 200 differs from 7 and listeners get 201.
        currentPreset = selectedPreset;
    }

    presetBox.addListener (this);
    repaint();
}

void XProjectTitleBar::XshowActivePreset (unsigned short preset)
{
    const int id = preset < C_presetSlotCount && presetBox.indexOfItemId (preset + 1) >= 0 ? preset + 1 : C_noPresetItemId;

    // Recorded first: the box's change report then finds nothing new to tell.
    currentPreset = (unsigned short) (id - 1);
    // A notification still pending from an earlier change reads the id set here, so it matches
    // currentPreset too and is dropped.
    presetBox.setSelectedId (id, juce::dontSendNotification);
    repaint();
}

//==============================================================================
void XProjectTitleBar::XshowButton (KavrelTitleBarButtons button)
{
    switch ((int) button)
    {
        case TITLE_BUTTON_SAVE:         XshowChild (saveButton); break;
        // Tile and tile resume, like mute and unmute, are two faces of one control: the opposite
        // one leaves the tree first, so that only one of them takes part in resized().
        case TITLE_BUTTON_TILE:         XremoveChild (tileResumeButton); XshowChild (tileButton); break;
        case TITLE_BUTTON_TILE_RESUME:  XremoveChild (tileButton); XshowChild (tileResumeButton); break;
        case TITLE_BUTTON_MUTE:         XremoveChild (unmuteButton); XshowChild (muteButton); break;
        case TITLE_BUTTON_UNMUTE:       XremoveChild (muteButton); XshowChild (unmuteButton); break;
        default:                        break;
    }

    resized();
}

void XProjectTitleBar::XhideButton (KavrelTitleBarButtons button)
{
    switch ((int) button)
    {
        // The slots are spelt out because XgetImageButton() answers other values with the close
        // button, which would then be removed.
        case TITLE_BUTTON_SAVE:
        case TITLE_BUTTON_TILE:
        case TITLE_BUTTON_TILE_RESUME:
        case TITLE_BUTTON_MUTE:
        case TITLE_BUTTON_UNMUTE:       XremoveChild (XgetImageButton (button)); break;
        default:                        break;
    }

    resized();
}

void XProjectTitleBar::buttonClicked (juce::Button* button)
{
    int reported = -1;

    if (button == &closeButton)             reported = TITLE_BUTTON_CLOSE;
    else if (button == &saveButton)         reported = TITLE_BUTTON_SAVE;
    else if (button == &tileButton)         reported = TITLE_BUTTON_TILE;
    else if (button == &tileResumeButton)   reported = TITLE_BUTTON_TILE_RESUME;
    else if (button == &muteButton)         reported = TITLE_BUTTON_MUTE;
    else if (button == &unmuteButton)       reported = TITLE_BUTTON_UNMUTE;
    else if (button == &onlineButton)       reported = TITLE_BUTTON_ONLINE;

    if (reported < 0)
    {
        XTitleBar::buttonClicked (button);
        return;
    }

    XreportToListeners ([reported] (XTitleBarListener& l) { l.XtitleButtonActionHandler (reported); });
}

void XProjectTitleBar::comboBoxChanged (juce::ComboBox* box)
{
    if (box == nullptr)
        return;

    const int id = box->getSelectedId();

    // Drops notifications that repeat what is already stored. Choosing slot 2 after slot 0 gives
    // id 3; 2 differs from 0, so currentPreset becomes 2 while listeners get the 1-based 3.
    if (id - 1 == (int) currentPreset)
        return;

    currentPreset = (unsigned short) (id - 1);
    repaint();
    XreportToListeners ([id] (XTitleBarListener& l) { l.XtitleComboBoxActionHandler (id); });
}

const juce::String& XProjectTitleBar::XgetPresetCaption() const
{
    // One rule at every moment: before the box's late report (1000) no preset
    // is chosen either.
    return XLabelText::XgetText (currentPreset < C_presetSlotCount ? XLABEL_ACTIVE_PRESET : XLABEL_NO_ACTIVE_PRESET);
}

int XProjectTitleBar::xpresetCaptionWidth() const
{
    // The wider of both captions: the buttons keep their places when a preset
    // is chosen or cleared.
    const juce::Font font (XLookAndFeel::C_fontSizeLarge);
    const float widest = juce::jmax (font.getStringWidthFloat (XLabelText::XgetText (XLABEL_ACTIVE_PRESET)),
                                     font.getStringWidthFloat (XLabelText::XgetText (XLABEL_NO_ACTIVE_PRESET)));
    return (int) std::ceil (widest);
}

int XProjectTitleBar::xonlineButtonWidth()
{
    // The look draws the text between indents of at most 0.6 of the font's
    // height on either side and squeezes it where it does not fit between them.
    const auto font = onlineButton.getLookAndFeel().getTextButtonFont (onlineButton, C_onlineButtonHeight);
    // With a font 15 high the indent is 9 + 1 = 10 px. A text 130.4 px wide then needs 131 + 20 =
    // 151 px; one of 80 px needs 100 and is raised to 120.
    const int indent = juce::roundToInt (font.getHeight() * 0.6f) + 1;
    const float textWidth = font.getStringWidthFloat (onlineButton.getButtonText());
    return juce::jmax (C_onlineButtonLeastWidth, (int) std::ceil (textWidth) + 2 * indent);
}

juce::Rectangle<int> XProjectTitleBar::XgetPresetCaptionArea() const
{
    const int w = getWidth(), h = getHeight();
    const int m = XgetSideMargin();
    // At w = 1000 and m = 180, p is 440 - 180 = 260, width 90 and right 560 + 90 = 650, 10 px
    // before the preset box at 660. For a caption 130 px wide the right edge holds and the left
    // one moves from 560 to 520.
    const int p = (w - 120) / 2 - m;
    const int width = p > 170 ? p - 170 : 0;
    const int right = (w + 120) / 2 + width;
    const int needed = juce::jmax (width, xpresetCaptionWidth());
    return { right - needed, (h - 20) / 2, needed, 20 };
}

juce::Rectangle<int> XProjectTitleBar::XgetTitleArea() const
{
    const int m = XgetSideMargin();
    // At w = 1000 and m = 180, q is 345 and the width 295, from 240 to 535. An online button
    // starting at 440 cuts it to 440 - 5 - 240 = 195. The button's position is the one the last
    // resized() gave it.
    const int q = (getWidth() - m - 130) / 2;
    int width = q > 50 ? q - 50 : 0;

    // Drawn beneath the children: a title running under the button was cut
    // without an ellipsis.
    if (onlineButton.getParentComponent() == this && onlineButton.isVisible())
        width = juce::jlimit (0, width, onlineButton.getX() - 5 - (m + 60));

    return { m + 60, 2, width, 25 };
}

//==============================================================================
void XProjectTitleBar::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int m = XgetSideMargin();

    g.fillAll (backgroundColour);
    g.setColour (online ? juce::Colours::pink : juce::Colours::white);
    g.fillRoundedRectangle (juce::Rectangle<int> (m, 3, w - 2 * m, h - 7).toFloat(), 10.0f);

    g.setColour (juce::Colours::grey);
    // This font also serves the title and the preset caption below. xpresetCaptionWidth() measures
    // with the same size, so the two have to change together.
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.drawText (XLabelText::XgetText (XLABEL_PROJECT_298), m + 10, 2, 50, 25, juce::Justification::right, true);

    g.setColour (juce::Colours::darkgrey);
    g.drawText (XgetTitle() + (isSuperUser() ? superUserSuffix : juce::String()), XgetTitleArea(), juce::Justification::left, true);
    g.drawText (XgetPresetCaption(), XgetPresetCaptionArea(), juce::Justification::right, true);

    XpaintZoomCaption (g, m);
}

void XProjectTitleBar::resized()
{
    const int w = getWidth(), h = getHeight();
    const int m = XgetSideMargin();

    closeButton.setBounds (w - 17, 2, 15, 15);

    int x = w - 19;

    // Packed from the right, 25 px a button, absent ones taking no room: at w = 1000 save goes to
    // 956 and a tile button to 931, or to 956 without save.
    for (auto* button : { &saveButton, &tileButton, &tileResumeButton })
    {
        if (button->getParentComponent() == this && button->isVisible())
        {
            x -= 25;
            button->setBounds (x, 2, 25, 25);
        }
    }

    // On a narrow bar the caption reaches left of its place and the online
    // button (with the mute buttons right of it) gives way to it; a button
    // wider than its least width for its texts stays centred where it can.
    const int onlineWidth = xonlineButtonWidth();
    const int captionLeft = XgetPresetCaptionArea().getRight() - xpresetCaptionWidth();
    const bool muteShown = (muteButton.getParentComponent() == this && muteButton.isVisible())
                         || (unmuteButton.getParentComponent() == this && unmuteButton.isVisible());
    // At w = 1000 a centred button of 120 px ends at 560. If the caption starts at 520 and a mute
    // button shows, the end moves to 490: the mute button takes 495 to 515, and 5 px stay free
    // before the caption.
    const int onlineRight = juce::jmin ((w + onlineWidth) / 2, captionLeft - (muteShown ? 30 : 5));

    muteButton.setBounds (onlineRight + 5, 5, 20, 20);
    unmuteButton.setBounds (onlineRight + 5, 5, 20, 20);
    onlineButton.setBounds (onlineRight - onlineWidth, (h - C_onlineButtonHeight) / 2, onlineWidth, C_onlineButtonHeight);
    presetBox.setBounds (w - m - 160, (h - 20) / 2, 150, 20);
    modeLabel.setBounds (10, 5, m - 20, h - 10);

    if (zoomSlider != nullptr && sliderShown)
        XplaceWideBarSlider (m);
}
