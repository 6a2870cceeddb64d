#include <gui/windows/XTooltipWindow.h>

#include <XMessagePump.h>
#include <XScreenCapture.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
    struct XTipped : public juce::Component, public juce::SettableTooltipClient
    {
        explicit XTipped (const juce::String& tip)    { setTooltip (tip); }
    };

    struct XSolid : public juce::Component
    {
        void paint (juce::Graphics& g) override    { g.fillAll (juce::Colours::white); }
    };

    // A window of three parts, left to right: two with tips and one without,
    // on the screen and holding the keyboard, as the application's window
    // does when a user points at it (tips show only for the active process).
    struct XTipWindow
    {
        XTipWindow()
        {
            window.setBounds (100, 100, 300, 100);
            first.setBounds (0, 0, 100, 100);
            second.setBounds (100, 0, 100, 100);
            plain.setBounds (200, 0, 100, 100);

            for (auto* part : { (juce::Component*) &first, (juce::Component*) &second, &plain })
                window.addAndMakeVisible (part);

            window.setOpaque (true);
            window.setWantsKeyboardFocus (true);
            window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
            window.setVisible (true);
            window.toFront (true);
        }

        bool XisActive()
        {
            return XrunMessagesUntil ([] { return juce::Process::isForegroundProcess(); });
        }

        juce::MouseEvent XeventOver (juce::Component& part, juce::Point<float> at, bool down = false)
        {
            auto& source = *juce::Desktop::getInstance().getMouseSource (0);
            const auto mods = down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
            return { source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &part, &part,
                     juce::Time::getCurrentTime(), { -50, -50 }, juce::Time::getCurrentTime(), 1, false };
        }

        XSolid window;
        XTipped first { "first" }, second { "second" };
        juce::Component plain;
    };

    constexpr int C_testDelayMs = 150;
}

TEST (XTooltipWindowOnScreen, ShowsAfterARestMovesOnAtOnceAndLeavesNoTimerWithNothingToShow)
{
    XScreenCapture::XWindowManagerAtoms atoms;
    juce::ScopedJuceInitialiser_GUI gui;
    XScreenCapture::XparkPointer();
    XTipWindow w;
    ASSERT_TRUE (w.XisActive());
    XTooltipWindow tips (C_testDelayMs);

    // Nothing pointed at: no timer at all.
    EXPECT_FALSE (tips.XisLooking());

    const auto began = juce::Time::getMillisecondCounterHiRes();
    tips.mouseEnter (w.XeventOver (w.first, { 40, 40 }));
    EXPECT_TRUE (tips.XgetTipShowing().isEmpty());
    EXPECT_TRUE (tips.XisLooking());
    ASSERT_TRUE (XrunMessagesUntil ([&] { return tips.XgetTipShowing() == "first"; }));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - began, C_testDelayMs - 20);
    EXPECT_TRUE (tips.isVisible());
    EXPECT_TRUE (tips.isOnDesktop());
    EXPECT_TRUE (tips.getScreenBounds().getY() > 100 + 40);

    // Small moves keep it; the next part's tip replaces it at once.
    tips.mouseMove (w.XeventOver (w.first, { 45, 42 }));
    EXPECT_EQ (tips.XgetTipShowing(), "first");
    tips.mouseMove (w.XeventOver (w.second, { 10, 40 }));
    EXPECT_EQ (tips.XgetTipShowing(), "second");

    // A press hides it; a part without a tip leaves nothing to wait for.
    tips.mouseDown (w.XeventOver (w.second, { 10, 40 }, true));
    EXPECT_FALSE (tips.isVisible());
    tips.mouseMove (w.XeventOver (w.plain, { 50, 50 }));
    EXPECT_FALSE (tips.isVisible());
    EXPECT_FALSE (tips.XisLooking());

    // Back on a tip within the quick return: at once.
    tips.mouseMove (w.XeventOver (w.first, { 20, 20 }));
    EXPECT_EQ (tips.XgetTipShowing(), "first");

    // The wheel hides it too, and with the pointer gone from the windows (the
    // real pointer is parked far away) nothing stays up or waits.
    tips.mouseWheelMove (w.XeventOver (w.first, { 20, 20 }), {});
    EXPECT_FALSE (tips.isVisible());
    tips.mouseExit (w.XeventOver (w.first, { 20, 20 }));
    ASSERT_TRUE (XrunMessagesUntil ([&] { return ! tips.XisLooking(); }));
    EXPECT_FALSE (tips.isVisible());
    EXPECT_FALSE (tips.isOnDesktop());
}

TEST (XTooltipWindowOnScreen, FollowsTheRealPointerOverAWindowThatAppearsLater)
{
    XScreenCapture::XWindowManagerAtoms atoms;
    juce::ScopedJuceInitialiser_GUI gui;
    XScreenCapture::XparkPointer();
    XTooltipWindow tips (C_testDelayMs);

    // Made after the tip window: found through the focus it takes.
    XTipWindow w;
    ASSERT_TRUE (w.XisActive());
    XdeliverPostedMessages();

    ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "mousemove", "150", "150" }));
    ASSERT_TRUE (XrunMessagesUntil ([&] { return tips.XgetTipShowing() == "first"; }));
    EXPECT_TRUE (tips.isOnDesktop());

    // The tip's window is where the look and feel puts a tip for the pointer,
    // and the screen shows it there in the tip's colour.
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint ({ 150, 150 });
    ASSERT_NE (display, nullptr);
    const auto bounds = tips.getScreenBounds();
    EXPECT_EQ (bounds, tips.getLookAndFeel().getTooltipBounds ("first", { 150, 150 }, display->userArea));
    const auto colour = tips.findColour (juce::TooltipWindow::backgroundColourId);
    ASSERT_TRUE (XrunMessagesUntil ([&]
    {
        return XScreenCapture::XshareOfColour (XScreenCapture::XcaptureScreen(), bounds.reduced (2), colour) > 0.5f;
    }));

    ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "mousemove", "350", "150" }));
    ASSERT_TRUE (XrunMessagesUntil ([&] { return ! tips.isVisible(); }));

    // At rest over a part without a tip: no timer of the tip window runs.
    ASSERT_TRUE (XrunMessagesUntil ([&] { return ! tips.XisLooking(); }));

    ASSERT_TRUE (XScreenCapture::XrunXdotool ({ "mousemove", "250", "150" }));
    ASSERT_TRUE (XrunMessagesUntil ([&] { return tips.XgetTipShowing() == "second"; }));

    XScreenCapture::XparkPointer();
    ASSERT_TRUE (XrunMessagesUntil ([&] { return ! tips.isVisible() && ! tips.XisLooking(); }));
}
