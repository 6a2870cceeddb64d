// What the network servers of a Lua driver hand on: datagrams of its UDP
// server and messages of its TCP server's connections, passed to the driver's
// listeners with the server's id, the listeners leaving and joining while
// they are told. Checked: each listener gets the bytes as they came, once.
//
// The servers bind their ports when they are made, so the process first
// moves into a network namespace of its own, where no packet can leave; the
// servers are made for each input and their threads never run.
//
// Input: a sequence of records: one byte (bit 0: UDP or TCP; bit 1: a
// listener leaves before the record and comes back after), a length byte,
// then that many bytes.

#include "XFuzzTarget.h"

#include <network/tcp/XTCPServer.h>
#include <network/udp/XUDPControllerServer.h>

#include <sched.h>

#include <cstring>

namespace
{
    constexpr int luaServersPort = 47011;
    constexpr int luaServerID = 7;

    struct XRecordingLuaListener : public XLuaNetworkListener
    {
        void XtcpLuaConnectionCreatedHandler (int, int, XTCPProcessor*, int) override {}
        void XtcpLuaConnectionRemovedHandler (int, int, XTCPProcessor*, int) override {}
        void XtcpLuaClientMessageHandler (int, void*, int) override {}

        void XtcpLuaMessageHandler (int serverId, int, juce::MemoryBlock& message, unsigned int length) override
        {
            record (serverId, message, length);
        }

        void XudpLuaMessageHandler (int serverId, juce::MemoryBlock& message, unsigned int length) override
        {
            record (serverId, message, length);
        }

        void record (int serverId, const juce::MemoryBlock& message, unsigned int length)
        {
            XfuzzCheck (serverId == luaServerID, "a message comes with its server's id");
            XfuzzCheck (length <= message.getSize(), "a message's length lies inside its block");
            last = juce::MemoryBlock (message.getData(), length);
            ++calls;
        }

        juce::MemoryBlock last;
        int calls = 0;
    };

    struct XLuaServers
    {
        XLuaServers()
        {
            static const bool isolated = unshare (CLONE_NEWNET) == 0;
            XfuzzCheck (isolated, "a network namespace of its own (root is needed)");

            bool udpBound = false, tcpBound = false;
            udp = std::make_unique<XUDPLuaServer> (luaServersPort, udpBound);
            tcp = std::make_unique<XTCPLuaServer> (luaServersPort, tcpBound, 0);
            udp->XsetServerID (luaServerID);
            tcp->XsetServerID (luaServerID);
        }

        std::unique_ptr<XUDPLuaServer> udp;
        std::unique_ptr<XTCPLuaServer> tcp;
    };
}

KAVREL_FUZZ_TARGET (LuaNetworkServers)
{
    XFuzzScope scope;
    XLuaServers servers;
    XFuzzInput input (data, size);
    XRecordingLuaListener first, second;

    servers.udp->XaddLuaListener (&first);
    servers.udp->XaddLuaListener (&second);
    servers.tcp->XaddLuaListener (&first);
    servers.tcp->XaddLuaListener (&second);

    while (input.remainingSize() > 0)
    {
        const auto kind = input.takeByte();
        auto message = input.takeBytes (input.takeByte());
        const bool udp = (kind & 1) == 0;
        const bool leave = (kind & 2) != 0;
        const int before = second.calls;

        if (leave)
        {
            servers.udp->XremoveLuaListener (&first);
            servers.tcp->XremoveLuaListener (&first);
        }

        juce::MemoryBlock reply;
        unsigned int replyLength = 0;
        unsigned char status = 0;

        if (udp)
            servers.udp->XincomingUDPMessageHandler (message, (unsigned int) message.getSize(), &status);
        else
            servers.tcp->XincomingTCPMessageHandler (3, message, (unsigned int) message.getSize(), reply, &replyLength, &status);

        XfuzzCheck (second.calls == before + 1, "every listener is told once");
        XfuzzCheck (second.last == message, "a listener gets the bytes as they came");
        XfuzzCheck (replyLength == 0, "a Lua server answers nothing itself");

        if (leave)
        {
            servers.udp->XaddLuaListener (&first);
            servers.tcp->XaddLuaListener (&first);
        }
    }

    servers.udp->XremoveLuaListener (&first);
    servers.udp->XremoveLuaListener (&second);
    servers.tcp->XremoveLuaListener (&first);
    servers.tcp->XremoveLuaListener (&second);
    return 0;
}
