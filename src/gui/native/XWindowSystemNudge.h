#pragma once

#include <memory>
#include <vector>

//==============================================================================
/**
    Makes the framework read its connection to the window system again and
    look afresh at one of its windows.

    Why, on X11: the framework reads Xlib's event queue only when its
    connection to the server becomes readable. Whenever it waits for a reply
    outside its event handler (XSync when a window is destroyed, a pointer
    query from a timer), the events that came in meanwhile, such as the
    exposures of the windows a closed dialog uncovered, are moved into that
    queue and stay there until the next input event. Besides, every time the
    framework places a window itself (also on the first paint after an idle
    spell) it rewrites the window's size hints without the size limits, and
    puts the limits back only when the server reports a change of geometry.

    The nudge sends the window, from a connection of its own, the event the
    server sends when a window's parent has moved it (GravityNotify): the
    framework's connection becomes readable, everything queued is handled, and
    the framework takes the window's geometry and publishes its limits again.

    Message thread only.
*/
class XWindowSystemNudge
{
public:
    virtual ~XWindowSystemNudge() = default;

    /** Nudges the window whose native handle (juce::ComponentPeer::
        getNativeHandle) is given; null does nothing. */
    virtual void XnudgeWindow (void* nativeHandle) = 0;

    /** True while the framework's own connection holds events that Xlib has
        read but the framework has not handled: they wait for a nudge. */
    virtual bool XframeworkHasUnreadEvents() = 0;

    /** True when the windows whose native handles are given, front first,
        stand on the screen in that order, each above the next (with other
        windows between them or not). A handle the server does not know
        counts as in its place. */
    virtual bool XisStackedInOrder (const std::vector<void*>& frontFirst) = 0;

    /** Stacks the windows so, front first, when they do not stand so
        already: the first keeps its place, each other goes right under the
        one before it. */
    virtual void XstackInOrder (const std::vector<void*>& frontFirst) = 0;

    /** The nudge of this platform: a connection of its own to the X server
        named by DISPLAY, opened on first use; one that does nothing when no
        server can be reached. */
    static std::unique_ptr<XWindowSystemNudge> XcreateForThisPlatform();
};
