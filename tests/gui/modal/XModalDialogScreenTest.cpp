// These tests put real windows on the screen; the test runner provides one
// through Xvfb.

#include "../XScopedLanguage.h"

#include <base/settings/XSystemSetting.h>

#include <gui/dialogs/common/XAboutDialog.h>
#include <gui/dialogs/common/XAsyncUserInputDialog.h>
#include <gui/dialogs/common/XAsyncUserSelectionDialog.h>
#include <gui/dialogs/common/XConsolePreferenceDialog.h>
#include <gui/dialogs/common/XConsolePreferenceScreens.h>
#include <gui/dante/XDanteDeviceSetupDialog.h>
#include <gui/dialogs/devices/XAsyncCANPanelConfigDialog.h>
#include <gui/dialogs/devices/XConsoleDeviceIPMappingDialog.h>
#include <gui/dialogs/devices/XConsoleGoOnlineDialog.h>
#include <gui/dialogs/devices/XConsoleSetupDialog.h>
#include <gui/dialogs/devices/XDeviceCardConfigDialog.h>
#include <gui/dialogs/presets/XConsoleNewPresetDialog.h>
#include <gui/dialogs/project/XAsyncControlPageSizeDialog.h>
#include <gui/dialogs/project/XConsoleBOMDialog.h>
#include <gui/dialogs/project/XConsoleDocumentDataDialog.h>
#include <gui/dialogs/project/XConsoleProjectPrintDialog.h>
#include <gui/dialogs/thirdparty/XConsole3rdPartyControlConfigDialog.h>
#include <gui/dialogs/updates/XConsoleDeviceFirmwareManagerDialog.h>
#include <gui/setup/device/XDeviceSetupDialog.h>
#include <gui/dialogs/project/XConsoleStartUpDialog.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XJuceDialogPresenter.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/modal/XMessageBox.h>
#include <gui/modal/XModalDialog.h>
#include <gui/modal/XPlatformFileChooser.h>
#include <gui/modal/XWorkWithProgress.h>
#include <model/container/XProjectContainer.h>

#include <XScreenCapture.h>

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace
{
    // Shares one JUCE session among all cases of the suite and supplies the bounded waiting they
    // rely on. Windows, listeners and the default look are global to that session, so a case has
    // to wait until its windows are gone before it ends.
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

            // Created after the instance function is set, so that JUCE already passes for a
            // standalone application when it opens the display.
            juce = std::make_unique<::juce::ScopedJuceInitialiser_GUI>();
        }

        // Shuts JUCE down at the end of the suite instead of leaving it to static destruction,
        // whose order across files is not defined.
        static void TearDownTestSuite() { juce.reset(); }

        // Listeners are locals of the cases. One left registered by a case that stopped at a
        // failed ASSERT would be a dangling pointer for the next dialog's result.
        void TearDown() override        { XModalDialog::C_callbackListener.clear(); }

        /** Delivers messages until done holds; a bounded number of rounds, so a
            broken case fails instead of hanging. */
        static bool pumpUntil (const std::function<bool()>& done)
        {
            // At most 500 rounds of 5 ms, about 2.5 seconds. The condition is evaluated once more
            // after the loop, so a change in the last round still counts.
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
                // Call clickWhenShown before opening the box: opening blocks, and this posted
                // message is then delivered by the box's own modal loop. Index 0 is the foremost
                // modal component.
                auto* box = dynamic_cast<::juce::AlertWindow*> (::juce::ModalComponentManager::getInstance()->getModalComponent (0));

                if (box == nullptr)
                {
                    // The message can arrive before the box exists, so it posts itself again with
                    // one attempt less; at 0 it gives up.
                    if (attempts > 0)
                        clickWhenShown (buttonText, inspect, attempts - 1);

                    return;
                }

                // Inspection comes before the click, while the box is still open and its fields
                // can be read or edited.
                if (inspect)
                    inspect (*box);

                // Buttons are found by their visible text, so the text depends on the interface
                // language in force.
                for (auto* child : box->getChildren())
                    if (auto* button = dynamic_cast<::juce::TextButton*> (child))
                        if (button->getButtonText() == buttonText)
                            return button->triggerClick();

                ADD_FAILURE() << "no button " << buttonText;
                // Without the wanted button the box is ended by hand; otherwise its modal loop
                // would keep the test from returning.
                box->exitModalState (0);
            });
        }

        static std::unique_ptr<::juce::ScopedJuceInitialiser_GUI> juce;
    };

    std::unique_ptr<::juce::ScopedJuceInitialiser_GUI> XOnScreen::juce;

    // Records one answer per registration. The cases read told to learn whether a dialog has ended
    // and with which code; it stays empty until then.
    struct ResultListener : public XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int dialogId, int result) override
        {
            // Removes itself on the first answer, so a listener must be added again before each
            // further showing.
            XModalDialog::C_callbackListener.remove (this);
            told = std::make_pair (dialogId, result);
        }

        std::optional<std::pair<int, int>> told;
    };

    // A minimal dialog content. window() looks up the dialog window around it and is null before
    // the first showing and after the window has gone, which the cases use to wait for the
    // closing.
    struct Content : public ::juce::Component
    {
        Content() { setSize (200, 100); }
        ::juce::DialogWindow* window() { return findParentComponentOfClass<::juce::DialogWindow>(); }
    };

    /** The application's look for the scope, in the typeface and sizes it
        picks for language and its dialogs' colours, as the console sets
        them at start. */
    class XApplicationLookIn
    {
    public:
        // The language is written first because the typeface pick depends on it. The old language
        // is saved in the initialiser list, before the body overwrites it; the members are
        // declared in the order this needs.
        explicit XApplicationLookIn (int language) : settings (XSystemSetting::XgetSettings()), saved (settings.language)
        {
            settings.language = language;
            XGUIConstant::XinitializeConstant();
            look = std::make_unique<XLookAndFeel>();
            look->XpickPerferredFonts();
            ::juce::LookAndFeel::setDefaultLookAndFeel (look.get());
        }

        ~XApplicationLookIn()
        {
            ::juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
            // Sizes are static and would stay scaled after the look is gone. By now the look is no
            // longer the default, so nothing draws with it while it is being reset and destroyed.
            look->XapplyFontSizeClass (1);
            XGUIConstant::XreleaseConstant();
            settings.language = saved;
        }

    private:
        XSystemSetting& settings;
        const int saved;
        std::unique_ptr<XLookAndFeel> look;
    };
}

TEST_F (XOnScreen, TwoButtonBoxReturnsTheChosenButton)
{
    XScopedLanguage language (0);

    // The helper is armed before each call because the message box functions return only once the
    // box is answered. The first button gives true, the second false.
    clickWhenShown ("Ok", [] (::juce::AlertWindow& box) { EXPECT_EQ (box.getName(), "Warning Detected."); });
    EXPECT_TRUE (XMessageBox::XshowWarningMessage ("Overwrite the file?"));

    clickWhenShown ("No", [] (::juce::AlertWindow& box) { EXPECT_EQ (box.getName(), "Please Select"); });
    EXPECT_FALSE (XMessageBox::XshowYesNoMessage ("Save the project?"));
}

TEST_F (XOnScreen, MessageBoxIconsStayInsideTheBoxAndLeftOfTheText)
{
    XScopedLanguage language (0);
    XLookAndFeel look;
    ::juce::LookAndFeel::setDefaultLookAndFeel (&look);

    const auto inspect = [] (::juce::AlertWindow& box)
    {
        // A snapshot of the component itself, so other windows on the screen cannot affect the
        // pixel counts.
        const auto image = box.createComponentSnapshot (box.getLocalBounds(), true, 1.0f);
        const auto background = box.findColour (::juce::AlertWindow::backgroundColourId);
        const auto icon = XLookAndFeel::XgetAlertIconArea (box);
        // The icon has to keep 2 pixels clear of each edge of the box.
        EXPECT_TRUE (box.getLocalBounds().reduced (2).contains (icon)) << icon.toString();
        EXPECT_LE (icon.getRight(), 80) << "the text starts right of the box's icon column";

        // Outside the icon's square only the text's black and its greys lie
        // on the background: no tint of the icon under the words or along
        // the box's edge.
        int tinted = 0, inIcon = 0;

        // The outermost pixel line and the bottom 45 rows are left out of the count.
        for (int y = 1; y < image.getHeight() - 45; ++y)
        {
            for (int x = 1; x < image.getWidth() - 1; ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                // Black, white and greys have saturation 0, so the 0.1 threshold passes
                // anti-aliased text and catches the icon's colours.
                const bool coloured = pixel != background && pixel.getSaturation() > 0.1f;
                (icon.contains (x, y) ? inIcon : tinted) += coloured ? 1 : 0;
            }
        }

        // No coloured pixel may lie outside the icon's area, and more than 200 must lie inside it;
        // the second check fails if the icon was not drawn at all.
        EXPECT_EQ (tinted, 0) << box.getName();
        EXPECT_GT (inIcon, 200) << box.getName();

        // Pictures are written only when this variable names a folder; normal runs leave no files.
        const auto folder = ::juce::SystemStats::getEnvironmentVariable ("KAVREL_REPORT_PNG", {});

        if (folder.isNotEmpty())
        {
            ::juce::FileOutputStream out (::juce::File (folder).getChildFile ("alert-" + box.getName().retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") + ".png"));
            // A FileOutputStream on an existing file starts at its end, so it is rewound and cut,
            // or the new picture would be appended to the old one.
            out.setPosition (0);
            out.truncate();
            ::juce::PNGImageFormat().writeImageToStream (image, out);
        }
    };

    clickWhenShown ("No", inspect);
    // A long text that has to wrap and a short one below test the icon against two different box
    // shapes.
    EXPECT_FALSE (XMessageBox::XshowYesNoMessage ("No Network Interface Detected. Do you want to start this application "
                                                  "in OFFLINE editing mode?"));
    clickWhenShown ("Ok", inspect);
    XMessageBox::XshowWarningMessage ("The file could not be written.");

    ::juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST_F (XOnScreen, TextEntryReturnsTheEditedLineOnlyOnOk)
{
    juce::String text ("old name");

    clickWhenShown ("Ok", [] (::juce::AlertWindow& box)
    {
        auto* editor = box.getTextEditor ("UserInput");
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), "old name");
        // The last argument asks for a password field; its characters show as bullets, yet getText
        // still returns the real text.
        EXPECT_EQ (editor->getPasswordCharacter(), (::juce::juce_wchar) 0x2022);
        editor->setText ("new name");
    });
    EXPECT_TRUE (XMessageBox::XgetUserStringInput ("Rename", "Name:", text, true));
    EXPECT_EQ (text, "new name");

    // The field is changed before Cancel is pressed, so the unchanged string below shows that the
    // edit was dropped and not merely absent.
    clickWhenShown ("Cancel", [] (::juce::AlertWindow& box) { box.getTextEditor ("UserInput")->setText ("typed"); });
    EXPECT_FALSE (XMessageBox::XgetUserStringInput ("Rename", "Name:", text, false));
    EXPECT_EQ (text, "new name");
}

TEST_F (XOnScreen, ClosingOrEscapingADialogIsADismissal)
{
    Content content;
    ResultListener listener;

    XModalDialog::XaddDialogResultListener (&listener);
    // Returns at once, unlike the message boxes; the result reaches the listener later through the
    // message loop. The content is a local and is not owned by the window.
    XModalDialog::XdisplayModalDialog (&content, "Region Setup", false, true, 1);
    ASSERT_NE (content.window(), nullptr);
    EXPECT_EQ (content.window()->getName(), "Region Setup");
    EXPECT_TRUE (content.window()->isCurrentlyModal());

    // Presses the title bar's button without a mouse; the answer must be the dismissal code and
    // not one that a content could have chosen.
    content.window()->closeButtonPressed();
    ASSERT_TRUE (pumpUntil ([&] { return listener.told.has_value(); }));
    EXPECT_EQ (*listener.told, std::make_pair (1, XModalDialog::C_dismissedResult));

    // The window goes; the content stays and is shown again, this time escaped.
    ASSERT_TRUE (pumpUntil ([&] { return content.window() == nullptr; }));
    // The listener took itself off the list with the first answer, so it is emptied and registered
    // again.
    listener.told.reset();
    XModalDialog::XaddDialogResultListener (&listener);
    XModalDialog::XdisplayModalDialog (&content, "Region Setup", false, true, 1);
    ASSERT_NE (content.window(), nullptr);
    // Called through Component, where keyPressed is public; the virtual call still reaches the
    // window's own handling.
    EXPECT_TRUE (static_cast<::juce::Component*> (content.window())->keyPressed (::juce::KeyPress (::juce::KeyPress::escapeKey)));
    ASSERT_TRUE (pumpUntil ([&] { return listener.told.has_value(); }));
    EXPECT_EQ (*listener.told, std::make_pair (1, XModalDialog::C_dismissedResult));
}

TEST_F (XOnScreen, CloseAndEscapeAskAGuardingContentFirst)
{
    // Counts how often it is asked and refuses until allow is set, so both outcomes can be seen on
    // one window.
    struct Guarded : public Content, public XDialogCloseGuard
    {
        bool XcloseRequested() override  { ++asked; return allow; }
        int asked = 0;
        bool allow = false;
    };

    // Both ways of closing go through the same steps, so a guard that is bypassed by one of them
    // shows up.
    const std::function<void (::juce::DialogWindow&)> presses[] = {
        [] (::juce::DialogWindow& w) { w.closeButtonPressed(); },
        [] (::juce::DialogWindow& w) { static_cast<::juce::Component&> (w).keyPressed (::juce::KeyPress (::juce::KeyPress::escapeKey)); },
    };

    for (auto& press : presses)
    {
        Guarded content;
        ResultListener listener;
        XModalDialog::XaddDialogResultListener (&listener);
        XModalDialog::XdisplayModalDialog (&content, "Device Setup", false, true, 4);
        ASSERT_NE (content.window(), nullptr);

        // Refused: the window stays, nothing is told.
        press (*content.window());
        EXPECT_EQ (content.asked, 1);
        ::juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        // The loop ran for 100 ms before this, so a result that was merely posted late would have
        // been noticed.
        EXPECT_FALSE (listener.told.has_value());
        ASSERT_NE (content.window(), nullptr);
        EXPECT_TRUE (content.window()->isCurrentlyModal());

        content.allow = true;
        press (*content.window());
        // The guard is asked anew at each attempt: the count goes from 1 to 2 and the earlier
        // refusal does not stick.
        EXPECT_EQ (content.asked, 2);
        ASSERT_TRUE (pumpUntil ([&] { return listener.told.has_value(); }));
        EXPECT_EQ (*listener.told, std::make_pair (4, XModalDialog::C_dismissedResult));
        ASSERT_TRUE (pumpUntil ([&] { return content.window() == nullptr; }));
    }
}

TEST_F (XOnScreen, EscapeIsIgnoredUnlessAllowedAndTheContentEndsTheDialog)
{
    Content content;
    ResultListener listener;

    XModalDialog::XaddDialogResultListener (&listener);
    XModalDialog::XdisplayModalDialog (&content, "Language Setup", false, false, 2);
    ASSERT_NE (content.window(), nullptr);

    // The dialog was shown with the Escape option off, so the key must neither end the window nor
    // tell the listener anything.
    static_cast<::juce::Component*> (content.window())->keyPressed (::juce::KeyPress (::juce::KeyPress::escapeKey));
    ::juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_FALSE (listener.told.has_value());
    ASSERT_NE (content.window(), nullptr);

    // The content's own code is routed as it is, 0 included.
    content.window()->exitModalState (0);
    ASSERT_TRUE (pumpUntil ([&] { return listener.told.has_value(); }));
    // The answer pairs the dialog's id 2 with code 0, so 0 has to be kept apart from a dismissal.
    EXPECT_EQ (*listener.told, std::make_pair (2, 0));
}

//==============================================================================
namespace
{
    // Fills its whole area with one colour, so the share of that colour in a screen picture tells
    // how much of it is visible.
    struct SolidColour : public ::juce::Component
    {
        SolidColour (::juce::Colour c, int w, int h) : colour (c) { setOpaque (true); setSize (w, h); }
        void paint (::juce::Graphics& g) override { g.fillAll (colour); }
        ::juce::DialogWindow* window() { return findParentComponentOfClass<::juce::DialogWindow>(); }
        ::juce::Colour colour;
    };

    // Keeps the message loop going for the given time instead of sleeping, so repaints, timers and
    // focus changes can take place meanwhile.
    void runFor (int ms)
    {
        const auto end = ::juce::Time::getMillisecondCounter() + (::juce::uint32) ms;

        while (::juce::Time::getMillisecondCounter() < end)
            ::juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    ::juce::Component* frontModal()
    {
        // Index 0 is the foremost modal component; null means that no dialog or box is open.
        return ::juce::ModalComponentManager::getInstance()->getModalComponent (0);
    }
}

TEST_F (XOnScreen, AReshownDialogKeepsItsSize)
{
    SolidColour content (::juce::Colours::red, 200, 100);

    // The same content is shown five times, since a size error per showing, such as a frame added
    // each time, may be small once and then add up.
    for (int showing = 1; showing <= 5; ++showing)
    {
        XModalDialog::XdisplayModalDialog (&content, "Dialog", true, false, 0);
        ASSERT_NE (content.window(), nullptr);

        // The window manager would add its frame; the window itself is the content.
        EXPECT_EQ (content.window()->getBounds().getWidth(), 200) << showing;
        EXPECT_EQ (content.window()->getBounds().getHeight(), 100) << showing;
        EXPECT_EQ (content.getBounds(), ::juce::Rectangle<int> (0, 0, 200, 100)) << showing;

        content.window()->exitModalState (0);
        // The next showing must not start while the old window still holds the content.
        ASSERT_TRUE (pumpUntil ([&] { return content.window() == nullptr; }));
    }
}

TEST_F (XOnScreen, ADialogLargerThanTheScreenGetsTheUserAreaAndItsContentFollows)
{
    const auto area = ::juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // 300 pixels wider and 200 higher than the room on the screen, so both directions have to be
    // cut.
    SolidColour content (::juce::Colours::green, area.getWidth() + 300, area.getHeight() + 200);

    XModalDialog::XdisplayModalDialog (&content, "Large", true, false, 0);
    ASSERT_NE (content.window(), nullptr);
    EXPECT_TRUE (area.contains (content.window()->getBounds())) << content.window()->getBounds().toString();
    // The content must shrink with its window; if it kept its own size, its right and lower parts
    // would lie outside the window.
    EXPECT_EQ (content.getWidth(), area.getWidth());
    EXPECT_EQ (content.getHeight(), area.getHeight());

    content.window()->exitModalState (0);
    ASSERT_TRUE (pumpUntil ([&] { return content.window() == nullptr; }));
}

TEST_F (XOnScreen, AClosedWindowLeavesNoPictureBehind)
{
    XScopedLanguage language (0);

    // Nothing moves the mouse: the windows below must repaint on their own.
    XScreenCapture::XparkPointer();

    // The whole screen green, so that every box lies on it.
    const auto green = ::juce::Colour (0xff20c040);
    // The total area, not the user area: the background should also cover parts of the screen that
    // are reserved for panels.
    const auto screen = ::juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    SolidColour background (green, screen.getWidth(), screen.getHeight());
    ::juce::DocumentWindow main ("Main", green, ::juce::DocumentWindow::allButtons, true);
    main.setUsingNativeTitleBar (true);
    main.setContentNonOwned (&background, true);
    main.setTopLeftPosition (screen.getPosition());
    main.setVisible (true);
    runFor (300);

    SolidColour content (::juce::Colour (0xffe02020), 200, 100);

    // Searches the direct children alone, which is where an AlertWindow keeps its buttons.
    auto clickButton = [] (::juce::Component& box, const ::juce::String& text)
    {
        for (auto* child : box.getChildren())
            if (auto* button = dynamic_cast<::juce::TextButton*> (child))
                if (button->getButtonText() == text)
                    button->triggerClick();
    };

    // open may return at once, as the dialogs do, or block until the box is answered. For that
    // reason close is called from a posted message and not after open.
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
        // Set just before the close. Without it the wait below could succeed at the very start,
        // before any window was open.
        bool closeAsked = false;

        // Once the window is up and drawn: its picture, then the close. The
        // question box runs a modal loop in open(), so this comes from the loop.
        std::function<void (int)> whenShown = [&] (int attempts)
        {
            // A window can exist before it is visible, so both are checked, and the message is
            // posted again until the attempts run out.
            auto* window = frontModal();

            if (window == nullptr || ! window->isShowing())
            {
                if (attempts > 0)
                    ::juce::MessageManager::callAsync ([&whenShown, attempts] { whenShown (attempts - 1); });

                return;
            }

            ::juce::Timer::callAfterDelay (300, [&, safe = ::juce::Component::SafePointer<::juce::Component> (window)]
            {
                // The window may have gone during the 300 ms; the SafePointer is then null and no
                // picture is taken.
                if (safe == nullptr)
                    return;

                // The area is remembered while the window exists, since the picture taken after
                // the close is examined at the same place.
                area = safe->getScreenBounds();
                shown = XScreenCapture::XcaptureScreen();
                closeAsked = true;
                way.close (*safe);
            });
        };

        ::juce::MessageManager::callAsync ([&whenShown] { whenShown (200); });
        // The message was posted first: for the two message boxes this call does not return until
        // whenShown has pressed a button.
        way.open();
        ASSERT_TRUE (pumpUntil ([&] { return closeAsked && frontModal() == nullptr; }));
        // Gives the window below time to repaint the uncovered area before the second picture.
        runFor (300);

        const auto closed = XScreenCapture::XcaptureScreen();
        // Both pictures are written before the checks, so they are at hand when a check fails.
        XScreenCapture::XwriteBesideTestProgram (shown, ::juce::String ("ClosedWindow_") + way.name + "_shown.png");
        XScreenCapture::XwriteBesideTestProgram (closed, ::juce::String ("ClosedWindow_") + way.name + "_closed.png");

        ASSERT_FALSE (area.isEmpty());
        // While the window is open, less than half of its area may show the green background;
        // after the close more than 99 percent must. The first check proves that the window was
        // really in the picture.
        EXPECT_LT (XScreenCapture::XshareOfColour (shown, area, green), 0.5f);
        EXPECT_GT (XScreenCapture::XshareOfColour (closed, area, green), 0.99f);
    }
}

//==============================================================================
// Keys typed as a user types them, through the X server: they reach a dialog
// only if its window has the keyboard focus, as it must without a click.
namespace
{
    /** Runs the message loop until done holds; bounded. */
    bool loopUntil (const std::function<bool()>& done)
    {
        // Up to 300 rounds of 10 ms, about 3 seconds, with the condition checked again at the end.
        for (int round = 0; round < 300 && ! done(); ++round)
            ::juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        return done();
    }

    /** Shows content as the console does and waits until it is drawn. */
    bool showOnScreen (::juce::Component& content, const ::juce::String& title, int dialogId, ResultListener& listener,
                       bool escapeKeyCloses = false)
    {
        // Registered before the dialog opens, so an early result cannot be missed.
        XModalDialog::XaddDialogResultListener (&listener);
        XModalDialog::XdisplayModalDialog (&content, title, true, escapeKeyCloses, dialogId);

        if (! loopUntil ([&] { return content.isShowing(); }))
            return false;

        // isShowing becomes true before the window is drawn and has the keyboard; keys typed
        // through the X server too early would go elsewhere.
        runFor (300);
        return true;
    }

    /** Types key, then waits for the dialog's answer. */
    std::optional<std::pair<int, int>> answerTo (const char* key, ResultListener& listener)
    {
        // An empty result has two causes: the key could not be typed, or no answer came within the
        // bounded wait.
        if (! XScreenCapture::XtypeKey (key))
            return std::nullopt;

        loopUntil ([&] { return listener.told.has_value(); });
        return listener.told;
    }
}

TEST_F (XOnScreen, FirstRunDialogsAnswerReturnAndEscape)
{
    XScopedLanguage language (0);
    XScreenCapture::XparkPointer();

    {
        // Return takes the choice, also while the list has the focus; the
        // arrow keys choose first.
        XConsoleRegionSetupDialog region;
        region.XloadDialogData();
        ResultListener listener;
        ASSERT_TRUE (showOnScreen (region, "Region Setup", 1, listener));
        XScreenCapture::XwriteBesideTestProgram (XScreenCapture::XcaptureScreen(), "Keys_RegionSetup.png");

        // Keys go through the X server, and a moment is needed before their effect can be read
        // from the list.
        ASSERT_TRUE (XScreenCapture::XtypeKey ("Down"));
        runFor (200);
        EXPECT_EQ (region.choices.getSelectedItemIndex(), 1) << "Down moves to the second region";
        // Item ids of a combo box start at 1, because 0 means no selection, so the region number
        // is the id less 1. It is taken from the selected item and not from its position in the
        // list.
        const int chosen = region.choices.getSelectedId() - 1;
        EXPECT_FALSE (region.choices.isPopupActive());

        const auto told = answerTo ("Return", listener);
        ASSERT_TRUE (told.has_value()) << "Return ended nothing";
        EXPECT_EQ (*told, std::make_pair (1, chosen));
        // Return must end the dialog instead of opening the list, which is what a focused combo
        // box does with that key by default.
        EXPECT_FALSE (region.choices.isPopupActive());
        ASSERT_TRUE (loopUntil ([&] { return frontModal() == nullptr; }));
    }

    {
        // Escape closes, as the window's close button would.
        XConsoleLanguageSetupDialog languages;
        languages.XloadDialogData();
        ResultListener listener;
        ASSERT_TRUE (showOnScreen (languages, "Language Setup", 2, listener));

        const auto told = answerTo ("Escape", listener);
        ASSERT_TRUE (told.has_value()) << "Escape ended nothing";
        // The answer to Escape equals that of the close button, so callers need to handle just one
        // dismissal code.
        EXPECT_EQ (*told, std::make_pair (2, XModalDialog::C_dismissedResult));
        ASSERT_TRUE (loopUntil ([&] { return frontModal() == nullptr; }));
    }
}

TEST_F (XOnScreen, StartUpMenuAnswersReturnAndEscape)
{
    XScopedLanguage language (0);
    XScreenCapture::XparkPointer();
    XConsoleStartUpDialog menu;
    menu.XloadDialogData ({}, "Kavrel Designer (China) Startup");

    // One menu object is shown twice; each round has a fresh listener, so the first answer cannot
    // be taken for the second.
    for (auto* key : { "Return", "Escape" })
    {
        SCOPED_TRACE (key);
        ResultListener listener;
        ASSERT_TRUE (showOnScreen (menu, "Startup", 3, listener));

        const auto told = answerTo (key, listener);
        ASSERT_TRUE (told.has_value()) << key << " ended nothing";

        // Return: "New Design Project"; Escape: closed, which is not "Exit".
        EXPECT_EQ (told->second, juce::String (key) == "Return" ? XConsoleStartUpDialog::C_choiceResults[0]
                                                                : XModalDialog::C_dismissedResult);
        // Being closed and choosing "Exit" are separate states, and neither key may set the second
        // one.
        EXPECT_FALSE (menu.XwasExitChosen());
        ASSERT_TRUE (loopUntil ([&] { return frontModal() == nullptr; }));
    }
}

TEST_F (XOnScreen, StartUpMenuShowsItsTitleBesideTheLogo)
{
    XScopedLanguage language (0);
    XScreenCapture::XparkPointer();

    // In the application's look, as the console shows it.
    struct ApplicationLook
    {
        // Members are constructed before this body runs, so look exists when it is made the
        // default. In the destructor the body runs before the member is destroyed, so the default
        // never points to a dead look.
        ApplicationLook()   { ::juce::LookAndFeel::setDefaultLookAndFeel (&look); }
        ~ApplicationLook()  { ::juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
        XLookAndFeel look { ::juce::StringArray() };
    } applicationLook;

    XConsoleStartUpDialog menu;
    menu.XloadDialogData ("LogoWhiteOnBlack_png", "Kavrel Designer (China) Startup");

    ResultListener listener;
    ASSERT_TRUE (showOnScreen (menu, "Startup", 3, listener));

    // The logo area is relative to the menu and the label's bounds are in screen coordinates;
    // adding the menu's position makes the two comparable.
    const auto logo = menu.XgetLogoArea() + menu.getScreenPosition();
    const auto title = menu.titleLabel.getScreenBounds();
    XScreenCapture::XwriteBesideTestProgram (XScreenCapture::XcaptureScreen(), "StartUpMenu.png");

    ASSERT_FALSE (logo.isEmpty());
    EXPECT_GE (title.getX(), logo.getRight()) << "the logo covers the title";
    // Two vertical ranges overlap when each starts before the other ends, so this requires the
    // title to share some height with the logo.
    EXPECT_TRUE (title.getY() < logo.getBottom() && logo.getY() < title.getBottom()) << "the title is beside the logo";

    ASSERT_TRUE (answerTo ("Escape", listener).has_value());
    ASSERT_TRUE (loopUntil ([&] { return frontModal() == nullptr; }));
}

TEST_F (XOnScreen, DanteFailureBoxAsksOneQuestionOverButtonsNamedForWhatTheyDo)
{
    XScopedLanguage language (0);
    XScreenCapture::XparkPointer();
    ::juce::StringArray buttons;
    bool captured = false;

    // The box runs its own loop: it is pictured and answered from inside it,
    // once it is drawn.
    std::function<void (int)> answerWhenShown = [&] (int attempts)
    {
        auto* box = dynamic_cast<::juce::AlertWindow*> (frontModal());

        if (box == nullptr || ! box->isShowing())
        {
            // Polls every 10 ms for up to 300 attempts, about 3 seconds.
            if (attempts > 0)
                ::juce::Timer::callAfterDelay (10, [&answerWhenShown, attempts] { answerWhenShown (attempts - 1); });

            return;
        }

        ::juce::Timer::callAfterDelay (300, [&, shown = ::juce::Component::SafePointer<::juce::AlertWindow> (box)]
        {
            // The box could have been closed during the 300 ms delay, in which case there is
            // nothing to press.
            if (shown == nullptr)
                return;

            XScreenCapture::XwriteBesideTestProgram (XScreenCapture::XcaptureScreen(), "DanteFailureBox.png");
            captured = true;
            ::juce::TextButton* toPress = nullptr;

            for (auto* child : shown->getChildren())
                if (auto* button = dynamic_cast<::juce::TextButton*> (child))
                {
                    // Texts are collected in child order, which the check for "Continue,Exit"
                    // depends on.
                    buttons.add (button->getButtonText());

                    if (button->getButtonText() == "Continue")
                        toPress = button;
                }

            // Without a "Continue" button the box is ended with 0, so the call below returns and
            // the test can report the failure.
            if (toPress != nullptr)
                toPress->triggerClick();
            else
                shown->exitModalState (0);
        });
    };

    ::juce::MessageManager::callAsync ([&answerWhenShown] { answerWhenShown (300); });

    // The message is put together from a literal before and one after the error text, so a
    // question in each part would give two question marks.
    const auto text = XLiteral::XgetText (112) + "Error setting up Dante Environment!" + XLiteral::XgetText (113);
    // Blocks until the posted helper answers; true stands for the first button.
    EXPECT_TRUE (XMessageBox::XshowChoiceMessage (text, XLABEL_CONTINUE, XLABEL_EXIT));
    EXPECT_TRUE (captured);
    EXPECT_EQ (buttons.joinIntoString (","), "Continue,Exit");
    // Equal first and last positions mean that there is no second question mark.
    EXPECT_EQ (text.indexOfChar ('?'), text.lastIndexOfChar ('?')) << "one question";
    ASSERT_TRUE (loopUntil ([&] { return frontModal() == nullptr; }));
}

namespace
{
    /** Types the keys into the message box that is about to run its own loop,
        from inside that loop, once the box has been on screen a moment, after
        the text when one is given. A box the keys left open is ended by hand
        after a while, so that a test fails instead of hanging. */
    class XTypeIntoNextBox
    {
    public:
        // Construct this directly before the blocking call and keep it alive until that returns:
        // the posted steps use this object. whenShown runs once the box is drawn and before any
        // key is typed, which makes it the place for pictures and focus checks.
        explicit XTypeIntoNextBox (std::vector<const char*> keysToType, ::juce::String textFirst = {},
                                   std::function<void()> whenShown = {})
            : keys (std::move (keysToType)), text (std::move (textFirst)), shownFirst (std::move (whenShown))
        {
            ::juce::MessageManager::callAsync ([this] { typeWhenShown (300); });
        }

        bool typed = false;     ///< every key reached the X server
        bool forced = false;    ///< the box had to be ended by hand

    private:
        void typeWhenShown (int attempts)
        {
            // Takes whichever modal component is foremost, so no other dialog may still be open
            // when the helper is made.
            auto* box = frontModal();

            if (box == nullptr || ! box->isShowing())
            {
                if (attempts > 0)
                    ::juce::Timer::callAfterDelay (10, [this, attempts] { typeWhenShown (attempts - 1); });

                return;
            }

            ::juce::Timer::callAfterDelay (300, [this, shown = ::juce::Component::SafePointer<::juce::Component> (box)]
            {
                if (shownFirst)
                    shownFirst();

                // The text goes first and then the keys in order; the first failure stops the rest
                // and leaves typed false.
                typed = (text.isEmpty() || XScreenCapture::XrunXdotool ({ "type", "--delay", "20", text }))
                     && std::all_of (keys.begin(), keys.end(), [] (const char* key) { return XScreenCapture::XtypeKey (key); });

                forceEnd.onTime = [this, shown]
                {
                    // The argument false asks whether the box is modal at any level, so it is
                    // still found when another modal component lies over it.
                    if (shown != nullptr && shown->isCurrentlyModal (false))
                    {
                        forced = true;
                        shown->exitModalState (0);
                    }
                };
                // The 3 seconds count from the end of the typing. A box that the keys have closed
                // is found gone, and forced stays false.
                forceEnd.startTimer (3000);
            });
        }

        // Stopped with the helper, so it never fires into a later case.
        struct ForceEnd : public ::juce::Timer
        {
            std::function<void()> onTime;
            // Timers repeat by default; stopping first makes this fire once.
            void timerCallback() override   { stopTimer(); onTime(); }
        } forceEnd;

        const std::vector<const char*> keys;
        const ::juce::String text;
        const std::function<void()> shownFirst;
    };
}

TEST_F (XOnScreen, TheFileChooserTakesANameOrAPathTypedAsItOpensAndClosesOnEscape)
{
    XScreenCapture::XparkPointer();
    // The random part keeps test runs in the same temporary directory apart.
    const auto folder = ::juce::File::getSpecialLocation (::juce::File::tempDirectory)
                            .getChildFile ("KavrelChooser" + ::juce::String (::juce::Random::getSystemRandom().nextInt (1 << 30)));
    ASSERT_TRUE (folder.createDirectory());
    const auto existing = folder.getChildFile ("Site.pjxml");
    ASSERT_TRUE (existing.replaceWithText ("<KAVREL/>"));

    using Choose = ::juce::File (*) (const ::juce::String&, const ::juce::File&, const ::juce::String&);
    // An empty File in chosen stands for a cancelled chooser.
    struct Case { const char* what; Choose choose; ::juce::String text; std::vector<const char*> keys; ::juce::File chosen; };
    // The typed name "ab" comes back without an extension although the filter is "*.pjxml". In the
    // last row the text "half" is typed before Escape and must not lead to a result.
    const Case cases[] =
    {
        { "a name, save", &XPlatformFileChooser::XchooseFileToSave, {}, { "a", "b", "Return" }, folder.getChildFile ("ab") },
        { "a new file's path, save", &XPlatformFileChooser::XchooseFileToSave, folder.getChildFile ("New.pjxml").getFullPathName(),
          { "Return" }, folder.getChildFile ("New.pjxml") },
        { "a file's path, open", &XPlatformFileChooser::XchooseFileToOpen, existing.getFullPathName(), { "Return" }, existing },
        { "Escape, save", &XPlatformFileChooser::XchooseFileToSave, {}, { "Escape" }, {} },
        { "Escape, open", &XPlatformFileChooser::XchooseFileToOpen, "half", { "Escape" }, {} },
    };

    for (int language : { 0, 1 })
    {
        XScopedLanguage scoped (language);
        XApplicationLookIn look (language);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (::juce::String (c.what) + ", language " + ::juce::String (language));
            const auto picture = ::juce::String ("Chooser_") + ::juce::String (c.what).retainCharacters ("abcdefghijklmnopqrstuvwxyz")
                               + "_" + ::juce::String (language) + ".png";
            // The helper must exist before the chooser opens, because choose blocks until the keys
            // have closed it.
            XTypeIntoNextBox typing (c.keys, c.text, [picture] { XScreenCapture::XwriteBesideTestProgram (XScreenCapture::XcaptureScreen(), picture); });
            const auto chosen = c.choose ("Save Project", folder, "*.pjxml");
            EXPECT_TRUE (typing.typed);
            EXPECT_FALSE (typing.forced) << "the keys left the chooser open";
            EXPECT_EQ (chosen, c.chosen);
            // The next chooser may open only after this one has left the modal stack, or the
            // helper would type into the old one.
            ASSERT_TRUE (loopUntil ([&] { return frontModal() == nullptr; }));
        }
    }

    folder.deleteRecursively();
}

TEST_F (XOnScreen, TheStartUpMenuMarksTheButtonThatReturnPresses)
{
    XScopedLanguage language (0);
    XScreenCapture::XparkPointer();
    XLookAndFeel look { ::juce::StringArray() };
    ::juce::LookAndFeel::setDefaultLookAndFeel (&look);
    XConsoleStartUpDialog menu;
    menu.XloadDialogData ({}, "Kavrel Designer (China) Startup");
    ResultListener listener;
    ASSERT_TRUE (showOnScreen (menu, "Startup", 3, listener));

    // The keyboard is on a choice: a ring of the focus colour shows it, and
    // no other button has one.
    juce::Button* focused = nullptr;

    // Looks for the button that holds the keyboard itself; the argument false leaves out focus
    // held by a child component.
    for (auto* child : menu.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->hasKeyboardFocus (false))
            focused = button;

    ASSERT_NE (focused, nullptr) << "no button holds the keyboard";
    const auto shot = XScreenCapture::XcaptureScreen();
    XScreenCapture::XwriteBesideTestProgram (shot, "StartUpMenuFocus.png");
    // The mark is a thin ring, so a share above 3 percent of the button's area is enough. The last
    // argument is the colour tolerance.
    EXPECT_GT (XScreenCapture::XshareOfColour (shot, focused->getScreenBounds(), XLookAndFeel::C_focusMarkColour, 24), 0.03f);

    // The same measure on the other visible buttons must stay under 1 percent, so that the ring
    // points to a single button.
    for (auto* child : menu.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button != focused && button->isShowing())
            EXPECT_LT (XScreenCapture::XshareOfColour (shot, button->getScreenBounds(), XLookAndFeel::C_focusMarkColour, 24), 0.01f)
                << button->getButtonText();

    const auto told = answerTo ("Return", listener);
    ASSERT_TRUE (told.has_value());
    ASSERT_TRUE (loopUntil ([&] { return frontModal() == nullptr; }));
    ::juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST_F (XOnScreen, TheOkAndDoneDialogsAnswerReturnBelowTheMenuBar)
{
    XScopedLanguage language (0);
    XScreenCapture::XparkPointer();

    // The main window with its menu bar across the top of the screen.
    struct Menus : public ::juce::MenuBarModel
    {
        ::juce::StringArray getMenuBarNames() override                  { return { "File", "Settings" }; }
        ::juce::PopupMenu getMenuForIndex (int, const ::juce::String&) override { return {}; }
        void menuItemSelected (int, int) override {}
    } menus;

    const auto area = ::juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    ::juce::DocumentWindow main ("Main", ::juce::Colours::lightgrey, 0, true);
    main.setUsingNativeTitleBar (true);
    main.setMenuBar (&menus, 24);
    main.setBounds (area);
    main.setVisible (true);
    ASSERT_TRUE (loopUntil ([&] { return main.getMenuBarComponent() != nullptr && main.getMenuBarComponent()->isShowing(); }));
    // Measured from the real bar on the screen, so a title bar added above it is taken into
    // account.
    const int barBottom = main.getMenuBarComponent()->getScreenBounds().getBottom();

    struct Case { const char* name; ::juce::Component* content; int okResult; };
    // The dialogs are singletons with their own ways of being filled; those that need data get it
    // before the table below collects their pointers. Several are set up with null, as no project
    // is open here.
    XConsolePreferenceDialog::XgetInstance()->XloadDialogData();
    XConsoleBOMDialog::XsetupDialog (nullptr);
    XDeviceCardConfigDialog::XgetInstance()->XsetupDialog (nullptr);
    XConsoleProjectPrintDialog::XgetInstance();
    XConsoleProjectPrintDialog::XsetupDialog (nullptr);
    XAsyncUserSelectionDialog::XgetInstance()->XsetOptionList ("Please select the Serial Port for USB upgrade.", { "ttyUSB0" });
    juce::String canPanelName ("Panel 1");
    XAsyncCANPanelConfigDialog::XgetInstance()->XsetupDialog (nullptr, nullptr, canPanelName);
    const Case cases[] =
    {
        { "About", XAboutDialog::XgetInstance(), 0 },
        { "Preferences", XConsolePreferenceDialog::XgetInstance(), 0 },
        { "BOM", XConsoleBOMDialog::XgetInstance(), 1 },
        { "Card configuration", XDeviceCardConfigDialog::XgetInstance(), XDeviceCardConfigDialog::C_okResult },
        { "Push list", XConsoleGoOnlineDialog::XgetInstance(), 0 },
        { "Device Setup", XDeviceSetupDialog::XgetInstance(), 0 },
        { "Drawing export", XConsoleProjectPrintDialog::XgetInstance(), 1 },
        { "Firmware Manager", XConsoleDeviceFirmwareManagerDialog::XgetInstance(), XConsoleDeviceFirmwareManagerDialog::C_doneResult },
        { "Dante Device Setup", XDanteDeviceSetupDialog::XgetInstance(), 0 },
        { "Serial Port Selection", XAsyncUserSelectionDialog::XgetInstance(), 0 },
        { "CAN Panel Configuration", XAsyncCANPanelConfigDialog::XgetInstance(), XAsyncCANPanelConfigDialog::C_okResult },
    };

    // All dialogs are shown under the same id 7; just the result code tells them apart, and it is
    // compared with the table.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResultListener listener;
        ASSERT_TRUE (showOnScreen (*c.content, c.name, 7, listener));

        auto* window = c.content->getTopLevelComponent();
        // The window has to start at or below the menu bar and end within the user area, so both
        // of its ends are checked.
        EXPECT_GE (window->getScreenY(), barBottom) << window->getScreenBounds().toString();
        EXPECT_LE (window->getScreenBounds().getBottom(), area.getBottom());

        const auto told = answerTo ("Return", listener);
        ASSERT_TRUE (told.has_value()) << "Return ended nothing";
        EXPECT_EQ (told->second, c.okResult);
        ASSERT_TRUE (loopUntil ([&] { return frontModal() == nullptr; }));
    }

    // The singletons hold components and must be deleted while JUCE is still running; this also
    // gives later cases fresh dialogs.
    XAboutDialog::XdeleteInstance();
    XConsolePreferenceDialog::XdeleteInstance();
    XConsoleBOMDialog::XdeleteInstance();
    XDeviceCardConfigDialog::XdeleteInstance();
    XConsoleGoOnlineDialog::XdeleteInstance();
    XDeviceSetupDialog::XdeleteInstance();
    XConsoleProjectPrintDialog::XdeleteInstance();
    XConsoleDeviceFirmwareManagerDialog::XdeleteInstance();
    XDanteDeviceSetupDialog::XdeleteInstance();
    XAsyncUserSelectionDialog::XdeleteInstance();
    XAsyncCANPanelConfigDialog::XdeleteInstance();
    // Takes the menu model off the window before both go out of scope.
    main.setMenuBar (nullptr);
}

TEST_F (XOnScreen, TheSerialPortSelectionAndTheCANPanelTakeReturnInEitherLanguage)
{
    XScreenCapture::XparkPointer();

    // Both languages run through the same steps; the look is rebuilt each time because typeface
    // and sizes depend on the language.
    for (int language : { 0, 1 })
    {
        SCOPED_TRACE (language);
        XScopedLanguage scoped (language);
        XApplicationLookIn look (language);

        {
            // Ok holds the keyboard as the list opens: its mark shows it,
            // and Return takes the entry chosen.
            auto* dialog = XAsyncUserSelectionDialog::XgetInstance();
            dialog->XsetOptionList (XLiteral::XgetText ((XLiteralID) 245), { "ttyUSB0", "ttyUSB1" });
            ResultListener listener;
            ASSERT_TRUE (showOnScreen (*dialog, XLabelText::XgetText ((XLabelTextID) 679), 12, listener));
            const auto shot = XScreenCapture::XcaptureScreen();
            XScreenCapture::XwriteBesideTestProgram (shot, "Keys_SerialPortSelection_" + ::juce::String (language) + ".png");
            // The keyboard focus and the visible mark are checked separately, since one can be
            // right while the other is missing.
            EXPECT_TRUE (dialog->okButton.hasKeyboardFocus (false));
            EXPECT_GT (XScreenCapture::XshareOfColour (shot, dialog->okButton.getScreenBounds(), XLookAndFeel::C_focusMarkColour, 24), 0.03f);
            EXPECT_LT (XScreenCapture::XshareOfColour (shot, dialog->cancelButton.getScreenBounds(), XLookAndFeel::C_focusMarkColour, 24), 0.01f);

            const auto told = answerTo ("Return", listener);
            ASSERT_TRUE (told.has_value()) << "Return ended nothing";
            // The result 0 and the selected index 0 both stand for the first entry, "ttyUSB0",
            // which is preselected.
            EXPECT_EQ (told->second, 0);
            EXPECT_EQ (dialog->selectedIndex, 0);
            ASSERT_TRUE (loopUntil ([&] { return frontModal() == nullptr; }));
            XAsyncUserSelectionDialog::XdeleteInstance();
        }

        {
            // The name holds the keyboard; a name typed and Return are Ok.
            auto* dialog = XAsyncCANPanelConfigDialog::XgetInstance();
            juce::String name ("Panel 1");
            dialog->XsetupDialog (nullptr, nullptr, name);
            ResultListener listener;
            ASSERT_TRUE (showOnScreen (*dialog, XLabelText::XgetText (XLABEL_RENAME_PAGE), 103, listener));
            // The focus arrives asynchronously; typing before that would lose the first
            // characters.
            ASSERT_TRUE (loopUntil ([&] { return dialog->nameEditor.hasKeyboardFocus (false); }));
            // Selects the old name so that the typed one replaces it; otherwise the two would be
            // joined.
            ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "key", "ctrl+a" }));
            ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "type", "--delay", "20", "Lobby" }));
            runFor (200);
            XScreenCapture::XwriteBesideTestProgram (XScreenCapture::XcaptureScreen(), "Keys_CANPanel_" + ::juce::String (language) + ".png");

            const auto told = answerTo ("Return", listener);
            ASSERT_TRUE (told.has_value()) << "Return ended nothing";
            EXPECT_EQ (told->second, XAsyncCANPanelConfigDialog::C_okResult);
            juce::String committed, resource;
            juce::uint8 id = 0;
            // Reads what the dialog has committed and not the editor's text, so the check covers
            // the step from typing to Ok.
            dialog->XgetResult (committed, resource, id);
            EXPECT_EQ (committed, "Lobby");
            ASSERT_TRUE (loopUntil ([&] { return frontModal() == nullptr; }));
            XAsyncCANPanelConfigDialog::XdeleteInstance();
        }
    }
}

TEST_F (XOnScreen, TheCANPanelCancelsOnEscapeFromEveryFieldInEitherLanguage)
{
    XScreenCapture::XparkPointer();

    // As the paged editor shows it: Escape cancels from anywhere. From the
    // name, the name being typed is dropped; leaving the name for the type
    // list (Tab) has committed it.
    struct Case { const char* name; std::vector<const char*> keys; const char* committed; };
    // In the first row Escape comes while the name is still being edited, so "Panel 1" remains. In
    // the second, Tab moves the focus away first, which commits "Lobby", and the cancel does not
    // take that back.
    const Case cases[] = { { "the name", { "Escape" }, "Panel 1" }, { "the type list", { "Tab", "Escape" }, "Lobby" } };

    for (int language : { 0, 1 })
    {
        XScopedLanguage scoped (language);
        XApplicationLookIn look (language);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (::juce::String (language) + ", " + c.name);
            auto* dialog = XAsyncCANPanelConfigDialog::XgetInstance();
            juce::String name ("Panel 1");
            dialog->XsetupDialog (nullptr, nullptr, name);
            ResultListener listener;
            ASSERT_TRUE (showOnScreen (*dialog, XLabelText::XgetText (XLABEL_RENAME_PAGE), 103, listener, true));
            ASSERT_TRUE (loopUntil ([&] { return dialog->nameEditor.hasKeyboardFocus (false); }));
            ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "key", "ctrl+a" }));
            ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "type", "--delay", "20", "Lobby" }));

            // Types all keys but the last; that one goes through answerTo, which waits for the
            // result. With a single key the loop does not run, and k + 1 avoids subtracting from
            // an unsigned size.
            for (size_t k = 0; k + 1 < c.keys.size(); ++k)
                ASSERT_TRUE (XScreenCapture::XtypeKey (c.keys[k]));

            runFor (200);
            const auto told = answerTo (c.keys.back(), listener);
            ASSERT_TRUE (told.has_value()) << "Escape ended nothing";
            EXPECT_NE (told->second, XAsyncCANPanelConfigDialog::C_okResult);
            ASSERT_TRUE (loopUntil ([&] { return frontModal() == nullptr; }));
            // Time for a follow-up box to appear, which the next check must not find.
            runFor (200);
            EXPECT_EQ (frontModal(), nullptr) << "a question came after the cancel";
            juce::String committed, resource;
            juce::uint8 id = 0;
            // The singleton is still alive after its window has closed, so its committed values
            // can be read before it is deleted.
            dialog->XgetResult (committed, resource, id);
            EXPECT_EQ (committed, c.committed);
            XAsyncCANPanelConfigDialog::XdeleteInstance();
        }
    }
}

TEST_F (XOnScreen, ADialogThatEscapeEndsEndsOnEscapeFromATextFieldAndDropsWhatWasTyped)
{
    XScopedLanguage language (0);
    XApplicationLookIn look (0);
    XScreenCapture::XparkPointer();

    // Each shown as its opener shows it, closed by Escape; a text typed into
    // the field is never taken. The answer is the dialog's Cancel where its
    // keys press that, else the window's dismissal.
    struct Row
    {
        const char* title;
        std::function<::juce::Component&()> open;
        // A function and not a reference, because the field exists only after open has created the
        // dialog and its screens.
        std::function<::juce::TextEditor&()> field;
        const char* typed;
        int answer;
        // Run after the dialog has closed but before the singletons are deleted, as it reads their
        // fields.
        std::function<void()> check;
    };

    const Row rows[] =
    {
        { "Device Control IP Setup",
          [] () -> ::juce::Component&
          {
              auto* dialog = XConsoleDeviceIPMappingDialog::XgetInstance();
              // Sets the address that has to be there again after Escape, in the working value as
              // well as in the editor.
              dialog->XsetupDialog ("10.0.0.5", nullptr, nullptr);
              // This dialog takes its size from the page shown, so it is set here before the
              // window is made around it.
              const auto size = XConsoleDeviceIPMappingDialog::XgetContentSize (0);
              dialog->setSize (size.x, size.y);
              return *dialog;
          },
          [] () -> ::juce::TextEditor& { return XConsoleDeviceIPMappingDialog::C_genericScreen->ipEditor; },
          "10.9.9.9", 1,
          []
          {
              EXPECT_EQ (XConsoleDeviceIPMappingDialog::C_genericScreen->workingIP, "10.0.0.5");
              EXPECT_EQ (XConsoleDeviceIPMappingDialog::C_genericScreen->ipEditor.getText(), "10.0.0.5");
          } },
        { "Resize Control Page",
          [] () -> ::juce::Component&
          {
              auto* dialog = XAsyncControlPageSizeDialog::XgetInstance();
              // 800 is the width that must survive the typed "1234".
              dialog->XsetupDialog (0, nullptr, nullptr, nullptr, true, 800, 600);
              return *dialog;
          },
          [] () -> ::juce::TextEditor& { return XAsyncControlPageSizeDialog::XgetInstance()->widthEditor; },
          "1234", XModalDialog::C_dismissedResult,
          []
          {
              EXPECT_EQ (XAsyncControlPageSizeDialog::XgetInstance()->width, 800);
              EXPECT_EQ (XAsyncControlPageSizeDialog::XgetInstance()->widthEditor.getText(), "800");
          } },
        { "Create New Preset",
          [] () -> ::juce::Component&
          {
              auto* dialog = XConsoleNewPresetDialog::XgetInstance();
              // This row has no value to compare afterwards; its answer code is the whole check.
              dialog->XsetupDialog (nullptr, 70, "Create a New Preset for the Project");
              return *dialog;
          },
          [] () -> ::juce::TextEditor& { return XConsoleNewPresetDialog::XgetInstance()->nameEditor; },
          "Evening", XModalDialog::C_dismissedResult, [] {} },
        { "3rd Party Control Configuration",
          [] () -> ::juce::Component&
          {
              XConsole3rdPartyControlConfigDialog::XsetupDialog (nullptr);
              return *XConsole3rdPartyControlConfigDialog::XgetInstance();
          },
          [] () -> ::juce::TextEditor& { return XConsole3rdPartyControlConfigDialog::C_3rdPartyScreen->nameField; },
          "Fader", XModalDialog::C_dismissedResult,
          [] { EXPECT_EQ (XConsole3rdPartyControlConfigDialog::C_3rdPartyScreen->nameField.getText(), ""); } },
        { "Rename Page",
          [] () -> ::juce::Component&
          {
              auto* dialog = XAsyncUserInputDialog::XgetInstance();
              dialog->XsetDialogSize (0, 0, 0, (int) XLookAndFeel::C_fontSizeLarge);
              dialog->editor.setText ("Page 1", false);
              return *dialog;
          },
          [] () -> ::juce::TextEditor& { return XAsyncUserInputDialog::XgetInstance()->editor; },
          "Lobby", XAsyncUserInputDialog::C_cancelResult,
          [] { EXPECT_EQ (XAsyncUserInputDialog::XgetInstance()->enteredText, ""); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.title);
        auto& content = row.open();
        ResultListener listener;
        ASSERT_TRUE (showOnScreen (content, row.title, 7, listener, true));
        auto& field = row.field();
        // The field is not necessarily the one focused at opening, so it is given the keyboard
        // explicitly and the arrival is awaited.
        field.grabKeyboardFocus();
        ASSERT_TRUE (loopUntil ([&] { return field.hasKeyboardFocus (false); }));
        ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "key", "ctrl+a" }));
        ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "type", "--delay", "20", row.typed }));
        runFor (200);
        // Proves that the text reached the field; without this, a dropped text could not be told
        // from one that was never typed.
        EXPECT_EQ (field.getText(), row.typed);

        const auto told = answerTo ("Escape", listener);
        EXPECT_TRUE (told.has_value()) << "Escape left the dialog open";

        // A dialog that Escape left open is ended by hand, so that the following rows do not open
        // on top of it.
        if (told.has_value())
            EXPECT_EQ (told->second, row.answer);
        else if (auto* open = frontModal())
            open->exitModalState (XModalDialog::C_dismissedResult);

        ASSERT_TRUE (loopUntil ([&] { return frontModal() == nullptr; }));

        // The field's loss of the keyboard has been heard too.
        runFor (200);
        row.check();
    }

    // The dialogs stay alive through all rows because the check functions read them; they go
    // together at the end.
    XConsoleDeviceIPMappingDialog::XdeleteInstance();
    XAsyncControlPageSizeDialog::XdeleteInstance();
    XConsoleNewPresetDialog::XdeleteInstance();
    XConsole3rdPartyControlConfigDialog::XdeleteInstance();
    XAsyncUserInputDialog::XdeleteInstance();
}

TEST_F (XOnScreen, AQuestionWhoseOkCannotBeUndoneMarksCancelAndTakesReturnForItInEitherLanguage)
{
    XScreenCapture::XparkPointer();

    struct Case
    {
        const char* name;
        std::function<bool()> ask;
        // careful is the answer without consequences, which must be the default; rash is the one
        // that cannot be undone.
        XLabelTextID careful, rash;
    };

    const Case cases[] =
    {
        { "Ok and Cancel", [] { return XMessageBox::XshowOkCancelMessageCancelByDefault ("Will clear all user data for device: Room-1"); },
          XLABEL_CANCEL_80, XLABEL_OK_79 },
        { "Yes and No", [] { return XMessageBox::XshowChoiceMessageSecondByDefault ("Overwrite Hall.dxf?", XLABEL_YES_81, XLABEL_NO); },
          XLABEL_NO, XLABEL_YES_81 },
    };

    for (int language : { 0, 1 })
    {
        XScopedLanguage scoped (language);
        XApplicationLookIn look (language);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (::juce::String (language) + ", " + c.name);
            // The starting values are the failing ones: if a button is not found by its text, the
            // checks below fail instead of passing unnoticed.
            bool carefulHolds = false;
            float carefulMark = 0.0f, rashMark = 1.0f;

            // Looked at as the box stands before Return: the careful answer
            // holds the keyboard, and only its button carries the mark.
            XTypeIntoNextBox typing ({ "Return" }, {}, [&]
            {
                const auto shot = XScreenCapture::XcaptureScreen();
                XScreenCapture::XwriteBesideTestProgram (shot, "Keys_CarefulQuestion_" + ::juce::String (language) + "_"
                                                                   + ::juce::String (c.name).removeCharacters (" ") + ".png");

                for (auto* child : frontModal()->getChildren())
                {
                    // The box also has children that are not buttons, such as its text; these are
                    // passed over.
                    auto* button = dynamic_cast<::juce::TextButton*> (child);

                    if (button == nullptr)
                        continue;

                    const auto mark = XScreenCapture::XshareOfColour (shot, button->getScreenBounds(), XLookAndFeel::C_focusMarkColour, 24);

                    if (button->getButtonText() == XLabelText::XgetText (c.careful))
                    {
                        carefulHolds = button->hasKeyboardFocus (false);
                        carefulMark = mark;
                    }
                    else if (button->getButtonText() == XLabelText::XgetText (c.rash))
                    {
                        rashMark = mark;
                    }
                }
            });

            // false means Cancel or No, the second answer in both rows, and here it must come from
            // Return.
            const bool answer = c.ask();

            EXPECT_TRUE (typing.typed);
            EXPECT_FALSE (typing.forced) << "Return did not reach the box";
            EXPECT_FALSE (answer) << "Return took the answer that cannot be undone";
            EXPECT_TRUE (carefulHolds);
            EXPECT_GT (carefulMark, 0.03f);
            EXPECT_LT (rashMark, 0.01f);
            ASSERT_TRUE (loopUntil ([&] { return frontModal() == nullptr; }));
            // Lets the closed box disappear from the screen before the next one is pictured.
            runFor (300);
        }
    }
}

TEST_F (XOnScreen, ReturnInAOneLineFieldOrABoxOfALaterPageIsOk)
{
    XScopedLanguage language (0);
    XScreenCapture::XparkPointer();

    /** Gives control the keyboard and types keys into it. */
    auto typeInto = [] (::juce::Component& control, std::vector<const char*> keys)
    {
        // Grabbing the focus is a request; the loop waits until it has really arrived and gives up
        // with false when it does not.
        control.grabKeyboardFocus();

        if (! loopUntil ([&] { return control.hasKeyboardFocus (false); }))
            return false;

        runFor (100);

        // An empty key list is allowed and then just moves the keyboard to the control.
        for (auto* key : keys)
            if (! XScreenCapture::XtypeKey (key))
                return false;

        runFor (200);
        return true;
    };

    {
        SCOPED_TRACE ("Project Information");
        XProjectContainer project;
        auto* dialog = XConsoleDocumentDataDialog::XgetInstance();
        // The screen used below is a static of the dialog class, so the dialog is set up before it
        // is dereferenced.
        dialog->XsetupDialog (&project, nullptr);
        auto& screen = *XConsoleDocumentDataDialog::C_documentScreen;
        ResultListener listener;
        ASSERT_TRUE (showOnScreen (*dialog, "Project Information", 6, listener));

        // The address is multi-line: Return there is a new line.
        ASSERT_TRUE (typeInto (screen.companyAddress, { "Return" }));
        EXPECT_FALSE (listener.told.has_value()) << "Return in the address ended the dialog";

        // The name field is a single line: the typed "k" stays uncommitted until Return ends the
        // dialog with Ok.
        ASSERT_TRUE (typeInto (screen.companyName, { "k" }));
        const auto told = answerTo ("Return", listener);
        ASSERT_TRUE (told.has_value()) << "Return in the name ended nothing";
        EXPECT_EQ (told->second, XConsoleDocumentDataDialog::C_okResult);
        ASSERT_TRUE (loopUntil ([&] { return frontModal() == nullptr; }));
        EXPECT_EQ (project.companyName, "k");
        // The newline typed into the multi-line address must reach the project along with the
        // name.
        EXPECT_EQ (project.companyAddress, "\n");
        XConsoleDocumentDataDialog::XdeleteInstance();
    }

    {
        // The Debug Info page was not on screen when the dialog opened.
        SCOPED_TRACE ("Preferences' Debug Info");
        auto* dialog = XConsolePreferenceDialog::XgetInstance();
        dialog->XloadDialogData();
        ResultListener listener;
        ASSERT_TRUE (showOnScreen (*dialog, "Preferences", 4, listener));
        // Switching the page after opening brings controls on screen that were not there when the
        // dialog was shown, and Return must work from them too.
        dialog->setCurrentTabIndex (2);
        ASSERT_TRUE (typeInto (XConsolePreferenceDialog::C_debugScreen->levelBox, {}));

        const auto told = answerTo ("Return", listener);
        // dismissAllActiveMenus returns true when a menu was open, so this both checks for a list
        // and closes it.
        EXPECT_FALSE (::juce::PopupMenu::dismissAllActiveMenus()) << "Return opened the box's list";
        ASSERT_TRUE (told.has_value()) << "Return ended nothing";
        EXPECT_EQ (told->second, 0);
        ASSERT_TRUE (loopUntil ([&] { return frontModal() == nullptr; }));
        XConsolePreferenceDialog::XdeleteInstance();
    }
}

TEST_F (XOnScreen, MessageBoxesAnswerReturnAndEscape)
{
    XScopedLanguage language (0);
    XScreenCapture::XparkPointer();

    struct Case { const char* key; bool expected; };

    // Return stands for the first button and gives true, Escape gives false; each key gets a box
    // of its own.
    for (const auto& c : { Case { "Return", true }, Case { "Escape", false } })
    {
        SCOPED_TRACE (c.key);
        XTypeIntoNextBox typing ({ c.key });
        const bool answer = XMessageBox::XshowYesNoMessage ("Start in offline mode?");

        EXPECT_TRUE (typing.typed);
        EXPECT_FALSE (typing.forced) << c.key << " did not reach the box";
        EXPECT_EQ (answer, c.expected);
        ASSERT_TRUE (loopUntil ([&] { return frontModal() == nullptr; }));
        // The pause keeps the next box's keys from arriving while the keyboard is still changing
        // hands.
        runFor (300);
    }
}

TEST_F (XOnScreen, TextEntryTakesWhatIsTypedWithoutAClick)
{
    // A password asked for is typed at once and taken with Return, as users
    // do: the line must have the keys, not the box's first button.
    XScopedLanguage language (0);
    XScreenCapture::XparkPointer();
    juce::String text;
    // Each letter is sent as a key of its own, with no click and no focus request before it, so
    // the line must hold the keyboard when the box opens.
    XTypeIntoNextBox typing ({ "d", "e", "v", "s", "i", "m", "Return" });

    const bool answer = XMessageBox::XgetUserStringInput ("Change Password", "Please enter the device password.", text, true);

    EXPECT_TRUE (typing.typed);
    EXPECT_FALSE (typing.forced) << "Return did not reach the box";
    EXPECT_TRUE (answer);
    // Missing first letters would mean that the focus came to the line too late.
    EXPECT_EQ (text, "devsim");
    ASSERT_TRUE (loopUntil ([&] { return frontModal() == nullptr; }));
    runFor (300);
}

//==============================================================================
namespace
{
    /** A window of two fields, as the main window under a dialog. */
    struct TwoFieldWindow : public ::juce::DocumentWindow
    {
        TwoFieldWindow() : ::juce::DocumentWindow ("Under", ::juce::Colours::lightgrey, 0, true)
        {
            setUsingNativeTitleBar (true);
            holder.setSize (400, 200);
            first.setBounds (20, 20, 300, 24);
            second.setBounds (20, 100, 300, 24);
            holder.addAndMakeVisible (first);
            holder.addAndMakeVisible (second);
            // The window does not own holder, which is a member here; its size, set above,
            // determines the size of the window.
            setContentNonOwned (&holder, true);
            setTopLeftPosition (100, 100);
            setVisible (true);
        }

        ::juce::Component holder;
        ::juce::TextEditor first, second;
    };

    // Wants the keyboard itself, so the dialog really takes the focus away from the window below.
    struct FocusedContent : public ::juce::Component
    {
        FocusedContent() { setSize (200, 100); setWantsKeyboardFocus (true); }
    };
}

TEST_F (XOnScreen, TheFirstClickAfterADialogPutsTheTypedTextInTheClickedField)
{
    // Without a window manager nobody hands the keyboard back to the window
    // a dialog covered: the click into a field then only asked for it, the
    // framework gave the field's focus back to the field that had it before
    // the dialog, and the name typed after the click went there.
    XScreenCapture::XparkPointer();
    TwoFieldWindow window;
    ASSERT_TRUE (loopUntil ([&] { return window.isShowing(); }));
    runFor (300);

    // A real click first gives this field the focus, making it the one the framework would return
    // the keyboard to later.
    ASSERT_TRUE (XScreenCapture::XclickAt (window.first.getScreenBounds().getCentre()));
    ASSERT_TRUE (loopUntil ([&] { return window.first.hasKeyboardFocus (false); }));
    runFor (300);

    FocusedContent content;
    ResultListener listener;
    XModalDialog::XaddDialogResultListener (&listener);
    XModalDialog::XdisplayModalDialog (&content, "Lua Device drivers.", true, true, 7);
    // The argument true also accepts focus held by a child of the content.
    ASSERT_TRUE (loopUntil ([&] { return content.isShowing() && content.hasKeyboardFocus (true); }));
    runFor (300);
    ASSERT_TRUE (XScreenCapture::XtypeKey ("Escape"));
    ASSERT_TRUE (loopUntil ([&] { return listener.told.has_value() && frontModal() == nullptr; }));
    runFor (300);

    // A single click, aimed at the other field; the typing below follows without any focus request
    // from the test.
    ASSERT_TRUE (XScreenCapture::XclickAt (window.second.getScreenBounds().getCentre()));
    runFor (300);
    ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "type", "--delay", "20", "Beacon" }));
    // The result is ignored on purpose: the checks that follow report what each field holds.
    loopUntil ([&] { return window.second.getText() == "Beacon"; });

    EXPECT_EQ (window.second.getText(), "Beacon");
    // Letters in the first field would show that the focus had gone back there after the click.
    EXPECT_EQ (window.first.getText(), "");
    EXPECT_TRUE (window.second.hasKeyboardFocus (false));
}

//==============================================================================
namespace
{
    // Counts its paint calls, which tells whether the window is drawn while a task is running.
    struct PaintCounter : public ::juce::Component
    {
        PaintCounter() { setOpaque (true); setSize (600, 400); }
        void paint (::juce::Graphics& g) override { g.fillAll (::juce::Colours::lightgrey); ++paints; }
        std::atomic<int> paints { 0 };
    };
}

TEST_F (XOnScreen, ALongTaskShowsItsProgressWhileTheWindowsStayDrawn)
{
    XScreenCapture::XparkPointer();
    PaintCounter content;
    ::juce::DocumentWindow main ("Main", ::juce::Colours::lightgrey, ::juce::DocumentWindow::allButtons, true);
    main.setUsingNativeTitleBar (true);
    main.setContentNonOwned (&content, true);
    main.setTopLeftPosition (20, 20);
    main.setVisible (true);
    runFor (300);

    // at starts at -1, so a progress window that never came fails the lower limit of 500.
    struct Seen { double at = -1.0; bool blocked = false; int paintsDuring = 0; ::juce::Rectangle<int> bounds; };
    Seen seen;
    const auto started = ::juce::Time::getMillisecondCounterHiRes();

    // Called with the progress window when it comes up; it notes the time since the start and the
    // place, and a picture follows 300 ms later.
    XWorkWithProgress::C_windowShown = [&] (::juce::Component& window)
    {
        seen.at = ::juce::Time::getMillisecondCounterHiRes() - started;
        seen.bounds = window.getScreenBounds();
        ::juce::Timer::callAfterDelay (300, [] { XScreenCapture::XwriteBesideTestProgram (XScreenCapture::XcaptureScreen(),
                                                                                         "ProgressWindow.png"); });
    };

    // From the loop that runs while the task does: the main window is drawn
    // again, and takes no input.
    ::juce::Timer::callAfterDelay (200, [&]
    {
        seen.blocked = content.isCurrentlyBlockedByAnotherModalComponent();
        // The number of paints so far is captured by value, so the later difference counts just
        // the drawing asked for by the repaint below.
        const int before = content.paints;
        content.repaint();
        ::juce::Timer::callAfterDelay (200, [&, before] { seen.paintsDuring = content.paints - before; });
    });

    int steps = 0;
    // Returns when the task has ended: 30 steps of 50 ms take at least 1500 ms, well past the 500
    // ms after which the window appears.
    XWorkWithProgress::XrunTask ("Open Project", "Loading ...", 500, [&] (std::atomic<double>& share)
    {
        for (; steps < 30; ++steps)
        {
            // Goes from 0 to 29/30 and reports the part done to the progress window.
            share = steps / 30.0;
            ::juce::Thread::sleep (50);
        }
    });

    const double took = ::juce::Time::getMillisecondCounterHiRes() - started;
    // The callback refers to locals of this test by reference, so it is removed before they go out
    // of scope.
    XWorkWithProgress::C_windowShown = nullptr;

    EXPECT_EQ (steps, 30);
    EXPECT_GE (took, 1500.0);
    EXPECT_TRUE (seen.blocked) << "the main window took input during the task";
    EXPECT_GT (seen.paintsDuring, 0) << "the main window was not drawn during the task";
    // The window may come between 500 and 1000 ms after the start; the upper half second leaves
    // room for a slow machine.
    EXPECT_GE (seen.at, 500.0) << "the progress window came before half a second";
    EXPECT_LT (seen.at, 1000.0) << "the progress window came late or never";
    EXPECT_FALSE (seen.bounds.isEmpty());
    EXPECT_EQ (frontModal(), nullptr);
    EXPECT_FALSE (content.isCurrentlyBlockedByAnotherModalComponent());

    // A short task shows no window.
    bool shownForShort = false;
    XWorkWithProgress::C_windowShown = [&] (::juce::Component&) { shownForShort = true; };
    // 100 ms of work stays below the 500 ms delay, so the callback must not be called.
    XWorkWithProgress::XrunTask ("Open Project", "Loading ...", 500, [] (std::atomic<double>&) { ::juce::Thread::sleep (100); });
    XWorkWithProgress::C_windowShown = nullptr;
    EXPECT_FALSE (shownForShort);
    EXPECT_EQ (frontModal(), nullptr);
}

TEST_F (XOnScreen, AWaitingBoxHandlesMessagesFromOtherThreadsAndTimers)
{
    XScopedLanguage language (0);

    // Each box waits for its answer as the main loop does, without a time
    // limit: what another thread posts and what a timer fires must wake it.
    // A wait that never woke would hang the test; the watchdog ends the
    // process instead, long after any loaded machine would have answered.
    std::mutex lock;
    std::condition_variable answered;
    bool allAnswered = false;

    // Runs on a thread of its own because the main thread may be the one that is stuck in a box.
    std::thread watchdog ([&]
    {
        std::unique_lock<std::mutex> l (lock);

        // The condition is tested before waiting and after each wake-up, so neither an early
        // notification nor a spurious one ends the wait wrongly.
        if (! answered.wait_for (l, std::chrono::seconds (120), [&] { return allAnswered; }))
        {
            std::fprintf (stderr, "A waiting box was not woken by a posted message or a timer\n");
            // A blocked main thread cannot report a failure or be unwound, so the whole process is
            // ended.
            std::abort();
        }
    });

    struct Case
    {
        const char* name;
        std::function<int()> show;
        int expected;
    };

    ::juce::String text ("name");
    // Every box is ended with code 1. The calls with two outcomes return that as true, hence 1,
    // while the call with three choices returns 0 for the first of them.
    const Case cases[] = {
        { "two buttons",          [] { return (int) XMessageBox::XshowWarningMessage ("Overwrite the file?"); },                1 },
        { "cancel by default",    [] { return (int) XMessageBox::XshowOkCancelMessageCancelByDefault ("Delete it?"); },         1 },
        { "text entry",           [&] { return (int) XMessageBox::XgetUserStringInput ("Rename", "Name:", text, false); },      1 },
        { "three buttons",        [] { return XMessageBox::XshowThreeChoiceMessage ("Save?", XLABEL_SAVE, XLABEL_DISCARD,
                                                                                    XLABEL_CANCEL_80); },                       0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Written on the message thread and starting as false, so a step that was not reached
        // fails the checks after the box.
        std::atomic<bool> postedWhileWaiting { false }, firedWhileWaiting { false };
        std::thread poster;

        // On the box's loop, once the box is up: another thread posts a
        // message, which starts a timer, which answers the box.
        std::function<void (int)> whenShown = [&] (int attempts)
        {
            auto* box = dynamic_cast<::juce::AlertWindow*> (frontModal());

            if (box == nullptr)
            {
                if (attempts > 0)
                    ::juce::MessageManager::callAsync ([&whenShown, attempts] { whenShown (attempts - 1); });

                return;
            }

            // Starts once the box is up, so the message is posted while its loop is waiting and
            // has to wake it.
            poster = std::thread ([&]
            {
                ::juce::MessageManager::callAsync ([&]
                {
                    postedWhileWaiting = dynamic_cast<::juce::AlertWindow*> (frontModal()) != nullptr;

                    ::juce::Timer::callAfterDelay (20, [&]
                    {
                        // The box is looked up again here, as it could have closed during the 20
                        // ms.
                        auto* shown = dynamic_cast<::juce::AlertWindow*> (frontModal());
                        firedWhileWaiting = shown != nullptr;

                        if (shown != nullptr)
                            shown->exitModalState (1);
                    });
                });
            });
        };

        ::juce::MessageManager::callAsync ([&whenShown] { whenShown (1000); });
        EXPECT_EQ (c.show(), c.expected);
        // If the box was never found, no thread was started and join must not be called; a started
        // one has to be joined before poster is destroyed.
        if (poster.joinable())
            poster.join();
        EXPECT_TRUE (postedWhileWaiting.load());
        EXPECT_TRUE (firedWhileWaiting.load());
        ASSERT_TRUE (loopUntil ([&] { return frontModal() == nullptr; }));
    }

    {
        // The flag is changed under the mutex that the watchdog waits with, so the change cannot
        // fall between its test and its wait.
        const std::lock_guard<std::mutex> l (lock);
        allAnswered = true;
    }

    answered.notify_all();
    // The watchdog uses the mutex, the condition variable and the flag by reference, so it must
    // end before they are destroyed.
    watchdog.join();
}
