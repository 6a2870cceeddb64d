// The preferences: pages loaded from the settings, changes kept in memory,
// the file written by "Done" only when something changed.

#include "../../XScopedLanguage.h"
#include "../../XWidgetTestSupport.h"

#include <base/core/XLogger.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <gui/dialogs/common/XConsolePreferenceDialog.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/twins/XGUIConstant.h>

#include <gtest/gtest.h>

namespace
{
    // Borrows the process-wide settings for one test: saves the values, sets known ones, sends
    // file output to a temporary folder and puts things back afterwards.
    struct XPreferenceFixture : public ::testing::Test
    {
        // The initialisers take the old values before the body overwrites them. The look-and-feel
        // is moved, not copied, so the settings hold none until the body installs another.
        XPreferenceFixture()
            : settings (XSystemSetting::XgetSettings()),
              savedFolder (settings.dataFolder), savedRegion (settings.region), savedLanguage (settings.language),
              savedOffline (settings.offlineTolerance), savedPolling (settings.thirdPartyPeriodicRead),
              savedFont (settings.selectedFont[0]), savedSize (settings.fontSize[0]),
              savedLookAndFeel (std::move (settings.lookAndFeel))
        {
            XGUIConstant::XinitializeConstant();
            folder.createDirectory();
            settings.dataFolder = folder.getFullPathName();
            // Starts clear, so a set flag can only come from what the test does.
            settings.settingsChanged = false;
            settings.region = 1;
            settings.language = 0;
            settings.selectedFont[0] = "DejaVu Sans";
            settings.fontSize[0] = 1;
            // A fixed list of three typefaces makes the font box predictable, with "DejaVu Serif"
            // at id 2.
            settings.lookAndFeel = std::make_unique<XLookAndFeel> (juce::StringArray ({ "DejaVu Sans", "DejaVu Serif", "Noto Sans CJK SC" }));
        }

        ~XPreferenceFixture() override
        {
            // The dialog goes first, before the look-and-feel and the settings it was showing are
            // swapped back.
            XConsolePreferenceDialog::XdeleteInstance();

            // The font scale is static and would outlast this object, so size class 1 is applied
            // again before the look-and-feel is replaced.
            if (auto* lookAndFeel = dynamic_cast<XLookAndFeel*> (settings.lookAndFeel.get()))
                lookAndFeel->XapplyFontSizeClass (1);

            settings.lookAndFeel = std::move (savedLookAndFeel);
            settings.dataFolder = savedFolder;
            settings.region = savedRegion;
            settings.language = savedLanguage;
            settings.offlineTolerance = savedOffline;
            settings.thirdPartyPeriodicRead = savedPolling;
            settings.selectedFont[0] = savedFont;
            settings.fontSize[0] = savedSize;
            // From here on fixed values are assigned instead of saved ones. The log level and the
            // OEM are static, and tests below change them.
            settings.advanceManagement = false;
            settings.settingsChanged = false;
            XLogger::C_CurrentLogLevel = XLOG_ERROR;
            XOem::C_CurrentOEM = OEM_KAVREL;
            XGUIConstant::XreleaseConstant();
            folder.deleteRecursively();
        }

        juce::File settingsFile() const     { return folder.getChildFile ("Settings.xml"); }

        juce::ScopedJuceInitialiser_GUI gui;
        XScopedLanguage language { 0 };
        // createTempFile only picks an unused name. The constructor creates the directory and the
        // destructor deletes it with its contents.
        juce::File folder { juce::File::createTempFile ("preferences") };
        // Has to stay above the saved values, which are read through it, because members are
        // initialised in order of declaration.
        XSystemSetting& settings;
        juce::String savedFolder;
        int savedRegion, savedLanguage, savedOffline, savedPolling;
        juce::String savedFont;
        int savedSize;
        std::unique_ptr<juce::LookAndFeel> savedLookAndFeel;
    };
}

TEST_F (XPreferenceFixture, GeneralPageShowsStoredValuesWithoutChangingThem)
{
    // Awkward values on purpose: 5 is shown as "6 Seconds", and 301 matches no polling entry,
    // which leaves that box at id 0, JUCE's value for no selection. Loading must not write either
    // display back to the settings.
    settings.offlineTolerance = 5;
    settings.thirdPartyPeriodicRead = 301;

    auto* dialog = XConsolePreferenceDialog::XgetInstance();
    // At least the usual 580 x 420, and as large as its pages show whole.
    const int w = dialog->getWidth(), h = dialog->getHeight();
    EXPECT_GE (w, 580);
    EXPECT_GE (h, 420);
    EXPECT_GE (w, XConsolePreferenceDialog::XgetPagesWidth() + 24);
    EXPECT_EQ (dialog->getNumTabs(), 3);
    EXPECT_EQ (dialog->getTabNames(), juce::StringArray ({ "General", "Look & Feel", "Debug Info" }));
    // Centred with its top 49 above the bottom edge: a 580 x 420 dialog would have it at x = 253,
    // y = 371.
    EXPECT_EQ (dialog->doneButton.getBounds(), juce::Rectangle<int> ((w - 74) / 2, h - 49, 70, 30));

    dialog->XloadDialogData();
    auto& page = *XConsolePreferenceDialog::C_generalScreen;
    EXPECT_EQ (page.getHeight(), 405);
    EXPECT_EQ (page.getWidth(), dialog->getWidth() - 24);
    // The 405 high page needs 79 more around it, so the dialog is at least 484 high and the 420
    // minimum does not decide here.
    EXPECT_GE (h, 405 + 79);
    EXPECT_EQ (page.offlineBox.getText(), "6 Seconds");
    EXPECT_EQ (page.pollingBox.getSelectedId(), 0);
    EXPECT_EQ (page.regionBox.getText(), "Europe");
    EXPECT_EQ (page.regionBox.getNumItems(), 7);
    EXPECT_EQ (page.languageBox.getNumItems(), 6);
    EXPECT_EQ (settings.offlineTolerance, 5);
    EXPECT_FALSE (settings.settingsChanged);

    // Done without a change writes nothing.
    dialog->doneButton.triggerClick();
    XpumpMessages();
    EXPECT_FALSE (settingsFile().exists());

    // Picking the stored language marks nothing; another choice is stored.
    page.languageBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_FALSE (settings.settingsChanged);
    // With sendNotificationSync the change handler runs before the call returns, so no pump is
    // needed before the checks.
    page.offlineBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (settings.offlineTolerance, 12);
    EXPECT_TRUE (settings.settingsChanged);
    dialog->doneButton.triggerClick();
    XpumpMessages();
    ASSERT_TRUE (settingsFile().existsAsFile());
    EXPECT_FALSE (settings.settingsChanged);
}

TEST_F (XPreferenceFixture, AdvanceManagementMarksButIsNeverWritten)
{
    auto* dialog = XConsolePreferenceDialog::XgetInstance();
    dialog->XloadDialogData();
    auto& page = *XConsolePreferenceDialog::C_generalScreen;

    page.skipDanteBox.triggerClick();
    XpumpMessages();
    EXPECT_TRUE (settings.skipDante);
    EXPECT_TRUE (page.danteNotice.isVisible());
    EXPECT_EQ (page.danteNotice.getText(), "Use a Dante routing tool to set up Dante connections");
    page.skipDanteBox.triggerClick();
    XpumpMessages();
    EXPECT_FALSE (page.danteNotice.isVisible());
    // Cleared so that the flag checked next can only have been set by the advance management box.
    settings.settingsChanged = false;

    page.advanceManagementBox.triggerClick();
    XpumpMessages();
    EXPECT_TRUE (settings.advanceManagement);
    EXPECT_TRUE (settings.settingsChanged);
    dialog->doneButton.triggerClick();
    XpumpMessages();
    // Asserted first because a missing file reads as an empty string, which would pass the check
    // below without proving anything.
    ASSERT_TRUE (settingsFile().existsAsFile());
    EXPECT_FALSE (settingsFile().loadFileAsString().containsIgnoreCase ("ADVANCE"));
}

TEST_F (XPreferenceFixture, ChinaEditionOffersItsRegionAndThreeLanguages)
{
    // Set before the dialog is first requested, so that its pages are built for this edition.
    XOem::C_CurrentOEM = OEM_ORVANE;
    auto* dialog = XConsolePreferenceDialog::XgetInstance();
    dialog->XloadDialogData();
    auto& page = *XConsolePreferenceDialog::C_generalScreen;

    EXPECT_EQ (page.regionBox.getNumItems(), 1);
    EXPECT_EQ (page.regionBox.getText(), "China");
    // The fixture stored region 1. Loading replaced it with 6 without any choice by the user.
    EXPECT_EQ (settings.region, 6);
    EXPECT_EQ (page.languageBox.getNumItems(), 3);
    EXPECT_EQ (page.languageBox.getItemText (2), juce::String::fromUTF8 (u8"繁體中文")) << "each language in its own name";
}

TEST_F (XPreferenceFixture, FontSizeClassesMapToListPositions)
{
    // Indexed by size class, giving the position in the list from 1. Class 2 is at position 5, and
    // entry 4 of C_fontSizeNum leads back to class 2.
    const int positions[6] = { 1, 4, 5, 6, 2, 3 };

    for (int sizeClass = 0; sizeClass < 6; ++sizeClass)
    {
        const int position = XConsolePreferenceEditingScreen::XgetSizeClassPosition (sizeClass);
        EXPECT_EQ (position, positions[sizeClass]) << sizeClass;
        EXPECT_EQ (XConsolePreferenceEditingScreen::C_fontSizeNum[position - 1], sizeClass) << sizeClass;
    }

    // An unknown class gives 0, which as a combo box id selects nothing. The sample height still
    // has an answer outside the six classes, 13.5 for class 9.
    EXPECT_EQ (XConsolePreferenceEditingScreen::XgetSizeClassPosition (6), 0);
    EXPECT_FLOAT_EQ (XConsolePreferenceEditingScreen::XgetSampleHeight (0), 19.5f);
    EXPECT_FLOAT_EQ (XConsolePreferenceEditingScreen::XgetSampleHeight (5), 16.5f);
    EXPECT_FLOAT_EQ (XConsolePreferenceEditingScreen::XgetSampleHeight (9), 13.5f);
}

TEST_F (XPreferenceFixture, ApplyFontFollowsTheChoiceAndRestoreDefaultPicksThePreferred)
{
    auto* dialog = XConsolePreferenceDialog::XgetInstance();
    dialog->setCurrentTabIndex (1);
    auto& page = *XConsolePreferenceDialog::C_editingScreen;
    EXPECT_EQ (page.getHeight(), 280);
    EXPECT_EQ (page.fontBox.getText(), "DejaVu Sans");
    // The fixture stored size class 1, which sits at position 4.
    EXPECT_EQ (page.sizeBox.getSelectedId(), 4);
    // Apply is enabled only while the boxes differ from the stored font and size. Picking position
    // 2 enables it, and going back to 4 disables it again.
    EXPECT_FALSE (page.applyFontButton.isEnabled());

    page.sizeBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_TRUE (page.applyFontButton.isEnabled());
    EXPECT_FLOAT_EQ (page.sampleText.getFont().getHeight(), 18.0f);
    page.sizeBox.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_FALSE (page.applyFontButton.isEnabled());

    // Id 2 is the second typeface of the fixture's list and position 3 is size class 5, the two
    // values expected in the settings after Apply.
    page.fontBox.setSelectedId (2, juce::sendNotificationSync);
    page.sizeBox.setSelectedId (3, juce::sendNotificationSync);
    ASSERT_TRUE (page.applyFontButton.isEnabled());
    page.applyFontButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (settings.selectedFont[0], "DejaVu Serif");
    EXPECT_EQ (settings.fontSize[0], 5);
    EXPECT_FLOAT_EQ (XLookAndFeel::C_fontScaleFactor, 1.1f);
    EXPECT_TRUE (settings.settingsChanged);
    EXPECT_FALSE (page.applyFontButton.isEnabled());

    // English prefers DejaVu Sans among what is installed here.
    page.restoreDefaultButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (settings.selectedFont[0], "DejaVu Sans");
    EXPECT_EQ (settings.fontSize[0], XLookAndFeel::C_preferredFontSize[0][4]);
    EXPECT_EQ (page.fontBox.getText(), "DejaVu Sans");
}

TEST_F (XPreferenceFixture, DebugPageSetsTheLevelForTheRunOnly)
{
    auto* dialog = XConsolePreferenceDialog::XgetInstance();
    dialog->setCurrentTabIndex (2);
    XpumpMessages();
    auto& page = *XConsolePreferenceDialog::C_debugScreen;
    EXPECT_EQ (page.getHeight(), 495);
    EXPECT_EQ (page.levelBox.getSelectedId(), 2);
    EXPECT_EQ (page.logFileText.getText(), folder.getFullPathName() + "/PelmorSystem.log");
    EXPECT_GT (page.releaseNotes.getHeight(), 50);

    // Ids run one above the levels, because id 0 means no selection: id 5 sets level 4. The
    // changed flag stays clear, so this choice alone gives Done nothing to write.
    page.levelBox.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (XLogger::C_CurrentLogLevel.load(), 4);
    EXPECT_FALSE (settings.settingsChanged);
}

// Uses no fixture because it touches no settings. The result depends on the fonts of the machine
// it runs on, and a negative index means that no candidate was found. EXPECT lets the loop go on,
// so one run names every language that lacks a typeface.
TEST (XPreferenceFonts, TheLinuxTypefacesOfEveryLanguageAreInstalled)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const auto installed = juce::Font::findAllTypefaceNames();

    // "Restore Default" finds one typeface per language on this system:
    // Debian's fonts-dejavu-core and fonts-noto-cjk.
    for (int language = 0; language < 7; ++language)
        EXPECT_GE (XLookAndFeel::XfindInstalledCandidate (XLookAndFeel::C_preferredFonts[language], installed), 0) << language;
}
