#include "XPelmorValueReader.h"
#include "XPelmorAddressing.h"
#include "XPelmorControlChannel.h"
#include "XPelmorSegments.h"

#include <network/pelmor/XPelmorFrameRules.h>

#include <base/core/XLogger.h>
#include <base/identities/XPelmorDeviceID.h>

namespace
{
    constexpr size_t PelmorServiceValuesC_replyBlockSize = 1024;

    XPelmorDeviceID* pelmorServiceValuesPelmorDevice (XDeviceID* device)  { return dynamic_cast<XPelmorDeviceID*> (device); }
}


bool XPelmorValueReader::XreadDeviceValues (XDeviceID* device, const char* operation, const juce::StringArray& targets,
                                        juce::StringArray& values, KavrelPelmorCommandID command)
{
    if (command != PELMOR_COMMAND_GET && command != PELMOR_COMMAND_GET_STR)
        command = PELMOR_COMMAND_GET;

    values.clear();

    for (int i = 0; i < targets.size(); ++i)
        values.add ({});

    auto request = XPelmorFrameRules::XmakeMessageFor (command);
    bool built = request->XinitializeMessage (command);

    for (auto& target : targets)
        built = built && XPelmorSegments::XaddText (*request, command, target, "0");

    if (! built)
        return false;

    juce::MemoryBlock reply (1024);
    const int length = channel.Xrequest (device, *request, reply, operation);

    if (length < 0)
        return false;

    XdecodeValueReply (static_cast<const unsigned char*> (reply.getData()), (juce::uint32) length, command, targets, values);
    return true;
}

void XPelmorValueReader::XdecodeValueReply (const unsigned char* reply, juce::uint32 length, KavrelPelmorCommandID command,
                                        const juce::StringArray& targets, juce::StringArray& values)
{
    values.clear();

    for (int i = 0; i < targets.size(); ++i)
        values.add ({});

    if (command != PELMOR_COMMAND_GET && command != PELMOR_COMMAND_GET_STR)
        command = PELMOR_COMMAND_GET;

    auto answer = XPelmorFrameRules::XmakeMessageFor (command);

    if (reply == nullptr || ! answer->XinterpretMessageBuffer (reply, length))
        return;

    const unsigned char* target = nullptr;
    const unsigned char* data = nullptr;
    juce::uint32 targetLength = 0, dataLength = 0;

    while (answer->XinterpretNextSegment (target, targetLength, data, dataLength))
    {
        if (targetLength == 0)
            continue;

        for (int i = 0; i < targets.size(); ++i)
            if (XPelmorAddressing::Xequals (target, targetLength, targets[i].toRawUTF8()))
                values.set (i, XPelmorAddressing::Xtext (data, dataLength));
    }
}

//==============================================================================
bool XPelmorValueReader::XsendDSPWrite (XDeviceID* device, const juce::String& target, int value)
{
    // juce::String formats the most negative int whole, with its sign.
    return channel.XsendTCPCommand (device, target, juce::String (value));
}

bool XPelmorValueReader::xreadValue (XDeviceID* device, bool text, const juce::String& target, juce::int64 targetKey,
                                 int* value, juce::String* textValue)
{
    const char* const name = text ? "XsendCTLRead" : "XsendDSPRead";
    const auto command = text ? PELMOR_COMMAND_GET_STR : PELMOR_COMMAND_GET;
    auto request = XPelmorFrameRules::XmakeMessageFor (command);
    request->XinitializeMessage (command);
    XPelmorSegments::XaddEmpty (*request, command, target);

    auto* pelmor = pelmorServiceValuesPelmorDevice (device);

    if (pelmor == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XPelmorService::") + name + ": Null device to send to! Operation aborted!");
        return false;
    }

    juce::MemoryBlock reply (PelmorServiceValuesC_replyBlockSize);
    unsigned int replyLength = 0;
    const int length = channel.Xexchange (*pelmor, *request, reply, replyLength);

    if (length <= 0 || reply.getSize() == 0
        || XPelmorMessage::XobtainValidateCommandID (static_cast<const unsigned char*> (reply.getData()), (juce::uint32) length)
               != PELMOR_COMMAND_OK)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XPelmorService->") + name + ": Error sending message");
        return false;
    }

    auto answer = XPelmorFrameRules::XmakeMessageFor (command);
    const unsigned char* replyTarget = nullptr;
    const unsigned char* data = nullptr;
    juce::uint32 targetLength = 0, dataLength = 0;

    if (! answer->XinterpretMessageBuffer (static_cast<const unsigned char*> (reply.getData()), (juce::uint32) length)
        || ! answer->XinterpretNextSegment (replyTarget, targetLength, data, dataLength))
        return false;

    juce::int64 hash = 0;
    XPelmorMessage::XdetermineTargetID (replyTarget, targetLength, hash);

    if (hash != targetKey)
        return false;

    if (text)
        *textValue = XPelmorAddressing::Xtext (data, dataLength);
    else
        *value = XPelmorAddressing::Xdecimal (data, dataLength);

    return true;
}

bool XPelmorValueReader::XsendDSPRead (XDeviceID* device, const juce::String& target, juce::int64 targetKey, int* value)
{
    int read = 0;

    if (value == nullptr || ! xreadValue (device, false, target, targetKey, &read, nullptr))
        return false;

    *value = read;
    return true;
}

bool XPelmorValueReader::XsendCTLRead (XDeviceID* device, const juce::String& target, juce::int64 targetKey, juce::String& value)
{
    juce::String read;

    if (! xreadValue (device, true, target, targetKey, nullptr, &read))
        return false;

    value = read;
    return true;
}
