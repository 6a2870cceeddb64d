// Several values of a device read in one "Get" on the control connection.

#include "XPelmorService.h"
#include "XPelmorAddressing.h"
#include "XPelmorSegments.h"

#include <network/pelmor/XPelmorFrameRules.h>

bool XPelmorService::XreadDeviceValues (XDeviceID* device, const char* operation, const juce::StringArray& targets,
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
    const int length = xrequest (device, *request, reply, operation);

    if (length < 0)
        return false;

    XdecodeValueReply (static_cast<const unsigned char*> (reply.getData()), (juce::uint32) length, command, targets, values);
    return true;
}

void XPelmorService::XdecodeValueReply (const unsigned char* reply, juce::uint32 length, KavrelPelmorCommandID command,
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
