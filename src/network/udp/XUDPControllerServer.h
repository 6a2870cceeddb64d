#pragma once

#include "XUDPServer.h"

//==============================================================================
/**
    The receive loop shared by the controller and Lua UDP servers: every
    datagram of 1 to 1024 bytes (longer ones are cut to their first 1024 bytes)
    goes on tagged XNETWORK_PROTOCOL_CONTROLLER; empty ones are dropped.
*/
class XUDPReadingServer : public XUDPServer
{
public:
    ~XUDPReadingServer() override;

    /** The largest datagram part that is read. */
    static constexpr int C_readSize = 1024;

protected:
    XUDPReadingServer (int port, bool& ok, const char* classPrefix, const juce::String& captureName);

private:
    void run() override;

    const juce::String prefix, captureName;
};

//==============================================================================
/**
    Receives datagrams for the UDP input and input/output modules of control
    designs, on the port configured in the module; the input/output module
    answers from the same port through XsendMessage.
*/
class XUDPControllerServer : public XUDPReadingServer
{
public:
    XUDPControllerServer (int portNumber, bool& ok) : XUDPReadingServer (portNumber, ok, "XUDPControllerServer", C_serverName) {}

    /** As XUDPServer::XsendMessage, with this class's log lines. */
    bool XsendMessage (juce::String& ip, int destinationPort, void* data, unsigned int size) override;

    /** The capture name of received datagrams: "Controller_UDP". */
    static const juce::String C_serverName;
};

//==============================================================================
/**
    Receives datagrams for a Lua device driver and hands them to the driver's
    XLuaNetworkListeners with this server's ID, on a processor thread (on the
    receive thread when the owner sets no pool, as the Lua drivers do). The
    server listeners of the base are not used.
*/
class XUDPLuaServer : public XUDPReadingServer
{
public:
    XUDPLuaServer (int portNumber, bool& ok) : XUDPReadingServer (portNumber, ok, "XUDPLuaServer", C_serverName) {}

    /** The ID the driver host gave this server from its pool. */
    void XsetServerID (int id) noexcept    { serverID = id; }
    int XgetServerID() const noexcept      { return serverID; }

    /** Adds listener unless already there. */
    void XaddLuaListener (XLuaNetworkListener* listener);

    /** Removes listener; waits for calls to it in progress. */
    void XremoveLuaListener (XLuaNetworkListener* listener);

    /** Calls XudpLuaMessageHandler (server ID, block, size) of every Lua
        listener, the last added first. Processor thread, or the receive
        thread without a pool. */
    void XincomingUDPMessageHandler (juce::MemoryBlock& block, unsigned int size, unsigned char* flag) override;

    /** The capture name of received datagrams: "Lua_UDP". */
    static const juce::String C_serverName;

private:
    int serverID = 0;
    juce::Array<XLuaNetworkListener*> luaListeners;
};
