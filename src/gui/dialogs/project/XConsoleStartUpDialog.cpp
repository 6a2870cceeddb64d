/*
 * Runs the start-up menu, a single shared dialog with a logo and heading, four choice rows, a tick
 * box and an Exit button. XloadDialogData prepares a showing: it supplies the logo and heading,
 * takes the other texts again and resets the Exit flag. A click goes through buttonClicked to
 * xfinish, which stores the start-up setting, records whether Exit was used and ends the dialog
 * with that button's code. paint and resized share fixed pixel positions, so a row moved in one
 * must be moved in the other.
 */
#include "XConsoleStartUpDialog.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <base/settings/XSystemSetting.h>
#include <gui/text/XLabelText.h>
#include <gui/lookandfeel/XLookAndFeel.h>

namespace
{
    XComponentSingletonHolder<XConsoleStartUpDialog> consoleStartUpDialogSingleton;

    const juce::String& label (int row)     { return XLabelText::XgetText ((XLabelTextID) row); }
}

constexpr int XConsoleStartUpDialog::C_choiceResults[4];

XConsoleStartUpDialog::XConsoleStartUpDialog()
{
    titleLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeHuge));
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (titleLabel);

    for (int i = 0; i < 4; ++i)
    {
        choiceButtons[i].addListener (this);
        addAndMakeVisible (choiceButtons[i]);

        descriptions[i].setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
        addAndMakeVisible (descriptions[i]);
    }

    doNotShowBox.setToggleState (false, juce::dontSendNotification);
    addAndMakeVisible (doNotShowBox);
    doNotShowLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    addAndMakeVisible (doNotShowLabel);

    exitButton.addListener (this);
    addAndMakeVisible (exitButton);

    xloadTexts();
    setSize (650, 430);

    // Return starts a new project; Escape closes the menu, which shows the
    // network view (Exit stays a button of its own).
    XsetDialogKeys (*this, &choiceButtons[0], nullptr);
}

void XConsoleStartUpDialog::xloadTexts()
{
    // Entry i of both tables belongs to choice button i, and so to C_choiceResults[i]. Reordering
    // one table alone would show a text beside the wrong result.
    static constexpr int buttonRows[4] = { 515, 516, 517, 518 };
    static constexpr int descriptionRows[4] = { 520, 521, 522, 523 };

    for (int i = 0; i < 4; ++i)
    {
        choiceButtons[i].setButtonText (label (buttonRows[i]));
        descriptions[i].setText (label (descriptionRows[i]), juce::dontSendNotification);
    }

    doNotShowLabel.setText (label (519), juce::dontSendNotification);
    exitButton.setButtonText (label (14));
}

XConsoleStartUpDialog* XConsoleStartUpDialog::XgetInstance()  { return consoleStartUpDialogSingleton.XgetInstance(); }
void XConsoleStartUpDialog::XdeleteInstance()             { consoleStartUpDialogSingleton.XdeleteInstance(); }

void XConsoleStartUpDialog::XloadDialogData (const juce::String& logoName, const juce::String& title)
{
    XloadLogo (logoName, logo, logoWidth, logoHeight);
    titleLabel.setText (title, juce::dontSendNotification);

    // The first run builds the menu before the user picks the language it
    // is then shown in.
    xloadTexts();
    // Only xfinish sets this flag, and closing with Escape does not pass through it. Without the
    // reset, an Exit from an earlier showing would still be reported.
    exitChosen = false;
    repaint();
}

juce::Rectangle<int> XConsoleStartUpDialog::XgetLogoArea() const
{
    if (! logo.isValid() || logoWidth < 1 || logoHeight < 1)
        return {};

    // Fitted into 150 x 50 with its proportions kept; a smaller logo keeps
    // its own size.
    double w = logoWidth, h = logoHeight;

    // The width is limited first, then the height, each step scaling the other side. A 600 x 300
    // logo becomes 150 x 75, then 100 x 50.
    if (w > 150.0)
    {
        h = h * 150.0 / w;
        w = 150.0;
    }

    if (h > 50.0)
    {
        w = w * 50.0 / h;
        h = 50.0;
    }

    // Rounding can reduce a side to zero: a 10000 x 20 logo scales to 150 x 0.3 and gives an empty
    // area, which paint skips.
    return { 50, 20, juce::roundToInt (w), juce::roundToInt (h) };
}

void XConsoleStartUpDialog::paint (juce::Graphics& g)
{
    const int w = getWidth();

    g.fillAll (juce::Colours::white);

    if (const auto area = XgetLogoArea(); ! area.isEmpty())
        g.drawImage (logo, area.toFloat(), juce::RectanglePlacement::stretchToFit);

    g.setColour (juce::Colours::black);
    g.drawHorizontalLine (80, 10.0f, (float) (w - 10));
    g.drawHorizontalLine (385, 10.0f, (float) (w - 10));

    g.setColour (juce::Colours::grey);

    // These lines fall in the gaps between the rows that resized places at 95, 170, 245 and 320,
    // each 30 high.
    for (int y : { 145, 220, 295 })
        g.drawHorizontalLine (y, 50.0f, (float) (w - 50));
}

void XConsoleStartUpDialog::resized()
{
    const int w = getWidth();

    // Starts 20 pixels right of the widest possible logo, which spans 50 to 200, and ends 50
    // pixels before the right edge.
    titleLabel.setBounds (220, 20, w - 270, 50);

    for (int i = 0; i < 4; ++i)
    {
        const int y = 95 + 75 * i;
        choiceButtons[i].setBounds (50, y, 150, 30);
        descriptions[i].setBounds (220, y, w - 270, 30);
    }

    doNotShowBox.setBounds (10, 395, 30, 30);
    doNotShowLabel.setBounds (30, 395, juce::jmax (0, w - 130), 30);
    exitButton.setBounds (w - 90, 395, 80, 25);
}

void XConsoleStartUpDialog::buttonClicked (juce::Button* button)
{
    if (button == &exitButton)
    {
        xfinish (C_exitResult);
        return;
    }

    for (int i = 0; i < 4; ++i)
        if (button == &choiceButtons[i])
            xfinish (C_choiceResults[i]);
}

void XConsoleStartUpDialog::xfinish (int code)
{
    // The tick box is stored whichever button was pressed, Exit included, and before the dialog
    // ends.
    auto& settings = XSystemSetting::XgetSettings();
    settings.displayStartup = ! doNotShowBox.getToggleState();
    settings.settingsChanged = true;
    settings.XsaveSystemXML();

    // Set before XendDialog so that the flag is already right for whoever handles the result.
    exitChosen = (code == C_exitResult);
    XendDialog (*this, code);
}
