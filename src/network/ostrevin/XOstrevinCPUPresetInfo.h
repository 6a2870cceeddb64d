#pragma once

#include "XOstrevinCPUPayloads.h"

//==============================================================================
/**
    The preset-information request for ten presets at once: ten CPU headers
    one after the other (payload 60 bytes, L = 78), each with the command and
    one preset number as its parameter.
*/
class XOstrevinCPUPresetInfoMultiRequestMessage : public XOstrevinCPUMessage
{
public:
    XOstrevinCPUPresetInfoMultiRequestMessage();

    juce::uint32 XcalculateMessageLength() const override;
    juce::uint32 XcalculateMaxMessageLength() const override;
    juce::uint32 XcalculateExtendedMessageLength() const override;

    /** Writes command into all ten headers, with the parameters first to
        first + 9 and sequence 0. */
    void XloadMultiCommand (juce::uint16 command, juce::uint16 first);

    static constexpr int C_presetsPerMessage = 10;

protected:
    void xbindFurtherPayloads (juce::uint8* frame, juce::uint32 length, juce::uint32& position) override;

private:
    XOstrevinCPUPayload further[C_presetsPerMessage - 1];
};

//==============================================================================
/**
    The answer to it: ten preset-information payloads (710 bytes, L = 728),
    each with the state byte, the name and the second text of one preset.
*/
class XOstrevinCPUPresetInfoMultiResponseMessage : public XOstrevinCPUMessage
{
public:
    XOstrevinCPUPresetInfoMultiResponseMessage();

    juce::uint32 XcalculateMessageLength() const override;
    juce::uint32 XcalculateMaxMessageLength() const override;
    juce::uint32 XcalculateExtendedMessageLength() const override;

    /** Stores entry i's state in states[first + i], its name in
        names[first + i] and its second text in texts[first + i], i = 0 to 9.
        The arrays hold at least first + 10 entries. */
    void XreadPresetInfo (juce::uint16 first, juce::uint8* states, juce::String* names, juce::String* texts) const;

    /** Entry i (0 to 9) for writing an answer; null outside. */
    XOstrevinCPUPresetInfoPayload* XgetEntry (int index) const noexcept;

protected:
    void xbindFurtherPayloads (juce::uint8* frame, juce::uint32 length, juce::uint32& position) override;

private:
    XOstrevinCPUPresetInfoPayload further[XOstrevinCPUPresetInfoMultiRequestMessage::C_presetsPerMessage - 1];
};
