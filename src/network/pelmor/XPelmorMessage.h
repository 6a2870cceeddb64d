#pragma once

#include "XPelmorSystemTargetID.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <vector>

//==============================================================================
/** The command word of a Pelmor frame: the row of XPelmorMessage::C_protocolCommand. */
enum KavrelPelmorCommandID : int
{
    PELMOR_COMMAND_NONE           = 0,    ///< "*": a placeholder, never written and never recognised
    PELMOR_COMMAND_OK             = 1,
    PELMOR_COMMAND_ERROR          = 2,
    PELMOR_COMMAND_KEEP_ALIVE     = 3,
    PELMOR_COMMAND_DEV_INFO       = 4,
    PELMOR_COMMAND_HEART_BEAT     = 5,
    PELMOR_COMMAND_PROJECT_GROUP  = 6,
    PELMOR_COMMAND_GET            = 7,
    PELMOR_COMMAND_GET_STR        = 8,
    PELMOR_COMMAND_SET            = 9,
    PELMOR_COMMAND_SET_STR        = 10,
    PELMOR_COMMAND_SUBSCRIBE      = 11,
    PELMOR_COMMAND_UNSUBSCRIBE    = 12,
    PELMOR_COMMAND_UPDATE         = 13,
    PELMOR_COMMAND_UPDATE_STR     = 14,
    PELMOR_COMMAND_UPLOAD         = 15,
    PELMOR_COMMAND_DOWNLOAD       = 16,
    PELMOR_COMMAND_GET_FILE_INFO  = 17,
    PELMOR_COMMAND_UPLOAD_FILE    = 18,
    PELMOR_COMMAND_DOWNLOAD_FILE  = 19,
    PELMOR_COMMAND_DELETE_FILE    = 20,
    PELMOR_COMMAND_LOCK           = 21,
    PELMOR_COMMAND_UNLOCK         = 22,
    PELMOR_COMMAND_RUN            = 23,
    PELMOR_COMMAND_RESET          = 24,
    PELMOR_COMMAND_SET_ETHERNET   = 25,

    PELMOR_COMMAND_COUNT          = 26
};

/** How the data of a segment travels; the kind of a command is fixed by
    XPelmorMessage::C_protocolCommandMsgType. */
enum KavrelPelmorMessageKind : int
{
    PELMOR_KIND_NUMERIC = 0,   ///< text, ended by the next ";" or the final CR
    PELMOR_KIND_STRING  = 1,   ///< UTF-8 text followed by one zero byte; may hold ";"
    PELMOR_KIND_BINARY  = 2    ///< byte-stuffed bytes running to the final CR; one segment per frame
};

//==============================================================================
/**
    One frame of the Pelmor protocol, built or parsed. Every message in either
    direction is one frame:

    @code
    ESC (0x1B)  command word  blank  [ "<" id ">" ]  [ segment { ";" segment } ]  CR (0x0D)
    segment = "/" path ":" data
    @endcode

    The word comes from C_protocolCommand and fixes the kind of the data; the
    three subclasses (numeric, string, binary) each write and read one kind and
    refuse commands of another ("Ok" is accepted by all three, since a reply is
    parsed with the class of the request it answers). Outgoing frames never
    carry a message ID. For example, a numeric "Set" of "/Dev/Mute" to 1 is the
    bytes ESC "Set /Dev/Mute:1" CR, and a bare "Ok" is 1B 4F 6B 20 0D.

    Writing: XinitializeMessage, then XaddSegment per segment; the frame to send
    is XgetMessageBuffer and XgetMessageLength. A sender that repeats a command
    reuses the object with XresetMessage, which keeps the buffer.

    Reading: XinterpretMessageBuffer attaches received bytes (the caller keeps
    them alive and unchanged while it reads), then XinterpretNextSegment walks
    the segments until it returns false. Targets are identified with
    XdetermineTargetID.

    A message object is used by one thread at a time. The process-wide tables
    are built once by XbuildProtocolTables (the first XinitializeMessage or
    target lookup does it too) and are read-only afterwards.

    Failures are false or 0 results plus one log line at ERROR level; nothing
    throws.
*/
class XPelmorMessage
{
public:
    virtual ~XPelmorMessage();

    //==============================================================================
    /** Starts a frame of command: ESC, the word, a blank and CR. The buffer holds
        at least expectedSize bytes (128 at least, grown in steps of 128).
        False, with nothing changed, when this class does not carry command. */
    bool XinitializeMessage (KavrelPelmorCommandID command, juce::uint32 expectedSize = C_bufferStep);

    /** Cuts the frame back to ESC, word, blank and CR for the next request with
        the same command, keeping the buffer. Every 3602nd reset after an
        initialisation starts afresh instead, which shrinks a buffer that grew
        back to 128 bytes. Another command than the stored one is refused with a
        log line and the message stays as it was. */
    void XresetMessage (KavrelPelmorCommandID command);

    /** Appends one segment: target (its "/" included), ":" and the data in this
        class's encoding. Returns the segment count now (saturating at 255), or
        0 with the frame unchanged when the message is not initialised, this
        class does not carry command, the target is not a "/" path free of ":",
        ";", CR and zero bytes, or the data cannot travel in this kind. */
    juce::uint8 XaddSegment (KavrelPelmorCommandID command,
                             const unsigned char* target, juce::uint32 targetLength,
                             const unsigned char* data, juce::uint32 dataLength);

    /** The frame built so far (null before XinitializeMessage) and its length. */
    const unsigned char* XgetMessageBuffer() const noexcept     { return outputBuffer.get(); }
    juce::uint32 XgetMessageLength() const noexcept             { return outputLength; }

    /** The bytes the output buffer holds; 0 before XinitializeMessage. */
    juce::uint32 XgetBufferCapacity() const noexcept            { return outputCapacity; }

    //==============================================================================
    /** The command of a received frame, or PELMOR_COMMAND_NONE when the frame
        does not start with ESC and end with CR (silently) or its word is not in
        the table. */
    static KavrelPelmorCommandID XobtainValidateCommandID (const unsigned char* frame, juce::uint32 length);

    /** True when the first length bytes of reply (length above 0) are a frame
        of command OK. */
    static bool XisOkReply (const juce::MemoryBlock& reply, int length);

    /** Attaches a received frame (not copied, not owned), reads its command and
        message ID and leaves the read position at the first segment. False for
        an empty frame, an unknown command, or an ID field without its ">". */
    bool XinterpretMessageBuffer (const unsigned char* frame, juce::uint32 length);

    /** The next segment of the attached frame: target points at its "/" and its
        length counts it; data is null with length 0 when the segment has none.
        False when there is no further well-formed segment. Binary data points
        into this object and stays valid until the next read. */
    bool XinterpretNextSegment (const unsigned char*& target, juce::uint32& targetLength,
                                const unsigned char*& data, juce::uint32& dataLength);

    /** The system target whose path is the target bytes (up to length or the
        first zero byte), or PELMOR_TARGET_NOT_FOUND. A null target or a length
        outside 1..200 is logged and not found. The overload also gives the
        path's 64-bit hash (0 for a refused target), which identifies paths
        outside the table. */
    static KavrelSystemTargetID XdetermineTargetID (const unsigned char* target, juce::uint32 length);
    static KavrelSystemTargetID XdetermineTargetID (const unsigned char* target, juce::uint32 length, juce::int64& hash);

    /** Parses the range suffix of a file target, "[start end total]" at the end
        of the path: values becomes start, end and total and bracketPosition the
        offset of that "[". True when start < end <= total and the range spans
        at most C_maximumFileChunk bytes. bracketPosition is length when no
        suffix was found. */
    static bool XinterpretFileTargetInfo (const unsigned char* target, juce::uint32 length,
                                          juce::uint32& bracketPosition, juce::Array<unsigned int>& values);

    //==============================================================================
    KavrelPelmorCommandID XgetCommandID() const noexcept   { return commandID; }
    juce::int32 XgetMessageID() const noexcept             { return messageID; }
    juce::uint8 XgetSegmentCount() const noexcept          { return (juce::uint8) juce::jmin (segmentCount, 255); }

    /** Where the segment walk stands in the attached frame. */
    juce::uint32 XgetReadPosition() const noexcept         { return readPosition; }

    //==============================================================================
    /** True when this class carries command: "Ok" always, the placeholder never
        (logged), any other command when its kind is this class's kind. */
    virtual bool XvalidateMessageCommandType (KavrelPelmorCommandID command) = 0;

    //==============================================================================
    /** Builds the process-wide tables below; later calls do nothing. Any thread. */
    static void XbuildProtocolTables();

    static constexpr unsigned char C_frameStart = 0x1B;               ///< ESC
    static constexpr unsigned char C_frameEnd = 0x0D;                 ///< CR
    static constexpr juce::uint32 C_bufferStep = 128;                 ///< initial size and growth step of the output buffer
    static constexpr juce::int32 C_resetsKeepingBuffer = 3600;
    static constexpr juce::uint32 C_maximumTargetLength = 200;
    static constexpr unsigned int C_maximumFileChunk = 0x100000;      ///< 1 MiB

    static const char* const C_protocolCommand[PELMOR_COMMAND_COUNT];
    static const KavrelPelmorMessageKind C_protocolCommandMsgType[PELMOR_COMMAND_COUNT];
    static juce::uint8 C_protocolCommandSize[PELMOR_COMMAND_COUNT];
    static juce::uint8 C_protocolCommandMaxSize;                      ///< 12
    static std::atomic<bool> C_protocolInitialized;

    static const char* const C_systemTarget[PELMOR_TARGET_COUNT];
    static juce::String C_systemTargetString[PELMOR_TARGET_COUNT];
    static juce::uint8 C_systemTargetSize[PELMOR_TARGET_COUNT];
    static juce::HashMap<juce::int64, int> C_systemTargetHashMap;     ///< target hash to KavrelSystemTargetID

    /** The destination MAC of a broadcast to every device, in "/Int/DestMac". */
    static const juce::String C_systemBroadcastMacString;

    /** Internal targets start with "/Int/": the first 5 × this many bytes. */
    static constexpr int C_internalTargetPrefixLength = 1;

protected:
    XPelmorMessage() = default;

    /** Appends the data of one segment in this class's encoding, then its
        terminator and the closing CR. False when the data cannot travel in
        this kind; the caller then restores the frame. */
    virtual bool xwriteData (const unsigned char* data, juce::uint32 length) = 0;
    virtual bool xwriteData (const juce::String& data) = 0;

    /** Reads the data of one segment from the read position and moves the read
        position past it. False when the frame cannot hold it. */
    virtual bool xreadData (const unsigned char*& data, juce::uint32& length) = 0;

    /** Appends bytes to the frame, growing the buffer in steps of 128. */
    bool xappend (const void* bytes, juce::uint32 count);

    /** Appends one byte: a separator or a segment's closing CR. Stored here
        directly, so that every frame's single bytes cost a store whatever the
        compiler chose to inline, not a one-byte copy through xappend. */
    bool xappendByte (unsigned char byte)
    {
        if (outputLength >= outputCapacity && ! xreserve (1))
            return false;

        outputBuffer[outputLength++] = byte;
        return true;
    }

    /** Makes room for count more bytes. */
    bool xreserve (juce::uint32 count);

    /** For subclasses that write into the buffer directly: the byte after the
        frame, valid after xreserve, and the frame's new length. */
    unsigned char* xgetWritePosition() noexcept        { return outputBuffer.get() + outputLength; }
    void xsetMessageLength (juce::uint32 length) noexcept  { outputLength = length; }

    /** The shared check of XvalidateMessageCommandType: "Ok" passes, the
        placeholder is logged with invalidText, any other command passes when
        its kind is kind. */
    static bool xvalidateKind (KavrelPelmorCommandID command, KavrelPelmorMessageKind kind, const char* invalidText);

    // The attached received frame.
    const unsigned char* frame = nullptr;
    juce::uint32 readPosition = 0;
    juce::uint32 frameLength = 0;

private:
    void xstartFrame();
    static KavrelSystemTargetID xlookUp (juce::int64 hash) noexcept;

    std::unique_ptr<unsigned char[]> outputBuffer;
    juce::uint32 outputLength = 0;
    juce::uint32 outputCapacity = 0;
    int segmentCount = 0;
    KavrelPelmorCommandID commandID = PELMOR_COMMAND_NONE;
    juce::int32 messageID = 0;
    juce::int32 resetCountdown = -1;

    JUCE_DECLARE_NON_COPYABLE (XPelmorMessage)
};

//==============================================================================
/**
    The two text kinds: a segment's data is text that ends at either of two
    terminator bytes, which it may not hold; a zero-ended kind writes a zero
    byte after the text, and every segment closes with the final CR.
*/
class XPelmorTextMessage : public XPelmorMessage
{
public:
    bool XvalidateMessageCommandType (KavrelPelmorCommandID command) override;

protected:
    /** textKind names the commands this kind carries, invalid is logged for
        the placeholder command (a string literal); the data ends at endA or
        endB, and a zero byte follows it when zero is set. */
    XPelmorTextMessage (KavrelPelmorMessageKind textKind, const char* invalid, unsigned char endA,
                        unsigned char endB, bool zero) noexcept
        : kind (textKind), invalidText (invalid), terminatorA (endA), terminatorB (endB), zeroEnded (zero) {}

    bool xwriteData (const unsigned char* data, juce::uint32 length) override;
    bool xwriteData (const juce::String& data) override;
    bool xreadData (const unsigned char*& data, juce::uint32& length) override;

private:
    const KavrelPelmorMessageKind kind;
    const char* const invalidText;
    const unsigned char terminatorA, terminatorB;
    const bool zeroEnded;
};

//==============================================================================
/** Numeric segments: the data is text up to the next ";" or the final CR. */
class XPelmorNumericMessage : public XPelmorTextMessage
{
public:
    XPelmorNumericMessage() noexcept;

    /** Appends the system target with value as decimal text ("-" before a
        negative value). */
    bool XaddNumericSystemSegment (KavrelPelmorCommandID command, KavrelSystemTargetID target, int value);
};

//==============================================================================
/** String segments: UTF-8 text ended by a zero byte, so it may hold ";". */
class XPelmorStringMessage : public XPelmorTextMessage
{
public:
    XPelmorStringMessage() noexcept;
};

//==============================================================================
/**
    Binary segments: the bytes byte-stuffed (XPelmorByteStuffing), running to
    the final CR; one segment per frame. Writing stuffs straight into the
    frame; reading unstuffs into a block the message keeps between uses, so a
    reused message stops allocating once it is large enough.
*/
class XPelmorBinaryMessage : public XPelmorMessage
{
public:
    XPelmorBinaryMessage() = default;

    bool XvalidateMessageCommandType (KavrelPelmorCommandID command) override;

protected:
    bool xwriteData (const unsigned char* data, juce::uint32 length) override;
    bool xwriteData (const juce::String& data) override;
    bool xreadData (const unsigned char*& data, juce::uint32& length) override;

private:
    std::vector<unsigned char> rawBlock;
};
