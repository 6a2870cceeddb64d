// The first run and the project password in real windows under the test's own
// X server, answered through the server with xdotool as a user would answer
// them: the region and language questions, the start-up menu, and a password
// typed into the masked prompt. Pictures are written beside the test program.

#include "XAppTestSupport.h"
#include <app/console/XConsoleCommandTable.h>
#include <app/downloads/XConsoleNewSWDetectedDialog.h>

#include <XLoopbackHTTPServer.h>
#include <XScreenCapture.h>

#include <app/shell/ConsoleWindow.h>
#include <base/identities/XDeviceFirmwareInfo.h>
#include <base/settings/XDSPDesignInfo.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <gui/dialogs/project/XConsoleDesignTemplateSelectionDialog.h>
#include <gui/dialogs/updates/XConsoleDeviceFirmwareManagerDialog.h>
#include <gui/dialogs/presets/XConsoleNewPresetDialog.h>
#include <gui/dialogs/presets/XConsolePresetManagerDialog.h>
#include <gui/dialogs/common/XConsolePreferenceDialog.h>
#include <gui/dialogs/project/XConsoleProjectPasswordDialog.h>
#include <gui/dialogs/devices/XConsoleSetupDialog.h>
#include <gui/dialogs/project/XConsoleStartUpDialog.h>
#include <gui/modal/XModalDialog.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>

#include <gtest/gtest.h>

namespace
{
    bool setupScreenClick (const juce::Component& target)
    {
        return XScreenCapture::XclickAt (target.getScreenBounds().getCentre());
    }

    void setupScreenRunFor (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        while (juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    /** True when component is on screen in a window that has the keyboard. */
    bool setupScreenReady (const juce::Component& component)
    {
        auto* peer = component.isShowing() ? component.getPeer() : nullptr;
        return peer != nullptr && peer->isFocused();
    }

    /** How many pixels of area are not the area's most common colour: what
        is drawn on a plain box. */
    int setupScreenInk (const juce::Image& image, juce::Rectangle<int> area)
    {
        area = area.getIntersection (image.getBounds());
        std::map<juce::uint32, int> counts;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                ++counts[image.getPixelAt (x, y).getARGB()];

        int most = 0;

        for (auto& entry : counts)
            most = juce::jmax (most, entry.second);

        return area.getWidth() * area.getHeight() - most;
    }

    bool setupScreenSameArea (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return ! area.isEmpty();
    }

    /** Every file under folder whose bytes hold text. */
    juce::StringArray setupScreenFilesHolding (const juce::File& folder, const juce::String& text)
    {
        juce::StringArray found;

        for (auto& file : folder.findChildFiles (juce::File::findFiles, true))
        {
            juce::MemoryBlock bytes;

            if (file.loadFileAsData (bytes) && bytes.toString().contains (text))
                found.add (file.getFullPathName());
        }

        return found;
    }

    struct SetupDialogsOnScreen : public ::testing::Test
    {
        static void SetUpTestSuite()
        {
            atoms = std::make_unique<XScreenCapture::XWindowManagerAtoms>();
        }

        static void TearDownTestSuite()
        {
            atoms.reset();
        }

        SetupDialogsOnScreen()
        {
            XScreenCapture::XparkPointer();
            dataFolder().deleteRecursively();
            XTextTables::XsetCurrentLanguage (0);

            // A network to start on; nothing is sent: the tests' environment
            // opens no device service.
            test.interfaces.addresses = { juce::IPAddress ("192.168.1.10") };
        }

        ~SetupDialogsOnScreen() override
        {
            // A dialog a test leaves open stays modal and would take the next
            // tests' clicks and keys: it is closed as its close button would.
            auto& modal = *juce::ModalComponentManager::getInstance();

            for (int i = modal.getNumModalComponents(); --i >= 0;)
                if (auto* left = dynamic_cast<juce::DocumentWindow*> (modal.getModalComponent (i)))
                    left->closeButtonPressed();

            juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
            window.reset();
            XreleaseConsoleSingletons();
            XModalDialog::XsetPresenter (nullptr);

            // The next test starts in English again.
            XSystemSetting::XgetSettings().language = 0;
            XTextTables::XsetCurrentLanguage (0);
        }

        static juce::File dataFolder()
        {
            return XSystemSetting::XgetApplicationSupportFolder().getChildFile ("Pelmor (China)");
        }

        bool started()
        {
            return XrunUntilInNetworkView (*window);
        }

        /** Starts the application with the first run and the start's own
            boxes (no Dante service on the test machine) answered without
            windows; the dialogs are on screen from then on. */
        bool startWithoutWindows()
        {
            {
                XScriptedPresenter presenter;
                presenter.answerDialog = [] (juce::Component& content, const juce::String&) -> std::optional<int>
                {
                    if (auto* setup = dynamic_cast<XConsoleSetupDialog*> (&content))
                        return setup->choices.getSelectedId() - 1;

                    if (dynamic_cast<XConsoleStartUpDialog*> (&content) != nullptr)
                        return 3;

                    return std::nullopt;
                };

                window = XcreateConsoleApplication (test.environment);

                if (! started())
                    return false;

                setupScreenRunFor (1000);
            }

            XModalDialog::XsetPresenter (nullptr);
            window->setBounds (0, 0, 900, 650);
            return true;
        }

        /** Waits until dialog shows in a window holding the keyboard, then
            leaves the window time to draw. */
        static bool shownOnScreen (juce::Component& dialog)
        {
            if (! XrunMessageLoopUntil ([&dialog] { return setupScreenReady (dialog); }))
                return false;

            setupScreenRunFor (400);
            return true;
        }

        static juce::Image capture (const juce::String& name)
        {
            auto shown = XScreenCapture::XcaptureScreen();
            XScreenCapture::XwriteBesideTestProgram (shown, name);
            return shown;
        }

        /** The ink on screen inside the component once it exceeds atLeast, or
            after ten seconds: a loaded server draws a new window late. */
        static int inkShown (const juce::String& name, juce::Component& component, int atLeast)
        {
            int ink = 0;

            for (int attempt = 0; attempt < 100; ++attempt)
            {
                auto shown = XScreenCapture::XcaptureScreen();
                ink = setupScreenInk (shown, component.getScreenBounds());

                if (ink > atLeast || attempt == 99)
                {
                    XScreenCapture::XwriteBesideTestProgram (shown, name);
                    break;
                }

                setupScreenRunFor (100);
            }

            return ink;
        }

        static std::unique_ptr<XScreenCapture::XWindowManagerAtoms> atoms;
        XTestEnvironment test;
        std::unique_ptr<ConsoleWindow> window;
    };

    std::unique_ptr<XScreenCapture::XWindowManagerAtoms> SetupDialogsOnScreen::atoms;

    //==============================================================================
    /**
        Answers the masked text prompts of the password dialog from the
        message loop, which the prompts keep running while they wait: each
        step acts once the step before has reached the screen. The prompt
        holds the message thread, so this cannot be done from the test body.
    */
    class XPasswordPromptScript : private juce::Timer
    {
    public:
        explicit XPasswordPromptScript (juce::String passwordToType, juce::String otherText)
            : password (std::move (passwordToType)), other (std::move (otherText))
        {
            startTimer (100);
        }

        ~XPasswordPromptScript() override    { stopTimer(); }

        /** The prompts answered so far. */
        int answered = 0;
        /** What the editor of each prompt held when it was answered. */
        juce::StringArray entries;
        juce::uint32 maskCharacter = 0;
        /** The editor's area on screen empty, with the password and with the other text. */
        juce::Image empty, withPassword, withOther;
        juce::Rectangle<int> editorArea;
        juce::String failure;

    private:
        enum Step { waitForPrompt, checkPassword, checkOther, retypePassword };

        /** The editor holds its new text, but the screen shows it only once the
            window has painted: shot becomes the screen when two captures a poll
            apart show the editor's area alike (false until then). */
        bool xsettledShot (juce::Image& shot)
        {
            auto now = XScreenCapture::XcaptureScreen();
            const bool settled = pendingShot.isValid() && setupScreenSameArea (pendingShot, now, editorArea);
            pendingShot = settled ? juce::Image() : now;

            if (settled)
                shot = now;

            return settled;
        }

        juce::Image pendingShot;

        static juce::AlertWindow* frontPrompt()
        {
            return dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
        }

        bool typeText (const juce::String& text)
        {
            return XScreenCapture::XrunXdotool ({ "type", "--delay", "30", text });
        }

        bool erase (int characters)
        {
            juce::StringArray arguments ({ "key", "--delay", "30" });

            for (int i = 0; i < characters; ++i)
                arguments.add ("BackSpace");

            return XScreenCapture::XrunXdotool (arguments);
        }

        /** Erases shown, types next and goes on with then. */
        void retype (const juce::String& shown, const juce::String& next, Step then)
        {
            if (! erase (shown.length()) || ! typeText (next))
                failure = "xdotool could not retype";

            step = then;
        }

        void timerCallback() override
        {
            auto* prompt = frontPrompt();
            auto* editor = prompt != nullptr ? prompt->getTextEditor ("UserInput") : nullptr;

            if (editor == nullptr || ! editor->isShowing())
                return;

            // A user clicks into the field before typing, whoever holds the keyboard.
            if (! editor->hasKeyboardFocus (false))
            {
                setupScreenClick (*editor);
                return;
            }

            switch (step)
            {
                case waitForPrompt:
                    if (editor->getText().isNotEmpty() || editor == lastEditor)
                        return;

                    lastEditor = editor;
                    maskCharacter = (juce::uint32) editor->getPasswordCharacter();

                    if (answered == 0)
                    {
                        // A blinking caret would make two pictures of one text differ.
                        editor->setColour (juce::CaretComponent::caretColourId, juce::Colours::transparentBlack);
                        editorArea = editor->getScreenBounds().reduced (3);
                        empty = XScreenCapture::XcaptureScreen();
                        XScreenCapture::XwriteBesideTestProgram (empty, "Password_prompt.png");
                        step = checkPassword;
                    }
                    else
                    {
                        step = retypePassword;
                    }

                    if (! typeText (password))
                        failure = "xdotool could not type";

                    return;

                case checkPassword:
                    if (editor->getText() != password || ! xsettledShot (withPassword))
                        return;

                    XScreenCapture::XwriteBesideTestProgram (withPassword, "Password_typed.png");
                    retype (password, other, checkOther);
                    return;

                case checkOther:
                    if (editor->getText() != other || ! xsettledShot (withOther))
                        return;

                    retype (other, password, retypePassword);
                    return;

                case retypePassword:
                    if (editor->getText() != password)
                        return;

                    entries.add (editor->getText());
                    ++answered;
                    step = waitForPrompt;
                    XScreenCapture::XrunXdotool ({ "key", "Return" });
                    return;
            }
        }

        const juce::String password, other;
        Step step = waitForPrompt;
        juce::TextEditor* lastEditor = nullptr;
    };
}

//==============================================================================
TEST_F (SetupDialogsOnScreen, AFirstRunAsksRegionThenLanguageThenShowsTheStartUpMenu)
{
    window = XcreateConsoleApplication (test.environment);

    // The region question, answered with a click on Ok.
    auto* region = XConsoleRegionSetupDialog::XgetInstance();
    ASSERT_TRUE (shownOnScreen (*region));
    EXPECT_GT (inkShown ("FirstRun_region.png", *region, 200), 200);
    const int chosenRegion = region->choices.getSelectedId() - 1;
    ASSERT_GE (chosenRegion, 0);
    ASSERT_TRUE (setupScreenClick (region->okButton));

    // The language question, answered from the keyboard: the next language
    // (Simplified Chinese), then Return.
    auto* language = XConsoleLanguageSetupDialog::XgetInstance();
    ASSERT_TRUE (shownOnScreen (*language));
    EXPECT_FALSE (region->isShowing());
    EXPECT_EQ (XSystemSetting::XgetSettings().region, chosenRegion);
    EXPECT_GT (inkShown ("FirstRun_language.png", *language, 200), 200);
    EXPECT_EQ (language->choices.getSelectedId(), 1);
    ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "key", "Down" }));
    setupScreenRunFor (300);
    ASSERT_EQ (language->choices.getSelectedId(), 2);
    ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "key", "Return" }));

    // The start-up menu, in the language chosen; its third choice opens the
    // network view.
    auto* startUp = XConsoleStartUpDialog::XgetInstance();
    ASSERT_TRUE (shownOnScreen (*startUp));
    EXPECT_EQ (XSystemSetting::XgetSettings().language, 1);
    EXPECT_EQ (startUp->choiceButtons[2].getButtonText(), XLabelText::XgetText ((XLabelTextID) 517));
    EXPECT_GT (inkShown ("FirstRun_startUp.png", *startUp, 500), 500);
    ASSERT_TRUE (setupScreenClick (startUp->choiceButtons[2]));

    // The boxes of the start itself (no Dante service on the test machine)
    // are not this test's.
    XScriptedPresenter quiet;
    ASSERT_TRUE (started());
    EXPECT_EQ (window->console->currentView, 0);
    EXPECT_FALSE (startUp->isShowing());

    // Both answers were stored for the next start.
    const auto stored = juce::XmlDocument::parse (dataFolder().getChildFile ("Settings.xml"));
    ASSERT_NE (stored, nullptr);
    const auto* system = stored->getChildByName ("SYSTEM_SETTINGS");
    ASSERT_NE (system, nullptr);
    EXPECT_EQ (system->getIntAttribute ("REGION", -1), chosenRegion);
    EXPECT_EQ (system->getIntAttribute ("LANGUAGE", -1), 1);
    setupScreenRunFor (1000);
    capture ("FirstRun_networkView.png");
}

TEST_F (SetupDialogsOnScreen, APasswordTypedIntoTheMaskedPromptIsNeverShownOrLogged)
{
    ASSERT_TRUE (startWithoutWindows());
    auto* console = window->console;
    console->project = std::make_unique<XProjectContainer>();
    console->perform (juce::ApplicationCommandTarget::InvocationInfo (0x2051));

    auto* screen = XConsoleProjectPasswordDialog::C_passwordScreen;
    ASSERT_NE (screen, nullptr);
    ASSERT_TRUE (shownOnScreen (*screen));
    capture ("Password_dialog.png");

    const juce::String password ("Qz7xK"), other ("Wm3pL");
    XPasswordPromptScript script (password, other);
    ASSERT_TRUE (setupScreenClick (screen->changeButton));

    // The new password and its repetition, both typed.
    auto* project = console->project.get();
    ASSERT_TRUE (XrunMessageLoopUntil ([&] { return project->key.isNotEmpty() || script.failure.isNotEmpty(); }));
    EXPECT_TRUE (script.failure.isEmpty()) << script.failure;
    EXPECT_EQ (script.answered, 2);
    EXPECT_EQ (script.entries, juce::StringArray (password, password));
    EXPECT_EQ (project->key, XProjectContainer::XpasswordKey (password));
    EXPECT_TRUE (project->modified);

    // Masked on screen: the prompt shows something for the text, and the
    // same thing for any other text of its length.
    EXPECT_NE (script.maskCharacter, 0u);
    ASSERT_TRUE (script.withPassword.isValid() && script.withOther.isValid());
    EXPECT_GT (setupScreenInk (script.withPassword, script.editorArea), setupScreenInk (script.empty, script.editorArea));
    EXPECT_TRUE (setupScreenSameArea (script.withPassword, script.withOther, script.editorArea));

    // The dialog says so at once; the confirmation box goes with Return.
    setupScreenRunFor (500);
    capture ("Password_set.png");
    EXPECT_EQ (screen->changeButton.getButtonText(), XLabelText::XgetText ((XLabelTextID) 223));
    XScreenCapture::XrunXdotool ({ "key", "Return" });
    setupScreenRunFor (300);

    // Nothing the application wrote holds the text.
    EXPECT_EQ (setupScreenFilesHolding (dataFolder(), password), juce::StringArray());
    console->project.reset();
}

TEST_F (SetupDialogsOnScreen, ThePreferencesCommandOpensItsThreeTabs)
{
    ASSERT_TRUE (startWithoutWindows());
    auto* console = window->console;

    juce::ApplicationCommandInfo info (0x2040);
    console->getCommandInfo (0x2040, info);
    EXPECT_EQ (info.flags & juce::ApplicationCommandInfo::isDisabled, 0);
    console->perform (juce::ApplicationCommandTarget::InvocationInfo (0x2040));

    auto* preferences = XConsolePreferenceDialog::XgetInstance();
    ASSERT_TRUE (shownOnScreen (*preferences));
    ASSERT_EQ (preferences->getNumTabs(), 3);

    // Each tab, clicked, shows its own screen.
    for (int tab : { 1, 2, 0 })
    {
        SCOPED_TRACE (tab);
        ASSERT_TRUE (setupScreenClick (*preferences->getTabbedButtonBar().getTabButton (tab)));
        setupScreenRunFor (400);
        EXPECT_EQ (preferences->getCurrentTabIndex(), tab);
        EXPECT_TRUE (preferences->getCurrentContentComponent()->isShowing());
        EXPECT_GT (inkShown ("Preferences_tab" + juce::String (tab) + ".png", *preferences->getCurrentContentComponent(), 500),
                   500);
    }

    ASSERT_TRUE (setupScreenClick (preferences->doneButton));
    ASSERT_TRUE (XrunMessageLoopUntil ([preferences] { return ! preferences->isShowing(); }));
}

//==============================================================================
namespace
{
    using XSetupCommands = XConsoleCommandTable;

    bool setupScreenEnabled (Console& console, juce::CommandID command)
    {
        juce::ApplicationCommandInfo info (command);
        console.getCommandInfo (command, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    }

    /** A processor whose model has templates in the list the test writes. */
    struct XSetupScreenTemplateDevice : public XPelmorDSPDevice
    {
        XSetupScreenTemplateDevice() : XPelmorDSPDevice (nullptr)   { compName = "Hall Processor"; }
        juce::String XgetDevicePhysicalModelName() override         { return "PX-8"; }
    };
}

TEST_F (SetupDialogsOnScreen, ThePresetManagerRenamesWhatIsTypedAndOffersTheFirstFreeNumber)
{
    ASSERT_TRUE (startWithoutWindows());
    auto* console = window->console;
    console->project = std::make_unique<XProjectContainer>();
    auto* project = console->project.get();
    auto& presets = *project->presetContainer;

    // Presets 1, 2 and 4 as the user counts them.
    ASSERT_TRUE (presets.XaddProjectPresetData (0, "Morning", false));
    ASSERT_TRUE (presets.XaddProjectPresetData (1, "Evening", false));
    ASSERT_TRUE (presets.XaddProjectPresetData (3, "Night", false));
    project->modified = false;

    ASSERT_TRUE (setupScreenEnabled (*console, XSetupCommands::XCMD_PROJECT_PRESETS));
    console->perform (juce::ApplicationCommandTarget::InvocationInfo (XSetupCommands::XCMD_PROJECT_PRESETS));

    auto* manager = XConsolePresetManagerDialog::XgetInstance();
    auto* screen = XConsolePresetManagerDialog::C_managerScreen;
    ASSERT_TRUE (shownOnScreen (*manager));
    EXPECT_GT (inkShown ("Presets_manager.png", *manager, 2000), 2000);

    // The second preset renamed by typing, as a user would: into the field,
    // everything selected, the new name, Return.
    auto& evening = screen->rows[1]->name;
    ASSERT_EQ (evening.getText(), "Evening");
    ASSERT_TRUE (setupScreenClick (evening));
    ASSERT_TRUE (XrunMessageLoopUntil ([&evening] { return evening.hasKeyboardFocus (false); }));
    ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "key", "ctrl+a" }));
    ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "type", "--delay", "30", "Dusk" }));
    ASSERT_TRUE (XrunMessageLoopUntil ([&evening] { return evening.getText() == "Dusk"; }));
    ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "key", "Return" }));
    ASSERT_TRUE (XrunMessageLoopUntil ([&presets] { return presets.XgetPresetName (1) == "Dusk"; }));
    EXPECT_TRUE (project->modified);
    EXPECT_EQ (presets.XgetPresetName (0), "Morning");
    setupScreenRunFor (300);
    capture ("Presets_renamed.png");

    // "Copy to" of the first preset opens the new-preset dialog on the first
    // free number; Escape closes it and copies nothing.
    ASSERT_TRUE (setupScreenClick (screen->rows[0]->copy));
    auto* newPreset = XConsoleNewPresetDialog::XgetInstance();
    ASSERT_TRUE (shownOnScreen (*newPreset));
    EXPECT_EQ (newPreset->numberChoice.getText(), "3");
    EXPECT_EQ (newPreset->nameEditor.getText(), "Preset 3");
    EXPECT_GT (inkShown ("Presets_newPreset.png", *newPreset, 500), 500);
    ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "key", "Escape" }));
    ASSERT_TRUE (XrunMessageLoopUntil ([newPreset] { return ! newPreset->isShowing(); }));
    EXPECT_EQ (presets.XgetProjectPreset (2), nullptr);

    ASSERT_TRUE (shownOnScreen (*manager));
    ASSERT_TRUE (setupScreenClick (manager->doneButton));
    ASSERT_TRUE (XrunMessageLoopUntil ([manager] { return ! manager->isShowing(); }));
    console->project.reset();
}

TEST_F (SetupDialogsOnScreen, TheTemplateDialogListsTheBlankDesignThenWhatIsNotYetDownloaded)
{
    ASSERT_TRUE (startWithoutWindows());
    XSystemSetting::XgetSettings().XgetDataFile (XDSPDesignInfo::C_fileName).replaceWithText (
        "<DESIGN_LIST DESIGN_TEMPLATE_VERSION=\"3\">"
        "<DESIGN NAME=\"Lecture Hall\" DESC=\"Two wireless microphones and a lectern\" DESIGN_CACHE_LOCATION=\"lecture.xml\""
        " IMAGE_CACHE_LOCATION=\"lecture.png\" DESIGN_DOWNLOAD_URL=\"http://127.0.0.1:1/lecture.zip\" SUPPORTED_MODEL=\"(PX-8)\"/>"
        "<DESIGN NAME=\"Ballroom\" DESC=\"Four zones with a combining wall\" DESIGN_CACHE_LOCATION=\"ballroom.xml\""
        " IMAGE_CACHE_LOCATION=\"ballroom.png\" DESIGN_DOWNLOAD_URL=\"http://127.0.0.1:1/ballroom.zip\" SUPPORTED_MODEL=\"(PX-8)\"/>"
        "</DESIGN_LIST>");
    XDSPDesignInfo::XloadDesignListFromFile();

    XSetupScreenTemplateDevice device;
    auto* dialog = XConsoleDesignTemplateSelectionDialog::XgetInstance();
    auto* screen = XConsoleDesignTemplateSelectionDialog::C_designScreen;
    dialog->XloadDialogData (&device);
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetText ((XLabelTextID) 854), true, false, 0);
    ASSERT_TRUE (shownOnScreen (*dialog));
    EXPECT_GT (inkShown ("Templates_dialog.png", *dialog, 2000), 2000);

    ASSERT_NE (screen->blankItem, nullptr);
    EXPECT_EQ (screen->blankItem->name, "Blank Design");
    ASSERT_EQ (screen->items.size(), 2);
    EXPECT_EQ (screen->items[0]->name, "Lecture Hall" + XConsoleDesignTemplateSelectionScreen::C_notDownloadedSuffix);
    EXPECT_EQ (screen->items[1]->name, "Ballroom" + XConsoleDesignTemplateSelectionScreen::C_notDownloadedSuffix);

    // OK with the blank design imports nothing and closes.
    ASSERT_TRUE (setupScreenClick (dialog->okButton));
    ASSERT_TRUE (XrunMessageLoopUntil ([dialog] { return ! dialog->isShowing(); }));
    XConsoleDesignTemplateSelectionDialog::XdeleteInstance();
    XSystemSetting::XgetSettings().designInfo.XcleanupList();
}

TEST_F (SetupDialogsOnScreen, TheFirmwareManagerShowsADownloadInProgressAndItsEnd)
{
    ASSERT_TRUE (startWithoutWindows());
    XLoopbackHTTPServer server;
    server.answer ("/fw/main_1.xfw", 200, "firmware image", XLoopbackHTTPServer::XMode::stall);

    const auto edition = XOem::XgetEditionCode();
    XSystemSetting::XgetSettings().XgetDataFile (XDeviceFirmwareInfo::C_fileName).replaceWithText (
        "<FIRMWARE_LIST FIRMWARE_FILE_VERSION=\"7\">"
        "<FIRMWARE NAME=\"Main Processor\" OEM=\"" + edition + "\" BOOT_ID=\"0x0102\">"
        "<VERSION FW_VERSION=\"2.0.1\" FW_FILE=\"main_1.xfw\" FW_URL=\"" + server.base() + "/fw/main_1.xfw\" FW_DESC_NAME=\"main_1.xfw\"/>"
        "</FIRMWARE>"
        "<VERSION_DESC DESC_NAME=\"main_1.xfw\"><DESC TEXT=\"Faster start\"/></VERSION_DESC>"
        "</FIRMWARE_LIST>");
    XDeviceFirmwareInfo::XloadFirmwareListFromFile();

    auto* console = window->console;
    ASSERT_TRUE (setupScreenEnabled (*console, XSetupCommands::XCMD_FIRMWARE_MANAGER));
    console->perform (juce::ApplicationCommandTarget::InvocationInfo (XSetupCommands::XCMD_FIRMWARE_MANAGER));

    auto* dialog = XConsoleDeviceFirmwareManagerDialog::XgetInstance();
    auto* screen = XConsoleDeviceFirmwareManagerDialog::C_fwScreen;
    ASSERT_TRUE (shownOnScreen (*dialog));
    ASSERT_EQ (screen->rows.size(), 1u);
    auto& action = *screen->rows[0].action;
    EXPECT_EQ (action.getButtonText(), "Get File");
    capture ("Firmware_manager.png");

    ASSERT_TRUE (setupScreenClick (action));
    ASSERT_TRUE (XrunMessageLoopUntil ([&action] { return action.getButtonText() == "Loading ..."; }));
    setupScreenRunFor (400);
    capture ("Firmware_loading.png");

    // The stalled answer ends cut short: nothing counts as fetched, and the
    // row offers the file again; the second attempt arrives whole.
    server.answer ("/fw/main_1.xfw", 200, "firmware image");
    server.releaseStalls();
    ASSERT_TRUE (XrunMessageLoopUntil ([&action] { return action.getButtonText() == "Get File"; }));
    EXPECT_FALSE (XSystemSetting::XgetSettings().XgetDataFile (XSystemSetting::C_firmwareCacheFolder)
                      .getChildFile ("main_1.xfw").exists());
    ASSERT_TRUE (setupScreenClick (action));
    ASSERT_TRUE (XrunMessageLoopUntil ([&action] { return action.getButtonText() == "Downloaded"; }));
    setupScreenRunFor (400);
    capture ("Firmware_downloaded.png");
    EXPECT_TRUE (XSystemSetting::XgetSettings().XgetDataFile (XSystemSetting::C_firmwareCacheFolder)
                     .getChildFile ("main_1.xfw").existsAsFile());

    ASSERT_TRUE (setupScreenClick (dialog->doneButton));
    ASSERT_TRUE (XrunMessageLoopUntil ([dialog] { return ! dialog->isShowing(); }));
}

TEST_F (SetupDialogsOnScreen, TheHelpCommandOpensTheNewSoftwareDialog)
{
    ASSERT_TRUE (startWithoutWindows());
    auto* console = window->console;
    ASSERT_TRUE (setupScreenEnabled (*console, XSetupCommands::XCMD_UPDATE_HELP));
    console->perform (juce::ApplicationCommandTarget::InvocationInfo (XSetupCommands::XCMD_UPDATE_HELP));

    auto* dialog = XConsoleNewSWDetectedDialog::XgetInstance();
    ASSERT_TRUE (shownOnScreen (*dialog));
    EXPECT_GT (inkShown ("NewSoftware_dialog.png", *dialog, 1000), 1000);
    ASSERT_TRUE (setupScreenClick (dialog->okButton));
    ASSERT_TRUE (XrunMessageLoopUntil ([dialog] { return ! dialog->isShowing(); }));
}
