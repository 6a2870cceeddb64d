#include "XWindowManagerAtoms.h"

#include <X11/Xlib.h>

XWindowManagerAtoms::XWindowManagerAtoms()
{
    auto* d = XOpenDisplay (nullptr);

    if (d == nullptr)
        return;

    const char* names[] = { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                            "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                            "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" };

    for (auto* name : names)
        XInternAtom (d, name, False);

    XSync (d, False);
    display = d;
}

XWindowManagerAtoms::~XWindowManagerAtoms()
{
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}
