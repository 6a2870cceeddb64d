#pragma once

#include <definitions/library/XObjectDefinitionLibrary.h>
#include "XDeviceProcessorDefinition.h"

//==============================================================================
/** The device processor definitions. Filled at start-up, read without locks. */
class XDeviceProcessorDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XDeviceProcessorDefinitionLibrary() = default;
    ~XDeviceProcessorDefinitionLibrary() override = default;

    /** Creates, loads and adds an XDeviceProcessorDefinition; false (logged,
        destroyed) when it does not load. */
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};
