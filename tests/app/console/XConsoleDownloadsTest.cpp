#include "../XAppTestSupport.h"

#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <gui/text/XTextTables.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
    struct ConsoleDownloadsFixture : public ::testing::Test
    {
        ~ConsoleDownloadsFixture() override
        {
            Console::C_version = Console::C_helpVersion = Console::C_versionNote = Console::C_downloadURL = {};
            Console::C_swChanged = Console::C_fwChanged = Console::C_helpChanged = false;
        }

        /** Runs work on a thread of its own, as the version checker would, then
            lets the message loop run everything posted before this returns. */
        void onCheckerThread (std::function<void()> work)
        {
            std::thread checker (std::move (work));
            checker.join();

            bool drained = false;
            juce::MessageManager::callAsync ([&drained] { drained = true; });
            ASSERT_TRUE (XrunMessageLoopUntil ([&drained] { return drained; }));
        }

        /** Puts the help document of language 0 in the data folder, as a file
            or, with asFolder, a folder in its place. */
        juce::File placeHelpDocument (bool asFolder = false)
        {
            auto document = settings.dataFolder().getChildFile (XOem::XgetHelpFileLocalName (0));
            EXPECT_TRUE (asFolder ? document.createDirectory().wasOk() : document.create().wasOk());
            return document;
        }

        XScopedSettings settings;
        XScriptedPresenter presenter;
        XTestEnvironment test;
        Console console { test.environment };
    };
}

TEST_F (ConsoleDownloadsFixture, NewLuaDriverListIsInstalledOnTheMessageThread)
{
    ASSERT_TRUE (settings.dataFolder().getChildFile ("LuaOfficalDriver.xml")
                     .replaceWithText ("<LUA_DRIVER_LIST DRIVER_FILE_VERSION=\"5\"></LUA_DRIVER_LIST>"));
    console.deviceTreeRebuildPending = false;

    onCheckerThread ([this]
    {
        juce::String note ("Two new drivers");
        console.XluaDriverModifiedHandler (note);
    });

    EXPECT_EQ (XSystemSetting::C_Singleton.luaDriverListVersion, "5");
    EXPECT_TRUE (console.deviceTreeRebuildPending);
}

TEST_F (ConsoleDownloadsFixture, NewSoftwareIsKeptForTheVersionDialogAndRecorded)
{
    auto& setting = XSystemSetting::C_Singleton;
    setting.lastDetectedSoftwareVersion = "4.9.0.1";
    setting.language = 0;
    setting.lastDetectedHelpVersion[0] = "2.3";
    placeHelpDocument();

    onCheckerThread ([this]
    {
        juce::String version ("4.9.0.2"), help ("2.3"), url ("https://download.kavrel.com/KavrelDesigner.zip"), notes ("abc");
        console.XsoftwareVersionModifiedHandler (true, false, version, help, url, notes);
    });

    EXPECT_EQ (Console::C_version, "4.9.0.2");
    EXPECT_EQ (Console::C_versionNote, "abc");
    EXPECT_EQ (Console::C_downloadURL, "https://download.kavrel.com/KavrelDesigner.zip");
    EXPECT_TRUE (Console::C_swChanged);
    EXPECT_FALSE (Console::C_fwChanged);
    EXPECT_FALSE (Console::C_helpChanged);
    EXPECT_EQ (setting.lastDetectedSoftwareVersion, "4.9.0.2");
    EXPECT_TRUE (setting.displayNewVersionMessage);
    EXPECT_TRUE (settings.dataFolder().getChildFile ("Settings.xml").existsAsFile());
}

TEST_F (ConsoleDownloadsFixture, AlreadyDetectedSoftwareIsNotOfferedAgainUnlessAsked)
{
    auto& setting = XSystemSetting::C_Singleton;
    setting.lastDetectedSoftwareVersion = "4.9.0.2";
    setting.displayNewVersionMessage = false;

    onCheckerThread ([this]
    {
        juce::String version ("4.9.0.2"), help, url, notes;
        console.XsoftwareVersionModifiedHandler (true, false, version, help, url, notes);
    });

    EXPECT_TRUE (Console::C_version.isEmpty());
    EXPECT_FALSE (Console::C_swChanged);

    // A new firmware list is always shown.
    onCheckerThread ([this]
    {
        juce::String version ("4.9.0.2"), help, url, notes;
        console.XsoftwareVersionModifiedHandler (true, true, version, help, url, notes);
    });

    EXPECT_TRUE (Console::C_fwChanged);
}

TEST_F (ConsoleDownloadsFixture, HelpCountsAsChangedWhenMissingOrOfAnotherVersion)
{
    enum Document { none, file, folder };

    struct Case
    {
        Document document;
        const char* detectedHelp;
        bool versionWaiting;        // displayNewVersionMessage before the report
        bool helpChanged;
        bool announced;
    };

    const Case cases[] = {
        { none,   "2.3", false, true,  false },
        { folder, "2.3", false, true,  false },
        { file,   "2.2", false, true,  false },
        { file,   "2.3", false, false, false },
        { none,   "2.3", true,  true,  true  },     // an unseen version is still waiting: announced with it
        { file,   "2.3", true,  false, false },
    };

    auto& setting = XSystemSetting::C_Singleton;
    XTextTables::XsetCurrentLanguage (0);
    juce::ApplicationCommandManager manager;
    console.commandManager = &manager;
    manager.registerAllCommandsForTarget (&console);

    auto helpMenuText = [this]
    {
        const auto menu = console.getMenuForIndex (8, {});

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == 0x2144)
                return it.getItem().text;

        return juce::String();
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE ((int) (&c - cases));
        settings.dataFolder().deleteRecursively();
        settings.dataFolder().createDirectory();

        if (c.document != none)
            placeHelpDocument (c.document == folder);

        setting.language = 0;
        setting.lastDetectedSoftwareVersion = "4.9.0.2";
        setting.lastDetectedHelpVersion[0] = c.detectedHelp;
        setting.displayNewVersionMessage = c.versionWaiting;
        setting.newHelpAvailable = false;
        setting.newHelpVersion.clear();
        Console::C_version.clear();
        Console::C_helpChanged = false;

        onCheckerThread ([this]
        {
            juce::String version ("4.9.0.2"), help ("2.3"), url, notes;
            console.XsoftwareVersionModifiedHandler (false, false, version, help, url, notes);
        });

        EXPECT_EQ (setting.newHelpAvailable, c.helpChanged);
        EXPECT_EQ (setting.newHelpVersion, c.helpChanged ? "2.3" : "");
        EXPECT_EQ (helpMenuText(), "Reload Help file from web site. Version : " + juce::String (c.helpChanged ? "2.3" : c.detectedHelp));
        EXPECT_EQ (Console::C_version, c.announced ? "4.9.0.2" : "");
        EXPECT_EQ (Console::C_helpChanged, c.announced);
        EXPECT_EQ (setting.displayNewVersionMessage, c.versionWaiting);
    }

    // Before the web site names any version the entry names none, in either language.
    setting.newHelpAvailable = false;
    setting.lastDetectedHelpVersion[0] = setting.lastDetectedHelpVersion[1] = {};
    EXPECT_EQ (helpMenuText(), "Reload Help file from web site.");
    setting.language = 1;
    XTextTables::XsetCurrentLanguage (1);
    EXPECT_EQ (helpMenuText(), juce::String::fromUTF8 (u8"从网站重新加载帮助文件。"));
    setting.language = 0;
    XTextTables::XsetCurrentLanguage (0);

    console.commandManager = nullptr;
}

TEST_F (ConsoleDownloadsFixture, ANewVersionWaitsToBeShownAndIsRecorded)
{
    auto& setting = XSystemSetting::C_Singleton;
    setting.lastDetectedSoftwareVersion = "4.9.0.2";
    setting.displayNewVersionMessage = false;
    setting.language = 0;
    setting.lastDetectedHelpVersion[0] = "2.3";
    placeHelpDocument();

    // Not newer than the running version, but not seen before either.
    onCheckerThread ([this]
    {
        juce::String version ("4.9.0.3"), help ("2.3"), url, notes;
        console.XsoftwareVersionModifiedHandler (false, false, version, help, url, notes);
    });

    EXPECT_TRUE (setting.displayNewVersionMessage);
    EXPECT_EQ (setting.lastDetectedSoftwareVersion, "4.9.0.3");
    EXPECT_FALSE (setting.newHelpAvailable);
    EXPECT_TRUE (Console::C_version.isEmpty());

    auto saved = juce::XmlDocument::parse (settings.dataFolder().getChildFile ("Settings.xml"));
    ASSERT_NE (saved, nullptr);
    EXPECT_TRUE (saved->toString().contains ("4.9.0.3"));
}
