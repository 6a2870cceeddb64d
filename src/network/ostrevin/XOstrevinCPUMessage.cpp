#include "XOstrevinCPUMessage.h"

#include <base/core/XLogger.h>

//==============================================================================
void XOstrevinCPUPayload::XinitializeMessage (juce::uint8* buffer, juce::uint32 bufferLength, juce::uint32& position)
{
    command.Xbind (buffer, bufferLength, position);
    parameter.Xbind (buffer, bufferLength, position + 2);
    sequence.Xbind (buffer, bufferLength, position + 4);
    xbindBody (buffer, bufferLength, position + C_headerSize);
    position += C_headerSize + bodySize;
}

void XOstrevinCPUPayload::xbindBody (juce::uint8*, juce::uint32, juce::uint32)
{
}

//==============================================================================
XOstrevinCPUMessage::XOstrevinCPUMessage (XOstrevinCPUPayload* payloadToOwn) : XOstrevinMessage (payloadToOwn)
{
}

void XOstrevinCPUMessage::XloadCommand (juce::uint16 command, juce::uint16 parameter)
{
    auto* header = XgetCPUPayload();

    if (header == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinCPUMessage->XloadCommand: Null payload. Command aborted!");
        return;
    }

    header->command.Xset (command);
    header->parameter.Xset (parameter);
    header->sequence.Xset (0);
}

bool XOstrevinCPUMessage::XreadCommand (juce::uint16& command, juce::uint16& parameter) const
{
    auto* header = XgetCPUPayload();

    if (header == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinCPUMessage->XreadCommand: Null payload. Command aborted!");
        return false;
    }

    command = header->command.Xget();
    parameter = header->parameter.Xget();
    return true;
}

void XOstrevinCPUMessage::XloadPayloadNubmer (juce::uint16 sequence)
{
    auto* header = XgetCPUPayload();

    if (header == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinCPUMessage->XloadPayloadNubmer: Null payload. Command aborted!");
        return;
    }

    header->sequence.Xset (sequence);
}

juce::uint16 XOstrevinCPUMessage::XgetPayloadSequence() const
{
    auto* header = XgetCPUPayload();
    return header != nullptr ? header->sequence.Xget() : (juce::uint16) 0;
}

//==============================================================================
juce::uint16 XOstrevinCPUMessage::XgetCPUCommand (const void* frame, juce::uint32 receivedBytes)
{
    if (! xcovers ("XOstrevinCPUMessage->XgetCPUCommand: Message length too short %", frame, receivedBytes, 20))
        return C_noCommand;

    return XOstrevinBytes::XreadUint16 (static_cast<const juce::uint8*> (frame) + 19);
}

juce::uint16 XOstrevinCPUMessage::XgetCPUPresetNumber (const void* frame, juce::uint32 receivedBytes)
{
    if (! xcovers ("XOstrevinCPUMessage->XgetCPUPresetNumber: Message length too short %", frame, receivedBytes, 22))
        return 0;

    return XOstrevinBytes::XreadUint16 (static_cast<const juce::uint8*> (frame) + 21);
}

juce::uint16 XOstrevinCPUMessage::XgetCPUPayloadSequence (const void* frame, juce::uint32 receivedBytes)
{
    if (! xcovers ("XOstrevinCPUMessage->XgetCPUPayloadSequence: Message length too short %", frame, receivedBytes, 24))
        return 0;

    return XOstrevinBytes::XreadUint16 (static_cast<const juce::uint8*> (frame) + 23);
}
