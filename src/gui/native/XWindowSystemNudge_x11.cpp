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
            return xinOrder (xtopLevels (frontFirst));
        }

        void XstackInOrder (const std::vector<void*>& frontFirst) override
        {
            if (frontFirst.size() < 2 || ! xopen())
                return;

            const XIgnoredErrors ignored;
            auto tops = xtopLevels (frontFirst);

            if (tops.size() < 2 || xinOrder (tops))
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

        /** The window's parent and, when asked for, its children (lowest
            first); false when the window is gone. */
        bool xqueryTree (::Window window, ::Window& parent, std::vector<::Window>* children) const
        {
            ::Window rootReturn = 0;
            ::Window* list = nullptr;
            unsigned int count = 0;
            const bool known = XQueryTree (display, window, &rootReturn, &parent, &list, &count) != 0;

            if (known && children != nullptr && list != nullptr)
                children->assign (list, list + count);

            if (list != nullptr)
                XFree (list);

            return known;
        }

        /** The children of the root (the frames a window manager put the
            windows in, or the windows themselves) that hold the windows
            given, in the same order, each once; gone windows left out. */
        std::vector<::Window> xtopLevels (const std::vector<void*>& handles) const
        {
            const auto root = DefaultRootWindow (display);
            std::vector<::Window> tops;

            for (auto* handle : handles)
            {
                auto window = (::Window) (juce::pointer_sized_uint) handle;
                ::Window parent = 0;

                for (int depth = 0; window != 0 && depth < 16 && xqueryTree (window, parent, nullptr); ++depth)
                {
                    if (parent == root)
                    {
                        if (std::find (tops.begin(), tops.end(), window) == tops.end())
                            tops.push_back (window);

                        break;
                    }

                    window = parent;
                }
            }

            return tops;
        }

        /** True when the top-level windows, front first, stand each above
            the next on the screen. */
        bool xinOrder (const std::vector<::Window>& frontFirst) const
        {
            ::Window parent = 0;
            std::vector<::Window> stack;    // lowest first

            if (! xqueryTree (DefaultRootWindow (display), parent, &stack))
                return true;

            int above = -1;

            for (auto top : frontFirst)
            {
                const auto found = std::find (stack.begin(), stack.end(), top);

                if (found == stack.end())
                    continue;

                const auto place = (int) (found - stack.begin());

                if (above >= 0 && place > above)
                    return false;

                above = place;
            }

            return true;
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
