#pragma once

#include "XOstrevinFields.h"

#include <atomic>
#include <memory>

class XDeviceID;

//==============================================================================
/** What follows the frame header: byte 17 of every frame. */
enum XOstrevinPayloadType : juce::uint8
{
    XOSTREVIN_PAYLOAD_DSP              = 0,    ///< one DSP parameter read or written
    XOSTREVIN_PAYLOAD_CPU              = 1,    ///< a management command (XOstrevinCPUMessage)
    XOSTREVIN_PAYLOAD_DSP_MULTI_WRITE  = 2,    ///< up to 70 DSP parameter values
    XOSTREVIN_PAYLOAD_PC_DATA_LOAD     = 3,    ///< computer-panel data, always an extended frame
    XOSTREVIN_PAYLOAD_UNRECOGNISED     = 99    ///< what XgetPayloadType answers for a frame too short to tell
};

/** The marker a sender writes at byte 4; receivers do not interpret it. */
enum XOstrevinTransportMarker : juce::uint8
{
    XOSTREVIN_MARKER_TCP = 1,
    XOSTREVIN_MARKER_UDP = 2
};

//==============================================================================
/**
    The typed view of the bytes behind an Ostrevin frame header. A payload owns
    no memory: it binds fields into the buffer of the message that owns it.
    The subclasses (Parts of the CPU and DSP message families) add the fields.
*/
class XOstrevinPayload
{
public:
    virtual ~XOstrevinPayload() = default;

    /** Binds the payload's fields from position on, and advances position past
        the payload's fixed part. Fields that do not fit bufferLength stay
        unbound. */
    virtual void XinitializeMessage (juce::uint8* buffer, juce::uint32 bufferLength, juce::uint32& position);

    /** The bytes the payload occupies now. */
    virtual juce::uint32 XcalculateMessageLength() const            { return 0; }

    /** The most bytes it can occupy. */
    virtual juce::uint32 XcalculateMaxMessageLength() const         { return 0; }

    /** The bytes it occupies in an extended frame; 0 for payloads that never
        travel in one. */
    virtual juce::uint32 XcalculateExtendedMessageLength() const    { return 0; }
};

//==============================================================================
/**
    One frame of the Ostrevin protocol, the binary protocol of the older
    processor line, bound to a contiguous buffer that it owns or borrows:

    @code
    offset 0      0x04 start byte
           1      L, 16-bit: bytes from offset 1 up to and including offset L
                  (0xFFFF: extended frame, L32 is the 32-bit value at 21)
           3      checksum: sum modulo 256 of offsets 1 to L, offset 3 excluded
           4      transport marker (1 TCP, 2 UDP)
           5      source device ID (six MAC bytes)
           11     destination device ID (six MAC bytes)
           17     payload type (XOstrevinPayloadType)
           18     result code (0 in requests; 20 in a reply means busy)
           19     payload, L - 18 bytes
           L + 1  0x05 end byte
    @endcode

    Every multi-byte number is big-endian. A message writes and reads its
    fields in place through XOstrevinNumberField and XOstrevinByteField views.

    Building: construct (the subclass makes its payload), XinitializeMessage
    with no buffer (one of XcalculateMaxMessageLength bytes is allocated), fill
    the payload, XstampAddresses, then XupdateMessageLengthAndCRC last.
    Reading: bind the received bytes with XinitializeMessage (buffer, size),
    which sets the buffer's payload type and result code, so a receiver reads
    the result code from the raw bytes first.

    A message is used by one thread at a time. Failures are logged at ERROR
    and leave the frame as it was; nothing throws.
*/
class XOstrevinMessage
{
public:
    virtual ~XOstrevinMessage();

    //==============================================================================
    /** Binds the message to buffer (borrowed, bufferLength bytes), or without
        a buffer to one of its own of XcalculateMaxMessageLength bytes, zeroed.
        A previously owned buffer is freed first. Writes result code 0 and the
        class's payload type. False, logged, when the message cannot allocate
        for itself (extended-only messages) or the buffer is shorter than the
        20 bytes of the smallest frame; the message is then unbound. */
    bool XinitializeMessage (void* buffer = nullptr, juce::uint32 bufferLength = 0);

    /** Binds the message to a zeroed buffer of its own of exactly bufferSize
        bytes, for a reply of a known size. False as XinitializeMessage. */
    bool XinitializeMessageWithSize (juce::uint32 bufferSize);

    //==============================================================================
    /** L: 18 + the payload's current length. */
    virtual juce::uint32 XcalculateMessageLength() const;

    /** The buffer any frame of this message needs: 20 + the payload's maximum.
        0xFFFF for a message that travels only as an extended frame. */
    virtual juce::uint32 XcalculateMaxMessageLength() const;

    /** L32 of an extended frame: 18 + the payload's extended length. */
    virtual juce::uint32 XcalculateExtendedMessageLength() const;

    //==============================================================================
    /** Writes the start byte, L, the end byte and then the checksum. False,
        logged, without a buffer or when the frame would not fit it. */
    bool XupdateMessageLengthAndCRC();

    /** The same for an extended frame: 0xFFFF at offset 1, L32 at offset 21. */
    bool XupdateExtendedMessageLengthAndCRC();

    /** Checks the checksum of a bound, received normal frame; a mismatch is
        logged with both values, the received one first. */
    bool XvalidateMessageCRC() const;

    /** Fills the addressing: the source ID from C_systemDevice (zeros while it
        is null), the destination ID from destinationMAC (six bytes), and the
        transport marker. Call before finishing the frame. */
    void XstampAddresses (const juce::uint8* destinationMAC, XOstrevinTransportMarker marker);

    //==============================================================================
    juce::uint8* XgetBuffer() const noexcept              { return buffer; }
    juce::uint32 XgetBufferLength() const noexcept        { return bufferLength; }
    XOstrevinPayload* XgetPayload() const noexcept        { return payload.get(); }

    /** The length field as it stands (L; 0xFFFF in an extended frame). */
    juce::uint16 XgetLengthField() const noexcept         { return lengthField.Xget(); }
    juce::uint32 XgetExtendedLengthField() const noexcept { return extendedLengthField.Xget(); }

    juce::uint8 XgetResultCode() const noexcept           { return resultCode.Xget(); }
    void XsetResultCode (juce::uint8 code) noexcept       { resultCode.Xset (code); }

    /** The source device ID as a 48-bit number, most significant byte first. */
    juce::uint64 XgetSourceID() const noexcept;

    //==============================================================================
    /** Accessors on raw received bytes. Each reads the frame's length L (the
        32-bit value for an extended frame) and answers only when at least
        L + 2 bytes were received and L covers the field; otherwise it logs and
        answers its fallback. */

    /** Offsets 5 to 10 as a 48-bit number (needs L > 10); fallback 0. */
    static juce::uint64 XgetDeviceID (const void* frame, juce::uint32 receivedBytes);

    /** Byte 17 (needs L > 16); fallback XOSTREVIN_PAYLOAD_UNRECOGNISED. */
    static juce::uint8 XgetPayloadType (const void* frame, juce::uint32 receivedBytes);

    /** Byte 18 (needs L > 17); fallback 0. */
    static juce::uint8 XgetResultCode (const void* frame, juce::uint32 receivedBytes);

    /** L, or L32 of an extended frame, when the received bytes hold the whole
        frame (start byte, length and end byte checked); 0 otherwise, without
        logging. */
    static juce::uint32 XgetCompleteFrameLength (const void* frame, juce::uint32 receivedBytes) noexcept;

    /** The checksum over offsets 1 to lastOffset, offset 3 not counted. The
        frame must hold at least max (4, lastOffset + 1) bytes. */
    static juce::uint8 XcalculateChecksum (const juce::uint8* frame, juce::uint32 lastOffset) noexcept;

    //==============================================================================
    /** The application's identity on the network: its MAC is every sent
        frame's source ID. Set by the start-up, read by every sender. Not owned. */
    static std::atomic<const XDeviceID*> C_systemDevice;

    /** Offsets and sizes of the frame. */
    static constexpr juce::uint32 C_headerSize = 19;        ///< the payload starts here
    static constexpr juce::uint32 C_frameOverhead = 20;     ///< header, end byte; the frame is payload + 20 bytes
    static constexpr juce::uint32 C_extendedMarker = 0xFFFF;
    static constexpr juce::uint8 C_startByte = 0x04;
    static constexpr juce::uint8 C_endByte = 0x05;

protected:
    /** Takes payloadToOwn (may be null: the message is then the bare header). */
    explicit XOstrevinMessage (XOstrevinPayload* payloadToOwn);

    /** The byte the class writes at offset 17 when it is bound. */
    virtual juce::uint8 xgetPayloadTypeToWrite() const = 0;

    /** Binds payloads that follow the first one (the ten-at-a-time preset
        messages); position is behind the first payload. */
    virtual void xbindFurtherPayloads (juce::uint8* frame, juce::uint32 length, juce::uint32& position);

    /** For the log line of a received frame that is too short: "L" and what
        arrived. */
    static bool xcovers (const char* accessor, const void* frame, juce::uint32 receivedBytes, juce::uint32 lastOffset);

    std::unique_ptr<XOstrevinPayload> payload;

private:
    void xunbind() noexcept;
    bool xbind();

    juce::HeapBlock<juce::uint8> ownedBuffer;
    bool ownsBuffer = false;
    juce::uint8* buffer = nullptr;
    juce::uint32 bufferLength = 0;

    XOstrevinNumberField<juce::uint16> lengthField;
    XOstrevinNumberField<juce::uint32> extendedLengthField;
    XOstrevinNumberField<juce::uint8> checksum, transportMarker, payloadType, resultCode;
    XOstrevinByteField sourceID, destinationID;

    JUCE_DECLARE_NON_COPYABLE (XOstrevinMessage)
};
