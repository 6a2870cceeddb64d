// The device operations of the Ostrevin service that the proxies and physical
// devices call: one exchange or one transfer each, on the caller's thread.

#include "XOstrevinService.h"
#include "XOstrevinCPUDataLoad.h"
#include "XOstrevinCPUPayloads.h"
#include "XOstrevinCPUPresetInfo.h"

#include <base/core/XLogger.h>
#include <base/identities/XDeviceID.h>

namespace
{
    void logFailure (const char* operation, const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->" + juce::String (operation) + ": " + text);
    }

    /** A request of one command without body, bound. */
    struct XCommand : public XOstrevinCPUCommandMessage
    {
        XCommand (juce::uint16 command, juce::uint16 parameter = 0)
        {
            XinitializeMessage();
            XloadCommand (command, parameter);
        }
    };

    /** A bound message of class Message carrying command. */
    template <typename Message>
    struct XRequest : public Message
    {
        explicit XRequest (juce::uint16 command)
        {
            this->XinitializeMessage();
            this->XloadCommand (command, 0);
        }
    };

    /** A reply container of class Message, bound to its own buffer. */
    template <typename Message>
    struct XReply : public Message
    {
        XReply()  { this->XinitializeMessage(); }
    };

    bool ostrevinServiceOperationsExchange (XDeviceID* target, XOstrevinMessage& request, XOstrevinMessage& reply)
    {
        return XOstrevinService::XgetInstance()->xgetTCPClient() != nullptr
            && XOstrevinService::xtcpSendCommandAndGetReply (target, &request, &reply);
    }

    bool ostrevinServiceOperationsAcknowledged (XDeviceID* target, XOstrevinMessage& request)
    {
        XReply<XOstrevinCPUCommandMessage> ack;
        return ostrevinServiceOperationsExchange (target, request, ack);
    }

    template <typename Message>
    bool readImageInfo (const char* operation, const char* failure, juce::uint16 command,
                        XDeviceID* target, unsigned int* size, juce::String& hash)
    {
        XCommand request (command);
        XReply<Message> reply;

        if (! ostrevinServiceOperationsExchange (target, request, reply))
        {
            logFailure (operation, failure);
            return false;
        }

        if (size != nullptr)
            *size = reply.Xpayload().size.Xget();

        hash = reply.Xpayload().hash.XgetText();
        return true;
    }

    template <typename Message>
    bool loadImageInfo (const char* operation, const char* failure, juce::uint16 command,
                        XDeviceID* target, unsigned int size, const juce::String& hash)
    {
        XRequest<Message> request (command);
        request.Xpayload().size.Xset (size);
        request.Xpayload().hash.XsetText (hash);

        if (ostrevinServiceOperationsAcknowledged (target, request))
            return true;

        logFailure (operation, failure);
        return false;
    }

    /** A download of size bytes into buffer with the data message of class
        Message: the common shape of the image reads. */
    template <typename Message>
    bool download (XDeviceID* target, juce::uint16 dataCommand, juce::uint16 parameter, juce::uint16 beginCommand,
                   juce::uint16 endCommand, juce::uint16 segmentSize, bool exactReplySize, int label,
                   unsigned char* buffer, unsigned int size)
    {
        Message data;
        data.XinitializeMessage();
        data.XloadCommand (dataCommand, parameter);

        return XOstrevinService::xtcpSendCommandSequenceAndGetReply (target, XOSTREVIN_SEQUENCE_DOWNLOAD, beginCommand, endCommand,
                                                                     segmentSize, &data, buffer, size, exactReplySize, label);
    }

    bool loadPCData (const char* operation, const char* failure, juce::uint16 command, XDeviceID* target,
                     const juce::String& name, unsigned char* data, unsigned int size)
    {
        // The message cannot size its own buffer.
        juce::HeapBlock<juce::uint8> buffer ((size_t) size + 100, true);
        XOstrevinCPUPCDataLoadMessage request;
        XReply<XOstrevinCPUCommandMessage> ack;
        bool sent = false;

        if (request.XinitializeMessage (buffer.get(), size + 100))
        {
            request.XloadCommand (command, 0);

            sent = request.XloadData (name, data, size)
                    && XOstrevinService::XgetInstance()->xgetTCPClient() != nullptr
                    && XOstrevinService::xtcpSendExtendedMessageCommandAndGetReply (target, &request, &ack);
        }

        if (! sent)
            logFailure (operation, failure);

        return sent;
    }
}

//==============================================================================
bool XOstrevinService::XsendNetlistInfoRequest (XDeviceID* target, unsigned int* size, juce::String& hash)
{
    return readImageInfo<XOstrevinCPUNetlistInfoMessage> ("XsendNetlistInfoRequest", "Error sending Netlist Info Request to device!",
                          XOSTREVIN_CPU_READ_NETLIST_INFO, target, size, hash);
}

bool XOstrevinService::XsendSchematicInfoRequest (XDeviceID* target, unsigned int* size, juce::String& hash)
{
    return readImageInfo<XOstrevinCPUSchematicInfoMessage> ("XsendSchematicInfoRequest", "Error sending Schematic Info Request to device!",
                          XOSTREVIN_CPU_READ_SCHEMATIC_INFO, target, size, hash);
}

bool XOstrevinService::XloadNetlistInfoToDevice (XDeviceID* target, unsigned int size, const juce::String& hash)
{
    return loadImageInfo<XOstrevinCPUNetlistInfoMessage> ("XloadNetlistInfoToDevice", "Error sending Netlist Info Load Request to device!",
                          XOSTREVIN_CPU_LOAD_NETLIST_INFO, target, size, hash);
}

bool XOstrevinService::XloadSchematicInfoToDevice (XDeviceID* target, unsigned int size, const juce::String& hash)
{
    return loadImageInfo<XOstrevinCPUSchematicInfoMessage> ("XloadSchematicInfoToDevice", "Error sending Schematic Info Load Request to device!",
                          XOSTREVIN_CPU_LOAD_SCHEMATIC_INFO, target, size, hash);
}

bool XOstrevinService::XreadDeviceRTClock (XDeviceID* target, juce::String& clock)
{
    XCommand request (XOSTREVIN_CPU_READ_CLOCK);
    XReply<XOstrevinCPURTCMessage> reply;

    if (! ostrevinServiceOperationsExchange (target, request, reply))
    {
        logFailure ("XreadDeviceRTClock", "Error sending read RTC Request to device!");
        return false;
    }

    clock = reply.Xpayload().clock.XgetText();
    return true;
}

bool XOstrevinService::XreadFileInfoFromDevice (XDeviceID* target, juce::String& fileName, juce::String& hash, unsigned int* size)
{
    XRequest<XOstrevinCPUFileInfoReadMessage> request (XOSTREVIN_CPU_READ_FILE_INFO);
    request.Xpayload().filePath.XsetText (fileName);
    XReply<XOstrevinCPUFileInfoMessage> reply;

    if (! ostrevinServiceOperationsExchange (target, request, reply))
    {
        logFailure ("XreadFileInfoFromDevice", "Error sending File Info Request to device!");
        return false;
    }

    if (size != nullptr)
        *size = reply.Xpayload().fileSize.Xget();

    hash = reply.Xpayload().fileName.XgetText();
    return true;
}

bool XOstrevinService::XsendDeviceNameChangeRequest (XDeviceID* target, const juce::String& name)
{
    XRequest<XOstrevinCPUDeviceNameMessage> request (XOSTREVIN_CPU_CHANGE_DEVICE_NAME);
    request.Xpayload().deviceName.XsetText (name);

    if (ostrevinServiceOperationsAcknowledged (target, request))
        return true;

    logFailure ("XsendDeviceNameChangeRequest", "Error sending TCP name change message to device!");
    return false;
}

bool XOstrevinService::XsendDeviceNetlistRunRequest (XDeviceID* target)
{
    XCommand request (XOSTREVIN_CPU_RUN_NETLIST);

    if (ostrevinServiceOperationsAcknowledged (target, request))
        return true;

    logFailure ("XsendDeviceNetlistRunRequest", "Error sending netlist run command to device");
    return false;
}

bool XOstrevinService::xtcpSendSimpleCPUActionCommandMessage (XDeviceID* target, juce::uint16 command, unsigned char value)
{
    XRequest<XOstrevinCPUActionMessage> request (command);
    request.Xpayload().action.Xset (value);

    if (ostrevinServiceOperationsAcknowledged (target, request))
        return true;

    logFailure ("xtcpSendSimpleCPUActionCommandMessage",
                "Error sending TCP action message to device! Command:" + juce::String::formatted ("0x%4x", (int) command));
    return false;
}

bool XOstrevinService::XloadPCPanelConfigToDevice (XDeviceID* target, const juce::String& name, unsigned char* data, unsigned int size)
{
    return loadPCData ("XloadPCPanelConfigToDevice", "Error sending Panel Config Load Request to device!",
                       XOSTREVIN_CPU_LOAD_PC_PANEL_CONFIG, target, name, data, size);
}

bool XOstrevinService::XloadPCImageFileToDevice (XDeviceID* target, const juce::String& name, unsigned char* data, unsigned int size)
{
    return loadPCData ("XloadPCImageFileToDevice", "Error sending Image Load Request to device!",
                       XOSTREVIN_CPU_LOAD_PC_IMAGE_FILE, target, name, data, size);
}

//==============================================================================
bool XOstrevinService::XsendPresetInfoRequest (XDeviceID* target, unsigned char* state, juce::String* names, juce::String* hashes)
{
    constexpr int perMessage = XOstrevinCPUPresetInfoMultiRequestMessage::C_presetsPerMessage;

    for (int k = 0; k < 7; ++k)
    {
        XOstrevinCPUPresetInfoMultiRequestMessage request;
        request.XinitializeMessage();
        request.XloadMultiCommand (XOSTREVIN_CPU_PRESET_INFO_REQUEST, (juce::uint16) (perMessage * k));
        XReply<XOstrevinCPUPresetInfoMultiResponseMessage> reply;

        if (state == nullptr || names == nullptr || hashes == nullptr || ! ostrevinServiceOperationsExchange (target, request, reply))
        {
            logFailure ("XsendPresetInfoRequest", "Error sending Preset Info Request to device!");
            return false;
        }

        reply.XreadPresetInfo ((juce::uint16) (perMessage * k), state, names, hashes);
    }

    return true;
}

bool XOstrevinService::XsendRemoteResetRequest (XDeviceID* target, bool alsoByUDP)
{
    XCommand request (XOSTREVIN_CPU_REMOTE_RESET);
    bool ok = true;

    if (! ostrevinServiceOperationsAcknowledged (target, request))
    {
        logFailure ("XsendRemoteResetRequest", "Error sending TCP remote reset message to device!");
        ok = false;
    }

    if (alsoByUDP)
    {
        auto* service = XgetInstance();

        if (service->xgetUDPClient() == nullptr || ! service->xudpSendCommandToAllInterfaces (target, &request))
        {
            logFailure ("XsendRemoteResetRequest", "Error sending UDP remote reset message to device!");
            ok = false;
        }
    }

    return ok;
}

//==============================================================================
bool XOstrevinService::XreadNetlistFromDevice (XDeviceID* target, unsigned char* buffer, unsigned int size)
{
    return download<XOstrevinCPUNetlistLoadMessage> (target, XOSTREVIN_CPU_READ_NETLIST_DATA, 0, XOSTREVIN_CPU_READ_NETLIST_BEGIN,
                                                     XOSTREVIN_CPU_READ_NETLIST_END, 1024, false, XOSTREVIN_LABEL_READING_NETLIST,
                                                     buffer, size);
}

bool XOstrevinService::XreadSchematicFromDevice (XDeviceID* target, unsigned char* buffer, unsigned int size)
{
    return download<XOstrevinCPUSchematicLoadMessage> (target, XOSTREVIN_CPU_READ_SCHEMATIC_DATA, 0, XOSTREVIN_CPU_READ_SCHEMATIC_BEGIN,
                                                       XOSTREVIN_CPU_READ_SCHEMATIC_END, 512, false, XOSTREVIN_LABEL_READING_SCHEMATIC,
                                                       buffer, size);
}

bool XOstrevinService::Xread3rdPartyConfigFromDevice (XDeviceID* target, unsigned char* buffer, unsigned int size)
{
    return download<XOstrevinCPU3rdPartyConfigLoadMessage> (target, XOSTREVIN_CPU_READ_3RD_PARTY_DATA, 0, XOSTREVIN_CPU_READ_3RD_PARTY_BEGIN,
                                                            XOSTREVIN_CPU_READ_3RD_PARTY_END, 512, false, XOSTREVIN_LABEL_READING_3RD_PARTY,
                                                            buffer, size);
}

bool XOstrevinService::XreadMiniPanelConfigFromDevice (XDeviceID* target, unsigned char* buffer, unsigned int size)
{
    return download<XOstrevinCPUPanelMiniLoadMessage> (target, XOSTREVIN_CPU_READ_MINI_PANEL_DATA, 0, XOSTREVIN_CPU_READ_MINI_PANEL_BEGIN,
                                                       XOSTREVIN_CPU_READ_MINI_PANEL_END, 1024, false, XOSTREVIN_LABEL_READING_MINI_PANEL,
                                                       buffer, size);
}

bool XOstrevinService::XreadPresetDataFromDevice (XDeviceID* target, unsigned short preset, unsigned char* buffer, unsigned int size)
{
    return download<XOstrevinCPUPresetLoadMessage> (target, XOSTREVIN_CPU_READ_PRESET_DATA, preset, XOSTREVIN_CPU_READ_PRESET_BEGIN,
                                                    XOSTREVIN_CPU_READ_PRESET_END, 512, false, XOSTREVIN_LABEL_READING_PRESET,
                                                    buffer, size);
}

bool XOstrevinService::XreadFirmwareFromDevice (XDeviceID* target, unsigned char* buffer, unsigned int size, unsigned int segmentSize)
{
    return download<XOstrevinCPUFirmwareLoadMessage> (target, XOSTREVIN_CPU_READ_FIRMWARE_DATA, 0, XOSTREVIN_CPU_READ_FIRMWARE_BEGIN,
                                                      XOSTREVIN_CPU_READ_FIRMWARE_END, (juce::uint16) segmentSize, false,
                                                      XOSTREVIN_LABEL_LOADING_FIRMWARE, buffer, size);
}

bool XOstrevinService::XreadZipFirmwareFromDevice (XDeviceID* target, unsigned char* buffer, unsigned int size, unsigned int segmentSize)
{
    return download<XOstrevinCPUZipFirmwareLoadMessage> (target, XOSTREVIN_CPU_READ_FIRMWARE_DATA, 0, XOSTREVIN_CPU_READ_FIRMWARE_BEGIN,
                                                         XOSTREVIN_CPU_READ_FIRMWARE_END, (juce::uint16) segmentSize, true,
                                                         XOSTREVIN_LABEL_LOADING_FIRMWARE, buffer, size);
}

bool XOstrevinService::XloadSchematicToDevice (XDeviceID* target, unsigned char* buffer, unsigned int size)
{
    XOstrevinCPUSchematicLoadMessage data;
    data.XinitializeMessage();
    data.XloadCommand (XOSTREVIN_CPU_LOAD_SCHEMATIC_DATA, 0);

    return xtcpSendCommandSequenceAndGetReply (target, XOSTREVIN_SEQUENCE_UPLOAD, XOSTREVIN_CPU_LOAD_SCHEMATIC_BEGIN,
                                               XOSTREVIN_CPU_LOAD_SCHEMATIC_END, 512, &data, buffer, size, false,
                                               XOSTREVIN_LABEL_LOADING_SCHEMATIC);
}
