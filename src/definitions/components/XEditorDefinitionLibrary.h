#pragma once

#include <definitions/library/XObjectDefinitionLibrary.h>
#include "XEditorDefinition.h"

//==============================================================================
/** The XEditorDefinition kinds. Filled at start-up, read without locks. */
class XEditorDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XEditorDefinitionLibrary() = default;
    ~XEditorDefinitionLibrary() override = default;

    /** Creates, loads and adds an XEditorDefinition; false (logged, destroyed)
        when it does not load. */
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};
