#pragma once

#include <model/devices/KavrelDeviceTypes.h>
#include <model/schematic/XSchematicTypes.h>

class XBaseDevice;
class XDSPKavrelNetlist;
class XSchematicContainer;
class XSchematicResources;

//==============================================================================
/**
    The first half of the schematic compile: the modules in running order
    with their IO buffers, their places on the processor's cores, the buffers
    that cross cores numbered first, and the usage checked against the device
    (through the prompt seam when asked). It also gives the IO cards their
    first IO buffers before a compile or validation takes the pools' first
    free ids.

    Owned by the schematic, whose modules, capacities and figures it reads
    and writes; it may call the resources room for the modules' costs, the
    device's IO counts and the modules' compile steps.

    Message thread only.
*/
class XSchematicPreCompiler
{
public:
    XSchematicPreCompiler (XSchematicContainer& schematic, XSchematicResources& resources);

    /** See XSchematicContainer::xpreCompileSchematic. */
    bool xpreCompileSchematic (XBaseDevice* device, XSchematicModuleSequence& sequence, XDSPKavrelNetlist* netlist,
                               juce::uint16& moduleCount, juce::uint16& ioPinCount, juce::uint16& audioMax,
                               juce::uint16& logicMax, juce::uint16& lastInterCoreAudio,
                               juce::uint16& lastInterCoreLogic, bool& multiCore, XSchematicBufferMap& audioMap,
                               XSchematicBufferMap& logicMap, bool showMessages, KavrelResultStatus& status,
                               juce::String& message);

    /** See XSchematicContainer::xupdatePhysicalIOCardIOBufferPosition. */
    void xupdatePhysicalIOCardIOBufferPosition();

private:
    XSchematicContainer& schematic;
    XSchematicResources& resources;

    JUCE_DECLARE_NON_COPYABLE (XSchematicPreCompiler)
};
