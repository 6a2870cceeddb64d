#include "XWindowManagerAtoms.h"

#include <X11/Xlib.h>

XWindowManagerAtoms::XWindowManagerAtoms()
{
    auto* d = XOpenDisplay (nullptr);

    if (d == nullptr)
        return;

    char* names[] = { const_cast<char*> ("WM_PROTOCOLS"), const_cast<char*> ("WM_TAKE_FOCUS"),
                      const_cast<char*> ("WM_DELETE_WINDOW"), const_cast<char*> ("_NET_WM_PING"),
                      const_cast<char*> ("WM_CHANGE_STATE"), const_cast<char*> ("WM_STATE"),
                      const_cast<char*> ("_NET_WM_WINDOW_TYPE"), const_cast<char*> ("_NET_WM_WINDOW_TYPE_NORMAL"),
                      const_cast<char*> ("_NET_WM_STATE"), const_cast<char*> ("_NET_WM_STATE_HIDDEN") };
    constexpr int count = (int) (sizeof (names) / sizeof (names[0]));
    Atom atoms[count] {};

    // All requests go out together and the call returns once the server has
    // answered them: one round trip before the window can start, where an
    // atom at a time took one each. The server then holds every atom.
    XInternAtoms (d, names, count, False, atoms);
    display = d;
}

XWindowManagerAtoms::~XWindowManagerAtoms()
{
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}
