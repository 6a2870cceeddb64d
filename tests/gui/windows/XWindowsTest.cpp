#include <gui/native/XWindowSystemNudge.h>
#include <gui/windows/XDesktopWatcher.h>
#include <gui/widgets/XClickableLabel.h>
#include <gui/windows/XScrollWindow.h>

#include <XPrivateXServer.h>
#include <XScreenCapture.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
    // The connections made while this lives go to the display named.
    struct XScopedDisplay
    {
        explicit XScopedDisplay (const juce::String& name)
            : hadOne (std::getenv ("DISPLAY") != nullptr), previous (std::getenv ("DISPLAY"))
        {
            setenv ("DISPLAY", name.toRawUTF8(), 1);
        }

        ~XScopedDisplay()
        {
            if (hadOne)
                setenv ("DISPLAY", previous.toRawUTF8(), 1);
            else
                unsetenv ("DISPLAY");
        }

        const bool hadOne;
        const juce::String previous;
    };

    struct XClickRecorder  : public XClickableLabelListener
    {
        void XclickableLabelMouseUp (const juce::MouseEvent& e) override     { events.push_back ({ 'u', e.position }); }
        void XclickableLabelMouseDown (const juce::MouseEvent& e) override   { events.push_back ({ 'd', e.position }); }

        std::vector<std::pair<char, juce::Point<float>>> events;
    };

    juce::MouseEvent XmakeEvent (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods)
    {
        auto& source = *juce::Desktop::getInstance().getMouseSource (0);
        return { source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                 juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false };
    }

    struct XScrollRecorder  : public XScrollWindowListener
    {
        void XscrollWindowResizedHandler (juce::Viewport* w) override
        {
            resizes.push_back (w->getScrollBarThickness());
            viewWidthAtResize = w->getViewWidth();
        }

        void XscrollPositionChangedHandler (juce::Viewport*, int x, int y) override
        {
            positions.push_back ({ x, y });
        }

        std::vector<int> resizes;
        int viewWidthAtResize = -1;
        std::vector<juce::Point<int>> positions;
    };
}

TEST (XClickableLabel, ReportsEveryPressAndReleaseWithoutOpeningEditor)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XClickableLabel label;
    XClickRecorder recorder;
    label.setEditable (true);
    label.setBounds (0, 0, 100, 20);
    label.XaddClickListener (&recorder);
    label.XaddClickListener (&recorder);
    label.XaddClickListener (nullptr);

    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    label.mouseDown (XmakeEvent (label, { 5, 5 }, right));
    label.mouseUp (XmakeEvent (label, { 500, 50 }, right));   // released outside

    ASSERT_EQ (recorder.events.size(), 2u);
    EXPECT_EQ (recorder.events[0].first, 'd');
    EXPECT_EQ (recorder.events[1].first, 'u');
    EXPECT_EQ (recorder.events[1].second, juce::Point<float> (500, 50));
    EXPECT_FALSE (label.isBeingEdited());
}

TEST (XScrollWindow, FillsOnlyWhenAsked)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XScrollWindow window;
    window.setSize (20, 20);
    EXPECT_EQ (window.getScrollBarThickness(), 12);

    for (bool fill : { false, true })
    {
        if (fill)
            window.XsetBackgroundColour (juce::Colours::red);

        juce::Image image (juce::Image::ARGB, 20, 20, true);
        {
            juce::Graphics g (image);
            window.paint (g);
        }

        EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), fill ? 0xFFFF0000 : 0u);
        EXPECT_EQ (image.getPixelAt (19, 19).getARGB(), fill ? 0xFFFF0000 : 0u);
    }
}

TEST (XScrollWindow, ReportsResizeAfterLayoutAndScrollPosition)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XScrollWindow window;
    XScrollRecorder recorder;
    juce::Component content;
    content.setSize (400, 400);
    window.setViewedComponent (&content, false);
    window.listeners.add (&recorder);
    window.listeners.add (&recorder);

    window.setSize (100, 100);
    ASSERT_EQ (recorder.resizes.size(), 1u);
    EXPECT_EQ (recorder.viewWidthAtResize, 88);   // the vertical bar is already laid out

    recorder.positions.clear();
    window.setViewPosition (30, 50);
    ASSERT_FALSE (recorder.positions.empty());
    EXPECT_EQ (recorder.positions.back(), juce::Point<int> (30, 50));

    window.listeners.remove (&recorder);
}

TEST (XWindowManagerAtoms, HoldsOnlyAConnectionTheServerKeptTheAtomsOn)
{
    // On a server of its own the test's connections are its only clients:
    // each time the last one leaves the server resets, and the next one to
    // join may be taken in that same turn, then closed by the reset with
    // whatever atoms it made. The framework's connection, which only looks
    // the atoms up, comes next. About every other join here is such a one
    // (each turn ends with a reset, a few tens of milliseconds on Xvfb).
    XPrivateXServer server;
    ASSERT_TRUE (server.isRunning());
    const XScopedDisplay onServer (server.getName());
    int invalid = 0, lost = 0;

    for (int i = 0; i < 24; ++i)
    {
        XScreenCapture::XWindowManagerAtoms atoms;
        invalid += atoms.isValid() ? 0 : 1;

        for (auto* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE_HIDDEN" })
            lost += XScreenCapture::XserverHasAtom (name) ? 0 : 1;
    }

    EXPECT_EQ (invalid, 0);
    EXPECT_EQ (lost, 0);
}

TEST (XWindowSystemNudge, AWindowGoneBeforeItsNudgeArrivesEndsNothing)
{
    // The framework may destroy a window over its own connection just before
    // the nudge's request reaches the server; the server's BadWindow must not
    // end the process. A window id no client made stands for it.
    auto nudge = XWindowSystemNudge::XcreateForThisPlatform();
    nudge->XnudgeWindow (reinterpret_cast<void*> ((juce::pointer_sized_uint) 0x3fffff1));
    nudge->XnudgeWindow (reinterpret_cast<void*> ((juce::pointer_sized_uint) 0x3fffff2));
    SUCCEED();
}

TEST (XWindowSystemNudge, EventsXlibTookInDuringAReplyWaitUntilANudgeHasThemHandled)
{
    // Without a window manager JUCE ignores the server's refusals only in a
    // standalone application, so the test process passes for one.
    if (juce::JUCEApplicationBase::createInstance == nullptr)
        juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    XScreenCapture::XWindowManagerAtoms atoms;
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Component window;
    window.setBounds (10, 10, 120, 80);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    auto nudge = XWindowSystemNudge::XcreateForThisPlatform();
    auto* handle = window.getPeer()->getNativeHandle();
    const auto handled = [&nudge, handle]
    {
        for (int i = 0; i < 100 && nudge->XframeworkHasUnreadEvents(); ++i)
        {
            nudge->XnudgeWindow (handle);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        return ! nudge->XframeworkHasUnreadEvents();
    };

    // The new window's own events (map, exposure) come over a while.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    ASSERT_TRUE (handled());

    // The event is on the framework's socket before its pointer query goes
    // out, so the query's wait for its reply moves it into Xlib's queue.
    nudge->XnudgeWindow (handle);
    juce::Desktop::getMousePosition();
    EXPECT_TRUE (nudge->XframeworkHasUnreadEvents());
    EXPECT_TRUE (handled());
}

TEST (XDesktopWatcher, KeepsAMessageBoxOverTheDialogItWasShownFrom)
{
    if (juce::JUCEApplicationBase::createInstance == nullptr)
        juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    XScreenCapture::XWindowManagerAtoms atoms;
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Component dialog, box;
    dialog.setBounds (20, 20, 300, 200);
    dialog.addToDesktop (0);
    dialog.enterModalState (false);
    box.setBounds (40, 40, 200, 100);
    box.addToDesktop (0);
    box.enterModalState (false);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    auto nudge = XWindowSystemNudge::XcreateForThisPlatform();
    const std::vector<void*> frontFirst { box.getPeer()->getNativeHandle(), dialog.getPeer()->getNativeHandle() };

    // What the framework does when the dialog under the box gains the
    // keyboard (as it may already have, where the pointer stands): it means
    // to put the dialog under the box, and puts it over.
    // The framework's request reaches the server once its connection is
    // next flushed, which a loaded machine may put off; and a request that
    // comes before the server has mapped both windows changes nothing, so it
    // is made again until it has taken.
    for (int i = 0; i < 250 && nudge->XisStackedInOrder (frontFirst); ++i)
    {
        juce::ModalComponentManager::getInstance()->bringModalComponentsToFront (false);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    ASSERT_FALSE (nudge->XisStackedInOrder (frontFirst)) << "the framework has mended its stacking";

    XDesktopWatcher::XstartWatching();

    for (int i = 0; i < 50 && ! nudge->XisStackedInOrder (frontFirst); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (40);

    EXPECT_TRUE (nudge->XisStackedInOrder (frontFirst));
    box.exitModalState (0);
    dialog.exitModalState (0);
}
