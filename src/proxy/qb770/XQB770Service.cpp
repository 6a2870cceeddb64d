#include "XQB770Service.h"

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>
#include <base/identities/XQB770DeviceID.h>
#include <network/udp/XUDPClient.h>
#include <network/udp/XUDPQB770Server.h>

namespace
{
    // The code every configuration datagram carries; the bridges accept a
    // configuration only with it. Never logged.
    const char xQB770ConfigurationCode[7] = "270415";

    void xQB770ReadAddress (const juce::uint8* p, juce::uint8* address)
    {
        for (int i = 0; i < 4; ++i)
            address[i] = p[3 - i];
    }

    void xQB770WriteAddress (const juce::uint8* address, juce::uint8* p)
    {
        for (int i = 0; i < 4; ++i)
            p[3 - i] = address[i];
    }

    juce::String xQB770AddressText (const juce::uint8* a)
    {
        return juce::String (a[0]) + "." + juce::String (a[1]) + "." + juce::String (a[2]) + "." + juce::String (a[3]);
    }
}

const char XQB770Service::C_discoverRequest[41] = "0123456789012345678901234567890123456789";
const juce::String XQB770Service::C_broadcastIP ("255.255.255.255");

XQB770Service::XQB770Service() : juce::Thread ("QB770 Network Service")
{
}

XQB770Service::~XQB770Service()
{
    XstopService();
}

std::shared_ptr<XUDPClient> XQB770Service::xgetClient() const
{
    const juce::ScopedLock sl (clientLock);
    return client;
}

//==============================================================================
bool XQB770Service::XstartService()
{
    XstopService();

    {
        auto udp = std::make_shared<XUDPClient>();
        udp->defaultLocalPort = C_port;
        udp->XstartClient();
        const juce::ScopedLock sl (clientLock);
        client = std::move (udp);
    }

    stopFlag = false;
    discoveryCountdown = C_discoveryPeriodMs;
    bool bound = false;
    server = std::make_unique<XUDPQB770Server> (C_port, bound);

    if (bound)
    {
        server->XaddServerListener (this);
        server->startThread();
    }
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XQB770Service->XstartService: Cannot start UDP server at IP port:" + juce::String (C_port));
        server.reset();
    }

    startThread();
    return bound;
}

void XQB770Service::XstopService()
{
    if (server != nullptr)
    {
        server->XstopServer();
        server->stopThread (120000);
        server->XremoveServerListener (this);
        server.reset();
    }

    stopFlag = true;
    notify();
    stopThread (10000);

    std::shared_ptr<XUDPClient> old;

    {
        const juce::ScopedLock sl (clientLock);
        old = std::move (client);
    }

    if (old != nullptr)
        old->XstopClient();
}

void XQB770Service::run()
{
    XThreadName::XnameCurrentThread();
    stopFlag = false;

    try
    {
        while (! threadShouldExit() && ! stopFlag)
        {
            if (discoveryCountdown.load() >= C_discoveryPeriodMs)
            {
                discoveryCountdown = 0;
                xsendDiscoveryMessage();
            }

            wait (500);
            discoveryCountdown += 500;
        }
    }
    catch (...)
    {
        XLogger::Xlog (XLOG_ERROR, "XQB770Service->run: Exception detected! Skipping...");
    }
}

//==============================================================================
bool XQB770Service::xsendDiscoveryMessage()
{
    auto udp = xgetClient();

    if (udp == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XQB770Service->xsendDiscoveryMessage: UDP Client not available. Send Aborted!");
        return false;
    }

    juce::String address (C_broadcastIP);
    juce::uint8 request[C_configurationSize];
    std::memcpy (request, C_discoverRequest, sizeof (request));

    if (udp->XsendMessage (address, C_port, udp->defaultLocalPort, request, sizeof (request)))
        return true;

    XLogger::Xlog (XLOG_ERROR, "XQB770Service->xsendDiscoveryMessage: Error writing UDP message to remote");
    return false;
}

bool XQB770Service::XsendQB770Config (const XQB770DeviceID& identity)
{
    auto udp = xgetClient();

    if (udp == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XQB770Service->XsendQB770Config: Error sending UDP message to remote");
        return false;
    }

    juce::uint8 datagram[C_configurationSize];
    XbuildConfiguration (identity, datagram);
    juce::String address (C_broadcastIP);

    if (udp->XsendMessage (address, C_port, udp->defaultLocalPort, datagram, sizeof (datagram)))
        return true;

    XLogger::Xlog (XLOG_ERROR, "XQB770Service->XsendQB770Config: Error writing UDP message to remote");
    return false;
}

//==============================================================================
bool XQB770Service::XparseDiscoveryReply (const juce::uint8* b, size_t size, XQB770DeviceID& identity)
{
    if (b == nullptr || size != (size_t) C_replySize)
        return false;

    identity.deviceID = 0;

    for (int i = 0; i < 6; ++i)
    {
        identity.deviceMAC[i] = b[i];
        identity.deviceID = (identity.deviceID << 8) | b[i];
    }

    identity.qb770Version = b[6];
    identity.qb770VersionText = juce::String (b[6] >> 4) + "." + juce::String (b[6] & 0x0F);
    xQB770ReadAddress (b + 7, identity.targetIP);
    identity.targetIPText = xQB770AddressText (identity.targetIP);
    identity.targetPort = (juce::int16) juce::ByteOrder::littleEndianShort (b + 11);
    identity.devicePort = (juce::int16) juce::ByteOrder::littleEndianShort (b + 17);
    xQB770ReadAddress (b + 19, identity.deviceGateway);
    identity.qb770Mode = b[23];
    identity.baudRate = (juce::uint32) b[24] | ((juce::uint32) b[25] << 8) | ((juce::uint32) b[26] << 16);
    identity.qb770Param = b[27];
    identity.qb770ID = juce::ByteOrder::littleEndianShort (b + 28);
    identity.qb770IDType = b[30];
    xQB770ReadAddress (b + 31, identity.deviceSubnetMask);

    // The mask first: the address recomputes the broadcast address from it.
    juce::uint8 ip[4];
    xQB770ReadAddress (b + 13, ip);
    identity.XsetDeviceIP (ip);
    return true;
}

void XQB770Service::XbuildConfiguration (const XQB770DeviceID& identity, juce::uint8 (&d)[40])
{
    std::memcpy (d, identity.deviceMAC, 6);
    std::memcpy (d + 6, xQB770ConfigurationCode, 6);
    xQB770WriteAddress (identity.targetIP, d + 12);
    d[16] = (juce::uint8) (juce::uint16) identity.targetPort;
    d[17] = (juce::uint8) ((juce::uint16) identity.targetPort >> 8);
    xQB770WriteAddress (identity.deviceIP, d + 18);
    d[22] = (juce::uint8) (juce::uint16) identity.devicePort;
    d[23] = (juce::uint8) ((juce::uint16) identity.devicePort >> 8);
    xQB770WriteAddress (identity.deviceGateway, d + 24);
    d[28] = identity.qb770Mode;
    const auto baud = identity.baudRate + ((juce::uint32) identity.qb770Param << 24);

    for (int i = 0; i < 4; ++i)
        d[29 + i] = (juce::uint8) (baud >> (8 * i));

    d[33] = (juce::uint8) identity.qb770ID;
    d[34] = (juce::uint8) (identity.qb770ID >> 8);
    d[35] = identity.qb770IDType;
    xQB770WriteAddress (identity.deviceSubnetMask, d + 36);
}

//==============================================================================
void XQB770Service::XtcpMessageHandler (int, juce::MemoryBlock&, unsigned int, juce::MemoryBlock&, unsigned int*, unsigned char*)
{
    XLogger::Xlog (XLOG_ERROR, "XQB770Service->XtcpMessageHandler: Do not expect TCP message received");
}

void XQB770Service::XudpMessageHandler (juce::MemoryBlock& data, unsigned int size, unsigned char*)
{
    juce::String senderIP;
    int senderPort = 0;
    XUDPServer::XgetDatagramSender (senderIP, senderPort);
    XdeliverReply ((const juce::uint8*) data.getData(), juce::jmin ((size_t) size, data.getSize()), senderIP);
}

void XQB770Service::XdeliverReply (const juce::uint8* data, size_t size, const juce::String& senderIP)
{
    XQB770DeviceID identity;

    if (! XparseDiscoveryReply (data, size, identity))
        return;

    // Anyone on the segment can send 35 bytes to this port: a reply counts
    // only from the bridge it describes.
    if (senderIP != identity.deviceIPText)
    {
        XLogger::Xlog (XLOG_ERROR, "XQB770Service->XudpMessageHandler: reply for " + identity.deviceIPText + " came from "
                                     + senderIP + "; ignored");
        return;
    }

    for (int i = deviceListeners.XgetListeners().size(); --i >= 0;)
    {
        const auto current = deviceListeners.XgetListeners();
        i = juce::jmin (i, current.size() - 1);

        if (i >= 0)
            current.getUnchecked (i)->XQB770DeviceInfoReceived (identity.deviceID, &identity, true);
    }
}
