// The Console's prompts on their own: the choosers start in the last folder
// used and move it to the chosen file's folder, and the three-way question
// goes through the environment.

#include "../XAppTestSupport.h"

#include <app/console/XConsolePrompts.h>
#include <base/settings/XSystemSetting.h>

#include <gtest/gtest.h>

namespace
{
    struct PromptsFixture : public ::testing::Test
    {
        PromptsFixture()
        {
            auto& settings = XSystemSetting::XgetSettings();
            savedFolder = settings.lastBrowseFolder;
            settings.lastBrowseFolder = juce::File ("/tmp/kavrel-prompts-start");
        }

        ~PromptsFixture() override
        {
            XSystemSetting::XgetSettings().lastBrowseFolder = savedFolder;
        }

        XConsoleEnvironment environment;
        juce::Component parent;
        juce::File savedFolder;
    };

    struct ResultListener : public XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int, int) override {}
    };
}

TEST_F (PromptsFixture, ChoosersStartInTheLastFolderAndMoveItOnlyWhenAFileIsChosen)
{
    struct Case { bool toSave; bool openSet; bool saveSet; juce::String answer; juce::String calls; juce::String folderAfter; };

    const Case cases[] =
    {
        // The chooser asked is the one the kind names; the other stays silent.
        { false, true,  true,  "/tmp/a/open.pjxml", "open|/tmp/kavrel-prompts-start|*.pjxml", "/tmp/a" },
        { true,  true,  true,  "/tmp/b/save.pjxml", "save|/tmp/kavrel-prompts-start|*.pjxml", "/tmp/b" },
        // Cancelled: nothing chosen, the folder stays.
        { false, true,  true,  "",                  "open|/tmp/kavrel-prompts-start|*.pjxml", "/tmp/kavrel-prompts-start" },
        // No chooser of that kind: nobody is asked.
        { true,  true,  false, "/tmp/c/x.pjxml",    "",                                       "/tmp/kavrel-prompts-start" },
        { false, false, true,  "/tmp/c/x.pjxml",    "",                                       "/tmp/kavrel-prompts-start" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((c.toSave ? "save " : "open ") + c.answer);
        XSystemSetting::XgetSettings().lastBrowseFolder = juce::File ("/tmp/kavrel-prompts-start");
        juce::StringArray calls;

        auto answer = [&c] { return c.answer.isEmpty() ? juce::File() : juce::File (c.answer); };
        environment.chooseFile = c.openSet ? XrecordingChooser (calls, answer) : XConsoleEnvironment::XFileChooser();
        environment.chooseSaveFile = c.saveSet ? XrecordingChooser (calls, answer) : XConsoleEnvironment::XFileChooser();

        ResultListener listener;
        XConsolePrompts prompts (environment, parent, listener);
        const auto chosen = prompts.XchooseFromLastFolder (c.toSave, c.toSave ? "save" : "open", "*.pjxml");

        EXPECT_EQ (chosen, c.calls.isEmpty() ? juce::File() : answer());
        EXPECT_EQ (calls.joinIntoString (";"), c.calls);
        EXPECT_EQ (XSystemSetting::XgetSettings().lastBrowseFolder.getFullPathName(), c.folderAfter);
    }
}

TEST_F (PromptsFixture, TheThreeWayQuestionTakesTheEnvironmentsAnswer)
{
    for (int answer : { 0, 1, 2 })
    {
        juce::String asked;
        environment.askYesNoCancel = [&asked, answer] (const juce::String&, const juce::String& text)
        {
            asked = text;
            return answer;
        };

        ResultListener listener;
        const XConsolePrompts prompts (environment, parent, listener);

        EXPECT_EQ (prompts.XaskYesNoCancel ("Save the changes?"), answer);
        EXPECT_EQ (asked, "Save the changes?");
    }
}
