#include "XUDPQB770Server.h"
#include <network/core/XNetworkThreadCleanupManager.h>

#include <base/core/XLogger.h>

const juce::String XUDPQB770Server::C_serverName ("QB770_UDP");

namespace
{
    constexpr int C_readSize = 100;
}

XUDPQB770Server::~XUDPQB770Server()
{
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);
}

void XUDPQB770Server::run()
{
    if (! xhasSocket())
    {
        XLogger::Xlog (XLOG_ERROR, "XUDPQB770Server->run: Not able to run UDP Server Thread on port " + juce::String (port));
        return;
    }

    xbeginReceiving();
    unsigned char data[C_readSize];

    while (! threadShouldExit() && ! stopped)
    {
        try
        {
            // Wait and read errors are passed over in silence: the bridges
            // answer again on the next broadcast.
            if (xwaitForDatagram (idleWaitMs) != 1 || stopped)
                continue;

            juce::String senderIP;
            int senderPort = 0;

            if (xreadDatagram (data, C_readSize, senderIP, senderPort) != C_answerSize)
                continue;

            if (XLogger::C_networkCapture)
                XLogger::XnetworkCapture (C_serverName, port, XCAPTURE_RECEIVE, data, C_answerSize);

            xassignProcessor (XNETWORK_PROTOCOL_QB770, data, C_answerSize, senderIP, senderPort);
        }
        catch (...)
        {
            XLogger::Xlog (XLOG_ERROR, "XUDPQB770Server->run: Exception detected! Skipping message...");
        }
    }

    xendReceiving();
}
