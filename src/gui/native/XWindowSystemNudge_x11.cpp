#include "XWindowSystemNudge.h"

// The framework's connection to the server is reachable only through its X11
// window system, which it declares with the X headers on request.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    int xX11NudgeIgnoreError (Display*, XErrorEvent*)
    {
        return 0;
    }

    class XX11Nudge : public XWindowSystemNudge
    {
    public:
        ~XX11Nudge() override
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

        void XnudgeWindow (void* nativeHandle) override
        {
            if (nativeHandle == nullptr || ! xopen())
                return;

            // The framework handles a window's GravityNotify by reading the
            // window's geometry and publishing its size limits, and does
            // nothing else with it: unlike ConfigureNotify, it closes no menus.
            XEvent event {};
            event.xgravity.type = GravityNotify;
            event.xgravity.send_event = True;
            event.xgravity.display = display;
            event.xgravity.event = (::Window) (juce::pointer_sized_uint) nativeHandle;
            event.xgravity.window = event.xgravity.event;

            // An event mask of 0 delivers it to the client that made the window.
            // The window may be gone by the time this connection's request
            // arrives (the framework destroys windows over its own): its
            // BadWindow is collected here and ignored, where Xlib's default
            // handler would end the process. Message thread only, as the
            // framework's own X calls are, so the swapped handler meets no
            // other request.
            auto* previous = XSetErrorHandler (xX11NudgeIgnoreError);
            XSendEvent (display, event.xgravity.window, False, NoEventMask, &event);
            XSync (display, False);
            XSetErrorHandler (previous);
        }

        bool XframeworkHasUnreadEvents() override
        {
            auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
            auto* framework = system != nullptr ? system->getDisplay() : nullptr;

            if (framework == nullptr)
                return false;

            // QueuedAlready counts what Xlib holds without reading the socket.
            juce::XWindowSystemUtilities::ScopedXLock lock;
            return XEventsQueued (framework, QueuedAlready) > 0;
        }

    private:
        bool xopen()
        {
            if (display != nullptr)
                return true;

            if (failed)
                return false;

            display = XOpenDisplay (nullptr);
            failed = display == nullptr;

            return display != nullptr;
        }

        Display* display = nullptr;
        bool failed = false;
    };
}

std::unique_ptr<XWindowSystemNudge> XWindowSystemNudge::XcreateForThisPlatform()
{
    return std::make_unique<XX11Nudge>();
}
