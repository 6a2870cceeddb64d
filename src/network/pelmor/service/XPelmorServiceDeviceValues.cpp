// Several values of a device read in one "Get" on the control connection.

#include "XPelmorService.h"
#include "XPelmorAddressing.h"
#include "XPelmorSegments.h"

#include <network/pelmor/XPelmorFrameRules.h>

bool XPelmorService::XreadDeviceValues (XDeviceID* device, const char* operation, const juce::StringArray& targets,
                                        juce::StringArray& values)
{
    values.clear();

    for (int i = 0; i < targets.size(); ++i)
        values.add ({});

    auto request = XPelmorFrameRules::XmakeMessageFor (PELMOR_COMMAND_GET);
    bool built = request->XinitializeMessage (PELMOR_COMMAND_GET);

    for (auto& target : targets)
        built = built && XPelmorSegments::XaddText (*request, PELMOR_COMMAND_GET, target, "0");

    if (! built)
        return false;

    juce::MemoryBlock reply (1024);
    const int length = xrequest (device, *request, reply, operation);

    if (length < 0)
        return false;

    auto answer = XPelmorFrameRules::XmakeMessageFor (PELMOR_COMMAND_GET);

    if (! answer->XinterpretMessageBuffer (static_cast<const unsigned char*> (reply.getData()), (juce::uint32) length))
        return true;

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

    return true;
}
