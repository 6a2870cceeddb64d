#include "XOstrevinDeviceResponder.h"
#include "XOstrevinCPUDataLoad.h"
#include "XOstrevinCPUPayloads.h"
#include "XOstrevinDSPMessage.h"
#include "XOstrevinFrameReceiver.h"
#include "XOstrevinService.h"

#include <base/core/XLogger.h>
#include <base/identities/XDeviceID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/settings/XFileReplacement.h>
#include <base/settings/XSystemSetting.h>

namespace
{
    const juce::uint8 noDestination[6] = {};

    juce::File dataFolderFile (const juce::String& name)
    {
        return juce::File (XSystemSetting::XgetSettings().dataFolder + "/" + name);
    }

    /** Finishes reply, bound to the reply block, as the device's answer with status as result code; the
        byte count to send, 0 when it could not be finished. */
    unsigned int finishReply (XOstrevinMessage& reply, juce::MemoryBlock& block, unsigned char status)
    {
        reply.XsetResultCode (status);
        reply.XstampAddresses (noDestination, XOSTREVIN_MARKER_TCP);

        if (! reply.XupdateMessageLengthAndCRC() || reply.XgetLengthField() + 2u > block.getSize())
            return 0;

        return (unsigned int) reply.XgetLengthField() + 2;
    }

    void prepareReplyBlock (juce::MemoryBlock& block, juce::uint32 needed)
    {
        if (block.getSize() < needed)
            block.setSize (needed, true);
    }

    /** The kind and step of a receive command; false for other commands. */
    bool receiveStep (juce::uint16 command, XOstrevinBulkLoadType& kind, XOstrevinBulkLoadAction& action)
    {
        struct Row { juce::uint16 begin, data, end; XOstrevinBulkLoadType kind; };
        static const Row rows[] = {
            { XOSTREVIN_CPU_LOAD_NETLIST_BEGIN,    XOSTREVIN_CPU_LOAD_NETLIST_DATA,    XOSTREVIN_CPU_LOAD_NETLIST_END,    XOSTREVIN_BULK_NETLIST },
            { XOSTREVIN_CPU_LOAD_SCHEMATIC_BEGIN,  XOSTREVIN_CPU_LOAD_SCHEMATIC_DATA,  XOSTREVIN_CPU_LOAD_SCHEMATIC_END,  XOSTREVIN_BULK_SCHEMATIC },
            { XOSTREVIN_CPU_LOAD_FIRMWARE_BEGIN,   XOSTREVIN_CPU_LOAD_FIRMWARE_DATA,   XOSTREVIN_CPU_LOAD_FIRMWARE_END,   XOSTREVIN_BULK_DIGITAL_UPGRADE },
            { XOSTREVIN_CPU_LOAD_PRESET_BEGIN,     XOSTREVIN_CPU_LOAD_PRESET_DATA,     XOSTREVIN_CPU_LOAD_PRESET_END,     XOSTREVIN_BULK_PRESET },
            { XOSTREVIN_CPU_LOAD_MINI_PANEL_BEGIN, XOSTREVIN_CPU_LOAD_MINI_PANEL_DATA, XOSTREVIN_CPU_LOAD_MINI_PANEL_END, XOSTREVIN_BULK_MINI_PANEL },
            { XOSTREVIN_CPU_LOAD_FILE_BEGIN,       XOSTREVIN_CPU_LOAD_FILE_DATA,       XOSTREVIN_CPU_LOAD_FILE_END,       XOSTREVIN_BULK_FILE },
        };

        for (const auto& row : rows)
        {
            if (command == row.begin || command == row.data || command == row.end)
            {
                kind = row.kind;
                action = command == row.begin ? XOSTREVIN_BULK_BEGIN : (command == row.data ? XOSTREVIN_BULK_DATA : XOSTREVIN_BULK_END);
                return true;
            }
        }

        return false;
    }

    /** The reply command of a CPU request the device role answers; 0 for
        none. The mini-panel receive commands are answered out of order. */
    juce::uint16 replyCommandFor (juce::uint16 command)
    {
        switch (command)
        {
            case XOSTREVIN_CPU_TCP_TEST:                return XOSTREVIN_CPU_RESET_REPLY;
            case XOSTREVIN_CPU_LOAD_MINI_PANEL_BEGIN:   return 0x8039;
            case XOSTREVIN_CPU_LOAD_MINI_PANEL_DATA:    return 0x8033;
            case XOSTREVIN_CPU_LOAD_MINI_PANEL_END:     return 0x803B;
            default:                                    return (juce::uint16) (command | 0x8000);
        }
    }

    /** A received name reduced to its last path element; empty when nothing
        safe is left (a parent reference, a NUL, or no name at all). */
    juce::String safeBaseName (const juce::String& received)
    {
        if (received.containsChar (0) || received.contains (".."))
            return {};

        auto name = received.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false).trim();

        if (name.isEmpty() || name == "." || name.containsAnyOf ("/\\:"))
            return {};

        return name;
    }

    /** Writes data to a temporary file, reads it back and compares it, and
        only then replaces target by it; false (logged) on any failure, the
        old target then staying as it was. */
    bool keepChecked (const juce::File& target, const juce::uint8* data, juce::uint32 size)
    {
        const auto kept = XreplaceFileThroughTemporary (target, false, [&] (juce::OutputStream& out)
        {
            return out.write (data, size);
        }, nullptr, [&] (const juce::File& written)
        {
            juce::MemoryBlock back;
            return written.loadFileAsData (back) && back.getSize() == size
                && (size == 0 || std::memcmp (back.getData(), data, size) == 0);
        });

        if (kept != XFileReplacement::done)
        {
            XLogger::Xlog (XLOG_ERROR, "XOstrevinService::xhandleTCPPCConfigMessage: error writing file:" + target.getFullPathName());
            return false;
        }

        return true;
    }
}

//==============================================================================
XOstrevinDeviceResponder::XOstrevinDeviceResponder (XOstrevinFrameReceiver& frameReceiver,
                                                    const XListenerList<XOstrevinDeviceServiceListener>& listeners)
    : frames (frameReceiver), deviceListeners (listeners)
{
}

unsigned char XOstrevinDeviceResponder::XreceiveBulk (XOstrevinBulkLoadType kind, XOstrevinBulkLoadAction action,
                                                      XOstrevinCPUDataLoadMessage* data)
{
    if (kind < 0 || kind >= XOSTREVIN_BULK_KIND_COUNT)
        return XOSTREVIN_STATUS_UNEXPECTED_COMMAND;

    return bulk.Xreceive (kind, action, data, dataFolderFile (XOstrevinService::C_receivingBulkLoadFileName[kind]));
}

//==============================================================================
void XOstrevinDeviceResponder::XanswerRequest (juce::MemoryBlock& request, unsigned int length,
                                               juce::MemoryBlock& reply, unsigned int* replyLength, unsigned char* status)
{
    unsigned char ignoredStatus = 0;
    unsigned int ignoredLength = 0;
    auto& result = status != nullptr ? *status : ignoredStatus;
    auto& answer = replyLength != nullptr ? *replyLength : ignoredLength;
    answer = 0;

    auto* frame = static_cast<juce::uint8*> (request.getData());
    const auto received = (juce::uint32) juce::jmin ((juce::uint64) length + 2, (juce::uint64) request.getSize());

    if (frame == nullptr || XOstrevinMessage::XgetCompleteFrameLength (frame, received) == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XtcpMessageHandler: Incomplete frame of " + juce::String (received)
                                       + " bytes. Ignored");
        result = XOSTREVIN_STATUS_UNEXPECTED_PAYLOAD;
        return;
    }

    const auto payloadType = XOstrevinMessage::XgetPayloadType (frame, received);
    const auto source = XOstrevinMessage::XgetDeviceID (frame, received);

    switch (payloadType)
    {
        case XOSTREVIN_PAYLOAD_DSP:
        case XOSTREVIN_PAYLOAD_DSP_MULTI_WRITE:
        {
            XDSPKavrelParameterID lastAddress;

            if (payloadType == XOSTREVIN_PAYLOAD_DSP)
                frames.XhandleDSPWrite (frame, received, source, &lastAddress);
            else
                frames.XhandleMultiWrite (frame, received, source, &lastAddress);

            prepareReplyBlock (reply, 64);
            XOstrevinDSPReadMessage answerMessage;
            answerMessage.XinitializeMessage (reply.getData(), (juce::uint32) reply.getSize());
            answerMessage.Xpayload().XloadDSPParameter (&lastAddress);

            result = XOSTREVIN_STATUS_DONE;
            answer = finishReply (answerMessage, reply, result);
            break;
        }

        case XOSTREVIN_PAYLOAD_CPU:
            xhandleTCPCPUMessage (frame, received, reply, &answer, &result);
            break;

        case XOSTREVIN_PAYLOAD_PC_DATA_LOAD:
            xhandleTCPPCConfigMessage (frame, received, reply, &answer, &result);
            break;

        default:
            XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XtcpMessageHandler: Unexpected Payload :" + juce::String ((int) payloadType));
            result = XOSTREVIN_STATUS_UNEXPECTED_PAYLOAD;
            break;
    }
}

//==============================================================================
void XOstrevinDeviceResponder::xhandleTCPCPUMessage (juce::uint8* frame, juce::uint32 size, juce::MemoryBlock& reply,
                                                     unsigned int* replyLength, unsigned char* status)
{
    const auto command = XOstrevinCPUMessage::XgetCPUCommand (frame, size);
    const auto parameter = XOstrevinCPUMessage::XgetCPUPresetNumber (frame, size);
    const auto sequence = XOstrevinCPUMessage::XgetCPUPayloadSequence (frame, size);

    unsigned char result = XOSTREVIN_STATUS_DONE;
    XOstrevinBulkLoadType kind {};
    XOstrevinBulkLoadAction action {};

    if (receiveStep (command, kind, action))
    {
        if (action == XOSTREVIN_BULK_DATA)
        {
            std::unique_ptr<XOstrevinCPUDataLoadMessage> data;

            switch (kind)
            {
                case XOSTREVIN_BULK_NETLIST:          data = std::make_unique<XOstrevinCPUNetlistLoadMessage>(); break;
                case XOSTREVIN_BULK_SCHEMATIC:        data = std::make_unique<XOstrevinCPUSchematicLoadMessage>(); break;
                case XOSTREVIN_BULK_DIGITAL_UPGRADE:  data = std::make_unique<XOstrevinCPUFirmwareLoadMessage>(); break;
                case XOSTREVIN_BULK_PRESET:           data = std::make_unique<XOstrevinCPUPresetLoadMessage>(); break;
                case XOSTREVIN_BULK_FILE:             data = std::make_unique<XOstrevinCPUFileLoadMessage>(); break;
                case XOSTREVIN_BULK_MINI_PANEL:       data = std::make_unique<XOstrevinCPUPanelMiniLoadMessage>(); break;
                case XOSTREVIN_BULK_KIND_COUNT:       break;
            }

            // Binding writes the payload type and result code into the
            // received bytes; both were read above.
            if (data != nullptr)
                data->XinitializeMessage (frame, size);

            result = XreceiveBulk (kind, action, data.get());
        }
        else
        {
            result = XreceiveBulk (kind, action, nullptr);
        }
    }
    else
    {
        switch (command)
        {
            case XOSTREVIN_CPU_REMOTE_RESET:
            case XOSTREVIN_CPU_TCP_TEST:
                break;

            case XOSTREVIN_CPU_CHANGE_DEVICE_NAME:
            {
                XOstrevinCPUDeviceNameMessage request;
                request.XinitializeMessage (frame, size);
                auto& settings = XSystemSetting::XgetSettings();

                if (settings.systemDevice != nullptr && size >= 20 + request.Xpayload().XcalculateMessageLength())
                {
                    settings.systemDevice->deviceName = request.Xpayload().deviceName.XgetText();
                    settings.XsaveSystemDeviceXML();
                }
                break;
            }

            case XOSTREVIN_CPU_FLASH_PANEL:
                XcallListenersLastFirst (deviceListeners.XgetListeners(),
                                         [] (XOstrevinDeviceServiceListener& l) { l.XDeviceFlashActionReceived (true); });
                break;

            default:
                XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xhandleTCPCPUMessage: Unexpected CPU command received :"
                                               + juce::String::formatted ("0x%4x", (int) command));
                *status = XOSTREVIN_STATUS_UNEXPECTED_COMMAND;
                *replyLength = 0;
                return;
        }
    }

    prepareReplyBlock (reply, 64);
    XOstrevinCPUCommandMessage answer;
    answer.XinitializeMessage (reply.getData(), (juce::uint32) reply.getSize());
    answer.XloadCommand (replyCommandFor (command), parameter);
    answer.XloadPayloadNubmer (sequence);

    *status = result;
    *replyLength = finishReply (answer, reply, result);
}

//==============================================================================
void XOstrevinDeviceResponder::xhandleTCPPCConfigMessage (juce::uint8* frame, juce::uint32 size, juce::MemoryBlock& reply,
                                                          unsigned int* replyLength, unsigned char* status)
{
    const auto command = XOstrevinCPUMessage::XgetCPUCommand (frame, size);
    juce::String fileName;
    bool firmware = false;

    switch (command)
    {
        case XOSTREVIN_CPU_LOAD_PC_PANEL_CONFIG:  fileName = "ControlPanelConfig.xml"; break;
        case XOSTREVIN_CPU_LOAD_PC_IMAGE_FILE:    break;
        case XOSTREVIN_CPU_LOAD_TABLET_FIRMWARE:  fileName = "PelmorControlFW.zip"; firmware = true; break;

        default:
            XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xhandleTCPPCConfigMessage: Unexpected CPU command received :"
                                           + juce::String::formatted ("0x%4x", (int) command));
            *status = XOSTREVIN_STATUS_UNEXPECTED_COMMAND;
            *replyLength = 0;
            return;
    }

    XOstrevinCPUPCDataLoadMessage message;
    message.XinitializeMessage (frame, size);

    juce::uint32 dataSize = 0;
    const juce::uint8* data = nullptr;
    unsigned char result = XOSTREVIN_STATUS_DONE;

    if (! message.XgetDataSizeAndBufferFromMessage (dataSize, data))
    {
        result = XOSTREVIN_STATUS_UNEXPECTED_COMMAND;
    }
    else
    {
        if (command == XOSTREVIN_CPU_LOAD_PC_IMAGE_FILE)
        {
            const auto received = message.XgetPCPayload()->fileName.XgetText();
            fileName = safeBaseName (received);

            if (fileName.isEmpty())
            {
                XLogger::Xlog (XLOG_ERROR, "XOstrevinService::xhandleTCPPCConfigMessage: refused image file name:\"" + received + "\"");
                result = XOSTREVIN_STATUS_UNEXPECTED_COMMAND;
            }
        }

        if (result == XOSTREVIN_STATUS_DONE)
        {
            const auto target = dataFolderFile (fileName);
            const char* removalText = command == XOSTREVIN_CPU_LOAD_PC_PANEL_CONFIG
                                        ? "XOstrevinService::xhandleTCPPCConfigMessage: error removing old config File:"
                                        : (firmware ? "XOstrevinService::xhandleTCPPCConfigMessage: error removing old firmware File:"
                                                    : "XOstrevinService::xhandleTCPPCConfigMessage: error removing old iamge File:");

            // The new file replaces the old one in one step (keepChecked):
            // only a folder in its place cannot be replaced.
            if (target.isDirectory())
            {
                XLogger::Xlog (XLOG_ERROR, removalText + fileName);
                result = XOSTREVIN_STATUS_OLD_FILE_NOT_REMOVED;
            }
            else if (! keepChecked (target, data, dataSize))
            {
                result = XOSTREVIN_STATUS_FILE_NOT_PREPARED;
            }
            else if (firmware)
            {
                XcallListenersLastFirst (deviceListeners.XgetListeners(),
                                         [] (XOstrevinDeviceServiceListener& l) { l.XAndroidFirmwareLoadReceived(); });
            }
            else
            {
                XcallListenersLastFirst (deviceListeners.XgetListeners(),
                                         [] (XOstrevinDeviceServiceListener& l) { l.XConfigReLoadReceived(); });
            }
        }
    }

    prepareReplyBlock (reply, 64);
    XOstrevinCPUActionMessage answer;
    answer.XinitializeMessage (reply.getData(), (juce::uint32) reply.getSize());
    answer.XloadCommand ((juce::uint16) (command + 1), 0);
    answer.Xpayload().action.Xset (result);

    *status = result;
    *replyLength = finishReply (answer, reply, result);
}
