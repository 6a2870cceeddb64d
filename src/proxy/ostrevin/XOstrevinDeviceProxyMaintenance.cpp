// The maintenance side of XOstrevinDeviceProxy: reset, clearing the user
// data, the TCP and UDP tests, the clock, DNS and time zone.

#include "XOstrevinDeviceProxy.h"
#include "XOstrevinProxyRequests.h"

#include <base/core/XLogger.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <network/udp/XUDPClient.h>

#include <cstring>

namespace
{
    constexpr unsigned int xOstrevinMaintenanceClockBit = 0x02;
    constexpr unsigned int xOstrevinMaintenanceAheadBit = 0x10;

    juce::int64 xOstrevinMaintenanceNowMs()
    {
        return juce::Time::currentTimeMillis();
    }

    void xOstrevinMaintenanceUDPFailure()
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XperformUdpTest: Error writing UDP message to remote");
    }
}

//==============================================================================
bool XOstrevinDeviceProxy::xremoteResetDevice()
{
    return identity != nullptr && XOstrevinService::XsendRemoteResetRequest (identity.get(), true);
}

bool XOstrevinDeviceProxy::xperformClearAllUserData()
{
    const bool cleared = xsendSimpleCommand (XOSTREVIN_CPU_CLEAR_USER_DATA);

    if (! cleared)
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xtcpSendSimpleCPUCommandMessage: Error sending simple command request to device! Command:"
                                     + juce::String::formatted ("0x%4x", (unsigned int) XOSTREVIN_CPU_CLEAR_USER_DATA));

    // The device may have cleared before the reply was lost: its design is
    // no longer known either way.
    if (readyStatus.exchange (XDEVICE_LOADING) != XDEVICE_LOADING)
        XsendActionLetter (XPROXY_ACTION_READY_STATUS);

    return cleared;
}

bool XOstrevinDeviceProxy::xperformTCPTest()
{
    tcpTestState = 1;
    const bool passed = xsendSimpleCommand (XOSTREVIN_CPU_TCP_TEST);
    tcpTestState = passed ? 2 : 3;
    return passed;
}

bool XOstrevinDeviceProxy::xperformUDPTest()
{
    udpTestState = 1;
    if (ostrevinService.xgetUDPClient() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XperformUdpTest: UDP Client not available. Send Aborted!");
        udpTestState = 3;
        udpReplyWait = -1;
        return false;
    }

    XOstrevinProxyRequest<XOstrevinCPUCommandMessage> request (XOSTREVIN_CPU_UDP_TEST);

    if (! ostrevinService.xudpSendCommandToAllInterfaces (identity.get(), &request))
        xOstrevinMaintenanceUDPFailure();

    udpRequestSendTime = xOstrevinMaintenanceNowMs();
    ++udpRequestsSent;
    udpReplyWait = 0;
    return true;
}

bool XOstrevinDeviceProxy::XstartRepeatedUDPTest (const juce::String& localInterface)
{
    repeatedUDPTestRunning = true;
    udpRequestsSent = 0;
    udpRepliesReceived = 0;
    udpRequestsLost = 0;

    for (auto& slot : udpReplyHistogram)
        slot = 0;

    {
        const juce::ScopedLock sl (textLock);
        udpTestInterface = localInterface;
    }

    return xperformUDPTestOnInterface (localInterface);
}

juce::String XOstrevinDeviceProxy::XgetUDPTestInterface() const
{
    const juce::ScopedLock sl (textLock);
    return udpTestInterface;
}

bool XOstrevinDeviceProxy::xperformUDPTestOnInterface (const juce::String& localInterface)
{
    udpTestState = 1;
    auto client = ostrevinService.xgetUDPClient();

    if (client == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XperformUdpTest: UDP Client not available. Send Aborted!");
        udpTestState = 3;
        udpReplyWait = -1;
        return false;
    }

    static const juce::uint8 allDevices[6] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    XOstrevinProxyRequest<XOstrevinCPUCommandMessage> request (XOSTREVIN_CPU_UDP_TEST);
    request.XstampAddresses (allDevices, XOSTREVIN_MARKER_UDP);
    bool sent = false;

    if (request.XupdateMessageLengthAndCRC() && identity != nullptr)
    {
        const auto count = juce::jmin ((juce::uint32) request.XgetLengthField() + 2, request.XgetBufferLength());
        auto address = XgetDeviceIPAddressString();

        if (XSystemSetting::XgetSettings().localAddressList.contains (localInterface))
            sent = client->XsendMessageToInterface (address, localInterface, XOstrevinService::C_portMain, request.XgetBuffer(), count);
        else
            sent = client->XsendMessage (address, XOstrevinService::C_portMain, client->defaultLocalPort, request.XgetBuffer(), count);
    }

    if (! sent)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService::xudpSendBroadcastCommandToSpecificInterfaces: *** Error writing UDP message to interface :"
                                     + localInterface);
        xOstrevinMaintenanceUDPFailure();
    }

    udpRequestSendTime = xOstrevinMaintenanceNowMs();
    ++udpRequestsSent;
    udpReplyWait = 0;
    return true;
}

int XOstrevinDeviceProxy::XgetUDPReplyHistogramCount (int slot) const noexcept
{
    return juce::isPositiveAndBelow (slot, C_udpReplySlots) ? udpReplyHistogram[slot].load() : 0;
}

void XOstrevinDeviceProxy::XsetUDPReplyHistogramCount (int slot, int count) noexcept
{
    if (juce::isPositiveAndBelow (slot, C_udpReplySlots))
        udpReplyHistogram[slot] = count;
}

int XOstrevinDeviceProxy::XgetUDPReplyTimeSlot (juce::int64 t) noexcept
{
    static const juce::int64 upperBounds[] = { 1, 2, 3, 5, 10, 20, 30, 50, 100, 500, 1000, 2000 };

    for (int slot = 0; slot < (int) juce::numElementsInArray (upperBounds); ++slot)
        if (t <= upperBounds[slot])
            return slot;

    return C_udpReplySlots - 1;
}

bool XOstrevinDeviceProxy::XtakeUDPTestReply (juce::int64 nowMs)
{
    if (repeatedUDPTestRunning)
    {
        int awaited = udpReplyWait.load();

        // Only one reply per request: the exchange makes a racing timer tick
        // and a late reply agree on who took it.
        if (awaited < 0 || ! udpReplyWait.compare_exchange_strong (awaited, -1))
            return false;

        ++udpRepliesReceived;
        ++udpReplyHistogram[XgetUDPReplyTimeSlot (nowMs - udpRequestSendTime.load())];
    }
    else
    {
        udpTestState = 2;
        udpReplyWait = -1;
    }

    XsendActionLetter (XPROXY_ACTION_UDP_TEST);
    return true;
}

void XOstrevinDeviceProxy::XtimerCallback()
{
    XDeviceProxy::XtimerCallback();

    if (udpTestState.load() != 1)
        return;

    int waited = udpReplyWait.load();

    if (waited >= 0)
    {
        udpReplyWait = waited + 1;

        if (repeatedUDPTestRunning && waited >= C_udpRepeatedTestTicks)
        {
            if (udpReplyWait.compare_exchange_strong (++waited, -1))
            {
                ++udpRequestsLost;
                ++udpReplyHistogram[C_udpReplySlots - 1];
                XsendActionLetter (XPROXY_ACTION_UDP_TEST);
            }
        }
        else if (! repeatedUDPTestRunning && waited >= C_udpSingleTestTicks)
        {
            udpTestState = 3;
            udpReplyWait = -1;
            XsendActionLetter (XPROXY_ACTION_UDP_TEST);
        }
    }

    if (repeatedUDPTestRunning && udpReplyWait.load() == -1)
        xperformUDPTestOnInterface (XgetUDPTestInterface());
}

bool XOstrevinDeviceProxy::xsendUDPTestResponse()
{
    return identity != nullptr && ostrevinService.XsendDeviceUDPTestResponse (identity.get());
}

//==============================================================================
bool XOstrevinDeviceProxy::xsyncDeviceRealTimeClock()
{
    const auto now = XUtility::XformatTime (juce::Time::getCurrentTime());

    if (xostrevinIdentity() == nullptr)
        return false;

    XOstrevinProxyRequest<XOstrevinCPURTCMessage> request (XOSTREVIN_CPU_SET_CLOCK);
    request.Xpayload().clock.XsetText (now);

    if (! XostrevinProxyAcknowledged (ostrevinService, identity.get(), request))
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XloadRTClockToDevice: Error sending Read Time Clock to device!");
        return false;
    }

    juce::String deviceClock;

    if (! XOstrevinService::XreadDeviceRTClock (identity.get(), deviceClock))
        return false;

    xapplyDeviceClock (deviceClock);
    return true;
}

void XOstrevinDeviceProxy::xapplyDeviceClock (const juce::String& deviceClock)
{
    bool ahead = false;
    const bool inTolerance = XUtility::XvalidateTimeWithSystemClock (deviceClock, ahead);
    xsetLocalStatusBit (xOstrevinMaintenanceClockBit, ! inTolerance);
    xsetLocalStatusBit (xOstrevinMaintenanceAheadBit, ahead);
}

bool XOstrevinDeviceProxy::xsetDNSIP (unsigned int address)
{
    if (xostrevinIdentity() == nullptr)
        return false;

    const juce::uint8 octets[4] = { (juce::uint8) (address >> 24), (juce::uint8) (address >> 16),
                                    (juce::uint8) (address >> 8), (juce::uint8) address };
    XOstrevinProxyRequest<XOstrevinCPUDeviceDNSSetupMessage> request (XOSTREVIN_CPU_SET_DNS);
    request.Xpayload().dnsServer.XcopyFrom (octets, 4);

    if (XostrevinProxyAcknowledged (ostrevinService, identity.get(), request))
        return true;

    XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XloadDNSIPToDevice: Error sending DNS ip to device!");
    return false;
}

bool XOstrevinDeviceProxy::xsetTimeZone (bool networkTime, const juce::String& zone)
{
    if (xostrevinIdentity() == nullptr)
        return false;

    XOstrevinProxyRequest<XOstrevinCPUDeviceTimeZoneSetupMessage> request (XOSTREVIN_CPU_SET_TIME_ZONE);
    request.Xpayload().ntp.Xset (networkTime ? 1 : 0);
    request.Xpayload().timeZone.XsetText (zone);

    if (! XostrevinProxyAcknowledged (ostrevinService, identity.get(), request))
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XloadTimeZoneToDevice: Error sending timeZone to device!");
        return false;
    }

    return xcheckDNSTimeZoneFromDevice();
}

bool XOstrevinDeviceProxy::xcheckDNSTimeZoneFromDevice()
{
    if (xostrevinIdentity() == nullptr)
        return false;

    XOstrevinProxyRequest<XOstrevinCPUCommandMessage> request (XOSTREVIN_CPU_READ_OMBREL_INFO);
    XOstrevinProxyReply<XOstrevinCPUDeviceOmbrelInfoMessage> reply;

    if (! XostrevinProxyExchange (ostrevinService, identity.get(), request, reply))
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XreadDeviceOmbrelInfo: Error sending read Ombrel Request to device!");
        return false;
    }

    const bool ntp = reply.Xpayload().ntp.Xget() == 1;
    const auto zone = reply.Xpayload().timeZone.XgetText();
    juce::uint8 dns[4] = {};
    reply.Xpayload().dnsServer.XcopyTo (dns, 4);
    bool changed = false;

    {
        const juce::ScopedLock sl (deviceMutex);

        if (auto* id = xostrevinIdentity())
        {
            changed = id->deviceNTPEnabled != ntp || id->deviceTimeZone != zone
                       || std::memcmp (id->deviceDNSIP, dns, 4) != 0;
            id->deviceNTPEnabled = ntp;
            id->deviceTimeZone = zone;
            std::memcpy (id->deviceDNSIP, dns, 4);
        }
    }

    if (changed)
        XsendActionLetter (XPROXY_ACTION_NETWORK_SETTINGS);

    return true;
}
