// Live DSP and control values, and subscriptions on the update connection.

#include "XPelmorService.h"
#include "XPelmorAddressing.h"
#include "XPelmorSegments.h"

#include <network/pelmor/XPelmorFrameRules.h>

#include <base/core/XLogger.h>
#include <base/identities/XPelmorDeviceID.h>

namespace
{
    constexpr size_t PelmorServiceValuesC_replyBlockSize = 1024;

    XPelmorDeviceID* pelmorServiceValuesPelmorDevice (XDeviceID* device)  { return dynamic_cast<XPelmorDeviceID*> (device); }
}

bool XPelmorService::XsendDSPWrite (XDeviceID* device, const juce::String& target, int value)
{
    // juce::String formats the most negative int whole, with its sign.
    return XsendTCPCommand (device, target, juce::String (value));
}

bool XPelmorService::xreadValue (XDeviceID* device, bool text, const juce::String& target, juce::int64 targetKey,
                                 int* value, juce::String* textValue)
{
    const char* const name = text ? "XsendCTLRead" : "XsendDSPRead";
    const auto command = text ? PELMOR_COMMAND_GET_STR : PELMOR_COMMAND_GET;
    auto request = XPelmorFrameRules::XmakeMessageFor (command);
    request->XinitializeMessage (command);
    XPelmorSegments::XaddEmpty (*request, command, target);

    auto* pelmor = pelmorServiceValuesPelmorDevice (device);

    if (pelmor == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XPelmorService::") + name + ": Null device to send to! Operation aborted!");
        return false;
    }

    juce::MemoryBlock reply (PelmorServiceValuesC_replyBlockSize);
    unsigned int replyLength = 0;
    const int length = xexchange (*pelmor, *request, reply, replyLength);

    if (length <= 0 || reply.getSize() == 0
        || XPelmorMessage::XobtainValidateCommandID (static_cast<const unsigned char*> (reply.getData()), (juce::uint32) length)
               != PELMOR_COMMAND_OK)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XPelmorService->") + name + ": Error sending message");
        return false;
    }

    auto answer = XPelmorFrameRules::XmakeMessageFor (command);
    const unsigned char* replyTarget = nullptr;
    const unsigned char* data = nullptr;
    juce::uint32 targetLength = 0, dataLength = 0;

    if (! answer->XinterpretMessageBuffer (static_cast<const unsigned char*> (reply.getData()), (juce::uint32) length)
        || ! answer->XinterpretNextSegment (replyTarget, targetLength, data, dataLength))
        return false;

    juce::int64 hash = 0;
    XPelmorMessage::XdetermineTargetID (replyTarget, targetLength, hash);

    if (hash != targetKey)
        return false;

    if (text)
        *textValue = XPelmorAddressing::Xtext (data, dataLength);
    else
        *value = XPelmorAddressing::Xdecimal (data, dataLength);

    return true;
}

bool XPelmorService::XsendDSPRead (XDeviceID* device, const juce::String& target, juce::int64 targetKey, int* value)
{
    int read = 0;

    if (value == nullptr || ! xreadValue (device, false, target, targetKey, &read, nullptr))
        return false;

    *value = read;
    return true;
}

bool XPelmorService::XsendCTLRead (XDeviceID* device, const juce::String& target, juce::int64 targetKey, juce::String& value)
{
    juce::String read;

    if (! xreadValue (device, true, target, targetKey, nullptr, &read))
        return false;

    value = read;
    return true;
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
    auto* pelmor = pelmorServiceValuesPelmorDevice (device);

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
    auto* pelmor = pelmorServiceValuesPelmorDevice (device);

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
    if (auto* pelmor = pelmorServiceValuesPelmorDevice (device))
    {
        const auto to = pelmor->XgetAddress();
        xcheckAndCreateUpdateTCPConnection (to.id, to.ip, to.updatePort);
    }
}
