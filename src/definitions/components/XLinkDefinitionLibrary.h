#pragma once

#include <definitions/library/XObjectDefinitionLibrary.h>
#include "XLinkDefinition.h"

//==============================================================================
/** The XLinkDefinition kinds. Filled at start-up, read without locks. */
class XLinkDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XLinkDefinitionLibrary() = default;
    ~XLinkDefinitionLibrary() override = default;

    /** Creates, loads and adds an XLinkDefinition; false (logged, destroyed)
        when it does not load. */
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};
