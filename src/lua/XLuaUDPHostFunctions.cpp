// The UDP host functions: listening servers whose datagrams reach
// LuaUDPServerMessageReceivedCallback, and one sending client per driver.

#include "XLuaUDPHostFunctions.h"

#include "XLuaDeviceDriverManager.h"
#include "XLuaHostCall.h"

int XLuaUDPHostFunctions::XUDPServerSetup (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        if (! XLuaHostCall::XhasArguments (s, "nn"))
            return results.XaddInteger (0);

        const int port = XLuaHostCall::XtoInteger (s, 2);
        auto* processor = XLuaDeviceDriverManager::XgetCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        if (processor == nullptr)
            return results.XaddInteger (0);

        results.XaddInteger (processor->XgetSockets().XopenUDPServer (port));
    });
}

int XLuaUDPHostFunctions::XUDPServerClose (lua_State* state)
{
    return XLuaDeviceDriverManager::XcallOnObject (state, [] (XLuaDeviceDriverProcessor& processor, int id)
    {
        return processor.XgetSockets().XcloseUDPServer (id);
    });
}

int XLuaUDPHostFunctions::XUDPClientSendMessage (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        if (! XLuaHostCall::XhasArguments (s, "ntnnt"))
            return results.XaddBoolean (false);

        const auto address = XLuaHostCall::XtoLatin1Text (s, 2);
        const int port = XLuaHostCall::XtoInteger (s, 3);
        const int localPort = XLuaHostCall::XtoInteger (s, 4);
        const auto data = XLuaHostCall::XtoBytes (s, 5);
        auto* processor = XLuaDeviceDriverManager::XgetCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        if (processor == nullptr)
            return results.XaddBoolean (false);

        results.XaddBoolean (processor->XUDPClientSendMessage (address, port, localPort, data.getData(),
                                                               (int) data.getSize()));
    });
}
