/*
 * Checks how modal dialog results are routed to registered listeners, and what the message box
 * helpers show and return, without a user at the screen. A scripted presenter records each dialog
 * or box that is requested; the tests then end a dialog with a chosen result, or queue answers
 * beforehand, and compare the records. Dialog tests share a static listener list, so its contents
 * outlive a single test unless cleared. Listeners write into one common log, which makes the order
 * of calls part of what is compared.
 */
#include "../XScopedLanguage.h"
#include "../XScriptedDialogPresenter.h"

#include <gui/text/XLabelText.h>
#include <gui/modal/XMessageBox.h>
#include <gui/modal/XModalDialog.h>

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
    using Log = juce::StringArray;

    // Records every result; optionally runs something during its call.
    struct RecordingListener : public XModalDialogResultListener
    {
        RecordingListener (juce::String listenerName, Log& sharedLog) : name (std::move (listenerName)), log (sharedLog) {}

        void XmodalDialogResultCallback (int dialogId, int result) override
        {
            // Logged before duringCall runs, so a listener that removes itself still leaves its
            // entry. Name "B", id 7 and result 3 give "B 7 3".
            log.add (name + " " + juce::String (dialogId) + " " + juce::String (result));

            if (duringCall)
                duringCall();
        }

        juce::String name;
        // Held by reference: the log must outlive the listener. The fixture's log does, since
        // listeners are locals of the test body.
        Log& log;
        std::function<void()> duringCall;
    };

    class XModalDialogRouting : public ::testing::Test
    {
    protected:
        // The list is static and holds listeners that were locals of the finished test, so it is
        // emptied before the next test registers its own.
        void TearDown() override { XModalDialog::C_callbackListener.clear(); }

        // Runs one full round: opens a non-resizable dialog that Escape closes, then ends it at
        // once with the given result, which triggers the listener calls before this returns.
        void showAndEnd (int dialogId, int result)
        {
            XModalDialog::XdisplayModalDialog (&content, "Title", false, true, dialogId);
            presenter.XendLastDialog (result);
        }

        XScriptedDialogPresenter presenter;
        juce::Component content;
        Log log;
    };
}

TEST_F (XModalDialogRouting, ShowsTheContentWithTheCallersSettings)
{
    XModalDialog::XdisplayModalDialog (&content, "Language Setup", true, false, 2);

    ASSERT_EQ (presenter.dialogs.size(), 1u);
    EXPECT_EQ (presenter.dialogs[0].content, &content);
    EXPECT_EQ (presenter.dialogs[0].title, "Language Setup");
    EXPECT_TRUE (presenter.dialogs[0].resizable);
    EXPECT_FALSE (presenter.dialogs[0].escapeKeyCloses);
}

TEST_F (XModalDialogRouting, ResultsReachEveryListenerLastRegisteredFirst)
{
    RecordingListener a ("A", log), b ("B", log);
    XModalDialog::XaddDialogResultListener (&a);
    XModalDialog::XaddDialogResultListener (&b);
    // Registering A again neither duplicates it nor moves it to the end; if it moved, A would be
    // logged before B.
    XModalDialog::XaddDialogResultListener (&a);      // a second registration is ignored
    XModalDialog::XaddDialogResultListener (nullptr);

    showAndEnd (7, 3);

    EXPECT_EQ (log, (Log { "B 7 3", "A 7 3" }));
    // Two entries, A and B, also show that the null pointer was not stored.
    EXPECT_EQ (XModalDialog::C_callbackListener.size(), 2);
}

TEST_F (XModalDialogRouting, ListenersFollowingTheProtocolAreToldOnce)
{
    RecordingListener a ("A", log), b ("B", log), c ("C", log);

    for (auto* l : { &a, &b, &c })
    {
        // Captures l by value because the loop variable is gone by the time the dialog ends. Each
        // listener removes itself while the list is being walked, and the others must still get
        // their turn.
        l->duringCall = [l] { XModalDialog::C_callbackListener.remove (l); };
        XModalDialog::XaddDialogResultListener (l);
    }

    showAndEnd (1, 0);
    // The first round emptied the list, so this one adds nothing and the log stays at three
    // entries.
    showAndEnd (1, 0);

    EXPECT_EQ (log, (Log { "C 1 0", "B 1 0", "A 1 0" }));
    EXPECT_TRUE (XModalDialog::C_callbackListener.isEmpty());
}

TEST_F (XModalDialogRouting, AListenerRemovedDuringACallIsNotCalled)
{
    RecordingListener a ("A", log), b ("B", log), c ("C", log);
    XModalDialog::XaddDialogResultListener (&a);
    XModalDialog::XaddDialogResultListener (&b);
    XModalDialog::XaddDialogResultListener (&c);
    // C was registered last and is called first, so B leaves the list before its turn while A,
    // further down, must still be reached.
    c.duringCall = [&] { XModalDialog::C_callbackListener.remove (&b); };

    showAndEnd (5, 1);

    EXPECT_EQ (log, (Log { "C 5 1", "A 5 1" }));
}

TEST_F (XModalDialogRouting, ADestroyedListenerIsNeverCalled)
{
    RecordingListener a ("A", log);
    auto b = std::make_unique<RecordingListener> ("B", log);
    auto c = std::make_unique<RecordingListener> ("C", log);
    XModalDialog::XaddDialogResultListener (&a);
    XModalDialog::XaddDialogResultListener (b.get());
    XModalDialog::XaddDialogResultListener (c.get());

    XModalDialog::XdisplayModalDialog (&content, "Title", false, true, 4);
    b.reset();                                         // gone while its dialog is open
    presenter.XendLastDialog (2);

    EXPECT_EQ (log, (Log { "C 4 2", "A 4 2" }));
    // A and C remain; the destroyed B no longer counts.
    EXPECT_EQ (XModalDialog::C_callbackListener.size(), 2);

    // One destroyed during another's call is skipped too.
    log.clear();
    auto d = std::make_unique<RecordingListener> ("D", log);
    XModalDialog::XaddDialogResultListener (d.get());
    RecordingListener e ("E", log);
    XModalDialog::XaddDialogResultListener (&e);
    // The list is now A, C, D, E. E runs first and destroys D, so the walk continues with C and
    // then A.
    e.duringCall = [&] { d.reset(); };
    showAndEnd (4, 0);

    EXPECT_EQ (log, (Log { "E 4 0", "C 4 0", "A 4 0" }));
}

TEST_F (XModalDialogRouting, DialogIdZeroOrLessIsNotRouted)
{
    RecordingListener a ("A", log);
    XModalDialog::XaddDialogResultListener (&a);

    for (int id : { 0, -3 })
    {
        XModalDialog::XdisplayModalDialog (&content, "Title", false, true, id);
        // With no end callback there is nothing to deliver a result, so the dialog is not ended
        // here. The id is printed to tell which pass failed.
        EXPECT_FALSE (presenter.dialogs.back().onEnd) << id;
    }

    EXPECT_TRUE (log.isEmpty());
    EXPECT_TRUE (XModalDialog::C_callbackListener.contains (&a));
}

TEST_F (XModalDialogRouting, ADismissedDialogReportsACancelNeverAnAccept)
{
    // 0 accepts in some dialogs; a dismissal must never look like it.
    EXPECT_LT (XModalDialog::C_dismissedResult, 0);

    RecordingListener a ("A", log);
    XModalDialog::XaddDialogResultListener (&a);
    showAndEnd (9, XModalDialog::C_dismissedResult);

    // The literal -1 also pins the value of C_dismissedResult.
    EXPECT_EQ (log, (Log { "A 9 -1" }));
}

//==============================================================================
namespace
{
    // Each test gets a new presenter, so recorded boxes and queued answers don't carry over.
    class XMessageBoxScripted : public ::testing::Test
    {
    protected:
        XScriptedDialogPresenter presenter;
    };
}

TEST_F (XMessageBoxScripted, BoxesShowTheirLabelsAndReturnTheFirstButton)
{
    struct Case
    {
        std::function<bool()> show;
        XMessageBoxRequest::Kind kind;
        const char* title;
        const char* first;
        const char* second;
    };

    const Case cases[] = {
        { [] { return XMessageBox::XshowWarningMessage ("m"); },   XMessageBoxRequest::XWARNING,  "Warning Detected.", "Ok",  "Cancel" },
        { [] { return XMessageBox::XshowOkCancelMessage ("m"); },  XMessageBoxRequest::XQUESTION, "Please Select",     "Ok",  "Cancel" },
        { [] { return XMessageBox::XshowYesNoMessage ("m"); },     XMessageBoxRequest::XQUESTION, "Please Select",     "Yes", "No" },
        { [] { return XMessageBox::XshowYesCancelMessage ("m"); }, XMessageBoxRequest::XQUESTION, "Please Select",     "Yes", "Cancel" },
    };

    for (const auto& c : cases)
    {
        // Answers are used in order, one per box: the first call gets true, the second false. Both
        // are consumed before the next row.
        presenter.answers = { { true, {} }, { false, {} } };
        EXPECT_TRUE (c.show());
        EXPECT_FALSE (c.show());

        const auto& box = presenter.boxes.back();
        EXPECT_EQ (box.kind, c.kind);
        EXPECT_EQ (box.title, c.title);
        EXPECT_EQ (box.message, "m");
        EXPECT_EQ (box.firstButton, c.first);
        EXPECT_EQ (box.secondButton, c.second);
    }
}

TEST_F (XMessageBoxScripted, InfoBoxDoesNotWait)
{
    XMessageBox::XshowInfoMessage ("Saved.");

    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XINFO);
    EXPECT_EQ (presenter.boxes[0].title, "Application Information");
    EXPECT_EQ (presenter.boxes[0].firstButton, "Ok");
    // An empty second label marks a box with a single button.
    EXPECT_TRUE (presenter.boxes[0].secondButton.isEmpty());
}

TEST_F (XMessageBoxScripted, TextEntryChangesTheTextOnlyOnOk)
{
    juce::String text ("old");
    // The cancelled entry carries "typed" on purpose: text must stay "old" although something was
    // entered. The second answer then replaces it with "new".
    presenter.answers = { { false, "typed" }, { true, "new" } };

    EXPECT_FALSE (XMessageBox::XgetUserStringInput ("Rename", "Name:", text, true));
    EXPECT_EQ (text, "old");
    EXPECT_TRUE (XMessageBox::XgetUserStringInput ("Rename", "Name:", text, true));
    EXPECT_EQ (text, "new");

    const auto& box = presenter.boxes.back();
    EXPECT_EQ (box.kind, XMessageBoxRequest::XTEXT_INPUT);
    EXPECT_EQ (box.title, "Rename");
    EXPECT_EQ (box.message, "Name:");
    EXPECT_TRUE (box.password);
    EXPECT_EQ (box.firstButton, "Ok");
    EXPECT_EQ (box.secondButton, "Cancel");
}

TEST_F (XMessageBoxScripted, LabelsFollowTheCurrentLanguage)
{
    {
        // The inner block ends this language's scope before the German one begins.
        XScopedLanguage italian (4);     // no Italian labels: English
        XMessageBox::XshowYesNoMessage ("m");
        EXPECT_EQ (presenter.boxes.back().title, "Please Select");
        EXPECT_EQ (presenter.boxes.back().firstButton, "Yes");
    }

    XScopedLanguage german (3);
    XMessageBox::XshowYesNoMessage ("m");
    // Expected labels are looked up with an explicit language 3, so the test doesn't depend on the
    // German wording, just on the box following the current language.
    EXPECT_EQ (presenter.boxes.back().title, XLabelText::C_LabelText.XgetText (XLABEL_PLEASE_SELECT, 3));
    EXPECT_EQ (presenter.boxes.back().secondButton, XLabelText::C_LabelText.XgetText (XLABEL_NO, 3));
}
