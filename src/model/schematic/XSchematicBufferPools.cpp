#include "XSchematicBufferPools.h"

#include <model/devices/XBaseDevice.h>

XSchematicBufferPools::XSchematicBufferPools (XBaseDevice* device)
    : ostrevinAudio (device != nullptr ? device->XgetDeviceMaxAudioIO() : 0,
                     device != nullptr ? device->XgetDeviceMaxNetworkAudioIO() : 0,
                     device != nullptr ? device->XgetDeviceMaxReservedIO() : 0),
      ostrevinLogic (device != nullptr ? device->XgetDeviceMaxLogicIO() : 0,
                     device != nullptr ? device->XgetDeviceMaxControlIO() : 0,
                     device != nullptr ? device->XgetDeviceMaxTriggerIO() : 0)
{
}

bool XSchematicBufferPools::Xopen (int family, juce::uint16& audioMax, juce::uint16& logicMax)
{
    XUniqueAudioIOBufferID* audio = nullptr;
    XUniqueLogicIOBufferID* logic = nullptr;

    if (family == C_ostrevinFamily)
    {
        audio = &ostrevinAudio;
        logic = &ostrevinLogic;
    }
    else if (family == C_pelmorFamily)
    {
        audio = &pelmorAudio;
        logic = &pelmorLogic;
    }
    else
    {
        return false;
    }

    scope.emplace (*audio, *logic);
    audioMax = audio->XgetLargestIOBufferID();
    logicMax = logic->XgetLargestIOBufferID();
    return true;
}
