#pragma once

#include <definitions/library/XObjectDefinition.h>

//==============================================================================
/** The catalogue entry of an IO point kind: only the object-definition data (id, name,
    description, hidden flag, categories). The library file's display order,
    image and drag-cursor attributes are not read. Never written or changed. */
class XIODefinition : public XObjectDefinition
{
public:
    XIODefinition() = default;
    ~XIODefinition() override = default;
};
