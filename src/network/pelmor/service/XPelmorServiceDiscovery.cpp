// The receiving side on UDP port 19153: heartbeats and discovery, device
// information, UDP tests and the requests a peer addresses to this
// application; and the project-group bookkeeping.

#include "XPelmorService.h"
#include "XPelmorAddressing.h"
#include "XPelmorDataSegment.h"
#include "XPelmorDeviceInfoReader.h"
#include "XPelmorHeartBeat.h"
#include "XPelmorSegments.h"

#include <network/pelmor/XPelmorFrameRules.h>
#include <network/pelmor/XUDPPelmorServer.h>

#include <base/core/XLogger.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>

namespace
{
    constexpr size_t PelmorServiceDiscoveryC_replyBlockSize = 1024;
}

bool XPelmorService::xcheckUDPSourceMac (const unsigned char* data, juce::uint32 length, juce::uint64& deviceId)
{
    return XPelmorAddressing::XsourceDeviceID (data, length, xgetLocalMac(), deviceId);
}

bool XPelmorService::xdestinationMatches (const unsigned char* data, juce::uint32 length)
{
    return XPelmorAddressing::XdestinationMatches (data, length, xgetLocalMac());
}

//==============================================================================
void XPelmorService::XudpMessageHandler (juce::MemoryBlock& block, unsigned int length, unsigned char*)
{
    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    const auto command = XPelmorMessage::XobtainValidateCommandID (bytes, length);

    if (command == PELMOR_COMMAND_NONE)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService->XudpMessageHandler: Invalid command. Skipping message");
        return;
    }

    auto message = XPelmorFrameRules::XmakeMessageFor (command);
    const bool readable = message->XinterpretMessageBuffer (bytes, length);

    switch ((int) command)
    {
        case PELMOR_COMMAND_HEART_BEAT:
            if (readable)
                xhandleHeartBeatMessage (*message);
            else
                XLogger::Xlog (XLOG_ERROR, "XPelmorService->XudpMessageHandler: Error processing heartbeat message");
            break;

        case PELMOR_COMMAND_RUN:
            if (! readable || ! xhandleUDPRunMessage (*message))
                XLogger::Xlog (XLOG_ERROR, "XPelmorService->XudpMessageHandler: Error processing UDP Run message");
            break;

        case PELMOR_COMMAND_RESET:
            if (! readable || ! xhandleUDPResetMessage (*message))
                XLogger::Xlog (XLOG_ERROR, "XPelmorService->XudpMessageHandler: Error processing UDP device reset message");
            break;

        case PELMOR_COMMAND_SET_ETHERNET:
            if (! readable || ! xhandleUDPEthernetMessage (*message))
                XLogger::Xlog (XLOG_ERROR, "XPelmorService->XudpMessageHandler: Error processing UDP device ethernet setup message");
            break;

        default:
            XLogger::Xlog (XLOG_ERROR, "XPelmorService->XudpMessageHandler: Unexpected Message Command for UDP:" + juce::String ((int) command));
            break;
    }
}

bool XPelmorService::XtakeDatagramAtOnce (const unsigned char* bytes, unsigned int length, const juce::String& senderIP, int)
{
    if (XPelmorMessage::XobtainValidateCommandID (bytes, length) != PELMOR_COMMAND_HEART_BEAT)
        return false;

    // With several listeners one could take the heartbeat quietly and the
    // next not; the full handling would then find the first one's time
    // already moved on and drop the heartbeat for all of them.
    const auto devices = deviceListeners.XgetListeners();

    if (devices.size() != 1)
        return false;

    // What the full handling logs (a frame that does not read, a heartbeat
    // from another address than its own) is left to it.
    const auto localMac = xgetLocalMac();
    XPelmorHeartBeat beat;
    auto result = XPelmorHeartBeat::XINCOMPLETE;

    if (! heartBeatMemo.Xrecall (senderIP, bytes, length, localMac, beat, result))
    {
        auto message = XPelmorFrameRules::XmakeMessageFor (PELMOR_COMMAND_HEART_BEAT);

        if (! message->XinterpretMessageBuffer (bytes, length))
            return false;

        result = XPelmorHeartBeat::Xread (*message, localMac, beat);
        heartBeatMemo.Xremember (senderIP, bytes, length, localMac, beat, result);
    }

    if (result != XPelmorHeartBeat::XACCEPTED)
        return true;

    if (senderIP != beat.ip)
        return false;

    xupdateGroupDeviceOnlineStatus (beat.deviceID, beat.ip);

    if (deviceFilterEnabled && ! deviceFilter.contains (beat.deviceID))
        return true;

    return devices.getFirst()->XDeviceHeartBeatQuiet (beat.deviceID, beat.status);
}

void XPelmorService::xhandleHeartBeatMessage (XPelmorMessage& message)
{
    XPelmorHeartBeat beat;

    if (XPelmorHeartBeat::Xread (message, xgetLocalMac(), beat) != XPelmorHeartBeat::XACCEPTED)
        return;

    // A heartbeat speaks for the address it came from, never for another.
    juce::String senderIP;
    int senderPort = 0;

    if (! XUDPServer::XgetDatagramSender (senderIP, senderPort) || senderIP != beat.ip)
    {
        XLogger::Xlog (XLOG_DEBUG, "XPelmorService::xhandleHeartBeatMessage: Heartbeat for " + beat.ip + " came from "
                                       + senderIP + ". Ignored");
        return;
    }

    xupdateGroupDeviceOnlineStatus (beat.deviceID, beat.ip);

    if (deviceFilterEnabled && ! deviceFilter.contains (beat.deviceID))
        return;

    bool ignore = false, isNew = false, requestInfo = false;
    const auto devices = deviceListeners.XgetListeners();

    XcallListenersLastFirst (devices, [&] (XPelmorDeviceServiceListener& l)
    {
        l.XDeviceHeartBeatReceived (beat.deviceID, ignore, isNew, requestInfo);
    });

    if (ignore)
        return;

    if (isNew)
        XcallListenersLastFirst (devices, [&] (XPelmorDeviceServiceListener& l)
        {
            l.XNewDeviceHeartBeatReceived (beat.deviceID, beat.model, beat.ip, beat.gateway, beat.subnet, beat.dhcp);
        });

    juce::String ip (beat.ip);

    if (requestInfo && deviceInfoRequestEnabled && controlClient != nullptr
        && ! controlClient->XcheckTCPConnectionExists (beat.deviceID, ip, beat.controlPort))
    {
        juce::MemoryBlock reply;
        XPelmorStringMessage answer;

        if (xrequestDeviceInfo (beat.deviceID, ip, beat.controlPort, reply, answer))
        {
            xhandleDeviceInfoReplyMessage (answer);
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XPelmorService::xhandleHeartBeatMessage: Error getting device info from device");

            XcallListenersLastFirst (devices, [&] (XPelmorDeviceServiceListener& l)
            {
                l.XUpdateDeviceIPConfigAfterFailed (beat.deviceID, beat.ip, beat.gateway, beat.subnet, beat.dhcp);
            });

            XcallListenersLastFirst (devices, [&] (XPelmorDeviceServiceListener& l)
            {
                l.XupdateDeviceOnlineCount (beat.deviceID, beat.status);
            });

            return;
        }
    }

    XcallListenersLastFirst (devices, [&] (XPelmorDeviceServiceListener& l)
    {
        l.XupdateDeviceOnlineCount (beat.deviceID, beat.status);
    });
}

void XPelmorService::xhandleDeviceInfoReplyMessage (XPelmorMessage& message)
{
    XPelmorDeviceID identity;
    const auto result = XPelmorDeviceInfoReader::Xread (message, xgetLocalMac(), identity);

    if (! result.complete)
        return;

    XcallListenersLastFirst (deviceListeners.XgetListeners(), [&] (XPelmorDeviceServiceListener& l)
    {
        l.XDeviceInfoReceived (result.deviceID, &identity, true, false);
    });

    xcheckAndCreateUpdateTCPConnection (result.deviceID, result.ipText, identity.deviceUpdatePort);
}

//==============================================================================
namespace
{
    /** The addressing of a UDP request: its source device and whether it is
        meant for this application, plus the segments after them. */
}

struct XPelmorService::XUDPAddressing
{
    juce::uint64 source = 0;
    juce::String sourceMac;          ///< the first source segment's text
    bool sourceChecked = false, sourceValid = false, destinationMatched = false;

    /** Both addresses seen and right. */
    bool XisForThisDevice() const noexcept     { return sourceValid && destinationMatched; }
};

bool XPelmorService::xtakeUDPAddressing (XUDPAddressing& addressing, int targetId, const unsigned char* data,
                                         juce::uint32 length)
{
    if (targetId == PELMOR_TARGET_INT_SRC_MAC && ! addressing.sourceChecked)
    {
        addressing.sourceChecked = true;
        addressing.sourceMac = XPelmorAddressing::Xtext (data, length);
        addressing.sourceValid = xcheckUDPSourceMac (data, length, addressing.source);
        return addressing.sourceValid;   // false too for this application's own datagram
    }

    if (targetId == PELMOR_TARGET_INT_DEST_MAC)
    {
        addressing.destinationMatched = xdestinationMatches (data, length);
        return addressing.destinationMatched;
    }

    return true;
}

bool XPelmorService::xacceptUDPTest (const juce::String& source)
{
    const juce::ScopedLock sl (udpTestLock);
    const auto now = juce::Time::getMillisecondCounter();
    auto found = udpTestAnswers.find (source);

    if (found != udpTestAnswers.end() && now - found->second < (juce::uint32) udpTestAnswerIntervalMs)
        return false;

    udpTestAnswers[source] = now;

    // Forgets sources not heard for a while, so the table stays small.
    for (auto i = udpTestAnswers.begin(); i != udpTestAnswers.end();)
        i = now - i->second > (juce::uint32) udpTestAnswerIntervalMs * 60 ? udpTestAnswers.erase (i) : std::next (i);

    return true;
}

bool XPelmorService::xwalkUDPSegments (XPelmorMessage& message, XUDPAddressing& addressing,
                                       const std::function<bool (int, const unsigned char*, juce::uint32)>& step)
{
    XPelmorDataSegment segment;

    while (segment.XreadNext (message))
    {
        const auto id = (int) segment.id;

        if (! xtakeUDPAddressing (addressing, id, segment.data, segment.length))
            return false;

        if (! step (id, segment.data, segment.length))
            break;
    }

    return true;
}

bool XPelmorService::xhandleUDPRunMessage (XPelmorMessage& message)
{
    XUDPAddressing request;
    bool sent = true;

    xwalkUDPSegments (message, request, [&] (int id, const unsigned char*, juce::uint32)
    {
        switch (id)
        {
            case PELMOR_TARGET_INT_UDP_TEST:
            {
                if (! request.XisForThisDevice())
                    return false;

                juce::String senderIP;
                int senderPort = 0;
                XUDPServer::XgetDatagramSender (senderIP, senderPort);

                if (! xacceptUDPTest (senderIP + "/" + request.sourceMac))
                    return false;

                using namespace XPelmorSegments;
                constexpr auto run = PELMOR_COMMAND_RUN;
                XPelmorStringMessage answer;
                answer.XinitializeMessage (run);
                XaddText (answer, run, PELMOR_TARGET_INT_SRC_MAC, xgetLocalMac().toString());
                XaddText (answer, run, PELMOR_TARGET_INT_DEST_MAC, request.sourceMac);
                XaddText (answer, run, PELMOR_TARGET_INT_UDP_TEST_RESP, "1");
                sent = xudpSendBroadcastCommandToAllInterfaces (&answer);
                return false;
            }

            case PELMOR_TARGET_INT_UDP_TEST_RESP:
                if (request.XisForThisDevice())
                    XcallListenersLastFirst (deviceListeners.XgetListeners(), [&] (XPelmorDeviceServiceListener& l)
                    {
                        l.XDeviceUDPTestResultReceived (request.source);
                    });

                return false;

            default:
                return true;
        }
    });

    return sent;
}

bool XPelmorService::xhandleUDPResetMessage (XPelmorMessage& message)
{
    XUDPAddressing addressing;

    if (! xwalkUDPSegments (message, addressing, [] (int, const unsigned char*, juce::uint32) { return true; }))
        return true;

    if (addressing.XisForThisDevice())
    {
        bool expected = false;

        // A reset under way takes no second one.
        if (resetInProgress.compare_exchange_strong (expected, true))
        {
            XcallListenersLastFirst (controlCommandListeners.XgetListeners(), [] (XPelmorControlCommandListener& l) { l.XresetRequested(); });
            resetInProgress = false;
        }
    }

    return true;
}

bool XPelmorService::xhandleUDPEthernetMessage (XPelmorMessage& message)
{
    XUDPAddressing addressing;
    XPelmorDeviceID settings;

    const bool kept = xwalkUDPSegments (message, addressing, [&] (int id, const unsigned char* data, juce::uint32 dataLength)
    {
        const auto text = XPelmorAddressing::Xtext (data, dataLength);

        switch (id)
        {
            case PELMOR_TARGET_SYS_IP:
            {
                juce::uint8 address[4] = {};
                XUtility::XconvertStringToIPAddress (text, address);
                settings.XsetDeviceIP (address);
                break;
            }

            case PELMOR_TARGET_SYS_GATEWAY:  XUtility::XconvertStringToIPAddress (text, settings.deviceGateway); break;
            case PELMOR_TARGET_SYS_SUBNET:   XUtility::XconvertStringToIPAddress (text, settings.deviceSubnetMask); break;
            case PELMOR_TARGET_SYS_DHCP:     settings.deviceDHCP = XPelmorAddressing::Xequals (data, dataLength, "1"); break;
            case PELMOR_TARGET_SYS_DNS_IP:   XUtility::XconvertStringToIPAddress (text, settings.deviceDNSIP); break;
            default:                         break;
        }

        return true;
    });

    if (kept && addressing.XisForThisDevice())
        XcallListenersLastFirst (controlCommandListeners.XgetListeners(), [&] (XPelmorControlCommandListener& l)
        {
            l.XnetworkSetupRequested (addressing.source, settings);
        });

    return true;
}

//==============================================================================
void XPelmorService::xupdateGroupDeviceOnlineStatus (juce::uint64 deviceId, const juce::String& ip)
{
    const juce::ScopedLock gl (groupLock);

    if (groupDeviceCountdown.contains (deviceId))
        groupDeviceCountdown.set (deviceId, XSystemSetting::XgetSettings().offlineTolerance);

    if (groupDeviceAddresses.contains (deviceId) && groupDeviceAddresses[deviceId] != ip)
        groupDeviceAddresses.set (deviceId, ip);
}

void XPelmorService::XclearAllGroupDevices()
{
    const juce::ScopedLock gl (groupLock);
    groupDeviceAddresses.clear();
    groupDeviceCountdown.clear();
}

int XPelmorService::XgetGroupDeviceCountdown (juce::uint64 deviceId) const
{
    const juce::ScopedLock gl (groupLock);
    return groupDeviceCountdown.contains (deviceId) ? groupDeviceCountdown[deviceId] : -2;
}

//==============================================================================
bool XPelmorService::xrequestDeviceInfo (juce::uint64 deviceId, juce::String ip, int port, juce::MemoryBlock& reply,
                                         XPelmorStringMessage& answer)
{
    if (controlClient == nullptr)
        return false;

    juce::MemoryBlock request;
    reply.setSize (PelmorServiceDiscoveryC_replyBlockSize);

    {
        const juce::ScopedLock ml (messageLock);
        request.append (deviceInfoRequestMessage.XgetMessageBuffer(), deviceInfoRequestMessage.XgetMessageLength());
    }

    if (request.getSize() == 0)
        return false;

    unsigned int replyLength = 0;
    const int length = controlClient->XsendMessageAndGetReply (deviceId, ip, port, request.getData(), (unsigned int) request.getSize(),
                                                               reply, replyLength);

    return length > 0 && reply.getSize() > 0
        && answer.XinterpretMessageBuffer (static_cast<const unsigned char*> (reply.getData()), (juce::uint32) length);
}

bool XPelmorService::XsendDeviceInfoRequest (XDeviceID* device)
{
    auto* pelmor = dynamic_cast<XPelmorDeviceID*> (device);

    if (pelmor == nullptr)
        return false;

    const auto to = pelmor->XgetAddress();
    juce::MemoryBlock reply;
    XPelmorStringMessage answer;

    if (xrequestDeviceInfo (to.id, to.ip, to.controlPort, reply, answer))
    {
        xhandleDeviceInfoReplyMessage (answer);
        return true;
    }

    XLogger::Xlog (XLOG_ERROR, "XPelmorService::XsendDeviceInfoRequest: Error getting device info from device");
    return false;
}

bool XPelmorService::XsendWanDeviceInfoQueryRequest (XPelmorDeviceID& identity)
{
    juce::MemoryBlock reply;
    XPelmorStringMessage answer;

    if (! xrequestDeviceInfo (identity.deviceID, identity.deviceIPText, C_controlPort, reply, answer))
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::XsendWanDeviceInfoQueryRequest: Error getting device info from device");
        return false;
    }

    // The answer fills a copy; the identity keeps its own id (a probe's is 99).
    XPelmorDeviceID read;
    read.XcopyFromIDObject (&identity, false);
    const auto result = XPelmorDeviceInfoReader::Xread (answer, xgetLocalMac(), read);
    const auto ownID = identity.deviceID;
    identity.XcopyFromIDObject (&read, false);
    identity.deviceID = ownID;

    if (result.complete && result.deviceID != 0 && result.deviceID == ownID)
    {
        XcallListenersLastFirst (deviceListeners.XgetListeners(), [&] (XPelmorDeviceServiceListener& l)
        {
            l.XDeviceInfoReceived (ownID, &identity, true, true);
        });

        xcheckAndCreateUpdateTCPConnection (ownID, result.ipText, identity.deviceUpdatePort);
    }

    return true;
}
