#include "XOstrevinCPUPresetInfo.h"

namespace
{
    constexpr juce::uint32 furtherCount = XOstrevinCPUPresetInfoMultiRequestMessage::C_presetsPerMessage - 1;
}

//==============================================================================
XOstrevinCPUPresetInfoMultiRequestMessage::XOstrevinCPUPresetInfoMultiRequestMessage()
    : XOstrevinCPUMessage (new XOstrevinCPUPayload())
{
}

juce::uint32 XOstrevinCPUPresetInfoMultiRequestMessage::XcalculateMessageLength() const
{
    return XOstrevinCPUMessage::XcalculateMessageLength() + furtherCount * further[0].XcalculateMessageLength();
}

juce::uint32 XOstrevinCPUPresetInfoMultiRequestMessage::XcalculateMaxMessageLength() const
{
    return XOstrevinCPUMessage::XcalculateMaxMessageLength() + furtherCount * further[0].XcalculateMaxMessageLength();
}

juce::uint32 XOstrevinCPUPresetInfoMultiRequestMessage::XcalculateExtendedMessageLength() const
{
    return XOstrevinCPUMessage::XcalculateExtendedMessageLength() + furtherCount * further[0].XcalculateExtendedMessageLength();
}

void XOstrevinCPUPresetInfoMultiRequestMessage::xbindFurtherPayloads (juce::uint8* frame, juce::uint32 length, juce::uint32& position)
{
    for (auto& p : further)
        p.XinitializeMessage (frame, length, position);
}

void XOstrevinCPUPresetInfoMultiRequestMessage::XloadMultiCommand (juce::uint16 command, juce::uint16 first)
{
    XloadCommand (command, first);

    for (juce::uint32 i = 0; i < furtherCount; ++i)
    {
        further[i].command.Xset (command);
        further[i].parameter.Xset ((juce::uint16) (first + i + 1));
        further[i].sequence.Xset (0);
    }
}

//==============================================================================
XOstrevinCPUPresetInfoMultiResponseMessage::XOstrevinCPUPresetInfoMultiResponseMessage()
    : XOstrevinCPUMessage (new XOstrevinCPUPresetInfoPayload())
{
}

juce::uint32 XOstrevinCPUPresetInfoMultiResponseMessage::XcalculateMessageLength() const
{
    return XOstrevinCPUMessage::XcalculateMessageLength() + furtherCount * further[0].XcalculateMessageLength();
}

juce::uint32 XOstrevinCPUPresetInfoMultiResponseMessage::XcalculateMaxMessageLength() const
{
    return XOstrevinCPUMessage::XcalculateMaxMessageLength() + furtherCount * further[0].XcalculateMaxMessageLength();
}

juce::uint32 XOstrevinCPUPresetInfoMultiResponseMessage::XcalculateExtendedMessageLength() const
{
    return XOstrevinCPUMessage::XcalculateExtendedMessageLength() + furtherCount * further[0].XcalculateExtendedMessageLength();
}

void XOstrevinCPUPresetInfoMultiResponseMessage::xbindFurtherPayloads (juce::uint8* frame, juce::uint32 length, juce::uint32& position)
{
    for (auto& p : further)
        p.XinitializeMessage (frame, length, position);
}

XOstrevinCPUPresetInfoPayload* XOstrevinCPUPresetInfoMultiResponseMessage::XgetEntry (int index) const noexcept
{
    if (index == 0)
        return dynamic_cast<XOstrevinCPUPresetInfoPayload*> (payload.get());

    if (index > 0 && index <= (int) furtherCount)
        return const_cast<XOstrevinCPUPresetInfoPayload*> (&further[index - 1]);

    return nullptr;
}

void XOstrevinCPUPresetInfoMultiResponseMessage::XreadPresetInfo (juce::uint16 first, juce::uint8* states,
                                                                  juce::String* names, juce::String* texts) const
{
    for (int i = 0; i < XOstrevinCPUPresetInfoMultiRequestMessage::C_presetsPerMessage; ++i)
    {
        if (const auto* entry = XgetEntry (i))
        {
            states[first + i] = entry->state.Xget();
            names[first + i] = entry->name.XgetText();
            texts[first + i] = entry->text.XgetText();
        }
    }
}
