#pragma once

#include "XObjectDefinitionLibrary.h"
#include "XConnectivityObjectDefinition.h"

//==============================================================================
/** The catalogue entry of a system component (the ports and cables of the
    system view): exactly the connectivity data, nothing of its own. Read at
    start-up, never written. */
class XSystemComponentDefinition : public XConnectivityObjectDefinition
{
public:
    XSystemComponentDefinition() = default;
    ~XSystemComponentDefinition() override = default;
};

//==============================================================================
/** The system component kinds. Filled at start-up, read without locks. */
class XSystemComponentDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XSystemComponentDefinitionLibrary() = default;
    ~XSystemComponentDefinitionLibrary() override = default;

    /** Creates, loads and adds an XSystemComponentDefinition; false (logged,
        destroyed) when it does not load. */
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};
