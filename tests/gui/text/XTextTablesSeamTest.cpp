/*
 * Checks that one language number drives the label, message and tooltip tables together, and that
 * the foundation's messages are looked up in the message table. XinstallSeams makes that
 * connection, so each test calls it before it expects a language to arrive. The number comes
 * either from the settings file read at start-up or from settings that already hold one when the
 * seams are installed.
 */
#include "../XScopedLanguage.h"

#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/text/XTextTables.h>
#include <gui/text/XTooltips.h>

#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Start-up reads "Settings.xml" from <application support>/<application name>.
    struct ScopedApplicationFolder
    {
        ScopedApplicationFolder()  { XSystemSetting::C_applicationSupportOverride = support.folder(); }
        ~ScopedApplicationFolder() { XSystemSetting::C_applicationSupportOverride = previous; }

        juce::File dataFolder() const { return support.file ("Kavrel Designer"); }

        XScopedSettings settings;
        XTestFolder support;
        // Members are initialised before the constructor body runs, so this keeps the override
        // from before the change. The destructor puts it back while support still exists.
        juce::File previous = XSystemSetting::C_applicationSupportOverride;
    };

    void expectLanguage (int language)
    {
        EXPECT_EQ (XLabelText::C_CurrentLanguage.load(), language);
        EXPECT_EQ (XLiteral::C_CurrentLanguage.load(), language);
        EXPECT_EQ (XTooltips::C_CurrentLanguage.load(), language);
    }
}

TEST (XTextTables, TheSettingsLanguageSwitchesAllThreeTables)
{
    XTextTables::XinstallSeams();
    ScopedApplicationFolder folder;
    expectLanguage (0);

    folder.dataFolder().createDirectory();
    folder.dataFolder().getChildFile ("Settings.xml").replaceWithText ("<K><SYSTEM_SETTINGS LANGUAGE=\"3\"/></K>");
    // The file has to be on disk before this call, which reads it and passes language 3 on to the
    // tables.
    XSystemSetting::C_Singleton.XinitializeApplication ("Kavrel Designer", "Kavrel Designer", false, false);

    expectLanguage (3);
    EXPECT_EQ (XLabelText::XgetText (XLABEL_FILE), XLabelText::C_LabelText.XgetText (XLABEL_FILE, 3));
    EXPECT_EQ (XLiteral::XgetText (0), XLiteral::C_Literal.XgetText (0, 3));
    EXPECT_EQ (XTooltips::XgetText (0), XTooltips::C_Tooltips.XgetText (0, 3));

    // The settings' defaults put every table back to English.
    XSystemSetting::XsingletonInitialization();
    expectLanguage (0);
    EXPECT_EQ (XLabelText::XgetText (XLABEL_FILE), "File");
}

TEST (XTextTables, InstallingAppliesTheLanguageOfInitialisedSettings)
{
    XScopedSettings settings;
    XSystemSetting::C_Singleton.language = 2;
    XTextTables::XinstallSeams();
    expectLanguage (2);

    // The tables' language is static and outlives this test, so it is set back to English.
    XTextTables::XsetCurrentLanguage (0);
}

TEST (XTextTables, TheFoundationsMessagesComeFromTheMessageTable)
{
    XTextTables::XinstallSeams();

    EXPECT_EQ (XUtility::XgetMessage (0, "not from the table"), "Please select the project file to open.");
    // Rows without text and rows outside the table keep the foundation's own English.
    EXPECT_EQ (XUtility::XgetMessage (171, "own text"), "own text");
    EXPECT_EQ (XUtility::XgetMessage (580, "own text"), "own text");

    const juce::uint8 zero[4] = {}, mask[4] = { 255, 255, 255, 0 };
    juce::String error;
    EXPECT_FALSE (XUtility::XvalidateEthernetSetup (zero, zero, mask, false, error));
    EXPECT_EQ (error, XLiteral::XgetText (351));

    XScopedLanguage german (3);
    // The table is consulted at each call, so the switch to 3 shows without installing the seams
    // again.
    EXPECT_EQ (XUtility::XgetMessage (1, "not from the table"), XLiteral::C_Literal.XgetText (1, 3));
}
