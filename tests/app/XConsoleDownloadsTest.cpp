/*
 * Calls the console's download handlers from a thread of their own and checks what they leave
 * behind. The fixture joins that thread, then posts a marker and runs the loop until the marker is
 * reached, so work the handlers posted has been done before a test looks at it. Results end up in
 * Console's static fields and in the settings singleton. The fixture's destructor clears the
 * static fields, which would otherwise carry one test's findings into the next.
 */
#include "XAppTestSupport.h"

#include <base/settings/XSystemSetting.h>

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
            // A failed ASSERT returns from this helper only; the calling test carries on with its
            // own checks.
            ASSERT_TRUE (XrunMessageLoopUntil ([&drained] { return drained; }));
        }

        XScopedSettings settings;
        XScriptedPresenter presenter;
        XTestEnvironment test;
        // Declared last, so it is built from a complete environment and destroyed before the
        // presenter and the settings.
        Console console { test.environment };
    };
}

TEST_F (ConsoleDownloadsFixture, NewLuaDriverListIsInstalledOnTheMessageThread)
{
    ASSERT_TRUE (settings.dataFolder().getChildFile ("LuaOfficalDriver.xml")
                     .replaceWithText ("<LUA_DRIVER_LIST DRIVER_FILE_VERSION=\"5\"></LUA_DRIVER_LIST>"));
    // Cleared first, so that a true value afterwards can only come from the handler.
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

    onCheckerThread ([this]
    {
        juce::String version ("4.9.0.2"), help, url ("https://download.kavrel.com/KavrelDesigner.zip"), notes ("abc");
        console.XsoftwareVersionModifiedHandler (true, false, version, help, url, notes);
    });

    EXPECT_EQ (Console::C_version, "4.9.0.2");
    EXPECT_EQ (Console::C_versionNote, "abc");
    EXPECT_EQ (Console::C_downloadURL, "https://download.kavrel.com/KavrelDesigner.zip");
    EXPECT_TRUE (Console::C_swChanged);
    EXPECT_FALSE (Console::C_fwChanged);
    EXPECT_FALSE (Console::C_helpChanged);
    EXPECT_EQ (setting.lastDetectedSoftwareVersion, "4.9.0.2");
    EXPECT_TRUE (settings.dataFolder().getChildFile ("Settings.xml").existsAsFile());
}

TEST_F (ConsoleDownloadsFixture, AlreadyDetectedSoftwareIsNotOfferedAgainUnlessAsked)
{
    auto& setting = XSystemSetting::C_Singleton;
    setting.lastDetectedSoftwareVersion = "4.9.0.2";
    // The reported version equals the stored one and the user has not asked for repeats, so
    // nothing may be kept. The second call differs only in its firmware argument, and that alone
    // is enough to set C_fwChanged.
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
