#pragma once

#include <definitions/library/XObjectDefinitionLibrary.h>
#include "XControlDefinition.h"

//==============================================================================
/** Control definitions. The manager holds three of these: the ordinary, the
    3rd-party and the generic control elements, each filled from its own file.
    Filled at start-up, read without locks. */
class XControlDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XControlDefinitionLibrary() = default;
    ~XControlDefinitionLibrary() override = default;

    /** Creates, loads and adds an XControlDefinition; false (logged, destroyed)
        when it does not load. */
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};

//==============================================================================
/** Container definitions. Filled at start-up, read without locks. */
class XContainerDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XContainerDefinitionLibrary() = default;
    ~XContainerDefinitionLibrary() override = default;

    /** Creates, loads and adds an XContainerDefinition; false (logged, destroyed)
        when it does not load. */
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};
