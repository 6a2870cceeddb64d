#include "XDSPKavrelProxy.h"

#include "XDSPProxyManager.h"
#include <proxy/core/XDeviceProxyManager.h>

#include <base/core/XLogger.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/utilities/XUtility.h>
#include <network/ostrevin/XOstrevinDSPMessage.h>
#include <network/ostrevin/XOstrevinService.h>
#include <network/pelmor/XPelmorMessage.h>
#include <network/pelmor/service/XPelmorService.h>

XDSPKavrelProxy::XDSPKavrelProxy()
{
    objectID = 310001;
}

XDSPKavrelProxy::~XDSPKavrelProxy()
{
    const juce::ScopedLock sl (listenerLock);
    listeners.clear();
}

XDSPKavrelParameterID* XDSPKavrelProxy::xparameter() const
{
    return dynamic_cast<XDSPKavrelParameterID*> (parameterID.get());
}

void XDSPKavrelProxy::XinitializeDSPProxyObject (XDSPParameterID* id)
{
    XDSPProxy::XinitializeDSPProxyObject (id);

    if (auto* kavrel = dynamic_cast<XDSPKavrelParameterID*> (id))
    {
        auto copy = std::make_unique<XDSPKavrelParameterID>();
        copy->XcopyFromIDObject (kavrel);
        copy->XregenerateProxyKey();
        parameterID = std::move (copy);
        XgetDeviceIDCache();
    }
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKavrelProxy->XinitializeDSPProxyObject: Invalid DSP Parameter.");
    }

    if (id == nullptr)
        return;

    KavrelValueDataType type = (KavrelValueDataType) 0;

    if (auto* kavrel = xparameter())
        XDSPProxyManager::XgetInstance()->XgetParamDataType (XDSPProxyManager::XgetParamTextId (kavrel->XgetModuleDefinitionName(),
                                                                                                kavrel->XgetDSPParamID()),
                                                             type);

    valueDataType = type;
}

XDeviceID* XDSPKavrelProxy::XgetDeviceIDCache()
{
    if (auto* cached = deviceIDCache.load())
        return cached;

    auto* kavrel = xparameter();

    if (kavrel == nullptr)
        return nullptr;

    const auto device = kavrel->XgetDevicePhysicalID();

    if (auto* proxy = XOstrevinDeviceProxyManager::XgetInstance()->XgetDeviceProxy (device))
    {
        if (auto* identity = proxy->XgetDeviceID())
        {
            deviceIDCache = identity;
            return identity;
        }
    }

    deviceIDCache = nullptr;
    XDeviceID* found = nullptr;

    if (auto* proxy = XPelmorDeviceProxyManager::XgetInstance()->XgetDeviceProxy (device))
        found = proxy->XgetDeviceID();

    deviceIDCache = found;
    return found;
}

void XDSPKavrelProxy::XclearDeviceIDCache()
{
    deviceIDCache = nullptr;
}

//==============================================================================
void XDSPKavrelProxy::XaddSubscriptionListener (XDSPKavrelProxyListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void XDSPKavrelProxy::XremoveSubscriptionListener (XDSPKavrelProxyListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeAllInstancesOf (listener);
}

void XDSPKavrelProxy::XnotifySubscriptionStateChanged (juce::uint64 device, const juce::String& target, bool subscribed)
{
    juce::Array<XDSPKavrelProxyListener*> found;

    {
        const juce::ScopedLock sl (listenerLock);
        found = listeners;
    }

    for (int i = found.size(); --i >= 0;)
        found.getUnchecked (i)->XDSPSubscriptionStateChangedHandler (device, target, subscribed);
}

//==============================================================================
bool XDSPKavrelProxy::xDSPWrite()
{
    xpaceWrite();
    juce::var taken;

    if (! xtakeQueuedValue (taken))
        return true;

    auto* kavrel = xparameter();
    auto* device = XgetDeviceIDCache();

    if (kavrel == nullptr || device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKavrelProxy->xDSPWrite: Null device ID object or Null parameter ID.");
        xexchangeFailed();
        return false;
    }

    juce::String error;

    {
        const juce::ScopedLock io (ioMutex);

        if (kavrel->dspType == 1)
        {
            kavrel->XupdateKavrelControlString();
            const auto target = kavrel->controlString;

            if (kavrel->processType == XPELMOR_PROCESS_DSP)
            {
                if (! XPelmorService::XgetInstance()->XsendDSPWrite (device, target, (int) taken))
                    error = "XDSPKavrelProxy->xDSPWrite: Error sending Pelmor DSP write command";
            }
            else if ((int) kavrel->processType == 1 || (int) kavrel->processType == 2)
            {
                const auto text = XUtility::XconvertVarDataValueToString (taken, valueDataType);

                if (! XPelmorService::XgetInstance()->XsendTCPStringCommand (device, PELMOR_COMMAND_SET_STR, target, text))
                    error = (int) kavrel->processType == 1 ? "XDSPKavrelProxy->xDSPWrite: Error sending Pelmor CLT write command"
                                                           : "XDSPKavrelProxy->xDSPWrite: Error sending Pelmor DSP_BIN write command";
            }
            else
            {
                error = "XDSPKavrelProxy->xDSPWrite: Invalid processor type. Operation aborted!";
            }
        }
        else if (kavrel->dspType == 0)
        {
            // The device answers a write with the parameter's address alone
            // (L = 32): a reply container of a write's size would wait for
            // four bytes that never come.
            XOstrevinDSPWriteMessage request;
            XOstrevinDSPReadMessage replyMessage;
            XOstrevinDSPMessage* reply = &replyMessage;

            bool sent = request.XinitializeMessage() && replyMessage.XinitializeMessage();

            if (sent)
            {
                request.Xpayload().XloadDSPParameter (kavrel);
                request.Xpayload().value.Xset ((juce::int32) (int) taken);
                sent = XOstrevinService::xtcpSendCommandAndGetReply (device, &request, reply);
            }

            if (! sent)
            {
                XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XsendDSPWriteCommand: Error sending DSP write command. Send Aborted!");
                error = "XDSPKavrelProxy->xDSPWrite: Error sending Ostrevin DSP write command";
            }
        }
    }

    return xfinishWrite (error);
}

bool XDSPKavrelProxy::xDSPRead()
{
    auto* kavrel = xparameter();
    auto* device = XgetDeviceIDCache();

    if (kavrel == nullptr || device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKavrelProxy->xDSPRead: Null device ID object or Null parameter ID.");
        return false;
    }

    juce::String error;
    juce::var readValue;

    {
        const juce::ScopedLock io (ioMutex);

        if (kavrel->dspType == 1)
        {
            kavrel->XupdateKavrelControlString();
            const auto target = kavrel->controlString;
            const auto key = kavrel->XgenerateProxyKey();

            if (kavrel->processType == XPELMOR_PROCESS_DSP)
            {
                int number = 0;

                if (XPelmorService::XgetInstance()->XsendDSPRead (device, target, key, &number))
                    readValue = number;
                else
                    error = "XDSPKavrelProxy->xDSPRead: Error sending Pelmor DSP read command";
            }
            else if ((int) kavrel->processType == 1 || (int) kavrel->processType == 2)
            {
                juce::String text;

                if (XPelmorService::XgetInstance()->XsendCTLRead (device, target, key, text))
                    XUtility::XconvertStringToVarDataValue (readValue, valueDataType, text);
                else
                    error = (int) kavrel->processType == 1 ? "XDSPKavrelProxy->xDSPRead: Error sending Pelmor CLT read command"
                                                           : "XDSPKavrelProxy->xDSPRead: Error sending Pelmor DSP_BIN read command";
            }
            else
            {
                error = "XDSPKavrelProxy->xDSPRead: Invalid processor type. Operation aborted!";
            }
        }
        else if (kavrel->dspType == 0)
        {
            XOstrevinDSPReadMessage request;
            XOstrevinDSPWriteMessage reply;
            bool read = request.XinitializeMessage() && reply.XinitializeMessage();

            if (read)
            {
                request.Xpayload().XloadDSPParameter (kavrel);
                read = XOstrevinService::xtcpSendCommandAndGetReply (device, &request, &reply);
            }

            if (read)
            {
                juce::int32 number = 0;
                reply.XreadDSPParameter (kavrel, &number);
                readValue = (int) number;

                auto& dspListeners = XOstrevinService::XgetInstance()->dspListeners;
                const auto found = dspListeners.XgetListeners();

                for (int i = found.size(); --i >= 0;)
                    found.getUnchecked (i)->XDSPOstrevinDataUpdated (device->deviceID, kavrel, (int) number);
            }
            else
            {
                XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!");
                error = "XDSPKavrelProxy->xDSPRead: Error sending Ostrevin DSP read command";
            }
        }
    }

    if (error.isNotEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, error);
        xexchangeFailed();
        return false;
    }

    xreadSucceeded (readValue);
    return true;
}

//==============================================================================
bool XDSPKavrelProxy::xbuildOstrevinFrame (bool write, int intValue, XDeviceID& device, juce::MemoryBlock& frame) const
{
    auto* kavrel = xparameter();
    std::unique_ptr<XOstrevinMessage> message;

    if (write)
    {
        auto writeMessage = std::make_unique<XOstrevinDSPWriteMessage>();

        if (! writeMessage->XinitializeMessage())
            return false;

        writeMessage->Xpayload().XloadDSPParameter (kavrel);
        writeMessage->Xpayload().value.Xset ((juce::int32) intValue);
        message = std::move (writeMessage);
    }
    else
    {
        auto readMessage = std::make_unique<XOstrevinDSPReadMessage>();

        if (! readMessage->XinitializeMessage())
            return false;

        readMessage->Xpayload().XloadDSPParameter (kavrel);
        message = std::move (readMessage);
    }

    message->XstampAddresses (device.deviceMAC, XOSTREVIN_MARKER_TCP);

    if (! message->XupdateMessageLengthAndCRC())
        return false;

    frame.replaceAll (message->XgetBuffer(), message->XcalculateMessageLength() + 2);
    return true;
}

namespace
{
    juce::String xDSPKavrelProxyPelmorText (KavrelPelmorCommandID command, const juce::String& target, const juce::String& data)
    {
        XPelmorNumericMessage message;

        if (! message.XinitializeMessage (command))
            return {};

        const auto targetBytes = target.toStdString();
        const auto dataBytes = data.toStdString();
        message.XaddSegment (command, (const unsigned char*) targetBytes.data(), (juce::uint32) targetBytes.size(),
                             (const unsigned char*) dataBytes.data(), (juce::uint32) dataBytes.size());

        const auto length = message.XgetMessageLength();
        const auto* bytes = message.XgetMessageBuffer();

        if (bytes == nullptr || length < 3)
            return {};

        juce::String text;

        for (juce::uint32 i = 1; i + 1 < length && bytes[i] != 0; ++i)
            text += juce::String::charToString ((juce::juce_wchar) bytes[i]);

        return text;
    }

    juce::String xDSPKavrelProxyHexText (const juce::MemoryBlock& frame)
    {
        juce::String text;

        for (size_t i = 0; i < frame.getSize(); ++i)
            text += juce::String::toHexString ((int) (juce::uint8) frame[i]).paddedLeft ('0', 2) + " ";

        return text;
    }
}

void XDSPKavrelProxy::XobtainDSPWriteCommandString (juce::var toWrite, juce::String& text)
{
    const int intValue = (int) toWrite;
    auto* kavrel = xparameter();
    auto* device = XgetDeviceIDCache();

    if (kavrel == nullptr || device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKavrelProxy->XobtainDSPWriteCommandString: Null device ID object or Null parameter ID.");
        text.clear();
        return;
    }

    if (kavrel->dspType == 1)
    {
        kavrel->XupdateKavrelControlString();
        text = xDSPKavrelProxyPelmorText (PELMOR_COMMAND_SET, kavrel->controlString, juce::String (intValue));
    }
    else if (kavrel->dspType == 0)
    {
        juce::MemoryBlock frame;
        text = xbuildOstrevinFrame (true, intValue, *device, frame) ? xDSPKavrelProxyHexText (frame) : juce::String();
    }
}

void XDSPKavrelProxy::XobtainDSPReadCommandString (juce::String& text)
{
    auto* kavrel = xparameter();
    auto* device = XgetDeviceIDCache();

    if (kavrel == nullptr || device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKavrelProxy->XobtainDSPReadCommandString: Null device ID object or Null parameter ID.");
        text.clear();
        return;
    }

    if (kavrel->dspType == 1)
    {
        kavrel->XupdateKavrelControlString();
        text = xDSPKavrelProxyPelmorText (PELMOR_COMMAND_GET, kavrel->controlString, {});
    }
    else if (kavrel->dspType == 0)
    {
        juce::MemoryBlock frame;
        text = xbuildOstrevinFrame (false, 0, *device, frame) ? xDSPKavrelProxyHexText (frame) : juce::String();
    }
}
