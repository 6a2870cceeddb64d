// The dialogs as they open, looked at for what a picture would show cut
// (XClipCheck): every label's text within its room in its font, every
// button's text within the button, every column's heading within the
// column, every child inside its parent, and no page cut at the right edge
// of its view. Each dialog in English and in Simplified Chinese.

#include "XClipCheck.h"
#include "XScopedLanguage.h"

#include <base/settings/XSystemSetting.h>
#include <gui/dialogs/common/XConsolePreferenceDialog.h>
#include <gui/dialogs/project/XConsoleBOMDialog.h>
#include <gui/dialogs/updates/XConsoleDeviceFirmwareManagerDialog.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XJuceDialogPresenter.h>
#include <gui/twins/XGUIConstant.h>

#include <gtest/gtest.h>

namespace
{
    struct XDialogClipCheck : public ::testing::TestWithParam<int>
    {
        XDialogClipCheck()
        {
            XGUIConstant::XinitializeConstant();
            settings.language = GetParam();
            lookAndFeel.XpickPerferredFonts();
            juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        }

        ~XDialogClipCheck() override
        {
            XConsolePreferenceDialog::XdeleteInstance();
            XConsoleBOMDialog::XdeleteInstance();
            XConsoleDeviceFirmwareManagerDialog::XdeleteInstance();
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
            settings.language = savedLanguage;
            XGUIConstant::XreleaseConstant();
        }

        juce::ScopedJuceInitialiser_GUI gui;
        XScopedLanguage language { GetParam() };
        XSystemSetting& settings = XSystemSetting::XgetSettings();
        const int savedLanguage = settings.language;
        XLookAndFeel lookAndFeel;
    };

    std::string xLanguageName (const ::testing::TestParamInfo<int>& info)
    {
        return info.param == 0 ? "English" : "SimplifiedChinese";
    }
}

TEST_P (XDialogClipCheck, PreferencesShowEveryPageWhole)
{
    auto* dialog = XConsolePreferenceDialog::XgetInstance();

    for (int tab = 0; tab < dialog->getNumTabs(); ++tab)
    {
        dialog->setCurrentTabIndex (tab);
        dialog->XloadDialogData();
        EXPECT_EQ (XClipCheck::faultsOf (*dialog, "Preferences " + juce::String (tab)).joinIntoString ("\n"), juce::String());
    }
}

TEST_P (XDialogClipCheck, TheBillOfMaterialsShowsEveryColumnWhole)
{
    auto* dialog = XConsoleBOMDialog::XgetInstance();
    dialog->resized();
    EXPECT_EQ (XClipCheck::faultsOf (*dialog, "BOM").joinIntoString ("\n"), juce::String());
}

// Its two top buttons with their texts unsqueezed ("Clear All Cached Firmware
// Files" was squeezed into 170 px).
TEST_P (XDialogClipCheck, TheFirmwareManagerShowsItsButtonsWhole)
{
    auto* dialog = XConsoleDeviceFirmwareManagerDialog::XgetInstance();
    dialog->resized();
    EXPECT_EQ (XClipCheck::faultsOf (*dialog, "Firmware Manager").joinIntoString ("\n"), juce::String());
}

INSTANTIATE_TEST_SUITE_P (Languages, XDialogClipCheck, ::testing::Values (0, 1), xLanguageName);
