// Walks the application's start under a real (virtual) display: the first run
// with its region and language questions, then a second run, both offline.

#include "XAppTestSupport.h"

#include <app/shell/ConsoleWindow.h>
#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <dante/XDanteBase.h>
#include <gui/dialogs/devices/XConsoleSetupDialog.h>
#include <gui/dialogs/common/XConsolePreferenceDialog.h>
#include <gui/dialogs/project/XConsoleStartUpDialog.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/text/XTextTables.h>
#include <gui/panels/XDanteConnectionViewPanel.h>
#include <gui/panels/XNetworkViewDisplay.h>
#include <gui/panels/XNetworkViewPanel.h>
#include <model/container/XProjectContainer.h>

#include <gtest/gtest.h>

namespace
{
    // One start of the application, from building the window to tearing it down. The quit handler
    // captures this, so the object must stay where it was built; the unique_ptr member and the
    // declared destructor rule out copies and moves. Tests may still change boxAnswers and the
    // interface addresses after construction, as long as they do so before the message loop runs.
    struct AppRun
    {
        explicit AppRun (std::function<std::optional<int> (juce::Component&, const juce::String&)> answers,
                         const juce::String& startProject = {})
        {
            // The answers and the project path are put in place before the window is created,
            // because the window is built from test.environment.
            presenter.answerDialog = std::move (answers);
            test.environment.startProjectFile = startProject;

            // The application's quit path: the first request runs the exit
            // check, the window's confirmation is final.
            test.onQuit = [this]
            {
                // The window is null until XcreateConsoleApplication returns, and again while
                // reset() destroys it, so a quit request at either time is ignored here. A false
                // result leaves stopped unset and the run going until a later request is
                // confirmed.
                if (window != nullptr && window->XhandleQuitRequest())
                    stopped = true;
            };

            window = XcreateConsoleApplication (test.environment);
        }

        ~AppRun()
        {
            // The window goes before the singletons. The presenter and the test environment are
            // members, so they outlive this body and are still there while the window is
            // destroyed.
            window.reset();
            XreleaseConsoleSingletons();
        }

        bool started()
        {
            return XrunUntilInNetworkView (*window);
        }

        bool exit()
        {
            // The command only sets the quit in motion. The confirmation arrives through onQuit
            // while the loop runs, so the result is false if stopped never becomes true before the
            // loop helper gives up.
            window->console->perform (juce::ApplicationCommandTarget::InvocationInfo (0x2025));
            return XrunMessageLoopUntil ([this] { return stopped; });
        }

        XScriptedPresenter presenter;
        XTestEnvironment test;
        std::unique_ptr<ConsoleWindow> window;
        // Set by onQuit alone. The fatal Dante test polls it directly, since there the application
        // quits without exit() being called.
        bool stopped = false;
    };

    juce::File dataFolder()
    {
        // The first test deletes this folder to get a first run; the tests after it create the
        // folder if needed and otherwise use what earlier runs stored there.
        return XSystemSetting::XgetApplicationSupportFolder().getChildFile ("Pelmor (China)");
    }

    std::unique_ptr<juce::XmlElement> savedSettings()
    {
        auto root = juce::XmlDocument::parse (dataFolder().getChildFile ("Settings.xml"));
        // The element is copied because root owns its children and is destroyed on return. A
        // missing or malformed file gives null, which callers check before they read attributes.
        // Each call parses the file again, so it shows what is on disk now, not what the settings
        // singleton holds.
        return root == nullptr ? nullptr : std::make_unique<juce::XmlElement> (*root->getChildByName ("SYSTEM_SETTINGS"));
    }

    void writeSnapshot (juce::Component& window, const juce::String& name)
    {
        // Pictures go beside the test executable. A FileOutputStream on an existing file starts at
        // its end, so without the rewind and the truncation a repeated run would append a second
        // picture to the old one.
        const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
        juce::FileOutputStream stream (folder.getChildFile (name));
        stream.setPosition (0);
        stream.truncate();
        juce::PNGImageFormat().writeImageToStream (window.createComponentSnapshot (window.getLocalBounds()), stream);
    }
}

// The two blocks build on each other: the second run starts from the settings that the first one
// stored. Each block's scope ends its AppRun, so the first application is gone before the second
// is created.
TEST (XApplicationWalk, FirstRunThenSecondRun)
{
    dataFolder().deleteRecursively();
    // The current language is shared by the whole process. It is set here because the expected
    // titles below are English, and put back at the end because the run switches it.
    XTextTables::XsetCurrentLanguage (0);

    {
        // Declared before the run because the callback holds a reference to it and may be called
        // as long as the run lives.
        juce::StringArray titles;
        AppRun first ([&titles] (juce::Component& content, const juce::String& title) -> std::optional<int>
        {
            titles.add (title);

            // Accepts the preselected region. Combo box ids start at 1, as JUCE keeps 0 for no
            // selection, so the result is the id less one: the REGION of 6 expected below belongs
            // to id 7.
            if (auto* region = dynamic_cast<XConsoleRegionSetupDialog*> (&content))
                return region->choices.getSelectedId() - 1;

            if (auto* language = dynamic_cast<XConsoleLanguageSetupDialog*> (&content))
            {
                // Id 3 becomes result 2 by the same rule, and 2 is what LANGUAGE must hold
                // afterwards. The box is changed without notification, so no change callback runs.
                language->choices.setSelectedId (3, juce::dontSendNotification);
                return 2;
            }

            if (auto* startup = dynamic_cast<XConsoleStartUpDialog*> (&content))
            {
                // The dialog's result is the button's index plus one, here 2 and 3. The second run
                // presses index 3 and returns 4, which leads to the other view.
                startup->buttonClicked (&startup->choiceButtons[2]);
                return 3;
            }

            return std::nullopt;
        });

        EXPECT_EQ (first.window->getName(), "Kavrel Designer (China)");
        const auto limits = first.window->getConstrainer();
        ASSERT_NE (limits, nullptr);
        EXPECT_EQ (limits->getMinimumWidth(), 400);
        EXPECT_EQ (limits->getMinimumHeight(), 300);
        EXPECT_EQ (limits->getMaximumWidth(), 8192);
        EXPECT_EQ (limits->getMaximumHeight(), 8192);
        EXPECT_NE (first.window->getMenuBarComponent(), nullptr);
        // Checked before started() runs the loop. The label stands in for the views while the
        // start is under way, and must be gone once the network view shows.
        EXPECT_NE (first.window->console->startupLabel, nullptr);

        ASSERT_TRUE (first.started());

        // Region, language, then (offline offer answered yes) the start-up menu.
        EXPECT_EQ (titles, juce::StringArray (std::initializer_list<juce::String> { "Region Setup", "Language Setup", XLabelText::XgetText ((XLabelTextID) 524) }))
            << titles.joinIntoString ("|");
        // Stops the test before boxes[0] is read from an empty list.
        ASSERT_FALSE (first.presenter.boxes.empty());
        EXPECT_EQ (first.presenter.boxes[0].message, XLiteral::XgetText (230));

        auto* console = first.window->console;
        // View 0 is the network view and view 1 the Dante view, as the visibility checks here and
        // in the second run show.
        EXPECT_EQ (console->currentView, 0);
        EXPECT_EQ (console->startupLabel, nullptr);
        EXPECT_TRUE (console->networkViewPanel->isVisible());
        EXPECT_FALSE (console->danteViewPanel->isVisible());
        // In the language chosen (Traditional Chinese), to the end of the line.
        EXPECT_TRUE (console->networkViewPanel->XgetDisplay()->headerLabel.getText().endsWith (juce::String::fromUTF8 (u8"未偵測到網路介面。")))
            << console->networkViewPanel->XgetDisplay()->headerLabel.getText();
        EXPECT_TRUE (XSystemSetting::C_Singleton.offlineMode);
        EXPECT_TRUE (console->networkViewButton->isShowing());
        EXPECT_FALSE (console->projectViewButton->isVisible());

        writeSnapshot (*first.window, "KavrelDesigner_first_run.png");

        EXPECT_TRUE (first.exit());
        // One request begins the exit check and a later one confirms it, so a completed exit
        // counts at least two.
        EXPECT_GE (first.test.quitRequests, 2);
    }

    // Read only after the first application has been destroyed, so the file holds everything that
    // run stored, including anything written during its shutdown.
    auto settings = savedSettings();
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getIntAttribute ("REGION", -1), 6);
    EXPECT_EQ (settings->getIntAttribute ("LANGUAGE", -1), 2);

    {
        juce::StringArray titles;
        // Only the start-up menu gets an answer here. The region and language are already stored,
        // and the title count of 1 below proves that neither question comes up again.
        AppRun second ([&titles] (juce::Component& content, const juce::String& title) -> std::optional<int>
        {
            titles.add (title);

            if (auto* startup = dynamic_cast<XConsoleStartUpDialog*> (&content))
            {
                startup->buttonClicked (&startup->choiceButtons[3]);
                return 4;
            }

            return std::nullopt;
        });

        ASSERT_TRUE (second.started());
        EXPECT_EQ (titles.size(), 1) << titles.joinIntoString ("|");

        auto* console = second.window->console;
        EXPECT_EQ (console->currentView, 1);
        EXPECT_TRUE (console->danteViewPanel->isVisible());
        EXPECT_FALSE (console->networkViewPanel->isVisible());
        // Nothing in this block chooses a language, so the 2 can only come from what the first run
        // chose and stored.
        EXPECT_EQ (XSystemSetting::C_Singleton.language, 2);

        writeSnapshot (*second.window, "KavrelDesigner_second_run.png");
        EXPECT_TRUE (second.exit());
    }

    EXPECT_TRUE (dataFolder().getChildFile ("Settings.xml").existsAsFile());
    XTextTables::XsetCurrentLanguage (0);
}

// Refusing offline mode must stop the start at its first step: a second box appears, the label
// stays and no view is built. The application must still be able to exit from that state.
TEST (XApplicationWalk, DecliningOfflineModeKeepsTheStartupLabel)
{
    AppRun run ([] (juce::Component& content, const juce::String&) -> std::optional<int>
    {
        if (auto* region = dynamic_cast<XConsoleSetupDialog*> (&content))
            return region->choices.getSelectedId() - 1;

        return std::nullopt;
    });

    // Answers are matched to boxes by position: no to the offline offer, yes to the box that
    // follows it. They must be set before the loop runs, or the offer would be taken as accepted.
    run.presenter.boxAnswers = { false, true };
    auto* console = run.window->console;

    // Waiting for the second box means that the refusal has been handled by the time the state
    // below is checked.
    ASSERT_TRUE (XrunMessageLoopUntil ([&] { return run.presenter.boxes.size() >= 2; }));
    EXPECT_EQ (run.presenter.boxes[1].message, XLiteral::XgetText (24));
    EXPECT_NE (console->startupLabel, nullptr);
    EXPECT_EQ (console->networkViewPanel, nullptr);
    EXPECT_EQ (console->startupStep, 0);
    EXPECT_TRUE (run.exit());
    XTextTables::XsetCurrentLanguage (0);
}

namespace
{
    /** The boxes whose message starts with the Dante warning's lead-in. */
    int xapplicationWalkDanteWarnings (const XScriptedPresenter& presenter)
    {
        int count = 0;

        // Both the kind and the lead-in must match, so the fatal error's question is not counted.
        // Comparing only the start of the message lets the reason after it vary.
        for (auto& box : presenter.boxes)
            if (box.kind == XMessageBoxRequest::XWARNING && box.message.startsWith (XLiteral::XgetText (114)))
                ++count;

        return count;
    }
}

TEST (XApplicationWalk, OnlineStartReportsAMissingConmonServiceOnceAndGoesOn)
{
    dataFolder().createDirectory();

    AppRun run ([] (juce::Component& content, const juce::String&) -> std::optional<int>
    {
        if (dynamic_cast<XConsoleStartUpDialog*> (&content) != nullptr)
            return 3;

        return std::nullopt;
    });

    run.test.interfaces.addresses = { juce::IPAddress ("127.0.0.1"), juce::IPAddress ("192.168.1.10") };
    ASSERT_TRUE (run.started());

    auto* console = run.window->console;
    EXPECT_FALSE (XSystemSetting::C_Singleton.offlineMode);
    EXPECT_TRUE (console->networkViewPanel->XgetDisplay()->headerLabel.getText().endsWith ("  [192.168.1.10]"));

    // Without the local conmon service Dante browsing and routing go on: the
    // console hears of it once, as a warning, and asks nothing.
    EXPECT_TRUE (XrunMessageLoopUntil ([&] { return xapplicationWalkDanteWarnings (run.presenter) > 0; }));
    // The condition is never met, so the loop runs until the helper's time is up. That gives a
    // second warning the chance to appear before the count is checked; the result is ignored
    // because it says nothing.
    XrunMessageLoopUntil ([] { return false; });
    EXPECT_EQ (xapplicationWalkDanteWarnings (run.presenter), 1);

    // The box says what the refusal means, in words; the kit's own
    // ("connection refused: (0x0017=CONNREFUSED)") are the log's.
    for (auto& box : run.presenter.boxes)
        if (box.message.startsWith (XLiteral::XgetText (114)))
            EXPECT_EQ (box.message, XLiteral::XgetText (114) + XLiteral::XgetText (502));

    for (auto& box : run.presenter.boxes)
        EXPECT_NE (box.kind, XMessageBoxRequest::XQUESTION) << box.message;

    // Must come before exit(), which raises quit requests of its own.
    EXPECT_EQ (run.test.quitRequests, 0);
    EXPECT_TRUE (console->networkViewPanel->isVisible());
    EXPECT_TRUE (run.exit());
}

// Here the quit comes from the answer to a box rather than from the exit command, so the test
// never calls exit() and waits for stopped instead.
TEST (XApplicationWalk, ExitInTheFatalDanteBoxLeavesTheApplication)
{
    dataFolder().createDirectory();

    AppRun run ([] (juce::Component& content, const juce::String&) -> std::optional<int>
    {
        if (dynamic_cast<XConsoleStartUpDialog*> (&content) != nullptr)
            return 3;

        return std::nullopt;
    });

    run.test.interfaces.addresses = { juce::IPAddress ("192.168.1.10") };
    ASSERT_TRUE (run.started());
    // The ordinary warning has to be out of the way first; if it arrived later it would upset the
    // box count taken below and receive the answer meant for the fatal question.
    ASSERT_TRUE (XrunMessageLoopUntil ([&] { return xapplicationWalkDanteWarnings (run.presenter) > 0; }));

    // A Dante environment that cannot be made at all asks one question,
    // with buttons that say what they do; "Exit" ends the application.
    const auto boxesBefore = run.presenter.boxes.size();
    // Answers go by position, so the boxes already shown are padded with true to line false up
    // with the next one. After one earlier box the list is { true, false }, and the box at index 1
    // gets false, which stands for the second button, "Exit".
    run.presenter.boxAnswers.assign (boxesBefore, true);
    run.presenter.boxAnswers.push_back (false);
    XDanteBase::XgetInstance()->XnotifySystemError (KAVREL_DANTE_ERROR_FATAL, XDanteBase::C_environmentErrorText);

    EXPECT_TRUE (XrunMessageLoopUntil ([&] { return run.stopped; }));
    ASSERT_EQ (run.presenter.boxes.size(), boxesBefore + 1);
    const auto& box = run.presenter.boxes.back();
    EXPECT_EQ (box.kind, XMessageBoxRequest::XQUESTION);
    // The reason is framed by the application's own texts 112 and 113, so a question inside the
    // reason itself would ask the user twice.
    EXPECT_EQ (box.message, XLiteral::XgetText (112) + "Error setting up Dante Environment!" + XLiteral::XgetText (113));
    EXPECT_EQ (box.firstButton, XLabelText::XgetText (XLABEL_CONTINUE));
    EXPECT_EQ (box.secondButton, XLabelText::XgetText (XLABEL_EXIT));
}

TEST (XApplicationWalk, TheReasonOfADanteFailureLosesItsOwnQuestion)
{
    // A closing question is cut together with the space before it, but only when a sentence comes
    // before it. "Timed out. Retry?" becomes "Timed out.", while "Exit?" stays whole because
    // cutting it would leave nothing to show. A text without a question, or an empty one, passes
    // unchanged.
    const struct { const char* report; const char* shown; } cases[] = {
        { "Error setting up Dante Environment! Do you want to exit application?", "Error setting up Dante Environment!" },
        { "Connection refused.", "Connection refused." },
        { "Timed out. Retry?", "Timed out." },
        { "Exit?", "Exit?" },
        { "", "" },
    };

    for (auto& c : cases)
        EXPECT_EQ (Console::XdanteFailureReason (c.report), juce::String (c.shown)) << c.report;
}

TEST (XApplicationWalk, TheStartupMenuSetsTheStartModeAndExitQuits)
{
    dataFolder().createDirectory();
    XTextTables::XsetCurrentLanguage (0);

    // (button pressed or -1 for a title-bar close, the view the start ends in)
    struct Case { int row; int view; };
    // Only row 3 ends in view 1. Rows 1 and 2 and a closed dialog all end in view 0, so closing
    // the menu still lets the start go on.
    const Case cases[] = { { 3, 1 }, { 2, 0 }, { 1, 0 }, { -1, 0 } };

    for (auto& c : cases)
    {
        // Stored before every run so that the menu appears, whatever an earlier run or test left
        // in the settings.
        XSystemSetting::XgetSettings().displayStartup = true;
        XSystemSetting::XgetSettings().XsaveSystemXML();

        AppRun run ([&c] (juce::Component& content, const juce::String&) -> std::optional<int>
        {
            if (auto* startup = dynamic_cast<XConsoleStartUpDialog*> (&content))
            {
                // A negative row has no button to press, so it must return before choiceButtons is
                // indexed.
                if (c.row < 0)
                    return XModalDialog::C_dismissedResult;

                // JUCE delivers a triggered click through the message loop, so it arrives after
                // this callback has returned, unlike the direct buttonClicked call in the first
                // test.
                startup->choiceButtons[c.row].triggerClick();
                return c.row + 1;
            }

            return std::nullopt;
        });

        ASSERT_TRUE (run.started()) << c.row;
        EXPECT_EQ (run.window->console->currentView, c.view) << c.row;
        EXPECT_EQ (run.test.quitRequests, 0) << c.row;
        // No case ticks the box, so choosing a row or closing the dialog must leave the menu
        // switched on.
        EXPECT_TRUE (XSystemSetting::C_Singleton.displayStartup) << c.row;
        EXPECT_TRUE (run.exit());
    }

    // Exit, with the tick box ticked: the setting is stored, the application
    // asked to quit, and the second step never runs.
    {
        AppRun run ([] (juce::Component& content, const juce::String&) -> std::optional<int>
        {
            if (auto* startup = dynamic_cast<XConsoleStartUpDialog*> (&content))
            {
                startup->doNotShowBox.setToggleState (true, juce::dontSendNotification);
                startup->exitButton.triggerClick();
                return XConsoleStartUpDialog::C_exitResult;
            }

            return std::nullopt;
        });

        // Waits for the request rather than for stopped, because the point is that Exit asks to
        // quit. The missing network panel then shows that the start went no further.
        ASSERT_TRUE (XrunMessageLoopUntil ([&run] { return run.test.quitRequests > 0; }));
        EXPECT_EQ (run.window->console->networkViewPanel, nullptr);
        EXPECT_FALSE (XSystemSetting::C_Singleton.displayStartup);
        ASSERT_NE (savedSettings(), nullptr);
        // A missing attribute reads as an empty string, so this check accepts either an absent
        // entry or one with another value.
        EXPECT_NE (savedSettings()->getStringAttribute ("DISPLAY_STARTUP"), "TRUE");
    }

    // The run above switched the menu off both in memory and on disk. Both are put back, after
    // that run has been destroyed, so that later tests see the menu again.
    XSystemSetting::XgetSettings().displayStartup = true;
    XSystemSetting::XgetSettings().XsaveSystemXML();
}

TEST (XApplicationWalk, AProjectNamedAtStartSkipsTheMenu)
{
    dataFolder().createDirectory();
    // The menu is switched on explicitly, so that its absence can only be due to the project path
    // and not to the setting.
    XSystemSetting::XgetSettings().displayStartup = true;
    XSystemSetting::XgetSettings().XsaveSystemXML();

    juce::StringArray titles;
    AppRun run ([&titles] (juce::Component&, const juce::String& title) -> std::optional<int>
    {
        // Records every dialog, whatever its type, so that the empty list below rules out all of
        // them and not just the menu.
        titles.add (title);
        return std::nullopt;
    }, dataFolder().getChildFile ("missing.kavrel").getFullPathName());

    ASSERT_TRUE (run.started());
    EXPECT_TRUE (titles.isEmpty()) << titles.joinIntoString ("|");

    // The project does not open, so the network view shows.
    EXPECT_EQ (run.window->console->project, nullptr);
    EXPECT_EQ (run.window->console->currentView, 0);
    EXPECT_TRUE (run.exit());
}

TEST (XApplicationWalk, ThePreferencesAndProjectCommandsOpenTheirDialogs)
{
    dataFolder().createDirectory();
    // With the menu switched off the start shows no dialog that needs an answer, so the callback
    // can decline everything.
    XSystemSetting::XgetSettings().displayStartup = false;
    XSystemSetting::XgetSettings().XsaveSystemXML();

    AppRun run ([] (juce::Component&, const juce::String&) -> std::optional<int> { return std::nullopt; });
    ASSERT_TRUE (run.started());
    auto* console = run.window->console;

    // getCommandInfo fills in the flags, and the mask picks out the disabled bit: zero means the
    // command is available.
    juce::ApplicationCommandInfo info (0x2040);
    console->getCommandInfo (0x2040, info);
    EXPECT_EQ (info.flags & juce::ApplicationCommandInfo::isDisabled, 0);
    console->perform (juce::ApplicationCommandTarget::InvocationInfo (0x2040));
    // Calling back() on an empty vector is undefined, so the test has to stop here if no dialog
    // was opened.
    ASSERT_FALSE (run.presenter.dialogs.empty());
    EXPECT_EQ (run.presenter.dialogs.back().title, XLabelText::XgetText ((XLabelTextID) 236));
    auto* preferences = dynamic_cast<XConsolePreferenceDialog*> (run.presenter.dialogs.back().content);
    ASSERT_NE (preferences, nullptr);
    EXPECT_EQ (preferences->getNumTabs(), 3);

    // Without a project the project's dialogs stay shut.
    for (int id : { 0x2050, 0x2051 })
    {
        juce::ApplicationCommandInfo projectInfo (id);
        console->getCommandInfo (id, projectInfo);
        EXPECT_NE (projectInfo.flags & juce::ApplicationCommandInfo::isDisabled, 0) << id;
    }

    // An empty container is enough, since the two commands depend on a project being present and
    // not on its contents.
    console->project = std::make_unique<XProjectContainer>();

    // Each pair is a command and the text id of the title its dialog must carry, so 0x2050 has to
    // open the dialog titled with text 105.
    for (auto [id, title] : { std::pair<int, int> { 0x2050, 105 }, { 0x2051, 440 } })
    {
        juce::ApplicationCommandInfo projectInfo (id);
        console->getCommandInfo (id, projectInfo);
        EXPECT_EQ (projectInfo.flags & juce::ApplicationCommandInfo::isDisabled, 0) << id;
        console->perform (juce::ApplicationCommandTarget::InvocationInfo (id));
        EXPECT_EQ (run.presenter.dialogs.back().title, XLabelText::XgetText ((XLabelTextID) title)) << id;
    }

    // The project is dropped before exit() so that the exit check finds the console as it was at
    // the start, with no project open.
    console->project.reset();
    EXPECT_TRUE (run.exit());
    XSystemSetting::XgetSettings().displayStartup = true;
    XSystemSetting::XgetSettings().XsaveSystemXML();
}
