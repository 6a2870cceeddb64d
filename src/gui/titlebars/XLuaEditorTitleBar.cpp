/*
 * Builds, lays out and paints the Lua editor's title bar and turns its button clicks into listener
 * reports. A click only reports the button's number; the mode changes when XsetOnlineState is
 * called, which updates the testing button, the label and the flag that paint reads for the
 * plate's colour. Showing or hiding the save button ends in resized, which places that button only
 * while it is a visible child.
 */
#include "XLuaEditorTitleBar.h"

#include <gui/text/XLabelText.h>
#include <gui/text/XTooltips.h>

#include <base/settings/XSystemSetting.h>

//==============================================================================
XLuaEditorTitleBar::XLuaEditorTitleBar()
{
    XsetButtonImage (closeButton, TITLE_BUTTON_CLOSE);
    // The tip is looked up once and keeps the language of this moment, whereas the mode texts are
    // read again at each XsetOnlineState.
    closeButton.setTooltip (XTooltips::XgetText (XTOOLTIP_CLOSE_PROJECT));
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);

    XsetButtonImage (saveButton, TITLE_BUTTON_SAVE);
    saveButton.setTooltip (XTooltips::XgetText (XTOOLTIP_SAVE_PROJECT));
    // The save button gets its listener now but joins the bar only through XshowButton.
    saveButton.addListener (this);

    testingButton.addListener (this);

    // In offline mode the testing button is still set up and updated, but never becomes a child
    // here, so it is not shown.
    if (! XSystemSetting::XgetSettings().offlineMode)
        addAndMakeVisible (testingButton);

    XsetUpModeLabel (modeLabel);
    addAndMakeVisible (modeLabel);

    XsetOnlineState (false);
}

XLuaEditorTitleBar::~XLuaEditorTitleBar() = default;

//==============================================================================
void XLuaEditorTitleBar::XsetOnlineState (bool isOnline)
{
    online = isOnline;

    XshowModeState (testingButton, modeLabel, online,
                    XLabelText::XgetText (online ? XLABEL_STOP_TESTING_MODE : XLABEL_START_TESTING_MODE),
                    XTooltips::XgetText (online ? XTOOLTIP_FINISHED_DRIVER_TESTING_MODE_AND_SWITCH
                                                : XTOOLTIP_START_THE_DRIVER_TESTING_MODE_TO),
                    XLabelText::XgetText (online ? XLABEL_DRIVER_TESTING_MODE : XLABEL_DRIVER_DESIGN_MODE));
}

//==============================================================================
void XLuaEditorTitleBar::XshowButton (KavrelTitleBarButtons button)
{
    if (button == TITLE_BUTTON_SAVE)
        XshowChild (saveButton);

    resized();
}

void XLuaEditorTitleBar::XhideButton (KavrelTitleBarButtons button)
{
    if (button == TITLE_BUTTON_SAVE)
        XremoveChild (saveButton);

    resized();
}

void XLuaEditorTitleBar::XshowSlider()
{
    XTitleBar::XshowSlider();
    repaint();
}

void XLuaEditorTitleBar::XhideSlider()
{
    XTitleBar::XhideSlider();
    repaint();
}

void XLuaEditorTitleBar::buttonClicked (juce::Button* button)
{
    // -1 stands for a button that is not one of these three; such a click goes to the base class
    // instead of the listeners.
    int reported = -1;

    if (button == &closeButton)         reported = TITLE_BUTTON_CLOSE;
    else if (button == &saveButton)     reported = TITLE_BUTTON_SAVE;
    else if (button == &testingButton)  reported = TITLE_BUTTON_ONLINE;

    if (reported < 0)
    {
        XTitleBar::buttonClicked (button);
        return;
    }

    XreportToListeners ([reported] (XTitleBarListener& l) { l.XtitleButtonActionHandler (reported); });
}

//==============================================================================
void XLuaEditorTitleBar::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int m = XgetSideMargin();

    g.fillAll (backgroundColour);
    g.setColour (online ? juce::Colours::pink : juce::Colours::white);
    // At a height of 30 the plate covers y 3 to 26, leaving 4 pixels below it.
    g.fillRoundedRectangle (juce::Rectangle<int> (m, 3, w - 2 * m, h - 7).toFloat(), 10.0f);

    XpaintZoomCaption (g, m);
}

void XLuaEditorTitleBar::resized()
{
    const int w = getWidth(), h = getHeight();
    const int m = XgetSideMargin();

    closeButton.setBounds (w - 17, 2, 15, 15);

    // The save button ends at w - 19, 2 pixels before the close button at w - 17.
    if (saveButton.getParentComponent() == this && saveButton.isVisible())
        saveButton.setBounds (w - 44, 2, 25, 25);

    // Centred: in a bar of 600 by 30 the button sits at x 240, y 5.
    testingButton.setBounds ((w - 120) / 2, (h - 20) / 2, 120, 20);
    modeLabel.setBounds (10, 5, m - 20, h - 10);

    // Placed whenever it exists, shown or not.
    XplaceWideBarSlider (m);
}
