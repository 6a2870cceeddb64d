#pragma once

#include <definitions/library/XObjectDefinitionLibrary.h>
#include "XOstrevinDeviceDefinition.h"

//==============================================================================
/** The Ostrevin device definitions. Filled at start-up after the device model
    library, read without locks. */
class XOstrevinDeviceDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XOstrevinDeviceDefinitionLibrary() = default;
    ~XOstrevinDeviceDefinitionLibrary() override = default;

    /** Creates, loads and adds an XOstrevinDeviceDefinition; false (logged,
        destroyed) when it does not load. */
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};
