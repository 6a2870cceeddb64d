#pragma once

struct lua_State;

//==============================================================================
/**
    The HTTP client host functions, which the manager (XLuaDeviceDriverManager)
    takes as its own members by deriving from this struct: they read the
    arguments (XLuaHostCall), find the calling processor and hand the work to
    its web clients (XLuaDriverWebClients). Nothing is kept here. The calling
    driver's own thread.
*/
struct XLuaHTTPHostFunctions
{
    static int XHTTPClientSetup (lua_State*);
    static int XHTTPClientClose (lua_State*);
    static int XHTTPSetPassword (lua_State*);
    static int XHTTPSendRequest (lua_State*);
    static int XHTTPSendBackgroundRequest (lua_State*);
};
