#include "XPelmorService.h"
#include "XPelmorSegments.h"

#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>
#include <network/pelmor/XUDPPelmorServer.h>
#include <network/tcp/XTCPServer.h>
#include <network/udp/XUDPClient.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>

const juce::String XPelmorService::C_broadcastAddress ("255.255.255.255");

namespace
{
    constexpr int C_threadStopLimitMs = 120000;

    juce::String address (const juce::uint8* bytes)  { return XUtility::XconvertIpAddressToString (bytes); }
    juce::String flag (bool on)                       { return on ? "1" : "0"; }
}

//==============================================================================
XPelmorService::XPelmorService()
    : juce::Thread ("Pelmor Network Service"), resetProcessor (*this)
{
}

XPelmorService::~XPelmorService()
{
    XstopService();
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);
    resetProcessor.stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);
    XstopClient();
}

//==============================================================================
void XPelmorService::XstartClient()
{
    XstopClient();
    keepAliveMessage.XinitializeMessage (PELMOR_COMMAND_KEEP_ALIVE);

    auto makePool = [this] (bool asynchronous, bool listening, int idleTimeout)
    {
        auto pool = std::make_unique<XTCPPelmorClient>();
        pool->limits = clientLimits;

        if (listening)
            pool->XaddListener (this);

        if (auto* timer = XNetworkTimerManager::XgetInstance())
            timer->XaddTimerListener (pool.get());

        pool->XsetKeepAlive (keepAliveMessage.XgetMessageBuffer(), keepAliveMessage.XgetMessageLength());
        pool->XsetAsynchronous (asynchronous);

        if (idleTimeout != 0)
            pool->XsetIdleTimeout (idleTimeout);

        pool->XsetRunning (true);
        return pool;
    };

    controlClient = makePool (false, true, 0);
    updateClient = makePool (true, true, 0);
    auxiliaryClient = makePool (false, false, -1);

    udpClient = std::make_unique<XUDPClient>();
    udpClient->defaultLocalPort = C_udpPort;
    udpClient->XstartClient();
}

void XPelmorService::XstopClient()
{
    for (auto* pool : { &controlClient, &updateClient, &auxiliaryClient })
    {
        if (*pool == nullptr)
            continue;

        (*pool)->XdeactivateConnections();
        (*pool)->XstopClient();
        pool->reset();
    }

    if (udpClient != nullptr)
    {
        udpClient->XstopClient();
        udpClient.reset();
    }
}

bool XPelmorService::XstartService()
{
    XstopService();

    systemDevice = XSystemSetting::XgetSettings().systemDevice.get();
    xsetLocalMac();

    {
        const juce::ScopedLock ml (messageLock);
        heartBeatStatus = -1;
    }

    xupdateSystemHeartBeatAndKeepAliveMessage();
    xbuildDeviceInfoRequest();
    XupdateSystemDeviceInfoMessage();

    stopRequested = false;
    deviceServerMode = false;
    deviceInfoRequestEnabled = true;
    deviceAnnounceMode = false;
    deviceFilterEnabled = false;

    bool bound = false;
    udpServer = std::make_unique<XUDPPelmorServer> (C_udpPort, bound);

    if (bound)
    {
        udpServer->XaddServerListener (this);
        udpServer->XsetDatagramTaker (this);
        udpServer->startThread();
    }
    else
    {
        udpServer.reset();
    }

    const bool announce = deviceServerMode && deviceAnnounceMode;

    if (heartBeatEnabled && ! announce && udpClient != nullptr)
    {
        xupdateSystemHeartBeatAndKeepAliveMessage();
        const juce::ScopedLock ml (messageLock);

        if (! xudpSendBroadcastCommand (&heartBeatMessage))
            XLogger::Xlog (XLOG_ERROR, "XPelmorService->XsendSystemHeartBeat: Error writing UDP message to remote");
    }

    heartBeatEnabled = announce;
    subscriptionEnabled = true;
    startThread();
    return bound;
}

void XPelmorService::XstopService()
{
    if (heartBeatEnabled)
    {
        if (udpClient != nullptr)
        {
            xupdateSystemHeartBeatAndKeepAliveMessage();
            const juce::ScopedLock ml (messageLock);

            if (! xudpSendBroadcastCommand (&heartBeatMessage))
                XLogger::Xlog (XLOG_ERROR, "XPelmorService->XsendSystemHeartBeat: Error writing UDP message to remote");
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XPelmorService->XsendSystemHeartBeat: UDP Client not available. Send Aborted!");
        }
    }

    heartBeatEnabled = false;

    if (deviceServerMode)
        for (auto& server : tcpServers)
            if (server != nullptr)
                server->XstopServer();

    // The server first: its processors are told to end, which lets a
    // delivery waiting for the message thread (this one, at shut-down) give up;
    // the listener removal then waits only for deliveries that can finish.
    if (udpServer != nullptr)
    {
        udpServer->XstopServer();
        udpServer->XsetDatagramTaker (nullptr);
        udpServer->XremoveServerListener (this);
    }

    if (deviceServerMode)
    {
        for (auto& server : tcpServers)
        {
            if (server != nullptr)
            {
                server->stopThread (C_threadStopLimitMs);
                server.reset();
            }
        }
    }

    if (udpServer != nullptr)
    {
        udpServer->stopThread (C_threadStopLimitMs);
        udpServer.reset();
    }

    stopRequested = true;
    stopThread (C_threadStopLimitMs);
    xstopWorkerThreads();
}

void XPelmorService::xstopWorkerThreads()
{
    const juce::ScopedLock wl (workerThreadLock);

    for (auto* thread : workerThreads)
        thread->stopThread (C_threadStopLimitMs);

    workerThreads.clear();
}

//==============================================================================
void XPelmorService::run()
{
    XThreadName::XnameCurrentThread();
    // Never cleared here: a stop asked before this thread first ran must hold.
    while (! threadShouldExit() && ! stopRequested)
    {
        try
        {
            wait (1000);

            if (threadShouldExit() || stopRequested)
                break;

            if (heartBeatEnabled && systemDevice != nullptr)
            {
                if (udpClient == nullptr)
                {
                    XLogger::Xlog (XLOG_ERROR, "XPelmorService->XsendSystemHeartBeat: UDP Client not available. Send Aborted!");
                }
                else
                {
                    xupdateSystemHeartBeatAndKeepAliveMessage();
                    const juce::ScopedLock ml (messageLock);

                    if (! xudpSendBroadcastCommand (&heartBeatMessage))
                        XLogger::Xlog (XLOG_ERROR, "XPelmorService->XsendSystemHeartBeat: Error writing UDP message to remote");
                }
            }

            {
                const juce::ScopedLock gl (groupLock);

                for (juce::HashMap<juce::uint64, int>::Iterator i (groupDeviceCountdown); i.next();)
                    if (i.getValue() >= 0)
                        groupDeviceCountdown.set (i.getKey(), i.getValue() - 1);
            }

            {
                const juce::ScopedLock wl (workerThreadLock);

                for (int i = workerThreads.size(); --i >= 0;)
                    if (! workerThreads.getUnchecked (i)->isThreadRunning())
                        workerThreads.remove (i);
            }
        }
        catch (...)
        {
            XLogger::Xlog (XLOG_ERROR, "XPelmorService->run: Exception detected! Skipping...");
            break;
        }
    }
}

//==============================================================================
void XPelmorService::xsetLocalMac()
{
    const juce::ScopedLock ml (messageLock);
    localMacText.reset();

    if (systemDevice == nullptr)
        return;

    const auto text = XUtility::XconvertMacAddressToString (systemDevice->deviceMAC).toUpperCase();
    localMacText.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::String XPelmorService::XgetLocalMacText() const
{
    return xgetLocalMac().toString();
}

juce::MemoryBlock XPelmorService::xgetLocalMac() const
{
    const juce::ScopedLock ml (messageLock);
    return localMacText;
}

void XPelmorService::xupdateSystemHeartBeatAndKeepAliveMessage()
{
    const juce::ScopedLock ml (messageLock);
    const auto status = systemDevice != nullptr ? (std::int64_t) systemDevice->deviceStatusFlag : 0;

    if (systemDevice == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::xupdateSystemHeartBeatAndKeepAliveMessage: cannot create system heartbeat message");
        return;
    }

    if (status == heartBeatStatus)
        return;

    using namespace XPelmorSegments;
    constexpr auto beat = PELMOR_COMMAND_HEART_BEAT;
    const auto mac = localMacText.toString();

    heartBeatMessage.XinitializeMessage (beat);
    XaddText (heartBeatMessage, beat, PELMOR_TARGET_INT_SRC_MAC, mac);
    XaddText (heartBeatMessage, beat, PELMOR_TARGET_INT_DEST_MAC, XPelmorMessage::C_systemBroadcastMacString);
    XaddText (heartBeatMessage, beat, PELMOR_TARGET_SYS_CTRL_PORT, juce::String (C_controlPort));
    XaddText (heartBeatMessage, beat, PELMOR_TARGET_SYS_STATUS, juce::String ((juce::int64) status));
    XaddText (heartBeatMessage, beat, PELMOR_TARGET_SYS_IP, address (systemDevice->deviceIP));
    XaddText (heartBeatMessage, beat, PELMOR_TARGET_DEV_MODEL, systemDevice->deviceModelName);
    XaddText (heartBeatMessage, beat, PELMOR_TARGET_SYS_GATEWAY, address (systemDevice->deviceGateway));
    XaddText (heartBeatMessage, beat, PELMOR_TARGET_SYS_SUBNET, address (systemDevice->deviceSubnetMask));
    XaddText (heartBeatMessage, beat, PELMOR_TARGET_SYS_DHCP, flag (systemDevice->deviceDHCP));

    statusKeepAliveMessage.XinitializeMessage (PELMOR_COMMAND_KEEP_ALIVE);
    statusKeepAliveMessage.XaddNumericSystemSegment (PELMOR_COMMAND_KEEP_ALIVE, PELMOR_TARGET_SYS_UPDATE_PORT, C_updatePort);
    statusKeepAliveMessage.XaddNumericSystemSegment (PELMOR_COMMAND_KEEP_ALIVE, PELMOR_TARGET_SYS_STATUS, (int) status);

    heartBeatStatus = status;
}

void XPelmorService::xbuildDeviceInfoRequest()
{
    const juce::ScopedLock ml (messageLock);
    using namespace XPelmorSegments;
    constexpr auto info = PELMOR_COMMAND_DEV_INFO;

    deviceInfoRequestMessage.XinitializeMessage (info);
    XaddText (deviceInfoRequestMessage, info, PELMOR_TARGET_INT_SRC_MAC, localMacText.toString());
    XaddText (deviceInfoRequestMessage, info, PELMOR_TARGET_INT_DEST_MAC, XPelmorMessage::C_systemBroadcastMacString);
}

void XPelmorService::XupdateSystemDeviceInfoMessage()
{
    const juce::ScopedLock ml (messageLock);
    using namespace XPelmorSegments;
    constexpr auto ok = PELMOR_COMMAND_OK;

    systemDeviceInfoMessage.XinitializeMessage (ok);

    if (systemDevice == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::XupdateSystemDeviceInfoMessage: cannot create system device info message");
        return;
    }

    auto& m = systemDeviceInfoMessage;
    const auto& d = *systemDevice;
    XaddText (m, ok, PELMOR_TARGET_INT_SRC_MAC, localMacText.toString());
    XaddText (m, ok, PELMOR_TARGET_INT_DEST_MAC, XPelmorMessage::C_systemBroadcastMacString);
    XaddText (m, ok, PELMOR_TARGET_SYS_IP, address (d.deviceIP));
    XaddText (m, ok, PELMOR_TARGET_SYS_GATEWAY, address (d.deviceGateway));
    XaddText (m, ok, PELMOR_TARGET_SYS_SUBNET, address (d.deviceSubnetMask));
    XaddText (m, ok, PELMOR_TARGET_SYS_DHCP, flag (d.deviceDHCP));
    XaddText (m, ok, PELMOR_TARGET_SYS_MAC, XUtility::XconvertMacAddressToString (d.deviceMAC));
    XaddText (m, ok, PELMOR_TARGET_DEV_MODEL, d.deviceModelName);
    XaddText (m, ok, PELMOR_TARGET_DEV_NAME, d.deviceName);
    XaddText (m, ok, PELMOR_TARGET_SYS_CTRL_PORT, juce::String (C_controlPort));
    XaddText (m, ok, PELMOR_TARGET_SYS_UPDATE_PORT, juce::String (C_updatePort));
    XaddText (m, ok, PELMOR_TARGET_SYS_VERSION, d.deviceVersion);

    // What follows describes a Pelmor processor: its Dante ports, cards and
    // clock. The computer's own identity is of the Ostrevin kind and has none
    // of them, so its answer is complete here.
    auto* pelmor = dynamic_cast<const XPelmorDeviceID*> (systemDevice);

    if (pelmor == nullptr)
        return;

    // The password stays on this computer: the answer never carries it.
    XaddText (m, ok, PELMOR_TARGET_SYS_DANTE1_MAC, XUtility::XconvertMacAddressToString (pelmor->deviceDanteMAC1));
    XaddText (m, ok, PELMOR_TARGET_SYS_DANTE2_MAC, XUtility::XconvertMacAddressToString (pelmor->deviceDanteMAC2));
    XaddText (m, ok, PELMOR_TARGET_SYS_TIME_ZONE, pelmor->deviceTimeZone);
    XaddText (m, ok, PELMOR_TARGET_SYS_NTP_ENABLE, flag (pelmor->deviceNTPEnabled));
    XaddText (m, ok, PELMOR_TARGET_SYS_DNS_IP, address (pelmor->deviceDNSIP));
    XaddText (m, ok, PELMOR_TARGET_DEV_SAMPLING_RATE, juce::String (pelmor->deviceSamplingRate));
    XaddText (m, ok, PELMOR_TARGET_DEV_SERIAL_NUMBER, pelmor->deviceSerialNumber);
    XaddText (m, ok, PELMOR_TARGET_DEV_MAIN_BOARD_VERSION, pelmor->deviceMainVersion);
    XaddText (m, ok, PELMOR_TARGET_DEV_CARD_ID_DANTE, juce::String (pelmor->deviceDanteCardType));

    for (int slot = 0; slot < XPelmorDeviceID::C_numberOfSlots; ++slot)
    {
        XaddText (m, ok, (KavrelSystemTargetID) (PELMOR_TARGET_DEV_CARD_ID_FIRST + slot), juce::String (pelmor->deviceCardType[slot]));
        XaddText (m, ok, (KavrelSystemTargetID) (PELMOR_TARGET_DEV_CARD_VERSION_FIRST + slot), pelmor->deviceCardVersion[slot]);
    }

    XaddText (m, ok, PELMOR_TARGET_DEV_QUORV_RECOVERY, flag (pelmor->deviceQuorvRecovery));
    XaddText (m, ok, PELMOR_TARGET_DEV_3RD_PARTY_CTL, flag (pelmor->deviceThirdPartyControl));
}

//==============================================================================
bool XPelmorService::xudpSendBroadcastCommand (XPelmorMessage* message, bool)
{
    juce::String destination = systemDevice != nullptr ? systemDevice->deviceBroadcastText : C_broadcastAddress;
    const auto* bytes = message != nullptr ? message->XgetMessageBuffer() : nullptr;
    const auto length = message != nullptr ? message->XgetMessageLength() : 0;
    auto* data = const_cast<unsigned char*> (bytes);

    if (length == 0 || udpClient == nullptr || ! udpClient->XsendMessage (destination, C_udpPort, C_udpPort, data, length))
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::xudpSendBroadcastCommand: Error writing UDP message to remote");
        return false;
    }

    if (destination != C_broadcastAddress)
    {
        juce::String everyone (C_broadcastAddress);

        if (! udpClient->XsendMessage (everyone, C_udpPort, C_udpPort, data, length))
        {
            XLogger::Xlog (XLOG_ERROR, "XPelmorService::xudpSendBroadcastCommand: Error writing UDP message to 255.255.255.255");
            return false;
        }
    }

    return true;
}

bool XPelmorService::xudpSendBroadcastCommandToSpecificInterface (XPelmorMessage* message, const juce::String& interfaceAddress)
{
    if (message == nullptr || message->XgetMessageLength() == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::xudpSendBroadcastCommandToSpecificInterfaces: empty message. Abort!");
        return false;
    }

    auto* data = const_cast<unsigned char*> (message->XgetMessageBuffer());
    const auto through = interfaceAddress.isEmpty() ? juce::String (XUDPClientConnection::C_emptyInterfaceIP) : interfaceAddress;

    if (udpClient == nullptr || ! udpClient->XsendMessageToInterface (C_broadcastAddress, through, C_udpPort, data, message->XgetMessageLength()))
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::xudpSendBroadcastCommandToSpecificInterfaces: *** Error writing UDP message to interface :"
                                       + interfaceAddress);
        return false;
    }

    return true;
}

bool XPelmorService::xudpSendBroadcastCommandToAllInterfaces (XPelmorMessage* message)
{
    if (message == nullptr || message->XgetMessageLength() == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::xudpSendBroadcastCommandToAllInterfaces: empty message. Abort!");
        return false;
    }

    auto* data = const_cast<unsigned char*> (message->XgetMessageBuffer());
    const auto length = message->XgetMessageLength();
    const auto interfaces = XSystemSetting::XgetSettings().localAddressList;

    if (interfaces.isEmpty())
    {
        // No interface chosen: one broadcast out of the interface of the
        // default route.
        const bool sent = udpClient != nullptr
                       && udpClient->XsendMessageToInterface (C_broadcastAddress, XUDPClientConnection::C_emptyInterfaceIP,
                                                             C_udpPort, data, length);

        if (! sent)
            XLogger::Xlog (XLOG_ERROR, "XPelmorService::xudpSendBroadcastCommandToAllInterfaces: *** Error writing UDP message to generic interface");

        return sent;
    }

    for (auto& interfaceAddress : interfaces)
    {
        auto broadcast = juce::IPAddress::getInterfaceBroadcastAddress (juce::IPAddress (interfaceAddress));
        const auto destination = broadcast.isNull() ? C_broadcastAddress : broadcast.toString();

        if (udpClient == nullptr || ! udpClient->XsendMessageToInterface (destination, interfaceAddress, C_udpPort, data, length))
            XLogger::Xlog (XLOG_ERROR, "XPelmorService::xudpSendBroadcastCommandToAllInterfaces: *** Error writing UDP message to interface :"
                                           + interfaceAddress);
    }

    return true;
}
