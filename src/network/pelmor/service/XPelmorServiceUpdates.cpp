// Update connections, the frames that arrive on them and on the keep-alives
// of control connections, subscriptions, and the device side's reset thread.

#include "XPelmorService.h"
#include "XPelmorAddressing.h"
#include "XPelmorSegments.h"

#include <network/core/XNetworkTextHash.h>
#include <network/pelmor/XPelmorFrameRules.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>
#include <base/identities/XPelmorDeviceID.h>

juce::Array<juce::String*> XPelmorService::xstartupSubscriptions (juce::uint64 deviceId)
{
    juce::Array<juce::String*> targets;

    XcallListenersLastFirst (dspListeners.XgetListeners(), [&] (XPelmorDSPServiceListener& listener)
    {
        listener.XObtainStartupSubscriptionList ((juce::int64) deviceId, targets);
    });

    return targets;
}

bool XPelmorService::xcheckAndCreateUpdateTCPConnection (juce::uint64 deviceId, const juce::String& ipText, int port)
{
    auto* pool = updateClient.get();
    juce::String ip (ipText);

    if (deviceId == 0 || pool == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::xcheckAndCreateUpdateTCPConnection: Error writing TCP async message to remote, null connection or ID");
        return false;
    }

    if (pool->XcheckTCPConnectionExists (deviceId, ip, port))
        return false;

    const auto targets = xstartupSubscriptions (deviceId);

    if (targets.isEmpty())
    {
        if (! pool->XsendMessage (deviceId, ip, port, keepAliveMessage.XgetMessageBuffer(), keepAliveMessage.XgetMessageLength()))
        {
            XLogger::Xlog (XLOG_ERROR, "XPelmorService::xcheckAndCreateUpdateTCPConnection: Error connectin update TCP connection");
            return false;
        }

        return true;
    }

    XPelmorNumericMessage subscribe;
    subscribe.XinitializeMessage (PELMOR_COMMAND_SUBSCRIBE);

    for (auto* target : targets)
        if (target != nullptr)
            XPelmorSegments::XaddEmpty (subscribe, PELMOR_COMMAND_SUBSCRIBE, *target);

    bool created = false;
    auto* connection = pool->xgetConnection (deviceId, ip, port, false, true, created);
    bool sent = connection != nullptr;

    // Only a connection this call opened gets the start-up subscriptions; one
    // that was there already keeps what it has.
    if (connection != nullptr && created)
        sent = connection->XsendMessage (subscribe.XgetMessageBuffer(), subscribe.XgetMessageLength());

    if (! sent)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPPelmorClient->XsendStartupMessage: Failed to get connection! Aborted!");
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::xcheckAndCreateUpdateTCPConnection: Error sending initial startup subscription message");
    }

    pool->XreturnConnection (connection);
    return true;
}

void XPelmorService::XpelmorMessageHandler (juce::uint64 deviceId, juce::String& ip, int port,
                                            juce::MemoryBlock& frame, unsigned int length)
{
    const auto* bytes = static_cast<const unsigned char*> (frame.getData());
    const auto command = XPelmorMessage::XobtainValidateCommandID (bytes, length);

    if (command == PELMOR_COMMAND_NONE)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService->XpelmorMessageHandler: Invalid command. Skipping message");
        return;
    }

    auto invalid = [command]
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService->XpelmorMessageHandler: Error Invalid message command detected. Command:"
                                       + juce::String ((int) command));
    };

    auto message = XPelmorFrameRules::XmakeMessageFor (command);
    const unsigned char* target = nullptr;
    const unsigned char* data = nullptr;
    juce::uint32 targetLength = 0, dataLength = 0;

    switch ((int) command)
    {
        case PELMOR_COMMAND_UPDATE:
        case PELMOR_COMMAND_UPDATE_STR:
        {
            if (! message->XinterpretMessageBuffer (bytes, length))
                return;

            const auto devices = deviceListeners.XgetListeners();
            const auto dsp = dspListeners.XgetListeners();

            XcallListenersLastFirst (devices, [&] (XPelmorDeviceServiceListener& l) { l.XDeviceCheckDSPAllowUpdate (deviceId); });

            while (message->XinterpretNextSegment (target, targetLength, data, dataLength))
            {
                // The target's bytes are taken as 8-bit characters for its hash.
                juce::uint64 hash = 0;

                for (juce::uint32 i = 0; i < targetLength && target[i] != 0; ++i)
                    hash = hash * 101u + target[i];

                auto value = XPelmorAddressing::Xtext (data, dataLength);

                XcallListenersLastFirst (dsp, [&] (XPelmorDSPServiceListener& l)
                {
                    l.XDSPPelmorDataUpdated ((juce::int64) deviceId, (juce::int64) hash, value);
                });
            }

            return;
        }

        case PELMOR_COMMAND_KEEP_ALIVE:
        {
            // Only the answer to a control connection's keep-alive counts.
            if (port != C_controlPort || ! message->XinterpretMessageBuffer (bytes, length))
                return;

            int updatePort = 0;
            unsigned int status = 0;
            bool statusSeen = false;

            while (message->XinterpretNextSegment (target, targetLength, data, dataLength))
            {
                const auto id = XPelmorMessage::XdetermineTargetID (target, targetLength);

                if (id == PELMOR_TARGET_SYS_UPDATE_PORT)
                {
                    updatePort = 0;
                    updatePort = XPelmorAddressing::Xdecimal (data, dataLength);
                }
                else if (id == PELMOR_TARGET_SYS_STATUS)
                {
                    status = (unsigned int) XPelmorAddressing::Xdecimal (data, dataLength);
                    statusSeen = statusSeen || data != nullptr;

                    // A device that says it has no update connection to
                    // offer is only counted online.
                    if ((status & C_statusNoUpdateConnection) == 0 && deviceId != C_deviceWithoutUpdates)
                        xcheckAndCreateUpdateTCPConnection (deviceId, ip, updatePort);
                }
            }

            if (statusSeen)
                XcallListenersLastFirst (deviceListeners.XgetListeners(), [&] (XPelmorDeviceServiceListener& l)
                {
                    l.XupdateDeviceOnlineCount (deviceId, status);
                });

            return;
        }

        default:
            invalid();
            return;
    }
}

//==============================================================================
XPelmorResetProcessor::XPelmorResetProcessor (XPelmorService& owner)
    : juce::Thread ("Pelmor Device Reset Thread"), service (owner)
{
}

XPelmorResetProcessor::~XPelmorResetProcessor()
{
    stopThread (10000);
}

void XPelmorResetProcessor::run()
{
    XThreadName::XnameCurrentThread();
    wait (pauseMs);

    if (! threadShouldExit())
        XcallListenersLastFirst (service.controlCommandListeners.XgetListeners(),
                                 [] (XPelmorControlCommandListener& l) { l.XresetRequested(); });

    service.xresetRunEnded();
}

//==============================================================================
namespace
{
    XPelmorDeviceID* pelmorServiceUpdatesPelmorDevice (XDeviceID* device)  { return dynamic_cast<XPelmorDeviceID*> (device); }
}

void XPelmorService::xsendSubscription (XDeviceID* device, KavrelPelmorCommandID command, const juce::Array<juce::String*>& targets,
                                        const char* nullText, const char* emptyText)
{
    if (device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, nullText);
        return;
    }

    if (targets.isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, emptyText);
        return;
    }

    XPelmorNumericMessage message;
    message.XinitializeMessage (command);

    for (auto* target : targets)
        if (target != nullptr)
            XPelmorSegments::XaddEmpty (message, command, *target);

    xtcpSendUpdateAysncCommand (device, &message);
}

void XPelmorService::XsendDSPSubscriptionMessage (XDeviceID* device, const juce::Array<juce::String*>& targets)
{
    xsendSubscription (device, PELMOR_COMMAND_SUBSCRIBE, targets,
                       "XPelmorService::XsendDSPSubscriptionMessage: Null device to send to! Operation aborted!",
                       "XPelmorService::XsendDSPSubscriptionMessage: empty subscription list! Operation aborted!");
}

void XPelmorService::XsendDSPUnsubscriptionMessage (XDeviceID* device, const juce::Array<juce::String*>& targets)
{
    xsendSubscription (device, PELMOR_COMMAND_UNSUBSCRIBE, targets,
                       "XPelmorService::XsendDSPUnsubscriptionMessage: Null device to send to! Operation aborted!",
                       "XPelmorService::XsendDSPUnsubscriptionMessage: empty subscription list! Operation aborted!");
}

bool XPelmorService::xtcpSendUpdateAysncCommand (XDeviceID* device, XPelmorMessage* message)
{
    auto* pelmor = pelmorServiceUpdatesPelmorDevice (device);

    if (pelmor == nullptr || message == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::xtcpSendAysncCommand: Null device to send to! Operation aborted!");
        return false;
    }

    const char* const failure = "XPelmorService::xtcpSendAysncCommand: Error writing TCP async message to remote, null connection or ID";
    auto to = pelmor->XgetAddress();

    if (updateClient == nullptr || to.id == 0)
    {
        XLogger::Xlog (XLOG_ERROR, failure);
        return false;
    }

    xcheckAndCreateUpdateTCPConnection (to.id, to.ip, to.updatePort);

    if (! updateClient->XsendMessage (to.id, to.ip, to.updatePort,
                                      message->XgetMessageBuffer(), message->XgetMessageLength()))
    {
        XLogger::Xlog (XLOG_ERROR, failure);
        return false;
    }

    return true;
}

bool XPelmorService::XdisconnectRemoteDevice (XDeviceID* device, bool releaseControlConnection)
{
    auto* pelmor = pelmorServiceUpdatesPelmorDevice (device);

    if (pelmor == nullptr)
        return false;

    auto to = pelmor->XgetAddress();

    if (releaseControlConnection && controlClient != nullptr)
        controlClient->XreleaseConnection (to.id, to.ip, to.controlPort);

    if (updateClient == nullptr)
        return true;

    if (to.id == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::xunscribeAllforUpdateTCPConnection: Error writing TCP async message to remote, null connection or ID");
    }
    else if (updateClient->XcheckTCPConnectionExists (to.id, to.ip, to.updatePort))
    {
        const auto targets = xstartupSubscriptions (to.id);

        if (! targets.isEmpty())
        {
            XPelmorNumericMessage message;
            message.XinitializeMessage (PELMOR_COMMAND_UNSUBSCRIBE);

            for (auto* target : targets)
                if (target != nullptr)
                    XPelmorSegments::XaddEmpty (message, PELMOR_COMMAND_UNSUBSCRIBE, *target);

            if (! updateClient->XsendMessage (to.id, to.ip, to.updatePort,
                                              message.XgetMessageBuffer(), message.XgetMessageLength()))
                XLogger::Xlog (XLOG_ERROR, "XPelmorService::xunscribeAllforUpdateTCPConnection: Error sending unsubscribe all message");
        }
    }

    updateClient->XreleaseConnection (to.id, to.ip, to.updatePort);
    return true;
}

void XPelmorService::XreconnectRemoteDeviceUpdateConnection (XDeviceID* device)
{
    if (auto* pelmor = pelmorServiceUpdatesPelmorDevice (device))
    {
        const auto to = pelmor->XgetAddress();
        xcheckAndCreateUpdateTCPConnection (to.id, to.ip, to.updatePort);
    }
}
