// The project password dialog, answered by a scripted presenter.

#include "../../XScopedLanguage.h"
#include "../../XWidgetTestSupport.h"
#include "../../XScriptedDialogPresenter.h"

#include <gui/dialogs/project/XConsoleProjectPasswordDialog.h>
#include <gui/twins/XGUIConstant.h>
#include <model/container/XProjectContainer.h>

#include <gtest/gtest.h>

namespace
{
    using XPasswordAnswer = XScriptedDialogPresenter::Answer;

    // Joins the shared password dialog to a presenter that replies from a prepared list and
    // records the boxes it was asked to show. The dialog is deleted in the destructor body, while
    // the project and the presenter still exist.
    struct XPasswordFixture : public ::testing::Test
    {
        XPasswordFixture()
        {
            XGUIConstant::XinitializeConstant();
            dialog = XConsoleProjectPasswordDialog::XgetInstance();
            screen = XConsoleProjectPasswordDialog::C_passwordScreen;
        }

        ~XPasswordFixture() override
        {
            XConsoleProjectPasswordDialog::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
        }

        // Sets the project up with key, unmodified, and presses button with
        // the given answers.
        void press (juce::Button& button, std::initializer_list<XPasswordAnswer> answers)
        {
            // Dropping the earlier boxes makes messages() cover this press alone.
            presenter.boxes.clear();
            // Answers are used up in order, one for each question. One left over means that the
            // dialog stopped asking sooner than the test expects.
            presenter.answers.assign (answers);
            button.triggerClick();
            XpumpMessages();
            EXPECT_TRUE (presenter.answers.empty()) << "every scripted answer is asked for";
        }

        // Lists the texts in the order shown, closing notices included, so the last entry tells at
        // which step a press ended.
        juce::StringArray messages() const
        {
            juce::StringArray shown;

            for (auto& box : presenter.boxes)
                shown.add (box.message);

            return shown;
        }

        juce::ScopedJuceInitialiser_GUI gui;
        XScopedLanguage language { 0 };
        XScriptedDialogPresenter presenter;
        XProjectContainer project;
        XConsoleProjectPasswordDialog* dialog = nullptr;
        XConsoleProjectPasswordScreen* screen = nullptr;
    };

    XPasswordAnswer xPasswordOk (const juce::String& text)   { return { true, text }; }
    // The flag tells acceptance from refusal, so a cancelled text box and a "no" to a question are
    // the same answer.
    const XPasswordAnswer xPasswordCancel { false, {} };
    const XPasswordAnswer xPasswordYes { true, {} };
}

TEST_F (XPasswordFixture, AddingAsksTwiceAndStoresTheHash)
{
    dialog->XsetupDialog (&project);
    EXPECT_EQ (screen->getHeight(), 75);
    EXPECT_EQ (screen->XgetStatusText(), "Project has no password");
    EXPECT_EQ (screen->changeButton.getButtonText(), "Add Password");
    EXPECT_FALSE (screen->clearButton.isEnabled());

    press (screen->changeButton, { xPasswordOk ("abc"), xPasswordOk ("abc") });
    // The key is the decimal form of JUCE's 64-bit string hash, which multiplies by 101 for each
    // character: 97 * 10201 + 98 * 101 + 99 = 999494 for "abc".
    EXPECT_EQ (project.key, "999494");
    EXPECT_TRUE (project.modified);
    // Two answers but three boxes: the closing notice takes none from the list.
    ASSERT_EQ (presenter.boxes.size(), 3u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XTEXT_INPUT);
    EXPECT_TRUE (presenter.boxes[0].password);
    EXPECT_EQ (presenter.boxes[0].title, "Change Password");
    EXPECT_EQ (messages(), juce::StringArray ({ "Please enter project new password", "Please re-enter project password to confirm",
                                                "Password has successfully been set for project" }));

    // The screen follows the new key at once.
    EXPECT_EQ (screen->XgetStatusText(), "Project has password protection");
    EXPECT_EQ (screen->changeButton.getButtonText(), "Change Password");
    EXPECT_TRUE (screen->clearButton.isEnabled());
}

TEST_F (XPasswordFixture, RefusalsAndCancelsLeaveTheKeyAndTheModifiedState)
{
    // The key is set before the setup, so the dialog opens on a project that is already protected.
    project.key = XProjectContainer::XpasswordKey ("abc");
    dialog->XsetupDialog (&project);

    // Each case stops at a different point or for a different reason, and lastMessage pins that
    // down. An empty current password is refused like a wrong one, whereas a cancel ends quietly
    // on the question itself.
    struct Case
    {
        const char* what;
        bool clear;
        std::initializer_list<XPasswordAnswer> answers;
        const char* lastMessage;
    };

    const Case cases[] =
    {
        { "wrong current, change", false, { xPasswordOk ("abd") }, "Invalid Password. Please retry." },
        { "empty current, clear", true, { xPasswordOk ("") }, "Invalid Password. Please retry." },
        { "cancelled current", true, { xPasswordCancel }, "Please enter project password" },
        { "two new ones differ", false, { xPasswordOk ("abc"), xPasswordOk ("new1"), xPasswordOk ("new2") },
          "New password verification error. Please retry." },
        { "empty new one", false, { xPasswordOk ("abc"), xPasswordOk ("") }, "Password cannot be empty. Please retry." },
        { "cancelled confirmation", false, { xPasswordOk ("abc"), xPasswordOk ("new1"), xPasswordCancel },
          "Please re-enter project password to confirm" },
        { "no to clearing", true, { xPasswordOk ("abc"), XPasswordAnswer { false, {} } },
          "Are you sure you want to clear the password?" }
    };

    for (auto& c : cases)
    {
        // Cleared for each case, so that a mark left by one cannot hide behind the next.
        project.modified = false;
        press (c.clear ? screen->clearButton : screen->changeButton, c.answers);
        EXPECT_EQ (project.key, "999494") << c.what;
        EXPECT_FALSE (project.modified) << c.what;
        EXPECT_EQ (messages()[messages().size() - 1], c.lastMessage) << c.what;
    }
}

TEST_F (XPasswordFixture, ChangingAndClearingAskForTheCurrentPassword)
{
    project.key = XProjectContainer::XpasswordKey ("abc");
    dialog->XsetupDialog (&project);

    // The current password comes first, then the new one twice.
    press (screen->changeButton, { xPasswordOk ("abc"), xPasswordOk ("Stage-2"), xPasswordOk ("Stage-2") });
    EXPECT_EQ (project.key, juce::String (juce::String ("Stage-2").hashCode64()));
    EXPECT_TRUE (project.modified);

    project.modified = false;
    // The current password is now "Stage-2", since the change above took effect; "abc" would be
    // refused.
    press (screen->clearButton, { xPasswordOk ("Stage-2"), xPasswordYes });
    // An empty key is the state without a password, which is why the button texts return to those
    // of a new project.
    EXPECT_TRUE (project.key.isEmpty());
    EXPECT_TRUE (project.modified);
    EXPECT_EQ (messages()[messages().size() - 1], "Password has been cleared for the project");
    EXPECT_FALSE (screen->clearButton.isEnabled());
    EXPECT_EQ (screen->changeButton.getButtonText(), "Add Password");
}

TEST_F (XPasswordFixture, LayoutWithAndWithoutAProject)
{
    dialog->setSize (550, 150);
    dialog->XsetupDialog (&project);
    EXPECT_EQ (dialog->okButton.getBounds(), juce::Rectangle<int> (238, 111, 70, 30));
    // The scroll area leaves 2 pixels on either side, 550 - 4 = 546, and the screen is 20 narrower
    // still.
    EXPECT_EQ (XConsoleProjectPasswordDialog::C_passwordScroll->getBounds().getWidth(), 546);
    EXPECT_EQ (screen->getWidth(), 526);
    EXPECT_EQ (screen->clearButton.getBounds(), juce::Rectangle<int> (276, 30, 90, 25));
    EXPECT_EQ (screen->changeButton.getBounds(), juce::Rectangle<int> (366, 30, 90, 25));

    dialog->setSize (400, 150);
    // The same deductions would give 400 - 24 = 376, but the screen does not shrink below 480 and
    // scrolls instead.
    EXPECT_EQ (screen->getWidth(), 480);

    dialog->XsetupDialog (nullptr);
    EXPECT_EQ (screen->getHeight(), 10);
    // Without a project the buttons are taken off the screen, not merely disabled.
    EXPECT_EQ (screen->clearButton.getParentComponent(), nullptr);
    // A button without a parent can still deliver a click, so the handler itself must cope with a
    // null project and ask nothing.
    screen->changeButton.triggerClick();
    XpumpMessages();
    EXPECT_TRUE (presenter.boxes.empty());
}
