#include "XWindowManagerAtoms.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace
{
    constexpr std::array<const char*, 10> C_atomNames { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                                         "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE",
                                                         "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" };

    // A connection the server refused or closed while it reset costs one more
    // try; more than a few in a row would mean clients leave as fast as this
    // can join, or no server at all.
    constexpr int C_attempts = 20;
    constexpr auto C_refusedPause = std::chrono::milliseconds (5);

    xcb_connection_t* XconnectedOrNull()
    {
        auto* connection = xcb_connect (nullptr, nullptr);

        if (xcb_connection_has_error (connection) == 0)
            return connection;

        xcb_disconnect (connection);
        return nullptr;
    }

    // Every request goes out before the first reply is read: one round trip
    // for all the names.
    bool XinternAll (xcb_connection_t* connection, bool onlyIfExists)
    {
        std::array<xcb_intern_atom_cookie_t, C_atomNames.size()> cookies {};

        for (size_t i = 0; i < C_atomNames.size(); ++i)
            cookies[i] = xcb_intern_atom (connection, onlyIfExists ? 1 : 0,
                                          (uint16_t) std::strlen (C_atomNames[i]), C_atomNames[i]);

        bool all = true;

        for (auto cookie : cookies)
        {
            auto* reply = xcb_intern_atom_reply (connection, cookie, nullptr);
            all = all && reply != nullptr && reply->atom != XCB_ATOM_NONE;
            std::free (reply);
        }

        return all;
    }
}

// xcb rather than Xlib: a connection the server has closed is an error flag
// to xcb, where Xlib's next request on it would end the process.
XWindowManagerAtoms::XWindowManagerAtoms()
{
    const auto* name = std::getenv ("DISPLAY");

    if (name == nullptr || *name == 0)
        return;

    for (int attempt = 0; attempt < C_attempts && connection == nullptr; ++attempt)
    {
        auto* holder = XconnectedOrNull();

        // A server refuses whoever knocks while it resets.
        if (holder == nullptr)
        {
            std::this_thread::sleep_for (C_refusedPause);
            continue;
        }

        if (! XinternAll (holder, false))
        {
            xcb_disconnect (holder);
            continue;
        }

        // A server resets once its last client has gone, and a connection it
        // took in the same turn is closed by that reset with the atoms just
        // made: the framework's own connection would then find none. A second
        // connection is only taken in a later turn, after any such reset, so
        // the atoms it finds were made on a connection still open.
        auto* probe = XconnectedOrNull();
        const bool kept = probe != nullptr && XinternAll (probe, true);

        if (probe != nullptr)
            xcb_disconnect (probe);

        if (kept)
            connection = holder;
        else
            xcb_disconnect (holder);
    }
}

XWindowManagerAtoms::~XWindowManagerAtoms()
{
    if (connection != nullptr)
        xcb_disconnect (static_cast<xcb_connection_t*> (connection));
}
