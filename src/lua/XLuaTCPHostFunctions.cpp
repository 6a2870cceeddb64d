// The TCP host functions: servers that accept connections from devices or
// control systems, and clients that connect to one device each.

#include "XLuaTCPHostFunctions.h"

#include "XLuaDeviceDriverManager.h"
#include "XLuaHostCall.h"

//==============================================================================
int XLuaTCPHostFunctions::XTCPServerSetup (lua_State* state)
{
    // The body reads its arguments from s and hands its answer to results instead of returning a
    // count of Lua values itself.
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        // One letter stands for each argument in order: n where the code below reads an integer, t
        // where it reads text or bytes. A mismatch ends the call with 0 before any argument is
        // converted.
        if (! XLuaHostCall::XhasArguments (s, "nnn"))
            return results.XaddInteger (0);

        const int port = XLuaHostCall::XtoInteger (s, 2);
        const int idleTimeout = XLuaHostCall::XtoInteger (s, 3);
        // Argument 1 picks the processor the call acts for, so with arguments 7, 5000, 30 the 7
        // selects it, 5000 is the port and 30 the idle timeout.
        auto* processor = XLuaDeviceDriverManager::XgetCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        // Without a processor nothing is opened and the script gets the same 0 as for wrong
        // arguments.
        results.XaddInteger (processor != nullptr ? processor->XgetSockets().XopenTCPServer (port, idleTimeout) : 0);
    });
}

int XLuaTCPHostFunctions::XTCPServerClose (lua_State* state)
{
    // XcallOnObject supplies both the processor and the id, so the body neither checks arguments
    // nor handles a null processor.
    return XLuaDeviceDriverManager::XcallOnObject (state, [] (XLuaDeviceDriverProcessor& processor, int id)
    {
        return processor.XgetSockets().XcloseTCPServer (id);
    });
}

int XLuaTCPHostFunctions::XTCPServerReplyMessage (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        if (! XLuaHostCall::XhasArguments (s, "nnnt"))
            return results.XaddBoolean (false);

        const int serverId = XLuaHostCall::XtoInteger (s, 2);
        const int connectionId = XLuaHostCall::XtoInteger (s, 3);
        // The local keeps the bytes alive while the call below uses their pointer and size.
        const auto data = XLuaHostCall::XtoBytes (s, 4);
        auto* processor = XLuaDeviceDriverManager::XgetCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        // The null test must stay first: && then skips the call, and the script gets false.
        results.XaddBoolean (processor != nullptr
                             && processor->XTCPServerReplyMessage (serverId, connectionId, data.getData(), (int) data.getSize()));
    });
}

//==============================================================================
int XLuaTCPHostFunctions::XTCPClientSetup (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        // The address comes second and is the one text argument, so the pattern differs from the
        // server's "nnn".
        if (! XLuaHostCall::XhasArguments (s, "ntnn"))
            return results.XaddInteger (0);

        const auto address = XLuaHostCall::XtoLatin1Text (s, 2);
        const int port = XLuaHostCall::XtoInteger (s, 3);
        const int idlePeriod = XLuaHostCall::XtoInteger (s, 4);
        auto* processor = XLuaDeviceDriverManager::XgetCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        // Set-up goes through the processor's own method, whereas closing, sending and the
        // connection test reach its sockets directly.
        results.XaddInteger (processor != nullptr ? processor->XTCPClientSetup (address, port, idlePeriod) : 0);
    });
}

int XLuaTCPHostFunctions::XTCPClientClose (lua_State* state)
{
    return XLuaDeviceDriverManager::XcallOnObject (state, [] (XLuaDeviceDriverProcessor& processor, int id)
    {
        return processor.XgetSockets().XcloseTCPClient (id);
    });
}

int XLuaTCPHostFunctions::XTCPClientIsConnected (lua_State* state)
{
    return XLuaDeviceDriverManager::XcallOnObject (state, [] (XLuaDeviceDriverProcessor& processor, int id)
    {
        return processor.XgetSockets().XisTCPClientConnected (id);
    });
}

int XLuaTCPHostFunctions::XTCPClientSendMessage (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        // A client message needs one id where a server reply needs a server and a connection, so
        // the data is argument 3 here, not 4.
        if (! XLuaHostCall::XhasArguments (s, "nnt"))
            return results.XaddBoolean (false);

        const int id = XLuaHostCall::XtoInteger (s, 2);
        const auto data = XLuaHostCall::XtoBytes (s, 3);
        auto* processor = XLuaDeviceDriverManager::XgetCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        results.XaddBoolean (processor != nullptr
                             && processor->XgetSockets().XsendTCPClientMessage (id, data.getData(), (int) data.getSize()));
    });
}
