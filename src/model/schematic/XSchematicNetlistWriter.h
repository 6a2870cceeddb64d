#pragma once

#include <model/devices/KavrelDeviceTypes.h>
#include <model/schematic/XSchematicTypes.h>

class XBaseDevice;
class XDSPKavrelNetlist;
class XSchematicContainer;

//==============================================================================
/**
    The second half of the schematic compile: the modules' program records
    per core, the parameter records of the system modules and of every
    module, the action-trigger table of the main family and the core headers.

    Owned by the schematic, whose family, rate and system modules it reads;
    it may call the modules' netlist writers and the netlist image.

    Message thread only.
*/
class XSchematicNetlistWriter
{
public:
    explicit XSchematicNetlistWriter (const XSchematicContainer& schematic);

    /** See XSchematicContainer::xgenerateSchematicNetlist. */
    bool xgenerateSchematicNetlist (XBaseDevice* device, XSchematicModuleSequence& sequence,
                                    XSchematicModuleSequence& sortedModules, XDSPKavrelNetlist* netlist,
                                    juce::uint32 cores, juce::uint16 audioMax, juce::uint16 logicMax,
                                    juce::uint16& lastInterCoreAudio, juce::uint16& lastInterCoreLogic,
                                    bool multiCore, XSchematicBufferMap& audioMap, XSchematicBufferMap& logicMap,
                                    KavrelResultStatus& status, juce::String& message) const;

private:
    const XSchematicContainer& schematic;

    JUCE_DECLARE_NON_COPYABLE (XSchematicNetlistWriter)
};
