#pragma once

#include "XLuaJsonValue.h"

struct lua_State;

//==============================================================================
/**
    The URL client host functions and the JSON values of their replies, which
    the manager (XLuaDeviceDriverManager) takes as its own members by deriving
    from this struct: they read the arguments (XLuaHostCall), find the calling
    processor and hand the work to its web clients (XLuaDriverWebClients).
    Nothing is kept here. The calling driver's own thread.
*/
struct XLuaURLHostFunctions
{
    static int XURLClientSetup (lua_State*);
    static int XURLClientClose (lua_State*);
    static int XURLSendGetRequest (lua_State*);
    static int XURLSendBackgroundGetRequest (lua_State*);
    static int XURLSendRequest (lua_State*);
    static int XURLSendBackgroundRequest (lua_State*);
    static int XURLJsonGetString (lua_State*);
    static int XURLJsonGetInteger (lua_State*);
    static int XURLJsonGetDouble (lua_State*);

private:
    /** The four requests: a GET or the general form, blocking or queued. */
    static int xrequest (lua_State* state, bool get, bool background);

    /** The three JSON value functions, by the kind of value and the two
        console texts of a missing client. */
    static int xpickJson (lua_State* state, XLuaJsonValue::XKind kind, const char* notFound, const char* empty);
};
