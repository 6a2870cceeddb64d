/*
 * Works two setup pages with real pointer and key events and checks the commands that reach the
 * recording sender. Each test fills in a device's identity, brings the page on screen, then
 * clicks, types or drags. The page has to be shown first, because the pointer is aimed at screen
 * positions. settle lets the exchange with the device finish before the sent list is read.
 */
#include "XOnScreenFixture.h"
#include "XWallPlateTestSupport.h"

#include <XScreenCapture.h>

#include <cstdlib>

using namespace XWallPlateTest;

namespace
{
    /** The setup dialog and the amplifier page in a real window on the test's
        own X server, driven by xdotool as a user would; the pictures are
        written beside the test program. */
    class XWallPlateSetupOnScreen : public XOnScreenFixture<XWallPlateSetupScreensTest>
    {
    protected:
        XScreenCapture::XWindowManagerAtoms atoms;
    };
}

//==============================================================================
TEST_F (XWallPlateSetupOnScreen, BluetoothNameTypedAndAppliedThroughTheDialog)
{
    auto& device = make ("ZNB-IO-BT");
    auto& id = idOf (device);
    id.deviceBTEnabled = true;
    id.deviceBTBroadcastName = "Lobby";
    id.deviceBTConnectionMode = 0;
    id.deviceBTSupportedProfile = 1;

    auto* dialog = XDeviceSetupDialog::XgetInstance();
    dialog->XsetupDevice (&device);
    show (*dialog, 600, 460);
    click (*dialog->getTabbedButtonBar().getTabButton (3));
    auto& page = *XDeviceSetupDialog::C_bluetoothScreen;
    ASSERT_EQ (page.XgetDevice(), &device);
    ASSERT_TRUE (page.isShowing());
    picture ("wallplate-onscreen-bluetooth.png");

    click (page.modifyButton);
    ASSERT_TRUE (page.XisModifying());
    click (page.nameEditor);
    // Selects "Lobby" so that the typed name replaces it instead of being added to it.
    xdotool ("key ctrl+a");
    // The inner quotes keep the name one argument, with its space.
    xdotool ("type --delay 30 'Town Hall'");
    pump (200);
    EXPECT_EQ (page.nameEditor.getText(), "Town Hall");
    picture ("wallplate-onscreen-bluetooth-editing.png");

    click (page.applyButton);
    settle (page);
    ASSERT_FALSE (sender.sent().isEmpty());
    EXPECT_EQ (sender.sent()[0], "SetStr /CPU/BT/BroadcastName Town Hall");
    EXPECT_EQ (sender.sent().strings.getLast(), "Set /CPU/BT/ConfigApply 1");

    click (page.radioButton);
    settle (page);
    EXPECT_EQ (page.radioButton.getButtonText(), "Radio Disabled");
    picture ("wallplate-onscreen-bluetooth-applied.png");
}

TEST_F (XWallPlateSetupOnScreen, AmplifierVolumeDraggedSendsAFewValuesAndTheLastOne)
{
    auto& device = make ("TARPA-AMP");
    idOf (device).deviceAmpTestVolume = 5;
    auto& page = open (amp, device);
    show (page, 560, 530);
    EXPECT_TRUE (page.isTimerRunning());

    const auto slider = page.volumeSlider.getScreenBounds();
    // getPositionOfValue counts from the slider's own left edge, so the screen x is added to press
    // on the thumb at value 5.
    const int thumbX = slider.getX() + juce::roundToInt (page.volumeSlider.getPositionOfValue (5));
    const auto start = juce::Time::getMillisecondCounter();
    // One xdotool call holds the button through six moves of 10 pixels, 60 in all; --sync waits
    // for the pointer to arrive before the next move.
    xdotool ("mousemove " + juce::String (thumbX) + " " + juce::String (slider.getCentreY())
             + " mousedown 1 mousemove_relative --sync 10 0 mousemove_relative --sync 10 0 mousemove_relative --sync 10 0"
             + " mousemove_relative --sync 10 0 mousemove_relative --sync 10 0 mousemove_relative --sync 10 0 mouseup 1");
    pump (100);
    const auto seconds = (juce::Time::getMillisecondCounter() - start) / 1000.0;
    settle (page);

    const auto sent = sender.sent();
    const int finalValue = (int) page.volumeSlider.getValue();
    EXPECT_GT (finalValue, 5);
    ASSERT_FALSE (sent.isEmpty());
    EXPECT_EQ (sent.strings.getLast(), "Set /CPU/TARPA-AMP/TestVol " + juce::String (finalValue)) << "the value let go of";
    // Five values a second, plus two for the first and the last: a drag of 0.6 s may send at most
    // 2 + 3 = 5.
    EXPECT_LE (sent.size(), 2 + (int) (seconds * 5)) << sent.joinIntoString (" | ");
    picture ("wallplate-onscreen-amplifier.png");
}
