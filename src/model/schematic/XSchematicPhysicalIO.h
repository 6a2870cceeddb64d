#pragma once

#include <juce_core/juce_core.h>

class XSchematicContainer;

//==============================================================================
/**
    The device's physical IO as the schematic's IO modules and cards show
    it: the counts of each IO kind handed to the IO modules of that kind, and
    the device points' labels put on the module or card points that stand for
    them.

    Owned by the schematic, whose IO counts it keeps and whose IO modules and
    cards it reaches through the child list; it calls only those modules.

    Message thread only.
*/
class XSchematicPhysicalIO
{
public:
    explicit XSchematicPhysicalIO (XSchematicContainer& schematic);

    /** See XSchematicContainer::XsetAvailablePhysicalIO. */
    void XsetAvailablePhysicalIO (int ioType, juce::uint32 inputs, juce::uint32 outputs);

    /** See XSchematicContainer::XsetIOModulePointLabel. */
    void XsetIOModulePointLabel (int ioType, int behaviour, int index, juce::String& label);

    /** See XSchematicContainer::XsetPhysicalIOCardModulePointLabel. */
    void XsetPhysicalIOCardModulePointLabel (int ioType, int behaviour, int index, juce::String& label);

private:
    XSchematicContainer& schematic;

    JUCE_DECLARE_NON_COPYABLE (XSchematicPhysicalIO)
};
