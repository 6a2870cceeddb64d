// The print and bill-of-materials dialogs opened from the menu commands of a
// running console, on screen: a new project is saved first, the dialogs show,
// turning every drawing off disables the export, and a JPEG export of a
// 2000 x 1500 system view gives a picture of that size.

#include "XAppTestSupport.h"

#include <XScreenCapture.h>

#include <app/shell/ConsoleWindow.h>
#include <base/settings/XSystemSetting.h>
#include <gui/dialogs/project/XConsoleBOMDialog.h>
#include <gui/dialogs/project/XConsoleProjectPrintDialog.h>
#include <gui/modal/XJuceDialogPresenter.h>
#include <gui/modal/XModalDialog.h>
#include <gui/panels/XNetworkViewPanel.h>
#include <gui/text/XTextTables.h>
#include <model/container/XProjectContainer.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

namespace
{
    using XScreenCapture::XcaptureScreen;
    using XScreenCapture::XwriteBesideTestProgram;

    /** The start-up dialogs answered, every message box answered "yes" and
        recorded, every other dialog shown on screen. */
    class XReportScreenPresenter : public XDialogPresenter
    {
    public:
        // The presenter is registered by address, so its destructor has to unregister it before
        // the object goes away.
        XReportScreenPresenter()  { XModalDialog::XsetPresenter (this); }
        ~XReportScreenPresenter() override { XModalDialog::XsetPresenter (nullptr); }

        void XpresentDialog (juce::Component& content, const juce::String& title, bool resizable,
                             bool escapeKeyCloses, std::function<void (int)> onEnd) override
        {
            // A dialog that has a scripted answer never reaches the screen. Its onEnd is posted to
            // the message loop, so the caller gets control back from this call before its result
            // arrives, as with a real window. The answer is copied into the lambda because the
            // local one is gone by then.
            if (const auto answer = XfirstRunAnswer (content, true); answer.has_value())
            {
                juce::MessageManager::callAsync ([onEnd, result = *answer] { if (onEnd) onEnd (result); });
                return;
            }

            screen.XpresentDialog (content, title, resizable, escapeKeyCloses, std::move (onEnd));
        }

        // The reply string stays untouched; only the message text is kept, for the test to look up
        // later.
        bool XpresentMessageBox (const XMessageBoxRequest& request, juce::String&) override
        {
            messages.add (request.message);
            return true;
        }

        int XpresentChoiceBox (const XMessageBoxRequest& request) override
        {
            messages.add (request.message);
            return 0;
        }

        XJuceDialogPresenter screen;
        juce::StringArray messages;
    };

    struct ReportDialogsOnScreen : public ::testing::Test
    {
        ReportDialogsOnScreen()
        {
            XScreenCapture::XparkPointer();
            // The stored settings must be gone before the console is created below, or the start
            // would depend on what an earlier run left behind.
            XSystemSetting::XgetApplicationSupportFolder().getChildFile ("Pelmor (China)").deleteRecursively();
            XTextTables::XsetCurrentLanguage (0);
            test.environment.chooseSaveFile = XrecordingChooser (chosen, [this] { return files.file ("Hall.pjxml"); });
            test.environment.chooseFolder = XrecordingChooser (chosen, [this] { return files.folder(); });
            window = XcreateConsoleApplication (test.environment);
        }

        ~ReportDialogsOnScreen() override
        {
            // The window goes before the singletons. Left to member destruction, it would be
            // destroyed after this body and so outlive them.
            window.reset();
            XreleaseConsoleSingletons();
        }

        // Keeps dispatching messages for the whole time in slices of 10 ms, so painting and posted
        // callbacks go on; a plain sleep would block them.
        static void runFor (int ms)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

            while (juce::Time::getMillisecondCounter() < end)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        // Null means the dialog has no window around it at the moment, or there is no dialog at
        // all. The tests wait on this result both for opening and for closing.
        template <class Dialog>
        static juce::DialogWindow* windowOf (Dialog* dialog)
        {
            return dialog == nullptr ? nullptr : dialog->template findParentComponentOfClass<juce::DialogWindow>();
        }

        XTestFolder files;
        // Declared before window, so the presenter is registered before the console is created and
        // is still alive when the console is destroyed.
        XReportScreenPresenter presenter;
        XTestEnvironment test;
        juce::StringArray chosen;
        std::unique_ptr<ConsoleWindow> window;
    };
}

//==============================================================================
TEST_F (ReportDialogsOnScreen, BothDialogsOpenFromTheMenuAndExport)
{
    ASSERT_TRUE (XrunUntilInNetworkView (*window));
    window->setBounds (0, 0, 1280, 800);
    runFor (300);

    auto& console = *window->console;
    console.xnewProject();
    ASSERT_NE (console.project, nullptr);
    console.project->compName = "Hall";
    console.project->containerWidth = 2000;
    console.project->containerHeight = 1500;

    // "Print Bill Of Material": the new project is saved first.
    console.perform (juce::ApplicationCommandTarget::InvocationInfo (0x2055));
    // The instance is looked up on each poll, so the wait also copes with a dialog that does not
    // exist yet.
    ASSERT_TRUE (XrunMessageLoopUntil ([] { return windowOf (XConsoleBOMDialog::XgetInstance()) != nullptr; }));
    runFor (400);
    EXPECT_TRUE (presenter.messages.contains (XTextTables::XlookupMessage (10)));
    EXPECT_TRUE (files.file ("Hall.pjxml").existsAsFile());
    // At least its 900 px, as wide as its columns need, within the screen.
    const int bomWidth = windowOf (XConsoleBOMDialog::XgetInstance())->getContentComponent()->getWidth();
    EXPECT_GE (bomWidth, 900);
    EXPECT_LE (bomWidth, juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getWidth());
    XwriteBesideTestProgram (XcaptureScreen(), "ReportDialogs_bom.png");

    XConsoleBOMDialog::XgetInstance()->okButton.triggerClick();
    ASSERT_TRUE (XrunMessageLoopUntil ([] { return windowOf (XConsoleBOMDialog::XgetInstance()) == nullptr; }));

    // "Print Project": saved already, so straight to the dialog.
    presenter.messages.clear();
    console.perform (juce::ApplicationCommandTarget::InvocationInfo (0x2054));
    auto* print = XConsoleProjectPrintDialog::XgetInstance();
    ASSERT_TRUE (XrunMessageLoopUntil ([print] { return windowOf (print) != nullptr; }));
    runFor (400);
    // Means something only because the list was emptied before the command: the first command left
    // this same message in it.
    EXPECT_FALSE (presenter.messages.contains (XTextTables::XlookupMessage (10)));

    auto& screen = *XConsoleProjectPrintDialog::C_PrintScreen;
    // With a single check box, one click turns every drawing off, which is the state the export
    // button has to react to.
    ASSERT_EQ (screen.checkBoxes.size(), 1);
    EXPECT_TRUE (screen.exportButton.isEnabled());
    XwriteBesideTestProgram (XcaptureScreen(), "ReportDialogs_print.png");

    // triggerClick only posts the click, so the loop has to run before the button state is read.
    screen.checkBoxes[0]->triggerClick();
    runFor (300);
    EXPECT_FALSE (screen.exportButton.isEnabled());
    XwriteBesideTestProgram (XcaptureScreen(), "ReportDialogs_print_none.png");

    screen.checkBoxes[0]->triggerClick();
    runFor (300);
    ASSERT_TRUE (screen.exportButton.isEnabled());
    // The synchronous notification has the format change handled before the export click is even
    // posted.
    screen.formatBox.setSelectedId (XConsoleProjectPrintScreen::C_formatJPEG, juce::sendNotificationSync);
    screen.exportButton.triggerClick();
    ASSERT_TRUE (XrunMessageLoopUntil ([this] { return files.file ("Hall.jpg").existsAsFile(); }));
    // The file can exist before the export is finished; the extra time lets the writing end and
    // the closing message be recorded before both are checked.
    runFor (300);

    const auto picture = juce::ImageFileFormat::loadFrom (files.file ("Hall.jpg"));
    EXPECT_EQ (picture.getWidth(), 2000);
    EXPECT_EQ (picture.getHeight(), 1500);
    EXPECT_TRUE (presenter.messages.contains (XTextTables::XlookupMessage (194) + files.folder().getFullPathName()));
    // 800 x 600 keeps the 4:3 shape of 2000 x 1500.
    XwriteBesideTestProgram (picture.rescaled (800, 600), "ReportDialogs_jpeg.png");

    print->okButton.triggerClick();
    // The pointer fetched earlier is used again here, so this wait relies on the dialog object
    // outliving its window.
    ASSERT_TRUE (XrunMessageLoopUntil ([print] { return windowOf (print) == nullptr; }));
}
