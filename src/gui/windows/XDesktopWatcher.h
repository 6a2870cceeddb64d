#pragma once

#include <gui/native/XWindowSystemNudge.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

//==============================================================================
/**
    Keeps the window system's events flowing when the windows of this process
    change: a dialog, message box, pop-up menu or tool tip that closes, a
    window that is hidden, moved or resized, or a new window.

    On X11 the framework can leave the events of such a change unread until
    the next mouse or key event, and drops a window's size limits from its
    size hints whenever it places the window itself (see XWindowSystemNudge):
    a closed dialog then stays on screen, and a window manager may shrink the
    main window below its minimum. The watcher looks at the desktop's windows
    every C_intervalMs or a little sooner; after a change, at once and at the next look, when
    the framework holds events it has not read, and otherwise every
    C_refreshTicks looks, it nudges every visible window, so the framework
    handles what arrived and publishes the limits again. At each look it
    also keeps the modal windows stacked in the framework's order, the front
    one on top (see xkeepModalWindowsInOrder).

    While a window is on the desktop, the looks ride on the framework's own
    repaint tick of that window (its display's refresh rate), taking the last
    tick before C_intervalMs since the last look is up: the message thread
    wakes for that tick anyway, so the watcher wakes it no more often than
    the framework does. Its own timer then only looks, once a
    C_checkMs, that the window is still there; without one it looks every
    C_intervalMs itself.

    One per process, started by the first XstartWatching and deleted with the
    framework's other shut-down objects. Message thread only.
*/
class XDesktopWatcher : private juce::Timer,
                        private juce::ComponentListener,
                        private juce::DeletedAtShutdown
{
public:
    ~XDesktopWatcher() override;

    /** Starts watching, once; later calls do nothing. */
    static void XstartWatching();

    /** True after XstartWatching, until shut-down. */
    static bool XisWatching();

    /** The time between two looks at the desktop, in milliseconds. */
    static constexpr int C_intervalMs = 40;

    /** Looks between two nudges when nothing changes (0.4 s). */
    static constexpr int C_refreshTicks = 10;

    /** While the looks ride on a window's repaint tick, the time between two
        checks that the window still has one, in milliseconds. */
    static constexpr int C_checkMs = 1000;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (XDesktopWatcher)

private:
    XDesktopWatcher();

    struct Window
    {
        void* handle = nullptr;
        juce::Rectangle<int> bounds;
        bool visible = false;

        bool operator== (const Window& other) const
        {
            return handle == other.handle && bounds == other.bounds && visible == other.visible;
        }
    };

    void timerCallback() override;
    void xlook();
    void xkeepModalWindowsInOrder();

    /** Rides on the repaint tick of the desktop's first window that has one,
        or falls back to the timer's looks when none has. */
    void xattach();
    void xdetach();
    void xonRepaintTick();
    void componentBeingDeleted (juce::Component&) override;
    void componentParentHierarchyChanged (juce::Component&) override;

    std::unique_ptr<XWindowSystemNudge> nudge;
    std::vector<Window> windows;
    bool nudgeAgain = false;
    int ticksSinceNudge = 0;
    juce::Component* attachedTo = nullptr;
    std::unique_ptr<juce::VBlankAttachment> repaintTick;
    double lastLookMs = 0, lastTickMs = 0;
    bool riding = true;     ///< false once a window's tick stopped coming

    JUCE_DECLARE_NON_COPYABLE (XDesktopWatcher)
};
