#pragma once

struct lua_State;

//==============================================================================
/**
    The TCP host functions, which the manager (XLuaDeviceDriverManager) takes as
    its own members by deriving from this struct: they read the arguments
    (XLuaHostCall), find the calling processor and hand the work to its sockets
    (XLuaDriverSockets). Nothing is kept here. The calling driver's own thread.
*/
struct XLuaTCPHostFunctions
{
    static int XTCPServerSetup (lua_State*);
    static int XTCPServerClose (lua_State*);
    static int XTCPServerReplyMessage (lua_State*);
    static int XTCPClientSetup (lua_State*);
    static int XTCPClientClose (lua_State*);
    static int XTCPClientIsConnected (lua_State*);
    static int XTCPClientSendMessage (lua_State*);
};
