#pragma once

struct lua_State;

//==============================================================================
/**
    The UDP host functions, as the manager's members of the same names
    forward them: they read the arguments (XLuaHostCall), find the calling
    processor and hand the work to its sockets (XLuaDriverSockets). Nothing
    is kept here. The calling driver's own thread.
*/
struct XLuaUDPHostFunctions
{
    static int XUDPServerSetup (lua_State*);
    static int XUDPServerClose (lua_State*);
    static int XUDPClientSendMessage (lua_State*);
};
