#include "XPelmorMessage.h"

#include <network/core/XNetworkTextHash.h>

#include <base/core/XLogger.h>
#include <base/utilities/XUTF8Text.h>
#include <base/utilities/XUtility.h>

#include <cstring>
#include <limits>
#include <mutex>

//==============================================================================
const char* const XPelmorMessage::C_protocolCommand[PELMOR_COMMAND_COUNT] =
{
    "*", "Ok", "Error", "KeepAlive", "DevInfo", "HeartBeat", "ProjectGroup", "Get", "GetStr", "Set", "SetStr",
    "Subscribe", "Unsubscribe", "Update", "UpdateStr", "Upload", "Download", "GetFileInfo", "UploadFile",
    "DownloadFile", "DeleteFile", "Lock", "Unlock", "Run", "Reset", "SetEthernet"
};

const KavrelPelmorMessageKind XPelmorMessage::C_protocolCommandMsgType[PELMOR_COMMAND_COUNT] =
{
    PELMOR_KIND_NUMERIC,   // *
    PELMOR_KIND_NUMERIC,   // Ok
    PELMOR_KIND_NUMERIC,   // Error
    PELMOR_KIND_NUMERIC,   // KeepAlive
    PELMOR_KIND_STRING,    // DevInfo
    PELMOR_KIND_STRING,    // HeartBeat
    PELMOR_KIND_BINARY,    // ProjectGroup
    PELMOR_KIND_NUMERIC,   // Get
    PELMOR_KIND_STRING,    // GetStr
    PELMOR_KIND_NUMERIC,   // Set
    PELMOR_KIND_STRING,    // SetStr
    PELMOR_KIND_NUMERIC,   // Subscribe
    PELMOR_KIND_NUMERIC,   // Unsubscribe
    PELMOR_KIND_NUMERIC,   // Update
    PELMOR_KIND_STRING,    // UpdateStr
    PELMOR_KIND_BINARY,    // Upload
    PELMOR_KIND_BINARY,    // Download
    PELMOR_KIND_STRING,    // GetFileInfo
    PELMOR_KIND_BINARY,    // UploadFile
    PELMOR_KIND_BINARY,    // DownloadFile
    PELMOR_KIND_STRING,    // DeleteFile
    PELMOR_KIND_NUMERIC,   // Lock
    PELMOR_KIND_NUMERIC,   // Unlock
    PELMOR_KIND_STRING,    // Run
    PELMOR_KIND_STRING,    // Reset
    PELMOR_KIND_STRING     // SetEthernet
};

juce::uint8 XPelmorMessage::C_protocolCommandSize[PELMOR_COMMAND_COUNT] = {};
juce::uint8 XPelmorMessage::C_protocolCommandMaxSize = 0;
std::atomic<bool> XPelmorMessage::C_protocolInitialized { false };

juce::String XPelmorMessage::C_systemTargetString[PELMOR_TARGET_COUNT];
juce::uint8 XPelmorMessage::C_systemTargetSize[PELMOR_TARGET_COUNT] = {};
juce::HashMap<juce::int64, int> XPelmorMessage::C_systemTargetHashMap (101);

const juce::String XPelmorMessage::C_systemBroadcastMacString ("00-00-00-00-00-00");

namespace
{
    std::once_flag tablesBuilt;

    constexpr unsigned char blank = ' ', colon = ':', pelmorMessageSemicolon = ';', pelmorMessageZero = 0;

    juce::uint32 roundUpToStep (juce::uint64 size) noexcept
    {
        const auto step = (juce::uint64) XPelmorMessage::C_bufferStep;
        const auto rounded = ((size + step - 1) / step) * step;
        return (juce::uint32) juce::jmin (rounded, (juce::uint64) std::numeric_limits<juce::uint32>::max() / step * step);
    }

    bool containsAny (const unsigned char* data, juce::uint32 length, std::initializer_list<unsigned char> bytes) noexcept
    {
        for (juce::uint32 i = 0; i < length; ++i)
            for (auto b : bytes)
                if (data[i] == b)
                    return true;

        return false;
    }

    /** The digits of a message ID as the device writes them; saturates rather
        than overflowing. */
    juce::int32 parseMessageID (const unsigned char* digits, juce::uint32 length) noexcept
    {
        juce::uint32 i = 0;
        const bool negative = length > 0 && digits[0] == '-';

        if (negative)
            ++i;

        juce::int64 value = 0;

        for (; i < length && digits[i] >= '0' && digits[i] <= '9'; ++i)
            value = juce::jmin ((juce::int64) std::numeric_limits<juce::int32>::max() + 1, value * 10 + (digits[i] - '0'));

        value = negative ? -value : juce::jmin (value, (juce::int64) std::numeric_limits<juce::int32>::max());
        return (juce::int32) value;
    }
}

//==============================================================================
XPelmorMessage::~XPelmorMessage() = default;

void XPelmorMessage::XbuildProtocolTables()
{
    if (C_protocolInitialized.load (std::memory_order_acquire))
        return;

    std::call_once (tablesBuilt, []
    {
        C_protocolCommandMaxSize = 0;

        for (int i = 0; i < PELMOR_COMMAND_COUNT; ++i)
        {
            C_protocolCommandSize[i] = (juce::uint8) std::strlen (C_protocolCommand[i]);
            C_protocolCommandMaxSize = juce::jmax (C_protocolCommandMaxSize, C_protocolCommandSize[i]);
        }

        C_systemTargetHashMap.clear();

        for (int i = 0; i < PELMOR_TARGET_COUNT; ++i)
        {
            C_systemTargetString[i] = juce::String (C_systemTarget[i]);
            C_systemTargetSize[i] = (juce::uint8) std::strlen (C_systemTarget[i]);
            C_systemTargetHashMap.set ((juce::int64) XNetworkTextHash::Xhash64 (C_systemTargetString[i]), i);
        }

        C_protocolInitialized.store (true, std::memory_order_release);
    });
}

//==============================================================================
bool XPelmorMessage::XinitializeMessage (KavrelPelmorCommandID command, juce::uint32 expectedSize)
{
    XbuildProtocolTables();

    if (! XvalidateMessageCommandType (command))
        return false;

    const auto capacity = roundUpToStep (juce::jmax ((juce::uint64) expectedSize, (juce::uint64) C_bufferStep,
                                                     (juce::uint64) C_protocolCommandSize[command] + 3));

    // A buffer of the very size wanted is as good as a fresh one; keeping it
    // spares the allocation every rebuild of a reused message would cost.
    if (outputBuffer == nullptr || outputCapacity != capacity)
    {
        outputBuffer.reset (new unsigned char[capacity]);
        outputCapacity = capacity;
    }

    commandID = command;
    messageID = 0;
    segmentCount = 0;
    resetCountdown = -1;
    xstartFrame();
    return true;
}

void XPelmorMessage::xstartFrame()
{
    const auto wordLength = C_protocolCommandSize[commandID];
    auto* out = outputBuffer.get();

    out[0] = C_frameStart;
    std::memcpy (out + 1, C_protocolCommand[commandID], wordLength);
    out[wordLength + 1] = blank;
    out[wordLength + 2] = C_frameEnd;
    outputLength = (juce::uint32) wordLength + 3;
}

void XPelmorMessage::XresetMessage (KavrelPelmorCommandID command)
{
    if (command != commandID)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorMessage::XresetMessage: reset a message to a different command is invalid");
        return;
    }

    if (resetCountdown != 0 && outputBuffer != nullptr && outputCapacity != 0)
    {
        resetCountdown = resetCountdown == -1 ? C_resetsKeepingBuffer : resetCountdown - 1;
        segmentCount = 0;
        messageID = 0;
        xstartFrame();
        return;
    }

    XinitializeMessage (command);
}

juce::uint8 XPelmorMessage::XaddSegment (KavrelPelmorCommandID command,
                                         const unsigned char* target, juce::uint32 targetLength,
                                         const unsigned char* data, juce::uint32 dataLength)
{
    if (outputBuffer == nullptr || ! XvalidateMessageCommandType (command))
        return 0;

    // A ":", ";" or CR inside the path would end it early at the device.
    if (target == nullptr || targetLength == 0 || target[0] != '/'
        || containsAny (target, targetLength, { colon, pelmorMessageSemicolon, C_frameEnd, pelmorMessageZero }))
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorMessage::XaddSegment: invalid target");
        return 0;
    }

    if (data == nullptr)
        dataLength = 0;

    const auto previousLength = outputLength;

    // The closing CR gives way to the separator, or to nothing for the first segment.
    --outputLength;

    const bool written = (segmentCount == 0 || xappendByte (pelmorMessageSemicolon))
                      && xappend (target, targetLength)
                      && xappendByte (colon)
                      && xwriteData (data, dataLength);

    if (! written)
    {
        outputLength = previousLength;
        outputBuffer[previousLength - 1] = C_frameEnd;
        XLogger::Xlog (XLOG_ERROR, "XPelmorMessage::XaddSegment: error writing data value");
        return 0;
    }

    ++segmentCount;
    return XgetSegmentCount();
}

bool XPelmorMessage::xreserve (juce::uint32 count)
{
    const auto needed = (juce::uint64) outputLength + count;

    if (needed <= outputCapacity)
        return true;

    if (needed > std::numeric_limits<juce::uint32>::max() - C_bufferStep)
        return false;

    const auto capacity = roundUpToStep (needed);
    std::unique_ptr<unsigned char[]> grown (new unsigned char[capacity]);

    if (outputLength > 0)
        std::memcpy (grown.get(), outputBuffer.get(), outputLength);

    outputBuffer = std::move (grown);
    outputCapacity = capacity;
    return true;
}

bool XPelmorMessage::xappend (const void* bytes, juce::uint32 count)
{
    if (count == 0)
        return true;

    if (! xreserve (count))
        return false;

    std::memcpy (outputBuffer.get() + outputLength, bytes, count);
    outputLength += count;
    return true;
}

bool XPelmorMessage::xvalidateKind (KavrelPelmorCommandID command, KavrelPelmorMessageKind kind, const char* invalidText)
{
    if (command == PELMOR_COMMAND_OK)
        return true;

    if (command <= PELMOR_COMMAND_NONE || command >= PELMOR_COMMAND_COUNT)
    {
        XLogger::Xlog (XLOG_ERROR, invalidText);
        return false;
    }

    return C_protocolCommandMsgType[command] == kind;
}

//==============================================================================
KavrelPelmorCommandID XPelmorMessage::XobtainValidateCommandID (const unsigned char* frame, juce::uint32 length)
{
    if (frame == nullptr || length < 2 || frame[0] != C_frameStart || frame[length - 1] != C_frameEnd)
        return PELMOR_COMMAND_NONE;

    XbuildProtocolTables();

    // The word ends at the first blank, which may stand at most one byte past
    // the longest word and never past the CR.
    const auto scanEnd = juce::jmin (length - 1, (juce::uint32) C_protocolCommandMaxSize + 2);
    juce::uint32 blankPosition = 0;

    for (juce::uint32 i = 1; i < scanEnd; ++i)
    {
        if (frame[i] == blank)
        {
            blankPosition = i;
            break;
        }
    }

    if (blankPosition > 0)
    {
        const auto wordLength = blankPosition - 1;

        for (int command = PELMOR_COMMAND_OK; command < PELMOR_COMMAND_COUNT; ++command)
            if (C_protocolCommandSize[command] == wordLength
                && std::memcmp (frame + 1, C_protocolCommand[command], wordLength) == 0)
                return (KavrelPelmorCommandID) command;
    }

    XUtility::XdumpBuffer ("Error extracting command from message : ", frame,
                           (int) juce::jmin (length, (juce::uint32) std::numeric_limits<int>::max()));
    return PELMOR_COMMAND_NONE;
}

bool XPelmorMessage::XisOkReply (const juce::MemoryBlock& reply, int length)
{
    return length > 0 && reply.getSize() > 0
        && XobtainValidateCommandID (static_cast<const unsigned char*> (reply.getData()), (juce::uint32) length)
               == PELMOR_COMMAND_OK;
}

bool XPelmorMessage::XinterpretMessageBuffer (const unsigned char* received, juce::uint32 length)
{
    if (received == nullptr || length == 0)
        return false;

    frame = received;
    frameLength = length;
    readPosition = 0;
    messageID = 0;

    commandID = XobtainValidateCommandID (received, length);

    if (commandID == PELMOR_COMMAND_NONE)
        return false;

    readPosition = (juce::uint32) C_protocolCommandSize[commandID] + 2;

    if (readPosition >= frameLength || frame[readPosition] != '<')
        return true;

    for (auto end = readPosition + 1; end < frameLength; ++end)
    {
        if (frame[end] == '/')
            break;

        if (frame[end] == '>')
        {
            messageID = parseMessageID (frame + readPosition + 1, end - readPosition - 1);
            readPosition = end + 1;
            return true;
        }
    }

    XLogger::Xlog (XLOG_ERROR, "XPelmorMessage::XinterpretMessageBuffer: cannot find message ID termination char");
    return false;
}

bool XPelmorMessage::XinterpretNextSegment (const unsigned char*& target, juce::uint32& targetLength,
                                            const unsigned char*& data, juce::uint32& dataLength)
{
    target = nullptr;
    data = nullptr;
    targetLength = 0;
    dataLength = 0;

    if (frame == nullptr || readPosition >= frameLength || frame[readPosition] != '/')
        return false;

    auto end = readPosition + 1;

    for (; end < frameLength; ++end)
    {
        const auto byte = frame[end];

        if (byte == colon)
            break;

        if (byte == pelmorMessageSemicolon)
        {
            readPosition = end + 1;
            return false;
        }

        if (byte == C_frameEnd)
        {
            readPosition = end;
            return false;
        }
    }

    if (end >= frameLength)
    {
        readPosition = frameLength;
        return false;
    }

    target = frame + readPosition;
    targetLength = end - readPosition;
    readPosition = end + 1;

    if (! xreadData (data, dataLength))
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorMessage::XinterpretNextSegment: Found target, but cannot find data");
        return false;
    }

    if (readPosition < frameLength && frame[readPosition] == pelmorMessageSemicolon)
        ++readPosition;

    return true;
}

//==============================================================================
KavrelSystemTargetID XPelmorMessage::XdetermineTargetID (const unsigned char* target, juce::uint32 length)
{
    juce::int64 hash = 0;
    return XdetermineTargetID (target, length, hash);
}

KavrelSystemTargetID XPelmorMessage::XdetermineTargetID (const unsigned char* target, juce::uint32 length, juce::int64& hash)
{
    hash = 0;

    if (target == nullptr || length < 1 || length > C_maximumTargetLength)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorMessage::XdetermineTargetID: Invalid Target Parsing");
        return PELMOR_TARGET_NOT_FOUND;
    }

    XbuildProtocolTables();

    hash = (juce::int64) XNetworkTextHash::Xhash64 (target, length);
    return xlookUp (hash);
}

KavrelSystemTargetID XPelmorMessage::xlookUp (juce::int64 hash) noexcept
{
    // HashMap's operator[] answers 0, a real row, for a missing key.
    if (! C_systemTargetHashMap.contains (hash))
        return PELMOR_TARGET_NOT_FOUND;

    return (KavrelSystemTargetID) C_systemTargetHashMap[hash];
}

bool XPelmorMessage::XinterpretFileTargetInfo (const unsigned char* target, juce::uint32 length,
                                               juce::uint32& bracketPosition, juce::Array<unsigned int>& values)
{
    bracketPosition = length;

    if (target == nullptr || length == 0 || length == 2 || target[length - 1] != ']')
        return false;

    juce::StringArray tokens;

    for (juce::uint32 open = 0; open + 3 <= length; ++open)
    {
        if (target[open] != '[')
            continue;

        // The tokens of every "[" so far count together; past three they can
        // never come back to exactly three.
        const auto inside = XUTF8Text::XrepairedText (target + open + 1, length - open - 2);
        tokens.addTokens (inside, " \n\r\t", "\"");

        if (tokens.size() > 3)
            return false;

        if (tokens.size() == 3)
        {
            const auto start = (unsigned int) XUtility::XatoiText (tokens[0]);
            const auto end = (unsigned int) XUtility::XatoiText (tokens[1]);
            const auto total = (unsigned int) XUtility::XatoiText (tokens[2]);

            values.clearQuick();
            values.add (start, end, total);
            bracketPosition = open;
            return start < end && end <= total && end - start <= C_maximumFileChunk;
        }
    }

    return false;
}
