// Update connections, the frames that arrive on them and on the keep-alives
// of control connections, and the device side's reset thread.

#include "XPelmorService.h"
#include "XPelmorAddressing.h"
#include "XPelmorSegments.h"

#include <network/core/XNetworkTextHash.h>
#include <network/pelmor/XPelmorFrameRules.h>

#include <base/core/XLogger.h>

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
    wait (pauseMs);

    if (! threadShouldExit())
        XcallListenersLastFirst (service.controlCommandListeners.XgetListeners(),
                                 [] (XPelmorControlCommandListener& l) { l.XresetRequested(); });

    service.xresetRunEnded();
}
