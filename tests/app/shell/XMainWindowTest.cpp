// The main window: its title and size limits, and the exit path through the
// console's exit check and the 50 ms quit timer.

#include "../XAppTestSupport.h"

#include <app/shell/ConsoleWindow.h>
#include <base/settings/XSystemSetting.h>
#include <model/container/XProjectContainer.h>

#include <gtest/gtest.h>

namespace
{
    // Each test starts with a whole console application on screen, tied to a test environment that
    // counts quit requests.
    struct MainWindowFixture : public ::testing::Test
    {
        MainWindowFixture()
        {
            // The start-up dialogs stay open: the window is tested as it stands.
            presenter.answerDialog = [] (juce::Component&, const juce::String&) -> std::optional<int> { return std::nullopt; };
            // Plays the platform's part: when the environment is told to quit, this asks the
            // window for permission and keeps the answer in finalQuit. The null check matters
            // because window stays null until the factory on the next line has returned, and is
            // null again once teardown begins.
            test.onQuit = [this] { finalQuit = window != nullptr && window->XhandleQuitRequest(); };
            window = XcreateConsoleApplication (test.environment);
        }

        ~MainWindowFixture() override
        {
            // The window goes before the singletons, and while presenter and test, set up before
            // it, are still alive.
            window.reset();
            XreleaseConsoleSingletons();
        }

        XScriptedPresenter presenter;
        XTestEnvironment test;
        std::unique_ptr<ConsoleWindow> window;
        bool finalQuit = false;
    };
}

//==============================================================================
TEST_F (MainWindowFixture, TitleLimitsAndContent)
{
    EXPECT_EQ (window->getName(), "Kavrel Designer (China)");
    EXPECT_TRUE (window->isResizable());
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_FALSE (window->isFullScreen());
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getBackgroundColour(), juce::Colours::lightgrey);

    auto* limits = window->getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 400);
    EXPECT_EQ (limits->getMinimumHeight(), 300);
    EXPECT_EQ (limits->getMaximumWidth(), 8192);
    EXPECT_EQ (limits->getMaximumHeight(), 8192);

    ASSERT_NE (window->console, nullptr);
    EXPECT_EQ (window->getContentComponent(), window->console);
    ASSERT_NE (window->getMenuBarComponent(), nullptr);
    EXPECT_EQ (window->console->menuBarComponent.getComponent(), window->getMenuBarComponent());
    EXPECT_EQ (window->console->commandManager, &window->commandManager);
    EXPECT_NE (window->commandManager.getCommandForID (0x2060), nullptr);
    EXPECT_FALSE (window->quitRequested);
}

TEST_F (MainWindowFixture, CloseButtonQuitsThroughTheTimerAfterTheExitCheck)
{
    window->closeButtonPressed();

    // The exit check consented: the quit comes from the timer, not from here.
    EXPECT_TRUE (window->isTimerRunning());
    EXPECT_EQ (window->getTimerInterval(), 50);
    EXPECT_FALSE (window->quitRequested);
    EXPECT_EQ (test.quitRequests, 0);
    ASSERT_NE (window->console->shutdownLabel, nullptr);

    // Timer callbacks arrive only through the message loop, so it has to run here. One tick is
    // enough: it stops the timer and makes a single quit request.
    ASSERT_TRUE (XrunMessageLoopUntil ([this] { return test.quitRequests > 0; }));
    EXPECT_EQ (test.quitRequests, 1);
    EXPECT_FALSE (window->isTimerRunning());
    EXPECT_TRUE (window->quitRequested);
    EXPECT_TRUE (finalQuit);
}

TEST_F (MainWindowFixture, APlatformQuitRequestPassesTheExitCheckFirst)
{
    // The first request only runs the close handling; the timer's is final.
    EXPECT_FALSE (window->XhandleQuitRequest());
    EXPECT_TRUE (window->isTimerRunning());
    ASSERT_TRUE (XrunMessageLoopUntil ([this] { return finalQuit; }));
    // After the final quit has been granted, a further request gets the same answer.
    EXPECT_TRUE (window->XhandleQuitRequest());
}

TEST_F (MainWindowFixture, CancelledSaveQuestionKeepsTheWindowOpen)
{
    auto& console = *window->console;
    console.project = std::make_unique<XProjectContainer>();
    // The unsaved change makes closing ask its question; the callback below counts the questions
    // and answers 0, which is cancel.
    console.project->modified = true;
    int questions = 0;
    test.environment.askYesNoCancel = [&questions] (const juce::String&, const juce::String&) { ++questions; return 0; };

    window->closeButtonPressed();

    EXPECT_EQ (questions, 1);
    EXPECT_NE (console.project, nullptr);
    EXPECT_FALSE (window->isTimerRunning());
    EXPECT_FALSE (window->quitRequested);
    EXPECT_TRUE (window->isVisible());
    // A platform request runs the same check again. The earlier cancel is not remembered, so the
    // question count goes from 1 to 2 and the answer is still no.
    EXPECT_FALSE (window->XhandleQuitRequest());
    EXPECT_EQ (questions, 2);

    // The cancel left the modified project in the console, so it is removed by hand before the
    // fixture destroys the window.
    console.xdeleteProjectAndViews();
}
