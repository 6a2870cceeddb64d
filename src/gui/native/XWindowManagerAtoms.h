#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The atoms a window manager makes before any window shows: the protocols of
    WM_PROTOCOLS and the window type and state of the window manager hints.

    The framework only looks them up. On an X server without a window manager
    (a kiosk, a virtual display), before any other client made them, they do
    not exist: the framework then sets and reads its windows' properties with
    no atom, every such request fails with BadAtom, and its windows lose their
    close protocol and their state. A server forgets its atoms when its last
    client leaves, so this holds a connection open for as long as it lives:
    make one before the framework's first window and keep it until the
    windows are gone. It holds only a connection the server has kept after
    making the atoms: one taken while the server reset is closed with them.
*/
class XWindowManagerAtoms
{
public:
    XWindowManagerAtoms();
    ~XWindowManagerAtoms();

    /** False when no display could be opened, or none kept the atoms. */
    bool isValid() const noexcept   { return connection != nullptr; }

private:
    void* connection = nullptr;    // an xcb_connection_t
    JUCE_DECLARE_NON_COPYABLE (XWindowManagerAtoms)
};
