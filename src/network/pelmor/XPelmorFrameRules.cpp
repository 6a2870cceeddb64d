#include "XPelmorFrameRules.h"

#include <base/core/XLogger.h>

#include <cstring>

namespace
{
    /** The first segment of a frame, read with the class of its command. */
    bool pelmorFrameRulesFirstSegment (XPelmorMessage& message, const unsigned char* frame, juce::uint32 length,
                       const unsigned char*& target, juce::uint32& targetLength,
                       const unsigned char*& data, juce::uint32& dataLength)
    {
        return message.XinterpretMessageBuffer (frame, length)
            && message.XinterpretNextSegment (target, targetLength, data, dataLength);
    }

    bool isSecret (KavrelSystemTargetID id) noexcept
    {
        return id == PELMOR_TARGET_DEV_PASSWORD || id == PELMOR_TARGET_CPU_BT_PIN || id == PELMOR_TARGET_CPU_BT_PIN_CODE;
    }
}

std::unique_ptr<XPelmorMessage> XPelmorFrameRules::XmakeMessageFor (KavrelPelmorCommandID command)
{
    const auto kind = command > PELMOR_COMMAND_NONE && command < PELMOR_COMMAND_COUNT
                        ? XPelmorMessage::C_protocolCommandMsgType[command] : PELMOR_KIND_NUMERIC;

    if (kind == PELMOR_KIND_STRING)
        return std::make_unique<XPelmorStringMessage>();

    if (kind == PELMOR_KIND_BINARY)
        return std::make_unique<XPelmorBinaryMessage>();

    return std::make_unique<XPelmorNumericMessage>();
}

bool XPelmorFrameRules::XisBusyReply (const unsigned char* frame, juce::uint32 length)
{
    if (XPelmorMessage::XobtainValidateCommandID (frame, length) != PELMOR_COMMAND_ERROR)
        return false;

    XPelmorNumericMessage message;
    const unsigned char* target = nullptr;
    const unsigned char* data = nullptr;
    juce::uint32 targetLength = 0, dataLength = 0;

    return pelmorFrameRulesFirstSegment (message, frame, length, target, targetLength, data, dataLength)
        && XPelmorMessage::XdetermineTargetID (target, targetLength) == PELMOR_TARGET_INT_ERROR
        && dataLength == 2 && data[0] == '1' && data[1] == '0';
}

bool XPelmorFrameRules::XanswersRequest (const unsigned char* request, juce::uint32 requestLength,
                                         const unsigned char* reply, juce::uint32 replyLength)
{
    const auto asked = XPelmorMessage::XobtainValidateCommandID (request, requestLength);
    const auto answer = XPelmorMessage::XobtainValidateCommandID (reply, replyLength);

    if (answer == PELMOR_COMMAND_ERROR)
        return true;

    if (answer == PELMOR_COMMAND_KEEP_ALIVE)
        return asked == PELMOR_COMMAND_KEEP_ALIVE;

    if (answer == PELMOR_COMMAND_DEV_INFO)
        return asked == PELMOR_COMMAND_DEV_INFO;

    if (answer != PELMOR_COMMAND_OK)
        return false;

    if (asked != PELMOR_COMMAND_GET && asked != PELMOR_COMMAND_GET_STR)
        return true;

    auto requestMessage = XmakeMessageFor (asked);
    auto replyMessage = XmakeMessageFor (asked);
    const unsigned char* requestTarget = nullptr;
    const unsigned char* replyTarget = nullptr;
    const unsigned char* data = nullptr;
    juce::uint32 requestTargetLength = 0, replyTargetLength = 0, dataLength = 0;

    if (! pelmorFrameRulesFirstSegment (*requestMessage, request, requestLength, requestTarget, requestTargetLength, data, dataLength))
        return true;   // nothing to compare with: whatever "Ok" comes is the answer

    return pelmorFrameRulesFirstSegment (*replyMessage, reply, replyLength, replyTarget, replyTargetLength, data, dataLength)
        && replyTargetLength == requestTargetLength
        && std::memcmp (replyTarget, requestTarget, requestTargetLength) == 0;
}

juce::MemoryBlock XPelmorFrameRules::XmaskSecrets (const unsigned char* frame, juce::uint32 length)
{
    juce::MemoryBlock copy (frame, length);
    const auto command = XPelmorMessage::XobtainValidateCommandID (frame, length);

    if (command == PELMOR_COMMAND_NONE || XPelmorMessage::C_protocolCommandMsgType[command] == PELMOR_KIND_BINARY)
        return copy;

    // "Ok" and "Error" carry the kind of the request they answer; a zero byte
    // shows string data.
    auto message = XmakeMessageFor (command);

    if (std::memchr (frame, 0, length) != nullptr)
        message = std::make_unique<XPelmorStringMessage>();

    if (! message->XinterpretMessageBuffer (frame, length))
        return copy;

    const unsigned char* target = nullptr;
    const unsigned char* data = nullptr;
    juce::uint32 targetLength = 0, dataLength = 0;
    auto* out = static_cast<unsigned char*> (copy.getData());

    while (message->XinterpretNextSegment (target, targetLength, data, dataLength))
        if (data != nullptr && isSecret (XPelmorMessage::XdetermineTargetID (target, targetLength)))
            std::memset (out + (data - frame), '*', dataLength);

    return copy;
}

void XPelmorFrameRules::Xcapture (const juce::String& peer, int port, XNetworkCaptureType type,
                                  const unsigned char* frame, juce::uint32 length)
{
    if (! XLogger::C_networkCapture)
        return;

    auto masked = XmaskSecrets (frame, length);
    XLogger::XnetworkCapture (peer, port, type, static_cast<unsigned char*> (masked.getData()), length);
}
