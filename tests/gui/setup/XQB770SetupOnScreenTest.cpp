#include "XQB770DeviceSetupTestSupport.h"

#include <gui/devices/XNVQB770DeviceGUIComponent.h>

#include <XScreenCapture.h>

#include <cstdlib>

namespace
{
    /** The bridge's tile in a real window on the test's own X server, its
        setup dialog opened and driven by xdotool as a user would; every state
        is written beside the test program. */
    class XQB770SetupOnScreen : public XQB770SetupTest
    {
    protected:
        static void SetUpTestSuite()
        {
            // Without a window manager some window properties are refused; JUCE
            // ignores such X errors only in a standalone application.
            if (juce::JUCEApplicationBase::createInstance == nullptr)
                juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
        }

        void SetUp() override
        {
            XQB770SetupTest::SetUp();
            XModalDialog::XsetPresenter (nullptr);
            XScreenCapture::XparkPointer();
        }

        void TearDown() override
        {
            window.reset();
            XQB770SetupTest::TearDown();
        }

        static void xdotool (const juce::String& arguments)
        {
            const auto command = "xdotool " + arguments;
            EXPECT_EQ (std::system (command.toRawUTF8()), 0) << command;
        }

        /** Clicks the middle of component on screen, count times. */
        static void press (juce::Component& component, int count = 1)
        {
            const auto centre = component.getScreenBounds().getCentre();
            xdotool ("mousemove " + juce::String (centre.x) + " " + juce::String (centre.y));
            xdotool ("click --repeat " + juce::String (count) + " --delay 80 1");
            pump (300);
        }

        static void key (const char* name)
        {
            XScreenCapture::XtypeKey (name);
            pump (300);
        }

        static void picture (const juce::String& name)
        {
            pump (300);
            XScreenCapture::XwriteBesideTestProgram (XScreenCapture::XcaptureScreen(), name);
        }

        std::unique_ptr<juce::DocumentWindow> window;
    };
}

TEST_F (XQB770SetupOnScreen, FromTheTileToASerialChangeAndDone)
{
    auto& bridge = make (true, [] (XQB770DeviceID& r) { r.qb770Mode = 3; });
    XNVQB770DeviceGUIComponent tile (&bridge);
    tile.XobjectInitialize();
    window = std::make_unique<juce::DocumentWindow> ("Kavrel", juce::Colours::white, 0, true);
    window->setUsingNativeTitleBar (true);
    tile.setSize (XNVDeviceGUIComponent::C_tileWidth, XNVDeviceGUIComponent::C_tileHeight);
    window->setContentNonOwned (&tile, true);
    window->setTopLeftPosition (0, 0);
    window->setVisible (true);
    pump (400);

    // A double-click on the tile opens the dialog in a window of its own.
    press (tile, 2);
    auto* dialog = XQB770DeviceSetupDialog::XgetInstance();
    ASSERT_TRUE (dialog->isShowing());
    auto* dialogWindow = dialog->findParentComponentOfClass<juce::DialogWindow>();
    ASSERT_NE (dialogWindow, nullptr);
    EXPECT_EQ (dialogWindow->getName(), "Device Setup");
    EXPECT_EQ (dialog->XgetActiveScreenIndex(), 0);

    press (*dialog->getTabbedButtonBar().getTabButton (2));
    EXPECT_EQ (dialog->XgetActiveScreenIndex(), 2);
    auto& serial = *XQB770DeviceSetupDialog::C_serialScreen;
    EXPECT_FALSE (serial.XisTargetSectionShown());

    // The forwarding mode is the list's second item; choosing it shows the target.
    press (serial.modifyButton);
    ASSERT_TRUE (serial.XisEditing());
    press (serial.modeList);
    key ("Down");
    key ("Return");
    EXPECT_EQ (serial.modeList.getSelectedId(), 2);
    EXPECT_TRUE (serial.XisTargetSectionShown());
    picture ("QB770Setup_SerialEditingMode1.png");

    press (serial.targetIPEditor);
    xdotool ("key ctrl+a");
    xdotool ("type 10.20.30.40");
    press (serial.applyButton);
    ASSERT_EQ (proxy->sent().size(), 1u);
    EXPECT_EQ (proxy->lastSent()->qb770Mode, 1);
    EXPECT_EQ (dotted (proxy->lastSent()->targetIP), "10.20.30.40");

    // The bridge re-announces with it: the success box, closed by Return.
    reannounce (*proxy->lastSent());
    picture ("QB770Setup_Confirmed.png");
    key ("Return");

    press (dialog->doneButton);
    EXPECT_FALSE (dialog->isShowing());
    EXPECT_EQ (dialog->getCurrentTabIndex(), 2);
    EXPECT_EQ (dialog->XgetDevice(), nullptr);
    EXPECT_EQ (serial.XgetDevice(), nullptr);
}
