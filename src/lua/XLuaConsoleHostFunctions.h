#pragma once

struct lua_State;

//==============================================================================
/**
    The host functions of the Lua timer, the sleep, the driver console and the
    user-interface objects of the driven device, which the manager
    (XLuaDeviceDriverManager) takes as its own members by deriving from this
    struct.

    Each reads its arguments by the rules of XLuaHostCall, finds its processor
    by the first one (XLuaDeviceDriverManager::XgetCallingProcessor) and works
    on it; nothing is kept here. The calling driver's own thread.
*/
struct XLuaConsoleHostFunctions
{
    static int XStartTimer (lua_State*);
    static int XStopTimer (lua_State*);
    static int XSleep (lua_State*);
    static int XConsoleLog (lua_State*);
    static int XUIUpdateRequest (lua_State*);
    static int XUIGetStatus (lua_State*);
};
