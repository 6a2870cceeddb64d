#pragma once

struct lua_State;

//==============================================================================
/**
    The UDP host functions, which the manager (XLuaDeviceDriverManager) takes as
    its own members by deriving from this struct: they read the arguments
    (XLuaHostCall), find the calling processor and hand the work to its sockets
    (XLuaDriverSockets). Nothing is kept here. The calling driver's own thread.
*/
struct XLuaUDPHostFunctions
{
    static int XUDPServerSetup (lua_State*);
    static int XUDPServerClose (lua_State*);
    static int XUDPClientSendMessage (lua_State*);
};
