/*
 * Checks that a port no connection can be made to is turned down before any connect, first in the
 * check itself and then through three clients. Their sends differ in signature, so each is wrapped
 * in a function that takes just the port, and one loop puts the same demands on all. The shared
 * log is the evidence for what was and was not tried.
 */
#include "XNetworkTestSupport.h"

#include <network/pelmor/XTCPPelmorClient.h>
#include <network/tcp/XTCPClient.h>
#include <network/tcp/XTCPControllerClient.h>
#include <network/tcp/XTCPRemotePortCheck.h>

#include <functional>

namespace
{
    const juce::String RemotePortC_host ("127.0.0.1");

    /** One pooled client: its log name and a send to a port. */
    struct XPortClient
    {
        // Also the start of the client's log lines, which tells them apart in the one log.
        const char* name;
        std::function<bool (int port)> send;
    };
}

TEST_F (XNetworkTest, RemotePortCheckAdmitsOnlyPortsAConnectionCanBeMadeTo)
{
    // 0 and 65536 lie just outside the range, 1 and 65535 are its ends.
    const struct { int port; bool usable; } cases[] = { { 0, false }, { -1, false }, { 65536, false }, { 1, true }, { 19150, true }, { 65535, true } };

    for (const auto& c : cases)
        EXPECT_EQ (XTCPRemotePortCheck::XisUsablePort (c.port), c.usable) << c.port;
}

TEST_F (XNetworkTest, EveryPooledClientRefusesPortZeroWithOneLineAndNoConnect)
{
    XTCPClient plain;
    plain.XstartClient();
    XTCPControllerClient controller;
    controller.XstartClient();
    XTCPPelmorClient pelmor;
    // Running like the other two, so that a refusal is due to the port and not to a stopped
    // client.
    pelmor.XsetRunning (true);
    char byte = 0;
    juce::String ip (RemotePortC_host);

    const XPortClient clients[] =
    {
        { "XTCPClient",           [&] (int port) { return plain.XsendMessage (RemotePortC_host, port, true, &byte, 1); } },
        { "XTCPControllerClient", [&] (int port) { return controller.XsendMessage (RemotePortC_host, port, true, &byte, 1); } },
        { "XTCPPelmorClient",     [&] (int port) { return pelmor.XsendMessage (7, ip, port, &byte, 1); } },
    };

    for (const auto& client : clients)
    {
        // A caller retrying (an online check every few seconds) adds no line.
        for (int attempt = 0; attempt < 3; ++attempt)
            EXPECT_FALSE (client.send (0)) << client.name << " " << attempt;

        // Three attempts must leave one line, not three.
        EXPECT_EQ (XlinesContaining (log.text(), juce::String (client.name) + "->xgetConnection: No port known for remote host 127.0.0.1:0, nothing sent").size(), 1)
            << client.name;
    }

    EXPECT_FALSE (log.contains ("Cannot form connection"));

    // The Pelmor client's callers ask again at their next check: the
    // refusal above is its one line, and no error follows it.
    juce::MemoryBlock reply (64);
    unsigned int replyLength = 0;
    // With no connection there is no reply, and the result is -1.
    EXPECT_EQ (pelmor.XsendMessageAndGetReply (7, ip, 0, &byte, 1, reply, replyLength), -1);
    EXPECT_FALSE (log.contains ("XTCPPelmorClient->XsendMessage: Failed to get connection"));
    EXPECT_FALSE (log.contains ("XTCPPelmorClient->XsendMessageAndGetReply: Failed to get connection"));

    plain.XstopClient();
    controller.XstopClient();
    pelmor.XstopClient();
}
