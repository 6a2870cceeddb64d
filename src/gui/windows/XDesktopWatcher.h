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
    every C_intervalMs; after a change, at once and at the next look, when
    the framework holds events it has not read, and otherwise every
    C_refreshTicks looks, it nudges every visible window, so the framework
    handles what arrived and publishes the limits again. At each look it
    also keeps the modal windows stacked in the framework's order, the front
    one on top (see xkeepModalWindowsInOrder).

    One per process, started by the first XstartWatching and deleted with the
    framework's other shut-down objects. Message thread only.
*/
class XDesktopWatcher : private juce::Timer,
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
    void xkeepModalWindowsInOrder();

    std::unique_ptr<XWindowSystemNudge> nudge;
    std::vector<Window> windows;
    bool nudgeAgain = false;
    int ticksSinceNudge = 0;

    JUCE_DECLARE_NON_COPYABLE (XDesktopWatcher)
};
