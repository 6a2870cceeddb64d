/*
 * Checks the start-up dialog in two steps: where its parts sit and what it paints, then what its
 * five buttons store and report. The second test points the shared settings object at a temporary
 * folder, clicks the buttons one by one and pumps the message loop before it looks at the result
 * and the saved Settings.xml. The settings outlive the test, so the data folder is put back at the
 * end.
 */
#include "../../XScopedLanguage.h"
#include "../../XWidgetTestSupport.h"

#include <base/settings/XSystemSetting.h>
#include <gui/dialogs/project/XConsoleStartUpDialog.h>
#include <gui/modal/XModalDialog.h>

#include <gtest/gtest.h>

namespace
{
    struct XStartUpResults : public XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int, int result) override    { results.push_back (result); }
        std::vector<int> results;
    };
}

TEST (XConsoleStartUpDialog, LayoutAndTheFittedLogo)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XScopedLanguage language (0);
    XConsoleStartUpDialog dialog;
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 650, 430));

    dialog.XloadDialogData ("LogoWhiteOnBlack_png", "Kavrel Designer (China) Startup");
    EXPECT_EQ (dialog.titleLabel.getText(), "Kavrel Designer (China) Startup");
    EXPECT_EQ (dialog.titleLabel.getBounds(), juce::Rectangle<int> (220, 20, 380, 50));
    ASSERT_GT (dialog.logoWidth, 0);

    const auto logo = dialog.XgetLogoArea();
    EXPECT_EQ (logo.getPosition(), juce::Point<int> (50, 20));
    EXPECT_LE (logo.getWidth(), 150);
    EXPECT_LE (logo.getHeight(), 50);
    // A fitted logo touches one limit of the 150 by 50 area unless the image is smaller than both.
    // A 300 by 60 image, for example, is halved to 150 by 30 and meets the width limit.
    EXPECT_TRUE (logo.getWidth() == 150 || logo.getHeight() == 50
                 || (logo.getWidth() == dialog.logoWidth && logo.getHeight() == dialog.logoHeight));

    for (int row = 0; row < 4; ++row)
    {
        EXPECT_EQ (dialog.choiceButtons[row].getBounds(), juce::Rectangle<int> (50, 95 + 75 * row, 150, 30)) << row;
        EXPECT_EQ (dialog.descriptions[row].getBounds(), juce::Rectangle<int> (220, 95 + 75 * row, 380, 30)) << row;
    }

    EXPECT_EQ (dialog.doNotShowBox.getBounds(), juce::Rectangle<int> (10, 395, 30, 30));
    EXPECT_EQ (dialog.exitButton.getBounds(), juce::Rectangle<int> (560, 395, 80, 25));

    // The lines between the rows: black above and below, grey between.
    juce::Image image (juce::Image::ARGB, 650, 430, true);
    juce::Graphics g (image);
    dialog.paintEntireComponent (g, false);
    EXPECT_EQ (image.getPixelAt (10, 80), juce::Colour (juce::Colours::black));
    EXPECT_EQ (image.getPixelAt (639, 385), juce::Colour (juce::Colours::black));
    // The first line lies between the rows, which end at 125 and start again at 170.
    EXPECT_EQ (image.getPixelAt (60, 145), juce::Colour (juce::Colours::grey));
    // The next line is 75 lower, at 220, but starts to the right of x 45, so the white background
    // shows here.
    EXPECT_EQ (image.getPixelAt (45, 220), juce::Colour (juce::Colours::white));

    // A logo smaller than the area keeps its size; no name, no logo.
    dialog.XloadDialogData ({}, "Startup");
    EXPECT_TRUE (dialog.XgetLogoArea().isEmpty());
    // The second load must also drop the width kept from the first logo.
    EXPECT_EQ (dialog.logoWidth, 0);
}

TEST (XConsoleStartUpDialog, EveryButtonStoresTheTickBoxAndEndsWithItsCode)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XScopedLanguage language (0);
    auto& settings = XSystemSetting::XgetSettings();
    const auto savedFolder = settings.dataFolder;
    // createTempFile only picks an unused name, so the directory has to be made separately.
    const auto folder = juce::File::createTempFile ("startup");
    folder.createDirectory();
    settings.dataFolder = folder.getFullPathName();

    XConsoleStartUpDialog dialog;
    XStartUpResults heard;
    dialog.resultListeners.add (&heard);

    // ticked is the state of the "do not show" box, so the stored displayStartup must come out as
    // its opposite.
    struct Case { juce::Button* button; bool ticked; int result; bool exit; };
    const Case cases[] =
    {
        { &dialog.choiceButtons[0], false, 1, false },  { &dialog.choiceButtons[1], true, 2, false },
        { &dialog.choiceButtons[2], false, 3, false },  { &dialog.choiceButtons[3], false, 4, false },
        { &dialog.exitButton, true, -1, true }
    };

    for (auto& c : cases)
    {
        // With the file of the previous round gone, a file found below was written by this click.
        folder.getChildFile ("Settings.xml").deleteFile();
        // Starts from the value that must not remain: with the box ticked it goes from true to
        // false.
        settings.displayStartup = c.ticked;
        dialog.doNotShowBox.setToggleState (c.ticked, juce::dontSendNotification);
        c.button->triggerClick();
        // triggerClick only posts the click, so nothing has happened until the messages are
        // pumped.
        XpumpMessages();

        EXPECT_EQ (heard.results.back(), c.result);
        EXPECT_EQ (dialog.XwasExitChosen(), c.exit) << c.result;
        EXPECT_EQ (settings.displayStartup, ! c.ticked) << c.result;
        EXPECT_FALSE (settings.settingsChanged) << c.result;

        auto saved = juce::parseXML (folder.getChildFile ("Settings.xml"));
        ASSERT_NE (saved, nullptr) << c.result;
        auto* element = saved->getChildByName ("SYSTEM_SETTINGS");
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (element->getStringAttribute ("DISPLAY_STARTUP") == "TRUE", ! c.ticked) << c.result;
    }

    settings.displayStartup = true;
    settings.dataFolder = savedFolder;
    folder.deleteRecursively();
}
