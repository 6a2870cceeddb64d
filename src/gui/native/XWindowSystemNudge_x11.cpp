#include "XWindowSystemNudge.h"

// The framework's connection to the server is reachable only through its X11
// window system, which it declares with the X headers on request.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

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
            const XIgnoredErrors ignored;
            XSendEvent (display, event.xgravity.window, False, NoEventMask, &event);
            XSync (display, False);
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

        bool XisStackedInOrder (const std::vector<void*>& frontFirst) override
        {
            if (frontFirst.size() < 2 || ! xopen())
                return true;

            const XIgnoredErrors ignored;
            const auto root = DefaultRootWindow (display);
            const auto stack = xchildrenOf (root);     // bottom first
            int above = -1;

            for (auto* handle : frontFirst)
            {
                const auto top = xtopLevelOf ((::Window) (juce::pointer_sized_uint) handle, root);
                const auto found = std::find (stack.begin(), stack.end(), top);

                if (top == 0 || found == stack.end())
                    continue;

                const auto place = (int) (found - stack.begin());

                if (above >= 0 && place > above)
                    return false;

                above = place;
            }

            return true;
        }

        void XstackInOrder (const std::vector<void*>& frontFirst) override
        {
            if (frontFirst.size() < 2 || ! xopen())
                return;

            const XIgnoredErrors ignored;
            const auto root = DefaultRootWindow (display);
            std::vector<::Window> tops;

            for (auto* handle : frontFirst)
                if (const auto top = xtopLevelOf ((::Window) (juce::pointer_sized_uint) handle, root); top != 0)
                    if (std::find (tops.begin(), tops.end(), top) == tops.end())
                        tops.push_back (top);

            if (tops.size() < 2)
                return;

            XRestackWindows (display, tops.data(), (int) tops.size());
            XSync (display, False);
        }

    private:
        /** Xlib's handler swapped for one that collects and ignores errors
            while it lives: the framework destroys windows over its own
            connection, so a window asked about may be gone (BadWindow), where
            Xlib's default handler would end the process. */
        struct XIgnoredErrors
        {
            XIgnoredErrors() : previous (XSetErrorHandler (xX11NudgeIgnoreError)) {}
            ~XIgnoredErrors()  { XSetErrorHandler (previous); }

            XErrorHandler previous;
        };

        std::vector<::Window> xchildrenOf (::Window window) const
        {
            ::Window rootReturn = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;
            std::vector<::Window> result;

            if (XQueryTree (display, window, &rootReturn, &parent, &children, &count) != 0 && children != nullptr)
                result.assign (children, children + count);

            if (children != nullptr)
                XFree (children);

            return result;
        }

        /** The window's ancestor that is a child of the root (the frame a
            window manager put it in, or the window itself); 0 when gone. */
        ::Window xtopLevelOf (::Window window, ::Window root) const
        {
            for (int depth = 0; window != 0 && depth < 16; ++depth)
            {
                ::Window rootReturn = 0, parent = 0;
                ::Window* children = nullptr;
                unsigned int count = 0;

                if (XQueryTree (display, window, &rootReturn, &parent, &children, &count) == 0)
                    return 0;

                if (children != nullptr)
                    XFree (children);

                if (parent == root)
                    return window;

                window = parent;
            }

            return 0;
        }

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
