/*
 * Drives a real Console through the life of a project file: creating, saving, opening and closing
 * it, building it from network devices, and leaving the application. A test first sets the
 * scripted answers (saveTarget, openTarget, closeAnswer, the presenter's boxAnswers), then calls
 * the console, then checks the project, its panel, the current view and the file on disk. What the
 * console asked is read back from chooserCalls, questions and presenter.boxes, which keep growing
 * until a test clears them. Settings, the edition, the design list and the definition libraries
 * are static state shared between tests, so whoever changes them puts them back.
 */
#include "../XAppTestSupport.h"

#include <base/core/XLogger.h>
#include <base/identities/XDanteDeviceID.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/identities/XQB770DeviceID.h>
#include <base/settings/XDSPDesignInfo.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLUtility.h>
#include <model/container/XProjectScheduleContainer.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/text/XTextTables.h>
#include <model/devices/XGenericDevice.h>
#include <model/devices/XPelmorBaseDevice.h>
#include <proxy/core/XDeviceProxy.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>
#include <proxy/pelmor/XPelmorDSPDeviceProxy.h>
#include <proxy/physical/XPhysicalDeviceManager.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

namespace
{
    /** The scripted presenter, typing typedText into text-entry boxes. */
    struct TypingPresenter : public XScriptedPresenter
    {
        // Reaches the console only through a text box that is answered yes. The password test
        // changes it for each case.
        juce::String typedText;

        // The base class decides the answer from the script; this override only adds the typed
        // text afterwards, so boxAnswers works for text boxes as it does for plain ones.
        bool XpresentMessageBox (const XMessageBoxRequest& request, juce::String& text) override
        {
            const bool answer = XScriptedPresenter::XpresentMessageBox (request, text);

            // A refused box leaves text as the base class left it, so a cancelled password entry
            // does not depend on typedText.
            if (answer && request.kind == XMessageBoxRequest::XTEXT_INPUT)
                text = typedText;

            return answer;
        }

        /** Three-button questions take choice (0 the first button). */
        int XpresentChoiceBox (const XMessageBoxRequest& request) override
        {
            // The base class is not called here, so the request has to be recorded by hand. The
            // online test expects exactly one entry in boxes after each question.
            boxes.push_back (request);
            return choice;
        }

        // In the question asked on the way back from online, 0 saves, 1 discards and 2 cancels.
        int choice = 0;
    };

    /** A project device online on a box that runs other values than the
        design: reading them back renames it, which its saved element shows. */
    struct ReadBackDevice : public XGenericDevice
    {
        // The design's name. It is saved to the file before the project goes online, so the file
        // starts without C_runValue.
        ReadBackDevice() : XGenericDevice (nullptr)  { XsetName ("Designed"); }

        // Claims to be online at all times, with no box behind it.
        bool XisOnline() override  { return true; }

        // The rename is the whole read-back: result and message stay untouched and true reports
        // success. Finding C_runValue in the saved file therefore shows that the values were read
        // back before the file was written.
        bool XretreveDataFromPhysicalDevice (KavrelResultStatus&, juce::String&) override
        {
            XsetName (C_runValue);
            return true;
        }

        // Looked for as plain text in the saved file. It holds only letters, digits and spaces,
        // which XML writes unescaped, and it does not contain "Designed".
        static constexpr const char* C_runValue = "Run At Minus 15 dB";
    };

    // Takes the place of "@invalid" in the expected messages of the header test.
    const juce::String projectFilesInvalidFile ("Invalid Project File. Cannot Open. Please retry with a different file.");
    const juce::String errorSaving ("Error Saving Project to File.");
    const juce::String noProject ("Cannot find project to save. Please retry.");

    // Both arguments go in as they are: the caller escapes attribute values and ends the project
    // element with its own line break. The header comes before the project, which matters because
    // the type check reads only up to the header.
    juce::String projectFileText (const juce::String& headerAttributes, const juce::String& project)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n  <KAVREL_HEADER " + headerAttributes
             + "></KAVREL_HEADER>\n" + project + "</KAVREL>\n";
    }

    // Carries the version that opens without a back-up and an application name that opens without
    // a conversion question, so tests using it see only the effect they are after.
    const juce::String currentHeader ("XML_TYPE=\"4\" XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\" XML_OEM_ID=\"0\"");

    struct ProjectFixture : public ::testing::Test
    {
        // The members are already built when this body runs, so the console exists before the
        // choosers are put in place. The lambdas read saveTarget, openTarget and closeAnswer when
        // they are called, which lets a test change them between two calls.
        ProjectFixture()
        {
            // The tests compare messages with English literals, so the language is fixed before
            // any of them is shown.
            XTextTables::XsetCurrentLanguage (0);
            test.environment.chooseSaveFile = XrecordingChooser (chooserCalls, [this] { return saveTarget; });
            test.environment.chooseFile = XrecordingChooser (chooserCalls, [this] { return openTarget; });
            // Title and message are joined with "|", so that one comparison checks both.
            test.environment.askYesNoCancel = [this] (const juce::String& title, const juce::String& message)
            {
                questions.add (title + "|" + message);
                return closeAnswer;
            };
            // The choosers are expected to start in this folder, which keeps the tests inside
            // their own temporary directory.
            XSystemSetting::C_Singleton.lastBrowseFolder = files.folder();
        }

        ~ProjectFixture() override
        {
            // The listener list is static and outlives the fixture. A destructor's body runs
            // before the members are destroyed, so the console is taken out while it still exists
            // and no dangling pointer stays behind.
            XModalDialog::C_callbackListener.remove (&console);
            // Set by the test for another edition. Left on, it would let later tests open files
            // that an ordinary user is refused.
            XSystemSetting::C_Singleton.superUser = false;
        }

        // Writes without a byte-order mark and with "\n" line ends, so the bytes on disk are those
        // of text and can be compared later. It uses EXPECT_TRUE because the ASSERT macros cannot
        // be used in a function that returns a value.
        juce::File fixture (const juce::String& name, const juce::String& text)
        {
            auto file = files.file (name);
            EXPECT_TRUE (file.replaceWithText (text, false, false, "\n"));
            return file;
        }

        // The order of the members matters: the edition, settings, folder, presenter and
        // environment are built before the console, and are destroyed after it because members go
        // in reverse order.
        XScopedEdition edition { OEM_KAVREL };
        XScopedSettings settings;
        XTestFolder files;
        TypingPresenter presenter;
        XTestEnvironment test;
        Console console { test.environment };

        // A default-constructed File stands for a cancelled chooser, so a test that sets no target
        // gets a cancel.
        juce::File saveTarget, openTarget;
        // The answer to the question about saving on close: 0 cancels, 1 is yes and 2 is no. The
        // default of 0 means that an unexpected question keeps the project open and makes the test
        // fail.
        int closeAnswer = 0;
        // One entry for each chooser opened ("title|folder|pattern") and for each question asked
        // ("title|message").
        juce::StringArray chooserCalls, questions;
    };
}

//==============================================================================
TEST_F (ProjectFixture, NewProjectStartsUnmodifiedWithItsSaveButton)
{
    console.xnewProject();

    ASSERT_NE (console.project, nullptr);
    ASSERT_NE (console.projectEditorPanel, nullptr);
    // The save button is shown although nothing is modified, so its visibility is not simply the
    // modified flag. It goes once the project has been saved to a file.
    EXPECT_FALSE (console.project->modified);
    EXPECT_EQ (console.project->projectType, 1);
    EXPECT_EQ (console.project->projectID.length(), 13);
    EXPECT_EQ (console.projectEditorPanel->XgetPanelName(), "New Project");
    EXPECT_TRUE (console.projectEditorPanel->XisSaveButtonShown());
    EXPECT_TRUE (console.projectEditorPanel->XhasPanelListener (&console));
    EXPECT_EQ (console.currentView, Console::XVIEW_PROJECT);
}

// Three stages on one project: save as through the chooser, a plain save to the known path, then
// close and open again. Each stage relies on the file and the flags the one before left.
TEST_F (ProjectFixture, SaveAsWritesTheHeaderAndTheProjectElement)
{
    console.xnewProject();
    saveTarget = files.file ("Alpha.pjxml");

    ASSERT_TRUE (console.xsaveAsProject());

    // Shared by the project, the scheduler and the control schematic. The preset list has no WIDTH
    // or HEIGHT and is spelled out in full below.
    const juce::String common (" WIDTH=\"10\" HEIGHT=\"10\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\"");
    const auto expected = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n  <KAVREL_HEADER XML_TYPE=\"4\" "
                          "XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\" XML_OEM_ID=\"0\"></KAVREL_HEADER>\n"
                          "<PROJECT DEF_ID=\"130001\"" + common + " CONTAINER_WIDTH=\"3000\" CONTAINER_HEIGHT=\"2000\""
                          " NAME=\"Alpha\" PROJECT_TYPE=\"1\" PROJECT_ID=\"" + console.project->projectID + "\">"
                          "\n<PROJECT_PRESET_LIST DEF_ID=\"78100\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\""
                          " TEXT_COLOR=\"white\" CONTAINER_WIDTH=\"0\" CONTAINER_HEIGHT=\"0\" NAME=\"Name\""
                          " LAST_ONLINE=\"1000\" LAST_OFFLINE=\"1000\">\n</PROJECT_PRESET_LIST>"
                          "\n<SCHEDULER DEF_ID=\"130017\"" + common + " CONTAINER_WIDTH=\"3000\" CONTAINER_HEIGHT=\"2000\""
                          " NAME=\"Name\">\n</SCHEDULER>"
                          "\n<CTL_SCHEMATIC DEF_ID=\"130022\"" + common + " CONTAINER_WIDTH=\"3000\" CONTAINER_HEIGHT=\"2000\""
                          " NAME=\"Name\" MAX_IO_BUF=\"0\">\n</CTL_SCHEMATIC>\n</PROJECT></KAVREL>";
    // The whole text is compared, so a change of attribute order, default value or line break
    // shows up here. The project ID is taken from the live project because it is generated.
    EXPECT_EQ (XreadFileText (saveTarget), expected);
    EXPECT_EQ (chooserCalls[0], "Please select the project file to save to.|" + files.folder().getFullPathName() + "|*.pjxml");
    EXPECT_EQ (console.project->filePath, saveTarget.getFullPathName());
    // The name is the file name without its extension: "Alpha.pjxml" gives "Alpha". The file
    // already holds NAME="Alpha", so the rename comes before the write.
    EXPECT_EQ (console.project->compName, "Alpha");
    EXPECT_FALSE (console.project->modified);
    EXPECT_EQ (console.projectEditorPanel->XgetPanelName(), "Alpha");
    EXPECT_FALSE (console.projectEditorPanel->XisSaveButtonShown());
    EXPECT_EQ (XSystemSetting::C_Singleton.recentProjects[0], saveTarget.getFullPathName());

    // A plain save writes the same file and leaves the recent list alone.
    XSystemSetting::C_Singleton.recentProjects[0] = "other";
    // Marked modified first, so that the cleared flag below is the work of the save.
    console.project->XpropagateChildModifiedState (true);
    EXPECT_TRUE (console.xsaveProject());
    // Still the one call from save as: a plain save takes the path the project already has.
    EXPECT_EQ (chooserCalls.size(), 1);
    EXPECT_FALSE (console.project->modified);
    EXPECT_EQ (XSystemSetting::C_Singleton.recentProjects[0], "other");
    // The second write finds a file already there and leaves a numbered back-up beside it.
    EXPECT_TRUE (files.file ("Alpha.pjxml_Backup_1").existsAsFile());

    // What was written opens again as it was, without a back-up.
    const auto id = console.project->projectID;
    // The ID is copied before the close, which deletes the project. The close must succeed without
    // a question, because closeAnswer is still 0 and would cancel it.
    ASSERT_TRUE (console.xcloseProject());
    console.xopenProject (saveTarget.getFullPathName());
    ASSERT_NE (console.project, nullptr);
    EXPECT_EQ (console.project->projectID, id);
    EXPECT_EQ (console.project->projectType, 1);
    EXPECT_EQ (console.project->compName, "Alpha");
    EXPECT_FALSE (console.project->modified);
    // The file carries the running version, so opening it makes no version back-up. That one is
    // named after the version, unlike the numbered one a save makes.
    EXPECT_FALSE (files.file ("Alpha.pjxml_4.9.0.1").exists());
}

TEST_F (ProjectFixture, SaveAsAddsTheProjectExtensionWhenMissing)
{
    // typed is what the chooser returns, written is the file expected on disk, and name is the
    // project's name afterwards.
    struct Case { const char* typed; const char* written; const char* name; };
    // "My.Site" shows that a dot alone does not count as the extension: it becomes
    // "My.Site.pjxml", not "My.pjxml". "Lima.PJXML" shows that the extension is recognised
    // whatever its case and is kept as typed.
    const Case cases[] = {
        { "MySite",     "MySite.pjxml",  "MySite" },
        { "My.Site",    "My.Site.pjxml", "My.Site" },
        { "Kilo.pjxml", "Kilo.pjxml",    "Kilo" },
        { "Lima.PJXML", "Lima.PJXML",    "Lima" },
    };

    console.xnewProject();

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        saveTarget = files.file (c.typed);
        const auto written = files.file (c.written);

        ASSERT_TRUE (console.xsaveAsProject());
        EXPECT_TRUE (written.existsAsFile());
        // A file under the typed name may exist only where nothing had to be added. For "MySite"
        // the two paths differ and no file "MySite" may appear; for "Kilo.pjxml" they are the same
        // file.
        EXPECT_EQ (saveTarget.existsAsFile(), saveTarget == written);
        EXPECT_EQ (console.project->filePath, written.getFullPathName());
        EXPECT_EQ (console.project->compName, c.name);
        EXPECT_EQ (XSystemSetting::C_Singleton.recentProjects[0], written.getFullPathName());
    }

    // None of the four written files existed before, so no question about replacing one has been
    // asked up to here.
    EXPECT_TRUE (presenter.boxes.empty());

    // The chooser warned about the name as typed only; the file the extension
    // leads to is asked about before it is replaced.
    const auto existing = fixture ("Mike.pjxml", "keep me");
    saveTarget = files.file ("Mike");
    // One answer for each of the two attempts below: the first refuses to replace the file, the
    // second agrees.
    presenter.boxAnswers = { false, true };

    EXPECT_FALSE (console.xsaveAsProject());
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "The following files already exists in the directory\n\nMike.pjxml\n\nDo you want to proceed?");
    EXPECT_EQ (XreadFileText (existing), "keep me");
    // Still the name from the last successful save, so the question is asked before the project is
    // renamed. A write that fails later does leave the new name behind.
    EXPECT_EQ (console.project->compName, "Lima");

    EXPECT_TRUE (console.xsaveAsProject());
    EXPECT_EQ (console.project->filePath, existing.getFullPathName());
    EXPECT_TRUE (XreadFileText (existing).contains ("NAME=\"Mike\""));
}

TEST_F (ProjectFixture, FileMenuSaveSaveAsAndCloseReachTheProject)
{
    // Hands the command straight to the console, past any check whether its menu item is enabled.
    // The returned true means that the command was handled, not that it succeeded: it is also true
    // when the console only warns.
    auto perform = [this] (int id) { return console.perform (juce::ApplicationCommandTarget::InvocationInfo (id)); };

    // Disabled without a project; invoked anyway, each refuses with its warning.
    for (int id : { 0x2021, 0x2022, 0x2023 })
    {
        // Cleared for each command, so that the count of one belongs to this command alone.
        presenter.boxes.clear();
        EXPECT_TRUE (perform (id));
        ASSERT_EQ (presenter.boxes.size(), 1u) << std::hex << id;
        EXPECT_EQ (presenter.boxes[0].message, noProject);
    }

    console.xnewProject();
    saveTarget = files.file ("India.pjxml");
    // As the steps below show, 0x2022 asks for a file, 0x2021 writes to the known path and 0x2023
    // closes the project.
    EXPECT_TRUE (perform (0x2022));
    EXPECT_TRUE (saveTarget.existsAsFile());
    EXPECT_EQ (console.project->filePath, saveTarget.getFullPathName());
    EXPECT_EQ (chooserCalls.size(), 1);

    // With the file gone, its return after the next command shows that the save really wrote it.
    saveTarget.deleteFile();
    console.project->XpropagateChildModifiedState (true);
    EXPECT_TRUE (perform (0x2021));
    EXPECT_TRUE (saveTarget.existsAsFile());
    EXPECT_FALSE (console.project->modified);
    EXPECT_EQ (chooserCalls.size(), 1);

    // The project was just saved, so it closes without a question. If one came, closeAnswer 0
    // would cancel the close and the project would still be there.
    EXPECT_TRUE (perform (0x2023));
    EXPECT_EQ (console.project, nullptr);
    EXPECT_EQ (console.projectEditorPanel, nullptr);
    EXPECT_EQ (console.currentView, Console::XVIEW_NETWORK);
}

TEST_F (ProjectFixture, SaveWithoutProjectOrFileFails)
{
    // Each of the three calls has to refuse with a warning of its own, which makes three boxes.
    EXPECT_FALSE (console.xsaveProject());
    EXPECT_FALSE (console.xsaveAsProject());
    EXPECT_FALSE (console.xcloseProject());
    EXPECT_EQ (presenter.boxes.size(), 3u);
    EXPECT_EQ (presenter.boxes[0].message, noProject);
    EXPECT_EQ (presenter.boxes[0].title, "Warning Detected.");

    // Never saved: save becomes save as; a cancelled chooser keeps it modified.
    console.xnewProject();
    // A new project counts as unmodified, so the flag is set by hand to see whether the cancelled
    // save leaves it alone.
    console.project->XpropagateParentModifiedState (true);
    // No saveTarget was set, so the chooser returns an empty file, which the console takes as a
    // cancel.
    EXPECT_FALSE (console.xsaveProject());
    EXPECT_EQ (chooserCalls.size(), 1);
    EXPECT_TRUE (console.project->modified);
}

// Save as changes the project's name and ID before it writes. Its path, the panel's name and the
// recent list follow only after a successful write, so a failure leaves the first two new and the
// others old.
TEST_F (ProjectFixture, FailedSaveAsKeepsNewNameButNotThePath)
{
    console.xnewProject();
    const auto oldID = console.project->projectID;
    // A plain file stands where the target's folder would have to be, so the write below it cannot
    // succeed.
    fixture ("blocker", "a file, not a folder");
    saveTarget = files.file ("blocker").getChildFile ("Beta.pjxml");
    // Lets the clock move on between the two project IDs, so that the new one can differ from the
    // old.
    juce::Thread::sleep (2);

    EXPECT_FALSE (console.xsaveAsProject());
    EXPECT_TRUE (presenter.boxShown (errorSaving));
    EXPECT_EQ (console.project->compName, "Beta");
    EXPECT_NE (console.project->projectID, oldID);
    EXPECT_TRUE (console.project->filePath.isEmpty());
    EXPECT_EQ (console.projectEditorPanel->XgetPanelName(), "New Project");
    EXPECT_TRUE (XSystemSetting::C_Singleton.recentProjects[0].isEmpty());
}

TEST_F (ProjectFixture, CloseAsksOnlyForAModifiedProject)
{
    // hasPath tells whether the project already has a file; the last two fields are the expected
    // outcome.
    struct Case { int answer; bool hasPath; bool expectClosed; bool expectWritten; };
    const Case cases[] = {
        { 0, true,  false, false },  // Cancel
        { 2, true,  true,  false },  // No
        { 1, true,  true,  true  },  // Yes, saved to its file
        { 1, false, false, false },  // Yes, never saved, chooser cancelled
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.answer);
        console.xnewProject();
        console.project->XpropagateParentModifiedState (true);     // an edit
        const auto target = files.file ("Close.pjxml");
        // An earlier round may have written the file. Deleting it makes its presence below tell
        // about this round only.
        target.deleteFile();

        if (c.hasPath)
            console.project->filePath = target.getFullPathName();

        // Yes without a path turns into save as. No saveTarget is set, so that chooser counts as
        // cancelled and the project stays open.
        closeAnswer = c.answer;
        questions.clear();
        EXPECT_EQ (console.xcloseProject(), c.expectClosed);
        ASSERT_EQ (questions.size(), 1);
        EXPECT_EQ (questions[0], "Please Select|Do you wish to save this project?");
        EXPECT_EQ (console.project == nullptr, c.expectClosed);
        EXPECT_EQ (console.projectEditorPanel == nullptr, c.expectClosed);
        EXPECT_EQ (target.existsAsFile(), c.expectWritten);

        if (c.expectClosed)
        {
            EXPECT_EQ (console.currentView, Console::XVIEW_NETWORK);
        }

        // The cancelled rounds leave a modified project open. This drops it without a question, so
        // that the next round can create its own.
        console.xdeleteProjectAndViews();
    }

    // An untouched new project: closed without a question.
    console.xnewProject();
    // closeAnswer still holds 1 from the last case, so only the empty list shows that nothing was
    // asked.
    questions.clear();
    EXPECT_TRUE (console.xcloseProject());
    EXPECT_TRUE (questions.isEmpty());
}

TEST_F (ProjectFixture, BackFromOnlineTheDevicesValuesReachTheFileAsAnswered)
{
    // Closing the project and "Go Back to Design Mode" ask the same question;
    // each way, Save writes what the devices ran into the project's file.
    struct Case { bool close; int choice; bool backOffline; bool runValueInFile; };
    // choice is the button pressed, backOffline tells whether the project leaves the online state,
    // and runValueInFile whether the file ends up with the values read back.
    const Case cases[] = {
        { true,  0, true,  true  },    // Save
        { true,  1, true,  false },    // Discard: the file keeps the design
        { true,  2, false, false },    // Cancel: still open, online
        { false, 0, true,  true  },
        { false, 1, true,  false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.close ? "close " : "back ") + juce::String (c.choice));
        console.xnewProject();
        console.project->XaddChild (new ReadBackDevice());
        const auto target = files.file ("Online.pjxml");
        target.deleteFile();
        console.project->filePath = target.getFullPathName();
        // Saving first puts the design's name into the file and clears the modified flag, so what
        // the file holds at the end comes from the answer alone.
        ASSERT_TRUE (console.xsaveProject());
        ASSERT_TRUE (target.loadFileAsString().contains ("Designed"));
        auto* panel = console.projectEditorPanel.get();
        panel->xgoOnline (true, false);

        // Set after going online, with the records cleared, so the checks below see only what the
        // way back asks.
        presenter.choice = c.choice;
        presenter.boxes.clear();
        questions.clear();

        if (c.close)
        {
            // Cancel makes the close return false and leaves the project open; the two other
            // answers close it.
            EXPECT_EQ (console.xcloseProject(), c.backOffline);
            EXPECT_EQ (console.project == nullptr, c.backOffline);
        }
        else
        {
            // The second argument is true here, which is the way back that asks about the run-time
            // values.
            panel->xgoOnline (false, true);
            // The read-back's change notices come later: they leave the
            // saved project's save button hidden.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
            EXPECT_FALSE (console.project->modified);
            // A hidden button is one that has been taken off the title bar, so it has no parent.
            EXPECT_EQ (panel->XgetProjectTitleBar().XgetImageButton (TITLE_BUTTON_SAVE).getParentComponent(), nullptr);
        }

        ASSERT_EQ (presenter.boxes.size(), 1u);
        EXPECT_EQ (presenter.boxes[0].message, "Do you wish to save the hardware's run-time parameter settings to the project file?");
        // Answered once: the project's own question does not follow.
        EXPECT_TRUE (questions.isEmpty()) << questions.joinIntoString ("\n");
        // After Save the file holds "Run At Minus 15 dB". After Discard and Cancel it still holds
        // the text saved before going online.
        EXPECT_EQ (target.loadFileAsString().contains (ReadBackDevice::C_runValue), c.runValueInFile);

        // The panel is gone after a completed close. It is still there after a cancelled close and
        // after going back to design mode.
        if (console.projectEditorPanel != nullptr)
        {
            EXPECT_EQ (console.projectEditorPanel->XisOnline(), ! c.backOffline);

            // The cancelled round is still online and is switched back before its views are
            // deleted.
            if (console.projectEditorPanel->XisOnline())
                console.projectEditorPanel->xgoOnline (false, false);
        }

        console.xdeleteProjectAndViews();
    }
}

TEST_F (ProjectFixture, NewAndOpenStopWhenTheCloseIsCancelled)
{
    console.xnewProject();
    console.project->XpropagateParentModifiedState (true);
    // Kept as a plain pointer to check that the very same project object survives both calls.
    auto* first = console.project.get();
    closeAnswer = 0;

    console.xnewProject();
    console.xopenProject();
    EXPECT_EQ (console.project.get(), first);
    // New and open each ask once. No chooser has opened, so the question about the open project
    // comes before the choice of a file.
    EXPECT_EQ (questions.size(), 2);
    EXPECT_TRUE (chooserCalls.isEmpty());
}

//==============================================================================
namespace
{
    /** A device of the network view: its proxy, known to the physical-device
        manager while the object lives. A processor of the Pelmor family
        stands on the family's proxy, with its model's definition. */
    struct NetworkDevice
    {
        // The identity is filled in before a proxy is built from it. For a Pelmor processor the
        // definition is looked up by model name, so the libraries have to be loaded before the
        // object is created.
        NetworkDevice (juce::uint64 id, XDeviceID* identity, const juce::String& model, const juce::String& name = {})
        {
            identity->deviceID = id;
            identity->deviceModelName = model;
            identity->deviceName = name;

            if (dynamic_cast<XPelmorDeviceID*> (identity) != nullptr)
            {
                auto pelmor = std::make_unique<XPelmorDSPDeviceProxy> (identity);
                // The setter takes a non-const pointer while the library hands out a const one,
                // hence the cast. The definition still belongs to the library.
                pelmor->XsetDeviceDefinitionCache (const_cast<XObjectDefinition*> (XDefinitionLibraryManager::XgetDefinition (model)));
                proxy = std::move (pelmor);
            }
            else
            {
                proxy = std::make_unique<XDeviceProxy> (identity);
            }

            // Registered last, once the proxy is complete, because from here on the manager can
            // hand it out by its ID.
            XPhysicalDeviceManager::XgetInstance()->XproxyAddedHandler (proxy.get());
        }

        ~NetworkDevice()
        {
            // Taken out of the manager before the member is destroyed, so the manager keeps no
            // pointer to a deleted proxy.
            XPhysicalDeviceManager::XgetInstance()->XproxyRemovedHandler (proxy.get());
        }

        std::unique_ptr<XDeviceProxy> proxy;
    };

    // Counts matches that do not overlap: the search goes on behind the whole match, so "aa" is
    // found twice in "aaaa".
    int occurrences (const juce::String& text, const juce::String& line)
    {
        int count = 0;

        for (int at = text.indexOf (line); at >= 0; at = text.indexOf (at + line.length(), line))
            ++count;

        return count;
    }

    /** The shipped libraries for the tests that build project devices. */
    struct ShippedLibraries
    {
        // Starts from empty libraries, whatever an earlier test loaded. The outcome goes into
        // loaded because a constructor cannot use the ASSERT macros; each test checks it first.
        ShippedLibraries()
        {
            XDefinitionLibraryManager::XcleanupLibraries();
            loaded = XDefinitionLibraryManager::XloadLibraryResources (XDefinitionLibraryManager::C_libraryResources, 19);
        }

        // The tests declare this object before their network devices, so it is destroyed after
        // them and the definitions outlive the proxies that refer to them.
        ~ShippedLibraries()  { XDefinitionLibraryManager::XcleanupLibraries(); }

        bool loaded = false;
    };

    /** The devices of the project, by kind and place. */
    juce::StringArray projectDevices (XProjectContainer& project)
    {
        // Gives one line for each child that is both a device and a named component; other
        // children are left out. A device with ID 0x10 at the start of the row reads "701001 Hall
        // at 100,50 mapped 10", with the mapped ID in hexadecimal.
        juce::StringArray devices;

        for (auto* child : project.children)
        {
            auto* device = dynamic_cast<XBaseDevice*> (child);
            auto* block = dynamic_cast<XNamedComponent*> (child);

            if (device != nullptr && block != nullptr)
                devices.add (juce::String (child->objectID) + " " + block->compName + " at " + juce::String (block->compX) + ","
                             + juce::String (block->compY) + " mapped " + juce::String::toHexString (device->mappedDeviceID));
        }

        return devices;
    }
}

TEST_F (ProjectFixture, NewProjectFromNetworkDevicesOpensInTheProjectView)
{
    ShippedLibraries libraries;
    ASSERT_TRUE (libraries.loaded);

    NetworkDevice pelmor (0x10, new XPelmorDeviceID(), "PELMOR_BRASK", "Hall");
    NetworkDevice ostrevin (0x11, new XOstrevinDeviceID(), "NOT_DEFINED");
    NetworkDevice dante (0x12, new XDanteDeviceID(), {}, "Stage Box");
    NetworkDevice bridge (0x13, new XQB770DeviceID(), {});
    NetworkDevice desk (0x14, new XOstrevinDeviceID(), "QEV-OSTREVIN-0808", "Desk");

    // Only counted in the log: the first text may not appear in any case, the second once for each
    // device of an unknown kind.
    const juce::String refused ("Console->xnewProject: Invalid device created! Add aborted!");
    const juce::String unknownKind ("Console->xnewProject: Unknown physical device type. Device NOT created!");

    // A processor with a definition becomes its model's project device and a
    // Dante device a Dante project device, each bound to its box, in a row
    // from x = 100; a model without definition and an id the manager does
    // not hold are skipped silently, leaving no gap; a device of another kind
    // is logged. The project opens in every case.
    struct Case { std::vector<long long> ids; std::vector<const char*> devices; int unknownLines; };
    // In the longest case 0x10 is placed at x = 100. 0x99 and 0x11 are skipped and take no room,
    // so 0x12 lands at 100 + 250 + 20 = 370. 0x13 is not created and leaves the one log line.
    const Case cases[] = {
        { {},                                  {}, 0 },
        { { 0x10 },                            { "701001 Hall at 100,50 mapped 10" }, 0 },
        { { 0x11 },                            {}, 0 },
        { { 0x12 },                            { "701002 Stage Box at 100,50 mapped 12" }, 0 },
        { { 0x13 },                            {}, 1 },
        { { 0x99, 0 },                         {}, 0 },
        { { 0x10, 0x99, 0x11, 0x12, 0x13 },    { "701001 Hall at 100,50 mapped 10", "701002 Stage Box at 370,50 mapped 12" }, 1 },
        // The Ostrevin console line is a family of its own.
        { { 0x14 },                            { "200000 Desk at 100,50 mapped 14" }, 0 },
    };

    for (auto& c : cases)
    {
        // The address of c minus the start of the array is the index of the case, which names it
        // in a failure.
        SCOPED_TRACE ((int) (&c - cases));
        // The handler refuses while a project is open, as the end of this test shows, so the one
        // from the round before has to go first.
        console.xdeleteProjectAndViews();
        // Set back, so that the project view found below comes from the handler.
        console.currentView = Console::XVIEW_NETWORK;
        // Created anew in each round, so the counts cover only this case's messages.
        XLogCapture log (XLOG_ERROR);
        juce::Array<long long> ids;

        for (auto id : c.ids)
            ids.add (id);

        console.XcreateNewProjectHandler (ids);

        ASSERT_NE (console.project, nullptr);
        ASSERT_NE (console.projectEditorPanel, nullptr);
        EXPECT_EQ (console.project->projectID.length(), 13);
        // Unlike a project from xnewProject, this one starts modified, even when the list of IDs
        // was empty.
        EXPECT_TRUE (console.project->modified);
        EXPECT_EQ (console.projectEditorPanel->XgetPanelName(), "New Project");
        EXPECT_TRUE (console.projectEditorPanel->XisSaveButtonShown());
        EXPECT_TRUE (console.projectEditorPanel->XhasPanelListener (&console));
        EXPECT_EQ (console.projectEditorPanel->getBounds(), juce::Rectangle<int> (250, 0, 300, 600));
        EXPECT_EQ (console.currentView, Console::XVIEW_PROJECT);
        // Compared as one joined text, so that a failure prints both complete lists and the order
        // counts too.
        EXPECT_EQ (projectDevices (*console.project).joinIntoString ("\n"), juce::StringArray (c.devices.data(), (int) c.devices.size()).joinIntoString ("\n"));
        EXPECT_EQ (occurrences (log.text(), refused), 0);
        EXPECT_EQ (occurrences (log.text(), unknownKind), c.unknownLines);
        EXPECT_TRUE (presenter.boxes.empty());
    }

    // With a project open nothing is created: the warning, and the project stays.
    auto* open = console.project.get();
    // A known device on purpose: the refusal can then only come from the project that is open.
    juce::Array<long long> ids { 0x10 };
    console.XcreateNewProjectHandler (ids);
    EXPECT_EQ (console.project.get(), open);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "A project file is currently open. Please save and close the current project before creating a new one.");
    console.xdeleteProjectAndViews();
}

TEST_F (ProjectFixture, NewProjectOfThreeFoundProcessorsIsSavedWithTheirBindingsAndCards)
{
    ShippedLibraries libraries;
    ASSERT_TRUE (libraries.loaded);

    // The boxes report their option cards: 9999999 leaves a slot as the
    // model has it, a retired logic card comes as its successor.
    auto* first = new XPelmorDeviceID();
    // The slots are checked by card name below: slot 0 becomes CARD_AIN8_MIC and slot 2 becomes
    // CARD_GPIO8_IN.
    first->deviceCardID[0] = 600101;
    first->deviceCardID[1] = XOBJECT_ID_NONE;
    first->deviceCardID[2] = 600143;

    // These IDs need more than 32 bits. If one were cut short on its way into the project or the
    // file, the comparisons below would fail.
    NetworkDevice a (0x024B56000000ull, first, "PELMOR_BRASK", "Lobby");
    NetworkDevice b (0x024B56000001ull, new XPelmorDeviceID(), "PELMOR_BRASK", "Hall");
    NetworkDevice c (0x024B56000002ull, new XPelmorDeviceID(), "PELMOR_BRASK", "Foyer");

    XLogCapture log (XLOG_ERROR);
    juce::Array<long long> ids { (long long) 0x024B56000000ull, (long long) 0x024B56000001ull, (long long) 0x024B56000002ull };
    console.XcreateNewProjectHandler (ids);

    // In a row, each block its width (250) and a gap of 20 after the one
    // before, none over another.
    ASSERT_NE (console.project, nullptr);
    EXPECT_EQ (projectDevices (*console.project).joinIntoString ("\n"),
               "701001 Lobby at 100,50 mapped 24b56000000\n701001 Hall at 370,50 mapped 24b56000001\n701001 Foyer at 640,50 mapped 24b56000002");
    EXPECT_FALSE (log.contains ("Invalid device created"));

    // Three processors: no design template is offered.
    EXPECT_TRUE (presenter.dialogs.empty());

    // The three devices are the last children, in the order of the IDs, so the third from the end
    // is Lobby.
    auto* lobby = dynamic_cast<XPelmorBaseDevice*> (console.project->children[console.project->children.size() - 3]);
    ASSERT_NE (lobby, nullptr);
    EXPECT_EQ (lobby->slotCardName[0], "CARD_AIN8_MIC");
    EXPECT_EQ (lobby->slotCardName[2], "CARD_GPIO8_IN");

    saveTarget = files.file ("Found.pjxml");
    ASSERT_TRUE (console.xsaveAsProject());

    // Read with the XML parser and not by opening the project, so the check does not depend on the
    // console's own reader.
    auto saved = juce::parseXML (saveTarget);
    ASSERT_NE (saved, nullptr);
    juce::StringArray mapped;

    if (auto* projectElement = saved->getChildByName ("PROJECT"))
        for (auto* child : projectElement->getChildIterator())
            if (child->hasAttribute ("MAPPED_DEVICE_ID"))
                mapped.add (child->getTagName() + " " + child->getStringAttribute ("NAME") + " " + child->getStringAttribute ("MAPPED_DEVICE_ID"));

    // The file holds the IDs in decimal, while projectDevices prints them in hexadecimal. The
    // order is that of the devices in the project.
    EXPECT_EQ (mapped.joinIntoString ("\n"), "PELMOR_DSP_DEVICE Lobby " + juce::String ((juce::int64) 0x024B56000000ull)
                                            + "\nPELMOR_DSP_DEVICE Hall " + juce::String ((juce::int64) 0x024B56000001ull)
                                            + "\nPELMOR_DSP_DEVICE Foyer " + juce::String ((juce::int64) 0x024B56000002ull));
    console.xdeleteProjectAndViews();
}

TEST_F (ProjectFixture, NewProjectOffersTheDesignTemplatesOfItsOneProcessor)
{
    ShippedLibraries libraries;
    ASSERT_TRUE (libraries.loaded);

    // The list offers one design, for the model PELMOR_BRASK only. It has to be on disk before the
    // load below, which reads it into static state.
    XSystemSetting::C_Singleton.XgetDataFile ("DSPTemplateList.xml").replaceWithText (
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DSP_TEMPLATES>\n<DESIGN_LIST DESIGN_TEMPLATE_VERSION=\"1.0\">\n"
        "<DESIGN NAME=\"Hall\" DESC=\"About Hall\" SUPPORTED_MODEL=\"(PELMOR_BRASK)\" DESIGN_CACHE_LOCATION=\"Hall.sxml\""
        " IMAGE_CACHE_LOCATION=\"Hall.png\" DESIGN_DOWNLOAD_URL=\"https://host/Hall.zip\"/>\n</DESIGN_LIST>\n</DSP_TEMPLATES>\n");
    XDSPDesignInfo::XloadDesignListFromFile();

    NetworkDevice first (0x20, new XPelmorDeviceID(), "PELMOR_BRASK", "One");
    NetworkDevice second (0x21, new XPelmorDeviceID(), "PELMOR_BRASK", "Two");
    NetworkDevice dante (0x22, new XDanteDeviceID(), {}, "Stage Box");

    // One processor, alone or beside a device of another kind: offered.
    // Two processors: not.
    struct Case { std::vector<long long> ids; bool offered; };
    const Case cases[] = {
        { { 0x20 },         true },
        { { 0x22, 0x20 },   true },
        { { 0x20, 0x21 },   false },
        { { 0x22 },         false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE ((int) (&c - cases));
        console.xdeleteProjectAndViews();
        presenter.dialogs.clear();
        juce::Array<long long> ids;

        for (auto id : c.ids)
            ids.add (id);

        console.XcreateNewProjectHandler (ids);

        ASSERT_EQ (presenter.dialogs.size(), c.offered ? 1u : 0u);

        if (c.offered)
            EXPECT_EQ (presenter.dialogs[0].title, "Select Design Template");

        // Takes the console off the static list again, so that a dialog of this round leaves
        // nothing behind for the next.
        XModalDialog::C_callbackListener.remove (&console);
    }

    console.xdeleteProjectAndViews();
    // Deleting the file and loading once more takes the test's design out of the static list, so
    // later tests are not offered it.
    XSystemSetting::C_Singleton.XgetDataFile ("DSPTemplateList.xml").deleteFile();
    XDSPDesignInfo::XloadDesignListFromFile();
}

//==============================================================================
TEST_F (ProjectFixture, OpenChecksTheHeader)
{
    // A null message means that the file opens without any box; "@invalid" stands for the long
    // common message and is replaced before the comparison.
    struct Case { const char* header; const char* project; const char* message; bool opens; };
    // The cases run under OEM_ORVANE: the IDs 0 and 7 open and 3 is refused. A header without
    // XML_OEM_ID gets past the edition check, as the case with the unknown driver shows by being
    // refused only for its content.
    const Case cases[] = {
        { "XML_TYPE=\"4\" XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\" XML_OEM_ID=\"0\"", "<PROJECT NAME=\"Gamma\"/>\n", nullptr, true },
        { "XML_TYPE=\"4\" XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\" XML_OEM_ID=\"7\"", "<PROJECT NAME=\"Gamma\"/>\n", nullptr, true },
        { "XML_TYPE=\"4\" XML_CONSOLE_APP=\"Spreadsheet\" XML_APP_VERSION=\"1\"", "<PROJECT/>\n",
          "XML generated from invalid this application:Spreadsheet", false },
        { "XML_TYPE=\"3\" XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\"", "<PROJECT/>\n", "@invalid", false },
        { "XML_TYPE=\"4\" XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\" XML_OEM_ID=\"3\"", "<PROJECT/>\n",
          "Project file is NOT generated by this applicaiton. Cannot open project.", false },
        { "XML_TYPE=\"4\" XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\"", "<PROJECT><DANTE_DEVICE DEF_ID=\"4500001\"/></PROJECT>\n",
          "@invalid\n\nDetected unknow custom Lua device driver \nPlease locate and install this driver before opening project file.\n\n"
          "Custom driver ID : 4500001\n      - Description :\n      - Manufacturer :\n      - Author :\n      - Create Date :", false },
        { "XML_TYPE=\"4\" XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\"", "<OTHER/>\n", "@invalid\n\n", false },
        // The parser loops forever on the first; the second is no UTF-8. The
        // type check reads only up to the header, so the read of the
        // content refuses them.
        { "XML_TYPE=\"4\" XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\"", "<PROJECT NAME=\"Gamma\"><?x?>b</PROJECT>\n", "@invalid\n\n", false },
        { "XML_TYPE=\"4\" XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\"", "<PROJECT NAME=\"Gamma\xE2\x82\"/>\n", "@invalid\n\n", false },
    };

    // Replaces the fixture's edition for the loop, since the expected results of the XML_OEM_ID
    // cases belong to this one. It is set back right after.
    XOem::C_CurrentOEM = OEM_ORVANE;

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.header);
        presenter.boxes.clear();
        console.xdeleteProjectAndViews();
        const auto file = fixture ("Gamma.pjxml", projectFileText (c.header, juce::String::fromUTF8 (c.project)));

        console.xopenProject (file.getFullPathName());

        // Project and panel have to appear together or not at all: a refused file may not leave a
        // half-opened view.
        EXPECT_EQ (console.project != nullptr, c.opens);
        EXPECT_EQ (console.projectEditorPanel != nullptr, c.opens);

        if (c.message == nullptr)
        {
            EXPECT_TRUE (presenter.boxes.empty());
            EXPECT_EQ (console.currentView, Console::XVIEW_PROJECT);
            EXPECT_FALSE (console.project->modified);
            EXPECT_FALSE (console.projectEditorPanel->XisSaveButtonShown());
            EXPECT_EQ (console.projectEditorPanel->XgetPanelName(), "Gamma");
            EXPECT_EQ (XSystemSetting::C_Singleton.recentProjects[0], file.getFullPathName());
        }
        else
        {
            juce::String expected (c.message);
            expected = expected.replace ("@invalid", projectFilesInvalidFile);
            ASSERT_EQ (presenter.boxes.size(), 1u);
            EXPECT_EQ (presenter.boxes[0].message, expected);
        }
    }

    XOem::C_CurrentOEM = OEM_KAVREL;

    // Nothing to open: no message at all.
    presenter.boxes.clear();
    console.xdeleteProjectAndViews();
    // An empty path, a missing file and a folder in turn.
    console.xopenProject (juce::String());
    console.xopenProject (files.file ("missing.pjxml").getFullPathName());
    console.xopenProject (files.folder().getFullPathName());
    EXPECT_TRUE (presenter.boxes.empty());
    EXPECT_EQ (console.project, nullptr);
}

TEST_F (ProjectFixture, AnotherEditionOpensForTheSuperUser)
{
    // Names the edition by the XML_OEM attribute instead of XML_OEM_ID. The super user gets the
    // file opened without a message.
    const auto file = fixture ("Delta.pjxml", projectFileText ("XML_TYPE=\"4\" XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\" XML_OEM=\"" + XOem::C_oemName[3] + "\"",
                                                               "<PROJECT NAME=\"Delta\"/>\n"));
    XSystemSetting::C_Singleton.superUser = true;
    console.xopenProject (file.getFullPathName());
    EXPECT_NE (console.project, nullptr);
    EXPECT_TRUE (presenter.boxes.empty());
}

TEST_F (ProjectFixture, AFileOfAnotherVersionIsBackedUpBesideIt)
{
    // answers also gives the number of boxes expected. A null backupSuffix means that no back-up
    // may be made.
    struct Case { const char* attributes; std::vector<bool> answers; const char* backupSuffix; bool opens; };
    // The file's version becomes part of a file name, so characters that could lead to another
    // folder are dropped: "../../x/y:z" loses its slashes and its colon and gives "_....xyz". The
    // case without an application name is asked about and backed up even though its version is the
    // current one.
    const Case cases[] = {
        { "XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\"", {}, nullptr, true },
        { "XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.8.2.0\"", {}, "_4.8.2.0", true },
        { "XML_CONSOLE_APP=\"PelmorConsole\"", {}, "_UnknownVersion", true },
        { "XML_APP_VERSION=\"4.9.0.1\"", { true }, "_4.9.0.1", true },
        { "XML_CONSOLE_APP=\"QevConsole\" XML_APP_VERSION=\"2.1\"", { false }, nullptr, false },
        { "XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"../../x/y:z\"", {}, "_....xyz", true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        console.xdeleteProjectAndViews();

        // Empties the folder, because the number of files found at the end is part of the check.
        for (auto& f : files.folder().findChildFiles (juce::File::findFiles, false))
            f.deleteFile();

        presenter.boxes.clear();
        presenter.boxAnswers = c.answers;
        const auto text = projectFileText (juce::String ("XML_TYPE=\"4\" ") + c.attributes, "<PROJECT NAME=\"Echo\"/>\n");
        const auto file = fixture ("Echo.pjxml", text);

        // Puts an older file under the back-up's name, to show that the new back-up replaces it.
        if (c.backupSuffix != nullptr)
            fixture (juce::String ("Echo.pjxml") + c.backupSuffix, "older back-up");

        console.xopenProject (file.getFullPathName());

        EXPECT_EQ (console.project != nullptr, c.opens);
        EXPECT_EQ (presenter.boxes.size(), c.answers.size());

        if (! c.answers.empty())
        {
            EXPECT_EQ (presenter.boxes[0].title, "Please Select");
            EXPECT_EQ (presenter.boxes[0].message, "Detected QevConsole project file. Will convert it to Kavrel Designer File.\n\nDo you want to proceed?");
        }

        const auto others = files.folder().findChildFiles (juce::File::findFiles, false);

        // A refused conversion leaves only the project file, as does a file of the current
        // version.
        if (c.backupSuffix == nullptr)
            EXPECT_EQ (others.size(), 1);
        else
        {
            EXPECT_EQ (others.size(), 2);
            // The back-up holds the file as it was before opening, not the "older back-up" text
            // placed there first.
            EXPECT_EQ (XreadFileText (files.file (juce::String ("Echo.pjxml") + c.backupSuffix)), text);
        }
    }
}

TEST_F (ProjectFixture, PasswordAndNameChecks)
{
    // The file's KEY is the password's 64-bit hash written as a decimal number, and the console
    // has to find the same value for the typed text.
    const auto key = juce::String (juce::String ("secret").hashCode64());
    const auto file = fixture ("Foxtrot.pjxml", projectFileText (currentHeader, "<PROJECT NAME=\"Other\" KEY=\"" + key + "\"/>\n"));

    struct Case { std::vector<bool> answers; const char* typed; bool opens; size_t boxes; };
    // The case that opens comes last, because the checks after the loop look at the project it
    // leaves.
    const Case cases[] = {
        { { false }, "", false, 1 },                // cancelled: no message
        { { true }, "wrong", false, 2 },            // wrong: "Invalid Password. Please retry."
        { { true }, "secret", true, 1 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        console.xdeleteProjectAndViews();
        presenter.boxes.clear();
        presenter.boxAnswers = c.answers;
        presenter.typedText = c.typed;

        console.xopenProject (file.getFullPathName());

        EXPECT_EQ (console.project != nullptr, c.opens);
        ASSERT_EQ (presenter.boxes.size(), c.boxes);
        EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XTEXT_INPUT);
        EXPECT_EQ (presenter.boxes[0].title, "Change Password");
        EXPECT_EQ (presenter.boxes[0].message, "Please enter project password");
        // Marks the entry as a password for the presenter.
        EXPECT_TRUE (presenter.boxes[0].password);

        if (c.boxes == 2)
        {
            EXPECT_EQ (presenter.boxes[1].message, "Invalid Password. Please retry.");
        }
    }

    // The name stored differs from the file name: the file name wins, which
    // is no edit.
    EXPECT_EQ (console.project->compName, "Foxtrot");
    EXPECT_FALSE (console.project->modified);
}

TEST_F (ProjectFixture, FileCommandsLeaveTheProjectUnmodifiedAndTheHeaderAlike)
{
    // Runs the message loop for 300 ms in steps of 10 ms. Change notices can arrive after a
    // command has returned, so a check made at once could miss one that marks the project
    // modified.
    auto settle = []
    {
        const auto end = juce::Time::getMillisecondCounter() + 300;

        while (juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    };

    // Fetches the panel at each call, because closing and opening a project replaces it.
    auto caption = [this] { return console.projectEditorPanel->XgetProjectTitleBar().XgetPresetCaption(); };
    const juce::String noPreset ("No Active Preset :");

    console.xnewProject();
    settle();
    EXPECT_EQ (caption(), noPreset) << "after New";

    // A file whose stored name is not its file name, as the benchmark's.
    const auto file = fixture ("India.pjxml", projectFileText (currentHeader, "<PROJECT NAME=\"Name\"/>\n"));
    // No, so the new project closes whether or not it asks. The questions are cleared afterwards,
    // so the later check for an empty list covers only the file that is opened next.
    closeAnswer = 2;
    ASSERT_TRUE (console.xcloseProject());
    questions.clear();

    console.xopenProject (file.getFullPathName());
    ASSERT_NE (console.project, nullptr);
    settle();
    // The stored "Name" gives way to the file name. This happens while opening and may not count
    // as an edit.
    EXPECT_EQ (console.project->compName, "India");
    EXPECT_FALSE (console.project->modified) << "after Open";
    EXPECT_FALSE (console.projectEditorPanel->XisSaveButtonShown());
    EXPECT_EQ (caption(), noPreset) << "after Open";

    saveTarget = files.file ("Juliet.pjxml");
    ASSERT_TRUE (console.xsaveAsProject());
    settle();
    EXPECT_FALSE (console.project->modified) << "after Save As";
    EXPECT_EQ (caption(), noPreset) << "after Save As";

    ASSERT_TRUE (console.xsaveProject());
    settle();
    EXPECT_FALSE (console.project->modified) << "after Save";
    EXPECT_EQ (caption(), noPreset) << "after Save";

    // Unchanged, it closes without a question; the first real edit marks it.
    ASSERT_TRUE (console.xcloseProject());
    EXPECT_TRUE (questions.isEmpty()) << questions.joinIntoString ("\n");

    console.xopenProject (saveTarget.getFullPathName());
    ASSERT_NE (console.project, nullptr);
    settle();
    EXPECT_FALSE (console.project->modified);
    // An edit reports itself as every edit of the model does.
    console.project->XpropagateParentModifiedState (true);
    EXPECT_TRUE (console.project->modified);
    ASSERT_TRUE (console.xcloseProject());
    // closeAnswer is still 2, so the edited project closes unsaved after its single question.
    EXPECT_EQ (questions.size(), 1);
}

TEST_F (ProjectFixture, OpenThroughTheChooserRemembersTheFolder)
{
    juce::File sub = files.folder().getChildFile ("sub");
    sub.createDirectory();
    openTarget = sub.getChildFile ("Golf.pjxml");
    openTarget.replaceWithText (projectFileText (currentHeader, "<PROJECT NAME=\"Golf\"/>\n"));

    console.xopenProject();

    // The chooser still started in the old folder. Only the chosen file moves lastBrowseFolder on
    // to "sub".
    EXPECT_EQ (chooserCalls[0], "Please select the project file to open.|" + files.folder().getFullPathName() + "|*.pjxml");
    EXPECT_EQ (XSystemSetting::C_Singleton.lastBrowseFolder, sub);
    ASSERT_NE (console.project, nullptr);
    EXPECT_EQ (console.project->filePath, openTarget.getFullPathName());
}

//==============================================================================
TEST_F (ProjectFixture, ExitIsRefusedWhileOnlineAndOtherwiseClosesTheProject)
{
    console.xnewProject();
    console.projectEditorPanel->xgoOnline (true, false);

    EXPECT_FALSE (console.XcheckAndPrepareToExitApplication());
    EXPECT_TRUE (presenter.boxShown ("Project is in ONLINE state, you cannot close the project.\n\n"
                                     "You need to switch back to design mode before you can close the project."));
    // A refusal leaves nothing to cancel: "Ok" alone.
    ASSERT_FALSE (presenter.boxes.empty());
    EXPECT_EQ (presenter.boxes.back().kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (presenter.boxes.back().firstButton, "Ok");
    EXPECT_TRUE (presenter.boxes.back().secondButton.isEmpty()) << presenter.boxes.back().secondButton;
    EXPECT_TRUE (console.projectEditorPanel->XisOnline());
    // The label appears only once the exit is allowed; a refusal leaves the console as it was.
    EXPECT_EQ (console.shutdownLabel, nullptr);

    console.projectEditorPanel->xgoOnline (false, false);
    // No, so an open question about saving could not hold up the exit.
    closeAnswer = 2;
    EXPECT_TRUE (console.XcheckAndPrepareToExitApplication());
    EXPECT_EQ (console.project, nullptr);
    ASSERT_NE (console.shutdownLabel, nullptr);
    EXPECT_EQ (console.shutdownLabel->getText(), "Shutting down application... ");
    EXPECT_EQ (console.shutdownLabel->getName(), "Shutdown");
    EXPECT_EQ (console.shutdownLabel->findColour (juce::Label::backgroundColourId), juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    // JUCE draws children in order, so being the last child puts the label in front of everything
    // else in the console.
    EXPECT_EQ (console.getChildComponent (console.getNumChildComponents() - 1), console.shutdownLabel.get());

    // A cancelled close question stops the exit.
    console.xnewProject();
    console.project->XpropagateParentModifiedState (true);
    closeAnswer = 0;
    // The project is modified and the answer is cancel, so the close fails and the exit with it.
    EXPECT_FALSE (console.XcheckAndPrepareToExitApplication());
    EXPECT_NE (console.project, nullptr);
}

TEST_F (ProjectFixture, TitleBarButtonsReachTheConsoleAfterTheClick)
{
    console.xnewProject();
    console.project->XpropagateParentModifiedState (true);
    // With a path set, the save button writes directly and opens no chooser.
    console.project->filePath = files.file ("Hotel.pjxml").getFullPathName();
    // Calls the title bar's listener directly, the way a click on one of its buttons would reach
    // it.
    auto* bar = console.projectEditorPanel->XgetProjectTitleBar().listeners.getFirst();
    ASSERT_NE (bar, nullptr);

    // Handed on from the message loop, so a close may delete the bar.
    bar->XtitleButtonActionHandler (TITLE_BUTTON_SAVE);
    // Nothing has happened yet: the save waits in the message queue and runs only in the loop
    // below.
    EXPECT_TRUE (console.project->modified);
    EXPECT_TRUE (XrunMessageLoopUntil ([this] { return ! console.project->modified; }));
    EXPECT_TRUE (files.file ("Hotel.pjxml").existsAsFile());

    bar->XtitleButtonActionHandler (TITLE_BUTTON_CLOSE);
    EXPECT_TRUE (XrunMessageLoopUntil ([this] { return console.project == nullptr; }));
    EXPECT_EQ (console.projectEditorPanel, nullptr);

    // Online, the close is refused with the warning. Asked at once: a panel
    // without a project editor goes back offline after its 200 ms step.
    console.xnewProject();
    console.projectEditorPanel->xgoOnline (true, false);
    // Calls the console's handler directly, without the detour through the message loop, so the
    // panel is still online when it is asked.
    console.XpanelCloseHandler (console.projectEditorPanel.get());
    EXPECT_FALSE (presenter.boxes.empty());
    EXPECT_NE (console.project, nullptr);
}

TEST_F (ProjectFixture, AWindowAskingToBeSelectedIsSelectedOnTheProjectPanel)
{
    console.xnewProject();
    auto& panel = *console.projectEditorPanel;
    // Opens an editor window for the control schematic inside the project panel. The window is
    // then found among the panel's children.
    panel.XeditContainerRequest (1, XCONTAINER_EDITOR_OWN, console.project->controlSchematic.get(), 0);
    XEditorPanel* window = nullptr;

    for (auto* child : panel.getChildren())
        if (auto* editorWindow = dynamic_cast<XEditorPanel*> (child))
            window = editorWindow;

    ASSERT_NE (window, nullptr) << "the controller's editor window did not open";

    // The window asks, then the panel; a component that is no panel, and
    // none, change nothing.
    juce::Component plain;
    // The component that asks, and the expected selection of the panel and of the window after it
    // has asked.
    struct Step { juce::Component* asking; bool panelSelected, windowSelected; };
    // The steps build on each other. Window and panel take the selection from one another; the
    // plain component and the null pointer then have to leave it on the panel. The last step shows
    // that the window can still get it after those two.
    const Step steps[] = {
        { window,  false, true },
        { &panel,  true,  false },
        { &plain,  true,  false },
        { nullptr, true,  false },
        { window,  false, true },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE ((int) (&step - steps));
        console.XpanelSelectedRequestHandler (step.asking);
        EXPECT_EQ (panel.XisSelected(), step.panelSelected);
        EXPECT_EQ (window->XisSelected(), step.windowSelected);
    }
}

TEST_F (ProjectFixture, ProjectContentOpensAndSavesUnchanged)
{
    // Presets, a schedule and control-logic results: what a plain save of the
    // opened file writes opens again and saves to the same bytes.
    const auto key = juce::String (juce::String ("secret").hashCode64());
    // The driver list is not in numeric order, so sorting it on the way through would show. The
    // company name holds an escaped ampersand, which the two saves have to write alike.
    const auto file = fixture ("Hotel.pjxml", projectFileText (currentHeader,
        "<PROJECT DEF_ID=\"130001\" NAME=\"Hotel\" COMPANY_NAME=\"A &amp; B\" PROJECT_TYPE=\"1\" KEY=\"" + key + "\""
        " POWERON_PRESET=\"3\">"
        "<PROJECT_PRESET_LIST DEF_ID=\"78100\"><PROJECT_PRESET DEF_ID=\"78101\" ID=\"3\" NAME=\"Evening\"/></PROJECT_PRESET_LIST>"
        "<SCHEDULER DEF_ID=\"130017\"><SCHEDULE_OBJECT DEF_ID=\"78103\" NAME=\"Dusk\" PRESET_ID=\"3\"/></SCHEDULER>"
        "<CTL_SCHEMATIC DEF_ID=\"130022\" MAX_IO_BUF=\"9\" INSTALLED_DRIVERS=\"5 12 7\"/>"
        "</PROJECT>\n"));

    struct Case { const char* typed; bool opens; };
    const Case cases[] = { { "wrong", false }, { "secret", true } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        console.xdeleteProjectAndViews();
        // Given anew for each attempt, since each opening asks for the password once.
        presenter.boxAnswers = { true };
        presenter.typedText = c.typed;
        console.xopenProject (file.getFullPathName());
        EXPECT_EQ (console.project != nullptr, c.opens);
    }

    ASSERT_NE (console.project, nullptr);
    EXPECT_EQ (console.project->powerOnPreset, 3);
    EXPECT_EQ (console.project->presetContainer->children.size(), 1);
    EXPECT_EQ (console.project->scheduleContainer->children.size(), 1);
    EXPECT_EQ (console.project->controlSchematic->installedDrivers, juce::Array<int> ({ 5, 12, 7 }));

    ASSERT_TRUE (console.xsaveProject());
    // The first save is the reference, not the hand-written file, which leaves out attributes that
    // a save adds.
    const auto saved = XreadFileText (file);
    EXPECT_TRUE (saved.contains (" POWERON_PRESET=\"3\">")) << saved;
    EXPECT_TRUE (saved.contains (" NAME=\"Evening\"")) << saved;
    EXPECT_TRUE (saved.contains (" NAME=\"Dusk\" PRESET_ID=\"3\"")) << saved;
    EXPECT_TRUE (saved.contains (" MAX_IO_BUF=\"9\" INSTALLED_DRIVERS=\"5 12 7\"")) << saved;
    EXPECT_TRUE (files.file ("Hotel.pjxml_Backup_1").existsAsFile());

    // Just saved, so it closes without a question.
    ASSERT_TRUE (console.xcloseProject());
    // The password is asked for again. typedText still holds the right one from the last case, so
    // only the answer has to be supplied.
    presenter.boxAnswers = { true };
    console.xopenProject (file.getFullPathName());
    ASSERT_NE (console.project, nullptr);
    ASSERT_TRUE (console.xsaveProject());
    // Opening and saving has to reproduce the file byte for byte: anything lost, added or
    // reordered on the way through the model would make the second save differ.
    EXPECT_EQ (XreadFileText (file), saved);
}
