#include "XOstrevinService.h"
#include "XUDPOstrevinServer.h"

#include <network/tcp/XTCPClient.h>
#include <network/tcp/XTCPServer.h>
#include <network/udp/XUDPClient.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/settings/XSystemSetting.h>

std::atomic<juce::String (*) (int)> XOstrevinService::C_labelText { nullptr };
std::atomic<int> XOstrevinService::C_busyRetryPauseMs { 2000 };

const juce::String XOstrevinService::C_receivingBulkLoadFileName[XOSTREVIN_BULK_KIND_COUNT] = {
    "TempNetlistReceiveBuffer",     "TempSchematicReceiveBuffer", "TempDigitalUpgradeReceiveBuffer",
    "TempPresetReceiveBuffer",      "TempFileReceiveBuffer",      "TempPanelMiniReceiveBuffer"
};

namespace
{
    constexpr int serverPorts[3] = { XOstrevinService::C_portMain, XOstrevinService::C_portFiltered,
                                     XOstrevinService::C_portNotices };
    constexpr int filteredServer = 1;
    constexpr int serverStopLimitMs = 120000;

    const juce::uint8 broadcastID[6] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };

    /** The system identity's status, whose low 16 bits the heartbeat carries. */
    int currentHeartBeatValue()
    {
        auto& settings = XSystemSetting::XgetSettings();
        return settings.systemDevice != nullptr ? (int) settings.systemDevice->deviceStatusFlag : 0;
    }

    /** A message of the class of shared, holding a copy of its bytes: what is
        sent is never the object another thread may be rewriting. */
    template <typename Message>
    std::unique_ptr<Message> copyOf (const Message& shared, juce::CriticalSection& lock)
    {
        auto copy = std::make_unique<Message>();
        copy->XinitializeMessage();

        const juce::ScopedLock sl (lock);

        if (shared.XgetBuffer() != nullptr && copy->XgetBufferLength() == shared.XgetBufferLength())
            std::memcpy (copy->XgetBuffer(), shared.XgetBuffer(), shared.XgetBufferLength());

        return copy;
    }
}

//==============================================================================
XOstrevinService::XOstrevinService() : juce::Thread ("Ostrevin Network Service")
{
}

XOstrevinService::~XOstrevinService()
{
    stopRequested = true;
    stopThread (2000);

    for (auto& server : udpServers)
        if (server != nullptr)
            server->stopThread (serverStopLimitMs);
}

std::shared_ptr<XTCPClient> XOstrevinService::xgetTCPClient() const
{
    const juce::ScopedLock sl (clientLock);
    return tcpClient;
}

std::shared_ptr<XUDPClient> XOstrevinService::xgetUDPClient() const
{
    const juce::ScopedLock sl (clientLock);
    return udpClient;
}

//==============================================================================
bool XOstrevinService::XstartService (juce::Array<int>& unboundPorts)
{
    // 1. Fresh clients; the previous ones finish what they are doing first.
    XstopClients();

    {
        auto tcp = std::make_shared<XTCPClient>();
        auto udp = std::make_shared<XUDPClient>();
        tcp->XstartClient();
        udp->XstartClient();

        const juce::ScopedLock sl (clientLock);
        tcpClient = std::move (tcp);
        udpClient = std::move (udp);
    }

    // 2. The previous servers go; a thread still in its last second ends too.
    XstopService();
    stopThread (2000);

    auto* identity = XSystemSetting::XgetSettings().systemDevice.get();

    // 3. The two messages the service sends on its own.
    {
        const juce::ScopedLock sl (sharedMessageLock);

        heartBeatMessage.XinitializeMessage();
        heartBeatMessage.XloadCommand (XOSTREVIN_CPU_HEART_BEAT, 0);
        heartBeatMessage.XloadPayloadNubmer ((juce::uint16) lastHeartBeatValue);
        lastHeartBeatValue = 0;

        deviceInfoMessage.XinitializeMessage();
        deviceInfoMessage.XloadCommand (XOSTREVIN_CPU_DEVICE_INFO, 0);

        if (auto* own = dynamic_cast<XOstrevinDeviceID*> (identity))
            deviceInfoMessage.XloadDeviceID (*own);
    }

    // 4.
    stopRequested = false;
    deviceServer = false;
    answerRequests = true;

    // 5. The servers, each started when its port could be bound.
    for (int i = 0; i < 3; ++i)
    {
        bool bound = false;
        auto server = std::make_unique<XUDPOstrevinServer> (serverPorts[i], bound);
        server->XaddServerListener (this);

        if (i == filteredServer)
        {
            server->XaddMessageFilter (this);
            server->XsetFiltering (true);
        }

        if (bound)
            server->startThread();
        else
            unboundPorts.add (serverPorts[i]);

        udpServers[i] = std::move (server);
    }

    // 6. to 8.
    systemDevice = identity;
    XOstrevinMessage::C_systemDevice = identity;
    announce = deviceServer.load() && answerRequests.load();
    startThread();

    return unboundPorts.isEmpty();
}

void XOstrevinService::XstopService()
{
    // Nothing runs any more once the environment removed the service.
    auto* service = XgetInstance();

    if (service == nullptr)
        return;

    service->announce = false;

    if (service->deviceServer && service->tcpServer != nullptr)
        service->tcpServer->XstopServer();

    for (auto& server : service->udpServers)
        if (server != nullptr && ! server->XisStopped())
            server->XstopServer();

    if (service->deviceServer && service->tcpServer != nullptr)
    {
        service->tcpServer->stopThread (serverStopLimitMs);
        service->tcpServer.reset();
    }

    // The filter leaves the 10006 server once its receive loop has ended, so
    // no filter call is under way while the list changes.
    for (int i = 0; i < 3; ++i)
    {
        auto& server = service->udpServers[i];

        if (server == nullptr)
            continue;

        server->stopThread (serverStopLimitMs);

        if (i == filteredServer)
            server->XremoveMessageFilter (service);

        server->XremoveServerListener (service);
        server.reset();
    }

    service->stopRequested = true;
    service->notify();
}

void XOstrevinService::XstopClients()
{
    auto* service = XgetInstance();

    if (service == nullptr)
        return;

    std::shared_ptr<XTCPClient> tcp;
    std::shared_ptr<XUDPClient> udp;

    {
        const juce::ScopedLock sl (service->clientLock);
        tcp = std::move (service->tcpClient);
        udp = std::move (service->udpClient);
    }

    // Exchanges still holding a client end with it; it is deleted after them.
    if (tcp != nullptr)
        tcp->XstopClient();

    if (udp != nullptr)
        udp->XstopClient();
}

//==============================================================================
void XOstrevinService::run()
{
    XThreadName::XnameCurrentThread();
    // stopRequested is cleared by XstartService before the thread starts: a
    // stop that comes before this thread is first scheduled must still hold.
    try
    {
        if (announce)
            xsendSystemDeviceInfo();

        while (! threadShouldExit() && ! stopRequested)
        {
            wait (1000);

            if (threadShouldExit() || stopRequested)
                break;

            if (announce && systemDevice.load() != nullptr)
                xsendSystemHeartBeat();
        }
    }
    catch (...)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->run: Exception detected! Skipping...");
    }
}

bool XOstrevinService::xsendSystemDeviceInfo()
{
    if (xgetUDPClient() == nullptr || systemDevice.load() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xsendSystemDeviceInfo: UDP Client not available. Send Aborted!");
        return false;
    }

    auto copy = copyOf (deviceInfoMessage, sharedMessageLock);

    if (xudpSendCommandToAllInterfaces (nullptr, copy.get()))
        return true;

    XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xsendSystemDeviceInfo: Error writing UDP message to remote");
    return false;
}

void XOstrevinService::xsendSystemHeartBeat()
{
    if (xgetUDPClient() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xsendSystemHeartBeat: UDP Client not available. Send Aborted!");
        return;
    }

    const int value = currentHeartBeatValue();

    if (value != lastHeartBeatValue)
    {
        lastHeartBeatValue = value;

        const juce::ScopedLock sl (sharedMessageLock);
        heartBeatMessage.XloadCommand (XOSTREVIN_CPU_HEART_BEAT, 0);
        heartBeatMessage.XloadPayloadNubmer ((juce::uint16) value);
    }

    auto copy = copyOf (heartBeatMessage, sharedMessageLock);

    if (! xudpSendCommand (nullptr, copy.get()))
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xsendSystemHeartBeat: Error writing UDP message to remote");
}

//==============================================================================
void XOstrevinService::XudpMessageHandler (juce::MemoryBlock& frame, unsigned int size, unsigned char* status)
{
    frameReceiver.XhandleFrame (frame, size, status);
}

void XOstrevinService::XanswerDeviceInfoRequest()
{
    if (answerRequests)
        xsendSystemDeviceInfo();
}

void XOstrevinService::XanswerUDPTest()
{
    XsendDeviceUDPTestResponse (nullptr);
}

void XOstrevinService::XtcpMessageHandler (int, juce::MemoryBlock& request, unsigned int length,
                                           juce::MemoryBlock& reply, unsigned int* replyLength, unsigned char* status)
{
    deviceResponder.XanswerRequest (request, length, reply, replyLength, status);
}

unsigned char XOstrevinService::xhandleBulkDataLoadMessage (XOstrevinBulkLoadType kind, XOstrevinBulkLoadAction action,
                                                            XOstrevinCPUDataLoadMessage* data)
{
    return deviceResponder.XreceiveBulk (kind, action, data);
}

//==============================================================================
namespace
{
    /** Stamps m for UDP and finishes it; the byte count to send, 0 when the
        frame could not be finished. */
    juce::uint32 finishForUDP (XDeviceID* target, XOstrevinMessage* m)
    {
        if (m == nullptr || m->XgetBuffer() == nullptr)
            return 0;

        m->XstampAddresses (target != nullptr ? target->deviceMAC : broadcastID, XOSTREVIN_MARKER_UDP);

        if (! m->XupdateMessageLengthAndCRC())
            return 0;

        return juce::jmin ((juce::uint32) m->XgetLengthField() + 2, m->XgetBufferLength());
    }
}

bool XOstrevinService::xudpSendCommand (XDeviceID* target, XOstrevinMessage* m)
{
    auto client = xgetUDPClient();
    const auto count = finishForUDP (target, m);
    juce::String address (target != nullptr ? target->XgetIPText() : juce::String ("255.255.255.255"));

    if (client == nullptr || count == 0
         || ! client->XsendMessage (address, C_portMain, client->defaultLocalPort, m->XgetBuffer(), count))
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xudpSendCommand: Error writing UDP message to remote");
        return false;
    }

    return true;
}

bool XOstrevinService::xudpSendCommandToAllInterfaces (XDeviceID* target, XOstrevinMessage* m)
{
    const auto count = finishForUDP (target, m);

    if (count == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService::xudpSendCommandToAllInterfaces: empty message. Abort!");
        return false;
    }

    auto client = xgetUDPClient();
    juce::String address (target != nullptr ? target->XgetIPText() : XUDPClientConnection::C_broadcastIP);

    auto plainSend = [&]
    {
        if (client != nullptr && client->XsendMessage (address, C_portMain, client->defaultLocalPort, m->XgetBuffer(), count))
            return true;

        XLogger::Xlog (XLOG_ERROR, "XOstrevinService::xudpSendCommandToAllInterfaces: *** Error writing UDP message to generic interface");
        return false;
    };

    if (target == nullptr && ! plainSend())
        return false;

    const auto interfaces = XSystemSetting::XgetSettings().localAddressList;

    if (interfaces.isEmpty())
        return plainSend();

    for (const auto& interfaceAddress : interfaces)
    {
        if (client == nullptr || ! client->XsendMessageToInterface (address, interfaceAddress, C_portMain, m->XgetBuffer(), count))
            XLogger::Xlog (XLOG_ERROR, "XOstrevinService::xudpSendCommandToAllInterfaces: *** Error writing UDP message to interface :"
                                           + interfaceAddress);
    }

    return true;
}

void XOstrevinService::XsendDeviceInfoRequest()
{
    auto* service = XgetInstance();

    if (service->xgetUDPClient() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XsendDeviceInfoRequest: UDP Client not available. Send Aborted!");
        return;
    }

    XOstrevinCPUCommandMessage request;
    request.XinitializeMessage();
    request.XloadCommand (XOSTREVIN_CPU_DEVICE_INFO_REQUEST, 0);

    if (! service->xudpSendCommandToAllInterfaces (nullptr, &request))
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XsendDeviceInfoRequest: Error writing UDP message to remote");
}

bool XOstrevinService::XsendDeviceUDPTestResponse (XDeviceID* target)
{
    if (xgetUDPClient() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XsendDeviceUDPTestResponse: UDP Client not available. Send Aborted!");
        return false;
    }

    XOstrevinCPUCommandMessage response;
    response.XinitializeMessage();
    response.XloadCommand (XOSTREVIN_CPU_UDP_TEST_RESPONSE, 0);

    if (xudpSendCommand (target, &response))
        return true;

    XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XsendDeviceUDPTestResponse: Error writing UDP message to remote");
    return false;
}

//==============================================================================
void XOstrevinService::XaddInterestedDSPBroadcastDeviceID (long long id)
{
    auto* service = XgetInstance();
    const juce::ScopedLock sl (service->filterLock);

    if (! service->interestedSet.contains ((juce::int64) id))
        service->interestedSet.set ((juce::int64) id, (juce::int64) id);
}

void XOstrevinService::XremoveInterestedDSPBroadcastDeviceID (long long id)
{
    auto* service = XgetInstance();
    const juce::ScopedLock sl (service->filterLock);

    if (service->interestedSet.contains ((juce::int64) id))
        service->interestedSet.remove ((juce::int64) id);
}

void XOstrevinService::XcheckMessageFilter (XNetworkProtocol protocol, void* data, unsigned int size, bool* drop)
{
    if (drop == nullptr)
        return;

    if (protocol != XNETWORK_PROTOCOL_OSTREVIN)
    {
        *drop = true;
        return;
    }

    const auto source = (juce::int64) XOstrevinMessage::XgetDeviceID (data, size);
    const juce::ScopedLock sl (filterLock);
    *drop = ! interestedSet.contains (source);
}
