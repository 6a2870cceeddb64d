// The USB upgrade dialog: headless against a device whose proxy reports
// through its letters, and on screen following a main-board recovery from
// the Troubleshooting menu to its end against devsim's boot loader.

#include "XAppTestSupport.h"
#include "../gui/XClipCheck.h"

#include <XScreenCapture.h>

#include <base/settings/XSerialPortFolderSetting.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/dialogs/updates/XConsoleDeviceUSBUpgradeDialog.h>
#include <gui/modal/XJuceDialogPresenter.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/text/XTextTables.h>
#include <network/serial/XSerialPort.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>
#include <proxy/pelmor/XPelmorSerialDialogue.h>
#include <proxy/physical/XPelmorPhysicalDevice.h>
#include <serial/XDevsimPelmorBootLoader.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    /** A Pelmor proxy whose USB state the test sets as a running load would. */
    struct XUSBDialogTestProxy : public XPelmorDeviceProxy
    {
        XUSBDialogTestProxy() : XPelmorDeviceProxy (new XPelmorDeviceID()) {}

        // Writes the status text and the share. Where the dialog has to take up a change during an
        // operation, the tests follow it with a letter to the device's actionListenerCallback.
        void report (const juce::String& text, double fraction)   { xsetUSBStatus (text, fraction, -1); }
    };

    struct XUSBDialogEndings : public XModalDialogResultListener
    {
        // Each end is kept as "id:result", so a dialog with id 7 ending with 0 adds "7:0", and
        // both the value and the number of ends can be checked.
        void XmodalDialogResultCallback (int dialogId, int result) override  { endings.add (juce::String (dialogId) + ":" + juce::String (result)); }
        juce::StringArray endings;
    };

    juce::String xUSBDialogLabel (int row)    { return XLabelText::XgetText ((XLabelTextID) row); }

    // Sets the one shared dialog instance against two devices without opening a window. The tests
    // play the load themselves: they set the proxy's state, then hand the device the letter.
    struct XUSBUpgradeDialogTest : public ::testing::Test
    {
        XUSBUpgradeDialogTest()
        {
            XTextTables::XsetCurrentLanguage (0);
            dialog = XConsoleDeviceUSBUpgradeDialog::XgetInstance();
            dialog->resultListeners.add (&endings);
        }

        ~XUSBUpgradeDialogTest() override
        {
            // Deleted here, in the body, while the members are still alive: the dialog holds a
            // pointer to endings and may still be following one of the devices.
            XConsoleDeviceUSBUpgradeDialog::XdeleteInstance();
        }

        XScopedSettings settings;
        XScriptedPresenter presenter;
        XUSBDialogTestProxy proxy, other;
        // The devices take pointers to the proxies, so they are declared after them and destroyed
        // before them.
        XPelmorPhysicalDevice device { &proxy }, second { &other };
        XConsoleDeviceUSBUpgradeDialog* dialog = nullptr;
        XUSBDialogEndings endings;
    };
}

//==============================================================================
TEST_F (XUSBUpgradeDialogTest, FollowsTheLoadAndAsksBeforeAnAbort)
{
    // The state is in place before XsetupDialog, because the dialog has to show the current text
    // and share at once, with no letter sent yet.
    proxy.report ("Erasing flash", 0.25);
    proxy.XsetUSBUpgradeRunning (true);
    dialog->XsetupDialog (&device, XRECOVERY_PELMOR_MAIN_BOARD);

    EXPECT_EQ (dialog->titleLabel.getText(), "Pelmor Main Board " + xUSBDialogLabel (975));
    EXPECT_EQ (dialog->statusLabel.getText(), "Erasing flash");
    EXPECT_EQ (dialog->progress, 0.25);
    // Row 80 labels the button while the load runs and row 79 once it has ended; the tests tell
    // the two states apart by this text.
    EXPECT_EQ (dialog->button.getButtonText(), xUSBDialogLabel (80));
    EXPECT_EQ (dialog->getWidth(), 500);

    // Cancel in the question: nothing changes.
    presenter.boxAnswers = { false };
    // triggerClick only posts the click, so the question appears once the message loop has run.
    // The direct buttonClicked calls further down need no such wait.
    dialog->button.triggerClick();
    XrunMessageLoopUntil ([&] { return ! presenter.boxes.empty(); });
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, XLiteral::XgetText (246));
    EXPECT_FALSE (proxy.XisUSBUpgradeAbortRequested());
    EXPECT_TRUE (endings.endings.isEmpty());

    // The window's close button while the load runs asks the same question.
    presenter.boxAnswers = { false, false };
    // False refuses the close: the user declined the abort, so the dialog still follows its
    // device.
    EXPECT_FALSE (dialog->XcloseRequested());
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[1].message, XLiteral::XgetText (246));
    EXPECT_EQ (dialog->XgetDevice(), &device);

    // Ok: the abort is asked for and the dialog stays until the load reports.
    presenter.boxAnswers = { true };
    dialog->buttonClicked (&dialog->button);
    EXPECT_TRUE (proxy.XisUSBUpgradeAbortRequested());
    EXPECT_TRUE (endings.endings.isEmpty());

    // Plays the end of the aborted load: the running flag is cleared and the status written before
    // the letter "n", on which the dialog turns its button to Ok and shows the failure box.
    proxy.XsetUSBUpgradeRunning (false);
    proxy.report ("Aborted", 0.0);
    device.actionListenerCallback ("n");
    EXPECT_EQ (dialog->button.getButtonText(), xUSBDialogLabel (79));
    EXPECT_EQ (dialog->statusLabel.getText(), "Aborted");
    EXPECT_TRUE (presenter.boxShown (XLiteral::XgetText (256)));

    // The same button now ends the dialog without a question, because the load no longer runs.
    dialog->buttonClicked (&dialog->button);
    EXPECT_EQ (endings.endings, juce::StringArray ({ juce::String (dialog->dialogId) + ":0" }));
    EXPECT_EQ (dialog->XgetDevice(), nullptr);

    // Forgotten: the device's later letters reach it no more.
    const auto boxes = presenter.boxes.size();
    // A success letter would add a box if the dialog were still listening, so an unchanged count
    // shows that it let the device go.
    device.actionListenerCallback ("m");
    EXPECT_EQ (presenter.boxes.size(), boxes);
}

TEST_F (XUSBUpgradeDialogTest, AFailureKeepsTheBarWhereTheWorkStopped)
{
    // The share the bar's fill (its grey) has reached, read off a row above
    // its percentage: the fill moves to the share in steps of the bar's own timer.
    const auto filled = [this]
    {
        // Gives the bar's timer 400 ms to bring the fill to its share; a picture taken at once
        // would catch it on the way.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (400);
        const auto bar = dialog->progressBar.createComponentSnapshot (dialog->progressBar.getLocalBounds(), true, 1.0f);
        const auto grey = dialog->progressBar.findColour (juce::ProgressBar::foregroundColourId);
        const int row = 4;
        int right = 0;

        for (int x = 0; x < bar.getWidth(); ++x)
        {
            const auto pixel = bar.getPixelAt (x, row);

            // The three channel differences together must stay under 30, so slightly shaded pixels
            // count as fill: 9 + 9 + 9 = 27 passes, 10 + 10 + 10 does not.
            if (std::abs (pixel.getRed() - grey.getRed()) + std::abs (pixel.getGreen() - grey.getGreen())
                    + std::abs (pixel.getBlue() - grey.getBlue()) < 30)
                right = x + 1;
        }

        // right is one past the last filled pixel. In a bar 400 wide filled up to pixel 47 it is
        // 48, and 48 / 400 gives 0.12; with no fill at all the result is 0.
        return (double) right / bar.getWidth();
    };

    proxy.XsetUSBUpgradeRunning (true);
    proxy.report (XLiteral::XgetText (249), 0.0);
    dialog->XsetupDialog (&device, XRECOVERY_PELMOR_MAIN_BOARD);
    proxy.report (XLiteral::XgetText (252), 0.12);
    // The letter "l" makes the dialog take up the proxy's new status in mid-operation, here moving
    // the share from 0.0 to 0.12.
    device.actionListenerCallback ("l");
    EXPECT_EQ (dialog->progress, 0.12);
    const double reached = filled();
    // The margin of 0.05 allows for the bar's border and rounding. The later check compares with
    // the measured value instead, which carries the same offset, and so can be as tight as 0.01.
    EXPECT_NEAR (reached, 0.12, 0.05);

    // The proxy ends its failure at no share: the bar stays at 12 % beside
    // the failure the status line names.
    proxy.XsetUSBUpgradeRunning (false);
    proxy.report (XPelmorSerialDialogue::C_lineLostText, 0.0);
    // On "n" the dialog takes the text of the report but not its share of 0.0.
    device.actionListenerCallback ("n");
    EXPECT_EQ (dialog->progress, 0.12);
    EXPECT_NEAR (filled(), reached, 0.01) << "the bar fell back";
    EXPECT_EQ (dialog->statusLabel.getText(), XPelmorSerialDialogue::C_lineLostText);
    EXPECT_TRUE (presenter.boxShown (XLiteral::XgetText (256)));

    // The next operation starts from its own share.
    proxy.XsetUSBUpgradeRunning (true);
    proxy.report (XLiteral::XgetText (249), 0.0);
    // Setting up reads the share afresh, so the 0.12 kept from the failure must not survive into
    // the new operation.
    dialog->XsetupDialog (&device, XRECOVERY_PELMOR_MAIN_BOARD);
    EXPECT_EQ (dialog->progress, 0.0);
}

TEST_F (XUSBUpgradeDialogTest, EachOperationHasItsTitleAndSuccessText)
{
    // One recovery type with the title shown at set-up and the text of the success box. Texts are
    // compared exactly, including the blank that ends the title of type 1.
    struct Row { int type; juce::String title, success; };
    const auto m319 = XLiteral::XgetText (319);
    const Row rows[] = {
        { 0,  xUSBDialogLabel (678), XLiteral::XgetText (255) },
        { 1,  "Ostrevin Diagnostic firmware ", "Ostrevin Diagnostic " + m319 },
        { 3,  "Pelmor CPU Board " + xUSBDialogLabel (678), XLiteral::XgetText (320) },
        { 6,  "Booting recovery mode", "Recovery boot " + XLiteral::XgetText (332) },
        { 8,  "Booting (Full Test) diagnostic mode", "Full Diagnostic boot " + XLiteral::XgetText (334) },
        { 12, "Vek XLR " + xUSBDialogLabel (975), "Vek XLR " + m319 },
        { 13, "Tarpa Amp " + xUSBDialogLabel (975), "Tarpa Amp " + m319 },
        { 42, "Unknown component", "Unknown Component " + XLiteral::XgetText (334) },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.type);
        // Emptied for each row, so that the count of one below speaks of this row alone.
        presenter.boxes.clear();
        // The cast lets the table hold 42, for which the dialog falls back to its texts for an
        // unknown component. The same device is set up again for each row, and a second
        // registration would show as a second box.
        dialog->XsetupDialog (&device, (KavrelPelmorRecoveryType) row.type);
        EXPECT_EQ (dialog->titleLabel.getText(), row.title);

        device.actionListenerCallback ("m");
        ASSERT_EQ (presenter.boxes.size(), 1u);
        EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XINFO);
        EXPECT_EQ (presenter.boxes[0].message, row.success);
        // The box stands beside the dialog, whose own Ok would show under it.
        EXPECT_EQ (presenter.boxes[0].keepClearOf.getComponent(), dialog);
    }
}

TEST_F (XUSBUpgradeDialogTest, AnEndedOperationOffersOneOkWhichEndsTheDialog)
{
    // The Ok buttons the user faces: the dialog's own, when it shows, and
    // those of the boxes presented and not yet dismissed.
    std::vector<bool> dismissed;
    // Counts what the user could press at this moment. The dialog's button counts only while it is
    // visible and reads Ok; its text alone is not enough.
    const auto oksOffered = [&]
    {
        int oks = dialog->button.isVisible() && dialog->button.getButtonText() == xUSBDialogLabel (79) ? 1 : 0;
        // New boxes enter as not dismissed, while the marks of earlier ones are kept.
        dismissed.resize (presenter.boxes.size(), false);

        // The conditional binds more loosely than &&, so a box adds 1 only if it is both
        // undismissed and labelled Ok.
        for (size_t i = 0; i < presenter.boxes.size(); ++i)
            oks += ! dismissed[i] && presenter.boxes[i].firstButton == xUSBDialogLabel (79) ? 1 : 0;

        return oks;
    };

    // The two letters that end an operation, "m" for success and "n" for failure, each with its
    // box. Both must behave alike from here on.
    const struct { const char* letter; juce::String box; } endingsOf[] = {
        { "m", "Pelmor Main Board " + XLiteral::XgetText (319) },
        { "n", XLiteral::XgetText (256) },
    };

    for (auto& ending : endingsOf)
    {
        SCOPED_TRACE (ending.letter);
        presenter.boxes.clear();
        // Cleared together with the boxes, because the marks belong to them by index; an old mark
        // would hide the new box from the count.
        dismissed.clear();
        endings.endings.clear();

        proxy.XsetUSBUpgradeRunning (true);
        dialog->XsetupDialog (&device, XRECOVERY_PELMOR_MAIN_BOARD);
        // In the second pass this also shows that a set-up brings the button back after an ended
        // operation.
        EXPECT_TRUE (dialog->button.isVisible());
        EXPECT_EQ (dialog->button.getButtonText(), xUSBDialogLabel (80));

        proxy.XsetUSBUpgradeRunning (false);
        device.actionListenerCallback (ending.letter);
        ASSERT_EQ (presenter.boxes.size(), 1u);
        EXPECT_EQ (presenter.boxes[0].message, ending.box);
        EXPECT_EQ (dialog->button.getButtonText(), xUSBDialogLabel (79));
        // The dialog's button already reads Ok here, so a count of one means that it is not
        // offered beside the box's.
        EXPECT_EQ (oksOffered(), 1);

        // The box's Ok ends the dialog with its result and lets the device go.
        ASSERT_TRUE (presenter.boxes[0].onDismissed != nullptr);
        // The scripted presenter only records the box, so the test calls what a real box would
        // call when its Ok is pressed.
        presenter.boxes[0].onDismissed();
        dismissed[0] = true;
        EXPECT_EQ (endings.endings, juce::StringArray ({ juce::String (dialog->dialogId) + ":0" }));
        EXPECT_EQ (dialog->XgetDevice(), nullptr);

        // Once ended, a late dismissal ends nothing more.
        presenter.boxes[0].onDismissed();
        EXPECT_EQ (endings.endings.size(), 1);
    }

    // A box of an operation set up again since leaves the new one open.
    presenter.boxes.clear();
    endings.endings.clear();
    dialog->XsetupDialog (&device, XRECOVERY_PELMOR_MAIN_BOARD);
    device.actionListenerCallback ("m");
    ASSERT_EQ (presenter.boxes.size(), 1u);
    // The first operation's box is still open when the second is set up. Its dismissal belongs to
    // the first and must neither end the dialog nor drop the device.
    dialog->XsetupDialog (&device, XRECOVERY_PELMOR_MAIN_BOARD);
    presenter.boxes[0].onDismissed();
    EXPECT_TRUE (endings.endings.isEmpty());
    EXPECT_EQ (dialog->XgetDevice(), &device);
}

TEST_F (XUSBUpgradeDialogTest, ANewDeviceTakesTheRegistrationAndNoDeviceClosesAtOnce)
{
    dialog->XsetupDialog (&device, XRECOVERY_PELMOR_CPU_BOARD);
    // Setting up with another device must also end the listening to the former one: its "m" brings
    // no box, while an "n" from the second does.
    dialog->XsetupDialog (&second, XRECOVERY_PELMOR_CPU_BOARD);

    device.actionListenerCallback ("m");
    EXPECT_TRUE (presenter.boxes.empty());
    second.actionListenerCallback ("n");
    EXPECT_TRUE (presenter.boxShown (XLiteral::XgetText (256)));

    // A device that goes away is no longer followed.
    {
        XUSBDialogTestProxy gone;
        // Held by a pointer so that the device can be destroyed while the dialog follows it. Its
        // proxy is declared first and outlives it.
        auto leaving = std::make_unique<XPelmorPhysicalDevice> (&gone);
        dialog->XsetupDialog (leaving.get(), XRECOVERY_PELMOR_IO_BOARD);
        leaving.reset();
        EXPECT_EQ (dialog->XgetDevice(), nullptr);
    }

    // Without a device the title still comes from the type, and the button ends the dialog at once
    // since there is no load to ask about.
    dialog->XsetupDialog (nullptr, XRECOVERY_TARPA_BIOS);
    EXPECT_EQ (dialog->titleLabel.getText(), "Tarpa Amp " + xUSBDialogLabel (975));
    dialog->buttonClicked (&dialog->button);
    // One end in the whole test: neither the change of device nor the loss of one ended the dialog
    // by itself.
    EXPECT_EQ (endings.endings.size(), 1);
}

TEST_F (XUSBUpgradeDialogTest, TheStatusIsShownWholeAndASuccessInTheSuccessColour)
{
    // The status's own pixels: the painted dialog less the same dialog with no status.
    const auto statusInk = [this] (const juce::String& text)
    {
        // Two pictures of the same dialog, with and without the status, differ just where the text
        // was drawn, so the label's place and font need not be known.
        const auto shot = dialog->createComponentSnapshot (dialog->getLocalBounds(), true, 1.0f);
        const auto kept = dialog->statusLabel.getText();
        dialog->statusLabel.setText ({}, juce::dontSendNotification);
        const auto bare = dialog->createComponentSnapshot (dialog->getLocalBounds(), true, 1.0f);
        // The text is put back before anything is checked, so the dialog is left as it was found.
        dialog->statusLabel.setText (kept, juce::dontSendNotification);
        EXPECT_EQ (kept, text);

        juce::Array<juce::Colour> ink;

        // The colour is taken from the picture with the text, so pixels at the edges of letters
        // are a mix of text and background.
        for (int y = 0; y < shot.getHeight(); ++y)
            for (int x = 0; x < shot.getWidth(); ++x)
                if (shot.getPixelAt (x, y) != bare.getPixelAt (x, y))
                    ink.add (shot.getPixelAt (x, y));

        return ink;
    };

    // The most saturated pixel of the text says its colour.
    const auto strongest = [] (const juce::Array<juce::Colour>& ink)
    {
        // Starts as transparent black, which scores 0, so any opaque coloured pixel beats it. Edge
        // pixels mixed with a grey background are less saturated and lose to the solid core of a
        // letter. With no ink the result stays transparent.
        juce::Colour best;

        for (auto c : ink)
            if (c.getSaturation() * c.getFloatAlpha() > best.getSaturation() * best.getFloatAlpha())
                best = c;

        return best;
    };

    proxy.XsetUSBUpgradeRunning (true);
    dialog->XsetupDialog (&device, XRECOVERY_PELMOR_MAIN_BOARD);

    proxy.XsetUSBUpgradeRunning (false);
    proxy.report (XPelmorSerialDialogue::C_lineLostText, 0.0);
    device.actionListenerCallback ("n");
    // Joined into one string so that a failing check prints the faults themselves and not just
    // their number.
    EXPECT_EQ (XClipCheck::faultsOf (*dialog, "USB upgrade").joinIntoString ("\n"), juce::String());
    EXPECT_TRUE (dialog->createComponentSnapshot (dialog->getLocalBounds()).isValid());
    XScreenCapture::XwriteBesideTestProgram (dialog->createComponentSnapshot (dialog->getLocalBounds()), "USBUpgradeDialogLineLost.png");
    const auto failure = strongest (statusInk (XPelmorSerialDialogue::C_lineLostText));
    // The colour is checked by range, red above 200 and green below 80, since thin strokes may not
    // reach the full text colour.
    EXPECT_GT (failure.getRed(), 200) << failure.toString();
    EXPECT_LT (failure.getGreen(), 80) << failure.toString();

    // A new operation on the same dialog starts in the status colour again.
    for (int run = 0; run < 2; ++run)
    {
        // The second run follows a success on the same dialog, so it would fail if the success
        // colour were kept.
        SCOPED_TRACE (run);
        proxy.XsetUSBUpgradeRunning (true);
        proxy.report ("Sending firmware data to device ...", 0.5);
        dialog->XsetupDialog (&device, XRECOVERY_OSTREVIN_FIRMWARE);
        const auto running = strongest (statusInk ("Sending firmware data to device ..."));
        // Red alone tells the two colours apart: juce::Colours::green is 0, 128, 0 and cannot pass
        // 200.
        EXPECT_GT (running.getRed(), 200) << running.toString();

        proxy.XsetUSBUpgradeRunning (false);
        proxy.report ("USB upgrade successful.", 1.0);
        // The "l" brings in the final text and share first; the "m" after it ends the operation
        // and changes the colour.
        device.actionListenerCallback ("l");
        device.actionListenerCallback ("m");
        XScreenCapture::XwriteBesideTestProgram (dialog->createComponentSnapshot (dialog->getLocalBounds()), "USBUpgradeDialogSuccess.png");
        const auto success = strongest (statusInk ("USB upgrade successful."));
        EXPECT_EQ (success, juce::Colours::green) << success.toString();
    }
}

//==============================================================================
namespace
{
    /** Answers the questions and the port choice from the script, and puts the
        upgrade dialog and the information boxes on the screen for real. */
    struct XUSBRecoveryScreenPresenter : public XScriptedPresenter
    {
        // Only the upgrade dialog goes to the real presenter, recognised by its type. Other
        // dialogs, such as the port choice, stay with the script, so no native answer is needed.
        void XpresentDialog (juce::Component& content, const juce::String& title, bool resizable, bool escapeKeyCloses,
                             std::function<void (int)> onEnd) override
        {
            if (dynamic_cast<XConsoleDeviceUSBUpgradeDialog*> (&content) != nullptr)
            {
                dialogs.push_back ({ title, &content });
                // onEnd is moved on, so the return below matters: it must not be passed on a
                // second time.
                screen.XpresentDialog (content, title, resizable, escapeKeyCloses, std::move (onEnd));
                return;
            }

            XScriptedPresenter::XpresentDialog (content, title, resizable, escapeKeyCloses, std::move (onEnd));
        }

        bool XpresentMessageBox (const XMessageBoxRequest& request, juce::String& text) override
        {
            if (request.kind == XMessageBoxRequest::XINFO)
            {
                // Recorded as well as shown, because boxShown searches this list while the real
                // box stands on the screen.
                boxes.push_back (request);
                return screen.XpresentMessageBox (request, text);
            }

            return XScriptedPresenter::XpresentMessageBox (request, text);
        }

        XJuceDialogPresenter screen;
    };

    /** A main-board recovery file: CRC-32, boot ID 0x5020, an image of the
        header and blocks 4096-byte blocks. */
    juce::File xUSBRecoveryScreenFile (const juce::File& folder, size_t blocks = 3)
    {
        // With blocks = 3 the image is 256 + 12288 + 200 = 12744 bytes, and the file 4 + 2 + 12744
        // = 12750.
        const size_t imageSize = 256 + blocks * 4096 + 200;
        juce::MemoryBlock rest (2 + imageSize);
        auto* bytes = static_cast<juce::uint8*> (rest.getData());
        bytes[0] = 0x50;
        bytes[1] = 0x20;

        // A repeatable pattern that is neither constant nor blank: 2, 15, 28 and so on, wrapping
        // at 256, so i = 20 gives 262 and thus 6.
        for (size_t i = 0; i < imageSize; ++i)
            bytes[2 + i] = (juce::uint8) ((i * 13 + 2) & 0xFF);

        // Taken over the boot ID and the image but not over the checksum itself, then
        // complemented. It is stored high byte first: 0x12345678 becomes 12 34 56 78.
        const auto crc = ~XUtility::XcalculateCRC32 (0, static_cast<const unsigned char*> (rest.getData()), (int) rest.getSize());
        const juce::uint8 word[] = { (juce::uint8) (crc >> 24), (juce::uint8) (crc >> 16), (juce::uint8) (crc >> 8), (juce::uint8) crc };
        juce::MemoryBlock file (word, 4);
        file.append (rest.getData(), rest.getSize());

        auto target = folder.getChildFile ("mainboard.xfw");
        target.replaceWithData (file.getData(), file.getSize());
        return target;
    }

    // Runs a whole console against the simulated boot loader, with the upgrade dialog and the
    // result box really on the screen. Much of what it sets is static, so the destructor has to
    // undo it.
    struct USBRecoveryOnScreen : public ::testing::Test
    {
        USBRecoveryOnScreen()
        {
            XScreenCapture::XparkPointer();
            XTextTables::XsetCurrentLanguage (0);
            // The proxy's status texts, as the network's start-up gives them.
            XOstrevinDeviceProxy::C_literalText = [] (int row) { return XLiteral::XgetGuardedText (row); };
            // Clears what an earlier test may have loaded before loading anew. The check below is
            // an EXPECT because ASSERT returns from its function, which a constructor does not
            // allow.
            XDefinitionLibraryManager::XcleanupLibraries();
            EXPECT_TRUE (XDefinitionLibraryManager::XloadLibraryResources (XDefinitionLibraryManager::C_libraryResources, 19));
        }

        ~USBRecoveryOnScreen() override
        {
            // The closed windows report their ends asynchronously; delivered
            // later, the upgrade dialog's end would reach the next test's
            // console as the answer to its own dialog.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
            loader.stop();
            // The listener list is static and outlives this fixture, so the console is taken off
            // it while it still exists.
            XModalDialog::C_callbackListener.remove (&console);
            XConsoleDeviceUSBUpgradeDialog::XdeleteInstance();
            XDefinitionLibraryManager::XcleanupLibraries();
            XSerialPortFolderSetting::XsetText ({});
            XOstrevinDeviceProxy::C_literalText = nullptr;
        }

        XScopedSettings settings;
        XUSBRecoveryScreenPresenter presenter;
        XTestEnvironment test;
        // Built from test.environment, so test has to be declared before it.
        Console console { test.environment };
        XDevsimPelmorBootLoader loader;
    };
}

TEST_F (USBRecoveryOnScreen, MainBoardRecoveryEndsWithItsSuccessText)
{
    // The loader links its terminal into the serial-port folder of the data
    // folder, where the port list finds it, as with serial:1 at start-up.
    const auto ports = XSerialPortFolderSetting::XgetFolder (XSystemSetting::XgetSettings().dataFolder);
    // Makes sure that the ports are looked for inside the test's own data folder.
    ASSERT_EQ (ports, settings.dataFolder().getChildFile ("SerialPorts"));
    ASSERT_TRUE (ports.createDirectory());

    XDevsimPelmorBootLoader::Options o;
    o.procedure = XDevsimPelmorBootLoader::Procedure::mainIO;
    // The same kind is expected in recoveryKind at the end, once the console has worked with the
    // loader.
    o.mainIOKind = 2;
    o.linkFolder = ports.getFullPathName().toStdString();
    // Started before the command is given, because the port must already be in the list when the
    // console offers the choice.
    ASSERT_TRUE (loader.start (o));
    ASSERT_EQ (XSerialPort::getSerialPortPaths().getValue ("ttyUSB-devsim0", {}), ports.getChildFile ("ttyUSB-devsim0").getFullPathName());

    const auto firmware = xUSBRecoveryScreenFile (settings.dataFolder());
    // Takes the place of the file chooser and hands over the prepared firmware, captured by value.
    test.environment.chooseFile = [firmware] (const juce::String&, const juce::File&, const juce::String&) { return firmware; };
    presenter.answerDialog = [] (juce::Component&, const juce::String& title) -> std::optional<int>
    {
        // Picks the first port when asked for one and leaves every other dialog without an answer
        // from here.
        return title == "Serial Port Selection" ? std::optional<int> (0) : std::nullopt;
    };

    // Gives the menu command directly. The recovery then goes on while the loop below dispatches
    // messages.
    EXPECT_TRUE (console.perform (juce::ApplicationCommandTarget::InvocationInfo (0x2062)));

    const auto success = "Pelmor Main Board " + XLiteral::XgetText (319);
    auto* dialog = XConsoleDeviceUSBUpgradeDialog::XgetInstance();
    const auto limit = juce::Time::getMillisecondCounter() + 60000;

    // Polls every 20 ms for at most 60 seconds, so a transfer that stalls fails at the check
    // below, with the loader's own reason, instead of hanging the test.
    while (! presenter.boxShown (success) && juce::Time::getMillisecondCounter() < limit)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    ASSERT_TRUE (presenter.boxShown (success)) << loader.failure();
    EXPECT_EQ (loader.failure(), "");
    EXPECT_EQ (dialog->titleLabel.getText(), "Pelmor Main Board " + xUSBDialogLabel (975));
    EXPECT_EQ (dialog->statusLabel.getText(), XLiteral::XgetText (253));
    EXPECT_EQ (dialog->button.getButtonText(), xUSBDialogLabel (79));
    EXPECT_EQ (console.recovery->recoveryKind, 2);

    // Let both windows draw, then keep what the screen shows.
    const auto end = juce::Time::getMillisecondCounter() + 600;

    while (juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    const auto shot = XScreenCapture::XcaptureScreen();
    ASSERT_TRUE (shot.isValid());
    EXPECT_TRUE (XScreenCapture::XwriteBesideTestProgram (shot, "USBMainBoardRecovery.png").existsAsFile());

    // The result box stands clear of the dialog: its own Ok does not show
    // under the box's.
    auto* box = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    ASSERT_NE (box, nullptr);
    ASSERT_TRUE (dialog->isShowing());
    // Compared with the top-level window around the dialog, so its title bar and frame count as
    // well.
    EXPECT_FALSE (box->getScreenBounds().intersects (dialog->getTopLevelComponent()->getScreenBounds()))
        << box->getScreenBounds().toString() << " over " << dialog->getTopLevelComponent()->getScreenBounds().toString();

    // One Ok on the screen: the box's, which closes the dialog with it and
    // lets the device go.
    EXPECT_FALSE (dialog->button.isVisible());
    juce::TextButton* boxOk = nullptr;

    // An AlertWindow keeps its buttons among its direct children, so Ok is found by its text.
    for (auto* child : box->getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == xUSBDialogLabel (79))
            boxOk = b;

    ASSERT_NE (boxOk, nullptr);
    // The click is posted, hence the wait for the dialog to disappear.
    boxOk->triggerClick();
    EXPECT_TRUE (XrunMessageLoopUntil ([&] { return ! dialog->isShowing(); }));
    EXPECT_EQ (dialog->XgetDevice(), nullptr);
    // A modal component left behind would block input to the windows of the next test.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F (USBRecoveryOnScreen, ABootLoaderGoneMidTransferEndsTheRecoveryWithItsFailureNamed)
{
    // The cable pulled after the second block: the dialog names the closed
    // line at once instead of standing at its last progress.
    const auto ports = XSerialPortFolderSetting::XgetFolder (XSystemSetting::XgetSettings().dataFolder);
    ASSERT_TRUE (ports.createDirectory());

    XDevsimPelmorBootLoader::Options o;
    o.procedure = XDevsimPelmorBootLoader::Procedure::mainIO;
    o.mainIOKind = 2;
    o.mainIOBlocks = 400;
    o.linkFolder = ports.getFullPathName().toStdString();
    ASSERT_TRUE (loader.start (o));

    // 129 blocks instead of the default 3, so that the stop after the second one falls well inside
    // the transfer.
    const auto firmware = xUSBRecoveryScreenFile (settings.dataFolder(), 129);
    test.environment.chooseFile = [firmware] (const juce::String&, const juce::File&, const juce::String&) { return firmware; };
    presenter.answerDialog = [] (juce::Component&, const juce::String& title) -> std::optional<int>
    {
        return title == "Serial Port Selection" ? std::optional<int> (0) : std::nullopt;
    };

    // Written by the cable thread and read by the message loop, hence atomic.
    std::atomic<bool> pulled { false };
    // The message thread is busy running the recovery, so another one watches the loader. Until
    // the join only EXPECT may be used: an ASSERT returning early would destroy a joinable thread,
    // which ends the program.
    std::thread cable ([this, &pulled]
    {
        const auto until = juce::Time::getMillisecondCounter() + 60000;

        // Looks every millisecond so as to stop soon after the second block. The limit of its own
        // lets the join return even if no block ever arrives.
        while (loader.blocks().size() < 2 && juce::Time::getMillisecondCounter() < until)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        loader.stop();
        // Set after the stop has returned, so true means that the loader is already down.
        pulled = true;
    });

    EXPECT_TRUE (console.perform (juce::ApplicationCommandTarget::InvocationInfo (0x2062)));

    auto* dialog = XConsoleDeviceUSBUpgradeDialog::XgetInstance();
    const auto failure = XLiteral::XgetText (256);
    const auto limit = juce::Time::getMillisecondCounter() + 60000;

    // Waits for both: the failure box shown and the loader stopped.
    while (! (pulled && presenter.boxShown (failure)) && juce::Time::getMillisecondCounter() < limit)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    cable.join();
    ASSERT_TRUE (presenter.boxShown (failure));
    EXPECT_FALSE (presenter.boxShown ("Pelmor Main Board " + XLiteral::XgetText (319)));
    EXPECT_EQ (dialog->statusLabel.getText(), XPelmorSerialDialogue::C_lineLostText);
    EXPECT_EQ (dialog->button.getButtonText(), xUSBDialogLabel (79));
    // The failure must leave the bar at the share reached with the blocks sent.
    EXPECT_GT (dialog->progress, 0.0) << "the bar fell back from the blocks sent";

    const auto end = juce::Time::getMillisecondCounter() + 600;

    while (juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_TRUE (XScreenCapture::XwriteBesideTestProgram (XScreenCapture::XcaptureScreen(), "USBMainBoardRecoveryLineLost.png").existsAsFile());

    // Ends the operation through the dialog's own button this time, with the result box still
    // open.
    dialog->buttonClicked (&dialog->button);
    EXPECT_EQ (dialog->XgetDevice(), nullptr);

    // The box is still modal at this point and is closed by hand, so that it does not stay on into
    // the teardown.
    if (auto* box = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0)))
        box->exitModalState (0);
}
