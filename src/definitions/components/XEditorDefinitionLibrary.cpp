#include "XEditorDefinitionLibrary.h"

bool XEditorDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    return xloadDefinitionWith (std::make_unique<XEditorDefinition>(), element,
                                "XEditorDefinitionLibrary");
}
