#pragma once

#include <definitions/library/XObjectDefinitionLibrary.h>
#include "XMiniPanelDefinition.h"

//==============================================================================
/** The mini panel kinds. Filled at start-up, read without locks. */
class XMiniPanelDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XMiniPanelDefinitionLibrary() = default;
    ~XMiniPanelDefinitionLibrary() override = default;

    /** Creates, loads (width and height included) and adds an
        XMiniPanelDefinition; false (logged, destroyed) when it does not load. */
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};
