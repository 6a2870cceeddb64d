#pragma once

#include "XOstrevinMessage.h"

class XDSPKavrelParameterID;

//==============================================================================
/**
    The 14-byte address of one DSP parameter (from the payload start, frame
    offset 19): module definition name (8, zero-padded), module type (1),
    module ID (2, big-endian, low 15 bits; bit 15 set in a write, clear in a
    read), channel, aux and parameter number (1 each).
*/
class XOstrevinDSPReadPayload : public XOstrevinPayload
{
public:
    XOstrevinDSPReadPayload() : XOstrevinDSPReadPayload (false) {}

    void XinitializeMessage (juce::uint8* buffer, juce::uint32 bufferLength, juce::uint32& position) override;
    juce::uint32 XcalculateMessageLength() const override       { return C_addressSize; }
    juce::uint32 XcalculateMaxMessageLength() const override    { return C_addressSize; }

    /** Copies the parameter's address into the frame, with bit 15 of the
        module ID set to this payload's write flag. A null id does nothing. */
    void XloadDSPParameter (XDSPKavrelParameterID* id);

    const bool writeFlag;
    XOstrevinByteField moduleName;
    XOstrevinNumberField<juce::uint8> moduleType;
    XOstrevinNumberField<juce::uint16> moduleID;
    XOstrevinNumberField<juce::uint8> channel, aux, parameter;

    static constexpr juce::uint32 C_addressSize = 14;
    static constexpr juce::uint16 C_writeBit = 0x8000;

    /** The address at address (14 bytes) into id, in the order name, type,
        module ID (bit 15 cleared), channel, aux, parameter. */
    static void XreadAddress (const juce::uint8* address, XDSPKavrelParameterID& id);

    /** id's address into the 14 bytes at address. */
    static void XwriteAddress (juce::uint8* address, XDSPKavrelParameterID& id, bool write);

protected:
    explicit XOstrevinDSPReadPayload (bool isWrite) : writeFlag (isWrite) {}
};

/** The address and a signed 32-bit big-endian value: 18 bytes. */
class XOstrevinDSPWritePayload : public XOstrevinDSPReadPayload
{
public:
    XOstrevinDSPWritePayload() : XOstrevinDSPReadPayload (true) {}

    void XinitializeMessage (juce::uint8* buffer, juce::uint32 bufferLength, juce::uint32& position) override;
    juce::uint32 XcalculateMessageLength() const override       { return C_entrySize; }
    juce::uint32 XcalculateMaxMessageLength() const override    { return C_entrySize; }

    XOstrevinNumberField<juce::int32> value;

    static constexpr juce::uint32 C_entrySize = 18;
};

/** A count (2, big-endian) and that many write entries of 18 bytes, at most
    70: a multi-write frame has L = 20 + 18 x count. */
class XOstrevinDSPMultiWritePayload : public XOstrevinPayload
{
public:
    void XinitializeMessage (juce::uint8* buffer, juce::uint32 bufferLength, juce::uint32& position) override;

    /** count x 18 + 2, with the count read from the frame. */
    juce::uint32 XcalculateMessageLength() const override;
    juce::uint32 XcalculateMaxMessageLength() const override    { return 2 + C_maxEntries * XOstrevinDSPWritePayload::C_entrySize; }

    /** The bytes of entry index, or null when it lies beyond 69 or the buffer. */
    juce::uint8* XgetEntry (juce::uint16 index) const noexcept;

    XOstrevinNumberField<juce::uint16> count;

    static constexpr juce::uint16 C_maxEntries = 70;

private:
    juce::uint8* buffer = nullptr;
    juce::uint32 bufferLength = 0;
    juce::uint32 firstEntry = 0;
};

//==============================================================================
/** A frame of payload type 0: one parameter read or written. */
class XOstrevinDSPMessage : public XOstrevinMessage
{
protected:
    explicit XOstrevinDSPMessage (XOstrevinPayload* payloadToOwn) : XOstrevinMessage (payloadToOwn) {}
    juce::uint8 xgetPayloadTypeToWrite() const override   { return XOSTREVIN_PAYLOAD_DSP; }
};

/** A read request: the address alone, L = 32. */
class XOstrevinDSPReadMessage : public XOstrevinDSPMessage
{
public:
    XOstrevinDSPReadMessage() : XOstrevinDSPMessage (new XOstrevinDSPReadPayload()) {}
    XOstrevinDSPReadPayload& Xpayload() const noexcept  { return *static_cast<XOstrevinDSPReadPayload*> (payload.get()); }
};

/** A write, and the answer to a read: address and value, L = 36. */
class XOstrevinDSPWriteMessage : public XOstrevinDSPMessage
{
public:
    XOstrevinDSPWriteMessage() : XOstrevinDSPMessage (new XOstrevinDSPWritePayload()) {}
    XOstrevinDSPWritePayload& Xpayload() const noexcept  { return *static_cast<XOstrevinDSPWritePayload*> (payload.get()); }

    /** Sets id's address fields from the frame and stores the value; with a
        null id or value, or a buffer without the whole payload, nothing. */
    void XreadDSPParameter (XDSPKavrelParameterID* id, juce::int32* value) const;

    /** L of a write frame. */
    static constexpr juce::uint32 C_frameLength = 18 + XOstrevinDSPWritePayload::C_entrySize;
};

/** Up to 70 parameter values that a device reports on its own (payload type
    2). The application only reads these; the writer serves the simulated
    devices and the tests. */
class XOstrevinDSPMultiWriteMessage : public XOstrevinDSPMessage
{
public:
    XOstrevinDSPMultiWriteMessage() : XOstrevinDSPMessage (new XOstrevinDSPMultiWritePayload()) {}
    XOstrevinDSPMultiWritePayload& Xpayload() const noexcept  { return *static_cast<XOstrevinDSPMultiWritePayload*> (payload.get()); }

    /** Entry index (0 to 69) into id and value; an index beyond 69 or the
        buffer, or a null id or value, leaves both untouched. The index is not
        checked against the count: callers validate the frame and then read
        entries 0 to count - 1. */
    void XreadDSPParameter (juce::uint16 index, XDSPKavrelParameterID* id, juce::int32* value) const;

    /** Writes entry index (0 to 69) with the write flag set; false when it
        lies beyond the buffer. The caller sets the count. */
    bool XloadDSPParameter (juce::uint16 index, XDSPKavrelParameterID& id, juce::int32 value);

    /** The frame's L for count entries. */
    static constexpr juce::uint32 XgetFrameLength (juce::uint32 entries) noexcept   { return 20 + 18 * entries; }

protected:
    juce::uint8 xgetPayloadTypeToWrite() const override   { return XOSTREVIN_PAYLOAD_DSP_MULTI_WRITE; }
};
