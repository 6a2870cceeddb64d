// Pictures of the application and project dialogs in English and in
// Simplified Chinese, written beside the test program for a look by eye.

#include "XScopedLanguage.h"

#include <base/settings/XSystemSetting.h>
#include <gui/dialogs/devices/XAsyncCANPanelConfigDialog.h>
#include <gui/dialogs/project/XAsyncControlPageSizeDialog.h>
#include <gui/dialogs/common/XAsyncUserInputDialog.h>
#include <gui/dialogs/project/XConsoleDocumentDataDialog.h>
#include <gui/dialogs/common/XConsolePreferenceDialog.h>
#include <gui/dialogs/project/XConsoleProjectPasswordDialog.h>
#include <gui/dialogs/project/XConsoleStartUpDialog.h>
#include <gui/dialogs/common/XUserInfoDisplayDialog.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XLabelText.h>
#include <gui/twins/XGUIConstant.h>
#include <model/container/XProjectContainer.h>

#include <gtest/gtest.h>

namespace
{
    // Paints the dialog at its present size straight into an image, so it needs no window on
    // screen, but the caller must have filled and sized it first. The ASSERT leaves only this
    // helper: when a file cannot be opened the test is marked failed, yet the caller goes on to
    // its next dialog and still reaches its clean-up.
    void xDialogSnapshotWrite (juce::Component& dialog, const juce::String& name)
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
        const auto file = folder.getChildFile ("Dialog_" + name + ".png");
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        // A FileOutputStream opens an existing file at its end. Without going back to 0 and
        // truncating, a second run would add its picture behind the old one, and viewers would go
        // on showing the old one.
        stream.setPosition (0);
        stream.truncate();
        juce::Image image (juce::Image::ARGB, dialog.getWidth(), dialog.getHeight(), true);
        juce::Graphics g (image);
        dialog.paintEntireComponent (g, false);
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream)) << name;
    }
}

// Each language pass writes ten pictures, seven single dialogs and three preference tabs, so a
// full run leaves twenty files. The only checks are that each file opens and the PNG is written;
// how a dialog looks is not tested.
TEST (XDialogSnapshots, EveryDialogInEnglishAndSimplifiedChinese)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XGUIConstant::XinitializeConstant();
    auto& settings = XSystemSetting::XgetSettings();
    const auto savedLanguage = settings.language;

    for (int language : { 0, 1 })
    {
        XScopedLanguage scoped (language);
        settings.language = language;

        // A typeface with the language's glyphs, as the application picks it.
        XLookAndFeel lookAndFeel;
        lookAndFeel.XpickPerferredFonts();
        // Set before any dialog is built, so that each is laid out and painted with these fonts.
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        // Keeps the passes apart: StartUp_en becomes Dialog_StartUp_en.png, and the second pass
        // does not overwrite it.
        const juce::String suffix = language == 0 ? "en" : "zh-Hans";

        {
            XConsoleStartUpDialog dialog;
            dialog.XloadDialogData ("LogoWhiteOnBlack_png", "Kavrel Designer (China)" + XLabelText::XgetText ((XLabelTextID) 525));
            xDialogSnapshotWrite (dialog, "StartUp_" + suffix);
        }

        {
            XAsyncUserInputDialog dialog;
            dialog.XsetDialogSize (0, 0, 0, (int) XLookAndFeel::C_fontSizeLarge);
            dialog.promptLabel.setText (XLabelText::XgetText ((XLabelTextID) 377), juce::dontSendNotification);
            dialog.editor.setText ("Page 2", false);
            xDialogSnapshotWrite (dialog, "UserInput_" + suffix);
        }

        {
            static const juce::String names[3] = { "800 x 600", "1000 x 750", "1200 x 900" };
            // Read by index together with names, so the three arrays must keep the same order and
            // the length passed as 3: entry 1 is "1000 x 750", 1000 and 750.
            static const int widths[3] = { 800, 1000, 1200 }, heights[3] = { 600, 750, 900 };
            XAsyncControlPageSizeDialog dialog;
            dialog.XsetupDialog (3, names, widths, heights, true, 1024, 700);
            xDialogSnapshotWrite (dialog, "PageSize_" + suffix);
        }

        {
            XAsyncCANPanelConfigDialog dialog;
            juce::String name ("Panel 1");
            dialog.XsetupDialog (nullptr, nullptr, name);
            xDialogSnapshotWrite (dialog, "CANPanel_" + suffix);
        }

        {
            XUserInfoDisplayDialog dialog;
            dialog.XsetContent (XLabelText::XgetText ((XLabelTextID) 740), XSystemSetting::C_swReleaseNote);
            xDialogSnapshotWrite (dialog, "ReleaseNote_" + suffix);
        }

        // Declared outside the blocks below because two shared dialogs are given its address; both
        // are deleted before it goes out of scope.
        XProjectContainer project;
        project.companyName = "Kavrel";
        project.companyAddress = "1 Quay\nHarbour Town";

        {
            auto* dialog = XConsoleProjectPasswordDialog::XgetInstance();
            dialog->XsetupDialog (&project);
            xDialogSnapshotWrite (*dialog, "ProjectPassword_" + suffix);
            // The shared instance would otherwise outlive this pass's project and look and feel,
            // and carry over into the next language.
            XConsoleProjectPasswordDialog::XdeleteInstance();
        }

        {
            auto* dialog = XConsoleDocumentDataDialog::XgetInstance();
            dialog->XsetupDialog (&project, &project);
            xDialogSnapshotWrite (*dialog, "DocumentData_" + suffix);
            XConsoleDocumentDataDialog::XdeleteInstance();
        }

        {
            auto* dialog = XConsolePreferenceDialog::XgetInstance();

            for (int tab = 0; tab < 3; ++tab)
            {
                dialog->setCurrentTabIndex (tab);
                dialog->XloadDialogData();
                xDialogSnapshotWrite (*dialog, "Preferences" + juce::String (tab) + "_" + suffix);
            }

            XConsolePreferenceDialog::XdeleteInstance();
        }

        // lookAndFeel is local to this pass, so the default must let go of it before it is
        // destroyed.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        lookAndFeel.XapplyFontSizeClass (1);
    }

    // The settings object outlives this test, so the language is put back for whatever runs next
    // in the same program.
    settings.language = savedLanguage;
    XGUIConstant::XreleaseConstant();
}
