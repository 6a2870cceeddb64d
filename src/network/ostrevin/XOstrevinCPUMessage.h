#pragma once

#include "XOstrevinCPUCommand.h"
#include "XOstrevinMessage.h"

//==============================================================================
/**
    The 6-byte header of every CPU payload (frame offsets 19 to 24): command,
    parameter (preset number, chunk count or index, else 0) and sequence (the
    chunk index of a transfer, else 0), all big-endian. On its own it is the
    generic CPU payload of requests and replies without a body.

    Subclasses add a fixed body behind the header: they pass its size to the
    constructor and bind its fields in xbindBody.
*/
class XOstrevinCPUPayload : public XOstrevinPayload
{
public:
    XOstrevinCPUPayload() : XOstrevinCPUPayload (0) {}

    /** Binds the header, then the body; advances position past both. */
    void XinitializeMessage (juce::uint8* buffer, juce::uint32 bufferLength, juce::uint32& position) override;

    juce::uint32 XcalculateMessageLength() const override           { return C_headerSize + bodySize; }
    juce::uint32 XcalculateMaxMessageLength() const override        { return C_headerSize + bodySize; }
    juce::uint32 XcalculateExtendedMessageLength() const override   { return C_headerSize; }

    XOstrevinNumberField<juce::uint16> command, parameter, sequence;

    static constexpr juce::uint32 C_headerSize = 6;

protected:
    explicit XOstrevinCPUPayload (juce::uint32 fixedBodySize) : bodySize (fixedBodySize) {}

    /** Binds the body's fields; bodyStart is the frame offset of payload byte 6. */
    virtual void xbindBody (juce::uint8* buffer, juce::uint32 bufferLength, juce::uint32 bodyStart);

    const juce::uint32 bodySize;
};

//==============================================================================
/**
    A frame of payload type 1: the management traffic of the older processor
    line. The subclasses differ only in the payload they carry.
*/
class XOstrevinCPUMessage : public XOstrevinMessage
{
public:
    /** Takes payloadToOwn; null gives a message whose payload operations log
        "Null payload" and do nothing. */
    explicit XOstrevinCPUMessage (XOstrevinCPUPayload* payloadToOwn);

    /** Writes command, parameter and sequence 0 into the header. */
    void XloadCommand (juce::uint16 command, juce::uint16 parameter);

    /** Reads command and parameter back; false without a payload. */
    bool XreadCommand (juce::uint16& command, juce::uint16& parameter) const;

    /** Writes the sequence field. */
    void XloadPayloadNubmer (juce::uint16 sequence);

    /** The sequence field; 0 without a payload. */
    juce::uint16 XgetPayloadSequence() const;

    XOstrevinCPUPayload* XgetCPUPayload() const noexcept  { return static_cast<XOstrevinCPUPayload*> (payload.get()); }

    //==============================================================================
    /** Raw received bytes, as XOstrevinMessage's accessors: the command (needs
        L > 19), fallback 0xFFFF; the parameter, which preset commands use for
        the preset number (L > 21), fallback 0; the sequence (L > 23),
        fallback 0. */
    static juce::uint16 XgetCPUCommand (const void* frame, juce::uint32 receivedBytes);
    static juce::uint16 XgetCPUPresetNumber (const void* frame, juce::uint32 receivedBytes);
    static juce::uint16 XgetCPUPayloadSequence (const void* frame, juce::uint32 receivedBytes);

    static constexpr juce::uint16 C_noCommand = 0xFFFF;

protected:
    juce::uint8 xgetPayloadTypeToWrite() const override   { return XOSTREVIN_PAYLOAD_CPU; }
};

//==============================================================================
/** A CPU message with the generic 6-byte payload: every request and reply
    without a body (heartbeat, resets, transfer ends, acknowledgements). Its
    frame is 26 bytes. */
class XOstrevinCPUCommandMessage : public XOstrevinCPUMessage
{
public:
    XOstrevinCPUCommandMessage() : XOstrevinCPUMessage (new XOstrevinCPUPayload()) {}
};

/** A CPU message of one payload class, with typed access to its fields. */
template <typename PayloadType>
class XOstrevinCPUPayloadMessage : public XOstrevinCPUMessage
{
public:
    XOstrevinCPUPayloadMessage() : XOstrevinCPUMessage (new PayloadType()) {}

    PayloadType& Xpayload() const noexcept  { return *static_cast<PayloadType*> (payload.get()); }
};
