// These tests put real windows on the screen; the test runner provides one
// through Xvfb.

#include "XScopedLanguage.h"

#include <gui/modal/XJuceDialogPresenter.h>
#include <gui/text/XLabelText.h>
#include <gui/modal/XMessageBox.h>
#include <gui/modal/XModalDialog.h>

#include <XScreenCapture.h>

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace
{
    class XOnScreen : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            // Without a window manager some window properties are refused; JUCE
            // ignores such X errors only in a standalone application, so the
            // test process passes for one (Xlib would otherwise end it).
            if (::juce::JUCEApplicationBase::createInstance == nullptr)
                ::juce::JUCEApplicationBase::createInstance = [] () -> ::juce::JUCEApplicationBase* { return nullptr; };

            // Comes after createInstance is set, so that the framework already passes for a
            // standalone application when it starts its windowing code.
            juce = std::make_unique<::juce::ScopedJuceInitialiser_GUI>();
        }

        static void TearDownTestSuite() { juce.reset(); }

        // The listeners live on the tests' stacks. Clearing the list here keeps a test that
        // stopped before its result arrived from leaving a dangling pointer to the next one.
        void TearDown() override        { XModalDialog::C_callbackListener.clear(); }

        /** Delivers messages until done holds; a bounded number of rounds, so a
            broken case fails instead of hanging. */
        static bool pumpUntil (const std::function<bool()>& done)
        {
            // done is asked before each round, so a condition that already holds delivers no
            // messages. 500 rounds of 5 ms give up after roughly 2.5 seconds.
            for (int round = 0; round < 500 && ! done(); ++round)
                ::juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

            return done();
        }

        /** Once the box is on screen, hands it to inspect and then clicks the
            button with the given text. */
        static void clickWhenShown (const ::juce::String& buttonText,
                                    std::function<void (::juce::AlertWindow&)> inspect = {}, int attempts = 500)
        {
            ::juce::MessageManager::callAsync ([=]
            {
                // Index 0 is the frontmost modal component. Null, or one that is not an
                // AlertWindow, counts as not shown yet.
                auto* box = dynamic_cast<::juce::AlertWindow*> (::juce::ModalComponentManager::getInstance()->getModalComponent (0));

                if (box == nullptr)
                {
                    // Each retry is a new message with one attempt fewer, so the loop that opens
                    // the box gets its turn between two looks. Starting at 500, the last look is
                    // made with 0 left.
                    if (attempts > 0)
                        clickWhenShown (buttonText, inspect, attempts - 1);

                    return;
                }

                // Runs before the click, so inspect may also change the box, as the text entry
                // test does when it types a new name.
                if (inspect)
                    inspect (*box);

                // triggerClick only posts the click, so the box ends later, from the message loop.
                // The return leaves the whole lambda and so skips the failure below.
                for (auto* child : box->getChildren())
                    if (auto* button = dynamic_cast<::juce::TextButton*> (child))
                        if (button->getButtonText() == buttonText)
                            return button->triggerClick();

                ADD_FAILURE() << "no button " << buttonText;
                // The caller waits in the box's modal loop; ending the box lets the test go on and
                // report the failure instead of hanging.
                box->exitModalState (0);
            });
        }

        static std::unique_ptr<::juce::ScopedJuceInitialiser_GUI> juce;
    };

    std::unique_ptr<::juce::ScopedJuceInitialiser_GUI> XOnScreen::juce;

    struct ResultListener : public XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int dialogId, int result) override
        {
            // Takes itself off after one result, so a test must add the listener again before each
            // showing it wants to hear about.
            XModalDialog::C_callbackListener.remove (this);
            told = std::make_pair (dialogId, result);
        }

        // Empty until a result arrives. An optional is needed because 0 is a valid result code and
        // could not mark "nothing yet".
        std::optional<std::pair<int, int>> told;
    };

    // The tests own this component and the dialog only borrows it. window() is null while no
    // dialog holds the content, which is how the tests see that a window has gone.
    struct Content : public ::juce::Component
    {
        Content() { setSize (200, 100); }
        ::juce::DialogWindow* window() { return findParentComponentOfClass<::juce::DialogWindow>(); }
    };
}

TEST_F (XOnScreen, TwoButtonBoxReturnsTheChosenButton)
{
    XScopedLanguage language (0);

    // Queued before the box is opened, because the call below returns only when the box is
    // answered; the click is delivered by the box's own loop.
    clickWhenShown ("Ok", [] (::juce::AlertWindow& box) { EXPECT_EQ (box.getName(), "Warning Detected."); });
    EXPECT_TRUE (XMessageBox::XshowWarningMessage ("Overwrite the file?"));

    clickWhenShown ("No", [] (::juce::AlertWindow& box) { EXPECT_EQ (box.getName(), "Please Select"); });
    EXPECT_FALSE (XMessageBox::XshowYesNoMessage ("Save the project?"));
}

TEST_F (XOnScreen, TextEntryReturnsTheEditedLineOnlyOnOk)
{
    // Goes in as the editor's first text and comes back changed only on Ok: "new name" after the
    // first box, and still "new name" after "typed" is cancelled in the second.
    juce::String text ("old name");

    clickWhenShown ("Ok", [] (::juce::AlertWindow& box)
    {
        auto* editor = box.getTextEditor ("UserInput");
        // A failed ASSERT returns from this lambda only, so clickWhenShown still presses the
        // button and the box still closes.
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), "old name");
        EXPECT_EQ (editor->getPasswordCharacter(), (::juce::juce_wchar) 0x2022);
        editor->setText ("new name");
    });
    EXPECT_TRUE (XMessageBox::XgetUserStringInput ("Rename", "Name:", text, true));
    EXPECT_EQ (text, "new name");

    clickWhenShown ("Cancel", [] (::juce::AlertWindow& box) { box.getTextEditor ("UserInput")->setText ("typed"); });
    EXPECT_FALSE (XMessageBox::XgetUserStringInput ("Rename", "Name:", text, false));
    EXPECT_EQ (text, "new name");
}

TEST_F (XOnScreen, ClosingOrEscapingADialogIsADismissal)
{
    Content content;
    ResultListener listener;

    XModalDialog::XaddDialogResultListener (&listener);
    XModalDialog::XdisplayModalDialog (&content, "Region Setup", false, true, 1);
    // Unlike the message boxes, the dialog call returns at once with the window open, so the test
    // itself closes it and then pumps messages for the result.
    ASSERT_NE (content.window(), nullptr);
    EXPECT_EQ (content.window()->getName(), "Region Setup");
    EXPECT_TRUE (content.window()->isCurrentlyModal());

    content.window()->closeButtonPressed();
    ASSERT_TRUE (pumpUntil ([&] { return listener.told.has_value(); }));
    EXPECT_EQ (*listener.told, std::make_pair (1, XModalDialog::C_dismissedResult));

    // The window goes; the content stays and is shown again, this time escaped.
    ASSERT_TRUE (pumpUntil ([&] { return content.window() == nullptr; }));
    // Without the reset, the next wait would end at once on the first showing's result.
    listener.told.reset();
    XModalDialog::XaddDialogResultListener (&listener);
    XModalDialog::XdisplayModalDialog (&content, "Region Setup", false, true, 1);
    ASSERT_NE (content.window(), nullptr);
    // Called through juce::Component, where keyPressed is public; being virtual, it still reaches
    // the window's own handling.
    EXPECT_TRUE (static_cast<::juce::Component*> (content.window())->keyPressed (::juce::KeyPress (::juce::KeyPress::escapeKey)));
    ASSERT_TRUE (pumpUntil ([&] { return listener.told.has_value(); }));
    EXPECT_EQ (*listener.told, std::make_pair (1, XModalDialog::C_dismissedResult));
}

TEST_F (XOnScreen, EscapeIsIgnoredUnlessAllowedAndTheContentEndsTheDialog)
{
    Content content;
    ResultListener listener;

    XModalDialog::XaddDialogResultListener (&listener);
    XModalDialog::XdisplayModalDialog (&content, "Language Setup", false, false, 2);
    ASSERT_NE (content.window(), nullptr);

    static_cast<::juce::Component*> (content.window())->keyPressed (::juce::KeyPress (::juce::KeyPress::escapeKey));
    ::juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // The 20 ms of messages above give a wrongly sent dismissal time to arrive; checked straight
    // after the key press, this could pass too early.
    EXPECT_FALSE (listener.told.has_value());
    ASSERT_NE (content.window(), nullptr);

    // The content's own code is routed as it is, 0 included.
    content.window()->exitModalState (0);
    ASSERT_TRUE (pumpUntil ([&] { return listener.told.has_value(); }));
    EXPECT_EQ (*listener.told, std::make_pair (2, 0));
}

//==============================================================================
namespace
{
    struct SolidColour : public ::juce::Component
    {
        // An opaque component promises to cover its whole area, which paint keeps by filling
        // everything with the one colour that the pixel counts rely on.
        SolidColour (::juce::Colour c, int w, int h) : colour (c) { setOpaque (true); setSize (w, h); }
        void paint (::juce::Graphics& g) override { g.fillAll (colour); }
        ::juce::DialogWindow* window() { return findParentComponentOfClass<::juce::DialogWindow>(); }
        ::juce::Colour colour;
    };

    // Delivers messages for the whole time, whatever arrives, where pumpUntil stops as soon as its
    // condition holds. Used to let windows finish drawing.
    void runFor (int ms)
    {
        const auto end = ::juce::Time::getMillisecondCounter() + (::juce::uint32) ms;

        while (::juce::Time::getMillisecondCounter() < end)
            ::juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    ::juce::Component* frontModal()
    {
        return ::juce::ModalComponentManager::getInstance()->getModalComponent (0);
    }
}

TEST_F (XOnScreen, AReshownDialogKeepsItsSize)
{
    SolidColour content (::juce::Colours::red, 200, 100);

    // The same content is shown five times, so a frame added to or taken from its size at each
    // showing would add up and be caught.
    for (int showing = 1; showing <= 5; ++showing)
    {
        XModalDialog::XdisplayModalDialog (&content, "Dialog", true, false, 0);
        ASSERT_NE (content.window(), nullptr);

        // The window manager would add its frame; the window itself is the content.
        EXPECT_EQ (content.window()->getBounds().getWidth(), 200) << showing;
        EXPECT_EQ (content.window()->getBounds().getHeight(), 100) << showing;
        EXPECT_EQ (content.getBounds(), ::juce::Rectangle<int> (0, 0, 200, 100)) << showing;

        content.window()->exitModalState (0);
        // The next showing must find the content free of its old window, or content.window() could
        // return the one that is closing.
        ASSERT_TRUE (pumpUntil ([&] { return content.window() == nullptr; }));
    }
}

TEST_F (XOnScreen, AClosedWindowLeavesNoPictureBehind)
{
    XScopedLanguage language (0);

    // Nothing moves the mouse: the windows below must repaint on their own.
    XScreenCapture::XparkPointer();

    // The whole screen green, so that every box lies on it.
    const auto green = ::juce::Colour (0xff20c040);
    const auto screen = ::juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    SolidColour background (green, screen.getWidth(), screen.getHeight());
    ::juce::DocumentWindow main ("Main", green, ::juce::DocumentWindow::allButtons, true);
    main.setUsingNativeTitleBar (true);
    // The window takes its size from the background and does not own it; background is declared
    // first, so it outlives the window.
    main.setContentNonOwned (&background, true);
    main.setTopLeftPosition (screen.getPosition());
    main.setVisible (true);
    runFor (300);

    SolidColour content (::juce::Colour (0xffe02020), 200, 100);

    auto clickButton = [] (::juce::Component& box, const ::juce::String& text)
    {
        for (auto* child : box.getChildren())
            if (auto* button = dynamic_cast<::juce::TextButton*> (child))
                if (button->getButtonText() == text)
                    button->triggerClick();
    };

    // One way to open and end a modal window. open must bring up a modal component, and close
    // receives that component and must end it.
    struct Way
    {
        const char* name;
        std::function<void()> open;
        std::function<void (::juce::Component& window)> close;
    };

    const Way ways[] =
    {
        { "DialogEndedByItsContent",
          [&] { XModalDialog::XdisplayModalDialog (&content, "Dialog", false, false, 0); },
          [&] (::juce::Component&) { content.window()->exitModalState (0); } },
        { "DialogClosedByItsCloseButton",
          [&] { XModalDialog::XdisplayModalDialog (&content, "Dialog", false, true, 1); },
          [&] (::juce::Component& window) { dynamic_cast<::juce::DocumentWindow&> (window).closeButtonPressed(); } },
        { "InformationBox",
          [&] { XMessageBox::XshowInfoMessage ("The information box."); },
          [&] (::juce::Component& box) { clickButton (box, "Ok"); } },
        { "QuestionBox",
          [&] { XMessageBox::XshowYesNoMessage ("The question box?"); },
          [&] (::juce::Component& box) { clickButton (box, "Yes"); } },
    };

    for (auto& way : ways)
    {
        SCOPED_TRACE (way.name);
        ::juce::Rectangle<int> area;
        ::juce::Image shown;
        // Tells "closed again" from "not opened yet", since frontModal() is null in both cases.
        bool closeAsked = false;

        // Once the window is up and drawn: its picture, then the close. The
        // question box runs a modal loop in open(), so this comes from the loop.
        std::function<void (int)> whenShown = [&] (int attempts)
        {
            auto* window = frontModal();

            if (window == nullptr || ! window->isShowing())
            {
                if (attempts > 0)
                    ::juce::MessageManager::callAsync ([&whenShown, attempts] { whenShown (attempts - 1); });

                return;
            }

            ::juce::Timer::callAfterDelay (300, [&, safe = ::juce::Component::SafePointer<::juce::Component> (window)]
            {
                // The window may be deleted during the 300 ms; the safe pointer is then null and
                // nothing is captured or closed.
                if (safe == nullptr)
                    return;

                // Place and picture are taken before the close, while the window is still on
                // screen to be measured.
                area = safe->getScreenBounds();
                shown = XScreenCapture::XcaptureScreen();
                closeAsked = true;
                way.close (*safe);
            });
        };

        ::juce::MessageManager::callAsync ([&whenShown] { whenShown (200); });
        way.open();
        ASSERT_TRUE (pumpUntil ([&] { return closeAsked && frontModal() == nullptr; }));
        // Gives the windows below time to repaint the uncovered area before the second picture is
        // taken.
        runFor (300);

        const auto closed = XScreenCapture::XcaptureScreen();
        // Both pictures are written before the checks, so they are there to look at when a check
        // fails.
        XScreenCapture::XwriteBesideTestProgram (shown, ::juce::String ("ClosedWindow_") + way.name + "_shown.png");
        XScreenCapture::XwriteBesideTestProgram (closed, ::juce::String ("ClosedWindow_") + way.name + "_closed.png");

        ASSERT_FALSE (area.isEmpty());
        // Over an area of 200 by 100, 20000 pixels, fewer than 10000 may be green while the window
        // is up and more than 19800 must be green once it has closed. The first check proves that
        // the window really covered the area, without which the second would show nothing.
        EXPECT_LT (XScreenCapture::XshareOfColour (shown, area, green), 0.5f);
        EXPECT_GT (XScreenCapture::XshareOfColour (closed, area, green), 0.99f);
    }
}
