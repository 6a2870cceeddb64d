#pragma once

#include <juce_core/juce_core.h>

class XSchematicContainer;

//==============================================================================
/**
    The read-only schematic of a device whose design is a list of Audio
    Weaver modules: the device reports the list as JSON, and one module per
    element is made and placed in a column.

    Owned by the schematic, to which it adds the modules; it may call the JSON
    screen, the factory (for the Audio Weaver kinds only) and those modules.

    Message thread only.
*/
class XSchematicAWDesign
{
public:
    explicit XSchematicAWDesign (XSchematicContainer& schematic);

    /** See XSchematicContainer::XloadContainerAWJsonFromDataBuffer. */
    bool XloadFromDataBuffer (const unsigned char* data, unsigned int size);

private:
    XSchematicContainer& schematic;

    JUCE_DECLARE_NON_COPYABLE (XSchematicAWDesign)
};
