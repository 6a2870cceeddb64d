#pragma once

#include "XOstrevinCPUMessage.h"

//==============================================================================
/**
    One chunk of a transfer: the CPU header, then the chunk's bytes up to the
    frame's end. There is no size field on the wire: a received chunk is
    L - 24 bytes long. The payload knows the largest chunk its kind carries,
    the current chunk's size and the size of the whole transfer.
*/
class XOstrevinCPUDataLoadPayload : public XOstrevinCPUPayload
{
public:
    explicit XOstrevinCPUDataLoadPayload (juce::uint16 maximumChunkSize) : maxChunkSize (maximumChunkSize) {}

    juce::uint32 XcalculateMessageLength() const override       { return (juce::uint16) (currentChunkSize + C_headerSize); }
    juce::uint32 XcalculateMaxMessageLength() const override    { return (juce::uint16) (maxChunkSize + C_headerSize); }

    /** The chunk's bytes: at most the maximum chunk, and no further than the
        buffer reaches. */
    XOstrevinByteField data;

    const juce::uint16 maxChunkSize;
    juce::uint16 currentChunkSize = 0;
    juce::uint32 fullSize = 0;

protected:
    void xbindBody (juce::uint8* buffer, juce::uint32 bufferLength, juce::uint32 bodyStart) override;
};

//==============================================================================
/**
    A data message of a transfer: it writes a chunk for sending, or reads one
    from a received frame. Operations on a message without a data-load payload
    log "Null payload" and do nothing.
*/
class XOstrevinCPUDataLoadMessage : public XOstrevinCPUMessage
{
public:
    explicit XOstrevinCPUDataLoadMessage (XOstrevinCPUDataLoadPayload* payloadToOwn);

    XOstrevinCPUDataLoadPayload* XgetDataLoadPayload() const noexcept;

    /** Stores the size of the whole transfer. */
    void XsetupFullMessageSize (juce::uint32 total);

    /** Stores the current chunk's size; false, logged, when it exceeds the
        maximum chunk or the bound data area. */
    bool XsetupCurrentDataSize (juce::uint16 size);

    /** Writes the sequence, sets the current size and copies size bytes from
        source into the data area; false, logged, when they do not fit. */
    bool XreadDataSegment (const void* source, juce::uint16 sequence, juce::uint16 size);

    /** On a received chunk: its size (L - 24) and its first byte, which is
        recorded as the current size. False, logged, when the frame is not
        complete in the buffer or the chunk exceeds the maximum chunk. */
    bool XgetDataSegmentSizeAndBufferFromMessage (juce::uint16& size, const juce::uint8*& data);
};

//==============================================================================
/** The kinds of chunk, each with its largest chunk. */
template <juce::uint16 MaximumChunk>
class XOstrevinCPUDataLoadPayloadOf : public XOstrevinCPUDataLoadPayload
{
public:
    XOstrevinCPUDataLoadPayloadOf() : XOstrevinCPUDataLoadPayload (MaximumChunk) {}
    static constexpr juce::uint16 C_maxChunkSize = MaximumChunk;
};

class XOstrevinCPUNetlistLoadPayload        : public XOstrevinCPUDataLoadPayloadOf<1024> {};
class XOstrevinCPUPanelMiniLoadPayload      : public XOstrevinCPUDataLoadPayloadOf<1024> {};
class XOstrevinCPUSchematicLoadPayload      : public XOstrevinCPUDataLoadPayloadOf<512> {};
class XOstrevinCPUPresetLoadPayload         : public XOstrevinCPUDataLoadPayloadOf<512> {};
class XOstrevinCPU3rdPartyConfigLoadPayload : public XOstrevinCPUDataLoadPayloadOf<512> {};
class XOstrevinCPUFirmwareLoadPayload       : public XOstrevinCPUDataLoadPayloadOf<512> {};
class XOstrevinCPUZipFirmwareLoadPayload    : public XOstrevinCPUDataLoadPayloadOf<4096> {};
class XOstrevinCPUFileLoadPayload           : public XOstrevinCPUDataLoadPayloadOf<4096> {};

/** The data message of one chunk kind. */
template <typename PayloadType>
class XOstrevinCPUDataLoadMessageOf : public XOstrevinCPUDataLoadMessage
{
public:
    XOstrevinCPUDataLoadMessageOf() : XOstrevinCPUDataLoadMessage (new PayloadType()) {}
};

using XOstrevinCPUNetlistLoadMessage        = XOstrevinCPUDataLoadMessageOf<XOstrevinCPUNetlistLoadPayload>;
using XOstrevinCPUPanelMiniLoadMessage      = XOstrevinCPUDataLoadMessageOf<XOstrevinCPUPanelMiniLoadPayload>;
using XOstrevinCPUSchematicLoadMessage      = XOstrevinCPUDataLoadMessageOf<XOstrevinCPUSchematicLoadPayload>;
using XOstrevinCPUPresetLoadMessage         = XOstrevinCPUDataLoadMessageOf<XOstrevinCPUPresetLoadPayload>;
using XOstrevinCPU3rdPartyConfigLoadMessage = XOstrevinCPUDataLoadMessageOf<XOstrevinCPU3rdPartyConfigLoadPayload>;
using XOstrevinCPUFirmwareLoadMessage       = XOstrevinCPUDataLoadMessageOf<XOstrevinCPUFirmwareLoadPayload>;
using XOstrevinCPUZipFirmwareLoadMessage    = XOstrevinCPUDataLoadMessageOf<XOstrevinCPUZipFirmwareLoadPayload>;
using XOstrevinCPUFileLoadMessage           = XOstrevinCPUDataLoadMessageOf<XOstrevinCPUFileLoadPayload>;

//==============================================================================
/**
    Computer-panel data (payload 6: file name text (32); 38: data size (4);
    42: data), too large for a 16-bit length: it always travels as an
    extended frame, L32 = data size + 60.
*/
class XOstrevinCPUPCDataLoadPayload : public XOstrevinCPUPayload
{
public:
    XOstrevinCPUPCDataLoadPayload() : XOstrevinCPUPayload (36) {}

    /** 42 + the data size read back from the frame. */
    juce::uint32 XcalculateExtendedMessageLength() const override;

    XOstrevinByteField fileName;
    XOstrevinNumberField<juce::uint32> dataSize;

    /** From payload offset 42 to the buffer's end. */
    juce::uint8* dataStart = nullptr;
    juce::uint32 dataCapacity = 0;

protected:
    void xbindBody (juce::uint8* buffer, juce::uint32 bufferLength, juce::uint32 bodyStart) override;
};

/** The extended-frame message of computer-panel data. It cannot size a buffer
    for itself: the sender gives it one of at least data size + 62 bytes. */
class XOstrevinCPUPCDataLoadMessage : public XOstrevinCPUMessage
{
public:
    XOstrevinCPUPCDataLoadMessage();

    /** 0xFFFF: the message travels only as an extended frame. */
    juce::uint32 XcalculateMessageLength() const override      { return C_extendedMarker; }
    juce::uint32 XcalculateMaxMessageLength() const override   { return C_extendedMarker; }

    /** Writes the name, the size and the data; false, logged, when the data
        does not fit the bound buffer (nothing is cut). */
    bool XloadData (const juce::String& name, const void* data, juce::uint32 size);

    /** On a received frame: the data size and the data's first byte. False,
        logged, unless the frame is complete in the buffer and its L32 is the
        data size + 60. */
    bool XgetDataSizeAndBufferFromMessage (juce::uint32& size, const juce::uint8*& data) const;

    XOstrevinCPUPCDataLoadPayload* XgetPCPayload() const noexcept  { return static_cast<XOstrevinCPUPCDataLoadPayload*> (payload.get()); }

    /** L32 - data size. */
    static constexpr juce::uint32 C_lengthOverhead = 60;

protected:
    juce::uint8 xgetPayloadTypeToWrite() const override   { return XOSTREVIN_PAYLOAD_PC_DATA_LOAD; }
};
