#include "XConsoleStartUpDialog.h"

#include <base/core/XSingletonHolder.h>
#include <base/settings/XSystemSetting.h>
#include <gui/text/XLabelText.h>
#include <gui/lookandfeel/XLookAndFeel.h>

namespace
{
    XSingletonHolder<XConsoleStartUpDialog> consoleStartUpDialogSingleton;

    const juce::String& label (int row)     { return XLabelText::XgetText ((XLabelTextID) row); }
}

constexpr int XConsoleStartUpDialog::C_choiceResults[4];

XConsoleStartUpDialog::XConsoleStartUpDialog()
{
    static constexpr int buttonRows[4] = { 515, 516, 517, 518 };
    static constexpr int descriptionRows[4] = { 520, 521, 522, 523 };

    titleLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeHuge));
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (titleLabel);

    for (int i = 0; i < 4; ++i)
    {
        choiceButtons[i].setButtonText (label (buttonRows[i]));
        choiceButtons[i].addListener (this);
        addAndMakeVisible (choiceButtons[i]);

        descriptions[i].setText (label (descriptionRows[i]), juce::dontSendNotification);
        descriptions[i].setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
        addAndMakeVisible (descriptions[i]);
    }

    doNotShowBox.setToggleState (false, juce::dontSendNotification);
    addAndMakeVisible (doNotShowBox);
    doNotShowLabel.setText (label (519), juce::dontSendNotification);
    doNotShowLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    addAndMakeVisible (doNotShowLabel);

    exitButton.setButtonText (label (14));
    exitButton.addListener (this);
    addAndMakeVisible (exitButton);

    setSize (650, 430);
}

XConsoleStartUpDialog* XConsoleStartUpDialog::XgetInstance()  { return consoleStartUpDialogSingleton.XgetInstance(); }
void XConsoleStartUpDialog::XdeleteInstance()             { consoleStartUpDialogSingleton.XdeleteInstance(); }

void XConsoleStartUpDialog::XloadDialogData (const juce::String& logoName, const juce::String& title)
{
    XloadLogo (logoName, logo, logoWidth, logoHeight);
    titleLabel.setText (title, juce::dontSendNotification);
    exitChosen = false;
}

void XConsoleStartUpDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);

    if (logo.isValid() && logoWidth > 0 && logoHeight > 0)
        g.drawImage (logo, juce::Rectangle<float> (20.0f, 10.0f, 120.0f, 60.0f),
                     juce::RectanglePlacement::centred);
}

void XConsoleStartUpDialog::resized()
{
    const int left = logo.isValid() ? 150 : 20;
    titleLabel.setBounds (left, 10, getWidth() - left - 20, 60);

    for (int i = 0; i < 4; ++i)
    {
        const int y = 90 + i * 60;
        choiceButtons[i].setBounds (20, y, 220, 40);
        descriptions[i].setBounds (260, y, getWidth() - 280, 40);
    }

    doNotShowBox.setBounds (20, getHeight() - 50, 24, 24);
    doNotShowLabel.setBounds (50, getHeight() - 50, 350, 24);
    exitButton.setBounds (getWidth() - 110, getHeight() - 55, 90, 35);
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
    auto& settings = XSystemSetting::XgetSettings();
    settings.displayStartup = ! doNotShowBox.getToggleState();
    settings.settingsChanged = true;
    settings.XsaveSystemXML();

    exitChosen = (code == C_exitResult);
    XendDialog (*this, code);
}
