/*
 * Starts, hands out and stops a TCP and a UDP client, beside an idle thread whose state serves as
 * the sign that the service runs. A start first stops what ran before.
 */
#include "X3rdPartyService.h"

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>
#include <network/tcp/XTCPClient.h>
#include <network/udp/XUDPClient.h>

X3rdPartyService::X3rdPartyService() : juce::Thread ("3rd Party Network Service")
{
}

X3rdPartyService::~X3rdPartyService()
{
    dspListeners.XremoveAllListeners();
    XstopService();
}

bool X3rdPartyService::XstartService()
{
    XstopService();

    auto tcp = std::make_shared<XTCPClient>();
    tcp->XstartClient();
    auto udp = std::make_shared<XUDPClient>();
    udp->XstartClient();

    {
        const juce::ScopedLock sl (clientLock);
        tcpClient = tcp;
        udpClient = udp;
    }

    stopFlag = false;
    startThread();
    return isThreadRunning();
}

void X3rdPartyService::XstopService()
{
    stopFlag = true;
    stopThread (10000);

    std::shared_ptr<XTCPClient> tcp;
    std::shared_ptr<XUDPClient> udp;

    {
        // The members are emptied under the lock and the clients are stopped after it, so a getter
        // does not wait for the stop and gets null from then on.
        const juce::ScopedLock sl (clientLock);
        tcp = std::move (tcpClient);
        udp = std::move (udpClient);
    }

    if (tcp != nullptr)
        tcp->XstopClient();

    if (udp != nullptr)
        udp->XstopClient();
}

std::shared_ptr<XTCPClient> X3rdPartyService::XgetTCPClient() const
{
    const juce::ScopedLock sl (clientLock);
    return tcpClient;
}

std::shared_ptr<XUDPClient> X3rdPartyService::XgetUDPClient() const
{
    const juce::ScopedLock sl (clientLock);
    return udpClient;
}

void X3rdPartyService::run()
{
    XThreadName::XnameCurrentThread();
    stopFlag = false;

    try
    {
        // stopThread() notifies the thread, so this wait ends at once on a stop and not after the
        // full second.
        while (! threadShouldExit() && ! stopFlag)
            wait (1000);
    }
    catch (...)
    {
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->run: Exception detected! Skipping...");
    }
}
