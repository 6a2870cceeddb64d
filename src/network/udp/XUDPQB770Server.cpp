#include "XUDPQB770Server.h"
#include <network/core/XNetworkThreadCleanupManager.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>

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
    XThreadName::XnameCurrentThread();
    unsigned char data[C_readSize];

    // Wait and read errors are passed over in silence: the bridges answer
    // again on the next broadcast.
    xrunReceiveLoop ("XUDPQB770Server", data, C_readSize, [this, &data] (int received, const juce::String& senderIP, int senderPort)
    {
        if (received != C_answerSize)
            return;

        if (XLogger::C_networkCapture)
            XLogger::XnetworkCapture (C_serverName, port, XCAPTURE_RECEIVE, data, C_answerSize);

        xassignProcessor (XNETWORK_PROTOCOL_QB770, data, C_answerSize, senderIP, senderPort);
    });
}
