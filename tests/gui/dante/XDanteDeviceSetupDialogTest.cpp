/*
 * Runs the General and Channel tabs of the Dante setup dialog against a fake box, checking the
 * commands the box logs and the messages a scripted presenter receives. The dialog is a singleton
 * that borrows the fixture's device, so a test first binds the device, then takes a screen by its
 * tab index and clicks its buttons or calls its handlers directly. A triggerClick is only posted,
 * so pump() has to deliver it before its effect can be checked. Answers to yes/no questions are
 * queued in the presenter before the step that opens the question.
 */
#include "XDanteViewTestSupport.h"

#include <gui/dante/XDanteDeviceSetupDialog.h>
#include <gui/dante/XDanteDeviceSetupGeneralScreen.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTextTables.h>

namespace
{
    class XDanteSetupTest : public XDanteDetailTest
    {
    protected:
        void SetUp() override
        {
            XDanteDetailTest::SetUp();
            box.danteName = "Amp-01";
            box.vendor = "Acme Audio";
            device = XmakeDetailDevice (box);
        }

        void TearDown() override
        {
            // The dialog goes while the device it borrows still exists, and the device goes before
            // the box it wraps, which is a member and lives until the fixture is destroyed.
            XDanteDeviceSetupDialog::XdeleteInstance();
            device.reset();
            XDanteDetailTest::TearDown();
        }

        /** Types name into the screen's editor and presses Return while renaming. */
        void rename (XDanteDeviceSetupGeneralScreen& screen, const juce::String& name)
        {
            // The click is posted, so XisRenaming() turns true only after pump(). A failing ASSERT
            // leaves just this helper, and the calling test carries on.
            screen.modifyButton.triggerClick();
            pump();
            ASSERT_TRUE (screen.XisRenaming());
            screen.nameEditor.setText (name, false);
            // Calling the handler directly needs no keyboard focus, and any box it opens has been
            // recorded by the time it returns.
            screen.textEditorReturnKeyPressed (screen.nameEditor);
        }

        XFakePhysicalDevice box;
        std::unique_ptr<XDanteConnectionDetailDevice> device;
        XScriptedDialogPresenter presenter;
    };
}

//==============================================================================
TEST (XDanteDeviceName, LettersDigitsAndInnerHyphensUpToThirtyOne)
{
    // An empty invalid does not mean the name is good: the empty name is refused although it has
    // no bad character to report. A hyphen is reported only at an end, so "Amp-01" passes and
    // "-Amp" gives "-".
    struct Case { const char* name; bool valid; const char* invalid; };
    const Case cases[] = {
        { "Amp-01", true, "" },         { "a", true, "" },             { "Amp_1!", false, "_!" },
        { "-Amp", false, "-" },         { "Amp-", false, "-" },        { "Stage box", false, " " },
        { "", false, "" },              { "Ämp", false, "\xc3\x84" },
    };

    for (const auto& c : cases)
    {
        // fromUTF8 makes the two bytes c3 84 the single character Ä; both sides of the comparison
        // are decoded the same way.
        const auto name = juce::String::fromUTF8 (c.name);
        EXPECT_EQ (XDanteDeviceSetupGeneralScreen::XisValidDeviceName (name), c.valid) << c.name;
        EXPECT_EQ (XDanteDeviceSetupGeneralScreen::XgetInvalidNameCharacters (name), juce::String::fromUTF8 (c.invalid)) << c.name;
    }

    // The letters are valid, so length alone decides: 31 passes and 32 fails.
    EXPECT_TRUE (XDanteDeviceSetupGeneralScreen::XisValidDeviceName (juce::String::repeatedString ("a", 31)));
    EXPECT_FALSE (XDanteDeviceSetupGeneralScreen::XisValidDeviceName (juce::String::repeatedString ("a", 32)));
}

TEST_F (XDanteSetupTest, RenamesOnlyAValidNewNameTheUserConfirms)
{
    auto* dialog = XDanteDeviceSetupDialog::XgetInstance();
    dialog->XsetupConnectionDetailDevice (device.get());
    auto& screen = dynamic_cast<XDanteDeviceSetupGeneralScreen&> (*dialog->XgetScreen (0));
    EXPECT_EQ (screen.XgetDevice(), device.get());
    EXPECT_EQ (screen.getHeight(), 380);
    EXPECT_EQ (screen.nameEditor.getText(), "Amp-01");
    EXPECT_FALSE (screen.nameEditor.isEnabled());

    rename (screen, "Amp_1!");
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes.back().message, "Name contains the following invalid characters: _!");
    EXPECT_EQ (screen.nameEditor.getText(), "Amp-01") << "back to the device's name";

    // Unchanged text is turned away before any question, so no answer is queued for it.
    rename (screen, "Amp-01");
    EXPECT_EQ (presenter.boxes.back().message, "New name is the same as the existing name. Name not changed.");

    presenter.answers.push_back ({ false });
    rename (screen, "amp-01");
    EXPECT_EQ (presenter.boxes.back().message,
               "Renaming a Dante device breaks existing audio routes from this device to other devices\n"
               "Are you sure you want to proceed rename device \"Amp-01\" to \"amp-01\"\nDo you want to proceed?")
        << "case matters: asked";
    // The log has not been cleared since the start, so this covers the two refused names as well
    // as the declined one.
    EXPECT_TRUE (box.calls.isEmpty()) << "declined";

    presenter.answers.push_back ({ true });
    rename (screen, "Amp-02");
    EXPECT_EQ (box.calls, juce::StringArray ({ "name 'Amp-02'" }));
    EXPECT_EQ (screen.nameEditor.getText(), "Amp-02");
    EXPECT_FALSE (screen.XisRenaming());

    // Escape while renaming puts the name back without a box.
    const auto shown = presenter.boxes.size();
    screen.modifyButton.triggerClick();
    pump();
    screen.nameEditor.setText ("Other", false);
    screen.textEditorEscapeKeyPressed (screen.nameEditor);
    // The fake logged the rename but its danteName is still "Amp-01", so Escape restores that and
    // not the "Amp-02" shown before.
    EXPECT_EQ (screen.nameEditor.getText(), "Amp-01");
    EXPECT_EQ (presenter.boxes.size(), shown);
}

TEST_F (XDanteSetupTest, GeneralTabLaysItsNotesOutToTheirText)
{
    // Inside a processor's dialog: the name is fixed and the module cannot
    // reboot on its own, so both notes are shown.
    box.capability = 2;
    auto* dialog = XDanteDeviceSetupDialog::XgetInstance();
    dialog->XsetupConnectionDetailDevice (device.get());
    auto& screen = dynamic_cast<XDanteDeviceSetupGeneralScreen&> (*dialog->XgetScreen (0));
    screen.XactivateScreen (device.get(), false);
    // At scale 1.0 a picture pixel has the same coordinates as the screen, so the layout numbers
    // below apply directly.
    const auto image = screen.createComponentSnapshot (screen.getLocalBounds(), true, 1.0f);
    const int w = screen.getWidth();
    const juce::Font font (XLookAndFeel::C_fontSizeLarge);

    // The red note, whole: as wide as its text and inside the group frame.
    int left = w, right = -1;

    // Finds the leftmost and rightmost strongly red pixel in rows 30 to 49. With no red at all,
    // left stays w and right stays -1, giving a width of -w, which fails the check below.
    for (int y = 30; y < 50; ++y)
        for (int x = 0; x < w; ++x)
            if (const auto p = image.getPixelAt (x, y); p.getRed() > 150 && p.getGreen() < 100 && p.getBlue() < 100)
                left = juce::jmin (left, x), right = juce::jmax (right, x);

    const auto fixedNote = XTextTables::XlookupLabel (345);
    EXPECT_GE (right - left + 1, (int) font.getStringWidthFloat (fixedNote) - 6) << "\"" << fixedNote << "\" cut";
    EXPECT_LT (right, w - 50);
    EXPECT_LT (screen.nameEditor.getRight(), left) << "the name field stops short of the note";

    // The reboot note, whole: as much ink as the text drawn on one long line.
    const auto resetNote = XTextTables::XlookupMessage (109);
    juce::Image wide (juce::Image::ARGB, (int) font.getStringWidthFloat (resetNote) + 40, 30, true);
    {
        // The block ends the Graphics before the pixels of wide are read, so the drawing is
        // complete by then.
        juce::Graphics g (wide);
        g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
        g.setColour (XGUIConstant::C_dialogScreenTextColour);
        g.setFont (font);
        g.drawText (resetNote, 0, 0, wide.getWidth(), 30, juce::Justification::centred, false);
    }

    auto ink = [] (const juce::Image& picture, juce::Rectangle<int> area)
    {
        int dark = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                dark += picture.getPixelAt (x, y).getBrightness() < 0.35f ? 1 : 0;

        return dark;
    };

    const int resetTop = screen.getHeight() - 65;
    // Compares in whole numbers for at least 90 percent: if the single line has 1000 dark pixels,
    // the wrapped note needs 900. A line lost to clipping would cost more than that margin in a
    // note of a few lines.
    EXPECT_GE (ink (image, { 50, resetTop + 10, w - 100, 45 }) * 10, ink (wide, wide.getBounds()) * 9);

    const auto folder = juce::SystemStats::getEnvironmentVariable ("KAVREL_REPORT_PNG", {});

    if (folder.isNotEmpty())
    {
        juce::FileOutputStream out (juce::File (folder).getChildFile ("dante-general.png"));
        // A FileOutputStream on an existing file starts at its end, so without the rewind and
        // truncate a second run would append its picture to the old one.
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

TEST_F (XDanteSetupTest, IdentifyAndResetReportOnlyWhatWasSent)
{
    box.capability = 2;
    auto* dialog = XDanteDeviceSetupDialog::XgetInstance();
    dialog->XsetupConnectionDetailDevice (device.get());
    auto& screen = dynamic_cast<XDanteDeviceSetupGeneralScreen&> (*dialog->XgetScreen (0));
    EXPECT_TRUE (screen.softResetButton.isVisible()) << "the module reboots on its own";

    screen.identifyButton.triggerClick();
    // Neither click has been handled yet, so the answer is in place when pump() delivers the reset
    // and its question opens.
    presenter.answers.push_back ({ true });
    screen.softResetButton.triggerClick();
    pump();
    EXPECT_EQ (box.calls, juce::StringArray ({ "identify", "softreset" }));
    ASSERT_EQ (presenter.boxes.size(), 3u);
    EXPECT_TRUE (presenter.boxes[0].message.startsWith ("Identify request has been sent"));
    EXPECT_EQ (presenter.boxes[1].message, "Do you want to soft reset Dante Device :\"Amp-01\"");
    EXPECT_TRUE (presenter.boxes[2].message.startsWith ("Reset request has been sent"));

    // A box that is not Dante-capable gets nothing and no report of success.
    box.dante = false;
    box.calls.clear();
    presenter.boxes.clear();
    screen.identifyButton.triggerClick();
    pump();
    EXPECT_TRUE (box.calls.isEmpty());
    EXPECT_TRUE (presenter.boxes.empty());
}

TEST_F (XDanteSetupTest, TheDialogForgetsDevicesThatGoAndUnbindsOnDone)
{
    auto* dialog = XDanteDeviceSetupDialog::XgetInstance();
    EXPECT_EQ (dialog, XDanteDeviceSetupDialog::XgetInstance());
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 600, 460));
    auto* screen = dialog->XgetScreen (0);
    EXPECT_EQ (screen->getWidth(), 576);

    dialog->XsetupConnectionDetailDevice (device.get());
    device.reset();
    // The device was destroyed while bound, so a pointer kept by the dialog or the screen would
    // now dangle.
    EXPECT_EQ (dialog->XgetDevice(), nullptr) << "a borrowed device that goes is forgotten";
    EXPECT_EQ (screen->XgetDevice(), nullptr);

    // Two physical bindings: the first wrapper goes, the screen follows.
    XFakePhysicalDevice other;
    dialog->XsetupPhysicalDevice (&box);
    // Kept for comparing addresses only; the next binding destroys this wrapper, so it must not be
    // dereferenced afterwards.
    auto* first = dialog->XgetDevice();
    dialog->XsetupPhysicalDevice (&other);
    EXPECT_NE (dialog->XgetDevice(), first);
    EXPECT_EQ (screen->XgetDevice(), dialog->XgetDevice());
    EXPECT_EQ (screen->XgetPhysicalDevice(), &other);

    // Done has to let go of other too, because that local is destroyed before TearDown deletes the
    // dialog.
    dialog->doneButton.triggerClick();
    pump();
    EXPECT_EQ (dialog->XgetDevice(), nullptr);
    EXPECT_EQ (screen->XgetDevice(), nullptr);
    EXPECT_EQ (dialog->activeScreenIndex, -1);
}

TEST_F (XDanteSetupTest, ChannelTabSendsOneCommandPerChannelAndFollowsTheReports)
{
    for (int k = 0; k < 16; ++k)
        box.receiveNames.add ("In " + juce::String (k + 1));

    for (int k = 0; k < 8; ++k)
    {
        box.transmitNames.add ("0" + juce::String (k + 1));
        box.transmitLabels.add ({});
        box.transmitMuted.add (false);
    }

    // Wraps the box again now that it has channels; nothing is bound yet, so the old wrapper can
    // simply be replaced.
    device = XmakeDetailDevice (box);
    auto* dialog = XDanteDeviceSetupDialog::XgetInstance();
    dialog->XsetupConnectionDetailDevice (device.get());
    dialog->setCurrentTabIndex (3);
    auto& screen = dynamic_cast<XDanteDeviceSetupChannelScreen&> (*dialog->XgetScreen (3));
    EXPECT_EQ (screen.XgetDevice(), device.get());
    EXPECT_EQ (dialog->XgetScreen (0)->XgetDevice(), nullptr) << "one screen bound at a time";
    EXPECT_EQ (screen.getHeight(), 483);
    EXPECT_EQ (screen.receiveRows, 16);
    EXPECT_EQ (screen.transmitRows, 8);
    EXPECT_EQ (screen.muteButtons[4]->getButtonText(), "Mute");

    screen.muteButtons[4]->triggerClick();
    pump();
    EXPECT_EQ (box.calls, juce::StringArray ({ "txmute 4 1" }));
    EXPECT_EQ (screen.muteButtons[4]->getButtonText(), "Mute") << "until the device reports it";
    // The fake logs a mute without applying it, so the test changes the state itself and then
    // raises the report that makes the screen update its button.
    box.transmitMuted.set (4, true);
    screen.XdanteConnectionOutputModifiedHandler (XDANTE_TX_MUTE_CONFIRMED, device.get(), 4, {});
    EXPECT_EQ (screen.muteButtons[4]->getButtonText(), "UnMute");

    box.calls.clear();
    screen.muteAllButton.triggerClick();
    pump();
    EXPECT_EQ (box.calls, juce::StringArray ({ "txmute 0 1", "txmute 1 1", "txmute 2 1", "txmute 3 1",
                                               "txmute 4 1", "txmute 5 1", "txmute 6 1", "txmute 7 1" }));

    box.calls.clear();
    juce::var name ("Vocal L"), label ("Main L"), tooLong (juce::String::repeatedString ("x", 32));
    // The property number holds a one-based row above 1000 for receive and above 2000 for
    // transmit: 1003 becomes receive channel 2 and 2001 transmit channel 0. 2002 would be transmit
    // channel 1, but its 32 characters are one too many.
    screen.XpropertyDataChangedHandler (1003, name);
    screen.XpropertyDataChangedHandler (2001, label);
    screen.XpropertyDataChangedHandler (2002, tooLong);
    EXPECT_EQ (box.calls, juce::StringArray ({ "rxname 2 'Vocal L'", "txlabel 0 'Main L'" }));
    EXPECT_EQ (presenter.boxes.size(), 1u) << "32 characters refused";

    // Reports beyond the rows are ignored.
    screen.XdanteConnectionOutputModifiedHandler (XDANTE_TX_MUTE_CHANGED, device.get(), 128, {});
    // Index 200 is past the 16 receive rows, as 128 is past the 8 transmit rows. Nothing is
    // expected afterwards; the calls just have to return without indexing outside the rows.
    screen.XdanteConnectionInputModifiedHandler (XDANTE_RX_NAME_CHANGED, device.get(), 200, {});
}

TEST_F (XDanteSetupTest, TheDialogIsTitledWithTheDeviceItSetsUpAndFollowsItsRename)
{
    auto* dialog = XDanteDeviceSetupDialog::XgetInstance();
    dialog->XsetupConnectionDetailDevice (device.get());
    dialog->XshowDialog();
    ASSERT_EQ (presenter.dialogs.size(), 1u);
    EXPECT_EQ (presenter.dialogs.back().title, "Dante Device Setup - Amp-01");
    EXPECT_TRUE (presenter.dialogs.back().resizable);
    EXPECT_TRUE (presenter.dialogs.back().escapeKeyCloses);

    // In its window, the title follows the device's new name.
    juce::DocumentWindow window ("", juce::Colours::grey, 0, false);
    // The window must not own the dialog, which is a singleton that TearDown deletes.
    window.setContentNonOwned (dialog, false);
    box.danteName = "Stage-Left";
    // The synchronous message reaches its listeners before returning, so the title can be read
    // without pump().
    device->sendSynchronousChangeMessage();
    EXPECT_EQ (window.getName(), "Dante Device Setup - Stage-Left");
    window.clearContentComponent();

    // Without a device there is nobody to name.
    dialog->XsetupPhysicalDevice (nullptr);
    EXPECT_EQ (dialog->XgetTitle(), "Dante Device Setup");
}
