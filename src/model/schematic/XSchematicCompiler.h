#pragma once

#include <model/devices/KavrelDeviceTypes.h>

class XBaseDevice;
class XDSPKavrel3rdPartyControlConfig;
class XDSPKavrelNetlist;
class XDSPKavrelPreset;
class XSchematicContainer;
class XSchematicNetlistWriter;
class XSchematicPreCompiler;

//==============================================================================
/**
    The schematic compile as a whole: the IO buffer pools of the processor's
    family, the two compile halves, the preset and third-party images, the
    netlist's size and hash, and the debug dump a setting asks for.

    Owned by the schematic; it may call the two compile halves it is given,
    the project's preset names, the modules' image writers and the netlist.

    Message thread only.
*/
class XSchematicCompiler
{
public:
    XSchematicCompiler (XSchematicContainer& schematic, XSchematicPreCompiler& preCompiler,
                        const XSchematicNetlistWriter& netlistWriter);

    /** See XSchematicContainer::XcompileSchematic. */
    bool XcompileSchematic (XBaseDevice* device, XDSPKavrelNetlist* netlist, XDSPKavrelPreset* presetImage,
                            XDSPKavrel3rdPartyControlConfig* configImage, KavrelResultStatus& status,
                            juce::String& message);

private:
    XSchematicContainer& schematic;
    XSchematicPreCompiler& preCompiler;
    const XSchematicNetlistWriter& netlistWriter;

    JUCE_DECLARE_NON_COPYABLE (XSchematicCompiler)
};
