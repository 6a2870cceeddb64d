/*
 * Follows the settings singleton to the disk and back: its initial values, the exact text of
 * Settings.xml, loads of missing, odd or damaged content, and saves that fail, overlap or run in
 * the background. The tests set fields of XSystemSetting::C_Singleton directly, save or load, and
 * then compare the file's text or the fields. After XsingletonInitialization they set dataFolder
 * again before loading, so that the file is looked for in the test's own folder. The list tests at
 * the end change a list through its method and expect the file to be written as part of that.
 */
#include <base/core/XLogger.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace
{
    XSystemSetting& systemSettingSettings() { return XSystemSetting::C_Singleton; }

    // Worked out anew on each call, so it follows a test that changes dataFolder halfway.
    juce::File settingsFile() { return systemSettingSettings().XgetDataFile ("Settings.xml"); }

    /** Writes a settings file whose SYSTEM_SETTINGS element carries attributes. */
    void writeSettings (const juce::String& attributes)
    {
        // The attributes go in as they stand, so a caller has to escape special characters itself,
        // as the &#9; in ValueForms does.
        settingsFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n<SYSTEM_SETTINGS "
                                        + attributes + "/>\n</KAVREL>");
    }
}

TEST (XSystemSetting, InitialValues)
{
    XScopedSettings scoped;
    auto& s = systemSettingSettings();

    EXPECT_TRUE (XSystemSetting::C_classInitialized);
    EXPECT_EQ (s.language, 0);
    EXPECT_EQ (s.region, 1);
    EXPECT_TRUE (s.displayStartup);
    EXPECT_TRUE (s.fullParamRead);
    EXPECT_TRUE (s.displayNewVersionMessage);
    EXPECT_EQ (s.offlineTolerance, 3);
    EXPECT_EQ (s.thirdPartyPeriodicRead, 5);
    EXPECT_EQ (s.applicationVersion, "4.9.0.1");
    EXPECT_EQ (s.lastBrowseFolder, juce::File::getSpecialLocation (juce::File::userHomeDirectory));

    for (int n = 0; n < XLANGUAGE_COUNT; ++n)
    {
        EXPECT_EQ (s.fontSize[n], 1);
        EXPECT_TRUE (s.selectedFont[n].isEmpty());
    }
}

TEST (XSystemSetting, InitializationTellsTheTextTablesTheLanguage)
{
    // Static, so that the lambda can write to it without a capture. The -1 cannot be mistaken for
    // the expected language 0.
    static int told = -1;
    // Has to be set before the scope object is built, because building that is what runs the
    // initialization.
    XSystemSetting::C_textLanguageHook = [] (int language) { told = language; };

    XScopedSettings scoped;

    XSystemSetting::C_textLanguageHook = nullptr;
    EXPECT_EQ (told, 0);
}

TEST (XSystemSettingFile, DefaultFileGolden)
{
    XScopedSettings scoped;
    // Decides the XML_OEM_ID in the header, which is 7 for this edition.
    XScopedEdition edition (OEM_ORVANE);

    ASSERT_TRUE (systemSettingSettings().XsaveSystemXML());

    // Compares the whole file, so any change to the order, spelling or spacing shows up. The key
    // names are part of the file format exactly as spelled here: under another name, the values in
    // files already saved would no longer be found. Settings such as the recent projects, fonts
    // and TLS hosts do not appear while they are at their defaults.
    EXPECT_EQ (XreadFileText (settingsFile()),
               "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
               "<KAVREL>\n"
               "  <KAVREL_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\" XML_OEM_ID=\"7\"></KAVREL_HEADER>\n"
               "<SYSTEM_SETTINGS LANGUAGE=\"0\" REGION=\"1\" DISPLAY_STARTUP=\"TRUE\" LAST_USED_IP=\"\" LAST_USED_MAC=\"\""
               " CONSOLE_EDITING_SIMPLIFY_COUNT=\"0\" OFFLINE_TORANCE=\"3\" FULL_PARAM_READ=\"TRUE\" DSP_PERIODIC_READ=\"0\""
               " DSP_3RD_PARTY_PERIODIC_READ=\"5\" DISPLAY_NEW_VERSION_MSG=\"TRUE\" LAST_DETECTED_SW_VERSION=\"\""
               " LAST_DETECTED_HELP_VERSION_0=\"\" LAST_DETECTED_HELP_VERSION_1=\"\" LAST_DETECTED_HELP_VERSION_2=\"\""
               " LAST_DETECTED_HELP_VERSION_3=\"\" LAST_DETECTED_HELP_VERSION_4=\"\" LAST_DETECTED_HELP_VERSION_5=\"\""
               " LAST_DETECTED_HELP_VERSION_6=\"\">\n"
               "</SYSTEM_SETTINGS>\n"
               "</KAVREL>");
    EXPECT_FALSE (systemSettingSettings().XgetDataFile ("temp_Settings.xml").exists());
}

TEST (XSystemSettingFile, EveryKeyRoundTrips)
{
    XScopedSettings scoped;
    auto& s = systemSettingSettings();

    s.language = 3;
    s.region = 6;
    s.superUser = s.factoryMode = s.skipDante = s.logDSPDebug = s.advanceProperty = true;
    s.logToFile = true;
    // These three start as true, so they are turned off to cover the other direction.
    s.displayStartup = s.fullParamRead = s.displayNewVersionMessage = false;
    s.lastUsedIP = "192.168.0.21";
    s.lastUsedMAC = "00-00-00-00-00-65";
    s.lastControlWidth = 800;
    // Negative, to show that the sign survives.
    s.lastControlHeight = -600;
    s.eulaVersion = 4;
    s.editingSimplifyCount = 10;
    s.offlineTolerance = 12;
    s.dspPeriodicRead = -1;
    s.thirdPartyPeriodicRead = 0;
    s.selectedFont[2] = "Noto Sans CJK TC";
    s.fontSize[2] = 4;
    s.fontSize[5] = 3;                        // no typeface: not saved, comes back as 1
    s.recentProjects[0] = "/Users/a/R&D \"Hall\" <A>.pjxml";
    // The last of the ten slots, with the ones between left empty: a path must come back in its
    // own slot and not move up.
    s.recentProjects[9] = "/Users/a/Lobby.pjxml";
    s.lastDetectedSoftwareVersion = "4.9.1.0";
    s.lastDetectedHelpVersion[1] = "2.0";
    // The repeated 7 is deliberate: order and duplicates are both kept.
    s.installedLuaDrivers = { 7u, 4000001u, 7u };
    s.ostrevinBrandTreeState = "Kavrel->Pelmor->DSP";
    s.ostrevinTypeTreeState = "Type'1";
    s.dspTreeState = "Dynamics";
    s.controlTreeState = "Dials";
    s.ctlTreeState = "Logic";
    s.tlsExceptionHosts = { "192.168.0.40", "amp-3.local" };
    s.settingsChanged = true;

    ASSERT_TRUE (s.XsaveSystemXML());
    EXPECT_FALSE (s.settingsChanged);

    const auto text = XreadFileText (settingsFile());
    EXPECT_TRUE (text.contains (" RECENT_0=\"/Users/a/R&amp;D &quot;Hall&quot; &lt;A&gt;.pjxml\""));
    EXPECT_TRUE (text.contains (" SYSTEM_OSTREVIN_BRAND_TREE=\"Kavrel-&gt;Pelmor-&gt;DSP\""));
    EXPECT_TRUE (text.contains (" SELECTED_FONT_2=\"Noto Sans CJK TC\" FONT_SIZE_2=\"4\""));
    // The size set for language 5 is dropped because no typeface goes with it.
    EXPECT_FALSE (text.contains ("FONT_SIZE_5"));
    EXPECT_TRUE (text.contains (" INSTALLED_DRIVERS=\"7 4000001 7\""));
    EXPECT_TRUE (text.contains (" LAST_CONTROL_HEIGTH=\"-600\" EULA_VERSIOIN=\"4\""));
    // A flag that is false is left out instead of being written as FALSE, which works because the
    // load takes a missing flag as false.
    EXPECT_FALSE (text.contains ("DISPLAY_STARTUP"));
    EXPECT_TRUE (text.contains (" TLS_EXCEPTION_HOSTS=\"192.168.0.40 amp-3.local\""));

    // Resets the singleton, so that the values compared below come from the file and not from the
    // assignments above. The data folder has to be set again before the load can find the file.
    XSystemSetting::XsingletonInitialization();
    EXPECT_TRUE (s.tlsExceptionHosts.isEmpty());
    s.dataFolder = scoped.dataFolder().getFullPathName();
    s.installedLuaDrivers.clear();
    // Set to something other than the expected 1, so that the load itself has to put the size
    // back.
    s.fontSize[5] = 3;
    ASSERT_TRUE (s.XloadSystemXML());

    EXPECT_EQ (s.language, 3);
    EXPECT_EQ (s.region, 6);
    EXPECT_TRUE (s.superUser && s.factoryMode && s.skipDante && s.logDSPDebug && s.advanceProperty && s.logToFile);
    EXPECT_FALSE (s.displayStartup || s.fullParamRead || s.displayNewVersionMessage);
    EXPECT_EQ (s.lastUsedIP, "192.168.0.21");
    EXPECT_EQ (s.lastUsedMAC, "00-00-00-00-00-65");
    EXPECT_EQ (s.lastControlWidth, 800);
    EXPECT_EQ (s.lastControlHeight, -600);
    EXPECT_EQ (s.eulaVersion, 4);
    EXPECT_EQ (s.editingSimplifyCount, 10);
    EXPECT_EQ (s.offlineTolerance, 12);
    EXPECT_EQ (s.dspPeriodicRead, -1);
    EXPECT_EQ (s.thirdPartyPeriodicRead, 0);
    EXPECT_EQ (s.selectedFont[2], "Noto Sans CJK TC");
    EXPECT_EQ (s.fontSize[2], 4);
    EXPECT_EQ (s.fontSize[5], 1);
    EXPECT_EQ (s.recentProjects[0], "/Users/a/R&D \"Hall\" <A>.pjxml");
    EXPECT_TRUE (s.recentProjects[1].isEmpty());
    EXPECT_EQ (s.recentProjects[9], "/Users/a/Lobby.pjxml");
    EXPECT_EQ (s.lastDetectedSoftwareVersion, "4.9.1.0");
    EXPECT_EQ (s.lastDetectedHelpVersion[1], "2.0");
    EXPECT_EQ (s.installedLuaDrivers, (juce::Array<unsigned int> { 7u, 4000001u, 7u }));
    EXPECT_EQ (s.ostrevinBrandTreeState, "Kavrel->Pelmor->DSP");
    EXPECT_EQ (s.ostrevinTypeTreeState, "Type'1");
    EXPECT_EQ (s.dspTreeState, "Dynamics");
    EXPECT_EQ (s.controlTreeState, "Dials");
    EXPECT_EQ (s.ctlTreeState, "Logic");
    EXPECT_EQ (s.tlsExceptionHosts, juce::StringArray ({ "192.168.0.40", "amp-3.local" }));
}

TEST (XSystemSettingFile, MissingKeysTakeTheirMissingValues)
{
    XScopedSettings scoped;
    auto& s = systemSettingSettings();
    // These fields start with values unlike their defaults, so what is found after the load must
    // have been set by it.
    s.offlineTolerance = 6;
    s.thirdPartyPeriodicRead = 30;
    s.fontSize[0] = 4;
    s.installedLuaDrivers = { 1u };
    s.tlsExceptionHosts = { "10.0.0.9" };

    writeSettings ("LANGUAGE=\"1\"");
    ASSERT_TRUE (s.XloadSystemXML());

    EXPECT_EQ (s.language, 1);
    // Not the initial value 1: a missing region reads as 0, while a missing offline tolerance or
    // periodic read takes its default of 3 or 5.
    EXPECT_EQ (s.region, 0);
    EXPECT_FALSE (s.displayStartup);
    EXPECT_FALSE (s.fullParamRead);
    EXPECT_FALSE (s.displayNewVersionMessage);
    EXPECT_EQ (s.offlineTolerance, 3);
    EXPECT_EQ (s.thirdPartyPeriodicRead, 5);
    EXPECT_EQ (s.fontSize[0], 1);
    EXPECT_TRUE (s.installedLuaDrivers.isEmpty());
    EXPECT_TRUE (s.tlsExceptionHosts.isEmpty());
}

TEST (XSystemSettingFile, ValueForms)
{
    XScopedSettings scoped;
    auto& s = systemSettingSettings();

    // A number is read up to the first character that does not fit, so " 3abc" gives 3 and "abc"
    // gives 0. Only the exact text TRUE counts as true. Each space in the driver list ends an
    // entry, so the two spaces in "12  34" enclose an empty one that becomes 0; a tab, written as
    // &#9;, separates as well. Ids are unsigned, so -2147483648 wraps round to 2147483648.
    const struct { const char* attributes; int language; bool displayStartup; juce::Array<unsigned int> drivers; } cases[] = {
        { "LANGUAGE=\" 3abc\" DISPLAY_STARTUP=\"true\"", 3, false, {} },
        { "LANGUAGE=\"abc\" DISPLAY_STARTUP=\"TRUE\" INSTALLED_DRIVERS=\"12 34\"", 0, true, { 12u, 34u } },
        { "INSTALLED_DRIVERS=\"12  34\"", 0, false, { 12u, 0u, 34u } },
        { "INSTALLED_DRIVERS=\"\"", 0, false, {} },
        { "INSTALLED_DRIVERS=\"5&#9;6\"", 0, false, { 5u, 6u } },
        // Ids over the whole unsigned range, as they are written back.
        { "INSTALLED_DRIVERS=\"-2147483648 4294967295 2147483648\"", 0, false, { 2147483648u, 4294967295u, 2147483648u } },
    };

    for (auto& c : cases)
    {
        writeSettings (c.attributes);
        ASSERT_TRUE (s.XloadSystemXML()) << c.attributes;
        EXPECT_EQ (s.language, c.language) << c.attributes;
        EXPECT_EQ (s.displayStartup, c.displayStartup) << c.attributes;
        // The same object is loaded for each case, so this also shows that a load replaces the
        // list and does not add to it.
        EXPECT_EQ (s.installedLuaDrivers, c.drivers) << c.attributes;
    }
}

TEST (XSystemSettingFile, LuaDriverLimitsAreSavedWhenChangedAndAreNeverBelowOne)
{
    XScopedSettings scoped;
    auto& s = systemSettingSettings();
    s.luaDriverMemoryLimitMB = 32;
    s.luaDriverCPULimitMs = 500;
    s.allowedLuaDriverScripts = { "ab12", "cd34" };
    // Expected not to survive the round trip, unlike the list of allowed scripts next to it: after
    // the load below it is false again.
    s.allowAllLuaDriverScripts = true;
    ASSERT_TRUE (s.XsaveSystemXML());

    const auto text = XreadFileText (settingsFile());
    EXPECT_TRUE (text.contains (" LUA_DRIVER_MEMORY_LIMIT_MB=\"32\" LUA_DRIVER_CPU_LIMIT_MS=\"500\""
                                " ALLOWED_LUA_DRIVER_SCRIPTS=\"ab12 cd34\"")) << text;
    // Limits still at their defaults stay out of the file, and the load then fills in the default
    // for the missing key.
    EXPECT_FALSE (text.contains ("SLEEP_LIMIT") || text.contains ("REPLY_LIMIT"));

    XSystemSetting::XsingletonInitialization();
    s.dataFolder = scoped.dataFolder().getFullPathName();
    ASSERT_TRUE (s.XloadSystemXML());
    EXPECT_EQ (s.luaDriverMemoryLimitMB, 32);
    EXPECT_EQ (s.luaDriverCPULimitMs, 500);
    EXPECT_EQ (s.luaDriverSleepLimitMs, XSystemSetting::C_defaultLuaDriverSleepLimitMs);
    EXPECT_EQ (s.allowedLuaDriverScripts, juce::StringArray ({ "ab12", "cd34" }));
    EXPECT_FALSE (s.allowAllLuaDriverScripts);
}

TEST (XSystemSettingFile, LuaDriverLimitsBelowOneFallBackToTheirDefaultsAndAreLogged)
{
    XLogCapture log;
    auto& s = systemSettingSettings();
    // Three ways of giving no usable limit: zero, a negative number, and text that is not a
    // number.
    writeSettings ("LOG_TO_FILE=\"TRUE\" LUA_DRIVER_MEMORY_LIMIT_MB=\"0\" LUA_DRIVER_SLEEP_LIMIT_MS=\"-5\" LUA_DRIVER_REPLY_LIMIT_MB=\"x\"");
    ASSERT_TRUE (s.XloadSystemXML());
    EXPECT_EQ (s.luaDriverMemoryLimitMB, XSystemSetting::C_defaultLuaDriverMemoryLimitMB);
    EXPECT_EQ (s.luaDriverSleepLimitMs, XSystemSetting::C_defaultLuaDriverSleepLimitMs);
    EXPECT_EQ (s.luaDriverReplyLimitMB, XSystemSetting::C_defaultLuaDriverReplyLimitMB);
    // The entry gives the key, the value found and the default used in its place.
    EXPECT_TRUE (log.contains ("LUA_DRIVER_SLEEP_LIMIT_MS -5 is not a limit, using 10000")) << log.text();
}

TEST (XSystemSettingFile, OutOfRangeLanguageAndRegionFallBackAndAreLogged)
{
    XLogCapture log;
    auto& s = systemSettingSettings();

    writeSettings ("LANGUAGE=\"9\" REGION=\"-2\"");
    ASSERT_TRUE (s.XloadSystemXML());

    // Both fall back to their initial values. For the region that is 1, not the 0 that a missing
    // key gives.
    EXPECT_EQ (s.language, 0);
    EXPECT_EQ (s.region, 1);
    EXPECT_TRUE (log.contains ("LANGUAGE 9 is out of range"));
    EXPECT_TRUE (log.contains ("REGION -2 is out of range"));

    // The highest values still in range, as there are seven languages and eight regions counted
    // from 0.
    writeSettings ("LANGUAGE=\"6\" REGION=\"7\"");
    ASSERT_TRUE (s.XloadSystemXML());
    EXPECT_EQ (s.language, 6);
    EXPECT_EQ (s.region, 7);
}

TEST (XSystemSettingFile, SettingsElementIsFoundWhateverItsCase)
{
    XScopedSettings scoped;
    settingsFile().replaceWithText ("<kavrel><system_settings LANGUAGE=\"2\"/></kavrel>");
    ASSERT_TRUE (systemSettingSettings().XloadSystemXML());
    EXPECT_EQ (systemSettingSettings().language, 2);
}

TEST (XSystemSettingFile, BadFilesKeepTheDefaultsAndSayWhy)
{
    const struct { const char* name; const char* content; const char* logged; } cases[] = {
        { "truncated", "<?xml version=\"1.0\"?>\n<KAVREL>\n<SYSTEM_SETTINGS LANGUAGE=\"3\" REG", "is not readable XML" },
        { "not xml", "LANGUAGE=3\nREGION=4\n", "is not readable XML" },
        { "binary", "\x01\x02\xff\xfe<\x00", "is not readable XML" },
        // The parser loops forever on the first and reads past the end of the second.
        { "instruction in the root", "<KAVREL><?x?>b</KAVREL>", "is not readable XML (processing instruction inside the root element" },
        { "cut inside a character", "<KAVREL>\xE2\x82", "is not readable XML (the text is not UTF-8" },
        { "no element", "<KAVREL><PROJECT/></KAVREL>", "has no SYSTEM_SETTINGS element" },
    };

    for (auto& c : cases)
    {
        // A new capture for each case, so that a message logged for an earlier one cannot satisfy
        // the check.
        XLogCapture log;
        // Written as raw bytes, because some of the cases are not valid text. The length from
        // strlen ends the content at its first zero byte.
        settingsFile().replaceWithData (c.content, std::strlen (c.content));

        EXPECT_FALSE (systemSettingSettings().XloadSystemXML()) << c.name;
        // The truncated case carries LANGUAGE 3 and must still leave 0: nothing is taken from a
        // file that cannot be read to its end.
        EXPECT_EQ (systemSettingSettings().language, 0) << c.name;
        EXPECT_EQ (systemSettingSettings().region, 1) << c.name;
        EXPECT_TRUE (log.contains (c.logged)) << c.name << ": " << log.text();
    }

    XScopedSettings scoped;
    EXPECT_FALSE (systemSettingSettings().XloadSystemXML());      // no file at all: the first run
}

TEST (XSystemSettingFile, FailedSaveKeepsThePreviousFile)
{
    XLogCapture log;
    auto& s = systemSettingSettings();

    s.language = 2;
    // This first save gives the content that the failed saves below must leave untouched.
    ASSERT_TRUE (s.XsaveSystemXML());
    const auto before = XreadFileText (settingsFile());

    s.language = 5;
    s.settingsChanged = true;
    bool saved;
    {
        // Lasts only for this block, since the folder must be writable again when a directory is
        // created in it further down.
        XScopedReadOnlyFolder readOnly (juce::File (s.dataFolder));
        saved = s.XsaveSystemXML();
    }

    EXPECT_FALSE (saved);
    // The change has not reached the disk, so the flag has to stay up.
    EXPECT_TRUE (s.settingsChanged);
    EXPECT_EQ (XreadFileText (settingsFile()), before);
    EXPECT_FALSE (s.XgetDataFile ("temp_Settings.xml").exists());

    // A folder standing where the temporary file goes stops the save as well
    // (and here the log, which shares the data folder, can say so).
    s.XgetDataFile ("temp_Settings.xml").createDirectory();
    EXPECT_FALSE (s.XsaveSystemXML());
    EXPECT_EQ (XreadFileText (settingsFile()), before);
    EXPECT_TRUE (log.contains ("XSystemSetting::XsaveSystemXML: Writing "));
}

TEST (XSystemSettingFile, SavingRecreatesARemovedDataFolder)
{
    XScopedSettings scoped;
    auto& s = systemSettingSettings();
    // Neither of the two levels exists, so the save has to create the parent as well.
    s.dataFolder = scoped.dataFolder().getChildFile ("gone/again").getFullPathName();

    ASSERT_TRUE (s.XsaveSystemXML());
    EXPECT_TRUE (settingsFile().existsAsFile());
}

TEST (XSystemSettingFile, AttributeWriterStopsAtTheFirstFailedWrite)
{
    XScopedSettings scoped;
    // The third write is the one that fails: two chunks are kept and no fourth attempt is made. A
    // writer that carried on would leave a gap among the attributes.
    XRecordingOutputStream out (3);

    EXPECT_FALSE (systemSettingSettings().XupdateSystemSettingXMLAttribute (&out));
    EXPECT_EQ (out.attempts, 3);
    // An attribute goes out in a single write with its leading space, so a chunk is a complete
    // attribute.
    EXPECT_EQ (out.chunks, (std::vector<juce::String> { " LANGUAGE=\"0\"", " REGION=\"1\"" }));
}

TEST (XSystemSettingFile, ConcurrentSavesLeaveOneCompleteFile)
{
    XScopedSettings scoped;
    std::vector<std::thread> pool;

    // Forty saves from four threads share one target and one temporary file name. Unless they take
    // turns, one could write into or rename the file of another.
    for (int t = 0; t < 4; ++t)
        pool.emplace_back ([] { for (int i = 0; i < 10; ++i) EXPECT_TRUE (systemSettingSettings().XsaveSystemXML()); });

    // The file is checked only after each thread has ended, when no save can still be under way.
    for (auto& th : pool)
        th.join();

    EXPECT_TRUE (XreadFileText (settingsFile()).endsWith ("</SYSTEM_SETTINGS>\n</KAVREL>"));
    EXPECT_FALSE (systemSettingSettings().XgetDataFile ("temp_Settings.xml").exists());
}

TEST (XSystemSettingFile, ABackgroundSaveWritesTheSettingsOfItsMomentUnlessALaterSaveWrote)
{
    XScopedSettings scoped;
    auto& s = systemSettingSettings();

    // The same bytes as the save that waits for the disk.
    s.recentProjects[0] = "/Users/a/R&D \"Hall\" <A>.pjxml";
    ASSERT_TRUE (s.XsaveSystemXML());
    const auto waited = XreadFileText (settingsFile());
    // Removed, so that the text read next must come from the background save.
    settingsFile().deleteFile();
    s.settingsChanged = true;
    s.XsaveSystemXMLInBackground();
    // Before this returns the write may still be going on, so neither the file nor the flag can be
    // checked earlier.
    s.XwaitForBackgroundSave();
    EXPECT_EQ (XreadFileText (settingsFile()), waited);
    EXPECT_FALSE (s.settingsChanged);
    EXPECT_FALSE (s.XgetDataFile ("temp_Settings.xml").exists());

    // Taken when asked for: a change after it is not in it.
    struct Case { const char* what; bool laterWaits; const char* expected; };
    // The newest request has to win in both cases, whichever thread reaches the disk last.
    const Case cases[] = {
        { "background, then a save that waits", true, "later" },
        { "background twice", false, "later" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // The outcome hangs on thread timing, so a single round could pass by luck.
        for (int round = 0; round < 20; ++round)
        {
            s.recentProjects[0] = "earlier";
            s.XsaveSystemXMLInBackground();
            // Changed right after the request, which leaves the first save holding "earlier". If
            // that save wrote last, the older path would end up in the file.
            s.recentProjects[0] = "later";

            if (c.laterWaits)
                ASSERT_TRUE (s.XsaveSystemXML());
            else
                s.XsaveSystemXMLInBackground();

            s.XwaitForBackgroundSave();
            EXPECT_TRUE (XreadFileText (settingsFile()).contains (" RECENT_0=\"" + juce::String (c.expected) + "\""));
        }
    }

    // One taken without a change after it is the file, even from the thread.
    s.recentProjects[0] = "only";
    s.XsaveSystemXMLInBackground();
    // No save follows this change. The file must keep "only", because the settings are taken at
    // the call and not when the thread gets to write.
    s.recentProjects[0] = "not saved";
    s.XwaitForBackgroundSave();
    EXPECT_TRUE (XreadFileText (settingsFile()).contains (" RECENT_0=\"only\""));
}

TEST (XSystemSettingFile, ABackgroundSaveIsOnDiskWhateverEndsTheProcessRightAfter)
{
    XScopedSettings scoped;
    auto& s = systemSettingSettings();

    // The child asks for the save and is ended at once, as a user's open of
    // a project followed by a logout or a kill would end it.
    struct Case { const char* what; int signalNumber; };
    const Case cases[] = { { "SIGTERM", SIGTERM }, { "SIGHUP", SIGHUP }, { "exit", 0 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Removed in the parent, so a file found afterwards was written by the child of this case.
        settingsFile().deleteFile();
        const juce::String recent ("/projects/ended by " + juce::String (c.what) + ".pjxml");

        // EXPECT_EXIT runs this in a child process, so the change to recentProjects stays there
        // and the file is the only thing the parent gets to see.
        auto askAndEnd = [&]
        {
            s.recentProjects[0] = recent;
            s.XsaveSystemXMLInBackground();

            if (c.signalNumber != 0)
                std::raise (c.signalNumber);

            // Ends the child in the case without a signal. It also keeps a child that outlived its
            // signal from returning into the test: it would exit with 0 and fail the
            // KilledBySignal check.
            std::exit (0);
        };

        if (c.signalNumber != 0)
            EXPECT_EXIT (askAndEnd(), ::testing::KilledBySignal (c.signalNumber), "");
        else
            EXPECT_EXIT (askAndEnd(), ::testing::ExitedWithCode (0), "");

        // Neither process waits for the background save explicitly, so the write must be complete
        // by the time the child has ended.
        EXPECT_TRUE (XreadFileText (settingsFile()).contains (" RECENT_0=\"" + recent + "\""));
        EXPECT_FALSE (s.XgetDataFile ("temp_Settings.xml").exists());
    }
}

//==============================================================================
TEST (XSystemSettingLists, RecentProjectList)
{
    XScopedSettings scoped;
    auto& s = systemSettingSettings();
    // Fills the first count slots with p0, p1 and so on and empties the rest of the ten, so
    // nothing stays from the case before.
    auto fill = [&] (int count)
    {
        for (int i = 0; i < 10; ++i)
            s.recentProjects[i] = i < count ? "p" + juce::String (i) : juce::String();
    };
    // Joins all ten slots, empty ones included, so a partly filled list ends in a run of
    // separators.
    auto list = [&]
    {
        juce::StringArray a;
        for (auto& p : s.recentProjects)
            a.add (p);
        return a.joinIntoString ("|");
    };

    // A path already in the list moves to the front and only the entries before it shift: with p5,
    // the slots from p6 on stay as they are. A new path pushes p9 out of a full list. The
    // comparison heeds case, so P1 is added beside p1.
    const struct { int filled; const char* path; const char* expected; } cases[] = {
        { 10, "p0", "p0|p1|p2|p3|p4|p5|p6|p7|p8|p9" },
        { 10, "p5", "p5|p0|p1|p2|p3|p4|p6|p7|p8|p9" },
        { 10, "new", "new|p0|p1|p2|p3|p4|p5|p6|p7|p8" },
        { 3, "new", "new|p0|p1|p2||||||" },
        { 3, "P1", "P1|p0|p1|p2||||||" },
    };

    for (auto& c : cases)
    {
        fill (c.filled);
        // Deleted first, so that its presence shows the update saved, even for p0, where the order
        // does not change.
        settingsFile().deleteFile();

        s.XupdateRecentProjectList (c.path);
        // The update hands its save to the background, so the file and the flag are settled only
        // after this.
        s.XwaitForBackgroundSave();

        EXPECT_EQ (list(), juce::String (c.expected)) << c.path;
        EXPECT_TRUE (settingsFile().existsAsFile()) << c.path;
        EXPECT_FALSE (s.settingsChanged);
    }
}

TEST (XSystemSettingLists, RemoveLuaDriverID)
{
    XScopedSettings scoped;
    auto& s = systemSettingSettings();

    // Each occurrence of the id goes: taking 4 out of 4, 9, 4, 5 leaves 9, 5. An id that is not
    // there changes nothing, and neither does an empty list, but the file is still written.
    const struct { juce::Array<unsigned int> before; unsigned int id; juce::Array<unsigned int> after; } cases[] = {
        { { 4u, 9u, 4u, 5u }, 4u, { 9u, 5u } },
        { { 4u, 9u }, 7u, { 4u, 9u } },
        { {}, 1u, {} },
    };

    for (auto& c : cases)
    {
        s.installedLuaDrivers = c.before;
        settingsFile().deleteFile();

        s.XremoveLocallyInstalledLuaDriverID (c.id);

        EXPECT_EQ (s.installedLuaDrivers, c.after);
        // Checked without waiting, so this save must be finished when the call returns, unlike
        // that of the recent projects.
        EXPECT_TRUE (settingsFile().existsAsFile());
    }
}
