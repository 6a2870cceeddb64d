#pragma once

#include <model/devices/KavrelDeviceTypes.h>

class XBaseDevice;
class XPhysicalDevice;
class XSchematicContainer;
class XSchematicPreCompiler;

//==============================================================================
/**
    Checks of a schematic that produce no device data: the pre-compile as a
    dry run before a save, and whether the processor and sampling rate
    support every placed module.

    Owned by the schematic, whose modules it marks valid or not; it may call
    the pre-compiler it is given and the modules' definitions.

    Message thread only.
*/
class XSchematicValidator
{
public:
    XSchematicValidator (const XSchematicContainer& schematic, XSchematicPreCompiler& preCompiler);

    /** See XSchematicContainer::XvalidateSchematic. */
    bool XvalidateSchematic (XBaseDevice* device, KavrelResultStatus& status, juce::String& message);

    /** See XSchematicContainer::XvalidateDSPModules. */
    bool XvalidateDSPModules (XBaseDevice* device, XPhysicalDevice* physicalDevice, juce::String& message) const;

    /** See XSchematicContainer::XreValidateDSPModule. */
    bool XreValidateDSPModule (const juce::String& processorName, juce::String& message) const;

private:
    const XSchematicContainer& schematic;
    XSchematicPreCompiler& preCompiler;

    JUCE_DECLARE_NON_COPYABLE (XSchematicValidator)
};
