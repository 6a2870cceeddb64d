// The device side: answers to what a peer sends this application as if it
// were a device, through a device-side TCP server of protocol 1.

#include "XPelmorService.h"
#include "XPelmorAddressing.h"

#include <network/pelmor/XPelmorFrameRules.h>
#include <network/pelmor/XTCPPelmorProcessor.h>

#include <base/core/XLogger.h>

#include <cstring>

namespace
{
    bool isInternalTarget (const unsigned char* target, juce::uint32 length)
    {
        constexpr int prefixLength = 5 * XPelmorMessage::C_internalTargetPrefixLength;
        return length >= (juce::uint32) prefixLength && std::memcmp (target, "/Int/", (size_t) prefixLength) == 0;
    }
}

void XPelmorService::xanswer (const XPelmorMessage& answer, juce::MemoryBlock& reply, unsigned int* replyLength)
{
    const auto length = answer.XgetMessageLength();

    if (reply.getSize() < length)
        reply.setSize (length);

    if (length > 0)
        std::memcpy (reply.getData(), answer.XgetMessageBuffer(), length);

    *replyLength = length;
}

void XPelmorService::xanswerError (juce::MemoryBlock& reply, unsigned int* replyLength)
{
    XPelmorNumericMessage error;
    error.XinitializeMessage (PELMOR_COMMAND_ERROR);
    error.XaddNumericSystemSegment (PELMOR_COMMAND_ERROR, PELMOR_TARGET_INT_ERROR, 1);
    xanswer (error, reply, replyLength);
}

void XPelmorService::xstartResetRun()
{
    resetProcessor.stopThread (1000);
    resetProcessor.startThread();
}

void XPelmorService::xresetRunEnded()
{
    resetInProgress = false;
}

void XPelmorService::XtcpMessageHandler (int, juce::MemoryBlock& block, unsigned int length,
                                         juce::MemoryBlock& reply, unsigned int* replyLength, unsigned char*)
{
    *replyLength = 0;
    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    const auto command = XPelmorMessage::XobtainValidateCommandID (bytes, length);

    if (command == PELMOR_COMMAND_NONE)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService->XtcpMessageHandler: Invalid command. Skipping message");
        return;
    }

    auto request = XPelmorFrameRules::XmakeMessageFor (command);
    auto answer = XPelmorFrameRules::XmakeMessageFor (command);

    switch ((int) command)
    {
        case PELMOR_COMMAND_KEEP_ALIVE:
        {
            xupdateSystemHeartBeatAndKeepAliveMessage();
            const juce::ScopedLock ml (messageLock);
            xanswer (statusKeepAliveMessage, reply, replyLength);
            return;
        }

        case PELMOR_COMMAND_DEV_INFO:
        {
            if (! request->XinterpretMessageBuffer (bytes, length))
            {
                XLogger::Xlog (XLOG_ERROR, "XPelmorService->XtcpMessageHandler: Error processing device info request message");
                xanswerError (reply, replyLength);
                return;
            }

            const juce::ScopedLock ml (messageLock);
            xanswer (systemDeviceInfoMessage, reply, replyLength);
            return;
        }

        case PELMOR_COMMAND_PROJECT_GROUP:
        {
            if (! request->XinterpretMessageBuffer (bytes, length))
            {
                XLogger::Xlog (XLOG_ERROR, "XPelmorService->XtcpMessageHandler: Error processing project group setup message");
                xanswerError (reply, replyLength);
                return;
            }

            // The group list is one binary segment of 48-bit device IDs,
            // six bytes each, big-endian.
            juce::Array<juce::uint64> ids;
            const unsigned char* target = nullptr;
            const unsigned char* data = nullptr;
            juce::uint32 targetLength = 0, dataLength = 0;

            if (request->XinterpretNextSegment (target, targetLength, data, dataLength) && data != nullptr)
                for (juce::uint32 at = 0; at + 6 <= dataLength; at += 6)
                    ids.add (XPelmorAddressing::XdeviceIDFromMac (data + at));

            XclearAllGroupDevices();
            const auto commanders = controlCommandListeners.XgetListeners();
            XcallListenersLastFirst (commanders, [] (XPelmorControlCommandListener& l) { l.XprojectGroupCleared(); });

            {
                const juce::ScopedLock gl (groupLock);

                for (auto id : ids)
                {
                    groupDeviceAddresses.set (id, {});
                    groupDeviceCountdown.set (id, -1);
                }
            }

            XcallListenersLastFirst (commanders, [&] (XPelmorControlCommandListener& l) { l.XprojectGroupSet (ids); });
            answer->XinitializeMessage (PELMOR_COMMAND_OK);
            xanswer (*answer, reply, replyLength);
            return;
        }

        case PELMOR_COMMAND_GET:        case PELMOR_COMMAND_GET_STR:
        case PELMOR_COMMAND_SET:        case PELMOR_COMMAND_SET_STR:
        case PELMOR_COMMAND_SUBSCRIBE:  case PELMOR_COMMAND_UNSUBSCRIBE:
        case PELMOR_COMMAND_UPDATE:     case PELMOR_COMMAND_UPDATE_STR:
        case PELMOR_COMMAND_UPLOAD:     case PELMOR_COMMAND_DOWNLOAD:
        case PELMOR_COMMAND_LOCK:       case PELMOR_COMMAND_UNLOCK:
        case PELMOR_COMMAND_RUN:
        {
            if (! request->XinterpretMessageBuffer (bytes, length))
            {
                XLogger::Xlog (XLOG_ERROR, "XPelmorService->XtcpMessageHandler: Error processing request message");
                xanswerError (reply, replyLength);
                return;
            }

            answer->XinitializeMessage (PELMOR_COMMAND_OK);
            const auto commanders = controlCommandListeners.XgetListeners();
            const unsigned char* target = nullptr;
            const unsigned char* data = nullptr;
            juce::uint32 targetLength = 0, dataLength = 0;

            while (request->XinterpretNextSegment (target, targetLength, data, dataLength))
            {
                const bool internal = isInternalTarget (target, targetLength);

                XcallListenersLastFirst (commanders, [&] (XPelmorControlCommandListener& l)
                {
                    if (internal)
                        l.XinternalCommandSegment (command, target, targetLength, data, dataLength, *answer);
                    else
                        l.XcommandSegment (command, target, targetLength, data, dataLength, *answer);
                });
            }

            xanswer (*answer, reply, replyLength);
            return;
        }

        case PELMOR_COMMAND_GET_FILE_INFO:  case PELMOR_COMMAND_UPLOAD_FILE:
        case PELMOR_COMMAND_DOWNLOAD_FILE:  case PELMOR_COMMAND_DELETE_FILE:
        {
            answer->XinitializeMessage (PELMOR_COMMAND_OK);

            XcallListenersLastFirst (controlCommandListeners.XgetListeners(), [&] (XPelmorControlCommandListener& l)
            {
                l.XfileCommand (command, bytes, length, *answer);
            });

            xanswer (*answer, reply, replyLength);
            return;
        }

        case PELMOR_COMMAND_RESET:
        {
            bool expected = false;

            // One reset at a time: a request during a run is refused.
            if (! resetInProgress.compare_exchange_strong (expected, true))
            {
                xanswerError (reply, replyLength);
                return;
            }

            xstartResetRun();
            answer->XinitializeMessage (PELMOR_COMMAND_OK);
            xanswer (*answer, reply, replyLength);
            return;
        }

        default:
            XLogger::Xlog (XLOG_ERROR, "XPelmorService->XtcpMessageHandler: Unexpected Message Command for TCP:" + juce::String ((int) command));
            xanswerError (reply, replyLength);
            return;
    }
}

//==============================================================================
void XPelmorService::XtcpConnectionCreatedHandler (XTCPProcessor* processor, int port)
{
    auto* pelmor = dynamic_cast<XTCPPelmorProcessor*> (processor);

    if (pelmor == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::XtcpConnectionCreatedHandler: Invalid Protocol");
        return;
    }

    if (port != C_updatePort)
    {
        XLogger::Xlog (XLOG_DEBUG, "******* TCP other connection type setup -> At Port:" + juce::String (port));
        return;
    }

    unsigned int id = 0;

    {
        const juce::ScopedLock ul (updateProcessorLock);

        for (juce::HashMap<int, XTCPPelmorProcessor*>::Iterator i (updateProcessors); i.next();)
        {
            if (i.getValue() == pelmor)
            {
                XLogger::Xlog (XLOG_ERROR, "XPelmorService::XtcpConnectionCreatedHandler: duplicate update TCP connection detected. ignore this new one!");
                return;
            }
        }

        id = connectionIds.XnextID (pelmor);

        if (id == 0 || updateProcessors.contains ((int) id))
        {
            XLogger::Xlog (XLOG_ERROR, "XPelmorService::XtcpConnectionCreatedHandler: Cannot obtain next unique ID. ignore this connection");
            return;
        }

        pelmor->XsetConnectionID ((int) id);
        updateProcessors.set ((int) id, pelmor);
    }

    XLogger::Xlog (XLOG_DEBUG, "******* TCP Update connection setup ID " + juce::String (id) + " -> Port:" + juce::String (C_updatePort));
    XcallListenersLastFirst (controlCommandListeners.XgetListeners(), [id] (XPelmorControlCommandListener& l) { l.XupdateConnectionCreated (id); });
}

void XPelmorService::XtcpConnectionRemovedHandler (XTCPProcessor* processor, int port)
{
    auto* pelmor = dynamic_cast<XTCPPelmorProcessor*> (processor);

    if (pelmor == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::XtcpConnectionRemovedHandler: Invalid Protocol");
        return;
    }

    if (port != C_updatePort)
    {
        XLogger::Xlog (XLOG_DEBUG, "*** Detected TCP connection removed : Port: " + juce::String (port));
        return;
    }

    const auto id = pelmor->XgetConnectionID();

    {
        const juce::ScopedLock ul (updateProcessorLock);

        if (! updateProcessors.contains (id) || updateProcessors[id] != pelmor)
        {
            XLogger::Xlog (XLOG_ERROR, "XPelmorService::XtcpConnectionRemovedHandler: Cannot location connection to remote. Ignore!");
            return;
        }

        updateProcessors.remove (id);
        connectionIds.XreleaseID ((juce::uint32) id);
    }

    XLogger::Xlog (XLOG_DEBUG, "****** TCP connection removed ID " + juce::String (id));
    XcallListenersLastFirst (controlCommandListeners.XgetListeners(), [id] (XPelmorControlCommandListener& l)
    {
        l.XupdateConnectionRemoved ((unsigned int) id);
    });
}
