/*
 * Checks which panels and buttons the console shows in each view, how its Lua driver dialogs
 * behave, and in which order its destructor works. The view tests give the console its panels and
 * buttons themselves, call the switch methods and read the result as one short string. The
 * shutdown test records step names through a hook while the console is destroyed and compares the
 * whole sequence, once online and once offline.
 */
#include "../XAppTestSupport.h"

#include <base/settings/XSystemSetting.h>
#include <dante/XDanteBase.h>
#include <gui/text/XTextTables.h>
#include <app/lua/XConsoleLuaDriverBuilderDialog.h>
#include <gui/panels/XDanteConnectionViewPanel.h>
#include <gui/panels/XNetworkViewPanel.h>
#include <gui/panels/XTopLevelSidePanel.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

namespace
{
    struct ViewFixture : public ::testing::Test
    {
        ViewFixture()
        {
            XTextTables::XsetCurrentLanguage (0);
            console.networkViewPanel = std::make_unique<XNetworkViewPanel>();
            console.danteViewPanel = std::make_unique<XDanteConnectionViewPanel>();
            console.networkViewButton = std::make_unique<juce::TextButton> ("Network View");
            console.danteViewButton = std::make_unique<juce::TextButton> ("Dante View");
            console.projectViewButton = std::make_unique<juce::TextButton> ("Project View");
            console.projectInfoLabel = std::make_unique<juce::Label>();
            // Both pointers lead to members of the fixture and not to objects made for the
            // console, which is why the destructor below sets them to null again.
            console.componentSelectionPanel = &library;
            console.propertyPanel = &properties;
            // Answers each question asked through this hook with 2, so no test waits for a person.
            test.environment.askYesNoCancel = [] (const juce::String&, const juce::String&) { return 2; };
        }

        ~ViewFixture() override
        {
            // The panels outlive the console here: the palette lets go of the
            // presets of a project the console is about to delete.
            library.XsetProjectPreset (nullptr);
            console.componentSelectionPanel = nullptr;
            console.propertyPanel = nullptr;
            XModalDialog::C_callbackListener.remove (&console);
        }

        // One letter per element in the order of the view table: N(etwork
        // panel), D(ante panel), P(roject panel), L(ua editor), C(omponent
        // library), O(bject properties), then the buttons and the label,
        // "s" selected, "n" normal, "-" hidden.
        juce::String describe()
        {
            // The first six characters are 1 for visible, 0 for hidden and x for a panel that does
            // not exist. A visible button in neither colour scheme gives a question mark, and the
            // label gives L or a dash. So "10xx00 sn--" means that only the network panel is
            // shown, project and Lua panels do not exist, the network button is selected, the
            // Dante button is normal, and project button and label are hidden.
            juce::String text;

            // isVisible reads the component's own flag, so no window has to be on the screen.
            // luaDriverEditor itself is dereferenced without a check and must exist.
            for (auto* c : std::initializer_list<juce::Component*> { console.networkViewPanel.get(), console.danteViewPanel.get(),
                                                                    console.projectEditorPanel.get(), console.luaDriverEditor->luaDriverEditorPanel.get(),
                                                                    &library, &properties })
                text << (c == nullptr ? "x" : (c->isVisible() ? "1" : "0"));

            text << " ";

            for (auto* b : { console.networkViewButton.get(), console.danteViewButton.get(), console.projectViewButton.get() })
            {
                const bool selected = b->findColour (juce::TextButton::buttonColourId) == juce::Colours::grey
                                   && b->findColour (juce::TextButton::buttonOnColourId) == juce::Colours::grey
                                   && b->findColour (juce::TextButton::textColourOnId) == juce::Colours::black
                                   && b->findColour (juce::TextButton::textColourOffId) == juce::Colours::black;
                const bool normal = b->findColour (juce::TextButton::buttonColourId) == juce::Colours::lightgrey
                                 && b->findColour (juce::TextButton::textColourOffId) == juce::Colours::darkgrey;
                text << (! b->isVisible() ? "-" : selected ? "s" : normal ? "n" : "?");
            }

            return text << (console.projectInfoLabel->isVisible() ? "L" : "-");
        }

        XScopedSettings settings;
        XScriptedPresenter presenter;
        XTestEnvironment test;
        XComponentSelectionPanel library;
        XObjectPropertyPanel properties;
        // Declared last and so destroyed first, while the environment and the two panels it was
        // given still exist.
        Console console { test.environment };
    };
}

TEST_F (ViewFixture, NetworkViewButtonsStartWithOnlyCreateDisabled)
{
    // Create waits for a selected tile; the others work on the whole view.
    auto& panel = *console.networkViewPanel;
    EXPECT_FALSE (panel.createButton.isEnabled());
    EXPECT_TRUE (panel.removeOfflineButton.isEnabled());
    EXPECT_TRUE (panel.syncClockButton.isEnabled());
    EXPECT_TRUE (panel.searchRemoteButton.isEnabled());
    EXPECT_TRUE (panel.refreshButton.isEnabled());
}

TEST_F (ViewFixture, EachSwitchFollowsTheViewTable)
{
    struct Case { bool withProject; int view; const char* expected; };
    // The rows run in turn on one console, so each starts from the state its predecessor left.
    // Rows without a project must come first, since a project once made stays for the rest.
    const Case cases[] = {
        { false, 0, "10xx00 sn--" },
        { false, 1, "01xx00 ns--" },
        { false, 2, "00xx11 nn--" },
        { true,  0, "100x00 snnL" },
        { true,  1, "010x00 nsnL" },
        { true,  2, "001x11 nnsL" },
        { true,  2, "001x11 nnsL" },   // the same view again changes nothing
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.expected);

        if (c.withProject && console.project == nullptr)
            console.xnewProject();

        if (c.view == 0)
            console.xnetworkViewSelected();
        else if (c.view == 1)
            console.xdanteViewSelected();
        else
            console.xprojectViewSelected();

        EXPECT_EQ (console.currentView, c.view);
        EXPECT_EQ (describe(), c.expected);
    }
}

TEST_F (ViewFixture, TheDeviceTreeRebuildWaitsForTheLibraryPanel)
{
    // Without the library panel the pending flag has to survive a switch to either view. The first
    // network switch with the panel back in place clears it.
    console.componentSelectionPanel = nullptr;
    console.deviceTreeRebuildPending = true;
    console.xnetworkViewSelected();
    EXPECT_TRUE (console.deviceTreeRebuildPending);

    console.xdanteViewSelected();
    EXPECT_TRUE (console.deviceTreeRebuildPending);

    console.componentSelectionPanel = &library;
    console.xnetworkViewSelected();
    EXPECT_FALSE (console.deviceTreeRebuildPending);
}

TEST_F (ViewFixture, ClosingTheLuaEditorWithoutADriverWarns)
{
    EXPECT_FALSE (console.xcloseLuaDriverEditor());
    EXPECT_TRUE (presenter.boxShown ("Cannot find Lua Driver to save. Please retry."));
    EXPECT_FALSE (console.xsaveLuaDriver());
}

TEST_F (ViewFixture, TheLuaDriverListStartsFromNoDriverAndLeadsBackToTheNetworkView)
{
    auto* dialog = XConsoleLuaDriverBuilderDialog::XgetInstance();
    // Left-over values the command has to reset: the dialog is a singleton, so what an earlier use
    // stored would otherwise show up in the next. Action 6 is expected to become 3, the id 0 and
    // editable false.
    dialog->reportedAction = 6;
    dialog->driverId = 4500001;
    dialog->editable = true;
    presenter.answerDialog = [] (juce::Component&, const juce::String&) { return std::optional<int> (0); };
    // Starting from the Dante view makes the return to the network view visible. The test runs the
    // message loop until that switch has happened.
    console.xdanteViewSelected();

    EXPECT_TRUE (console.perform (juce::ApplicationCommandTarget::InvocationInfo (0x2110)));

    ASSERT_EQ (presenter.dialogs.size(), 1u);
    EXPECT_EQ (presenter.dialogs[0].title, "Lua Device Driver List");
    EXPECT_EQ (presenter.dialogs[0].content, dialog);
    EXPECT_EQ (dialog->reportedAction, 3);
    EXPECT_EQ (dialog->driverId, 0u);
    EXPECT_FALSE (dialog->editable);
    EXPECT_EQ (dialog->doneButton.getButtonText(), "Done");
    EXPECT_TRUE (XrunMessageLoopUntil ([this] { return console.currentView == Console::XVIEW_NETWORK; }));
    XConsoleLuaDriverBuilderDialog::XdeleteInstance();
}

TEST_F (ViewFixture, TheLuaDriverNoticeAppendsTheNote)
{
    // The text is compared character for character, the padding before "Or" and the closing line
    // breaks included. A note follows directly after those breaks, and a null note leaves the
    // notice as it is.
    const juce::String notice ("Detected new Official Lua Device Drivers.\n\nYou need to resetart the application to apply the newly detected drivers\n"
                               "                                    Or\nYou can continue your existing work and new drivers will be applied in your next run of the application.\n\n\n");
    juce::String note ("Driver A");

    EXPECT_EQ (Console::XdisplayLuaDriverDialog (nullptr), nullptr);
    EXPECT_EQ (Console::XdisplayLuaDriverDialog (&note), nullptr);
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XINFO);
    EXPECT_EQ (presenter.boxes[0].title, "Application Information");
    EXPECT_EQ (presenter.boxes[0].message, notice);
    EXPECT_EQ (presenter.boxes[1].message, notice + "Driver A");
}

//==============================================================================
TEST (ConsoleShutdown, RunsItsStepsInOrderAndSavesTheSettingsOnce)
{
    for (const bool offline : { false, true })
    {
        SCOPED_TRACE (offline);
        XScopedSettings settings;
        XLogCapture log (XLOG_INFO);
        XScriptedPresenter presenter;
        XTestEnvironment test;
        XSystemSetting::C_Singleton.offlineMode = offline;
        // A marker: finding it in the file shows that the shutdown wrote the settings.
        XSystemSetting::C_Singleton.dspTreeState = "kept";

        juce::StringArray steps;
        auto console = std::make_unique<Console> (test.environment);
        // The destructor still calls this recorder, so steps is declared before the console and
        // outlives it.
        console->shutdownRecorder = [&steps] (const char* step) { steps.add (step); };
        console->xnewProject();
        // Requested in the offline run as well, so that a missing dante step there is due to the
        // mode and not to a missing instance.
        XDanteBase::XgetInstance();
        const auto saved = XSystemSetting::C_Singleton.XgetDataFile ("Settings.xml");
        console.reset();

        juce::StringArray expected { "stop downloads", "lua drivers", "dante", "network view panel", "side panels", "proxy managers",
                                     "network timer", "dialogs", "save settings", "libraries", "drag filter", "exit log" };

        if (offline)
            expected.removeString ("dante");

        // Comparing the joined texts catches a step that is missing, repeated or out of place, and
        // a failure prints the whole sequence.
        EXPECT_EQ (steps.joinIntoString (";"), expected.joinIntoString (";"));
        EXPECT_TRUE (log.contains ("Console->~Console: Exiting Console Application"));
        EXPECT_EQ (log.contains ("XDanteBase->XstopDanteProcessing: Stopping Dante Network Protocol ..."), ! offline);

        EXPECT_TRUE (saved.existsAsFile());
        EXPECT_TRUE (XreadFileText (saved).contains ("kept"));
        // Offline mode and the Dante instance are static state that would otherwise reach the next
        // pass and later tests.
        XSystemSetting::C_Singleton.offlineMode = false;
        XDanteBase::XdeleteInstance();
    }
}
