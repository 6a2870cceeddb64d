#pragma once

#include <definitions/library/XObjectDefinition.h>

//==============================================================================
/** The catalogue entry of an editor kind (project editor, schematic editor, device editors): only the object-definition data (id, name,
    description, hidden flag, categories). The library file's display order,
    image and drag-cursor attributes are not read. Never written or changed. */
class XEditorDefinition : public XObjectDefinition
{
public:
    XEditorDefinition() = default;
    ~XEditorDefinition() override = default;
};
