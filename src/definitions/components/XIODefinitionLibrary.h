#pragma once

#include <definitions/library/XObjectDefinitionLibrary.h>
#include "XIODefinition.h"

//==============================================================================
/** The XIODefinition kinds. Filled at start-up, read without locks. */
class XIODefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XIODefinitionLibrary() = default;
    ~XIODefinitionLibrary() override = default;

    /** Creates, loads and adds an XIODefinition; false (logged, destroyed)
        when it does not load. */
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};
